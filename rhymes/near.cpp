#include "rhymes/near.h"

#include "rhymes/finals.h"

#include <algorithm>

namespace rhymes {

namespace {

// One row a pair of groups that rhyme loosely: the front nasal with the back one (an/ang, ian/
// iang, uan/uang, en/eng, in/ing, un/ong, ün/iong), as singers and rappers allow. Under the
// group schemes the pair is the two groups that hold them; under 同韵母 the finals themselves,
// üan with both of its back counterparts and un with weng too, which is ong without an initial.
struct NearRow {
    Scheme scheme;
    std::string_view group;
    std::string_view near;
};

constexpr NearRow kNearRows[] = {
    {Scheme::Shisan, "言前", "江阳"},
    {Scheme::Shisan, "人辰", "中东"},
    {Scheme::Xinyun, "寒", "唐"},
    {Scheme::Xinyun, "文", "庚"},
    {Scheme::Tongyun, "安", "昂"},
    {Scheme::Tongyun, "恩", "英"},
    {Scheme::Tongyun, "恩", "雍"},
    {Scheme::Final, "an", "ang"},
    {Scheme::Final, "ian", "iang"},
    {Scheme::Final, "uan", "uang"},
    {Scheme::Final, "üan", "iang"},
    {Scheme::Final, "üan", "uang"},
    {Scheme::Final, "en", "eng"},
    {Scheme::Final, "in", "ing"},
    {Scheme::Final, "un", "ong"},
    {Scheme::Final, "un", "ueng"},
    {Scheme::Final, "ün", "iong"},
};

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<std::vector<Merge>> parseMerges(std::string_view text)
{
    std::vector<Merge> merges;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view left = trimmed(part.substr(0, equals));
        const std::string_view right = trimmed(part.substr(equals + 1));
        if (left.empty() || right.empty() || right.find('=') != std::string_view::npos)
            return std::nullopt;
        merges.push_back({std::string(left), std::string(right)});
        if (comma == std::string_view::npos)
            return merges;
        text.remove_prefix(comma + 1);
    }
}

bool nearRhymesApply(Scheme scheme)
{
    return std::any_of(std::begin(kNearRows), std::end(kNearRows),
                       [scheme](const NearRow& row) { return row.scheme == scheme; });
}

int groupOfName(Scheme scheme, std::string_view name)
{
    for (int group = 0; group < rhymeGroupCount(scheme); ++group)
        if (rhymeGroupName(scheme, group) == name)
            return group;
    // Finals as pinyin writes them: "ve" and "v" stand for üe and ü.
    std::string final(name);
    for (std::size_t at = final.find('v'); at != std::string::npos; at = final.find('v'))
        final.replace(at, 1, "ü");
    return rhymeGroupIdOfFinal(scheme, finalId(final));
}

std::string unknownMergeName(Scheme scheme, const std::vector<Merge>& merges)
{
    for (const Merge& merge : merges)
        for (const std::string* side : {&merge.left, &merge.right})
            if (groupOfName(scheme, *side) < 0)
                return *side;
    return {};
}

NearGroups::NearGroups(Scheme scheme, bool builtIn, const std::vector<Merge>& merges)
{
    if (!nearRhymesApply(scheme))
        return;
    const auto add = [this](int group, int other) {
        if (group >= 0 && other >= 0 && group != other && !near(group, other))
            pairs.emplace_back(group, other);
    };
    if (builtIn)
        for (const NearRow& row : kNearRows)
            if (row.scheme == scheme)
                add(groupOfName(scheme, row.group), groupOfName(scheme, row.near));
    for (const Merge& merge : merges)
        add(groupOfName(scheme, merge.left), groupOfName(scheme, merge.right));
}

bool NearGroups::near(int group, int other) const
{
    return std::any_of(pairs.begin(), pairs.end(), [&](const std::pair<int, int>& pair) {
        return (pair.first == group && pair.second == other) || (pair.first == other && pair.second == group);
    });
}

std::vector<int> NearGroups::of(int group) const
{
    std::vector<int> result;
    for (const auto& [first, second] : pairs) {
        if (first == group)
            result.push_back(second);
        else if (second == group)
            result.push_back(first);
    }
    return result;
}

}  // namespace rhymes
