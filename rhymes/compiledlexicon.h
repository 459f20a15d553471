#pragma once

#include "rhymes/internal/compiledlayout.h"
#include "rhymes/finals.h"
#include "rhymes/lexicontext.h"
#include "rhymes/mappedfile.h"
#include "rhymes/order.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace rhymes {

// The compiled form of a words file: one file of fixed layout, used in place where it is
// mapped, without a parse and without a copy.
//
// The entries are stored grouped by their last two finals (a bucket: the last syllable's final
// and the final before it, or none), best first within each (highest count first, ties in file
// order), so that a query's candidates and everything it then reads of them lie together: a
// query maps in pages in proportion to its answer, not to the lexicon. Positions below are
// places in that order; an entry's index is its place in the words file.
//
// Every number is little-endian, every section starts at a multiple of 8 bytes:
//   header   magic "LIRLEXC\n", version, byte-order mark 0x01020304, the file's size, the
//            source's size, modification time and content hash, a fingerprint of the syllable
//            code tables, the numbers of entries, syllables and text bytes, then each
//            section's offset and size, then a hash of the whole file from the fingerprint on
//            but these two hashes, then a hash of all of the header before it.
//   by position: counts i64, textStart u32 (+1), texts, firstSyllable u32 (+1), initials,
//            finals, tones, erhua (a byte a syllable), characters u16, tags u16.
//   textSlots u32: an open-addressing table of position + 1 by the hash of the word, 0 = free.
//   entryAt u32: position -> index; positionOf u32: index -> position.
//   bucketStart u32: each bucket's first position, and the count at the end.
//   poetryBuckets u32, lyricsBuckets u32: all positions, each bucket's at its places
//            [bucketStart, its end), best first in the poetry and the lyrics orders (order.h).
//   poetryFirstRanks u32, lyricsFirstRanks u32: one a bucket and one closing: the rank of its
//            first entry in those orders (0xFFFFFFFF if empty), as bucketSummary's in the
//            everyday order.
//   records, by position, 13 bytes: rank (place best first in the whole lexicon, in the
//            everyday order), the third and fourth last finals, characters, the last four tones,
//            the number of syllables (at most 255), tags u16 with 0x8000 set where another entry
//            has the same word (another reading of it): what a query compares.
//   shared u32: the positions of the entries that share their word, in order. A query counts
//            words: every other entry is a word of its own, so a list's words are counted from
//            its size, and only these few are looked at one by one.
//   endings u32: one position a word, its most frequent entry's, ordered by the word's last
//            character and then best first: what the rhyme books, which group characters, ask.
//   poetryEndings u32, lyricsEndings u32: endings with each character's words best first in
//            the poetry and the lyrics orders, each word by its best entry there.
//   endingKeys u32 pairs: each last character (its code point, ascending) and where its words
//            start in endings; a last pair (0xFFFFFFFF, the number of words) closes them.
//   bucketSummary u32 triples, one a bucket and one closing: the rank of its first entry
//            (0xFFFFFFFF if empty), and how many entries before its start are left out by
//            default and share their word: what a query asks of every bucket it looks at, in a
//            few pages rather than a few a bucket.
//   longer u32: the positions of the entries of three syllables or more, grouped by their
//            bucket and third last final, in position order within each: what a query of three
//            or four syllables takes, without going through the bucket's shorter words.
//   poetryLonger u32, lyricsLonger u32: longer with each group best first in those orders.
//   longerKeys u32 pairs: each group's key (bucket * kFinalCount + the third last final,
//            ascending) and where it starts in longer, closed by (0xFFFFFFFF, its length).
//   poetryCounts i64: by position, the count in the poems.
//   poetryRanks u32, lyricsRanks u32: by position, the place best first in the whole lexicon
//            in the poetry and the lyrics orders. Every list is best first in every order, so
//            that a query in any order stops once it has its words.
// The file is never trusted: open() checks the header, the sizes and the bucket table, and
// provedWhole() the hash of every byte, which the lexicon asks once for each file (lexiconcache.h);
// every value is still checked where it is read, so that a file changed under a running program
// gives at worst a wrong word, never a crash. A file that fails either is rebuilt.
class CompiledLexicon {
public:
    static constexpr std::uint32_t kVersion = 6;
    static constexpr int kNoFinal = kFinalCount;  // in a bucket's key: a word of one syllable
    static constexpr int kFinalsWithNone = kFinalCount + 1;
    static constexpr int kBucketCount = kFinalCount * kFinalsWithNone;

    struct Record {
        std::uint32_t rank;
        std::uint8_t earlierFinals[2];  // the third and fourth last syllables' finals; 0xFF for none
        std::uint16_t characters;
        std::uint16_t tones;            // the last four syllables' tones, 4 bits each, the last lowest; 0xF for none
        std::uint8_t syllables;         // at most 255
        std::uint16_t tags;
        bool sharesWord;                // another entry has the same word
    };

    // Checks the header and the sizes; nothing when the bytes are not a sound compiled form.
    static std::optional<CompiledLexicon> open(const std::uint8_t* data, std::size_t size);

    // Whether every byte is what was written, by the whole file's hash: a damaged page or a
    // byte changed anywhere. Reads the whole file; nothing if cancelled meanwhile.
    std::optional<bool> provedWhole(const std::atomic<bool>* cancelled) const;

    SourceStamp stamp() const { return stamp_; }
    std::uint32_t size() const { return entries_; }

    // By position; nothing or 0 past the end or where the file is damaged.
    std::string_view text(std::uint32_t position) const;
    long long count(std::uint32_t position) const;
    long long poetry(std::uint32_t position) const;
    std::uint16_t tags(std::uint32_t position) const;
    // The place best first in the whole lexicon under an order; size() past the end.
    std::uint32_t rank(Order order, std::uint32_t position) const;
    int characters(std::uint32_t position) const;
    // The syllables as places [first, end) in the syllable sections; empty if damaged.
    void syllables(std::uint32_t position, std::uint32_t& first, std::uint32_t& end) const;
    const std::uint8_t* initials() const { return section(layout::kInitialCodes); }
    const std::uint8_t* finals() const { return section(layout::kFinalCodes); }
    const std::uint8_t* tones() const { return section(layout::kToneCodes); }
    const std::uint8_t* erhua() const { return section(layout::kErhuaMarks); }

    // size() where damaged or out of range.
    std::uint32_t entryAt(std::uint32_t position) const;
    std::uint32_t positionOf(std::uint32_t entry) const;

    std::uint32_t textSlotCount() const { return textSlots_; }
    // The position in a slot of the word table, or nothing for a free slot; size() when damaged.
    std::optional<std::uint32_t> textSlot(std::uint32_t slot) const;

    // The position of the index-th entry that shares its word; size() where damaged.
    std::uint32_t sharedAt(std::uint32_t index) const;

    // The words ending in the character, as places [first, last) in endingAt; empty if none.
    std::pair<std::uint32_t, std::uint32_t> wordsEndingWith(char32_t character) const;
    // The position of a word's entry by its place in endings, whose words of a character are
    // best first in the order; size() where damaged.
    std::uint32_t endingAt(Order order, std::uint32_t index) const;

    // The entries of three syllables or more in the bucket whose third last final is the one
    // given, as places [first, last) in longerAt; empty if none.
    std::pair<std::uint32_t, std::uint32_t> longerIn(int bucket, int thirdFinal) const;
    // The position of an entry by its place in longer, whose groups are best first in the
    // order; size() where damaged.
    std::uint32_t longerAt(Order order, std::uint32_t index) const;

    static constexpr int bucketOf(int lastFinal, int finalBefore) { return lastFinal * kFinalsWithNone + finalBefore; }
    std::uint32_t bucketStart(int bucket) const;  // checked at open: ordered, the last is size()
    // The position at a place of the buckets' positions, each bucket's [bucketStart, its end)
    // best first in the order (in the everyday order, the place is the position); size() where
    // damaged.
    std::uint32_t bucketAt(Order order, std::uint32_t index) const;
    // From a bucket's summary: the rank of its first entry in the order, how many of its
    // entries have a tag of kHiddenByDefault, and its entries that share their word as places
    // [first, last) in sharedAt; nothing if damaged.
    std::uint32_t bucketFirstRank(Order order, int bucket) const;
    std::optional<std::uint32_t> leftOutInBucket(int bucket) const;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> sharedInBucket(int bucket) const;
    Record record(std::uint32_t position) const;

private:
    using Section = layout::Section;
    const std::uint8_t* section(Section which) const { return data_ + offsets_[which]; }
    std::uint32_t u32At(Section which, std::uint64_t index) const;
    // The list of a key in a section of (key, start) pairs, as places [first, last) in a list
    // of listSize; empty if the key is not there or the places are damaged.
    std::pair<std::uint32_t, std::uint32_t> keyedList(Section keys, std::uint32_t keyCount, std::uint32_t key,
                                                      std::uint32_t listSize) const;
    // The position at a place of a list of positions; size() where damaged.
    std::uint32_t positionIn(Section list, std::uint32_t listSize, std::uint32_t index) const;
    // The list of positions that is the everyday one's in the order.
    static Section inOrder(Order order, Section everyday, Section poetry, Section lyrics);
    // A bucket's summary's column (1: left out, 2: shared) at its start and at its end,
    // checked: in order, and no more apart than the bucket is long; nothing if not.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> countedInBucket(int column, int bucket) const;

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::array<std::uint64_t, layout::kSectionCount> offsets_{};
    SourceStamp stamp_;
    std::uint32_t entries_ = 0, syllableCount_ = 0, textBytes_ = 0, textSlots_ = 0, shared_ = 0, words_ = 0;
    std::uint32_t endingKeys_ = 0, longer_ = 0, longerKeys_ = 0;
};

// Where compileLexicon writes the compiled form, in file order, the header last over the
// zeros first appended in its place: into memory, or into a new file.
class CompiledSink {
public:
    virtual ~CompiledSink() = default;
    virtual bool append(const std::uint8_t* data, std::size_t size) = 0;
    virtual bool writeHeader(const std::uint8_t* data, std::size_t size) = 0;
};

class MemorySink : public CompiledSink {
public:
    bool append(const std::uint8_t* data, std::size_t size) override;
    bool writeHeader(const std::uint8_t* data, std::size_t size) override;
    std::vector<std::uint8_t> bytes;
};

class FileSink : public CompiledSink {
public:
    explicit FileSink(platform::NewFile& file) : file_(file) {}
    bool append(const std::uint8_t* data, std::size_t size) override;
    bool writeHeader(const std::uint8_t* data, std::size_t size) override;

private:
    platform::NewFile& file_;
};

// Writes the compiled form of parsed tables, stamped with their source, to sink; false if
// cancelled or the sink failed.
bool compileLexicon(const LexiconTables& tables, const SourceStamp& stamp, const std::atomic<bool>* cancelled,
                    CompiledSink& sink);
// The same into memory; empty if cancelled.
std::vector<std::uint8_t> compileLexicon(const LexiconTables& tables, const SourceStamp& stamp,
                                         const std::atomic<bool>* cancelled);

}  // namespace rhymes
