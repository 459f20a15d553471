#pragma once

#include <string>
#include <string_view>
#include <vector>

// A line of verse as input: what is left of it to look up, and how a pasted poem is cut into lines.
namespace rhymes {

// Punctuation in any script's form (，。！？、；：“”《》…— and the ASCII marks) and blanks,
// including the ideographic space: what a line may hold between its characters.
bool isPunctuationOrBlank(char32_t codePoint);

// A variation selector (U+FE00-FE0F, U+E0100-E01EF): it asks for another glyph of the character
// before it, which is read as that character.
bool isVariationSelector(char32_t codePoint);

// Whether the text holds anything to look up: something other than punctuation, blanks and
// variation selectors.
bool holdsCharacters(std::string_view text);

// The text with punctuation, blanks and variation selectors dropped, "床前明月光，" -> "床前明月光".
// Pinyin keeps its blanks and apostrophes: only Han input is stripped.
std::string withoutPunctuation(std::string_view text);

// The lines of a pasted text that hold something to look up (holdsCharacters), trimmed: line
// feeds, CR LF and the Unicode line and paragraph separators end a line.
std::vector<std::string> splitLines(std::string_view text);

// How many syllables a line compares by default when it is longer than a word: a couplet rhymes
// on its last two.
inline constexpr int kLineComparedSyllables = 2;

}  // namespace rhymes
