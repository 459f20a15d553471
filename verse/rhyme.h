#pragma once

#include "verse/characters.h"
#include "verse/check.h"
#include "verse/regulated.h"

#include <vector>

// The rhyme of regulated verse: the even lines' last characters (and line 1's when it rhymes)
// in one group, 出韵, 重韵, and 孤雁出群 for a first line in the neighbouring group.
namespace verse {

struct RhymeCheck {
    int group = -1;            // the poem's group; -1 if none was found
    bool firstRhymes = false;  // line 1 ends on the rhyme
    std::vector<bool> rhymePosition;  // one a line
    std::vector<bool> ok;             // one a line
    std::vector<Finding> faults;
    std::vector<Finding> notes;
};

// The groups of a character a regulated rhyme may fall in: the 平 ones under a book, all under a
// modern scheme.
std::vector<int> levelGroups(const CharacterFacts& facts, const CharacterReader& reader);

RhymeCheck checkRhymes(const std::vector<LineFacts>& lines, const CharacterReader& reader);

// Whether two groups are neighbours (东 and 冬 …) under the reader's scheme.
bool neighbouringGroups(const CharacterReader& reader, int first, int second);

}  // namespace verse
