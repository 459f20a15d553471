#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The engine's only UTF-8 code: decoding code points, splitting a word into its characters
// and measuring text for a terminal. Everything else works on whole strings.
namespace rhymes::utf8 {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the code point at text[position] and moves position past it. A malformed or
// overlong sequence, a surrogate or a truncated end gives kInvalid and moves one byte on.
char32_t next(std::string_view text, std::size_t& position);

bool isValid(std::string_view text);
std::size_t length(std::string_view text);  // in code points; invalid bytes count one each

// The characters of the text, each a view into it.
std::vector<std::string_view> characters(std::string_view text);

// The last characters of valid UTF-8 text, as characters() gives them, without a copy: up to
// count of them into out, first to last; returns how many there were.
std::size_t lastCharacters(std::string_view text, std::string_view* out, std::size_t count);

void append(std::string& out, char32_t codePoint);

// Columns the text takes in a terminal: East Asian wide and fullwidth characters two, combining
// marks none, everything else one.
int displayWidth(std::string_view text);

}  // namespace rhymes::utf8
