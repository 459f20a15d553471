#pragma once

#include "rhymes/pattern.h"

#include <vector>

// The check of one line against the classes its places ask for (平, 仄, or 中 for either): what
// every form shares, the regulated lines and a 词's tune alike.
namespace verse {

struct PlaceCheck {
    std::vector<int> misfits;     // 0-based places of a definite class the place does not take
    std::vector<int> unknown;     // places whose character has no known class
    std::vector<int> heteronyms;  // places that ask for one class, held by a character of both
};

// own and expected are as long as each other; extra places of either are left out.
PlaceCheck checkPlaces(const std::vector<rhymes::ToneClass>& own, const std::vector<rhymes::ToneClass>& expected);

}  // namespace verse
