#include "verse/regulated.h"

#include "verse/places.h"
#include "verse/wording.h"

#include <algorithm>

namespace verse {

using rhymes::ToneClass;

namespace {

constexpr ToneClass P = ToneClass::Ping;
constexpr ToneClass Z = ToneClass::Ze;
constexpr ToneClass X = ToneClass::Both;

ToneClass opposite(ToneClass toneClass)
{
    return toneClass == P ? Z : P;
}

bool isPing(ToneClass own)
{
    return own == P;
}

bool isZe(ToneClass own)
{
    return own == Z;
}

// The class of a line's own core, when its 2nd, 4th (and 6th) characters alternate around it as
// every regulated line's do: then a line against the couplet's rule is 失对 or 失粘 as a whole,
// not a fault at each place. Heteronyms fit either class; None when no class, or both, would do.
ToneClass ownCore(const std::vector<ToneClass>& own, std::size_t core)
{
    const auto fitsAround = [&](ToneClass coreClass) {
        for (std::size_t i = 1; i + 1 < own.size(); i += 2) {
            const bool same = (core > i ? core - i : i - core) % 4 == 0;
            if (!rhymes::fits(own[i], same ? coreClass : opposite(coreClass)))
                return false;
        }
        return true;
    };
    const bool ping = fitsAround(P), ze = fitsAround(Z);
    return ping == ze ? ToneClass::None : (ping ? P : Z);
}

struct LineCheck {
    const LineFacts& line;
    RegulatedLine& out;

    void fault(Kind kind, int place, ToneClass needed, std::string message)
    {
        out.faults.push_back({kind, line.number, place + 1, std::move(message), {}});
        out.needed.push_back(needed);
    }
    void note(Kind kind, int place, std::string message)
    {
        out.notes.push_back({kind, line.number, place < 0 ? 0 : place + 1, std::move(message), {}});
    }
    const std::string& at(int place) const { return line.characters[static_cast<std::size_t>(place)]; }
};

// The rules of one line of a known shape. rescuedByNext: the next line, of shape B, has 平 at
// its core's third place, which rescues a 仄 at this line's core third or fourth (对句相救).
void checkLine(const LineFacts& line, LineShape shape, bool rescuedByNext, RegulatedLine& out)
{
    const int length = static_cast<int>(line.own.size());
    const int k = length - 5;  // where the five-character core starts
    const std::vector<ToneClass>& own = line.own;
    out.expected = shapePattern(shape, length, true);
    const std::vector<ToneClass> strict = shapePattern(shape, length, false);
    LineCheck check{line, out};
    const PlaceCheck places = checkPlaces(own, out.expected);
    std::vector<int> handled;

    const int third = k + 2, fourth = k + 3;
    if (shape == LineShape::A && rescuedByNext) {
        if (isZe(own[static_cast<std::size_t>(fourth)])) {
            check.note(Kind::Rescue, fourth,
                       "拗: " + check.at(fourth) + " is 仄 where 平 belongs; the next line's 平 at its "
                           + ordinal(third + 1) + " character rescues it (对句相救)");
            handled.push_back(fourth);
        } else if (isZe(own[static_cast<std::size_t>(third)])) {
            check.note(Kind::Rescue, third,
                       "拗: " + check.at(third) + " is 仄 where 平 belongs; the next line's 平 at its "
                           + ordinal(third + 1) + " character rescues it (对句相救)");
        }
    }
    if (shape == LineShape::C && isPing(own[static_cast<std::size_t>(fourth)])
        && rhymes::fits(own[static_cast<std::size_t>(third)], Z)) {
        check.note(Kind::Rescue, fourth,
                   "特拗: " + check.at(third) + check.at(fourth) + " as 仄平 instead of 平仄, a form of its own ("
                       + std::string(length == 5 ? "平平仄平仄" : "仄仄平平仄平仄") + ")");
        handled.push_back(fourth);
    }
    if (shape == LineShape::B) {
        const ToneClass first = own[static_cast<std::size_t>(k)];
        const ToneClass thirdClass = own[static_cast<std::size_t>(third)];
        if (isZe(first) && isZe(thirdClass)) {
            check.fault(Kind::LonePing, k, P,
                        "孤平: with " + check.at(k) + " and " + check.at(third)
                            + " 仄, the line has one 平 besides its rhyme; make the " + ordinal(k + 1) + " (or the "
                            + ordinal(third + 1) + ") 平");
            handled.push_back(k);
        } else if (isZe(first) && isPing(thirdClass)) {
            check.note(Kind::Rescue, third,
                       "本句自救: " + check.at(k) + " is 仄, and " + check.at(third)
                           + " 平 in the same line keeps it from 孤平 ("
                           + std::string(length == 5 ? "仄平平仄平" : "仄仄仄平平仄平") + ")");
        }
    }
    const bool endsPing = shape == LineShape::B || shape == LineShape::D;
    const auto tail = [&](ToneClass toneClass) {
        return own[static_cast<std::size_t>(length - 3)] == toneClass && own[static_cast<std::size_t>(length - 2)] == toneClass
            && own[static_cast<std::size_t>(length - 1)] == toneClass;
    };
    if (endsPing && tail(P)) {
        check.fault(Kind::ThreePing, length - 3, Z,
                    "三平尾: " + check.at(length - 3) + check.at(length - 2) + check.at(length - 1)
                        + " ends the line on three 平; the " + ordinal(length - 2) + " character should be 仄");
        handled.push_back(length - 3);
    }
    // A note may rest on one heteronym's 仄 (石不转), not on two, which are more often 平.
    const auto mayEndZe = [&] {
        int heteronyms = 0;
        for (int i = length - 3; i < length; ++i) {
            if (!rhymes::fits(own[static_cast<std::size_t>(i)], Z))
                return false;
            heteronyms += own[static_cast<std::size_t>(i)] == X;
        }
        return heteronyms <= 1;
    };
    if (!endsPing && mayEndZe()) {
        std::string reading;
        for (int i = length - 3; i < length; ++i)
            if (own[static_cast<std::size_t>(i)] == X)
                reading = " (with " + check.at(i) + " read as 仄)";
        check.note(Kind::ThreeZe, length - 3,
                   "三仄尾: " + check.at(length - 3) + check.at(length - 2) + check.at(length - 1)
                       + " ends the line on three 仄" + reading + ", which is common and allowed");
    }

    for (const int place : places.misfits) {
        if (std::find(handled.begin(), handled.end(), place) != handled.end())
            continue;
        const ToneClass needed = strict[static_cast<std::size_t>(place)];
        std::string message = "the " + ordinal(place + 1) + " character " + check.at(place) + " is "
            + std::string(rhymes::toneClassMark(own[static_cast<std::size_t>(place)])) + " where the line ("
            + rhymes::patternText(strict) + ") needs " + std::string(rhymes::toneClassMark(needed));
        if (place == length - 1)
            message += endsPing ? ": a rhyming line ends 平" : ": a line that does not rhyme ends 仄";
        check.fault(Kind::Tone, place, needed, std::move(message));
    }
    for (const int place : places.unknown)
        check.fault(Kind::UnknownCharacter, place, out.expected[static_cast<std::size_t>(place)],
                    "no reading of " + check.at(place) + " is known, so its 平仄 is not checked");
    for (const int place : places.heteronyms) {
        const CharacterFacts* facts = line.facts[static_cast<std::size_t>(place)];
        check.note(Kind::Heteronym, place,
                   check.at(place) + " is read both ways (" + (facts ? facts->readings : std::string()) + "); here it is "
                       + std::string(rhymes::toneClassMark(strict[static_cast<std::size_t>(place)])));
    }
}

}  // namespace

LineShape lineShape(bool secondPing, bool endsPing)
{
    if (secondPing)
        return endsPing ? LineShape::B : LineShape::C;
    return endsPing ? LineShape::D : LineShape::A;
}

std::vector<ToneClass> shapePattern(LineShape shape, int length, bool loose)
{
    std::vector<ToneClass> core;
    switch (shape) {
    case LineShape::A: core = {Z, Z, P, P, Z}; break;
    case LineShape::B: core = {P, P, Z, Z, P}; break;
    case LineShape::C: core = {P, P, P, Z, Z}; break;
    case LineShape::D: core = {Z, Z, Z, P, P}; break;
    }
    if (loose) {
        core[0] = X;
        core[2] = X;
    }
    if (length != 7)
        return core;
    const ToneClass before = opposite(shapePattern(shape, 5, false)[1]);
    std::vector<ToneClass> line{loose ? X : before, before};
    line.insert(line.end(), core.begin(), core.end());
    return line;
}

RegulatedPoem checkRegulated(const std::vector<LineFacts>& lines, int length, bool firstRhymes)
{
    RegulatedPoem poem;
    poem.lines.resize(lines.size());
    const int core = length - 4;  // the 0-based place of the core's second character
    const auto fitsLength = [&](std::size_t i) { return static_cast<int>(lines[i].own.size()) == length; };
    const auto definite = [](ToneClass toneClass) { return toneClass == P || toneClass == Z; };

    // The pattern is named by line 1; where its second character is of both classes or unknown,
    // the line after it tells by 对.
    bool corePing = true;
    bool found = false;
    for (std::size_t i = 0; i < lines.size() && i < 4 && !found; ++i) {
        if (!fitsLength(i) || !definite(lines[i].own[static_cast<std::size_t>(core)]))
            continue;
        corePing = lines[i].own[static_cast<std::size_t>(core)] == P;
        // Lines 1-2 are opposite, 2-3 alike, 3-4 opposite: lines 2 and 3 have the other class.
        if (i == 1 || i == 2)
            corePing = !corePing;
        found = true;
    }

    // Whether a line keeps to a shape after all, by 拗救 or 特拗 or a heteronym's other reading.
    const auto keepsShape = [&](std::size_t i, bool corePingHere) {
        const bool endsPing = i % 2 == 1 || (i == 0 && firstRhymes);
        const LineShape shape = lineShape(corePingHere, endsPing);
        const bool rescued = shape == LineShape::A && i + 1 < lines.size() && fitsLength(i + 1)
            && rhymes::fits(lines[i + 1].own[static_cast<std::size_t>(length - 3)], P);
        RegulatedLine scratch;
        checkLine(lines[i], shape, rescued, scratch);
        return std::all_of(scratch.faults.begin(), scratch.faults.end(),
                           [](const Finding& fault) { return fault.kind == Kind::UnknownCharacter; });
    };

    // cores: the pattern the next line follows; shapes: the one each line is checked by, its own
    // where it is 失粘 or 失对 as a whole, so that its places are not faults again.
    std::vector<bool> cores(lines.size());
    std::vector<bool> shapes(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool expectedCore = corePing;
        if (i > 0)
            expectedCore = i % 2 == 1 ? !cores[i - 1] : cores[i - 1];
        cores[i] = expectedCore;
        shapes[i] = expectedCore;
        if (i == 0 || !fitsLength(i))
            continue;
        const ToneClass actual = ownCore(lines[i].own, static_cast<std::size_t>(core));
        if (actual != ToneClass::None && (actual == P) != expectedCore && !keepsShape(i, expectedCore)) {
            const bool sticking = i % 2 == 0;
            const LineFacts& before = lines[i - 1];
            // The 2nd character's class in the pattern the line broke: the core's, or in a 七言
            // line the opposite.
            const ToneClass needed = (length == 5) == expectedCore ? P : Z;
            const std::string second = lines[i].characters[1];
            // Of the readings of a heteronym, the one that makes the line whole is the poet's.
            const std::string read = lines[i].own[1] == X
                ? " (read here as " + std::string(rhymes::toneClassMark(opposite(needed))) + ")"
                : std::string();
            std::string message = std::string(sticking ? "失粘" : "失对") + ": the line's 2nd character " + second
                + read + " should be " + std::string(rhymes::toneClassMark(needed))
                + (sticking ? ", like " : ", opposite ") + before.characters[1] + " in the line before";
            poem.lines[i].faults.push_back({sticking ? Kind::Sticking : Kind::Opposition,
                                            lines[i].number, 2, std::move(message), {}});
            poem.lines[i].needed.push_back(needed);
            // The lines after follow this one, so one slip is one fault, not one a line; unless
            // the next line keeps to the poem's pattern, and this one is the odd line out.
            const bool nextKeeps = i + 1 < lines.size() && fitsLength(i + 1)
                && definite(lines[i + 1].own[static_cast<std::size_t>(core)])
                && (lines[i + 1].own[static_cast<std::size_t>(core)] == P) == ((i + 1) % 2 == 1 ? !expectedCore : expectedCore);
            if (!nextKeeps)
                cores[i] = actual == P;
            shapes[i] = actual == P;
        }
    }

    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!fitsLength(i))
            continue;
        const bool endsPing = i % 2 == 1 || (i == 0 && firstRhymes);
        const LineShape shape = lineShape(shapes[i], endsPing);
        bool rescued = false;
        if (shape == LineShape::A && i % 2 == 0 && i + 1 < lines.size() && fitsLength(i + 1)
            && lineShape(shapes[i + 1], true) == LineShape::B)
            rescued = rhymes::fits(lines[i + 1].own[static_cast<std::size_t>(length - 3)], P);
        RegulatedLine& out = poem.lines[i];
        std::vector<Finding> coupletFaults = std::move(out.faults);
        std::vector<ToneClass> coupletNeeded = std::move(out.needed);
        out.faults.clear();
        out.needed.clear();
        checkLine(lines[i], shape, rescued, out);
        out.faults.insert(out.faults.begin(), coupletFaults.begin(), coupletFaults.end());
        out.needed.insert(out.needed.begin(), coupletNeeded.begin(), coupletNeeded.end());
    }

    const bool secondPing = length == 5 ? corePing : !corePing;
    poem.secondPing = secondPing;
    poem.base = std::string(secondPing ? "平起" : "仄起") + (firstRhymes ? "首句入韵" : "首句不入韵");
    return poem;
}

}  // namespace verse
