#pragma once

#include "verse/characters.h"
#include "verse/check.h"

#include "rhymes/pattern.h"

#include <string>
#include <vector>

// The tone rules of regulated verse (王力《诗词格律》): the four line shapes, 对 and 粘, 孤平,
// 三平尾, 拗救 and 特拗.
namespace verse {

// The four shapes of a five-character line, and of the last five of a seven-character one:
// A 仄仄平平仄, B 平平仄仄平, C 平平平仄仄, D 仄仄仄平平. A seven-character line puts two
// before them of the class opposite to the five's second.
enum class LineShape { A, B, C, D };
LineShape lineShape(bool secondPing, bool endsPing);

// The shape's classes for a line of 5 or 7 characters; loose: 中 at the places 一三五不论 frees.
std::vector<rhymes::ToneClass> shapePattern(LineShape shape, int length, bool loose);

// One line as the checker reads it.
struct LineFacts {
    int number = 0;  // 1-based
    int stanza = 0;
    std::vector<std::string> characters;
    std::vector<rhymes::ToneClass> own;
    std::vector<const CharacterFacts*> facts;
};

struct RegulatedLine {
    std::vector<rhymes::ToneClass> expected;  // empty: not checked (a line of another length)
    std::vector<Finding> faults;
    std::vector<Finding> notes;
    // The class each fault's place needs, for suggestions; one a fault, in the same order.
    std::vector<rhymes::ToneClass> needed;
};

struct RegulatedPoem {
    bool secondPing = false;  // line 1's second character: 平起 or 仄起
    std::string base;         // 平起首句入韵 …
    std::vector<RegulatedLine> lines;
};

// The tone rules over lines of `length` characters (5 or 7); a line of another length is left
// unchecked. firstRhymes: line 1 ends on the rhyme.
RegulatedPoem checkRegulated(const std::vector<LineFacts>& lines, int length, bool firstRhymes);

}  // namespace verse
