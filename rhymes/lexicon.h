#pragma once

#include "rhymes/order.h"
#include "rhymes/scheme.h"
#include "rhymes/syllable.h"
#include "rhymes/tags.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
    long long poetry = 0;             // the count in the poems, from the optional fifth column
};

struct LexiconError {  // what went wrong while loading
    enum class Kind { CannotRead, Malformed, Cancelled, CannotWrite } kind;
    std::string file;
    int line = 0;        // for Malformed
    std::string reason;  // the system's reason or what is wrong with the line
};

class CompiledLexicon;

// A words file: one entry a line, the word, a tab, its syllables numbered and separated by
// blanks ("guang1 ming2"), a tab, its count, and optionally a tab and its tags separated by
// commas ("name,idiom"; see tags.h, empty for none) and a tab and its count in the poems. A word
// may have any number of characters. Blank lines and
// lines starting with '#' are skipped, a byte order mark and CR LF line ends are allowed, a
// line may be 4096 bytes long at most.
//
// The words file is what users read and edit; a lexicon is used through its compiled form
// (compiledlexicon.h), which is mapped and read in place: the one beside the file when it is
// whole and made from its bytes (the shipped words.compiled), else one in the user's cache
// folder, else the file is parsed and compiled into the cache for the next start. What was
// proved of a compiled file is remembered with its identity (lexiconcache.h). Every file is
// opened without waiting and read only if it is a regular file (mappedfile.h); anything else
// at a path beside the words file is Kind::CannotRead naming it. A query compares small codes,
// and only the entries it returns are built as Entry objects. A Lexicon may be queried from
// several threads at once.
class Lexicon {
public:
    struct LoadOptions {
        // Set from another thread to stop a load; it then returns Kind::Cancelled.
        const std::atomic<bool>* cancelled = nullptr;
        // Where compiled forms are kept: the user's cache folder when not given, none if empty.
        std::optional<std::string> cacheFolder;
    };

    static std::variant<Lexicon, LexiconError> load(const std::string& path);
    static std::variant<Lexicon, LexiconError> load(const std::string& path, const LoadOptions& options);
    static std::variant<Lexicon, LexiconError> parse(std::string_view content, const std::string& name);

    // Parses a words file and writes its compiled form to target, a new name or a regular file
    // that it replaces (the caller checks which); what the build does for the shipped lexicon.
    // Nothing, or why it failed.
    static std::optional<LexiconError> compile(const std::string& source, const std::string& target);

    Lexicon();
    Lexicon(const Lexicon& other);
    Lexicon(Lexicon&& other) noexcept;
    Lexicon& operator=(const Lexicon& other);
    Lexicon& operator=(Lexicon&& other) noexcept;
    ~Lexicon();

    // Every entry in file order, all built on the first call.
    const std::vector<Entry>& entries() const;
    std::size_t size() const;

    // An entry's tags, without building the entry.
    Tags tags(std::uint32_t entry) const;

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
    // An entry's word and count, read in place without building it.
    std::string_view word(std::uint32_t entry) const;
    long long count(std::uint32_t entry) const;
    // Whether another entry has the same word; most do not, and are their own first.
    bool sharesWord(std::uint32_t entry) const;

    // The indexes of the entries whose text is the word, most frequent first.
    std::vector<std::uint32_t> entriesOf(std::string_view word) const;

    // What a query compares of an entry's end, read from the compiled lists without building it.
    struct Tail {
        int syllables;   // at most 255
        int characters;
        int finals[4];   // the last four syllables' final ids, the last first; -1 where there is none
        int tones[4];    // their tones, likewise
        Tags tags;
        std::uint32_t entry() const;  // its index, looked up only when asked for
        std::string_view text() const;  // its word, read in place

        const Lexicon* lexicon;
        std::uint32_t position;  // in the compiled form
        char32_t lastCharacter = 0;  // known when searched by last character, else 0
    };
    // Where a search looks. By finals: the entries whose last syllable's final is among
    // lastFinals and whose syllables before it, nearest first, have finals among finalsBefore's
    // (the one before the last among finalsBefore[0], and so on; at most three; none: any
    // entry). By character, when lastCharacters is given: the words whose last character is one
    // of them, as the rhyme books, which group characters, ask.
    struct Candidates {
        std::vector<int> lastFinals;
        std::vector<std::vector<int>> finalsBefore;
        std::vector<std::string_view> lastCharacters;
        bool nearToo = false;  // fit may answer Near: every candidate is looked at
    };
    // What a query makes of a candidate reading.
    enum class Fit : std::uint8_t { None, Exact, Near };
    // A search's matches: the exact words kept, best first, each with every one of its
    // readings that fits exactly side by side, then the near ones likewise; and the words counted.
    struct Found {
        std::vector<const Entry*> matches;
        std::size_t nearShown = 0;  // the last nearShown matches are near
        std::size_t exactWords = 0, nearWords = 0;
        std::size_t leftOut = 0;  // words every fitting reading of which has a tag of leaveOut
    };
    // The one search: the candidates merged best first into one collector that counts by word
    // (a word with several fitting readings is one, exact when one of its shown readings is,
    // left out only when every fitting reading is), keeps at most `limit` words of each fit (0:
    // all), best first in the order given, and stops looking once they are kept, counting the
    // rest from the compiled counts where it can. The compiled lists are best first in every
    // order; with near fits, or with the words left out by default shown in a search by last
    // character, every candidate is looked at. fit(tail) tells an exact or near match; empty:
    // every candidate is exact.
    Found search(const Candidates& candidates, const std::function<Fit(const Tail&)>& fit, std::size_t limit,
                 Tags leaveOut = Tags(), Order order = Order::Everyday) const;

    // An entry's syllables as final ids and tones, and its length in characters: what a query
    // compares, without touching the strings.
    struct Codes {
        const std::uint8_t* finals;
        const std::uint8_t* tones;
        int size;
        int characters;
    };
    Codes codes(std::uint32_t entry) const;

    // Whether the compiled file this lexicon reads in place was truncated or rewritten since it
    // was loaded: its answers may then be wrong, and the program should stop or load it again.
    bool changedOnDisk() const;

    // Where this lexicon's compiled form came from: "beside", "cache", "memory" (parsed now and
    // the cache could not be written, or parse()).
    const std::string& origin() const;

private:
    struct Image;
    struct Cache;

    // Inside, entries are found by their position in the compiled form (compiledlexicon.h).
    Lexicon(std::shared_ptr<const Image> image);
    const CompiledLexicon& compiled() const;
    std::vector<std::uint32_t> positionsOf(std::string_view word) const;
    Tail tailAt(std::uint32_t position) const;
    void keep(const std::vector<std::uint32_t>& positions, std::vector<const Entry*>& kept) const;
    std::vector<Syllable> syllablesAt(std::uint32_t position) const;
    void readSyllables(std::uint32_t position, std::vector<Syllable>& syllables) const;
    void buildAt(std::uint32_t position, Entry& entry) const;
    const Entry& builtAt(std::uint32_t position) const;

    std::shared_ptr<const Image> image_;  // the compiled form, shared by copies: it never changes
    std::unique_ptr<Cache> cache_;        // the entries built on demand
};

// Where the shipped words.txt lies for a program in programDirectory: share/lirandel/ beside
// the bin/ folder, which is the installed layout and the one the build tree copies; on
// Windows beside the program itself, as the zip holds it.
std::string defaultLexiconPath(const std::string& programDirectory);

}  // namespace rhymes
