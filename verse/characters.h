#pragma once

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"
#include "rhymes/pattern.h"
#include "rhymes/scheme.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the checker knows of one character under a scheme: its class and its rhyme groups, over
// all its readings, so that no fault ever rests on choosing one of them.
namespace verse {

struct CharacterFacts {
    // 平, 仄, both (中) or None (unknown): the union of the classes of all its readings.
    rhymes::ToneClass toneClass = rhymes::ToneClass::None;
    // The rhyme groups of all its readings: the book's groups under a classical scheme (the
    // book's own only: the other book's would be another scheme's), else the scheme's group ids.
    std::vector<int> groups;
    // Its readings as a poet names them, for a heteronym note: "上平十四寒 平, 去声十五翰 仄" or
    // "kān, kàn".
    std::string readings;
};

// Whether `group` is one of `groups`.
bool contains(const std::vector<int>& groups, int group);

// What was found of each character under one scheme, kept from check to check: a poem's
// characters are mostly ones seen before. Its elements stay where they are as it grows.
using CharacterMemo = std::unordered_map<std::string, CharacterFacts>;

// Looks characters up once each, into a memo that outlives it.
class CharacterReader {
public:
    CharacterReader(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books, rhymes::Scheme scheme,
                    CharacterMemo& memo);

    const CharacterFacts& of(const std::string& character);

    rhymes::Scheme scheme() const { return scheme_; }
    // The scheme's book, or nullptr under a modern scheme.
    const rhymes::RhymeBook* book() const { return book_; }
    // A group's name for a reader: "下平十一尤", "江阳".
    std::string groupName(int group) const;
    // Several groups' names for a message: "上平一东, 上平二冬".
    std::string groupNames(const std::vector<int>& groups) const;
    // A group's class: the book's under a classical scheme; under a modern one both (a final
    // group holds every tone).
    rhymes::ToneClass groupClass(int group) const;

private:
    CharacterFacts lookUp(const std::string& character) const;

    const rhymes::Lexicon& lexicon_;
    const rhymes::RhymeBooks& books_;
    rhymes::Scheme scheme_;
    const rhymes::RhymeBook* book_;
    CharacterMemo& known_;
};

}  // namespace verse
