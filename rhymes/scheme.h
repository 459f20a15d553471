#pragma once

#include "rhymes/syllable.h"

#include <optional>
#include <string_view>
#include <vector>

namespace rhymes {

// Pingshui and Cilin are the classical rhyme books: they group characters, not finals (see
// classical.h), so the final-based functions below know no group of theirs.
enum class Scheme { Shisan, Xinyun, Tongyun, Final, Pingshui, Cilin };

// "shisan" or "十三辙", "xinyun" or "中华新韵", "tongyun" or "中华通韵", "final" or "同韵母",
// "pingshui" or "平水韵", "cilin" or "词林正韵".
std::optional<Scheme> schemeFromName(std::string_view name);
std::string_view schemeId(Scheme scheme);           // "shisan" ...
std::string_view schemeDisplayName(Scheme scheme);  // "十三辙", "中华新韵", "中华通韵", "同韵母", ...
const std::vector<Scheme>& allSchemes();

// True for the rhyme books, whose groups hold characters.
bool isClassical(Scheme scheme);

// The group a syllable belongs to: "江阳" (十三辙), "唐" (中华新韵), "昂" (中华通韵); under
// Final the final itself, medial included ("iang"). Empty for a final the engine does not know.
std::string_view rhymeGroup(Scheme scheme, const Syllable& syllable);

// A small integer per group, equal for syllables of the same group: what queries compare.
// -1 for a final the engine does not know.
int rhymeGroupId(Scheme scheme, const Syllable& syllable);

// The same by final id (see finals.h), for code that has the ids at hand.
int rhymeGroupIdOfFinal(Scheme scheme, int finalId);
std::string_view rhymeGroupName(Scheme scheme, int groupId);
int rhymeGroupCount(Scheme scheme);

}  // namespace rhymes
