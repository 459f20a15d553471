/*
 * Parses a words file, one tab-separated line per entry, into flat LexiconTables and then merges
 * repeated entries. readLexiconFile reads the file in 64 KiB blocks, hashing every byte while
 * BlockReader cuts them into lines for LineParser, which checks each line and appends its text,
 * syllable codes, counts and tags; parseLexiconText does the same for text in memory.
 * LineParser::take runs withoutRepeats, which groups entries by word, drops repeated readings,
 * compacts the tables in place and regroups. The first error ends the parse.
 */
#include "rhymes/lexicontext.h"

#include "rhymes/contenthash.h"
#include "rhymes/finals.h"
#include "rhymes/mappedfile.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <unordered_map>

namespace rhymes {

namespace {

// Entry i's text runs from textStart[i] to textStart[i + 1], so textStart holds one offset more
// than there are entries.
std::string_view wordOf(const LexiconTables& tables, std::uint32_t entry)
{
    return std::string_view(tables.texts).substr(tables.textStart[entry], tables.textStart[entry + 1] - tables.textStart[entry]);
}

// Compares syllable counts, then every syllable's four codes; it settles whether entries whose
// syllable hashes match really read alike.
bool sameSyllables(const LexiconTables& tables, std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t first = tables.firstSyllable[a], size = tables.firstSyllable[a + 1] - first;
    const std::uint32_t other = tables.firstSyllable[b];
    if (tables.firstSyllable[b + 1] - other != size)
        return false;
    for (std::uint32_t k = 0; k < size; ++k)
        if (tables.initials[first + k] != tables.initials[other + k] || tables.finals[first + k] != tables.finals[other + k]
            || tables.tones[first + k] != tables.tones[other + k] || tables.erhua[first + k] != tables.erhua[other + k])
            return false;
    return true;
}

// Each syllable adds its four codes as four bytes, so equal readings always give equal hashes.
std::uint64_t syllablesHash(const LexiconTables& tables, std::uint32_t entry)
{
    ContentHash hash;
    for (std::uint32_t at = tables.firstSyllable[entry]; at < tables.firstSyllable[entry + 1]; ++at) {
        const char codes[4] = {static_cast<char>(tables.initials[at]), static_cast<char>(tables.finals[at]),
                               static_cast<char>(tables.tones[at]), static_cast<char>(tables.erhua[at])};
        hash.add(std::string_view(codes, 4));
    }
    return hash.value();
}

// A line that repeats a word and its reading (two word lists joined) is the same fact again:
// one entry, with the higher counts and the first line's tags.
void withoutRepeats(LexiconTables& tables)
{
    // Grouping first confines the search for repeats to entries with the same text; when nothing
    // repeats, these groups are the final ones.
    tables.words = groupByWord(tables);
    const WordGroups& groups = tables.words;
    std::vector<bool> repeated(tables.size(), false);
    bool any = false;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> readings;  // by the hash of the syllables
    std::vector<std::uint32_t> distinct;
    for (std::size_t group = 0; group + 1 < groups.starts.size(); ++group) {
        const std::uint32_t first = groups.starts[group], end = groups.starts[group + 1];
        if (end - first < 2)
            continue;
        // Sorted, so that however many readings a word has, each is compared with few others.
        readings.clear();
        for (std::uint32_t i = first; i < end; ++i)
            readings.emplace_back(syllablesHash(tables, groups.entries[i]), groups.entries[i]);
        // Pairs sort by hash, then by entry index, so within a run entries come in file order and
        // the one kept for a reading is always its earliest line.
        std::sort(readings.begin(), readings.end());
        // Each entry is compared with the distinct readings of its hash so far, not with every
        // entry before it: a line repeated a hundred thousand times costs as many comparisons.
        for (std::size_t run = 0; run < readings.size();) {
            distinct.clear();
            std::size_t end = run;
            // Walks one run of equal hashes. Example: entries 3, 8 and 9 share a hash, 8 reads as
            // 3 does and 9 differs: 3 enters distinct, 8 matches 3 and is marked repeated, 9
            // enters distinct.
            for (; end < readings.size() && readings[end].first == readings[run].first; ++end) {
                const std::uint32_t entry = readings[end].second;
                const auto same = std::find_if(distinct.begin(), distinct.end(), [&](std::uint32_t earlier) {
                    return sameSyllables(tables, earlier, entry);
                });
                if (same == distinct.end()) {
                    distinct.push_back(entry);
                    continue;
                }
                // The kept entry takes the larger count and poetry count; its text, tags and
                // character count stay those of its own line.
                tables.counts[*same] = std::max(tables.counts[*same], tables.counts[entry]);
                tables.poetry[*same] = std::max(tables.poetry[*same], tables.poetry[entry]);
                repeated[entry] = any = true;
            }
            run = end;
        }
    }
    if (!any)
        return;
    // The entries kept are moved down in place, each to an index at or below its own: a copy
    // of the tables would double what compiling needs.
    tables.words = {};
    // kept, textEnd and syllableEnd are the next free entry index, text offset and syllable
    // offset; none exceeds the matching value of the entry being read, so data only moves down.
    std::uint32_t kept = 0, textEnd = 0, syllableEnd = 0;
    for (std::uint32_t entry = 0; entry < tables.size(); ++entry) {
        if (repeated[entry])
            continue;
        const std::uint32_t textFrom = tables.textStart[entry], textTo = tables.textStart[entry + 1];
        const std::uint32_t syllableFrom = tables.firstSyllable[entry], syllableTo = tables.firstSyllable[entry + 1];
        std::copy(tables.texts.begin() + textFrom, tables.texts.begin() + textTo, tables.texts.begin() + textEnd);
        for (auto* codes : {&tables.initials, &tables.finals, &tables.tones, &tables.erhua})
            std::copy(codes->begin() + syllableFrom, codes->begin() + syllableTo, codes->begin() + syllableEnd);
        // Overwriting slot kept is harmless because kept is at most entry, and every later entry
        // reads only slots above its own index.
        tables.textStart[kept] = textEnd;
        tables.firstSyllable[kept] = syllableEnd;
        textEnd += textTo - textFrom;
        syllableEnd += syllableTo - syllableFrom;
        tables.counts[kept] = tables.counts[entry];
        tables.poetry[kept] = tables.poetry[entry];
        tables.tags[kept] = tables.tags[entry];
        tables.characters[kept] = tables.characters[entry];
        ++kept;
    }
    // The loop leaves the closing offsets unwritten: they are restored here so textStart and
    // firstSyllable again hold kept + 1 values.
    tables.texts.resize(textEnd);
    tables.textStart.resize(kept + 1);
    tables.textStart[kept] = textEnd;
    tables.firstSyllable.resize(kept + 1);
    tables.firstSyllable[kept] = syllableEnd;
    for (auto* codes : {&tables.initials, &tables.finals, &tables.tones, &tables.erhua})
        codes->resize(syllableEnd);
    tables.counts.resize(kept);
    tables.poetry.resize(kept);
    tables.tags.resize(kept);
    tables.characters.resize(kept);
    // Rebuilt because the old groups held entry indexes from before the compaction.
    tables.words = groupByWord(tables);
}

// "1 syllable", "2 syllables": the reason is read by a person.
std::string counted(std::size_t number, const char* noun)
{
    return std::to_string(number) + " " + noun + (number == 1 ? "" : "s");
}

// A syllable as the tables store it.
struct SyllableCodes {
    std::uint8_t initial, final, tone, erhua;
};

// Turns lines into tables, one line at a time, and says which line is wrong and why.
class LineParser {
public:
    // Holds name by reference, so the string must outlive the parser; both callers pass their own
    // parameters, which do.
    explicit LineParser(const std::string& name) : name_(name) {}

    // Every line is counted, blank and comment lines included, so error numbers match the file. A
    // three-byte marker is stripped from the start of the first line only, and one trailing CR
    // from any line.
    std::optional<LexiconError> line(std::string_view text)
    {
        ++number_;
        if (number_ == 1 && text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.empty() || text.front() == '#')
            return std::nullopt;
        std::string reason;
        if (!parse(text, reason))
            return malformed(reason);
        return std::nullopt;
    }

    std::optional<LexiconError> tooLong() const
    {
        return malformed("the line is longer than " + std::to_string(kMaxLineBytes)
                         + " bytes, which no words file needs (is this a words file?)");
    }

    int number() const { return number_; }
    // Merges repeats and hands the tables over, leaving the parser's own moved-from; both callers
    // take them once, after finish.
    LexiconTables take()
    {
        withoutRepeats(tables_);
        return std::move(tables_);
    }

private:
    LexiconError malformed(const std::string& reason) const
    {
        return LexiconError{LexiconError::Kind::Malformed, name_, number_ + (pending_ ? 1 : 0), reason};
    }

    friend class BlockReader;

    // Each distinct spelling is parsed once, failures remembered as an empty optional too. The
    // returned reference points into the map, whose elements stay in place as spellings are added.
    const std::optional<SyllableCodes>& syllable(std::string_view spelling)
    {
        // A words file has a hundred thousand lines but under two thousand different syllables.
        const auto found = syllables_.find(std::string(spelling));
        if (found != syllables_.end())
            return found->second;
        std::optional<SyllableCodes> codes;
        if (const std::optional<Syllable> parsed = parseSyllable(spelling))
            codes = SyllableCodes{static_cast<std::uint8_t>(initialId(parsed->initial)),
                                  static_cast<std::uint8_t>(finalId(parsed->final)),
                                  static_cast<std::uint8_t>(parsed->tone), parsed->erhua};
        return syllables_.emplace(std::string(spelling), codes).first->second;
    }

    bool parse(std::string_view text, std::string& reason)
    {
        // The word, its syllables, its count; optionally its tags; optionally its count in the
        // poems, an empty one 0.
        std::string_view fields[5];
        std::size_t fieldCount = 0;
        // At most five fields. A tab after the fifth means a sixth, which sets fieldCount to 0 so
        // too many fields get the same message as too few; a trailing tab counts as an empty
        // field.
        for (std::size_t start = 0;;) {
            const std::size_t tab = text.find('\t', start);
            if (fieldCount == std::size(fields)) {
                fieldCount = 0;  // too many
                break;
            }
            fields[fieldCount++] = text.substr(start, tab == std::string_view::npos ? tab : tab - start);
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        if (fieldCount < 3) {
            reason = "expected three fields separated by tabs: the word, its syllables (guang1 ming2), its count;"
                     " and optionally a fourth, its tags (name,idiom), and a fifth, its count in the poems";
            return false;
        }
        const std::string_view word = fields[0];
        const std::string_view pinyin = fields[1];
        const std::string_view count = fields[2];
        // A fourth field, even an empty one, goes to parseTags, which fills reason when it
        // refuses; an empty fifth field leaves the poetry count at 0.
        std::optional<Tags> tags = Tags();
        if (fieldCount > 3 && !(tags = parseTags(fields[3], reason)))
            return false;
        long long poetry = 0;
        if (fieldCount > 4 && !fields[4].empty() && !parseCount(fields[4], poetry)) {
            reason = "the count in the poems '" + std::string(fields[4]) + "' is not a whole number from 0 to 10^18";
            return false;
        }
        if (word.empty() || word.find(' ') != std::string_view::npos) {
            reason = "the word is empty or holds a blank";
            return false;
        }
        if (!utf8::isValid(word)) {
            reason = "the word is not valid UTF-8";
            return false;
        }

        LexiconTables& tables = tables_;
        // Codes are appended as syllables are read; codesBefore lets a line refused later roll the
        // four code tables back, and nothing else is appended until the line is accepted.
        const std::size_t codesBefore = tables.finals.size();
        std::size_t syllables = 0;
        std::size_t erhua = 0;
        // Empty pieces from doubled, leading or trailing spaces are skipped; the loop stops at the
        // first spelling that does not parse.
        for (std::size_t start = 0; start < pinyin.size() && reason.empty();) {
            std::size_t end = pinyin.find(' ', start);
            if (end == std::string_view::npos)
                end = pinyin.size();
            if (end > start) {
                if (const std::optional<SyllableCodes>& codes = syllable(pinyin.substr(start, end - start))) {
                    tables.initials.push_back(codes->initial);
                    tables.finals.push_back(codes->final);
                    tables.tones.push_back(codes->tone);
                    tables.erhua.push_back(codes->erhua);
                    ++syllables;
                    erhua += codes->erhua;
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
                reason = counted(characters, "character") + " but " + counted(syllables, "syllable");
            else if (!parseCount(count, number))
                reason = "the count '" + std::string(count) + "' is not a whole number from 0 to 10^18";
            else if (tables.texts.size() + word.size() > UINT32_MAX || tables.size() >= (1u << 30))
                reason = "the words file is too large (over 4 GB of words or a billion lines)";
        }
        if (!reason.empty()) {
            for (auto* codes : {&tables.initials, &tables.finals, &tables.tones, &tables.erhua})
                codes->resize(codesBefore);
            return false;
        }
        // Accepted: the end offsets close the entry and every per-entry table grows by one,
        // keeping them all the same length.
        tables.texts += word;
        tables.textStart.push_back(static_cast<std::uint32_t>(tables.texts.size()));
        tables.firstSyllable.push_back(static_cast<std::uint32_t>(tables.finals.size()));
        tables.characters.push_back(static_cast<std::uint16_t>(std::min<std::size_t>(characters, 0xFFFF)));
        tables.counts.push_back(number);
        tables.poetry.push_back(poetry);
        tables.tags.push_back(tags->bits());
        return true;
    }

    // One to eighteen plain digits: the largest value is 10^18 - 1, which fits long long, so the
    // sum never overflows. Signs and blanks are refused.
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
    LexiconTables tables_;
    std::unordered_map<std::string, std::optional<SyllableCodes>> syllables_;
    int number_ = 0;
    bool pending_ = false;  // a line is being gathered: an error is on the next line's number
};

// Cuts blocks of bytes into lines. A line split between blocks is gathered, up to the line
// limit; each byte is looked at a bounded number of times, so a file with one huge line costs
// no more than a file of short ones.
class BlockReader {
public:
    explicit BlockReader(LineParser& parser) : parser_(parser) {}

    // Each piece up to the next LF is checked before it is appended, so partial_ never holds more
    // than the limit plus one byte. A line wholly inside one block is parsed from the block
    // without a copy.
    std::optional<LexiconError> feed(std::string_view block)
    {
        while (!block.empty()) {
            const std::size_t end = block.find('\n');
            const std::string_view piece = block.substr(0, end);
            if (partial_.size() + piece.size() > kMaxLineBytes + 1)  // + 1: a CR before the LF
                return tooLong();
            // No LF in the rest of the block: the bytes wait in partial_ and the line is pending
            // for error numbers.
            if (end == std::string_view::npos) {
                partial_ += piece;
                parser_.pending_ = true;
                return std::nullopt;
            }
            block.remove_prefix(end + 1);
            std::string_view line = piece;
            if (!partial_.empty()) {
                partial_ += piece;
                line = partial_;
            }
            // The limit leaves out a trailing CR: exactly the limit followed by CR passes, one
            // byte more fails.
            if (line.size() - (!line.empty() && line.back() == '\r' ? 1 : 0) > kMaxLineBytes)
                return tooLong();
            parser_.pending_ = false;
            const std::optional<LexiconError> error = parser_.line(line);
            partial_.clear();
            if (error)
                return error;
        }
        return std::nullopt;
    }

    // Parses a last line with no closing LF; it must follow the final feed, or that line never
    // reaches the parser.
    std::optional<LexiconError> finish()
    {
        parser_.pending_ = false;
        if (partial_.empty())
            return std::nullopt;
        if (partial_.size() > kMaxLineBytes)
            return tooLong();
        return parser_.line(partial_);
    }

private:
    // line() has not counted this line, so marking it pending gives the error its own number.
    std::optional<LexiconError> tooLong()
    {
        parser_.pending_ = true;
        return parser_.tooLong();
    }

    LineParser& parser_;
    std::string partial_;
};

}  // namespace

// entries lists entry indexes word by word; starts marks where each word begins, plus a closing
// value equal to entries.size(). Example: words a, b, a give groups {0, 2} and {1}, in hash order,
// with starts [0, 2, 3] or [0, 1, 3].
WordGroups groupByWord(const LexiconTables& tables)
{
    // By the words' hashes: a sort of numbers, where a table keyed by the words themselves
    // spent most of a compile looking them up.
    const auto n = static_cast<std::uint32_t>(tables.size());
    std::vector<std::pair<std::uint64_t, std::uint32_t>> hashed(n);
    for (std::uint32_t entry = 0; entry < n; ++entry)
        hashed[entry] = {contentHash(wordOf(tables, entry)), entry};
    std::sort(hashed.begin(), hashed.end());
    WordGroups groups;
    groups.entries.reserve(n);
    // Within a run of one hash the words are told apart by their text, each kept in file order.
    for (std::uint32_t run = 0; run < n;) {
        std::uint32_t end = run;
        while (end < n && hashed[end].first == hashed[run].first)
            ++end;
        if (end - run == 1) {  // most words: one entry
            groups.starts.push_back(static_cast<std::uint32_t>(groups.entries.size()));
            groups.entries.push_back(hashed[run].second);
            run = end;
            continue;
        }
        // A run holds every entry of one word and of any word sharing its hash. Each unplaced
        // entry opens a group and gathers later entries with its text, so a word repeated many
        // times is gathered in one pass.
        std::vector<bool> placed(end - run, false);
        for (std::uint32_t i = run; i < end; ++i) {
            if (placed[i - run])
                continue;
            groups.starts.push_back(static_cast<std::uint32_t>(groups.entries.size()));
            const std::string_view word = wordOf(tables, hashed[i].second);
            for (std::uint32_t j = i; j < end; ++j)
                if (!placed[j - run] && wordOf(tables, hashed[j].second) == word) {
                    placed[j - run] = true;
                    groups.entries.push_back(hashed[j].second);
                }
        }
        run = end;
    }
    groups.starts.push_back(static_cast<std::uint32_t>(groups.entries.size()));
    return groups;
}

// Refuses a file over the limit before reading, and again if more bytes than that arrive. Every
// byte goes both to the hash and to the line reader, so the stamp's hash covers exactly the bytes
// parsed.
TablesOrError readLexiconFile(const std::string& path, SourceStamp& stamp, const std::atomic<bool>* cancelled)
{
    platform::InputFile file(path);
    if (!file.isOpen())
        return LexiconError{LexiconError::Kind::CannotRead, path, 0, file.failure()};
    if (file.identity().size > kMaxWordsFileBytes)
        return LexiconError{LexiconError::Kind::CannotRead, path, 0, platform::tooLarge(kMaxWordsFileBytes)};
    LineParser parser(path);
    BlockReader reader(parser);
    ContentHash hash;
    std::string block(1 << 16, '\0');
    std::optional<LexiconError> error;
    std::uint64_t size = 0;
    for (;;) {
        if (cancelled && cancelled->load(std::memory_order_relaxed)) {
            error = LexiconError{LexiconError::Kind::Cancelled, path, 0, "the load was cancelled"};
            break;
        }
        const long long got = file.read(block.data(), block.size());
        if (got < 0) {
            error = LexiconError{LexiconError::Kind::CannotRead, path, 0, std::strerror(errno)};
            break;
        }
        if (got == 0)
            break;
        size += static_cast<std::uint64_t>(got);
        if (size > kMaxWordsFileBytes) {  // it grew while it was read
            error = LexiconError{LexiconError::Kind::CannotRead, path, 0, platform::tooLarge(kMaxWordsFileBytes)};
            break;
        }
        const std::string_view bytes(block.data(), static_cast<std::size_t>(got));
        hash.add(bytes);
        if ((error = reader.feed(bytes)))
            break;
    }
    if (!error)
        error = reader.finish();
    if (error)
        return std::move(*error);
    stamp.size = size;
    stamp.hash = hash.value();
    stamp.identity = file.identity();
    stamp.modified = stamp.identity.modified;
    // steady is false when the identity changed during the read or the bytes read differ from the
    // size at opening; Lexicon::load then leaves the source out of the stamp.
    stamp.steady = file.currentIdentity() == stamp.identity && size == stamp.identity.size;
    return parser.take();
}

// One feed of the whole content, with no size check or hash; errors carry the given name.
TablesOrError parseLexiconText(std::string_view content, const std::string& name)
{
    LineParser parser(name);
    BlockReader reader(parser);
    std::optional<LexiconError> error = reader.feed(content);
    if (!error)
        error = reader.finish();
    if (error)
        return std::move(*error);
    return parser.take();
}

}  // namespace rhymes
