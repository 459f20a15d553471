#pragma once

#include <string_view>

namespace verse {

// The usual form of a variant character (异体字) that editions of old poems print and neither
// the books nor the lexicon list, nor the traditional-to-simplified conversion reaches: 劒 -> 剑;
// also the form the books list a common character under (沉 -> 沈). Empty for any other character.
std::string_view usualForm(std::string_view character);

}  // namespace verse
