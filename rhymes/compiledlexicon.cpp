// Reading the compiled form in place: its header and sizes checked at open, its whole bytes
// proved once, every value checked again where it is read.

#include "rhymes/compiledlexicon.h"

#include "rhymes/contenthash.h"
#include "rhymes/internal/compiledformat.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace rhymes {

using namespace layout;
using namespace compiledformat;

namespace {

// The hash of every section, then of that part of the header: what the writer, which writes
// the header last, hashes as it goes. Read in blocks, so that a cancel is seen; nothing if
// cancelled.
std::optional<std::uint64_t> wholeHash(const std::uint8_t* data, std::size_t size, const std::atomic<bool>* cancelled)
{
    // The sections after the header are hashed in blocks of 1 << 20 bytes, with a cancel looked
    // for before each block; the header's part goes in only after them, since the writer knows the
    // header last. For example, if the sections take 2.5 MiB, the loop adds two full blocks and
    // then one of 0.5 MiB.
    ContentHash hash;
    constexpr std::size_t kBlock = 1 << 20;
    for (std::size_t at = kHeaderBytes; at < size; at += kBlock) {
        if (stopped(cancelled))
            return std::nullopt;
        hash.add({reinterpret_cast<const char*>(data) + at, std::min(kBlock, size - at)});
    }
    hash.add(headerPart(data));
    return hash.value();
}

}  // namespace

std::optional<CompiledLexicon> CompiledLexicon::open(const std::uint8_t* data, std::size_t size)
{
    static_assert(kSectionCount == static_cast<std::size_t>(Section::kSectionCount));
    // Null data or a size under the header is refused before any load. The byte-order mark reads
    // differently in the other byte order. The recorded size must match the mapped size, so a cut
    // or grown file fails. The header hash covers every byte before it. The fingerprint refuses a
    // file built against other syllable code tables.
    if (!data || size < kHeaderBytes || std::memcmp(data, kMagic, sizeof kMagic) != 0
        || load<std::uint32_t>(data + kVersionAt) != kVersion
        || load<std::uint32_t>(data + kByteOrderAt) != kByteOrderMark || load<std::uint64_t>(data + kFileSizeAt) != size
        || load<std::uint32_t>(data + kSectionCountAt) != kSectionCount
        || load<std::uint64_t>(data + kHeaderHashAt) != contentHash({reinterpret_cast<const char*>(data), kHeaderHashAt})
        || load<std::uint64_t>(data + kFingerprintAt) != codesFingerprint())
        return std::nullopt;
    // The source stamp is taken from the header as written, so that stamp() can be compared with
    // the words file on disk.
    CompiledLexicon compiled;
    compiled.data_ = data;
    compiled.size_ = size;
    compiled.stamp_.size = load<std::uint64_t>(data + kSourceSizeAt);
    compiled.stamp_.modified = load<std::int64_t>(data + kModifiedAt);
    compiled.stamp_.hash = load<std::uint64_t>(data + kSourceHashAt);
    // n and s are held in 64 bits, so that n + 1 and the size comparisons below cannot wrap.
    const std::uint64_t n = compiled.entries_ = load<std::uint32_t>(data + kEntriesAt);
    const std::uint64_t s = compiled.syllableCount_ = load<std::uint32_t>(data + kSyllablesAt);
    compiled.textBytes_ = load<std::uint32_t>(data + kTextBytesAt);
    // n is bounded before it sizes the word table through textSlotsFor.
    if (n > kMaxEntries)
        return std::nullopt;
    compiled.textSlots_ = textSlotsFor(static_cast<std::uint32_t>(n));
    // Each section's size by the layout's row: so many items of the row's size. The lists of
    // their own length are checked against what follows them below.
    std::array<std::uint64_t, kSectionCount> bytesOf{};
    // Each row's byte size must be a whole number of items, and the count must fit the row's kind.
    // For example, with n = 1000, an i64 per-entry section must be 8000 bytes, and a u32 section
    // of one more than the entries must be 4004.
    for (const SectionRow& row : kSections) {
        const std::size_t i = row.id;
        const std::uint64_t offset = load<std::uint64_t>(data + kSectionsAt + 16 * i);
        const std::uint64_t bytes = bytesOf[i] = load<std::uint64_t>(data + kSectionsAt + 16 * i + 8);
        const std::uint64_t items = bytes / row.itemBytes;
        bool sizeFits = bytes % row.itemBytes == 0;
        switch (row.per) {
        case Per::Entry: sizeFits = sizeFits && items == n; break;
        case Per::EntryPlusOne: sizeFits = sizeFits && items == n + 1; break;
        case Per::Syllable: sizeFits = sizeFits && items == s; break;
        case Per::TextByte: sizeFits = sizeFits && items == compiled.textBytes_; break;
        case Per::TextSlot: sizeFits = sizeFits && items == compiled.textSlots_; break;
        case Per::BucketPlusOne: sizeFits = sizeFits && items == static_cast<std::uint64_t>(kBucketCount) + 1; break;
        case Per::Listed: sizeFits = sizeFits && items <= n; break;
        // bytesOf[row.over] holds a size only once that row's pass has run; before that it is
        // still zero from the initialiser.
        case Per::Reordered: sizeFits = sizeFits && bytes == bytesOf[row.over]; break;
        // There is at least the closing pair, and at most one pair an entry plus the closer.
        case Per::KeyPair: sizeFits = sizeFits && items >= 1 && items <= n + 1; break;
        }
        // offset > size is tested before bytes > size - offset, so the subtraction never wraps.
        if (offset % 8 != 0 || offset < kHeaderBytes || offset > size || !sizeFits || bytes > size - offset)
            return std::nullopt;
        compiled.offsets_[i] = offset;
    }
    // The lists' lengths come from their byte sizes: 4 bytes a u32 position and 8 a key pair.
    compiled.shared_ = static_cast<std::uint32_t>(bytesOf[kShared] / 4);
    compiled.words_ = static_cast<std::uint32_t>(bytesOf[kEndings] / 4);
    compiled.endingKeys_ = static_cast<std::uint32_t>(bytesOf[kEndingKeys] / 8);
    compiled.longer_ = static_cast<std::uint32_t>(bytesOf[kLonger] / 4);
    compiled.longerKeys_ = static_cast<std::uint32_t>(bytesOf[kLongerKeys] / 8);
    // The closing pair's second value must equal its list's length. For example, 3 key pairs put
    // it at u32 index 5. KeyPair's check of at least one pair keeps the index from wrapping.
    if (compiled.u32At(kEndingKeys, 2ull * compiled.endingKeys_ - 1) != compiled.words_
        || compiled.u32At(kLongerKeys, 2ull * compiled.longerKeys_ - 1) != compiled.longer_)
        return std::nullopt;
    // The small tables every query relies on, checked whole.
    if (compiled.u32At(kTextStart, 0) != 0 || compiled.u32At(kTextStart, n) != compiled.textBytes_
        || compiled.u32At(kFirstSyllable, 0) != 0 || compiled.u32At(kFirstSyllable, n) != s)
        return std::nullopt;
    // There are kBucketCount + 1 values, the first 0, none decreasing, none past n, and the last
    // equal to n. This keeps bucketStart(b + 1) - bucketStart(b) from wrapping, which
    // countedInBucket relies on.
    std::uint32_t previous = 0;
    for (int bucket = 0; bucket <= kBucketCount; ++bucket) {
        const std::uint32_t start = compiled.u32At(kBucketStart, static_cast<std::uint64_t>(bucket));
        if (start < previous || (bucket == 0 && start != 0) || start > n)
            return std::nullopt;
        previous = start;
    }
    if (previous != n)
        return std::nullopt;
    return compiled;
}

std::optional<bool> CompiledLexicon::provedWhole(const std::atomic<bool>* cancelled) const
{
    // A cancel gives nothing rather than false, so a caller can tell an unfinished proof from a
    // failed one; the result is not kept here.
    const std::optional<std::uint64_t> hash = wholeHash(data_, size_, cancelled);
    if (!hash)
        return std::nullopt;
    return *hash == load<std::uint64_t>(data_ + kWholeHashAt);
}

std::uint32_t CompiledLexicon::u32At(Section which, std::uint64_t index) const
{
    // No bound is checked here; callers keep the index within the section size that open()
    // checked.
    return load<std::uint32_t>(section(which) + 4 * index);
}

std::string_view CompiledLexicon::text(std::uint32_t position) const
{
    if (position >= entries_)
        return {};
    // For example, with textStart values 0, 3 and 7, position 1 is bytes [3, 7) of texts; a pair
    // out of order or past textBytes_ gives an empty view.
    const std::uint32_t start = u32At(kTextStart, position), end = u32At(kTextStart, position + 1ull);
    if (start > end || end > textBytes_)
        return {};
    return {reinterpret_cast<const char*>(section(kTexts)) + start, end - start};
}

long long CompiledLexicon::count(std::uint32_t position) const
{
    return position < entries_ ? load<std::int64_t>(section(kCounts) + 8ull * position) : 0;
}

long long CompiledLexicon::poetry(std::uint32_t position) const
{
    return position < entries_ ? load<std::int64_t>(section(kPoetryCounts) + 8ull * position) : 0;
}

std::uint16_t CompiledLexicon::tags(std::uint32_t position) const
{
    return position < entries_ ? load<std::uint16_t>(section(kTags) + 2ull * position) : 0;
}

std::uint32_t CompiledLexicon::rank(Order order, std::uint32_t position) const
{
    // The everyday rank lives in the record, and the other orders have sections of their own. The
    // rank value itself is returned unchecked.
    if (position >= entries_)
        return entries_;
    switch (order) {
    case Order::Poetry: return u32At(kPoetryRanks, position);
    case Order::Lyrics: return u32At(kLyricsRanks, position);
    case Order::Everyday: break;
    }
    return load<std::uint32_t>(section(kRecords) + kRecordBytes * position + kRank.at);
}

int CompiledLexicon::characters(std::uint32_t position) const
{
    return position < entries_ ? load<std::uint16_t>(section(kCharacters) + 2ull * position) : 0;
}

void CompiledLexicon::syllables(std::uint32_t position, std::uint32_t& first, std::uint32_t& end) const
{
    // Both outputs are cleared first, so that every failing path leaves an empty range.
    first = end = 0;
    if (position >= entries_)
        return;
    const std::uint32_t from = u32At(kFirstSyllable, position), to = u32At(kFirstSyllable, position + 1ull);
    if (from <= to && to <= syllableCount_) {
        first = from;
        end = to;
    }
}

std::optional<std::uint32_t> CompiledLexicon::textSlot(std::uint32_t slot) const
{
    // Slots hold position + 1, so 0 marks a free slot. A stored 5 gives position 4, and anything
    // above entries_ gives size() as the damaged mark.
    const std::uint32_t value = slot < textSlots_ ? u32At(kTextSlots, slot) : 0;
    if (value == 0)
        return std::nullopt;
    return value <= entries_ ? value - 1 : entries_;
}

std::uint32_t CompiledLexicon::entryAt(std::uint32_t position) const
{
    // Both an index out of range and a stored value out of range give entries_.
    const std::uint32_t entry = position < entries_ ? u32At(kEntryAt, position) : entries_;
    return entry < entries_ ? entry : entries_;
}

std::uint32_t CompiledLexicon::positionOf(std::uint32_t entry) const
{
    const std::uint32_t position = entry < entries_ ? u32At(kPositionOf, entry) : entries_;
    return position < entries_ ? position : entries_;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> CompiledLexicon::countedInBucket(int column, int bucket) const
{
    // Clamping to kBucketCount - 1 keeps row bucket + 1 inside the closing row. Row b, column c is
    // u32 3b + c; for example, bucket 2, column 1 reads 7 and 10.
    bucket = std::clamp(bucket, 0, kBucketCount - 1);
    const std::uint32_t before = u32At(kBucketSummary, 3ull * bucket + column);
    const std::uint32_t upTo = u32At(kBucketSummary, 3ull * (bucket + 1) + column);
    // The difference counts entries of this bucket, so it cannot exceed the bucket's length.
    if (upTo < before || upTo - before > bucketStart(bucket + 1) - bucketStart(bucket))
        return std::nullopt;
    return std::make_pair(before, upTo);
}

std::uint32_t CompiledLexicon::bucketAt(Order order, std::uint32_t index) const
{
    // In the everyday order the buckets are the positions themselves, so the place is the
    // position, clamped.
    if (order == Order::Everyday)
        return std::min(index, entries_);
    return positionIn(order == Order::Poetry ? kPoetryBuckets : kLyricsBuckets, entries_, index);
}

std::uint32_t CompiledLexicon::bucketFirstRank(Order order, int bucket) const
{
    // Here the closing row kBucketCount is allowed; everyday ranks are column 0 of the summary.
    bucket = std::clamp(bucket, 0, kBucketCount);
    if (order == Order::Everyday)
        return u32At(kBucketSummary, 3ull * bucket);
    return u32At(order == Order::Poetry ? kPoetryFirstRanks : kLyricsFirstRanks, static_cast<std::uint64_t>(bucket));
}

std::optional<std::uint32_t> CompiledLexicon::leftOutInBucket(int bucket) const
{
    const auto counted = countedInBucket(1, bucket);
    return counted ? std::optional<std::uint32_t>(counted->second - counted->first) : std::nullopt;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> CompiledLexicon::sharedInBucket(int bucket) const
{
    const auto counted = countedInBucket(2, bucket);
    // The end must also lie within the shared list, so that every place in the range is a valid
    // sharedAt index.
    if (!counted || counted->second > shared_)
        return std::nullopt;
    return counted;
}

std::uint32_t CompiledLexicon::sharedAt(std::uint32_t index) const
{
    return positionIn(kShared, shared_, index);
}

std::pair<std::uint32_t, std::uint32_t> CompiledLexicon::keyedList(Section keys, std::uint32_t keyCount,
                                                                   std::uint32_t key, std::uint32_t listSize) const
{
    // The keys are in order; a damaged order finds nothing or the wrong list, and every place
    // is checked against the list's size.
    std::uint32_t low = 0, high = keyCount - 1;  // the last key only closes the list
    // This is a lower-bound search over every pair but the closer: low ends at the first key not
    // below the one sought.
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (u32At(keys, 2ull * middle) < key)
            low = middle + 1;
        else
            high = middle;
    }
    // If low lands on the closer, the key is past every real one. With keyCount of 1, the loop
    // does not run and this returns empty.
    if (low + 1 >= keyCount || u32At(keys, 2ull * low) != key)
        return {0, 0};
    // The list runs from this pair's start to the next pair's. For example, with (97,0), (98,4),
    // (0xFFFFFFFF,9), key 98 gives [4, 9).
    const std::uint32_t first = u32At(keys, 2ull * low + 1), last = u32At(keys, 2ull * low + 3);
    if (first > last || last > listSize)
        return {0, 0};
    return {first, last};
}

std::uint32_t CompiledLexicon::positionIn(Section list, std::uint32_t listSize, std::uint32_t index) const
{
    // The same double clamp as entryAt: the place within the list, then the stored position within
    // the entries.
    const std::uint32_t position = index < listSize ? u32At(list, index) : entries_;
    return position < entries_ ? position : entries_;
}

std::pair<std::uint32_t, std::uint32_t> CompiledLexicon::wordsEndingWith(char32_t character) const
{
    // The code point is the key as it stands.
    return keyedList(kEndingKeys, endingKeys_, static_cast<std::uint32_t>(character), words_);
}

CompiledLexicon::Section CompiledLexicon::inOrder(Order order, Section everyday, Section poetry, Section lyrics)
{
    // Everyday, and any value outside the three, falls through to the everyday section.
    switch (order) {
    case Order::Poetry: return poetry;
    case Order::Lyrics: return lyrics;
    case Order::Everyday: break;
    }
    return everyday;
}

std::uint32_t CompiledLexicon::endingAt(Order order, std::uint32_t index) const
{
    return positionIn(inOrder(order, kEndings, kPoetryEndings, kLyricsEndings), words_, index);
}

std::pair<std::uint32_t, std::uint32_t> CompiledLexicon::longerIn(int bucket, int thirdFinal) const
{
    // The range checks keep bucket * kFinalCount + thirdFinal distinct for each pair; kNoFinal is
    // refused as a third final.
    if (bucket < 0 || bucket >= kBucketCount || thirdFinal < 0 || thirdFinal >= kFinalCount)
        return {0, 0};
    return keyedList(kLongerKeys, longerKeys_, static_cast<std::uint32_t>(bucket * kFinalCount + thirdFinal), longer_);
}

std::uint32_t CompiledLexicon::longerAt(Order order, std::uint32_t index) const
{
    return positionIn(inOrder(order, kLonger, kPoetryLonger, kLyricsLonger), longer_, index);
}

std::uint32_t CompiledLexicon::bucketStart(int bucket) const
{
    // The clamp keeps the index within the kBucketCount + 1 values that open() checked.
    return u32At(kBucketStart, static_cast<std::uint64_t>(std::clamp(bucket, 0, kBucketCount)));
}

CompiledLexicon::Record CompiledLexicon::record(std::uint32_t position) const
{
    // A past-end record reads as empty: rank size(), finals 0xFF, every 4-bit tone 0xF, and no
    // characters, syllables or sharing.
    if (position >= entries_)
        return Record{entries_, {0xFF, 0xFF}, 0, 0xFFFF, 0, 0, false};
    const std::uint8_t* at = section(kRecords) + kRecordBytes * position;
    // One u16 holds the tags and kSharesWordBit; the bit is split off into sharesWord and cleared
    // from tags.
    const auto tags = load<std::uint16_t>(at + kTagsAndShared.at);
    return Record{load<std::uint32_t>(at + kRank.at), {at[kEarlierFinals.at], at[kEarlierFinals.at + 1]},
                  load<std::uint16_t>(at + kRecordCharacters.at), load<std::uint16_t>(at + kLastTones.at),
                  at[kSyllableCount.at], static_cast<std::uint16_t>(tags & ~kSharesWordBit), (tags & kSharesWordBit) != 0};
}

}  // namespace rhymes
