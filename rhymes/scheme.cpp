#include "rhymes/scheme.h"

#include "rhymes/finals.h"

#include <array>
#include <iterator>

namespace rhymes {

namespace {

// One row a final: the group it rhymes in. The three tables follow the published lists
// (十三辙 of the northern folk arts, 中华新韵 of 2005, 中华通韵 of 2019). Where a final has no
// place in a list, it goes with the final it sounds like: io with o, the syllabic nasals with
// en and eng.
struct GroupRow {
    std::string_view final;
    std::string_view group;
};

constexpr GroupRow kShisan[] = {
    {"a", "发花"},    {"ia", "发花"},   {"ua", "发花"},
    {"o", "梭波"},    {"io", "梭波"},   {"uo", "梭波"},   {"e", "梭波"},
    {"ie", "乜斜"},   {"üe", "乜斜"},   {"ê", "乜斜"},
    {"ai", "怀来"},   {"uai", "怀来"},
    {"ei", "灰堆"},   {"ui", "灰堆"},
    {"ao", "遥条"},   {"iao", "遥条"},
    {"ou", "油求"},   {"iu", "油求"},
    {"an", "言前"},   {"ian", "言前"},  {"uan", "言前"},  {"üan", "言前"},
    {"en", "人辰"},   {"in", "人辰"},   {"un", "人辰"},   {"ün", "人辰"},   {"m", "人辰"}, {"n", "人辰"},
    {"ang", "江阳"},  {"iang", "江阳"}, {"uang", "江阳"},
    {"eng", "中东"},  {"ing", "中东"},  {"ueng", "中东"}, {"ong", "中东"},  {"iong", "中东"},
    {"ng", "中东"},
    {"i", "一七"},    {"-i", "一七"},   {"ü", "一七"},    {"er", "一七"},
    {"u", "姑苏"},
};

constexpr GroupRow kXinyun[] = {
    {"a", "麻"},    {"ia", "麻"},   {"ua", "麻"},
    {"o", "波"},    {"io", "波"},   {"uo", "波"},   {"e", "波"},
    {"ie", "皆"},   {"üe", "皆"},   {"ê", "皆"},
    {"ai", "开"},   {"uai", "开"},
    {"ei", "微"},   {"ui", "微"},
    {"ao", "豪"},   {"iao", "豪"},
    {"ou", "尤"},   {"iu", "尤"},
    {"an", "寒"},   {"ian", "寒"},  {"uan", "寒"},  {"üan", "寒"},
    {"en", "文"},   {"in", "文"},   {"un", "文"},   {"ün", "文"},   {"m", "文"}, {"n", "文"},
    {"ang", "唐"},  {"iang", "唐"}, {"uang", "唐"},
    {"eng", "庚"},  {"ing", "庚"},  {"ueng", "庚"}, {"ong", "庚"},  {"iong", "庚"}, {"ng", "庚"},
    {"i", "齐"},    {"ü", "齐"},    {"er", "齐"},   // er: some lists put it under 支
    {"-i", "支"},
    {"u", "姑"},
};

constexpr GroupRow kTongyun[] = {
    {"a", "啊"},    {"ia", "啊"},   {"ua", "啊"},
    {"o", "喔"},    {"io", "喔"},   {"uo", "喔"},
    {"e", "鹅"},    {"ie", "鹅"},   {"üe", "鹅"},   {"ê", "鹅"},
    {"ai", "哀"},   {"uai", "哀"},
    {"ei", "欸"},   {"ui", "欸"},
    {"ao", "熬"},   {"iao", "熬"},
    {"ou", "欧"},   {"iu", "欧"},
    {"an", "安"},   {"ian", "安"},  {"uan", "安"},  {"üan", "安"},
    {"en", "恩"},   {"in", "恩"},   {"un", "恩"},   {"ün", "恩"},   {"m", "恩"}, {"n", "恩"},
    {"ang", "昂"},  {"iang", "昂"}, {"uang", "昂"},
    {"eng", "英"},  {"ing", "英"},  {"ueng", "英"}, {"ng", "英"},
    {"ong", "雍"},  {"iong", "雍"},
    {"i", "衣"},    {"-i", "衣"},
    {"ü", "迂"},
    {"er", "儿"},
    {"u", "乌"},
};

struct SchemeInfo {
    Scheme scheme;
    std::string_view id;
    std::string_view displayName;
    const GroupRow* rows;
    std::size_t rowCount;
};

// The Final scheme has no table: every final is its own group. The classical ones have no
// final groups at all: their tables are data files of characters.
constexpr SchemeInfo kSchemes[] = {
    {Scheme::Shisan, "shisan", "十三辙", kShisan, std::size(kShisan)},
    {Scheme::Xinyun, "xinyun", "中华新韵", kXinyun, std::size(kXinyun)},
    {Scheme::Tongyun, "tongyun", "中华通韵", kTongyun, std::size(kTongyun)},
    {Scheme::Final, "final", "同韵母", nullptr, 0},
    {Scheme::Pingshui, "pingshui", "平水韵", nullptr, 0},
    {Scheme::Cilin, "cilin", "词林正韵", nullptr, 0},
};

const SchemeInfo& info(Scheme scheme)
{
    return kSchemes[static_cast<int>(scheme)];
}

// Each scheme's table turned into the group id of every final id and the name of every
// group id; ids follow the order in which the groups first appear in the table.
struct Groups {
    std::array<int, kFinalCount> ofFinal{};
    std::vector<std::string_view> names;
};

Groups makeGroups(const SchemeInfo& scheme)
{
    Groups groups;
    groups.ofFinal.fill(-1);
    if (isClassical(scheme.scheme))
        return groups;
    if (!scheme.rows) {
        for (int id = 0; id < kFinalCount; ++id) {
            groups.ofFinal[id] = id;
            groups.names.push_back(kFinals[id].final);
        }
        return groups;
    }
    for (std::size_t i = 0; i < scheme.rowCount; ++i) {
        const GroupRow& row = scheme.rows[i];
        int group = 0;
        while (group < static_cast<int>(groups.names.size()) && groups.names[group] != row.group)
            ++group;
        if (group == static_cast<int>(groups.names.size()))
            groups.names.push_back(row.group);
        const int final = finalId(row.final);
        if (final >= 0)
            groups.ofFinal[final] = group;
    }
    return groups;
}

const Groups& groups(Scheme scheme)
{
    static const std::array<Groups, std::size(kSchemes)> all = {
        makeGroups(kSchemes[0]), makeGroups(kSchemes[1]), makeGroups(kSchemes[2]),
        makeGroups(kSchemes[3]), makeGroups(kSchemes[4]), makeGroups(kSchemes[5])};
    return all[static_cast<int>(scheme)];
}

}  // namespace

std::optional<Scheme> schemeFromName(std::string_view name)
{
    for (const SchemeInfo& scheme : kSchemes)
        if (name == scheme.id || name == scheme.displayName)
            return scheme.scheme;
    return std::nullopt;
}

std::string_view schemeId(Scheme scheme)
{
    return info(scheme).id;
}

std::string_view schemeDisplayName(Scheme scheme)
{
    return info(scheme).displayName;
}

const std::vector<Scheme>& allSchemes()
{
    static const std::vector<Scheme> schemes = {Scheme::Shisan, Scheme::Xinyun, Scheme::Tongyun, Scheme::Final,
                                                Scheme::Pingshui, Scheme::Cilin};
    return schemes;
}

bool isClassical(Scheme scheme)
{
    return scheme == Scheme::Pingshui || scheme == Scheme::Cilin;
}

int rhymeGroupIdOfFinal(Scheme scheme, int final)
{
    if (final < 0 || final >= kFinalCount)
        return -1;
    return groups(scheme).ofFinal[final];
}

std::string_view rhymeGroupName(Scheme scheme, int groupId)
{
    const std::vector<std::string_view>& names = groups(scheme).names;
    if (groupId < 0 || groupId >= static_cast<int>(names.size()))
        return {};
    return names[groupId];
}

int rhymeGroupCount(Scheme scheme)
{
    return static_cast<int>(groups(scheme).names.size());
}

int rhymeGroupId(Scheme scheme, const Syllable& syllable)
{
    return rhymeGroupIdOfFinal(scheme, finalId(syllable.final));
}

std::string_view rhymeGroup(Scheme scheme, const Syllable& syllable)
{
    return rhymeGroupName(scheme, rhymeGroupId(scheme, syllable));
}

}  // namespace rhymes
