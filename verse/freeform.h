#pragma once

#include "verse/characters.h"
#include "verse/check.h"
#include "verse/regulated.h"

#include <vector>

// Free form (a lyric, 新诗, 古风): which lines rhyme with which, as chains A, B …, and how many
// final syllables two rhyming lines share (双押, 三押).
namespace verse {

// How many lines back a line looks for one it rhymes with, within its stanza: AABB and ABAB,
// and a line or two between two rhymes.
inline constexpr int kChainReach = 4;

// Sets each line's groups, chain, rhymePosition and sharedSyllables; lines and facts alike long.
void chainLines(const std::vector<LineFacts>& facts, const CharacterReader& reader, std::vector<Line>& lines);

}  // namespace verse
