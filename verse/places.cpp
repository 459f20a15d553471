/*
 * Sorts each place of a line by how its character's class stands to the one the form asks.
 */
#include "verse/places.h"

#include <algorithm>

namespace verse {

using rhymes::ToneClass;

PlaceCheck checkPlaces(const std::vector<ToneClass>& own, const std::vector<ToneClass>& expected)
{
    PlaceCheck check;
    const std::size_t count = std::min(own.size(), expected.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int place = static_cast<int>(i);
        // An unknown character is listed even at a free place; a heteronym at a definite place is
        // listed apart, not as a misfit.
        if (own[i] == ToneClass::None)
            check.unknown.push_back(place);
        else if (expected[i] == ToneClass::Both || expected[i] == ToneClass::None)
            continue;
        else if (own[i] == ToneClass::Both)
            check.heteronyms.push_back(place);
        else if (!rhymes::fits(own[i], expected[i]))
            check.misfits.push_back(place);
    }
    return check;
}

}  // namespace verse
