#pragma once

#include "rhymes/lexicon.h"
#include "rhymes/mappedfile.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rhymes {

// The entries of each word side by side, in file order within a word: word g's entries are
// entries[starts[g]] up to entries[starts[g + 1]].
struct WordGroups {
    std::vector<std::uint32_t> entries;
    std::vector<std::uint32_t> starts;
};

// A words file as parsed: every entry's word, counts, tags and syllable codes, in file order.
// What the compiler turns into the compiled form; nothing else reads it.
struct LexiconTables {
    std::string texts;                        // every entry's word, one after the other
    std::vector<std::uint32_t> textStart{0};  // entry -> its word in texts; one more at the end
    std::vector<long long> counts;
    std::vector<long long> poetry;            // the count in the poems, 0 where the file gives none
    std::vector<std::uint16_t> tags;          // Tags' bits
    std::vector<std::uint16_t> characters;    // at most 65535
    std::vector<std::uint32_t> firstSyllable{0};  // entry -> its first syllable; one more at the end
    std::vector<std::uint8_t> initials;       // every entry's syllables, one after the other
    std::vector<std::uint8_t> finals;
    std::vector<std::uint8_t> tones;
    std::vector<std::uint8_t> erhua;

    WordGroups words;  // made once the file is read

    std::size_t size() const { return counts.size(); }
};

WordGroups groupByWord(const LexiconTables& tables);

// The longest line a words file may have: a word of a few hundred characters with its pinyin
// fits many times over, and a file that is not a words file is refused at once.
inline constexpr std::size_t kMaxLineBytes = 4096;

// The largest words file read: ten times the shipped one and more; memory stays bounded by
// it, whatever is given as a words file.
inline constexpr std::uint64_t kMaxWordsFileBytes = 1ull << 30;

// What the file was when it was read: its size, modification time and a hash of its bytes, and
// its identity when opened, which steady says it kept until the last byte was read.
struct SourceStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint64_t hash = 0;
    platform::FileIdentity identity;
    bool steady = false;
};

using TablesOrError = std::variant<LexiconTables, LexiconError>;

// Reads a words file in blocks, in time linear in its size whatever its lines, and hashes its
// bytes into stamp.hash on the way. cancelled, when given and set, stops it between blocks.
TablesOrError readLexiconFile(const std::string& path, SourceStamp& stamp, const std::atomic<bool>* cancelled);

// The same for words already in memory.
TablesOrError parseLexiconText(std::string_view content, const std::string& name);

}  // namespace rhymes
