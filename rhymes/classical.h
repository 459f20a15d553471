#pragma once

#include "rhymes/lexicon.h"
#include "rhymes/pattern.h"
#include "rhymes/scheme.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace rhymes {

// A classical rhyme book (平水韵, 词林正韵): the groups each character rhymes in. Unlike the
// modern schemes it classifies characters, not finals, since the book's groups follow readings
// that modern Mandarin has merged (东 and 冬) or lost (the 入声 of 国).
//
// The file: one line a character and a group, 字<TAB>group, the groups in the book's order;
// '#' starts a comment line (data/README.md).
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

    // The groups a character rhymes in, in the book's order; empty if the book lacks it.
    const std::vector<int>& groupsOf(std::string_view character) const;
    // The classes of all the character's groups together; None if the book lacks it.
    ToneClass classOf(std::string_view character) const;

private:
    struct Group {
        std::string name;
        ToneClass toneClass;
        std::vector<std::string> characters;
    };
    std::vector<Group> groups_;
    std::unordered_map<std::string, std::vector<int>> byCharacter_;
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

// The class of each character of an entry: under a classical scheme the books' class, falling
// back to the modern tone for a character neither book lists; under a modern scheme the tone.
std::vector<ToneClass> toneClasses(const Entry& entry, Scheme scheme, const RhymeBooks& books);

}  // namespace rhymes
