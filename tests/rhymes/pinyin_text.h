#pragma once

#include "rhymes/syllable.h"

#include <string>
#include <vector>

// A reading as the words file writes it, "guang1 ming2", so that expectations read the same.
inline std::string numberedText(const std::vector<rhymes::Syllable>& syllables)
{
    std::string text;
    for (const rhymes::Syllable& syllable : syllables)
        text += (text.empty() ? "" : " ") + syllable.numbered();
    return text;
}
