#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reading a poem's text: where its 句 are and which of their characters are Han.
namespace verse {

// One 句 as written: its Han characters and where it starts.
struct TextLine {
    std::string text;  // the 句 without its punctuation and notes
    std::size_t offset = 0;
    int stanza = 0;  // 0-based; a blank line starts the next
    std::vector<std::string> characters;  // the Han characters, in order
};

// Whether the code point is a Han character (the CJK ideograph blocks and 〇).
bool isHan(char32_t codePoint);

// The 句 of the text: split at ，。？！；：、 (and their ASCII forms) and at line ends; text
// in brackets of any kind is a note and is skipped; 句 without a Han character are dropped.
// Linear in the text, whatever it holds.
std::vector<TextLine> splitVerse(std::string_view text);

}  // namespace verse
