#pragma once

#include "rhymes/scheme.h"
#include "rhymes/syllable.h"
#include "rhymes/tags.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rhymes {

struct Entry {
    std::string text;                 // UTF-8 word, e.g. "光明"
    std::vector<Syllable> syllables;  // one per character; an erhua syllable holds its 儿 too
    long long count = 0;
    Tags tags;                        // from the optional fourth column
};

struct LexiconError {  // what went wrong while loading
    enum class Kind { CannotRead, Malformed } kind;
    std::string file;
    int line = 0;        // for Malformed
    std::string reason;  // the system's reason or what is wrong with the line
};

// A words file: one entry a line, the word, a tab, its syllables numbered and separated by
// blanks ("guang1 ming2"), a tab, its count, and optionally a tab and its tags separated by
// commas ("name,idiom"; see tags.h). A word may have any number of characters. Blank lines and lines starting with '#' are
// skipped, a byte order mark and CR LF line ends are allowed. Loading checks every line and
// keeps the entries compact: a query compares small codes, and only the entries it returns
// are built as Entry objects. That keeps a short-lived program such as yayun from paying for
// a hundred thousand of them. A Lexicon may be queried from several threads at once.
class Lexicon {
public:
    static std::variant<Lexicon, LexiconError> load(const std::string& path);
    static std::variant<Lexicon, LexiconError> parse(std::string_view content, const std::string& name);

    Lexicon();
    Lexicon(const Lexicon& other);
    Lexicon(Lexicon&& other) noexcept;
    Lexicon& operator=(const Lexicon& other);
    Lexicon& operator=(Lexicon&& other) noexcept;
    ~Lexicon();

    // Every entry in file order, all built on the first call.
    const std::vector<Entry>& entries() const;
    std::size_t size() const { return counts_.size(); }

    // An entry's tags, without building the entry.
    Tags tags(std::uint32_t entry) const { return Tags::fromBits(tags_[entry]); }

    // One entry, built on first use; the reference stays valid as long as the lexicon.
    const Entry& entry(std::uint32_t index) const;
    // The same for many at once, appended to out in the order given.
    void entriesAt(const std::vector<std::uint32_t>& indexes, std::vector<const Entry*>& out) const;

    // All readings known for a whole word (exact text match), most frequent first; empty if
    // unknown.
    std::vector<std::vector<Syllable>> readingsOf(std::string_view word) const;

    // The first entry in file order with the same word as this one: one index a word, for
    // counting a word with several readings once.
    std::uint32_t firstOfWord(std::uint32_t entry) const;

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
    struct Cache;

    std::string_view textOf(std::uint32_t entry) const;
    std::vector<Syllable> syllablesOf(std::uint32_t entry) const;
    Entry build(std::uint32_t entry) const;
    void indexTexts();

    std::string texts_;                          // every entry's word, one after the other
    std::vector<std::uint32_t> textStart_;       // entry -> its word in texts_; one more at the end
    std::vector<long long> counts_;
    std::vector<std::uint8_t> tags_;             // entry -> its Tags' bits
    std::vector<std::uint8_t> initials_;         // every entry's syllables, one after the other
    std::vector<std::uint8_t> finals_;
    std::vector<std::uint8_t> tones_;
    std::vector<bool> erhua_;
    std::vector<std::uint32_t> firstSyllable_;   // entry -> its first syllable; one more at the end
    std::vector<std::uint16_t> characters_;
    std::vector<std::uint32_t> byText_;          // open-addressing hash table of entry + 1, 0 = free
    std::vector<std::uint32_t> sameText_;        // entry -> the next entry with its word + 1, 0 = none
    std::unique_ptr<Cache> cache_;               // what is built on demand
};

// Where the shipped words.txt lies for a program in programDirectory: share/lirandel/ beside
// the bin/ folder, which is the installed layout and the one the build tree copies; on
// Windows beside the program itself, as the zip holds it.
std::string defaultLexiconPath(const std::string& programDirectory);

}  // namespace rhymes
