#pragma once

#include <string_view>

namespace verse {

// The usual form of a variant character (异体字) that editions of old poems print and neither
// the books nor the lexicon list, nor the traditional-to-simplified conversion reaches: 劒 -> 剑.
// Empty when the character is not such a variant.
std::string_view usualForm(std::string_view character);

}  // namespace verse
