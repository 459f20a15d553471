#pragma once

#include "verse/characters.h"

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"
#include "rhymes/pattern.h"

#include <cstddef>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

// Words to put in at a fault: as long as the word there, fitting the classes its places need,
// and at a rhyme place in the poem's group.
namespace verse {

// Where the word at a place lies in a line: the lexicon's longest word (of two to four
// characters) that holds the place, else the line's rhythm unit (two characters, the last one
// alone).
struct WordSpan {
    int start = 0;
    int length = 1;
};
WordSpan wordAt(const rhymes::Lexicon& lexicon, const std::vector<std::string>& characters, int place);

struct SuggestionAsk {
    std::vector<std::string> characters;      // the line
    int place = 0;                            // 0-based, the fault's
    std::vector<rhymes::ToneClass> classes;   // what each of the line's places takes (中: either)
    int rhymeGroup = -1;                      // at a rhyme place: the poem's group
    std::string rhymeCharacter;               // a character of that group, as the query's input
    const std::unordered_set<std::string>* leaveOut = nullptr;  // words not to offer (the rhymes used)
};

// Searches are kept in `searched` by what they asked, for the next place that asks the same.
using SearchMemo = std::map<std::string, std::vector<std::string>>;

std::vector<std::string> suggest(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books,
                                 CharacterReader& reader, SearchMemo& searched, const SuggestionAsk& ask,
                                 std::size_t limit);

}  // namespace verse
