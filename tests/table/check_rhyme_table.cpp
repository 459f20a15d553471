// Checks the shipped rhyme table. Each run makes one check, named on the command line,
// so that every ctest test stands for one kind of fault and names each faulty line.
//
//   check_rhyme_table shape  TABLE
//   check_rhyme_table unique TABLE
//   check_rhyme_table sorted TABLE
//   check_rhyme_table count  TABLE NUMBER
//   check_rhyme_table in     TABLE KEY CHARACTER
//   check_rhyme_table line   TABLE KEY CHARACTERS

#include "rhymes/utf8.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One well-formed table line as parseLine reads it. number is the 1-based line in the file so
// faults can name it, and characters holds decoded code points rather than bytes.
struct TableLine {
    std::size_t number = 0;
    std::string key;          // syllable and tone digit, e.g. "lv4"
    // syllable is the key without its tone digit; checkSorted orders lines by syllable and then by
    // tone, not by key.
    std::string syllable;
    int tone = 0;
    std::vector<char32_t> characters;
};

// Collects the faults of one check; a few are enough to see what went wrong.
class Faults {
public:
    explicit Faults(std::string table) : table_(std::move(table)) {}

    // Every fault is counted, but only the first shownLimit are printed, each in the form
    // table:line: message.
    void add(std::size_t line, const std::string& message)
    {
        if (count_ < shownLimit)
            std::cerr << table_ << ':' << line << ": " << message << '\n';
        ++count_;
    }

    // For faults of the whole table, which have no line to name.
    void add(const std::string& message)
    {
        if (count_ < shownLimit)
            std::cerr << table_ << ": " << message << '\n';
        ++count_;
    }

    // Call this once, after the last add. It reports how many faults went unprinted and turns the
    // count into the exit status: 23 faults print 20 messages, then '... 3 more', and return
    // EXIT_FAILURE.
    int exitStatus() const
    {
        if (count_ > shownLimit)
            std::cerr << "... " << count_ - shownLimit << " more\n";
        return count_ == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    }

private:
    static constexpr std::size_t shownLimit = 20;
    std::string table_;
    std::size_t count_ = 0;
};

// Reads the table as raw bytes, so carriage returns and a byte order mark reach the shape check
// intact. When the file cannot be opened it prints errno's message and returns nothing.
std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << path << ": " << std::strerror(errno) << '\n';
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<std::vector<char32_t>> decodeUtf8(const std::string& bytes)
{
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < bytes.size();) {
        // next must advance i past one character, since the loop has no increment of its own. One
        // malformed character rejects the whole text rather than being skipped.
        const char32_t value = rhymes::utf8::next(bytes, i);
        if (value == rhymes::utf8::kInvalid)
            return std::nullopt;
        result.push_back(value);
    }
    return result;
}

// The unified ideograph blocks; compatibility ideographs are duplicates and do not belong.
bool isIdeograph(char32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
        || (c >= 0x20000 && c <= 0x2A6DF) || (c >= 0x2A700 && c <= 0x2EE5F)
        || (c >= 0x30000 && c <= 0x323AF);
}

// The character itself where the terminal can show it, and its number for the rest.
std::string codePoint(char32_t c)
{
    std::string shown;
    // Only non-ASCII characters are shown as themselves. ASCII, control characters included,
    // appears as its number alone, so a stray tab shows as U+9.
    if (c >= 0x80 && c <= 0x10FFFF) {
        rhymes::utf8::append(shown, c);
        shown += ' ';
    }
    std::ostringstream text;
    text << shown << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(c);
    return text.str();
}

// Splits on LF; the piece after the final LF is not a line.
std::vector<std::string> splitLines(const std::string& bytes)
{
    // A trailing LF adds no empty last line, so 'a\nb\n' and 'a\nb' both give two lines;
    // checkShape tells them apart through bytes.back().
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Reads "syllable tone blank characters"; says what is wrong when the line is not one.
std::optional<TableLine> parseLine(const std::string& text, std::size_t number, std::string& problem)
{
    TableLine line;
    line.number = number;
    std::size_t i = 0;
    // The syllable is whatever run of a to z starts the line; no pinyin rule is checked here.
    while (i < text.size() && text[i] >= 'a' && text[i] <= 'z')
        ++i;
    if (i == 0) {
        problem = "does not start with a lower-case syllable";
        return std::nullopt;
    }
    // The first character after the letters must be the tone digit. An upper-case letter or ü ends
    // the letter run early and fails here, as does a line of letters alone.
    if (i == text.size() || text[i] < '1' || text[i] > '5') {
        problem = "syllable not followed by a tone digit 1 to 5";
        return std::nullopt;
    }
    line.syllable = text.substr(0, i);
    line.tone = text[i] - '0';
    // key keeps the digit, so 'lv4' and 'lv3' are different keys.
    line.key = text.substr(0, i + 1);
    // Exactly one blank is allowed. A second blank becomes part of the characters and then fails
    // the ideograph test.
    if (i + 1 == text.size() || text[i + 1] != ' ') {
        problem = "tone digit not followed by one blank";
        return std::nullopt;
    }
    // i + 2 skips the digit and the blank. Everything after that, to the end of the line, is
    // characters with no separators between them.
    const auto characters = decodeUtf8(text.substr(i + 2));
    if (!characters) {
        problem = "characters are not valid UTF-8";
        return std::nullopt;
    }
    if (characters->empty()) {
        problem = "no characters";
        return std::nullopt;
    }
    // Only the first character outside the unified blocks is reported, even if there are several.
    for (const char32_t c : *characters) {
        if (!isIdeograph(c)) {
            problem = codePoint(c) + " is not a CJK ideograph";
            return std::nullopt;
        }
    }
    line.characters = *characters;
    return line;
}

// The only check that looks at every line, including empty ones, carriage returns and the ends of
// the file. It reports each bad line and keeps going; an empty file is a single fault.
int checkShape(const std::string& table, const std::string& bytes)
{
    Faults faults(table);
    if (bytes.empty()) {
        faults.add("empty");
        return faults.exitStatus();
    }
    // bytes is not empty here, so position 0 is in range and compare also works on files shorter
    // than three bytes.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        faults.add(1, "starts with a byte order mark");
    if (bytes.back() != '\n')
        faults.add("no line feed after the last line");
    const auto lines = splitLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t number = i + 1;
        // A carriage return is reported by name and the line is not passed to parseLine, where it
        // would show only as some other fault.
        if (lines[i].find('\r') != std::string::npos) {
            faults.add(number, "carriage return");
            continue;
        }
        if (lines[i].empty()) {
            faults.add(number, "empty line");
            continue;
        }
        std::string problem;
        // parseLine fills problem only when it fails.
        if (!parseLine(lines[i], number, problem))
            faults.add(number, problem);
    }
    return faults.exitStatus();
}

// The other checks read the lines that have the right shape and leave the rest to the
// shape check, so that one bad line fails one test; a table with no readable line fails all.
std::vector<TableLine> parseTable(const std::string& bytes, Faults& faults)
{
    std::vector<TableLine> parsed;
    const auto lines = splitLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string problem;
        if (auto line = parseLine(lines[i], i + 1, problem))
            parsed.push_back(std::move(*line));
    }
    // This fault is added only when no line parses. A table that is wholly malformed then fails
    // every check instead of passing checks over zero lines.
    if (parsed.empty())
        faults.add("no table lines");
    return parsed;
}

// Reports a key that appears on a second line, naming its first line, and a character repeated
// within one line. The same character under two different keys is allowed.
int checkUnique(const std::string& table, const std::string& bytes)
{
    Faults faults(table);
    std::map<std::string, std::size_t> firstLineOfKey;
    for (const TableLine& line : parseTable(bytes, faults)) {
        // emplace keeps the first line number, so a third occurrence of a key also points back to
        // the first.
        const auto [known, added] = firstLineOfKey.emplace(line.key, line.number);
        if (!added)
            faults.add(line.number, line.key + " again, first on line " + std::to_string(known->second));
        std::set<char32_t> seen;
        for (const char32_t c : line.characters) {
            if (!seen.insert(c).second)
                faults.add(line.number, codePoint(c) + " twice in " + line.key);
        }
    }
    return faults.exitStatus();
}

int checkSorted(const std::string& table, const std::string& bytes)
{
    Faults faults(table);
    const auto lines = parseTable(bytes, faults);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto& before = lines[i - 1];
        const auto& after = lines[i];
        // Pairs compare the syllable bytewise first and then the tone, so 'a1' < 'a2' < 'ai1' and
        // 'zhong4' comes before 'zhu1'. Each line is compared only with its predecessor, so one
        // misplaced line yields at most two faults.
        if (std::make_pair(before.syllable, before.tone) > std::make_pair(after.syllable, after.tone))
            faults.add(after.number, after.key + " after " + before.key);
    }
    return faults.exitStatus();
}

// One character listed under several keys counts once. The count is compared as text, so NUMBER
// must be written without leading zeros or a sign.
int checkCount(const std::string& table, const std::string& bytes, const std::string& expectedText)
{
    Faults faults(table);
    std::set<char32_t> distinct;
    for (const TableLine& line : parseTable(bytes, faults))
        distinct.insert(line.characters.begin(), line.characters.end());
    const std::string actual = std::to_string(distinct.size());
    if (actual != expectedText)
        faults.add(actual + " distinct characters, expected " + expectedText);
    return faults.exitStatus();
}

// The first line with the key wins; duplicate keys are the unique check's concern.
const TableLine* findLine(const std::vector<TableLine>& lines, const std::string& key)
{
    for (const TableLine& line : lines) {
        if (line.key == key)
            return &line;
    }
    return nullptr;
}

// The character argument must decode to exactly one character. Otherwise this is a usage error,
// printed without the table name.
int checkIn(const std::string& table, const std::string& bytes, const std::string& key, const std::string& character)
{
    Faults faults(table);
    const auto wanted = decodeUtf8(character);
    if (!wanted || wanted->size() != 1) {
        std::cerr << "not one character: " << character << '\n';
        return EXIT_FAILURE;
    }
    const auto lines = parseTable(bytes, faults);
    const TableLine* line = findLine(lines, key);
    if (!line) {
        faults.add("no line " + key);
    } else {
        bool found = false;
        for (const char32_t c : line->characters)
            found = found || c == wanted->front();
        if (!found)
            faults.add(line->number, character + " missing from " + key);
    }
    return faults.exitStatus();
}

// Compares the raw line text, not the parsed set, so the characters must also be in the same
// order. CHARACTERS is given exactly as the table has it, without the key.
int checkLine(const std::string& table, const std::string& bytes, const std::string& key, const std::string& characters)
{
    Faults faults(table);
    const auto lines = parseTable(bytes, faults);
    const TableLine* line = findLine(lines, key);
    const std::string expected = key + ' ' + characters;
    if (!line) {
        faults.add("no line " + key);
    } else {
        // Parsed lines come from the same splitLines result and number is 1-based, so number - 1
        // indexes an existing line.
        const std::string actual = splitLines(bytes)[line->number - 1];
        if (actual != expected)
            faults.add(line->number, "is \"" + actual + "\", expected \"" + expected + "\"");
    }
    return faults.exitStatus();
}

// The exit status 2 sets a usage error apart from a failed check, which returns EXIT_FAILURE.
int usage()
{
    std::cerr << "usage: check_rhyme_table shape|unique|sorted TABLE\n"
                 "       check_rhyme_table count TABLE NUMBER\n"
                 "       check_rhyme_table in TABLE KEY CHARACTER\n"
                 "       check_rhyme_table line TABLE KEY CHARACTERS\n";
    return 2;
}

} // namespace

// The table is read before the argument count for the check is validated, so an unreadable table
// fails even when the other arguments are wrong.
int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() < 2)
        return usage();
    const std::string& check = arguments[0];
    const std::string& table = arguments[1];
    const auto bytes = readFile(table);
    if (!bytes)
        return EXIT_FAILURE;

    // Each check runs only with its exact argument count; a known check name with too many or too
    // few arguments falls through to usage.
    if (check == "shape" && arguments.size() == 2)
        return checkShape(table, *bytes);
    if (check == "unique" && arguments.size() == 2)
        return checkUnique(table, *bytes);
    if (check == "sorted" && arguments.size() == 2)
        return checkSorted(table, *bytes);
    if (check == "count" && arguments.size() == 3)
        return checkCount(table, *bytes, arguments[2]);
    if (check == "in" && arguments.size() == 4)
        return checkIn(table, *bytes, arguments[2], arguments[3]);
    if (check == "line" && arguments.size() == 4)
        return checkLine(table, *bytes, arguments[2], arguments[3]);
    return usage();
}
