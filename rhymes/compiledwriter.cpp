// Writing the compiled form of parsed tables: its sections one after the other, in the layout
// table's order, and its header last.

#include "rhymes/compiledlexicon.h"
#include "rhymes/internal/compiledformat.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace rhymes {

using namespace layout;
using namespace compiledformat;

namespace {

// (key, position) pairs ordered by key, as a list of the positions and its keys: each key and
// where its positions start, closed by (0xFFFFFFFF, the list's length), which keyedList reads.
struct KeyedPositions {
    std::vector<std::uint32_t> positions, keys;
    std::vector<std::uint32_t> starts;  // where each key's positions start, and their count
};

KeyedPositions keyedPositions(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ordered)
{
    KeyedPositions out;
    out.positions.reserve(ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (i == 0 || ordered[i].first != ordered[i - 1].first) {
            out.keys.push_back(ordered[i].first);
            out.keys.push_back(static_cast<std::uint32_t>(i));
            out.starts.push_back(static_cast<std::uint32_t>(i));
        }
        out.positions.push_back(ordered[i].second);
    }
    out.keys.push_back(0xFFFFFFFF);
    out.keys.push_back(static_cast<std::uint32_t>(ordered.size()));
    out.starts.push_back(static_cast<std::uint32_t>(ordered.size()));
    return out;
}

// Positions whose groups start at the places given (the last closing them), each group put
// best first by the ranks of an order (by position).
std::vector<std::uint32_t> bestFirstWithin(std::vector<std::uint32_t> positions, const std::vector<std::uint32_t>& starts,
                                           const std::vector<std::uint32_t>& ranks)
{
    for (std::size_t group = 0; group + 1 < starts.size(); ++group)
        std::sort(positions.begin() + starts[group], positions.begin() + starts[group + 1],
                  [&ranks](std::uint32_t a, std::uint32_t b) { return ranks[a] < ranks[b]; });
    return positions;
}

// Appends the sections one after the other to a sink, in pieces, hashing them on the way, and
// writes the header last: the compiled form is never whole in memory unless the sink keeps it.
class SectionWriter {
public:
    // The header's place is zeros until finish(): the first piece starts with them.
    explicit SectionWriter(CompiledSink& sink) : sink_(sink), header_(kHeaderBytes, 0), buffer_(kFlushAt + 8, 0)
    {
        used_ = size_ = kHeaderBytes;
    }

    // Sections come in the layout's order: false, and the header never written, if not.
    void begin(Section which)
    {
        ok_ = ok_ && which == section_;
        pad();
        store(header_, kSectionsAt + 16 * section_, size_);
        start_ = size_;
    }
    void end()
    {
        store(header_, kSectionsAt + 16 * section_ + 8, size_ - start_);
        ++section_;
    }

    template <typename T>
    void put(T value)
    {
        const auto bits = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            buffer_[used_ + i] = static_cast<std::uint8_t>(bits >> (8 * i));
        used_ += sizeof(T);
        size_ += sizeof(T);
        if (used_ >= kFlushAt)
            flushPiece();
    }
    void bytes(std::string_view data)
    {
        while (!data.empty()) {
            const std::size_t piece = std::min(data.size(), kFlushAt - used_);
            std::memcpy(buffer_.data() + used_, data.data(), piece);
            used_ += piece;
            size_ += piece;
            data.remove_prefix(piece);
            if (used_ >= kFlushAt)
                flushPiece();
        }
    }
    // A whole section of numbers.
    template <typename Values>
    void numbers(Section which, const Values& values)
    {
        begin(which);
        for (const auto value : values)
            put(value);
        end();
    }

    // The header filled in and written over its place; false if the sink failed.
    bool finish(const SourceStamp& stamp, std::uint32_t entries, std::uint32_t syllables, std::uint32_t textBytes)
    {
        pad();
        flush();
        std::memcpy(header_.data(), kMagic, sizeof kMagic);
        store(header_, kVersionAt, CompiledLexicon::kVersion);
        store(header_, kByteOrderAt, kByteOrderMark);
        store(header_, kFileSizeAt, size_);
        store(header_, kSourceSizeAt, stamp.size);
        store(header_, kModifiedAt, stamp.modified);
        store(header_, kSourceHashAt, stamp.hash);
        store(header_, kFingerprintAt, codesFingerprint());
        store(header_, kEntriesAt, entries);
        store(header_, kSyllablesAt, syllables);
        store(header_, kTextBytesAt, textBytes);
        store(header_, kSectionCountAt, static_cast<std::uint32_t>(kSectionCount));
        wholeHash_.add(headerPart(header_.data()));
        store(header_, kWholeHashAt, wholeHash_.value());
        store(header_, kHeaderHashAt, contentHash({reinterpret_cast<const char*>(header_.data()), kHeaderHashAt}));
        return ok_ && section_ == kSectionCount && sink_.writeHeader(header_.data(), header_.size());
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;

    void pad()
    {
        while (size_ % 8 != 0)
            put<std::uint8_t>(0);
    }
    // Pieces of kFlushAt bytes at multiples of it in the file, as the file's pages lie: a
    // program that maps the file then brings in only the pages it reads (see NewFile).
    void flushPiece()
    {
        write(kFlushAt);
        std::memmove(buffer_.data(), buffer_.data() + kFlushAt, used_ - kFlushAt);
        used_ -= kFlushAt;
    }
    void flush()
    {
        write(used_);
        used_ = 0;
    }
    void write(std::size_t bytes)
    {
        // The header is hashed apart, once it is known.
        const std::size_t from = written_ < kHeaderBytes ? std::min<std::size_t>(kHeaderBytes - written_, bytes) : 0;
        wholeHash_.add({reinterpret_cast<const char*>(buffer_.data()) + from, bytes - from});
        ok_ = ok_ && sink_.append(buffer_.data(), bytes);
        written_ += bytes;
    }

    CompiledSink& sink_;
    std::vector<std::uint8_t> header_, buffer_;
    ContentHash wholeHash_;
    std::uint64_t size_ = 0, start_ = 0, written_ = 0;
    std::size_t used_ = 0, section_ = 0;
    bool ok_ = true;
};

}  // namespace

bool MemorySink::append(const std::uint8_t* data, std::size_t size)
{
    bytes.insert(bytes.end(), data, data + size);
    return true;
}

bool MemorySink::writeHeader(const std::uint8_t* data, std::size_t size)
{
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    return true;
}

bool FileSink::append(const std::uint8_t* data, std::size_t size)
{
    return file_.write(data, size);
}

bool FileSink::writeHeader(const std::uint8_t* data, std::size_t size)
{
    return file_.writeAt(0, data, size);
}

std::vector<std::uint8_t> compileLexicon(const LexiconTables& tables, const SourceStamp& stamp,
                                         const std::atomic<bool>* cancelled)
{
    MemorySink sink;
    if (!compileLexicon(tables, stamp, cancelled, sink))
        return {};
    return std::move(sink.bytes);
}

// Each section is made and written in turn, from the parsed tables and the order of positions,
// and its memory given back before the next: compiling needs the tables and a few numbers an
// entry more, not the compiled form's size again.
bool compileLexicon(const LexiconTables& tables, const SourceStamp& stamp, const std::atomic<bool>* cancelled,
                    CompiledSink& sink)
{
    using Compiled = CompiledLexicon;
    const auto n = static_cast<std::uint32_t>(tables.size());
    const auto lastSyllable = [&tables](std::uint32_t entry, std::uint32_t back) -> int {
        const std::uint32_t first = tables.firstSyllable[entry], end = tables.firstSyllable[entry + 1];
        return end - first > back ? static_cast<int>(end - 1 - back) : -1;
    };
    const auto textOf = [&tables](std::uint32_t entry) {
        return std::string_view(tables.texts.data() + tables.textStart[entry],
                                tables.textStart[entry + 1] - tables.textStart[entry]);
    };
    const auto leftOutByDefault = [&tables](std::uint32_t entry) {
        return Tags::fromBits(tables.tags[entry]).hasAny(kHiddenByDefault);
    };

    // Each entry's bucket, counted, then the positions given in rank order, so that each
    // bucket is best first.
    std::vector<std::uint32_t> bucketStart(Compiled::kBucketCount + 1, 0);
    const auto bucketOfEntry = [&](std::uint32_t entry) {
        const int before = lastSyllable(entry, 1);
        return static_cast<std::size_t>(Compiled::bucketOf(
            tables.finals[static_cast<std::size_t>(lastSyllable(entry, 0))],
            before < 0 ? Compiled::kNoFinal : tables.finals[static_cast<std::size_t>(before)]));
    };
    for (std::uint32_t entry = 0; entry < n; ++entry)
        ++bucketStart[bucketOfEntry(entry) + 1];
    std::partial_sum(bucketStart.begin(), bucketStart.end(), bucketStart.begin());
    std::vector<std::uint32_t> entryAt(n), positionOf(n), rankAt(n);
    {
        std::vector<std::uint32_t> byRank(n);
        std::iota(byRank.begin(), byRank.end(), 0u);
        std::stable_sort(byRank.begin(), byRank.end(),
                         [&tables](std::uint32_t a, std::uint32_t b) { return tables.counts[a] > tables.counts[b]; });
        if (stopped(cancelled))
            return false;
        std::vector<std::uint32_t> cursor(bucketStart.begin(), bucketStart.end() - 1);
        for (std::uint32_t rank = 0; rank < n; ++rank) {
            const std::uint32_t entry = byRank[rank];
            const std::uint32_t position = cursor[bucketOfEntry(entry)]++;
            entryAt[position] = entry;
            positionOf[entry] = position;
            rankAt[position] = rank;
        }
    }
    if (stopped(cancelled))
        return false;
    // The other orders' ranks by position: positions sorted by the order's key, ties in the
    // everyday order. Every list below is kept best first in each order.
    const auto ranksBy = [&](const auto& better) {
        std::vector<std::uint32_t> byRank(n);
        std::iota(byRank.begin(), byRank.end(), 0u);
        std::sort(byRank.begin(), byRank.end(), [&](std::uint32_t a, std::uint32_t b) {
            const std::uint32_t first = entryAt[a], second = entryAt[b];
            if (better(first, second))
                return true;
            if (better(second, first))
                return false;
            return rankAt[a] < rankAt[b];
        });
        std::vector<std::uint32_t> rankOf(n);
        for (std::uint32_t rank = 0; rank < n; ++rank)
            rankOf[byRank[rank]] = rank;
        return rankOf;
    };
    const std::vector<std::uint32_t> poetryRanks =
        ranksBy([&tables](std::uint32_t a, std::uint32_t b) { return tables.poetry[a] > tables.poetry[b]; });
    if (stopped(cancelled))
        return false;
    std::vector<std::uint32_t> lyricsRanks;
    {
        std::vector<double> scores(n);
        for (std::uint32_t entry = 0; entry < n; ++entry)
            scores[entry] = lyricsScore(tables.counts[entry], tables.poetry[entry], Tags::fromBits(tables.tags[entry]));
        lyricsRanks = ranksBy([&scores](std::uint32_t a, std::uint32_t b) { return scores[a] > scores[b]; });
    }
    if (stopped(cancelled))
        return false;

    // Which words more than one entry has: they are the ones a query must tell apart.
    const WordGroups& words = tables.words.starts.empty() ? groupByWord(tables) : tables.words;
    std::vector<bool> sharesWordOf(n, false);
    for (std::size_t word = 0; word + 1 < words.starts.size(); ++word)
        if (words.starts[word + 1] - words.starts[word] > 1)
            for (std::uint32_t i = words.starts[word]; i < words.starts[word + 1]; ++i)
                sharesWordOf[words.entries[i]] = true;

    SectionWriter out(sink);
    // The entries' own sections, in position order.
    out.begin(kCounts);
    for (std::uint32_t position = 0; position < n; ++position)
        out.put(static_cast<std::int64_t>(tables.counts[entryAt[position]]));
    out.end();
    out.begin(kTextStart);
    std::uint32_t textBytes = 0;
    out.put(textBytes);
    for (std::uint32_t position = 0; position < n; ++position)
        out.put(textBytes += static_cast<std::uint32_t>(textOf(entryAt[position]).size()));
    out.end();
    out.begin(kTexts);
    for (std::uint32_t position = 0; position < n; ++position)
        out.bytes(textOf(entryAt[position]));
    out.end();
    out.begin(kFirstSyllable);
    std::uint32_t syllables = 0;
    out.put(syllables);
    for (std::uint32_t position = 0; position < n; ++position) {
        const std::uint32_t entry = entryAt[position];
        out.put(syllables += tables.firstSyllable[entry + 1] - tables.firstSyllable[entry]);
    }
    out.end();
    const std::pair<Section, const std::vector<std::uint8_t>*> codeSections[] = {
        {kInitialCodes, &tables.initials}, {kFinalCodes, &tables.finals}, {kToneCodes, &tables.tones}, {kErhuaMarks, &tables.erhua}};
    for (const auto& [codeSection, codes] : codeSections) {
        out.begin(codeSection);
        for (std::uint32_t position = 0; position < n; ++position) {
            const std::uint32_t entry = entryAt[position];
            for (std::uint32_t at = tables.firstSyllable[entry]; at < tables.firstSyllable[entry + 1]; ++at)
                out.put((*codes)[at]);
        }
        out.end();
    }
    out.begin(kCharacters);
    for (std::uint32_t position = 0; position < n; ++position)
        out.put(tables.characters[entryAt[position]]);
    out.end();
    out.begin(kTags);
    for (std::uint32_t position = 0; position < n; ++position)
        out.put(tables.tags[entryAt[position]]);
    out.end();
    if (stopped(cancelled))
        return false;

    {
        const std::uint32_t slots = textSlotsFor(n);
        std::vector<std::uint32_t> textSlots(slots, 0);
        for (std::uint32_t position = 0; position < n; ++position) {
            std::uint32_t slot = static_cast<std::uint32_t>(contentHash(textOf(entryAt[position]))) & (slots - 1);
            while (textSlots[slot] != 0)
                slot = (slot + 1) & (slots - 1);
            textSlots[slot] = position + 1;
            if (position % 65536 == 0 && stopped(cancelled))
                return false;
        }
        out.numbers(kTextSlots, textSlots);
    }
    out.numbers(kEntryAt, entryAt);
    out.numbers(kPositionOf, positionOf);
    out.numbers(kBucketStart, bucketStart);
    {
        std::vector<std::uint32_t> positions(n);
        std::iota(positions.begin(), positions.end(), 0u);
        const std::vector<std::uint32_t> poetryBuckets = bestFirstWithin(positions, bucketStart, poetryRanks);
        out.numbers(kPoetryBuckets, poetryBuckets);
        const std::vector<std::uint32_t> lyricsBuckets = bestFirstWithin(std::move(positions), bucketStart, lyricsRanks);
        out.numbers(kLyricsBuckets, lyricsBuckets);
        // Each bucket's first rank in the order (0xFFFFFFFF if empty), as in the buckets' summary.
        const auto firstRanks = [&](Section section, const std::vector<std::uint32_t>& ordered,
                                    const std::vector<std::uint32_t>& ranks) {
            out.begin(section);
            for (int bucket = 0; bucket <= Compiled::kBucketCount; ++bucket) {
                const std::uint32_t start = bucketStart[static_cast<std::size_t>(bucket)];
                const bool empty =
                    bucket == Compiled::kBucketCount || start == bucketStart[static_cast<std::size_t>(bucket) + 1];
                out.put(empty ? 0xFFFFFFFFu : ranks[ordered[start]]);
            }
            out.end();
        };
        firstRanks(kPoetryFirstRanks, poetryBuckets, poetryRanks);
        firstRanks(kLyricsFirstRanks, lyricsBuckets, lyricsRanks);
    }

    // Each bucket's count of the entries counted, before it, for the buckets' summary.
    const auto countsAtBuckets = [&](const auto& counted) {
        std::vector<std::uint32_t> atBuckets;
        std::uint32_t count = 0;
        for (int bucket = 0; bucket <= Compiled::kBucketCount; ++bucket) {
            atBuckets.push_back(count);
            if (bucket < Compiled::kBucketCount)
                for (std::uint32_t position = bucketStart[static_cast<std::size_t>(bucket)];
                     position < bucketStart[static_cast<std::size_t>(bucket) + 1]; ++position)
                    count += counted(entryAt[position]) ? 1 : 0;
        }
        return atBuckets;
    };
    const std::vector<std::uint32_t> leftOutAtBuckets = countsAtBuckets(leftOutByDefault);
    const std::vector<std::uint32_t> sharedAtBuckets =
        countsAtBuckets([&](std::uint32_t entry) { return sharesWordOf[entry]; });

    out.begin(kRecords);
    std::vector<std::uint8_t> record(kRecordBytes);
    for (std::uint32_t position = 0; position < n; ++position) {
        const std::uint32_t entry = entryAt[position];
        store(record, kRank.at, rankAt[position]);
        for (std::uint32_t back = 2; back < 4; ++back) {
            const int syllable = lastSyllable(entry, back);
            record[kEarlierFinals.at + back - 2] = syllable < 0 ? 0xFF : tables.finals[static_cast<std::size_t>(syllable)];
        }
        store(record, kRecordCharacters.at, tables.characters[entry]);
        std::uint16_t lastTones = 0;
        for (std::uint32_t back = 0; back < 4; ++back) {
            const int syllable = lastSyllable(entry, back);
            const unsigned tone = syllable < 0 ? 0xF : tables.tones[static_cast<std::size_t>(syllable)] & 0xF;
            lastTones = static_cast<std::uint16_t>(lastTones | (tone << (4 * back)));
        }
        store(record, kLastTones.at, lastTones);
        record[kSyllableCount.at] = static_cast<std::uint8_t>(
            std::min<std::uint32_t>(tables.firstSyllable[entry + 1] - tables.firstSyllable[entry], 255));
        store(record, kTagsAndShared.at, static_cast<std::uint16_t>(tables.tags[entry] | (sharesWordOf[entry] ? kSharesWordBit : 0)));
        out.bytes({reinterpret_cast<const char*>(record.data()), record.size()});
    }
    out.end();
    out.begin(kShared);
    for (std::uint32_t position = 0; position < n; ++position)
        if (sharesWordOf[entryAt[position]])
            out.put(position);
    out.end();
    if (stopped(cancelled))
        return false;

    // One entry a word, by the word's last character and then best first: its best entry not
    // left out by default, else its best, so that a word is left out only when all of it is.
    // A reading whose 儿 is no syllable of its own (一点儿 dianr3) ends, as heard, in the
    // syllable before it, so it is not listed under 儿. The word is listed by its best entry in
    // the everyday order; in another order it has its place by its best entry there.
    {
        // The word's best reading under the ranks (by position).
        const auto bestReading = [&](std::uint32_t word, const std::vector<std::uint32_t>& ranks) {
            std::optional<std::uint32_t> shown;
            for (std::uint32_t i = words.starts[word]; i < words.starts[word + 1]; ++i) {
                const std::uint32_t entry = words.entries[i];
                if (tables.erhua[tables.firstSyllable[entry + 1] - 1])
                    continue;
                const bool better = !shown || (leftOutByDefault(*shown) && !leftOutByDefault(entry))
                    || (leftOutByDefault(*shown) == leftOutByDefault(entry) && ranks[positionOf[entry]] < ranks[positionOf[*shown]]);
                if (better)
                    shown = entry;
            }
            return shown;
        };
        std::vector<std::pair<std::uint32_t, std::uint32_t>> endings;  // last character, position
        endings.reserve(words.starts.size());
        std::vector<std::uint32_t> wordOf(n);  // by the position listed
        for (std::uint32_t word = 0; word + 1 < words.starts.size(); ++word) {
            const std::optional<std::uint32_t> shown = bestReading(word, rankAt);
            if (!shown)
                continue;
            std::string_view last;
            std::size_t after = 0;
            const char32_t character =
                utf8::lastCharacters(textOf(*shown), &last, 1) == 1 ? utf8::next(last, after) : utf8::kInvalid;
            endings.emplace_back(static_cast<std::uint32_t>(character), positionOf[*shown]);
            wordOf[positionOf[*shown]] = word;
        }
        std::sort(endings.begin(), endings.end(), [&rankAt](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : rankAt[a.second] < rankAt[b.second];
        });
        const KeyedPositions endingLists = keyedPositions(endings);
        endings = {};
        out.numbers(kEndings, endingLists.positions);
        // In another order a word has its place by its best entry there.
        std::vector<std::uint32_t> wordRanks(n);
        const std::pair<Section, const std::vector<std::uint32_t>*> otherOrders[] = {{kPoetryEndings, &poetryRanks},
                                                                                     {kLyricsEndings, &lyricsRanks}};
        for (const auto& [section, ranks] : otherOrders) {
            for (const std::uint32_t position : endingLists.positions)
                wordRanks[position] = (*ranks)[positionOf[*bestReading(wordOf[position], *ranks)]];
            out.numbers(section, bestFirstWithin(endingLists.positions, endingLists.starts, wordRanks));
        }
        out.numbers(kEndingKeys, endingLists.keys);
    }
    if (stopped(cancelled))
        return false;

    out.begin(kBucketSummary);
    for (int bucket = 0; bucket <= Compiled::kBucketCount; ++bucket) {
        const std::uint32_t start = bucketStart[static_cast<std::size_t>(bucket)];
        const bool empty =
            bucket == Compiled::kBucketCount || start == bucketStart[static_cast<std::size_t>(bucket) + 1];
        out.put(empty ? 0xFFFFFFFFu : rankAt[start]);
        out.put(leftOutAtBuckets[static_cast<std::size_t>(bucket)]);
        out.put(sharedAtBuckets[static_cast<std::size_t>(bucket)]);
    }
    out.end();

    // The longer entries by bucket and third last final, best first in each order.
    {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> keyed;  // key, position
        for (std::uint32_t position = 0; position < n; ++position) {
            const std::uint32_t entry = entryAt[position];
            const int third = lastSyllable(entry, 2);
            if (third < 0 || tables.finals[static_cast<std::size_t>(third)] >= kFinalCount)
                continue;
            keyed.emplace_back(static_cast<std::uint32_t>(bucketOfEntry(entry) * kFinalCount
                                                          + tables.finals[static_cast<std::size_t>(third)]),
                               position);
        }
        std::sort(keyed.begin(), keyed.end());  // position order is best first in the everyday order
        const KeyedPositions longerLists = keyedPositions(keyed);
        keyed = {};
        out.numbers(kLonger, longerLists.positions);
        out.numbers(kPoetryLonger, bestFirstWithin(longerLists.positions, longerLists.starts, poetryRanks));
        out.numbers(kLyricsLonger, bestFirstWithin(longerLists.positions, longerLists.starts, lyricsRanks));
        out.numbers(kLongerKeys, longerLists.keys);
    }
    if (stopped(cancelled))
        return false;

    out.begin(kPoetryCounts);
    for (std::uint32_t position = 0; position < n; ++position)
        out.put(static_cast<std::int64_t>(tables.poetry[entryAt[position]]));
    out.end();
    out.numbers(kPoetryRanks, poetryRanks);
    out.numbers(kLyricsRanks, lyricsRanks);
    return !stopped(cancelled) && out.finish(stamp, n, syllables, textBytes);
}

}  // namespace rhymes
