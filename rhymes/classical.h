#pragma once

#include "rhymes/lexicon.h"
#include "rhymes/pattern.h"
#include "rhymes/scheme.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rhymes {

// A classical rhyme book (平水韵, 词林正韵): the groups each character rhymes in. Unlike the
// modern schemes it classifies characters, not finals, since the book's groups follow readings
// that modern Mandarin has merged (东 and 冬) or lost (the 入声 of 国). A character of several
// groups is in each under some of its modern readings only (区 qū 七虞, ōu 十一尤), so a word
// rhymes in a group by the reading of its last character in that word.
//
// The file: one line a character, a group and the modern readings it rhymes there under,
// 字<TAB>group<TAB>readings, the groups in the book's order. The readings are numbered pinyin
// separated by blanks ("qu1 ou1"), '*' for any reading, '-' for none (a classical reading
// Mandarin lost); without the third column any reading. '#' starts a comment line
// (data/README.md).
class RhymeBook {
public:
    static std::variant<RhymeBook, LexiconError> load(const std::string& path);
    static std::variant<RhymeBook, LexiconError> parse(std::string_view content, const std::string& name);

    bool empty() const { return groups_.empty(); }
    int groupCount() const { return static_cast<int>(groups_.size()); }
    std::string_view groupName(int group) const;
    // 平 for 上平, 下平 and 平声 groups, else 仄 (上声, 去声, 入声, 仄声).
    ToneClass groupClass(int group) const;
    // The characters of a group in file order.
    const std::vector<std::string>& charactersOf(int group) const;

    // The groups a character is listed in, in the book's order; empty if the book lacks it.
    const std::vector<int>& groupsOf(std::string_view character) const;
    // The classes of all the character's groups together; None if the book lacks it.
    ToneClass classOf(std::string_view character) const;

    // The groups the character rhymes in when read so, in the book's order: those tied to the
    // reading or to any reading; a neutral tone goes where the same final in any tone does.
    std::vector<int> groupsOf(std::string_view character, const Syllable& reading) const;
    // The classes of those groups together; None if there are none.
    ToneClass classOf(std::string_view character, const Syllable& reading) const;
    // Whether the character rhymes in the group when read with this final id and tone.
    bool rhymesIn(std::string_view character, int group, int finalId, int tone) const;

    // Which modern readings a (character, group) goes with: any, none, or these (final id and
    // tone each). A query of many words ending in one character looks it up once.
    struct Tie {
        enum class Kind : std::uint8_t { Any, Readings, None } kind = Kind::Any;
        std::vector<std::pair<std::int8_t, std::int8_t>> readings;
    };
    const Tie* tieOf(std::string_view character, int group) const;  // nullptr: not in the group
    static bool tiedTo(const Tie& tie, int finalId, int tone);

private:
    // A character's place in the flat tables: its groups, a list shared by all the characters
    // of the same groups, and its ties, one a group alike, from firstTie in tieIds_.
    struct Character {
        char32_t codePoint;
        std::uint32_t groupList;
        std::uint32_t firstTie;
    };
    struct Group {
        std::string name;
        ToneClass toneClass;
        std::vector<std::string> characters;
    };
    struct Listing;
    static void sortByCharacter(std::vector<Listing>& listings);
    void indexCharacters(std::vector<Listing>& listings);
    const Character* find(std::string_view character) const;

    std::vector<Group> groups_;
    std::vector<Character> characters_;         // by code point
    std::vector<std::vector<int>> groupLists_;  // the distinct group lists, each in the book's order
    std::vector<std::uint32_t> tieIds_;         // into ties_
    std::vector<Tie> ties_;                     // the distinct ties
};

// Both books, as the front ends load them beside the lexicon. A book that is not loaded is
// empty, and its scheme finds nothing.
struct RhymeBooks {
    RhymeBook pingshui;
    RhymeBook cilin;

    const RhymeBook* of(Scheme scheme) const;  // nullptr for a modern scheme
};

// The book's file for a classical scheme beside the words file: pingshui.txt or cilin.txt in
// the folder of lexiconPath. Empty for a modern scheme.
std::string rhymeBookPath(const std::string& lexiconPath, Scheme scheme);

// Loads the books the schemes need from beside the words file.
std::variant<RhymeBooks, LexiconError> loadRhymeBooks(const std::string& lexiconPath);

// The class of each character of an entry: under a classical scheme the class of the groups its
// reading in the entry rhymes in (the other book's if the scheme's lacks it), falling back to
// the modern tone for a character neither book lists; under a modern scheme the tone.
std::vector<ToneClass> toneClasses(const Entry& entry, Scheme scheme, const RhymeBooks& books);

}  // namespace rhymes
