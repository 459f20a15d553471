/*
 * Small lookups for the report's wording: English ordinals, which kinds are faults rather than
 * notes, each kind's name, and the form a name picks.
 */
#include "verse/check.h"
#include "verse/wording.h"

namespace verse {

std::string ordinal(int number)
{
    const int lastTwo = number % 100;
    const char* suffix = "th";
    // 11, 12 and 13 (also 111, 212) take "th"; otherwise the last digit decides, so 21 gives
    // "21st" and 112 gives "112th".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (number % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        default: break;
        }
    }
    return std::to_string(number) + suffix;
}

bool isFault(Kind kind)
{
    switch (kind) {
    case Kind::Rescue:
    case Kind::Heteronym:
    case Kind::NeighbourRhyme:
    case Kind::ThreeZe:
        return false;
    // Every other kind, Length and UnknownCharacter among them, counts as a fault.
    default:
        return true;
    }
}

std::string_view kindName(Kind kind)
{
    switch (kind) {
    case Kind::Tone: return "tone";
    case Kind::LonePing: return "lone-ping";
    case Kind::ThreePing: return "three-ping";
    case Kind::Sticking: return "sticking";
    case Kind::Opposition: return "opposition";
    case Kind::Rhyme: return "rhyme";
    case Kind::RepeatedRhyme: return "repeated-rhyme";
    case Kind::UnknownCharacter: return "unknown-character";
    case Kind::Length: return "length";
    case Kind::Rescue: return "rescue";
    case Kind::Heteronym: return "heteronym";
    case Kind::NeighbourRhyme: return "neighbour-rhyme";
    case Kind::ThreeZe: return "three-ze";
    }
    // An empty name for a value outside the listed kinds.
    return {};
}

std::optional<FormChoice> formChoiceFromName(std::string_view name)
{
    struct Named {
        std::string_view name;
        FormChoice form;
    };
    static constexpr Named kNames[] = {
        {"auto", FormChoice::Auto},   {"free", FormChoice::Free},   {"五绝", FormChoice::WuJue},
        {"七绝", FormChoice::QiJue},  {"五律", FormChoice::WuLu},   {"七律", FormChoice::QiLu},
        {"排律", FormChoice::PaiLu},  {"五言绝句", FormChoice::WuJue}, {"七言绝句", FormChoice::QiJue},
        {"五言律诗", FormChoice::WuLu}, {"七言律诗", FormChoice::QiLu}, {"五言排律", FormChoice::PaiLu},
        {"七言排律", FormChoice::PaiLu},
    };
    // Exact match only: long names pick the same forms as short ones, both 排律 names pick PaiLu,
    // anything else gives nullopt.
    for (const Named& named : kNames)
        if (named.name == name)
            return named.form;
    return std::nullopt;
}

}  // namespace verse
