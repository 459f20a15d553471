#include "rhymes/query.h"

#include "rhymes/utf8.h"

#include <algorithm>
#include <array>
#include <unordered_set>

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

// Full-width ASCII as an input method in full-width mode types it, and the ideographic space,
// as their ASCII forms: ｇｕａｎｇ１ is guang1.
std::string narrowed(std::string_view input)
{
    std::string out;
    out.reserve(input.size());
    for (std::size_t position = 0; position < input.size();) {
        const std::size_t start = position;
        const char32_t codePoint = utf8::next(input, position);
        if (codePoint >= 0xFF01 && codePoint <= 0xFF5E)
            out += static_cast<char>(codePoint - 0xFF01 + 0x21);
        else if (codePoint == 0x3000)
            out += ' ';
        else
            out += input.substr(start, position - start);
    }
    return out;
}

bool isAsciiAlphanumeric(std::string_view character)
{
    if (character.size() != 1)
        return false;
    const char c = character[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isToneDigit(char c)
{
    return c >= '0' && c <= '5';
}

// guāng1: the syllable before the digit already has its tone from a mark. Split as run-together
// pinyin it would read as guā ng1, which nobody meant.
bool givesToneTwice(std::string_view input)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i <= input.size(); ++i) {
        if (i < input.size() && !isToneDigit(input[i]))
            continue;
        if (i < input.size() && i > start) {
            const std::string_view before = input.substr(start, i - start);
            std::size_t from = before.find_last_of(" \t'0123456789");
            from = from == std::string_view::npos ? 0 : from + 1;
            // No syllable is longer than this, so a long run costs no more than a short one.
            constexpr std::size_t longestSyllable = 16;
            from = std::max(from, before.size() > longestSyllable ? before.size() - longestSyllable : 0);
            for (std::size_t cut = from; cut < before.size(); ++cut) {
                const std::optional<Syllable> marked = parseSyllable(before.substr(cut));
                if (marked && marked->tone != 0)
                    return true;
            }
        }
        start = i + 1;
    }
    return false;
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
        if (!query.includeTagged && lexicon.tags(entry).hasAny(kHiddenByDefault)) {
            ++reading.hiddenTagged;
            continue;
        }
        ++reading.total;
        if (query.limit == 0 || kept.size() < query.limit)
            kept.push_back(entry);
    }
    lexicon.entriesAt(kept, reading.matches);
    return reading;
}

Answer answer(const Lexicon& lexicon, std::string_view input, const Query& query)
{
    Answer result;
    result.input = std::string(input);
    const std::string typed = narrowed(input);
    std::vector<std::vector<Syllable>> readings;
    if (looksLikePinyin(typed)) {
        if (std::optional<std::vector<Syllable>> pinyin = parsePinyin(typed))
            readings.push_back(std::move(*pinyin));
        else
            result.badPinyin = true;
        result.toneTwice = givesToneTwice(typed);
        if (result.toneTwice) {
            result.badPinyin = true;
            readings.clear();
        }
    } else {
        std::string word;
        std::vector<std::string_view> characters;
        bool latin = false;
        for (const std::string_view character : utf8::characters(typed)) {
            if (!isBlank(character)) {
                word += character;
                characters.push_back(character);
                latin = latin || isAsciiAlphanumeric(character);
            }
        }
        readings = lexicon.readingsOf(word);
        if (readings.empty() && latin) {
            result.mixedScript = true;
        } else if (readings.empty() && !characters.empty()) {
            std::vector<std::vector<std::vector<Syllable>>> perCharacter;
            // A set, not a search of the list: a pasted page of unknown characters stays linear.
            std::unordered_set<std::string_view> seen;
            for (const std::string_view character : characters) {
                std::vector<std::vector<Syllable>> own = lexicon.readingsOf(character);
                if (own.empty()) {
                    if (seen.insert(character).second)
                        result.unknown.emplace_back(character);
                } else if (result.unknown.empty()) {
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
