#include "rhymes/query.h"

#include "rhymes/utf8.h"

#include <algorithm>
#include <array>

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

    const int last = compared - 1;
    std::vector<std::uint32_t> kept;
    // What is known of each word met so far, by its first entry.
    enum WordState : std::uint8_t { Unseen, Kept, BeyondLimit, Hidden };
    std::vector<WordState> words(lexicon.size(), Unseen);
    std::size_t keptWords = 0;
    for (const std::uint32_t entry : lexicon.entriesEndingIn(query.scheme, groups[last])) {
        const Lexicon::Codes codes = lexicon.codes(entry);
        if (codes.size < compared || (query.length > 0 && codes.characters != query.length))
            continue;
        const int start = codes.size - compared;
        bool rhymes = true;
        for (int k = 0; k < last && rhymes; ++k)
            rhymes = rhymeGroupIdOfFinal(query.scheme, codes.finals[start + k]) == groups[k];
        if (!rhymes)
            continue;
        const int lastTone = codes.tones[codes.size - 1];
        switch (query.tone) {
        case ToneFilter::Any:
            break;
        case ToneFilter::Last:
            rhymes = lastTone == tones[last];
            break;
        case ToneFilter::All:
            for (int k = 0; k < compared && rhymes; ++k)
                rhymes = codes.tones[start + k] == tones[k];
            break;
        case ToneFilter::Ping:
            rhymes = lastTone == 1 || lastTone == 2;
            break;
        case ToneFilter::Ze:
            rhymes = lastTone == 3 || lastTone == 4;
            break;
        }
        if (!rhymes)
            continue;
        WordState& word = words[lexicon.firstOfWord(entry)];
        if (!query.includeTagged && lexicon.tags(entry).hasAny(kHiddenByDefault)) {
            if (word == Unseen) {
                ++reading.hiddenTagged;
                word = Hidden;
            }
            continue;
        }
        if (word == Unseen || word == Hidden) {
            // A word left out in one reading but not in another is shown, and counted so.
            if (word == Hidden)
                --reading.hiddenTagged;
            ++reading.total;
            word = query.limit == 0 || keptWords < query.limit ? Kept : BeyondLimit;
            keptWords += word == Kept;
        }
        if (word == Kept)
            kept.push_back(entry);
    }
    lexicon.entriesAt(kept, reading.matches);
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
