#pragma once

#include "rhymes/scheme.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rhymes {

// Two groups the user asked to rhyme loosely: each side a group name of the scheme ("言前") or a
// final ("an"), which stands for the group it belongs to.
struct Merge {
    std::string left;
    std::string right;
};

// "an=ang,en=eng" -> its merges; nullopt if a part is not NAME=NAME.
std::optional<std::vector<Merge>> parseMerges(std::string_view text);

// Whether near rhymes mean anything under the scheme: they are a matter of sound, so they apply
// to the schemes that group by the modern finals.
bool nearRhymesApply(Scheme scheme);

// The group id a merge side names under the scheme, -1 if it is neither a group nor a final.
int groupOfName(Scheme scheme, std::string_view name);

// The first side of the merges that names nothing under the scheme, or empty if all are sound.
std::string unknownMergeName(Scheme scheme, const std::vector<Merge>& merges);

// The groups that rhyme loosely with each other under one scheme: the front and back nasals when
// builtIn is set, and the user's merges. Not transitive: 恩 with 英 and 恩 with 雍 leave 英 and 雍
// apart.
class NearGroups {
public:
    NearGroups(Scheme scheme, bool builtIn, const std::vector<Merge>& merges);

    bool empty() const { return pairs.empty(); }
    bool near(int group, int other) const;
    // The groups near the group, in the order the pairs were given; never the group itself.
    std::vector<int> of(int group) const;

private:
    std::vector<std::pair<int, int>> pairs;
};

}  // namespace rhymes
