#include "rhymes/lexicon.h"

#include "rhymes/finals.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <new>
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
    std::uint8_t initial;
    std::uint8_t final;
};

// The parsed syllables by spelling. Spellings of up to seven bytes, nearly all of them, are
// looked up as one 64-bit number, the bytes and their count, in a small open-addressing table;
// longer ones (tone-marked spellings written by hand) in an ordinary map. The count keeps
// "a" and "a\0" apart and no key 0, which marks a free slot.
class SyllableCache {
public:
    const ParsedSyllable* find(std::string_view text)
    {
        if (text.size() >= sizeof(std::uint64_t) || used_ * 2 >= kSlots)
            return findLong(text);
        std::uint64_t key = static_cast<std::uint64_t>(text.size()) << 56;
        for (std::size_t i = 0; i < text.size(); ++i)
            key |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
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
            const auto initial = static_cast<std::uint8_t>(initialId(syllable->initial));
            const auto final = static_cast<std::uint8_t>(finalId(syllable->final));
            parsed = ParsedSyllable{std::move(*syllable), initial, final};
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

// Entries built for entry() and queries, in a deque that never moves them, found by index in
// a table that is allocated zeroed by calloc: the system maps in only the parts a query
// touches, where a vector's zeroing would touch all of it.
class BuiltEntries {
public:
    BuiltEntries() = default;
    BuiltEntries(const BuiltEntries&) = delete;
    BuiltEntries& operator=(const BuiltEntries&) = delete;
    ~BuiltEntries() { std::free(table_); }

    template <typename Build>
    const Entry* get(std::uint32_t index, std::size_t size, Build&& build)
    {
        if (!table_) {
            table_ = static_cast<const Entry**>(std::calloc(size, sizeof(const Entry*)));
            if (!table_)
                throw std::bad_alloc();
        }
        if (!table_[index]) {
            store_.push_back(build(index));
            table_[index] = &store_.back();
        }
        return table_[index];
    }

private:
    const Entry** table_ = nullptr;
    std::deque<Entry> store_;
};

struct Lexicon::Cache {
    std::mutex mutex;
    BuiltEntries built;
    std::once_flag allBuilt;
    std::vector<Entry> all;                     // for entries()
    std::once_flag orderBuilt;
    std::vector<std::uint32_t> byCount;         // every entry, most frequent first
    std::array<std::once_flag, 4> bucketsBuilt;
    std::array<std::vector<std::vector<std::uint32_t>>, 4> buckets;  // scheme -> group -> entries
};

// Reads whole lines into a lexicon's compact storage, stopping at the first line that is not
// sound. The lines may come in pieces, so a file need not be read in one go.
class LexiconParser {
public:
    LexiconParser(const std::string& name, Lexicon& lexicon, std::size_t expectedBytes) : name_(name), lexicon_(lexicon)
    {
        // Reserving more than is used costs nothing: untouched memory is never mapped in.
        const std::size_t lines = expectedBytes / 8 + 16;
        lexicon_.textStart_.reserve(lines + 1);
        lexicon_.counts_.reserve(lines);
        lexicon_.tags_.reserve(lines);
        lexicon_.characters_.reserve(lines);
        lexicon_.firstSyllable_.reserve(lines + 1);
        lexicon_.texts_.reserve(expectedBytes / 2 + 16);
        for (auto* codes : {&lexicon_.initials_, &lexicon_.finals_, &lexicon_.tones_})
            codes->reserve(expectedBytes / 3 + 16);
    }

    // Parses the lines in the piece; a piece ends at a line end, except the last one.
    std::optional<LexiconError> feed(std::string_view piece)
    {
        if (first_ && piece.substr(0, 3) == "\xEF\xBB\xBF")
            piece.remove_prefix(3);
        first_ = false;
        std::size_t position = 0;
        while (position < piece.size()) {
            ++line_;
            std::size_t end = piece.find('\n', position);
            if (end == std::string_view::npos)
                end = piece.size();
            std::string_view text = piece.substr(position, end - position);
            position = end + 1;
            if (!text.empty() && text.back() == '\r')
                text.remove_suffix(1);
            if (text.empty() || text.front() == '#')
                continue;
            std::string reason;
            if (!parseLine(text, reason))
                return LexiconError{LexiconError::Kind::Malformed, name_, line_, reason};
        }
        return std::nullopt;
    }

    void finish()
    {
        lexicon_.textStart_.push_back(static_cast<std::uint32_t>(lexicon_.texts_.size()));
        lexicon_.firstSyllable_.push_back(static_cast<std::uint32_t>(lexicon_.finals_.size()));
    }

private:
    bool parseLine(std::string_view text, std::string& reason)
    {
        const std::size_t firstTab = text.find('\t');
        const std::size_t secondTab = firstTab == std::string_view::npos ? firstTab : text.find('\t', firstTab + 1);
        const std::size_t thirdTab = secondTab == std::string_view::npos ? secondTab : text.find('\t', secondTab + 1);
        if (secondTab == std::string_view::npos
            || (thirdTab != std::string_view::npos && text.find('\t', thirdTab + 1) != std::string_view::npos)) {
            reason = "expected three fields separated by tabs: the word, its syllables (guang1 ming2), its count;"
                     " and optionally a fourth, its tags (name,idiom)";
            return false;
        }
        const std::string_view word = text.substr(0, firstTab);
        const std::string_view pinyin = text.substr(firstTab + 1, secondTab - firstTab - 1);
        const std::string_view count = text.substr(secondTab + 1, thirdTab == std::string_view::npos ? thirdTab : thirdTab - secondTab - 1);
        std::optional<Tags> tags = Tags();
        if (thirdTab != std::string_view::npos && !(tags = parseTags(text.substr(thirdTab + 1), reason)))
            return false;
        if (word.empty() || word.find(' ') != std::string_view::npos) {
            reason = "the word is empty or holds a blank";
            return false;
        }
        if (!utf8::isValid(word)) {
            reason = "the word is not valid UTF-8";
            return false;
        }

        Lexicon& lexicon = lexicon_;
        const std::size_t codesBefore = lexicon.finals_.size();
        std::size_t syllables = 0;
        std::size_t erhua = 0;
        for (std::size_t start = 0; start < pinyin.size() && reason.empty();) {
            std::size_t end = pinyin.find(' ', start);
            if (end == std::string_view::npos)
                end = pinyin.size();
            if (end > start) {
                const ParsedSyllable* parsed = cache_.find(pinyin.substr(start, end - start));
                if (parsed) {
                    lexicon.initials_.push_back(parsed->initial);
                    lexicon.finals_.push_back(parsed->final);
                    lexicon.tones_.push_back(static_cast<std::uint8_t>(parsed->syllable.tone));
                    lexicon.erhua_.push_back(parsed->syllable.erhua);
                    ++syllables;
                    erhua += parsed->syllable.erhua ? 1 : 0;
                } else {
                    reason = "'" + std::string(pinyin.substr(start, end - start))
                        + "' is not a pinyin syllable (write it like guang1, lv4 or huar1)";
                }
            }
            start = end + 1;
        }
        // An erhua syllable stands for two characters, its own and the 儿.
        const std::size_t characters = utf8::length(word);
        long long number = 0;
        if (reason.empty()) {
            if (syllables == 0)
                reason = "no syllables for the word";
            else if (characters != syllables + erhua)
                reason = std::to_string(characters) + " characters but " + std::to_string(syllables) + " syllables";
            else if (!parseCount(count, number))
                reason = "the count '" + std::string(count) + "' is not a whole number from 0 to 10^18";
        }
        if (!reason.empty()) {
            for (auto* codes : {&lexicon.initials_, &lexicon.finals_, &lexicon.tones_})
                codes->resize(codesBefore);
            lexicon.erhua_.resize(codesBefore);
            return false;
        }
        lexicon.textStart_.push_back(static_cast<std::uint32_t>(lexicon.texts_.size()));
        lexicon.texts_ += word;
        lexicon.firstSyllable_.push_back(static_cast<std::uint32_t>(codesBefore));
        lexicon.characters_.push_back(static_cast<std::uint16_t>(std::min<std::size_t>(characters, 0xFFFF)));
        lexicon.counts_.push_back(number);
        lexicon.tags_.push_back(tags->bits());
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

    const std::string& name_;
    Lexicon& lexicon_;
    SyllableCache cache_;
    int line_ = 0;
    bool first_ = true;
};

namespace {

// Why a path cannot serve as a lexicon, or empty. Only a regular file is one: a FIFO would
// block and a directory reads as an error on some systems only.
std::string notAFile(const std::string& path)
{
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::directory)
        return std::make_error_code(std::errc::is_a_directory).message();
    if (!error && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found)
        return "not a regular file";
    return {};
}

}  // namespace

std::variant<Lexicon, LexiconError> Lexicon::load(const std::string& path)
{
    if (std::string reason = notAFile(path); !reason.empty())
        return LexiconError{LexiconError::Kind::CannotRead, path, 0, reason};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return LexiconError{LexiconError::Kind::CannotRead, path, 0, std::strerror(errno)};
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);

    // Read in blocks, each parsed up to its last line end and the rest carried to the next,
    // so the whole file is never held in memory.
    Lexicon lexicon;
    LexiconParser parser(path, lexicon, sizeError ? 0 : static_cast<std::size_t>(size));
    constexpr std::size_t kBlock = 1 << 16;
    std::string buffer;
    std::optional<LexiconError> error;
    bool atEnd = false;
    while (!error && !atEnd) {
        const std::size_t carried = buffer.size();
        buffer.resize(carried + kBlock);
        const std::size_t got = std::fread(buffer.data() + carried, 1, kBlock, file);
        buffer.resize(carried + got);
        if (got < kBlock) {
            if (std::ferror(file)) {
                const int readError = errno;
                std::fclose(file);
                return LexiconError{LexiconError::Kind::CannotRead, path, 0, std::strerror(readError)};
            }
            atEnd = true;
        }
        const std::size_t lastLineEnd = atEnd ? buffer.size() : buffer.rfind('\n') + 1;
        error = parser.feed(std::string_view(buffer).substr(0, lastLineEnd));
        buffer.erase(0, lastLineEnd);
    }
    std::fclose(file);
    if (error)
        return std::move(*error);
    parser.finish();
    lexicon.indexTexts();
    return lexicon;
}

std::variant<Lexicon, LexiconError> Lexicon::parse(std::string_view content, const std::string& name)
{
    Lexicon lexicon;
    LexiconParser parser(name, lexicon, content.size());
    if (std::optional<LexiconError> error = parser.feed(content))
        return std::move(*error);
    parser.finish();
    lexicon.indexTexts();
    return lexicon;
}

Lexicon::Lexicon() : cache_(std::make_unique<Cache>()) {}

// A copy shares nothing built on demand: it builds its own.
Lexicon::Lexicon(const Lexicon& other)
    : texts_(other.texts_),
      textStart_(other.textStart_),
      counts_(other.counts_),
      tags_(other.tags_),
      initials_(other.initials_),
      finals_(other.finals_),
      tones_(other.tones_),
      erhua_(other.erhua_),
      firstSyllable_(other.firstSyllable_),
      characters_(other.characters_),
      byText_(other.byText_),
      sameText_(other.sameText_),
      cache_(std::make_unique<Cache>())
{
}

Lexicon::Lexicon(Lexicon&& other) noexcept = default;

Lexicon& Lexicon::operator=(const Lexicon& other)
{
    if (this != &other)
        *this = Lexicon(other);
    return *this;
}

Lexicon& Lexicon::operator=(Lexicon&& other) noexcept = default;

Lexicon::~Lexicon() = default;

std::string_view Lexicon::textOf(std::uint32_t entry) const
{
    return std::string_view(texts_).substr(textStart_[entry], textStart_[entry + 1] - textStart_[entry]);
}

std::vector<Syllable> Lexicon::syllablesOf(std::uint32_t entry) const
{
    std::vector<Syllable> syllables;
    syllables.reserve(firstSyllable_[entry + 1] - firstSyllable_[entry]);
    for (std::uint32_t at = firstSyllable_[entry]; at < firstSyllable_[entry + 1]; ++at) {
        Syllable syllable;
        syllable.initial = std::string(kInitials[initials_[at]]);
        syllable.final = std::string(kFinals[finals_[at]].final);
        syllable.tone = tones_[at];
        syllable.erhua = erhua_[at];
        syllables.push_back(std::move(syllable));
    }
    return syllables;
}

Entry Lexicon::build(std::uint32_t entry) const
{
    return Entry{std::string(textOf(entry)), syllablesOf(entry), counts_[entry], tags(entry)};
}

// One slot a distinct word, holding the entries of that word as a chain, so that a word with
// many entries (a polyphone, or a file that repeats itself) costs no longer probes.
void Lexicon::indexTexts()
{
    const std::uint32_t count = static_cast<std::uint32_t>(counts_.size());
    std::size_t slots = 16;
    while (slots < 2 * static_cast<std::size_t>(count))
        slots *= 2;
    byText_.assign(slots, 0);
    sameText_.assign(count, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string_view text = textOf(i);
        std::size_t slot = textHash(text) & (slots - 1);
        while (byText_[slot] != 0 && textOf(byText_[slot] - 1) != text)
            slot = (slot + 1) & (slots - 1);
        sameText_[i] = byText_[slot];
        byText_[slot] = i + 1;
    }
}

const std::vector<Entry>& Lexicon::entries() const
{
    std::call_once(cache_->allBuilt, [this] {
        cache_->all.reserve(size());
        for (std::uint32_t i = 0; i < size(); ++i)
            cache_->all.push_back(build(i));
    });
    return cache_->all;
}

const Entry& Lexicon::entry(std::uint32_t index) const
{
    std::lock_guard<std::mutex> lock(cache_->mutex);
    return *cache_->built.get(index, size(), [this](std::uint32_t i) { return build(i); });
}

void Lexicon::entriesAt(const std::vector<std::uint32_t>& indexes, std::vector<const Entry*>& out) const
{
    std::lock_guard<std::mutex> lock(cache_->mutex);
    out.reserve(out.size() + indexes.size());
    for (const std::uint32_t index : indexes)
        out.push_back(cache_->built.get(index, size(), [this](std::uint32_t i) { return build(i); }));
}

std::uint32_t Lexicon::firstOfWord(std::uint32_t entry) const
{
    // The chain leads to ever earlier entries of the word; most words have one entry.
    while (sameText_[entry] != 0)
        entry = sameText_[entry] - 1;
    return entry;
}

std::vector<std::uint32_t> Lexicon::entriesOf(std::string_view word) const
{
    std::vector<std::uint32_t> result;
    if (byText_.empty())
        return result;
    const std::size_t mask = byText_.size() - 1;
    std::size_t slot = textHash(word) & mask;
    while (byText_[slot] != 0 && textOf(byText_[slot] - 1) != word)
        slot = (slot + 1) & mask;
    for (std::uint32_t entry = byText_[slot]; entry != 0; entry = sameText_[entry - 1])
        result.push_back(entry - 1);
    std::sort(result.begin(), result.end(), [this](std::uint32_t a, std::uint32_t b) {
        return counts_[a] != counts_[b] ? counts_[a] > counts_[b] : a < b;
    });
    return result;
}

std::vector<std::vector<Syllable>> Lexicon::readingsOf(std::string_view word) const
{
    std::vector<std::vector<Syllable>> readings;
    for (const std::uint32_t entry : entriesOf(word)) {
        std::vector<Syllable> syllables = syllablesOf(entry);
        if (std::find(readings.begin(), readings.end(), syllables) == readings.end())
            readings.push_back(std::move(syllables));
    }
    return readings;
}

// Built for a scheme when it is first queried, so a program that asks in one scheme pays
// for one.
const std::vector<std::uint32_t>& Lexicon::entriesEndingIn(Scheme scheme, int groupId) const
{
    Cache& cache = *cache_;
    std::call_once(cache.orderBuilt, [this, &cache] {
        cache.byCount.resize(size());
        std::iota(cache.byCount.begin(), cache.byCount.end(), 0u);
        std::stable_sort(cache.byCount.begin(), cache.byCount.end(),
                         [this](std::uint32_t a, std::uint32_t b) { return counts_[a] > counts_[b]; });
    });
    const int schemeIndex = static_cast<int>(scheme);
    auto& buckets = cache.buckets[schemeIndex];
    std::call_once(cache.bucketsBuilt[schemeIndex], [this, scheme, &cache, &buckets] {
        // Counted first, so each bucket is allocated once at its size.
        std::vector<std::size_t> sizes(static_cast<std::size_t>(rhymeGroupCount(scheme)), 0);
        for (std::uint32_t entry = 0; entry < size(); ++entry) {
            const int group = rhymeGroupIdOfFinal(scheme, finals_[firstSyllable_[entry + 1] - 1]);
            if (group >= 0)
                ++sizes[static_cast<std::size_t>(group)];
        }
        buckets.resize(sizes.size());
        for (std::size_t group = 0; group < sizes.size(); ++group)
            buckets[group].reserve(sizes[group]);
        for (const std::uint32_t entry : cache.byCount) {
            const int group = rhymeGroupIdOfFinal(scheme, finals_[firstSyllable_[entry + 1] - 1]);
            if (group >= 0)
                buckets[static_cast<std::size_t>(group)].push_back(entry);
        }
    });
    static const std::vector<std::uint32_t> none;
    if (groupId < 0 || static_cast<std::size_t>(groupId) >= buckets.size())
        return none;
    return buckets[static_cast<std::size_t>(groupId)];
}

std::string defaultLexiconPath(const std::string& programDirectory)
{
#ifdef _WIN32
    // Unpacked from the zip, the tables lie in one folder with the programs.
    return (std::filesystem::u8path(programDirectory) / "words.txt").u8string();
#else
    return (std::filesystem::path(programDirectory) / ".." / "share" / "lirandel" / "words.txt")
        .lexically_normal()
        .string();
#endif
}

}  // namespace rhymes
