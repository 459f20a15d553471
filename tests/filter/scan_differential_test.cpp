// Compares the block-streaming filter with a plain line-by-line model of the rule
// over many seeded random tables, terms and block sizes.

#include "splitmix64.h"
#include "table_scan.h"
#include "term_finder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Deliberately naive: split as text mode does, try digits 1..5 in turn over the
// whole line, then compare the term at every index from the start index on.
std::vector<std::string> modelMatches(const std::string& table, const std::string& myfind)
{
    std::string input = table.substr(0, table.find('\x1a'));
    std::vector<std::string> lines;
    std::string s;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '\n') {
            if (!s.empty() && s.back() == '\r')
                s.pop_back();
            lines.push_back(s);
            s.clear();
        } else {
            s += input[i];
        }
    }
    lines.push_back(s);

    std::vector<std::string> written;
    const long len = static_cast<long>(myfind.size());
    for (const std::string& line : lines) {
        long tailposition = -1;
        for (char tail = '1'; tailposition == -1 && tail != '6'; ++tail) {
            const std::size_t at = line.find(tail);
            tailposition = at == std::string::npos ? -1 : static_cast<long>(at);
        }
        if (tailposition == -1)
            continue;
        long start = tailposition - len;
        if (start < 0)
            start = 0;
        for (long i = start; i + len <= static_cast<long>(line.size()); ++i) {
            if (line.compare(static_cast<std::size_t>(i), myfind.size(), myfind) == 0) {
                written.push_back(line);
                break;
            }
        }
    }
    return written;
}

// A window of 0 reads the table; any other maps it, where the system can.
std::vector<std::string> scannedMatches(const std::string& table, const std::string& myfind,
                                        std::size_t blockSize, std::size_t windowSize = kestrun::kDefaultWindowSize)
{
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    std::fwrite(table.data(), 1, table.size(), file);
    std::rewind(file);
    std::vector<std::string> written;
    const auto outcome = kestrun::scanTable(
        file, myfind,
        [&written](std::string_view line) {
            written.emplace_back(line);
            return true;
        },
        blockSize, windowSize);
    std::fclose(file);
    EXPECT_EQ(outcome.status, kestrun::ScanStatus::Complete);
    return written;
}

std::size_t below(SplitMix64& random, std::size_t n)
{
    return static_cast<std::size_t>(random.next() % n);
}

// Few distinct bytes, so terms, digits and line ends meet often.
std::string randomBytes(SplitMix64& random, std::size_t count, bool withEndOfInput)
{
    static const std::string alphabet = "aabbng 0123456\r\r\n\n\n\xe4";
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) {
        if (withEndOfInput && below(random, 400) == 0)
            bytes += '\x1a';
        else
            bytes += alphabet[below(random, alphabet.size())];
    }
    return bytes;
}

TEST(ScanDifferential, AgreesWithLineByLineModel)
{
    const std::size_t blockSizes[] = {1, 2, 3, 7, 64, kestrun::kDefaultBlockSize};
    SplitMix64 random(20261211);
    for (int round = 0; round < 3000; ++round) {
        const std::string table = randomBytes(random, below(random, 300), round % 4 == 0);
        const std::string myfind = randomBytes(random, below(random, 5), false);
        const std::vector<std::string> expected = modelMatches(table, myfind);
        const std::size_t blockSize = blockSizes[below(random, std::size(blockSizes))];
        const std::size_t windowSize = round % 2 ? 0 : kestrun::kDefaultWindowSize;
        ASSERT_EQ(scannedMatches(table, myfind, blockSize, windowSize), expected)
            << "round " << round << ", block size " << blockSize << ", window " << windowSize << ", term \""
            << myfind << '"';
    }
}

// Tables of several windows, with lines of up to three pages, so that lines cross
// the windows' ends and some are longer than a window (the scan reads from there).
TEST(ScanDifferential, MappedWindowsAgreeWithLineByLineModel)
{
    // Rounded up to two pages, three pages, and the default.
    const std::size_t windowSizes[] = {1, 3 * 4096, kestrun::kDefaultWindowSize};
    SplitMix64 random(20261214);
    for (int round = 0; round < 60; ++round) {
        std::string table;
        const std::size_t lines = 20 + below(random, 40);
        for (std::size_t line = 0; line < lines; ++line) {
            const std::size_t length = below(random, 8) == 0 ? below(random, 12000) : below(random, 300);
            for (std::size_t i = 0; i < length; ++i)
                table += "aabbng 012345\xe4\xb8"[below(random, 16)];
            table += below(random, 3) == 0 ? "\r\n" : "\n";
        }
        if (round % 5 == 0)
            table.insert(below(random, table.size()), 1, '\x1a');
        const std::string myfind = randomBytes(random, 1 + below(random, 4), false);
        const std::size_t windowSize = windowSizes[below(random, std::size(windowSizes))];
        ASSERT_EQ(scannedMatches(table, myfind, 4096, windowSize), modelMatches(table, myfind))
            << "round " << round << ", window " << windowSize << ", term \"" << myfind << '"';
    }
}

// Terms past the short-term limit, over few bytes, so that partial matches overlap
// and the search must fall back within the term again and again.
std::string repetitiveBytes(SplitMix64& random, std::size_t count, const std::string& alphabet)
{
    std::string seed;
    const std::size_t period = 1 + below(random, 4);
    for (std::size_t i = 0; i < period; ++i)
        seed += alphabet[below(random, alphabet.size())];
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += below(random, 8) == 0 ? alphabet[below(random, alphabet.size())] : seed[i % period];
    return bytes;
}

TEST(ScanDifferential, LongTermsAgreeWithLineByLineModel)
{
    const std::size_t blockSizes[] = {1, 5, 64, kestrun::kDefaultBlockSize};
    SplitMix64 random(20261212);
    for (int round = 0; round < 2000; ++round) {
        const std::string table = repetitiveBytes(random, below(random, 400), "aab1\n");
        const std::string myfind = repetitiveBytes(random, kestrun::kShortTermBytes + 1 + below(random, 24), "ab");
        const std::vector<std::string> expected = modelMatches(table, myfind);
        const std::size_t blockSize = blockSizes[below(random, std::size(blockSizes))];
        const std::size_t windowSize = round % 2 ? 0 : kestrun::kDefaultWindowSize;
        ASSERT_EQ(scannedMatches(table, myfind, blockSize, windowSize), expected)
            << "round " << round << ", block size " << blockSize << ", term \"" << myfind << '"';
    }
}

TEST(TermFinder, AgreesWithNaiveSearch)
{
    SplitMix64 random(20261213);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = repetitiveBytes(random, below(random, 200), "ab");
        const std::string term = repetitiveBytes(random, below(random, 40), "ab");
        const std::size_t from = below(random, text.size() + 2);
        std::size_t expected = std::string::npos;
        for (std::size_t i = from; expected == std::string::npos && i + term.size() <= text.size(); ++i) {
            if (text.compare(i, term.size(), term) == 0)
                expected = i;
        }
        ASSERT_EQ(kestrun::TermFinder(term).find(text, from), expected)
            << "round " << round << ", text \"" << text << "\", term \"" << term << "\", from " << from;
    }
}

std::size_t naiveFind(const std::string& text, const std::string& term, std::size_t from)
{
    for (std::size_t i = from; i + term.size() <= text.size(); ++i) {
        if (text.compare(i, term.size(), term) == 0)
            return i;
    }
    return std::string::npos;
}

struct PlacedTerm {
    const char* name;
    std::string term;
};

void PrintTo(const PlacedTerm& c, std::ostream* os) { *os << c.name; }

class TermFinderPlacement : public testing::TestWithParam<PlacedTerm> {};

// The term at every place of texts of every length up to past four AVX2 vectors, so
// that it meets both ends of the text and every edge of the vector rounds; the
// text around it is made of the term's own bytes, so that the rare pair and the
// term's beginnings stand there too. Searched from its place, just after it and
// from the start, and with a 0x1A that ends the search somewhere.
TEST_P(TermFinderPlacement, FindsWhereNaiveSearchDoes)
{
    const std::string& term = GetParam().term;
    const kestrun::TermFinder finder(term);
    SplitMix64 random(20261215);
    for (std::size_t size = term.size(); size <= 140; ++size) {
        for (std::size_t at = 0; at + term.size() <= size; ++at) {
            std::string text;
            for (std::size_t i = 0; i < size; ++i)
                text += below(random, 4) == 0 ? 'n' : term[below(random, term.size())];
            text.replace(at, term.size(), term);
            for (const std::size_t from : {std::size_t{0}, at, at + 1}) {
                ASSERT_EQ(finder.find(text, from), naiveFind(text, term, from))
                    << "size " << size << ", term at " << at << ", from " << from;
            }
            // Without the term: its first byte changed at the place it stood.
            std::string without = text;
            without[at] = '\x1b';
            ASSERT_EQ(finder.find(without, 0), naiveFind(without, term, 0)) << "size " << size << ", changed at " << at;
            // With 0x1A, which ends the input, before, inside or after the term.
            std::string stopped = text;
            const std::size_t stop = below(random, size);
            stopped[stop] = '\x1a';
            const std::size_t before = naiveFind(stopped.substr(0, stop), term, 0);
            ASSERT_EQ(finder.findBeforeStop(stopped, 0, '\x1a'), before != std::string::npos ? before : stop)
                << "size " << size << ", term at " << at << ", 0x1A at " << stop;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Terms, TermFinderPlacement,
    testing::Values(PlacedTerm{"OneByte", "x"},
                    PlacedTerm{"TwoBytes", "xy"},
                    PlacedTerm{"TwoEqualBytes", "aa"},
                    PlacedTerm{"RarePairFirstAndLast", "Qangnia!"},
                    PlacedTerm{"RarePairInTheMiddle", "angQ!ang"},
                    PlacedTerm{"OneByteRepeated", "nnnnn"},
                    PlacedTerm{"Utf8Character", "\xe9\x9b\x84"},
                    PlacedTerm{"HighBytesOnly", "\xff\x80\xff"},
                    PlacedTerm{"LongestShortTerm", "zhuang1 \xe5\xba\x84\xe5\xad\x90ng"},
                    PlacedTerm{"LongTerm", "ang ang ang ang ang ang ang ang xQ"},
                    PlacedTerm{"LongTermRarePairFirst", "Q!ang ang ang ang ang ang ang ang"}),
    [](const testing::TestParamInfo<PlacedTerm>& info) { return std::string(info.param.name); });

TEST(TermFinderPlacement, ShortTermLimitIsWhereTheTableSaysSo)
{
    EXPECT_EQ(std::string("zhuang1 \xe5\xba\x84\xe5\xad\x90ng").size(), kestrun::kShortTermBytes);
}

#ifndef _WIN32
// A table that shrinks while it is looked at in place: the pages gone from under
// the window read as zero bytes instead of ending the program, no line from them is
// written, and the scan reports a failed read.
TEST(ScanDifferential, TableShrinkingUnderTheWindowIsAReadError)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string table;
    while (table.size() < 64 * 1024)
        table += "bang1 \xe5\xb8\xae\n";
    std::fwrite(table.data(), 1, table.size(), file);
    std::fflush(file);
    std::rewind(file);
    int offered = 0;
    const auto outcome = kestrun::scanTable(file, "ang", [&](std::string_view) {
        if (++offered == 1) {
            EXPECT_EQ(ftruncate(fileno(file), 0), 0);
        }
        return true;
    });
    std::fclose(file);
    EXPECT_EQ(outcome.status, kestrun::ScanStatus::ReadFailed);
    EXPECT_EQ(outcome.error, EIO);
    EXPECT_EQ(offered, 1);
}
#endif

TEST(ScanDifferential, LineLongerThanManyBlocks)
{
    const std::string line = "x" + std::string(100000, 'b') + "ang1";
    const std::string table = "bang1\n" + line + "\r\nzhang3\n";
    const std::vector<std::string> expected = {"bang1", line, "zhang3"};
    EXPECT_EQ(modelMatches(table, "ang"), expected);
    EXPECT_EQ(scannedMatches(table, "ang", 4096), expected);
    EXPECT_EQ(scannedMatches(table, "ang", 4096, 1), expected);
    EXPECT_EQ(scannedMatches(table, "ang", 4096, 0), expected);
}

TEST(ScanDifferential, StopsAtFirstFailedWrite)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string table = "bang1\nkang4\nzhang3\n";
    std::fwrite(table.data(), 1, table.size(), file);
    std::rewind(file);
    int offered = 0;
    const auto outcome = kestrun::scanTable(file, "ang", [&offered](std::string_view) {
        ++offered;
        return false;
    });
    std::fclose(file);
    EXPECT_EQ(outcome.status, kestrun::ScanStatus::WriteFailed);
    EXPECT_EQ(offered, 1);
}

}  // namespace
