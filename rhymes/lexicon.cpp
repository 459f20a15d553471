#include "rhymes/lexicon.h"

#include "rhymes/finals.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numeric>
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
// a hundred thousand lines but only about two thousand different syllables.
struct ParsedSyllable {
    Syllable syllable;
    std::uint8_t final;
};

class Parser {
public:
    Parser(std::string_view content, const std::string& name) : content_(content), name_(name) {}

    std::variant<std::vector<Entry>, LexiconError> run()
    {
        std::vector<Entry> entries;
        entries.reserve(static_cast<std::size_t>(std::count(content_.begin(), content_.end(), '\n')) + 1);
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
            if (!parseLine(text, entries, reason))
                return LexiconError{LexiconError::Kind::Malformed, name_, line, reason};
        }
        return entries;
    }

private:
    bool parseLine(std::string_view text, std::vector<Entry>& entries, std::string& reason)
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
        int erhua = 0;
        for (std::size_t start = 0; start < pinyin.size();) {
            std::size_t end = pinyin.find(' ', start);
            if (end == std::string_view::npos)
                end = pinyin.size();
            if (end > start) {
                const ParsedSyllable* parsed = syllable(pinyin.substr(start, end - start));
                if (!parsed) {
                    reason = "'" + std::string(pinyin.substr(start, end - start))
                        + "' is not a pinyin syllable (write it like guang1, lv4 or huar1)";
                    return false;
                }
                entry.syllables.push_back(parsed->syllable);
                erhua += parsed->syllable.erhua ? 1 : 0;
            }
            start = end + 1;
        }
        if (entry.syllables.empty()) {
            reason = "no syllables for the word";
            return false;
        }
        // An erhua syllable stands for two characters, its own and the 儿.
        const std::size_t characters = utf8::length(word);
        if (characters != entry.syllables.size() + static_cast<std::size_t>(erhua)) {
            reason = std::to_string(characters) + " characters but " + std::to_string(entry.syllables.size())
                + " syllables";
            return false;
        }
        if (!parseCount(count, entry.count)) {
            reason = "the count '" + std::string(count) + "' is not a whole number from 0 to 10^18";
            return false;
        }
        entries.push_back(std::move(entry));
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

    const ParsedSyllable* syllable(std::string_view text)
    {
        const auto found = cache_.find(text);
        if (found != cache_.end())
            return found->second ? &*found->second : nullptr;
        std::optional<ParsedSyllable> parsed;
        if (std::optional<Syllable> syllable = parseSyllable(text)) {
            const int final = finalId(syllable->final);
            parsed = ParsedSyllable{std::move(*syllable), static_cast<std::uint8_t>(final)};
        }
        const auto inserted = cache_.emplace(text, std::move(parsed)).first;
        return inserted->second ? &*inserted->second : nullptr;
    }

    std::string_view content_;
    const std::string& name_;
    std::unordered_map<std::string_view, std::optional<ParsedSyllable>> cache_;
};

// Reads a whole file, or says why not. Only a regular file is a lexicon: a FIFO would block
// and a directory reads as an error on some systems only.
bool readFile(const std::string& path, std::string& content, std::string& reason)
{
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::directory) {
        reason = std::make_error_code(std::errc::is_a_directory).message();
        return false;
    }
    if (!error && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) {
        reason = "not a regular file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    char block[1 << 16];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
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
    auto parsed = Parser(content, name).run();
    if (auto* error = std::get_if<LexiconError>(&parsed))
        return std::move(*error);
    Lexicon lexicon;
    lexicon.entries_ = std::move(std::get<std::vector<Entry>>(parsed));
    lexicon.buildIndexes();
    return lexicon;
}

void Lexicon::buildIndexes()
{
    const std::uint32_t count = static_cast<std::uint32_t>(entries_.size());
    firstSyllable_.reserve(count + 1);
    characters_.reserve(count);
    byTextHash_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Entry& entry = entries_[i];
        firstSyllable_.push_back(static_cast<std::uint32_t>(finals_.size()));
        for (const Syllable& syllable : entry.syllables) {
            finals_.push_back(static_cast<std::uint8_t>(finalId(syllable.final)));
            tones_.push_back(static_cast<std::uint8_t>(syllable.tone));
        }
        characters_.push_back(static_cast<int>(utf8::length(entry.text)));
        byTextHash_.emplace_back(textHash(entry.text), i);
    }
    firstSyllable_.push_back(static_cast<std::uint32_t>(finals_.size()));
    std::sort(byTextHash_.begin(), byTextHash_.end());

    std::vector<std::uint32_t> byCount(count);
    std::iota(byCount.begin(), byCount.end(), 0u);
    std::stable_sort(byCount.begin(), byCount.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return entries_[a].count > entries_[b].count; });
    for (const Scheme scheme : allSchemes()) {
        auto& buckets = byLastGroup_[static_cast<int>(scheme)];
        buckets.assign(static_cast<std::size_t>(rhymeGroupCount(scheme)), {});
        for (const std::uint32_t entry : byCount) {
            const int group = rhymeGroupIdOfFinal(scheme, finals_[firstSyllable_[entry + 1] - 1]);
            if (group >= 0)
                buckets[static_cast<std::size_t>(group)].push_back(entry);
        }
    }
}

std::vector<std::uint32_t> Lexicon::entriesOf(std::string_view word) const
{
    const std::uint64_t hash = textHash(word);
    auto it = std::lower_bound(byTextHash_.begin(), byTextHash_.end(), std::make_pair(hash, std::uint32_t{0}));
    std::vector<std::uint32_t> result;
    for (; it != byTextHash_.end() && it->first == hash; ++it)
        if (entries_[it->second].text == word)
            result.push_back(it->second);
    std::stable_sort(result.begin(), result.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return entries_[a].count > entries_[b].count; });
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
