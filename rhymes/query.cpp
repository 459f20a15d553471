// A query: the input read, its problems decided, and the answer of each reading, modern or
// classical.

#include "rhymes/query.h"

#include "rhymes/internal/queryparts.h"
#include "rhymes/line.h"
#include "rhymes/traditional.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <unordered_set>

namespace rhymes {

using namespace internal;

namespace {

// One row for each tone filter, so that toneFilterFromName and toneFilterName read the same table
// in both directions.
struct ToneFilterName {
    ToneFilter filter;
    std::string_view name;
};

constexpr ToneFilterName kToneFilters[] = {
    {ToneFilter::Any, "any"}, {ToneFilter::Last, "last"}, {ToneFilter::All, "all"},
    {ToneFilter::Ping, "ping"}, {ToneFilter::Ze, "ze"},
};

}  // namespace

namespace internal {

const RhymeBooks& noBooks()
{
    // Built once on the first call and shared: the modern path and the overload without books both
    // use this empty set.
    static const RhymeBooks books;
    return books;
}

}  // namespace internal

std::string_view rhymeCountName(int syllables)
{
    constexpr std::string_view kNames[] = {"单押", "双押", "三押", "四押"};
    // Index syllables - 1, so 1 gives 单押 and 2 gives 双押; a count outside 1 to
    // kMaxComparedSyllables has no name and gives an empty view.
    return syllables >= 1 && syllables <= kMaxComparedSyllables ? kNames[syllables - 1] : std::string_view();
}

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

Order orderOf(const Query& query)
{
    // An order the query leaves unset falls back to the scheme's: poetry under a book, lyrics
    // otherwise.
    return query.order ? *query.order : defaultOrder(query.scheme);
}

Answer answer(const Lexicon& lexicon, std::string_view input, const Query& query)
{
    return answer(lexicon, noBooks(), input, query);
}

Answer answer(const Lexicon& lexicon, const RhymeBooks& books, std::string_view input, const Query& query)
{
    Answer result;
    result.input = std::string(input);
    const std::string typed = narrowed(input);
    // The books have no near rhymes.
    result.nearAsked = !isClassical(query.scheme) && (query.near || !query.merges.empty());
    std::vector<std::vector<Syllable>> readings;
    // Typed pinyin has no characters, which the classical schemes need. When it cannot be parsed,
    // readings stay empty and BadPinyin stands, because the closing NoReading check only fires
    // with no problem set.
    if (looksLikePinyin(typed)) {
        if (isClassical(query.scheme)) {
            result.problem = Problem::NeedsCharacters;
            return result;
        }
        if (givesToneTwice(typed)) {
            result.problem = Problem::ToneTwice;
            return result;
        }
        if (std::optional<std::vector<Syllable>> pinyin = parsePinyin(typed))
            readings.push_back(std::move(*pinyin));
        else
            result.problem = Problem::BadPinyin;
    } else {
        std::string word = withoutPunctuation(typed);
        // A line: only its end rhymes, and only the end needs a reading. Four characters are a
        // line too when they are not a word (还能忘掉): an idiom is read whole.
        std::string end;
        const std::vector<std::string_view> all = utf8::characters(word);
        // Only input of at least kMaxComparedSyllables characters gets an end: its last kept
        // characters. For example, 还能忘掉 under a modern scheme with syllables 0 keeps the last
        // kLineComparedSyllables characters.
        if (static_cast<int>(all.size()) >= kMaxComparedSyllables) {
            // Under a book a line rhymes on its last character.
            const int kept = query.syllables > 0 ? query.syllables
                : isClassical(query.scheme)    ? 1
                                               : kLineComparedSyllables;
            for (auto character = all.end() - kept; character != all.end(); ++character)
                end += *character;
        }
        readings = lexicon.readingsOf(word);
        // The traditional whole is tried before falling back to the end. If its simplified form is
        // known, it is read whole and end is cleared, so the later fallback to the end no longer
        // fires.
        if (readings.empty() && !end.empty()) {
            std::string simplified = toSimplified(word);
            if (simplified != word && !lexicon.readingsOf(simplified).empty()) {
                result.simplified = simplified;
                word = std::move(simplified);
                readings = lexicon.readingsOf(word);
                end.clear();
            }
        }
        // The part compared is reported whenever the input is longer than the most syllables
        // compared, or whenever it has to be read by its end.
        if (static_cast<int>(all.size()) > kMaxComparedSyllables || (readings.empty() && !end.empty())) {
            result.compared = end;
            result.comparedSyllables = static_cast<int>(utf8::length(end));
        }
        // A long word the lexicon knows (an idiom, a name) is read whole, which settles its
        // polyphones; its last syllables are compared all the same. Any other line by its end.
        if (readings.empty() && !end.empty()) {
            word = std::move(end);
            readings = lexicon.readingsOf(word);
        }
        // Still unknown, whether whole or as its end: the form from simplifiedWhereUnknown is used
        // and recorded only when it differs from the word.
        if (readings.empty()) {
            std::string simplified = simplifiedWhereUnknown(lexicon, word);
            if (simplified != word) {
                result.simplified = simplified;
                word = std::move(simplified);
                readings = lexicon.readingsOf(word);
            }
        }
        const std::vector<std::string_view> characters = utf8::characters(word);
        // Classical answers are built by answerClassical from the characters; NoReading is set
        // only when it leaves no readings and no other problem.
        if (isClassical(query.scheme)) {
            if (!characters.empty())
                answerClassical(lexicon, books, word, characters, query, result);
            if (result.readings.empty() && result.problem == Problem::None)
                result.problem = Problem::NoReading;
            return result;
        }
        // Unknown input holding ASCII letters or digits is refused as a mix of pinyin and
        // characters, before any attempt to read each character on its own.
        if (readings.empty()
            && std::any_of(characters.begin(), characters.end(), [](std::string_view c) { return isAsciiAlphanumeric(c); })) {
            result.problem = Problem::MixedScript;
            return result;
        }
        if (readings.empty() && !characters.empty()) {
            std::vector<std::vector<std::vector<Syllable>>> perCharacter;
            // A set, not a search of the list: a pasted page of unknown characters stays linear.
            std::unordered_set<std::string_view> seen;
            // Once one character is unknown, no more readings are kept, but every further unknown
            // character is still listed, each once, in the order it first appears.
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
            else
                result.problem = Problem::UnknownCharacters;
        }
    }
    // Each reading is answered even when its compared tones are missing; ToneMissing is only set
    // when no earlier problem was, so the first problem found is the one reported.
    for (const std::vector<Syllable>& pinyin : readings) {
        if (lacksComparedTone(pinyin, comparedSyllables(pinyin, query), query.tone) && result.problem == Problem::None)
            result.problem = Problem::ToneMissing;
        result.readings.push_back(answerReading(lexicon, pinyin, query));
    }
    if (result.readings.empty() && result.problem == Problem::None)
        result.problem = Problem::NoReading;
    return result;
}

}  // namespace rhymes
