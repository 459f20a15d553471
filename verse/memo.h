#pragma once

#include "verse/characters.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace verse {

// What a Checker keeps between checks: one memo of characters a scheme, and the suggestions
// made for a kind of place (its classes, and its rhyme group), which recur from poem to poem.
struct Memo {
    std::mutex mutex;  // held for a whole check
    std::map<rhymes::Scheme, CharacterMemo> characters;
    std::map<std::string, std::vector<std::string>> suggestions;
};

}  // namespace verse
