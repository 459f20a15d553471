// The answer under the modern schemes: the entries whose compared syllables' finals are in the
// input's groups, or near them, through the lexicon's one search.

#include "rhymes/finals.h"
#include "rhymes/internal/queryparts.h"
#include "rhymes/line.h"
#include "rhymes/near.h"

#include <algorithm>
#include <array>
#include <functional>

namespace rhymes {

using internal::comparedSyllables;
using internal::lacksComparedTone;
using internal::noBooks;

namespace {

// Whether a candidate's tones pass the filter, against the input's tones of the compared
// syllables; toneAt(k) is the candidate's tone of compared syllable k, the last at compared - 1.
template <typename ToneAt>
bool tonesFit(ToneFilter filter, const std::array<int, kMaxComparedSyllables>& tones, int compared, ToneAt toneAt)
{
    const int lastTone = toneAt(compared - 1);
    switch (filter) {
    case ToneFilter::Any:
        return true;
    case ToneFilter::Last:
        return lastTone == tones[compared - 1];
    case ToneFilter::All:
        for (int k = 0; k < compared; ++k)
            if (toneAt(k) != tones[k])
                return false;
        return true;
    case ToneFilter::Ping:
        return lastTone == 1 || lastTone == 2;
    case ToneFilter::Ze:
        return lastTone == 3 || lastTone == 4;
    }
    return true;
}

// The modern pattern check on the compact codes, building the entry only where its syllables
// and characters do not line up (erhua).
bool fitsModernPattern(const Lexicon& lexicon, std::uint32_t entry, const Lexicon::Codes& codes,
                       const Query& query)
{
    if (codes.characters != static_cast<int>(query.pattern.size()))
        return false;
    if (codes.size != codes.characters)
        return fitsPattern(toneClasses(lexicon.entry(entry), query.scheme, noBooks()), query.pattern);
    for (int i = 0; i < codes.size; ++i)
        if (!fits(toneClassOfTone(codes.tones[i]), query.pattern[static_cast<std::size_t>(i)]))
            return false;
    return true;
}

}  // namespace

namespace internal {

int comparedSyllables(const std::vector<Syllable>& pinyin, const Query& query)
{
    const int available = std::min(static_cast<int>(pinyin.size()), kMaxComparedSyllables);
    if (query.syllables == 0 && static_cast<int>(pinyin.size()) > kMaxComparedSyllables)
        return kLineComparedSyllables;
    return query.syllables > 0 ? std::min(query.syllables, available) : available;
}

// last and all compare tones, which toneless input does not have.
bool lacksComparedTone(const std::vector<Syllable>& pinyin, int compared, ToneFilter filter)
{
    if (filter == ToneFilter::Last)
        return pinyin.back().tone == 0;
    if (filter == ToneFilter::All)
        return std::any_of(pinyin.end() - compared, pinyin.end(), [](const Syllable& s) { return s.tone == 0; });
    return false;
}

}  // namespace internal

Reading answerReading(const Lexicon& lexicon, const std::vector<Syllable>& pinyin, const Query& query)
{
    Reading reading;
    reading.pinyin = pinyin;
    if (pinyin.empty())
        return reading;
    const int compared = comparedSyllables(pinyin, query);
    const std::size_t offset = pinyin.size() - static_cast<std::size_t>(compared);
    std::array<int, kMaxComparedSyllables> groups{};
    std::array<int, kMaxComparedSyllables> tones{};
    for (int k = 0; k < compared; ++k) {
        const Syllable& syllable = pinyin[offset + static_cast<std::size_t>(k)];
        groups[k] = rhymeGroupId(query.scheme, syllable);
        tones[k] = syllable.tone;
        reading.rhymes.emplace_back(rhymeGroupName(query.scheme, groups[k]));
        if (groups[k] < 0)
            return reading;
    }
    if (lacksComparedTone(pinyin, compared, query.tone))
        return reading;

    // The candidates: the entries whose compared syllables' finals are in the input's groups,
    // or in groups near them when near rhymes are asked; the lexicon's lists by the last two
    // finals give them best first, and the count of all matches without building them.
    const NearGroups near(query.scheme, query.near, query.merges);
    const auto finalsOf = [&query, &near](int group) {
        std::vector<int> finals;
        for (int final = 0; final < kFinalCount; ++final) {
            const int own = rhymeGroupIdOfFinal(query.scheme, final);
            if (own == group || (own >= 0 && near.near(own, group)))
                finals.push_back(final);
        }
        return finals;
    };
    const int last = compared - 1;
    Lexicon::Candidates candidates;
    candidates.lastFinals = finalsOf(groups[last]);
    for (int k = last - 1; k >= 0; --k)
        candidates.finalsBefore.push_back(finalsOf(groups[k]));
    candidates.nearToo = !near.empty();
    std::function<Lexicon::Fit(const Lexicon::Tail&)> fit;
    if (query.length > 0 || query.tone != ToneFilter::Any || !query.pattern.empty() || !near.empty()) {
        // tail.finals and tail.tones count from the end: syllable k of the compared ones is
        // compared - 1 - k from the last.
        fit = [&](const Lexicon::Tail& tail) {
            if (query.length > 0 && tail.characters != query.length)
                return Lexicon::Fit::None;
            if (!tonesFit(query.tone, tones, compared, [&tail, compared](int k) { return tail.tones[compared - 1 - k]; }))
                return Lexicon::Fit::None;
            Lexicon::Fit kind = Lexicon::Fit::Exact;
            for (int k = 0; k < compared && !near.empty(); ++k) {
                const int final = tail.finals[compared - 1 - k];
                const int group = final < 0 ? -1 : rhymeGroupIdOfFinal(query.scheme, final);
                if (group != groups[k])
                    kind = Lexicon::Fit::Near;
            }
            if (!query.pattern.empty() && !fitsModernPattern(lexicon, tail.entry(), lexicon.codes(tail.entry()), query))
                return Lexicon::Fit::None;
            return kind;
        };
    }
    Lexicon::Found found =
        lexicon.search(candidates, fit, query.limit, query.includeTagged ? Tags() : kHiddenByDefault, orderOf(query));
    reading.matches = std::move(found.matches);
    reading.nearShown = found.nearShown;
    reading.total = found.exactWords + found.nearWords;
    reading.nearTotal = found.nearWords;
    reading.hiddenTagged = found.leftOut;
    return reading;
}

}  // namespace rhymes
