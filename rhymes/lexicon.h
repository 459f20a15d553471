#pragma once

#include "rhymes/scheme.h"
#include "rhymes/syllable.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rhymes {

struct Entry {
    std::string text;                 // UTF-8 word, e.g. "光明"
    std::vector<Syllable> syllables;  // one per character; an erhua syllable holds its 儿 too
    long long count = 0;
};

struct LexiconError {  // what went wrong while loading
    enum class Kind { CannotRead, Malformed } kind;
    std::string file;
    int line = 0;        // for Malformed
    std::string reason;  // the system's reason or what is wrong with the line
};

// A words file: one entry a line, the word, a tab, its syllables numbered and separated by
// blanks ("guang1 ming2"), a tab, its count. Blank lines and lines starting with '#' are
// skipped, a byte order mark and CR LF line ends are allowed. Loading checks every line and
// builds the indexes that queries use, so a query never scans the whole lexicon.
class Lexicon {
public:
    static std::variant<Lexicon, LexiconError> load(const std::string& path);
    static std::variant<Lexicon, LexiconError> parse(std::string_view content, const std::string& name);

    const std::vector<Entry>& entries() const { return entries_; }

    // All readings known for a whole word (exact text match), most frequent first; empty if
    // unknown.
    std::vector<std::vector<Syllable>> readingsOf(std::string_view word) const;

    // The indexes of the entries whose text is the word, most frequent first.
    std::vector<std::uint32_t> entriesOf(std::string_view word) const;

    // The entries whose last syllable is in the group, most frequent first (ties: file order).
    const std::vector<std::uint32_t>& entriesEndingIn(Scheme scheme, int groupId) const;

    // An entry's syllables as final ids and tones, and its length in characters: what a query
    // compares, without touching the strings.
    struct Codes {
        const std::uint8_t* finals;
        const std::uint8_t* tones;
        int size;
        int characters;
    };
    Codes codes(std::uint32_t entry) const
    {
        const std::uint32_t first = firstSyllable_[entry];
        return {finals_.data() + first, tones_.data() + first,
                static_cast<int>(firstSyllable_[entry + 1] - first), characters_[entry]};
    }

private:
    friend class LexiconParser;
    void buildIndexes();

    std::vector<Entry> entries_;
    std::vector<std::uint8_t> finals_;  // every entry's syllables, one after the other
    std::vector<std::uint8_t> tones_;
    std::vector<std::uint32_t> firstSyllable_;  // entry -> its first syllable; one more at the end
    std::vector<int> characters_;
    std::vector<std::uint32_t> byText_;  // open-addressing hash table of entry + 1, 0 = free
    std::array<std::vector<std::vector<std::uint32_t>>, 4> byLastGroup_;  // scheme -> group -> entries
};

// Where the shipped words.txt lies for a program in programDirectory: share/lirandel/ beside
// the bin/ folder, which is the installed layout and the one the build tree copies.
std::string defaultLexiconPath(const std::string& programDirectory);

}  // namespace rhymes
