// The compiled form of a words file and the cache that keeps it: the same answers as the
// text, a stale or damaged compiled form rebuilt, an unwritable cache still answering, and
// damaged files of every kind refused or read without a crash.

#include "rhymes/internal/compiledlayout.h"
#include "rhymes/compiledlexicon.h"
#include "rhymes/contenthash.h"
#include "rhymes/lexicon.h"
#include "rhymes/lexiconcache.h"
#include "rhymes/query.h"
#include "splitmix64.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kFixture = std::string(RHYMES_TEST_DATA) + "/words.txt";

// An empty folder of the test's own: a new name each time, since other builds' runs of these
// tests share the temporary folder, and one that rewrote this one's cache would fail it.
fs::path freshFolder(const std::string& name)
{
    std::random_device random;
    for (;;) {
        const fs::path folder =
            fs::path(testing::TempDir()) / ("compiled-" + name + "-" + std::to_string(random()) + std::to_string(random()));
        if (fs::create_directories(folder))
            return folder;
    }
}

// A words file of the test's own, a copy of the fixture, and a cache folder beside it.
struct Workspace {
    explicit Workspace(const std::string& name) : folder(freshFolder(name))
    {
        writeFile(words, readFile(kFixture));
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace()
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    rhymes::Lexicon load() const
    {
        rhymes::Lexicon::LoadOptions options;
        options.cacheFolder = cache.string();
        auto loaded = rhymes::Lexicon::load(words.string(), options);
        if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded))
            ADD_FAILURE() << error->file << ":" << error->line << ": " << error->reason;
        return std::get<rhymes::Lexicon>(std::move(loaded));
    }
    fs::path compiled() const { return rhymes::compiledInCache(words.string(), cache.string()); }

    fs::path folder;
    fs::path words = folder / "words.txt";
    fs::path cache = folder / "cache";
};

// Everything a program reads of a lexicon, as text: every entry, every word's readings and the
// answers of a few queries in every scheme, with and without a limit.
std::string everything(const rhymes::Lexicon& lexicon)
{
    std::string out;
    for (const rhymes::Entry& entry : lexicon.entries()) {
        out += entry.text + " " + std::to_string(entry.count) + " " + std::to_string(entry.tags.bits()) + ":";
        for (const rhymes::Syllable& syllable : entry.syllables)
            out += " " + syllable.numbered();
        out += " |";
        for (const auto& reading : lexicon.readingsOf(entry.text))
            for (const rhymes::Syllable& syllable : reading)
                out += " " + syllable.numbered();
        out += "\n";
    }
    for (const char* input : {"光明", "光", "行长", "guang1", "hua1 r", "光明正大", "哪儿"}) {
        for (const rhymes::Scheme scheme : rhymes::allSchemes()) {
            for (const std::size_t limit : {0, 2}) {
                for (const rhymes::ToneFilter tone : {rhymes::ToneFilter::Any, rhymes::ToneFilter::All}) {
                    rhymes::Query query;
                    query.scheme = scheme;
                    query.limit = limit;
                    query.tone = tone;
                    for (const rhymes::Reading& reading : rhymes::answer(lexicon, input, query).readings) {
                        out += std::string(input) + " total " + std::to_string(reading.total) + ":";
                        for (const rhymes::Entry* match : reading.matches)
                            out += " " + match->text;
                        out += "\n";
                    }
                }
            }
        }
    }
    return out;
}

std::string everythingParsed(const std::string& content)
{
    auto parsed = rhymes::Lexicon::parse(content, "words.txt");
    return everything(std::get<rhymes::Lexicon>(parsed));
}

TEST(CompiledLexicon, CompiledOnFirstUseThenMappedFromTheCache)
{
    const Workspace work("first-use");
    const rhymes::Lexicon first = work.load();
    EXPECT_EQ(first.origin(), "cache");
    ASSERT_TRUE(fs::exists(work.compiled()));
    const rhymes::Lexicon second = work.load();
    EXPECT_EQ(second.origin(), "cache");
    const std::string expected = everythingParsed(readFile(kFixture));
    EXPECT_EQ(everything(first), expected);
    EXPECT_EQ(everything(second), expected);
    // Nothing but the compiled form is left in the cache: no temporary file, and what was
    // proved of it is remembered only once it is a few seconds old.
    EXPECT_EQ(std::distance(fs::directory_iterator(work.cache), fs::directory_iterator()), 1);
}

struct EditCase {
    const char* name;
    std::string from, to;  // in the words file
    bool timeKept = false;  // its modification time set back, as cp -p, rsync -t and tar do
};

void PrintTo(const EditCase& row, std::ostream* out)
{
    *out << row.name;
}

class StaleCache : public testing::TestWithParam<EditCase> {};

// An edit a moment after the compile, even one that keeps the file's size, is seen.
TEST_P(StaleCache, IsRebuiltAfterAnEdit)
{
    const EditCase& row = GetParam();
    const Workspace work(row.name);
    (void)work.load();
    std::string content = readFile(work.words);
    const std::size_t at = content.find(row.from);
    ASSERT_NE(at, std::string::npos);
    content.replace(at, row.from.size(), row.to);
    const fs::file_time_type before = fs::last_write_time(work.words);
    writeFile(work.words, content);
    if (row.timeKept)
        fs::last_write_time(work.words, before);
    const rhymes::Lexicon edited = work.load();
    EXPECT_EQ(everything(edited), everythingParsed(content));
    EXPECT_EQ(everything(work.load()), everythingParsed(content));
}

const EditCase kEdits[] = {
    {"count_same_size", "光\tguang1\t900", "光\tguang1\t100"},
    {"word_same_size", "明\tming2\t600", "名\tming2\t600"},
    {"line_added", "欸\tê2\t5\n", "欸\tê2\t5\n花\thua1\t1000\n"},
    {"line_removed", "光明\tguang1 ming2\t500\n", ""},
    {"count_same_size_time_kept", "光\tguang1\t900", "光\tguang1\t100", true},
    {"word_same_size_time_kept", "明\tming2\t600", "名\tming2\t600", true},
};

INSTANTIATE_TEST_SUITE_P(CompiledLexicon, StaleCache, testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// A source touched but not changed keeps its compiled form, checked by the bytes' hash.
TEST(CompiledLexicon, TouchedSourceKeepsItsCompiledForm)
{
    const Workspace work("touched");
    (void)work.load();
    const std::string before = readFile(work.compiled());
    fs::last_write_time(work.words, fs::last_write_time(work.words) + std::chrono::hours(1));
    const rhymes::Lexicon touched = work.load();
    EXPECT_EQ(touched.origin(), "cache");
    EXPECT_EQ(everything(touched), everythingParsed(readFile(kFixture)));
    EXPECT_EQ(readFile(work.compiled()).size(), before.size());
}

// Where the cache cannot be written the words are read as text, with the same answers.
TEST(CompiledLexicon, UnwritableCacheStillAnswers)
{
    const Workspace work("unwritable");
    writeFile(work.folder / "a-file", "not a folder");
    rhymes::Lexicon::LoadOptions options;
    options.cacheFolder = (work.folder / "a-file" / "cache").string();
    auto loaded = rhymes::Lexicon::load(work.words.string(), options);
    ASSERT_TRUE(std::holds_alternative<rhymes::Lexicon>(loaded));
    EXPECT_EQ(std::get<rhymes::Lexicon>(loaded).origin(), "memory");
    EXPECT_EQ(everything(std::get<rhymes::Lexicon>(loaded)), everythingParsed(readFile(kFixture)));
}

// The build's compiled form beside the words file, when fresh, is used without the cache.
TEST(CompiledLexicon, CompiledFormBesideTheSourceIsUsed)
{
    const Workspace work("beside");
    ASSERT_FALSE(rhymes::Lexicon::compile(work.words.string(), rhymes::compiledBeside(work.words.string())));
    const rhymes::Lexicon lexicon = work.load();
    EXPECT_EQ(lexicon.origin(), "beside");
    EXPECT_FALSE(fs::exists(work.compiled()));
    EXPECT_EQ(everything(lexicon), everythingParsed(readFile(kFixture)));

    writeFile(work.words, readFile(kFixture) + "花\thua1\t1000\n");
    const rhymes::Lexicon edited = work.load();
    EXPECT_EQ(edited.origin(), "cache");
    EXPECT_EQ(everything(edited), everythingParsed(readFile(work.words)));
}

using rhymes::layout::kEntriesAt;
using rhymes::layout::kFileSizeAt;
using rhymes::layout::kHeaderHashAt;
using rhymes::layout::kSectionsAt;
using rhymes::layout::kVersionAt;

void put64(std::string& bytes, std::size_t at, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// A header edited as a foreign or malicious writer would: with its hash made right again, so
// that the checks behind the hash are the ones tried.
std::string withHeader(std::string bytes, std::size_t at, std::uint64_t value, int width = 8)
{
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    put64(bytes, kHeaderHashAt, rhymes::contentHash(std::string_view(bytes).substr(0, kHeaderHashAt)));
    return bytes;
}

struct DamageCase {
    const char* name;
    std::string (*damage)(const std::string& sound);
};

void PrintTo(const DamageCase& row, std::ostream* out)
{
    *out << row.name;
}

class DamagedCache : public testing::TestWithParam<DamageCase> {};

// A damaged compiled form is refused and rebuilt: the answers are the text's, and the cache
// holds a sound compiled form again.
TEST_P(DamagedCache, IsRebuilt)
{
    const Workspace work(GetParam().name);
    (void)work.load();
    const std::string sound = readFile(work.compiled());
    writeFile(work.compiled(), GetParam().damage(sound));
    EXPECT_EQ(everything(work.load()), everythingParsed(readFile(kFixture)));
    EXPECT_EQ(readFile(work.compiled()), sound);
}

const DamageCase kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"header_cut", [](const std::string& sound) { return sound.substr(0, 100); }},
    {"last_byte_cut", [](const std::string& sound) { return sound.substr(0, sound.size() - 1); }},
    {"byte_added", [](const std::string& sound) { return sound + '\0'; }},
    {"foreign_file", [](const std::string& sound) { return std::string(sound.size(), 'x'); }},
    {"wrong_magic", [](const std::string& sound) { std::string b = sound; b[0] = 'X'; return b; }},
    {"newer_version", [](const std::string& sound) { return withHeader(sound, kVersionAt, rhymes::CompiledLexicon::kVersion + 1, 4); }},
    {"byte_order_swapped", [](const std::string& sound) { return withHeader(sound, 12, 0x04030201, 4); }},
    {"header_byte_flipped", [](const std::string& sound) { std::string b = sound; b[kEntriesAt] ^= 1; return b; }},
    {"huge_entry_count", [](const std::string& sound) { return withHeader(sound, kEntriesAt, 0xFFFFFFF0, 4); }},
    {"huge_section_offset", [](const std::string& sound) { return withHeader(sound, kSectionsAt + 16 * rhymes::layout::kTexts, 1ull << 60); }},
    {"section_past_the_end",
     [](const std::string& sound) { return withHeader(sound, kSectionsAt + 16 * 15, sound.size() - 8); }},
    {"file_size_lies", [](const std::string& sound) { return withHeader(sound, kFileSizeAt, sound.size() * 2); }},
    // What a bad disk page or a stray write leaves: the header sound, the body not.
    {"page_zeroed_in_the_body",
     [](const std::string& sound) {
         std::string b = sound;
         const std::size_t page = (b.size() / 2) & ~std::size_t{4095};
         std::fill(b.begin() + static_cast<std::ptrdiff_t>(page),
                   b.begin() + static_cast<std::ptrdiff_t>(std::min(page + 4096, b.size())), '\0');
         return b;
     }},
    {"last_byte_flipped", [](const std::string& sound) { std::string b = sound; b.back() ^= 0x20; return b; }},
    // A section moved with the header's hash made right: every offset still in the file.
    {"section_moved_header_hash_right",
     [](const std::string& sound) {
         const std::size_t at = kSectionsAt + 16 * rhymes::layout::kTexts;
         std::uint64_t offset = 0;
         for (int i = 0; i < 8; ++i)
             offset |= static_cast<std::uint64_t>(static_cast<unsigned char>(sound[at + static_cast<std::size_t>(i)])) << (8 * i);
         return withHeader(sound, at, offset + 8);
     }},
};

INSTANTIATE_TEST_SUITE_P(CompiledLexicon, DamagedCache, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage at many places, made the same way on every run: cuts at every length up to the
// header's end and at steps after it, and bytes flipped anywhere, header or data, half of them
// with the header's hash made right again, so that what lies behind it is tried. Every one is
// refused and rebuilt: each answer is the undamaged one, and the cache is whole again.
TEST(CompiledLexicon, FuzzedFilesAreRebuilt)
{
    const Workspace work("fuzz");
    (void)work.load();
    const std::string sound = readFile(work.compiled());
    const std::string expected = everythingParsed(readFile(kFixture));
    std::vector<std::string> damaged;
    for (std::size_t cut = 0; cut < sound.size(); cut += cut < kHeaderHashAt + 16 ? 1 : 61)
        damaged.push_back(sound.substr(0, cut));
    SplitMix64 random(0x636f6d70696c6564ull);
    for (int i = 0; i < 400; ++i) {
        std::string bytes = sound;
        const int flips = 1 + static_cast<int>(random.next() % 4);
        for (int f = 0; f < flips; ++f)
            bytes[random.next() % bytes.size()] ^= static_cast<char>(1 + random.next() % 255);
        damaged.push_back(i % 2 ? withHeader(bytes, kVersionAt, rhymes::CompiledLexicon::kVersion, 4) : bytes);
    }
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        writeFile(work.compiled(), damaged[i]);
        ASSERT_EQ(everything(work.load()), expected) << "damaged file " << i << ", " << damaged[i].size() << " bytes";
        ASSERT_EQ(readFile(work.compiled()), sound) << "damaged file " << i;
    }
}

// The build's compiled form beside the words file, damaged in its body after it was first
// used, is passed over from then on: the words are compiled into the cache.
TEST(CompiledLexicon, DamagedCompiledFormBesideIsPassedOver)
{
    const Workspace work("beside-damaged");
    const std::string beside = rhymes::compiledBeside(work.words.string());
    ASSERT_FALSE(rhymes::Lexicon::compile(work.words.string(), beside));
    EXPECT_EQ(work.load().origin(), "beside");
    std::string bytes = readFile(beside);
    std::fill(bytes.end() - 4096, bytes.end(), '\0');
    writeFile(beside, bytes);
    const rhymes::Lexicon lexicon = work.load();
    EXPECT_EQ(lexicon.origin(), "cache");
    EXPECT_EQ(everything(lexicon), everythingParsed(readFile(kFixture)));
}

// A compiled file cut short under a lexicon that reads it: no SIGBUS, and the lexicon says so.
TEST(CompiledLexicon, TruncatedUnderItsReaderIsTold)
{
    const Workspace work("truncated-under");
    (void)work.load();
    const rhymes::Lexicon lexicon = work.load();
    EXPECT_FALSE(lexicon.changedOnDisk());
    fs::resize_file(work.compiled(), 4096);
    (void)everything(lexicon);
    EXPECT_TRUE(lexicon.changedOnDisk());
}

TEST(CompiledLexicon, CancelledBeforeItStarts)
{
    const Workspace work("cancelled");
    std::atomic<bool> cancelled{true};
    rhymes::Lexicon::LoadOptions options;
    options.cacheFolder = work.cache.string();
    options.cancelled = &cancelled;
    auto loaded = rhymes::Lexicon::load(work.words.string(), options);
    ASSERT_TRUE(std::holds_alternative<rhymes::LexiconError>(loaded));
    EXPECT_EQ(std::get<rhymes::LexiconError>(loaded).kind, rhymes::LexiconError::Kind::Cancelled);
    EXPECT_FALSE(fs::exists(work.compiled()));
}

// A large file, cancelled from another thread while it is read, stops without an answer.
TEST(CompiledLexicon, CancelledWhileReading)
{
    const Workspace work("cancelled-while-reading");
    std::string line = "光明\tguang1 ming2\t1\n";
    std::string content;
    content.reserve(40 << 20);
    while (content.size() < (40 << 20))
        content += line;
    writeFile(work.words, content);
    std::atomic<bool> cancelled{false};
    rhymes::Lexicon::LoadOptions options;
    options.cacheFolder = work.cache.string();
    options.cancelled = &cancelled;
    std::variant<rhymes::Lexicon, rhymes::LexiconError> loaded = rhymes::LexiconError{};
    std::thread loader([&] { loaded = rhymes::Lexicon::load(work.words.string(), options); });
    cancelled = true;
    loader.join();
    ASSERT_TRUE(std::holds_alternative<rhymes::LexiconError>(loaded));
    EXPECT_EQ(std::get<rhymes::LexiconError>(loaded).kind, rhymes::LexiconError::Kind::Cancelled);
    EXPECT_FALSE(fs::exists(work.compiled()));
}

}  // namespace
