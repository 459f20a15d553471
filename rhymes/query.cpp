#include "rhymes/query.h"

#include "rhymes/finals.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <array>
#include <functional>

namespace rhymes {

namespace {

struct ToneFilterName {
    ToneFilter filter;
    std::string_view name;
};

constexpr ToneFilterName kToneFilters[] = {
    {ToneFilter::Any, "any"}, {ToneFilter::Last, "last"}, {ToneFilter::All, "all"},
    {ToneFilter::Ping, "ping"}, {ToneFilter::Ze, "ze"},
};

int comparedSyllables(const std::vector<Syllable>& pinyin, const Query& query)
{
    const int available = std::min(static_cast<int>(pinyin.size()), kMaxComparedSyllables);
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

bool isBlank(std::string_view character)
{
    return character == " " || character == "\t" || character == "\xE3\x80\x80";  // U+3000
}

// Each character's readings combined, the first character's varying slowest, so the most
// frequent reading of every character comes first.
std::vector<std::vector<Syllable>> combine(const std::vector<std::vector<std::vector<Syllable>>>& perCharacter)
{
    std::vector<std::vector<Syllable>> result;
    std::vector<std::size_t> choice(perCharacter.size(), 0);
    while (result.size() < kMaxReadings) {
        std::vector<Syllable> reading;
        for (std::size_t i = 0; i < perCharacter.size(); ++i)
            reading.insert(reading.end(), perCharacter[i][choice[i]].begin(), perCharacter[i][choice[i]].end());
        if (std::find(result.begin(), result.end(), reading) == result.end())
            result.push_back(std::move(reading));
        std::size_t position = perCharacter.size();
        while (position > 0) {
            --position;
            if (++choice[position] < perCharacter[position].size())
                break;
            choice[position] = 0;
            if (position == 0)
                return result;
        }
        if (perCharacter.empty())
            break;
    }
    return result;
}

}  // namespace

std::optional<ToneFilter> toneFilterFromName(std::string_view name)
{
    for (const ToneFilterName& row : kToneFilters)
        if (row.name == name)
            return row.filter;
    return std::nullopt;
}

std::string_view toneFilterName(ToneFilter filter)
{
    for (const ToneFilterName& row : kToneFilters)
        if (row.filter == filter)
            return row.name;
    return {};
}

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

    // The lexicon's lists are by the last two finals, best first: they give the candidates in
    // order, and the count of all matches without a look at each when nothing else is compared.
    const int last = compared - 1;
    const auto finalsOf = [&query](int group) {
        std::vector<int> finals;
        for (int final = 0; final < kFinalCount; ++final)
            if (rhymeGroupIdOfFinal(query.scheme, final) == group)
                finals.push_back(final);
        return finals;
    };
    const std::vector<int> lastFinals = finalsOf(groups[last]);
    const std::vector<int> finalsBefore = compared >= 2 ? finalsOf(groups[last - 1]) : std::vector<int>();
    std::function<bool(const Lexicon::Tail&)> matches;
    if (compared > 2 || query.length > 0 || query.tone != ToneFilter::Any) {
        // tail.finals and tail.tones count from the end: syllable k of the compared ones is
        // compared - 1 - k from the last.
        matches = [&](const Lexicon::Tail& tail) {
            if (tail.syllables < compared || (query.length > 0 && tail.characters != query.length))
                return false;
            for (int k = 0; k + 2 < compared; ++k)
                if (rhymeGroupIdOfFinal(query.scheme, tail.finals[compared - 1 - k]) != groups[k])
                    return false;
            const int lastTone = tail.tones[0];
            switch (query.tone) {
            case ToneFilter::Any:
                return true;
            case ToneFilter::Last:
                return lastTone == tones[last];
            case ToneFilter::All:
                for (int k = 0; k < compared; ++k)
                    if (tail.tones[compared - 1 - k] != tones[k])
                        return false;
                return true;
            case ToneFilter::Ping:
                return lastTone == 1 || lastTone == 2;
            case ToneFilter::Ze:
                return lastTone == 3 || lastTone == 4;
            }
            return false;
        };
    }
    reading.total = lexicon.findEndings(lastFinals, finalsBefore, matches, query.limit, reading.matches);
    return reading;
}

Answer answer(const Lexicon& lexicon, std::string_view input, const Query& query)
{
    Answer result;
    result.input = std::string(input);
    std::vector<std::vector<Syllable>> readings;
    if (looksLikePinyin(input)) {
        if (std::optional<std::vector<Syllable>> pinyin = parsePinyin(input))
            readings.push_back(std::move(*pinyin));
        else
            result.badPinyin = true;
    } else {
        std::string word;
        std::vector<std::string_view> characters;
        for (const std::string_view character : utf8::characters(input)) {
            if (!isBlank(character)) {
                word += character;
                characters.push_back(character);
            }
        }
        readings = lexicon.readingsOf(word);
        if (readings.empty() && !characters.empty()) {
            std::vector<std::vector<std::vector<Syllable>>> perCharacter;
            for (const std::string_view character : characters) {
                std::vector<std::vector<Syllable>> own = lexicon.readingsOf(character);
                if (own.empty()) {
                    if (std::find(result.unknown.begin(), result.unknown.end(), character) == result.unknown.end())
                        result.unknown.emplace_back(character);
                } else {
                    perCharacter.push_back(std::move(own));
                }
            }
            if (result.unknown.empty())
                readings = combine(perCharacter);
        }
    }
    for (const std::vector<Syllable>& pinyin : readings) {
        if (lacksComparedTone(pinyin, comparedSyllables(pinyin, query), query.tone))
            result.toneMissing = true;
        result.readings.push_back(answerReading(lexicon, pinyin, query));
    }
    return result;
}

}  // namespace rhymes
