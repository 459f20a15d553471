#pragma once

#include "verse/check.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace rhymes {
class Lexicon;
}

// Where the characters of a checked line lie in the text that was checked, so that the pane can
// underline them and put a suggestion in their place. The report gives a line's start only.

// A part of the checked text, in bytes.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The place of each of the line's marks in text, in order; fewer when the text no longer holds
// them (it changed since the check).
std::vector<TextSpan> markSpans(std::string_view text, const verse::Line &line);

// The word a suggestion of `characters` characters replaces at the 1-based position: of the
// runs of that many characters that hold the position, the first that is a word of the lexicon
// (the checker suggests words as long as the word it found there), else the one that ends at
// the position. None when the line is shorter than the suggestion.
std::optional<TextSpan> wordAt(std::string_view text, const verse::Line &line, int position, std::size_t characters,
                               const rhymes::Lexicon &lexicon);
