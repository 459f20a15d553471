// Writes a rhyme table of random lines to standard output for the filter's benchmark:
// a pinyin syllable, a tone digit 1-5, a blank, 1-30 CJK characters in UTF-8, LF.
// With --letters, each character is a lowercase Latin letter or a CJK character, half
// and half, so that every letter a term may start with is common; the letters never
// spell "xyz", which the benchmark searches for as a term that is not there.
// The same arguments always give the same bytes, and a smaller table is a prefix of a
// larger one.
//
// Usage: make-bench-table [--letters] [BYTES]   whole lines, at most BYTES bytes (default 256 MiB)

#include "splitmix64.h"
#include "rhymes/utf8.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kDefaultBytes = 256ull * 1024 * 1024;
constexpr std::uint64_t kSeed = 0x4c6972616e64656cull;

// One line in ten holds "ang": about what a search for a common rhyme finds.
constexpr std::uint32_t kAngLinesOneIn = 10;
constexpr std::uint32_t kMaxCharacters = 30;
constexpr std::uint32_t kFirstCharacter = 0x4E00;
constexpr std::uint32_t kLastCharacter = 0x9FA5;

// A number in [0, bound), by multiply-shift on the top 32 bits: no division, no
// noticeable bias for bounds this small.
std::uint32_t below(SplitMix64& random, std::uint32_t bound)
{
    return static_cast<std::uint32_t>(((random.next() >> 32) * bound) >> 32);
}

struct InitialFinals {
    const char* initial;
    const char* finals;
};

// The combinations that standard pinyin spells; y and w stand as initials as written, ü as v.
const InitialFinals kPinyin[] = {
    {"", "a o e ai ei ao ou an en ang eng er"},
    {"y", "i a ao e ou an in ang ing ong u ue uan un"},
    {"w", "u a o ai ei an en ang eng"},
    {"b", "a o ai ei ao an en ang eng i iao ie ian in ing u"},
    {"p", "a o ai ei ao ou an en ang eng i iao ie ian in ing u"},
    {"m", "a o e ai ei ao ou an en ang eng i iao ie iu ian in ing u"},
    {"f", "a o ei ou an en ang eng u"},
    {"d", "a e ai ei ao ou an en ang eng ong i ia iao ie iu ian ing u uo ui uan un"},
    {"t", "a e ai ao ou an ang eng ong i iao ie ian ing u uo ui uan un"},
    {"n", "a e ai ei ao ou an en ang eng ong i iao ie iu ian in iang ing u uo uan v ve"},
    {"l", "a e ai ei ao ou an ang eng ong i ia iao ie iu ian in iang ing u uo uan un v ve"},
    {"g", "a e ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang"},
    {"k", "a e ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang"},
    {"h", "a e ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang"},
    {"j", "i ia iao ie iu ian in iang ing iong u ue uan un"},
    {"q", "i ia iao ie iu ian in iang ing iong u ue uan un"},
    {"x", "i ia iao ie iu ian in iang ing iong u ue uan un"},
    {"zh", "a e i ai ei ao ou an en ang eng ong u ua uo uai ui uan un uang"},
    {"ch", "a e i ai ao ou an en ang eng ong u ua uo uai ui uan un uang"},
    {"sh", "a e i ai ei ao ou an en ang eng u ua uo uai ui uan un uang"},
    {"r", "e i ao ou an en ang eng ong u ua uo ui uan un"},
    {"z", "a e i ai ei ao ou an en ang eng ong u uo ui uan un"},
    {"c", "a e i ai ao ou an en ang eng ong u uo ui uan un"},
    {"s", "a e i ai ao ou an en ang eng ong u uo ui uan un"},
};

struct Syllables {
    std::vector<std::string> withAng;
    std::vector<std::string> withoutAng;
};

Syllables makeSyllables()
{
    Syllables syllables;
    for (const InitialFinals& row : kPinyin) {
        const std::string finals = row.finals;
        std::size_t begin = 0;
        while (begin < finals.size()) {
            std::size_t end = finals.find(' ', begin);
            if (end == std::string::npos)
                end = finals.size();
            const std::string syllable = row.initial + finals.substr(begin, end - begin);
            if (syllable.find("ang") != std::string::npos)
                syllables.withAng.push_back(syllable);
            else
                syllables.withoutAng.push_back(syllable);
            begin = end + 1;
        }
    }
    return syllables;
}

// A lowercase letter, but 'x' where it would end "xyz".
char randomLetter(SplitMix64& random, const std::string& line)
{
    const char letter = static_cast<char>('a' + below(random, 26));
    const bool spellsXyz = letter == 'z' && line.size() >= 2 && line.compare(line.size() - 2, 2, "xy") == 0;
    return spellsXyz ? 'x' : letter;
}

void makeLine(SplitMix64& random, const Syllables& syllables, bool letters, std::string& line)
{
    const std::vector<std::string>& pool =
        below(random, kAngLinesOneIn) == 0 ? syllables.withAng : syllables.withoutAng;
    line = pool[below(random, static_cast<std::uint32_t>(pool.size()))];
    line += static_cast<char>('1' + below(random, 5));
    line += ' ';
    const std::uint32_t characters = 1 + below(random, kMaxCharacters);
    for (std::uint32_t i = 0; i < characters; ++i) {
        if (letters && below(random, 2) == 0)
            line += randomLetter(random, line);
        else
            rhymes::utf8::append(line, kFirstCharacter + below(random, kLastCharacter - kFirstCharacter + 1));
    }
    line += '\n';
}

bool parseBytes(const char* text, std::uint64_t& bytes)
{
    if (*text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    bytes = value;
    return true;
}

bool writeOut(const std::string& buffer)
{
    return std::fwrite(buffer.data(), 1, buffer.size(), stdout) == buffer.size();
}

}  // namespace

int main(int argc, char** argv)
{
    std::uint64_t bytes = kDefaultBytes;
    int argument = 1;
    const bool letters = argument < argc && std::strcmp(argv[argument], "--letters") == 0;
    if (letters)
        ++argument;
    if (argc - argument > 1 || (argument < argc && !parseBytes(argv[argument], bytes))) {
        std::fprintf(stderr, "usage: make-bench-table [--letters] [BYTES]\n");
        return 64;
    }

    const Syllables syllables = makeSyllables();
    SplitMix64 random(kSeed);
    std::string buffer;
    std::string line;
    constexpr std::size_t kBufferBytes = 1 << 20;
    buffer.reserve(kBufferBytes + 256);

    std::uint64_t written = 0;
    bool ok = true;
    for (;;) {
        makeLine(random, syllables, letters, line);
        if (written + line.size() > bytes)
            break;
        written += line.size();
        buffer += line;
        if (buffer.size() >= kBufferBytes) {
            ok = writeOut(buffer);
            if (!ok)
                break;
            buffer.clear();
        }
    }
    if (ok)
        ok = writeOut(buffer) && std::fflush(stdout) == 0;
    if (!ok) {
        std::fprintf(stderr, "make-bench-table: cannot write the table: %s\n", std::strerror(errno));
        return 74;
    }
    return 0;
}
