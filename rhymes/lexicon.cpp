#include "rhymes/lexicon.h"

#include "rhymes/finals.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <optional>
#include <system_error>
#include <unordered_map>

namespace rhymes {

namespace {

std::uint64_t textHash(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char byte : text) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

// A syllable as the lexicon stores it, parsed once per distinct spelling: a words file has
// a hundred thousand lines but under two thousand different syllables.
struct ParsedSyllable {
    Syllable syllable;
    std::uint8_t final;
};

// The parsed syllables by spelling. Spellings of up to eight bytes, nearly all of them, are
// looked up as one 64-bit number in a small open-addressing table; longer ones (tone-marked
// spellings written by hand) in an ordinary map.
class SyllableCache {
public:
    const ParsedSyllable* find(std::string_view text)
    {
        if (text.size() > sizeof(std::uint64_t) || used_ * 2 >= kSlots)
            return findLong(text);
        std::uint64_t key = 0;
        std::memcpy(&key, text.data(), text.size());
        for (std::size_t slot = (key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits);; slot = (slot + 1) % kSlots) {
            if (slots_[slot].key == key)
                return at(slots_[slot].parsed);
            if (slots_[slot].key == 0) {
                slots_[slot] = {key, store(text)};
                ++used_;
                return at(slots_[slot].parsed);
            }
        }
    }

private:
    static constexpr int kSlotBits = 12;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

    struct Slot {
        std::uint64_t key = 0;
        std::size_t parsed = 0;
    };

    const ParsedSyllable* findLong(std::string_view text)
    {
        const auto found = long_.find(std::string(text));
        if (found != long_.end())
            return at(found->second);
        return at(long_.emplace(std::string(text), store(text)).first->second);
    }

    std::size_t store(std::string_view text)
    {
        std::optional<ParsedSyllable> parsed;
        if (std::optional<Syllable> syllable = parseSyllable(text)) {
            const int final = finalId(syllable->final);
            parsed = ParsedSyllable{std::move(*syllable), static_cast<std::uint8_t>(final)};
        }
        parsed_.push_back(std::move(parsed));
        return parsed_.size() - 1;
    }

    const ParsedSyllable* at(std::size_t index) const
    {
        return parsed_[index] ? &*parsed_[index] : nullptr;
    }

    std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
    std::size_t used_ = 0;
    std::unordered_map<std::string, std::size_t> long_;
    std::vector<std::optional<ParsedSyllable>> parsed_;
};

}  // namespace

// Reads the lines into a lexicon's entries and syllable codes, stopping at the first line that
// is not sound.
class LexiconParser {
public:
    LexiconParser(std::string_view content, const std::string& name, Lexicon& lexicon)
        : content_(content), name_(name), lexicon_(lexicon)
    {
    }

    std::optional<LexiconError> run()
    {
        const std::size_t lines = static_cast<std::size_t>(std::count(content_.begin(), content_.end(), '\n')) + 1;
        lexicon_.entries_.reserve(lines);
        lexicon_.characters_.reserve(lines);
        lexicon_.firstSyllable_.reserve(lines + 1);
        lexicon_.finals_.reserve(lines * 3);
        lexicon_.tones_.reserve(lines * 3);
        std::size_t position = content_.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
        int line = 0;
        while (position < content_.size()) {
            ++line;
            std::size_t end = content_.find('\n', position);
            if (end == std::string_view::npos)
                end = content_.size();
            std::string_view text = content_.substr(position, end - position);
            position = end + 1;
            if (!text.empty() && text.back() == '\r')
                text.remove_suffix(1);
            if (text.empty() || text.front() == '#')
                continue;
            std::string reason;
            if (!parseLine(text, reason))
                return LexiconError{LexiconError::Kind::Malformed, name_, line, reason};
        }
        lexicon_.firstSyllable_.push_back(static_cast<std::uint32_t>(lexicon_.finals_.size()));
        return std::nullopt;
    }

private:
    bool parseLine(std::string_view text, std::string& reason)
    {
        const std::size_t firstTab = text.find('\t');
        const std::size_t secondTab = firstTab == std::string_view::npos ? firstTab : text.find('\t', firstTab + 1);
        if (secondTab == std::string_view::npos || text.find('\t', secondTab + 1) != std::string_view::npos) {
            reason = "expected three fields separated by tabs: the word, its syllables (guang1 ming2), its count";
            return false;
        }
        const std::string_view word = text.substr(0, firstTab);
        const std::string_view pinyin = text.substr(firstTab + 1, secondTab - firstTab - 1);
        const std::string_view count = text.substr(secondTab + 1);
        if (word.empty() || word.find(' ') != std::string_view::npos) {
            reason = "the word is empty or holds a blank";
            return false;
        }
        if (!utf8::isValid(word)) {
            reason = "the word is not valid UTF-8";
            return false;
        }

        Entry entry;
        entry.text = std::string(word);
        entry.syllables.reserve(static_cast<std::size_t>(std::count(pinyin.begin(), pinyin.end(), ' ')) + 1);
        std::size_t erhua = 0;
        const std::size_t codesBefore = lexicon_.finals_.size();
        for (std::size_t start = 0; start < pinyin.size();) {
            std::size_t end = pinyin.find(' ', start);
            if (end == std::string_view::npos)
                end = pinyin.size();
            if (end > start) {
                const ParsedSyllable* parsed = cache_.find(pinyin.substr(start, end - start));
                if (!parsed) {
                    reason = "'" + std::string(pinyin.substr(start, end - start))
                        + "' is not a pinyin syllable (write it like guang1, lv4 or huar1)";
                    lexicon_.finals_.resize(codesBefore);
                    lexicon_.tones_.resize(codesBefore);
                    return false;
                }
                entry.syllables.push_back(parsed->syllable);
                lexicon_.finals_.push_back(parsed->final);
                lexicon_.tones_.push_back(static_cast<std::uint8_t>(parsed->syllable.tone));
                erhua += parsed->syllable.erhua ? 1 : 0;
            }
            start = end + 1;
        }
        // An erhua syllable stands for two characters, its own and the 儿.
        const std::size_t characters = utf8::length(word);
        if (entry.syllables.empty())
            reason = "no syllables for the word";
        else if (characters != entry.syllables.size() + erhua)
            reason = std::to_string(characters) + " characters but " + std::to_string(entry.syllables.size())
                + " syllables";
        else if (!parseCount(count, entry.count))
            reason = "the count '" + std::string(count) + "' is not a whole number from 0 to 10^18";
        if (!reason.empty()) {
            lexicon_.finals_.resize(codesBefore);
            lexicon_.tones_.resize(codesBefore);
            return false;
        }
        lexicon_.firstSyllable_.push_back(static_cast<std::uint32_t>(codesBefore));
        lexicon_.characters_.push_back(static_cast<int>(characters));
        lexicon_.entries_.push_back(std::move(entry));
        return true;
    }

    static bool parseCount(std::string_view text, long long& count)
    {
        if (text.empty() || text.size() > 18)
            return false;
        count = 0;
        for (const char digit : text) {
            if (digit < '0' || digit > '9')
                return false;
            count = count * 10 + (digit - '0');
        }
        return true;
    }

    std::string_view content_;
    const std::string& name_;
    Lexicon& lexicon_;
    SyllableCache cache_;
};

namespace {

// Reads a whole file, or says why not. Only a regular file is a lexicon: a FIFO would block
// and a directory reads as an error on some systems only.
bool readFile(const std::string& path, std::string& content, std::string& reason)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::directory) {
        reason = std::make_error_code(std::errc::is_a_directory).message();
        return false;
    }
    if (!error && status.type() != std::filesystem::file_type::regular
        && status.type() != std::filesystem::file_type::not_found) {
        reason = "not a regular file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    // One read of the whole size the file had when opened, then on until the end, in case it grew.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    content.resize(error ? 0 : static_cast<std::size_t>(size));
    std::size_t got = std::fread(content.data(), 1, content.size(), file);
    content.resize(got);
    char block[1 << 14];
    while (!std::ferror(file) && (got = std::fread(block, 1, sizeof block, file)) > 0)
        content.append(block, got);
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        reason = std::strerror(readError);
        return false;
    }
    return true;
}

}  // namespace

std::variant<Lexicon, LexiconError> Lexicon::load(const std::string& path)
{
    std::string content;
    std::string reason;
    if (!readFile(path, content, reason))
        return LexiconError{LexiconError::Kind::CannotRead, path, 0, reason};
    return parse(content, path);
}

std::variant<Lexicon, LexiconError> Lexicon::parse(std::string_view content, const std::string& name)
{
    Lexicon lexicon;
    if (std::optional<LexiconError> error = LexiconParser(content, name, lexicon).run())
        return std::move(*error);
    lexicon.buildIndexes();
    return lexicon;
}

void Lexicon::buildIndexes()
{
    const std::uint32_t count = static_cast<std::uint32_t>(entries_.size());
    std::size_t slots = 16;
    while (slots < 2 * static_cast<std::size_t>(count))
        slots *= 2;
    byText_.assign(slots, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t slot = textHash(entries_[i].text) & (slots - 1);
        while (byText_[slot] != 0)
            slot = (slot + 1) & (slots - 1);
        byText_[slot] = i + 1;
    }

    // Words files come sorted by count mostly; the sort is only paid for when they are not.
    std::vector<std::uint32_t> byCount(count);
    std::iota(byCount.begin(), byCount.end(), 0u);
    const auto moreFrequent = [this](std::uint32_t a, std::uint32_t b) { return entries_[a].count > entries_[b].count; };
    if (!std::is_sorted(byCount.begin(), byCount.end(), moreFrequent))
        std::stable_sort(byCount.begin(), byCount.end(), moreFrequent);
    // Counted first, so each bucket is allocated once at its size.
    for (const Scheme scheme : allSchemes()) {
        auto& buckets = byLastGroup_[static_cast<int>(scheme)];
        std::vector<std::size_t> sizes(static_cast<std::size_t>(rhymeGroupCount(scheme)), 0);
        std::vector<int> groupOfEntry(count);
        for (std::uint32_t entry = 0; entry < count; ++entry) {
            groupOfEntry[entry] = rhymeGroupIdOfFinal(scheme, finals_[firstSyllable_[entry + 1] - 1]);
            if (groupOfEntry[entry] >= 0)
                ++sizes[static_cast<std::size_t>(groupOfEntry[entry])];
        }
        buckets.resize(sizes.size());
        for (std::size_t group = 0; group < sizes.size(); ++group)
            buckets[group].reserve(sizes[group]);
        for (const std::uint32_t entry : byCount)
            if (groupOfEntry[entry] >= 0)
                buckets[static_cast<std::size_t>(groupOfEntry[entry])].push_back(entry);
    }
}

std::vector<std::uint32_t> Lexicon::entriesOf(std::string_view word) const
{
    std::vector<std::uint32_t> result;
    if (byText_.empty())
        return result;
    const std::size_t mask = byText_.size() - 1;
    for (std::size_t slot = textHash(word) & mask; byText_[slot] != 0; slot = (slot + 1) & mask)
        if (entries_[byText_[slot] - 1].text == word)
            result.push_back(byText_[slot] - 1);
    std::sort(result.begin(), result.end(), [this](std::uint32_t a, std::uint32_t b) {
        return entries_[a].count != entries_[b].count ? entries_[a].count > entries_[b].count : a < b;
    });
    return result;
}

std::vector<std::vector<Syllable>> Lexicon::readingsOf(std::string_view word) const
{
    std::vector<std::vector<Syllable>> readings;
    for (const std::uint32_t entry : entriesOf(word)) {
        const std::vector<Syllable>& syllables = entries_[entry].syllables;
        if (std::find(readings.begin(), readings.end(), syllables) == readings.end())
            readings.push_back(syllables);
    }
    return readings;
}

const std::vector<std::uint32_t>& Lexicon::entriesEndingIn(Scheme scheme, int groupId) const
{
    static const std::vector<std::uint32_t> none;
    const auto& buckets = byLastGroup_[static_cast<int>(scheme)];
    if (groupId < 0 || static_cast<std::size_t>(groupId) >= buckets.size())
        return none;
    return buckets[static_cast<std::size_t>(groupId)];
}

std::string defaultLexiconPath(const std::string& programDirectory)
{
    return (std::filesystem::path(programDirectory) / ".." / "share" / "lirandel" / "words.txt")
        .lexically_normal()
        .string();
}

}  // namespace rhymes
