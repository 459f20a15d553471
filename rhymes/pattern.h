#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rhymes {

// The tone class of a character in verse: 平 (level) or 仄 (oblique), or both for a character
// read either way. A bit set, so a character fits a place when the two share a bit.
enum class ToneClass : std::uint8_t { None = 0, Ping = 1, Ze = 2, Both = 3 };

inline ToneClass operator|(ToneClass left, ToneClass right)
{
    return static_cast<ToneClass>(static_cast<std::uint8_t>(left) | static_cast<std::uint8_t>(right));
}

inline bool fits(ToneClass character, ToneClass place)
{
    return (static_cast<std::uint8_t>(character) & static_cast<std::uint8_t>(place)) != 0;
}

// The modern reading of the class: tones 1 and 2 are 平, 3 and 4 仄; a neutral or missing tone
// fits either.
ToneClass toneClassOfTone(int tone);

// "平仄中" or "pzx" (mixed and upper case too), one place a character; 中 (x) is either.
// nullopt for anything else or an empty pattern.
std::optional<std::vector<ToneClass>> parsePattern(std::string_view text);

// 平, 仄, or 中 for both; empty for None.
std::string_view toneClassMark(ToneClass toneClass);

// Whether each character's class fits its place in the pattern; classes of another length
// never do.
bool fitsPattern(const std::vector<ToneClass>& classes, const std::vector<ToneClass>& pattern);

// The marks of a pattern or of a word's classes, one a place: "仄平".
std::string patternText(const std::vector<ToneClass>& classes);

}  // namespace rhymes
