#include "verse/rhyme.h"

#include "rhymes/utf8.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace verse {

using rhymes::ToneClass;

namespace {

// 孤雁出群's neighbours, one row a family of groups a first line may borrow from (王力). Under
// 平水韵 a group is named by its last character (上平一东 → 东); 词林正韵 has already merged most
// of these families into one part, and what it keeps apart are the parts that split 灰 and 元.
constexpr std::string_view kPingshuiNeighbours[] = {
    "东冬", "支微", "鱼虞", "佳灰", "真文元寒删先", "萧肴豪", "庚青蒸", "覃盐咸",
};
constexpr std::string_view kCilinNeighbours[][2] = {
    {"第三部平声", "第五部平声"},
    {"第六部平声", "第七部平声"},
};

std::string_view lastCharacter(std::string_view text)
{
    std::string_view last;
    return rhymes::utf8::lastCharacters(text, &last, 1) == 1 ? last : std::string_view();
}

}  // namespace

std::vector<int> levelGroups(const CharacterFacts& facts, const CharacterReader& reader)
{
    std::vector<int> groups;
    for (const int group : facts.groups)
        if (rhymes::fits(reader.groupClass(group), ToneClass::Ping))
            groups.push_back(group);
    return groups;
}

bool neighbouringGroups(const CharacterReader& reader, int first, int second)
{
    if (first == second || first < 0 || second < 0)
        return false;
    const std::string a = reader.groupName(first), b = reader.groupName(second);
    if (reader.scheme() == rhymes::Scheme::Pingshui) {
        if (reader.groupClass(first) != ToneClass::Ping || reader.groupClass(second) != ToneClass::Ping)
            return false;
        const std::string_view endA = lastCharacter(a), endB = lastCharacter(b);
        for (const std::string_view family : kPingshuiNeighbours)
            if (family.find(endA) != std::string_view::npos && family.find(endB) != std::string_view::npos)
                return true;
        return false;
    }
    if (reader.scheme() == rhymes::Scheme::Cilin) {
        for (const auto& pair : kCilinNeighbours)
            if ((pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a))
                return true;
    }
    return false;
}

RhymeCheck checkRhymes(const std::vector<LineFacts>& lines, const CharacterReader& reader)
{
    RhymeCheck check;
    check.rhymePosition.assign(lines.size(), false);
    check.ok.assign(lines.size(), true);
    const auto lastFacts = [&](std::size_t i) -> const CharacterFacts* {
        return lines[i].facts.empty() ? nullptr : lines[i].facts.back();
    };
    const auto groupsAt = [&](std::size_t i) {
        const CharacterFacts* facts = lastFacts(i);
        return facts ? levelGroups(*facts, reader) : std::vector<int>();
    };

    // The group most rhyme places share: the even lines', and line 1's when it may end on 平; a
    // tie goes to the earlier line's, as the poem sets it.
    std::vector<std::pair<int, int>> counts;  // group, lines
    std::vector<std::size_t> counted;
    if (!lines.empty() && lastFacts(0) && rhymes::fits(lastFacts(0)->toneClass, ToneClass::Ping))
        counted.push_back(0);
    for (std::size_t i = 1; i < lines.size(); i += 2)
        counted.push_back(i);
    for (const std::size_t i : counted)
        for (const int group : groupsAt(i)) {
            auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == group; });
            if (found == counts.end())
                counts.emplace_back(group, 1);
            else
                ++found->second;
        }
    int best = 0;
    for (const auto& [group, count] : counts)
        if (count > best) {
            best = count;
            check.group = group;
        }

    const std::string groupName = check.group >= 0 ? reader.groupName(check.group) : std::string();
    const auto lastPlace = [&](std::size_t i) { return static_cast<int>(lines[i].characters.size()); };
    const auto outOfRhyme = [&](std::size_t i, const std::vector<int>& groups) {
        const std::string& character = lines[i].characters.back();
        std::string message = "出韵: " + character
            + (groups.empty() ? " is in no 平 group" : " is in " + reader.groupNames(groups));
        message += check.group >= 0 ? ", not in the poem's rhyme " + groupName : "";
        check.faults.push_back({Kind::Rhyme, lines[i].number, lastPlace(i), std::move(message), {}});
        check.ok[i] = false;
    };

    if (!lines.empty()) {
        const std::vector<int> groups = groupsAt(0);
        const CharacterFacts* facts = lastFacts(0);
        if (check.group >= 0 && contains(groups, check.group)) {
            check.firstRhymes = true;
        } else if (facts && facts->toneClass == ToneClass::Ping) {
            // A first line ending 平 rhymes; in a neighbouring group it is 孤雁出群, else out of rhyme.
            check.firstRhymes = true;
            const auto neighbour = std::find_if(groups.begin(), groups.end(),
                                                [&](int group) { return neighbouringGroups(reader, group, check.group); });
            if (neighbour != groups.end())
                check.notes.push_back({Kind::NeighbourRhyme, lines[0].number, lastPlace(0),
                                       "孤雁出群: the first line rhymes " + lines[0].characters.back() + " in "
                                           + reader.groupName(*neighbour) + ", the neighbour of the poem's " + groupName,
                                       {}});
            else
                outOfRhyme(0, groups);
        }
        check.rhymePosition[0] = check.firstRhymes;
    }
    for (std::size_t i = 1; i < lines.size(); i += 2) {
        check.rhymePosition[i] = true;
        const std::vector<int> groups = groupsAt(i);
        if (check.group < 0 || !contains(groups, check.group))
            outOfRhyme(i, groups);
    }

    // 重韵: the same character on the rhyme twice; the later one is the fault. A character out of
    // rhyme has its fault already.
    std::unordered_set<std::string> used;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!check.rhymePosition[i] || !check.ok[i] || lines[i].characters.empty())
            continue;
        const std::string& character = lines[i].characters.back();
        if (!used.insert(character).second)
            check.faults.push_back({Kind::RepeatedRhyme, lines[i].number, lastPlace(i),
                                    "重韵: " + character + " is already a rhyme of an earlier line", {}});
    }
    return check;
}

}  // namespace verse
