// Reading the input: full-width forms, tones given twice, each character's readings combined,
// and traditional characters read as simplified where the lexicon lacks them.

#include "rhymes/internal/queryparts.h"
#include "rhymes/traditional.h"
#include "rhymes/utf8.h"

#include <algorithm>

namespace rhymes::internal {

namespace {

bool isToneDigit(char c)
{
    return c >= '0' && c <= '5';
}

bool isKnown(const Lexicon& lexicon, std::string_view character)
{
    return !lexicon.readingsOf(character).empty();
}

}  // namespace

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

// The word with the characters the lexicon lacks read as simplified. A character it knows stays
// as typed, traditional or not: 乾 is qián, and 爇 is a character of its own, though the
// conversion makes them 干 and 𦶟. A whole word the lexicon knows after the conversion keeps the
// conversion's reading of the phrase (乾淨 -> 干净).
std::string simplifiedWhereUnknown(const Lexicon& lexicon, const std::string& word)
{
    const std::vector<std::string_view> characters = utf8::characters(word);
    if (std::all_of(characters.begin(), characters.end(),
                    [&lexicon](std::string_view character) { return isKnown(lexicon, character); }))
        return word;
    std::string whole = toSimplified(word);
    if (whole != word && !lexicon.readingsOf(whole).empty())
        return whole;
    std::string simplified;
    for (const std::string_view character : characters)
        simplified += isKnown(lexicon, character) ? std::string(character) : toSimplified(character);
    return simplified;
}

}  // namespace rhymes::internal
