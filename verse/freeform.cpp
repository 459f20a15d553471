/*
 * Finds which lines of a free-form poem rhyme: each line names its last character's groups, joins
 * the chain of the nearest earlier line in its stanza (at most kChainReach back) that shares a
 * group, and chains get letters in order of first appearance.
 */
#include "verse/freeform.h"

#include <algorithm>

namespace verse {

namespace {

bool share(const std::vector<int>& first, const std::vector<int>& second)
{
    for (const int group : first)
        if (std::find(second.begin(), second.end(), group) != second.end())
            return true;
    return false;
}

// The groups of the character fromEnd places before the line's end (0 is the last); null when the
// line is too short or that character has no facts.
const std::vector<int>* groupsAt(const LineFacts& line, std::size_t fromEnd)
{
    if (fromEnd >= line.facts.size() || !line.facts[line.facts.size() - 1 - fromEnd])
        return nullptr;
    return &line.facts[line.facts.size() - 1 - fromEnd]->groups;
}

// The final syllables the two lines rhyme on, place by place from the end, up to four.
int sharedSyllables(const LineFacts& first, const LineFacts& second)
{
    int shared = 0;
    // Stops at the first place where either line lacks groups or they share none; from chainLines
    // the last place always shares, so the count is 1 to 4.
    for (std::size_t fromEnd = 0; fromEnd < 4; ++fromEnd) {
        const std::vector<int>* a = groupsAt(first, fromEnd);
        const std::vector<int>* b = groupsAt(second, fromEnd);
        if (!a || !b || !share(*a, *b))
            break;
        ++shared;
    }
    return shared;
}

}  // namespace

void chainLines(const std::vector<LineFacts>& facts, const CharacterReader& reader, std::vector<Line>& lines)
{
    const std::size_t count = std::min(facts.size(), lines.size());
    std::vector<int> chain(count, -1);
    std::vector<int> members;
    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<int>* groups = groupsAt(facts[i], 0);
        if (groups)
            for (const int group : *groups)
                lines[i].groups.push_back(reader.groupName(group));
        if (!groups || groups->empty())
            continue;
        for (std::size_t back = 1; back <= static_cast<std::size_t>(kChainReach) && back <= i; ++back) {
            const std::size_t j = i - back;
            if (facts[j].stanza != facts[i].stanza)
                break;
            const std::vector<int>* before = groupsAt(facts[j], 0);
            if (before && share(*groups, *before)) {
                if (chain[j] < 0) {
                    chain[j] = static_cast<int>(members.size());
                    members.push_back(1);
                }
                chain[i] = chain[j];
                ++members[static_cast<std::size_t>(chain[i])];
                lines[i].sharedSyllables = sharedSyllables(facts[i], facts[j]);
                break;
            }
        }
    }
    // Letters go to the chains in the order their first lines come.
    std::vector<char> letters(members.size(), 0);
    char next = 'A';
    for (std::size_t i = 0; i < count; ++i) {
        if (chain[i] < 0)
            continue;
        char& letter = letters[static_cast<std::size_t>(chain[i])];
        if (letter == 0) {
            letter = next;
            // After 'Z' come 'a' to 'z'; every further chain then gets 'z' too.
            next = next == 'Z' ? 'a' : (next == 'z' ? 'z' : static_cast<char>(next + 1));
        }
        lines[i].chain = letter;
        lines[i].rhymePosition = true;
    }
}

}  // namespace verse
