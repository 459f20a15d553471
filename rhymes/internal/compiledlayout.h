#pragma once

// The compiled form's layout in one table: each section in file order, what its items are
// and how many there are, and each field of a record. The writer, the checks of open(), the
// tests and the layout table of data/README.md follow it; a new section is one row.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rhymes::layout {

// The header's fixed fields, by offset; then each section's offset and size (16 bytes a
// section, in the order below); then the hash of the whole file but its first fields and these
// two hashes, and the hash of the header before it.
inline constexpr std::size_t kVersionAt = 8, kByteOrderAt = 12, kFileSizeAt = 16, kSourceSizeAt = 24,
                             kModifiedAt = 32, kSourceHashAt = 40, kFingerprintAt = 48, kEntriesAt = 56,
                             kSyllablesAt = 60, kTextBytesAt = 64, kSectionCountAt = 68, kSectionsAt = 72;

// What a section holds one item of (plus one: a running count's closing value).
enum class Per : std::uint8_t {
    Entry,
    EntryPlusOne,
    Syllable,
    TextByte,
    TextSlot,      // the table of words by hash: a power of two, at least twice the entries
    BucketPlusOne,
    Listed,        // a list of positions of its own length, at most one an entry
    KeyPair,       // (key, start) pairs closed by (0xFFFFFFFF, the list's length)
    Reordered,     // the list before it in another order: as many items
};

enum Section : std::uint8_t {
    kCounts, kTextStart, kTexts, kFirstSyllable, kInitialCodes, kFinalCodes, kToneCodes, kErhuaMarks, kCharacters, kTags,
    kTextSlots, kEntryAt, kPositionOf, kBucketStart, kPoetryBuckets, kLyricsBuckets, kPoetryFirstRanks,
    kLyricsFirstRanks, kRecords, kShared, kEndings,
    kPoetryEndings, kLyricsEndings, kEndingKeys, kBucketSummary, kLonger, kPoetryLonger, kLyricsLonger, kLongerKeys,
    kPoetryCounts, kPoetryRanks, kLyricsRanks, kSectionCount
};

struct SectionRow {
    Section id;
    std::string_view name;
    std::uint8_t itemBytes;
    Per per;
    Section over = kSectionCount;  // for Per::Reordered: the list it reorders
};

inline constexpr std::uint8_t kRecordBytes = 13;

inline constexpr SectionRow kSections[] = {
    {kCounts, "counts", 8, Per::Entry},
    {kTextStart, "textStart", 4, Per::EntryPlusOne},
    {kTexts, "texts", 1, Per::TextByte},
    {kFirstSyllable, "firstSyllable", 4, Per::EntryPlusOne},
    {kInitialCodes, "initials", 1, Per::Syllable},
    {kFinalCodes, "finals", 1, Per::Syllable},
    {kToneCodes, "tones", 1, Per::Syllable},
    {kErhuaMarks, "erhua", 1, Per::Syllable},
    {kCharacters, "characters", 2, Per::Entry},
    {kTags, "tags", 2, Per::Entry},
    {kTextSlots, "textSlots", 4, Per::TextSlot},
    {kEntryAt, "entryAt", 4, Per::Entry},
    {kPositionOf, "positionOf", 4, Per::Entry},
    {kBucketStart, "bucketStart", 4, Per::BucketPlusOne},
    {kPoetryBuckets, "poetryBuckets", 4, Per::Entry},
    {kLyricsBuckets, "lyricsBuckets", 4, Per::Entry},
    {kPoetryFirstRanks, "poetryFirstRanks", 4, Per::BucketPlusOne},
    {kLyricsFirstRanks, "lyricsFirstRanks", 4, Per::BucketPlusOne},
    {kRecords, "records", kRecordBytes, Per::Entry},
    {kShared, "shared", 4, Per::Listed},
    {kEndings, "endings", 4, Per::Listed},
    {kPoetryEndings, "poetryEndings", 4, Per::Reordered, kEndings},
    {kLyricsEndings, "lyricsEndings", 4, Per::Reordered, kEndings},
    {kEndingKeys, "endingKeys", 8, Per::KeyPair},
    {kBucketSummary, "bucketSummary", 12, Per::BucketPlusOne},
    {kLonger, "longer", 4, Per::Listed},
    {kPoetryLonger, "poetryLonger", 4, Per::Reordered, kLonger},
    {kLyricsLonger, "lyricsLonger", 4, Per::Reordered, kLonger},
    {kLongerKeys, "longerKeys", 8, Per::KeyPair},
    {kPoetryCounts, "poetryCounts", 8, Per::Entry},
    {kPoetryRanks, "poetryRanks", 4, Per::Entry},
    {kLyricsRanks, "lyricsRanks", 4, Per::Entry},
};

inline constexpr std::size_t kWholeHashAt = kSectionsAt + 16 * kSectionCount;
inline constexpr std::size_t kHeaderHashAt = kWholeHashAt + 8;
inline constexpr std::size_t kHeaderBytes = kWholeHashAt + 16;

constexpr bool inFileOrder()
{
    for (std::size_t i = 0; i < std::size(kSections); ++i)
        if (kSections[i].id != i)
            return false;
    for (const SectionRow& row : kSections)
        if ((row.per == Per::Reordered) != (row.over < row.id))
            return false;
    return std::size(kSections) == kSectionCount;
}
static_assert(inFileOrder(), "one row a section, in the order of the enum and the file");

// A record's fields, by offset: what a query compares of an entry.
struct RecordField {
    std::string_view name;
    std::uint8_t at;
    std::uint8_t bytes;
};

inline constexpr RecordField kRank{"rank", 0, 4};                 // place best first in the whole lexicon, everyday order
inline constexpr RecordField kEarlierFinals{"earlierFinals", 4, 2};  // the third and fourth last finals, 0xFF none
inline constexpr RecordField kRecordCharacters{"characters", 6, 2};
inline constexpr RecordField kLastTones{"lastTones", 8, 2};       // four bits a syllable from the last, 0xF none
inline constexpr RecordField kSyllableCount{"syllables", 10, 1};  // at most 255
inline constexpr RecordField kTagsAndShared{"tags", 11, 2};       // 0x8000: another entry has the same word

inline constexpr RecordField kRecordFields[] = {kRank, kEarlierFinals, kRecordCharacters, kLastTones,
                                                kSyllableCount, kTagsAndShared};

constexpr bool fieldsFillTheRecord()
{
    std::size_t at = 0;
    for (const RecordField& field : kRecordFields) {
        if (field.at != at)
            return false;
        at += field.bytes;
    }
    return at == kRecordBytes;
}
static_assert(fieldsFillTheRecord(), "the record's fields one after the other, filling it");

}  // namespace rhymes::layout
