/*
 * Turns modern tones and typed pattern marks into the ToneClass bit set, and checks a word's
 * classes against a pattern place by place. parsePattern reads the marks that toneClassMark and
 * patternText write back, so a parsed pattern prints as 平仄中 whatever case or letters were typed.
 * fitsPattern rests on fits, so Both on either side matches any place.
 */
#include "rhymes/pattern.h"

#include "rhymes/utf8.h"

namespace rhymes {

ToneClass toneClassOfTone(int tone)
{
    // Tone 0 (neutral or toneless) and any value outside 1 to 4 fall through to Both, so such a
    // syllable never fails a place.
    if (tone == 1 || tone == 2)
        return ToneClass::Ping;
    if (tone == 3 || tone == 4)
        return ToneClass::Ze;
    return ToneClass::Both;
}

std::optional<std::vector<ToneClass>> parsePattern(std::string_view text)
{
    std::vector<ToneClass> pattern;
    // One place for each UTF-8 character: "平z中" gives Ping, Ze, Both. Any other character, a space
    // included, refuses the whole pattern.
    for (const std::string_view character : utf8::characters(text)) {
        if (character == "平" || character == "p" || character == "P")
            pattern.push_back(ToneClass::Ping);
        else if (character == "仄" || character == "z" || character == "Z")
            pattern.push_back(ToneClass::Ze);
        else if (character == "中" || character == "x" || character == "X")
            pattern.push_back(ToneClass::Both);
        else
            return std::nullopt;
    }
    if (pattern.empty())
        return std::nullopt;
    return pattern;
}

std::string_view toneClassMark(ToneClass toneClass)
{
    switch (toneClass) {
    case ToneClass::Ping:
        return "平";
    case ToneClass::Ze:
        return "仄";
    case ToneClass::Both:
        return "中";
    // None has no mark, so patternText appends nothing for it and the text comes out shorter than
    // the classes.
    case ToneClass::None:
        break;
    }
    return {};
}

std::string patternText(const std::vector<ToneClass>& classes)
{
    std::string text;
    for (const ToneClass place : classes)
        text += toneClassMark(place);
    return text;
}

bool fitsPattern(const std::vector<ToneClass>& classes, const std::vector<ToneClass>& pattern)
{
    if (classes.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (!fits(classes[i], pattern[i]))
            return false;
    return true;
}

}  // namespace rhymes
