#include "rhymes/query.h"

#include "rhymes/finals.h"
#include "rhymes/line.h"
#include "rhymes/traditional.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace rhymes {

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

bool isKnown(const Lexicon& lexicon, std::string_view character)
{
    return !lexicon.readingsOf(character).empty();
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

const RhymeBooks& noBooks()
{
    static const RhymeBooks books;
    return books;
}

// Whether each character's class fits its place in the pattern; an entry of another length
// never does.
bool fitsPattern(const std::vector<ToneClass>& classes, const std::vector<ToneClass>& pattern)
{
    if (classes.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (!fits(classes[i], pattern[i]))
            return false;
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

// The readings a classical answer goes by, one syllable a character: the word's own, else each
// earlier character's first and the last character's every one. A character the lexicon
// cannot read gets a syllable with no final, which the books tie to none of their groups.
std::vector<std::vector<Syllable>> classicalInputReadings(const Lexicon& lexicon, const std::string& word,
                                                          const std::vector<std::string_view>& characters)
{
    std::vector<std::vector<Syllable>> own = lexicon.readingsOf(word);
    own.erase(std::remove_if(own.begin(), own.end(),
                             [&characters](const std::vector<Syllable>& reading) {
                                 return reading.size() != characters.size();
                             }),
              own.end());
    if (!own.empty())
        return own;
    const auto readingsOf = [&lexicon](std::string_view character) {
        std::vector<Syllable> result;
        for (const std::vector<Syllable>& reading : lexicon.readingsOf(character))
            if (reading.size() == 1)
                result.push_back(reading.front());
        if (result.empty())
            result.emplace_back();
        return result;
    };
    std::vector<Syllable> before;
    for (std::size_t k = 0; k + 1 < characters.size(); ++k)
        before.push_back(readingsOf(characters[k]).front());
    for (const Syllable& last : readingsOf(characters.back())) {
        own.push_back(before);
        own.back().push_back(last);
    }
    return own;
}

bool isKnown(const std::vector<Syllable>& reading)
{
    return std::none_of(reading.begin(), reading.end(), [](const Syllable& syllable) { return syllable.final.empty(); });
}

// Whether the character at fromEnd places before a match's end rhymes in the group as the
// match reads it; where an erhua syllable holds two characters the syllables do not line up,
// and the character is taken in all its groups.
bool rhymesAt(const RhymeBook& book, std::string_view character, int group, const Lexicon::Tail& tail, int fromEnd)
{
    if (tail.syllables != tail.characters) {
        const std::vector<int>& groups = book.groupsOf(character);
        return std::find(groups.begin(), groups.end(), group) != groups.end();
    }
    return book.rhymesIn(character, group, tail.finals[fromEnd], tail.tones[fromEnd]);
}

// One reading of a classical answer: the words whose last character rhymes in the group as the
// word reads it, and whose earlier compared characters rhyme, as read, in a group of the
// input's. The book lists characters, so the candidates are the words ending in one of the
// group's characters, checked by their readings.
Reading classicalReading(const Lexicon& lexicon, const RhymeBooks& books, const RhymeBook& book,
                         const std::vector<std::string_view>& characters, const std::vector<Syllable>& input,
                         int compared, int group, const Query& query)
{
    Reading reading;
    const std::size_t offset = characters.size() - static_cast<std::size_t>(compared);
    std::vector<std::vector<int>> earlier;
    for (std::size_t k = offset; k + 1 < characters.size(); ++k) {
        earlier.push_back(book.groupsOf(characters[k], input[k]));
        std::string names;
        for (const int each : earlier.back())
            names += (names.empty() ? "" : "/") + std::string(book.groupName(each));
        reading.rhymes.push_back(names.empty() ? "?" : names);
    }
    reading.rhymes.emplace_back(book.groupName(group));
    if ((query.tone == ToneFilter::Ping && book.groupClass(group) != ToneClass::Ping)
        || (query.tone == ToneFilter::Ze && book.groupClass(group) != ToneClass::Ze))
        return reading;
    const int length = query.pattern.empty() ? query.length : static_cast<int>(query.pattern.size());
    if (query.length > 0 && length != query.length)
        return reading;

    const std::vector<std::string>& members = book.charactersOf(group);
    Lexicon::Candidates candidates;
    candidates.lastCharacters.assign(members.begin(), members.end());
    const auto matches = [&](const Lexicon::Tail& tail) {
        if (tail.characters < compared || (length > 0 && tail.characters != length))
            return false;
        std::array<std::string_view, kMaxComparedSyllables> own;
        const auto wanted = static_cast<std::size_t>(compared);
        if (utf8::lastCharacters(tail.text(), own.data(), wanted) < wanted)
            return false;
        if (!rhymesAt(book, own[wanted - 1], group, tail, 0))
            return false;
        for (std::size_t k = 0; k < earlier.size(); ++k) {
            const int fromEnd = compared - 1 - static_cast<int>(k);
            if (std::none_of(earlier[k].begin(), earlier[k].end(),
                             [&](int each) { return rhymesAt(book, own[k], each, tail, fromEnd); }))
                return false;
        }
        return query.pattern.empty()
            || fitsPattern(toneClasses(lexicon.entry(tail.entry()), query.scheme, books), query.pattern);
    };
    Lexicon::Found found = lexicon.search(
        candidates, [&matches](const Lexicon::Tail& tail) { return matches(tail) ? Lexicon::Fit::Exact : Lexicon::Fit::None; },
        query.limit, query.includeTagged ? Tags() : kHiddenByDefault);
    reading.matches = std::move(found.matches);
    reading.total = found.exactWords;
    reading.hiddenTagged = found.leftOut;
    return reading;
}

// Under a book, one reading a group of the input's last character as the input reads it, with
// the reading that put it there; a character the book lists only under readings Mandarin lost
// is answered in all its groups.
void answerClassical(const Lexicon& lexicon, const RhymeBooks& books, const std::string& word,
                     const std::vector<std::string_view>& characters, const Query& query, Answer& result)
{
    const RhymeBook& book = *books.of(query.scheme);
    if (book.groupsOf(characters.back()).empty()) {
        result.notInBook = std::string(characters.back());
        result.problem = Problem::NotInBook;
        return;
    }
    const std::vector<std::vector<Syllable>> readings = classicalInputReadings(lexicon, word, characters);
    std::vector<std::pair<int, std::size_t>> groups;  // group, the reading that puts the input there
    for (std::size_t r = 0; r < readings.size(); ++r)
        for (const int group : book.groupsOf(characters.back(), readings[r].back()))
            if (std::none_of(groups.begin(), groups.end(), [group](const auto& known) { return known.first == group; }))
                groups.emplace_back(group, r);
    if (groups.empty())
        for (const int group : book.groupsOf(characters.back()))
            groups.emplace_back(group, 0);
    std::sort(groups.begin(), groups.end());
    const int available = std::min(static_cast<int>(characters.size()), kMaxComparedSyllables);
    const int compared = query.syllables > 0 ? std::min(query.syllables, available) : 1;
    for (const auto& [group, r] : groups) {
        result.readings.push_back(classicalReading(lexicon, books, book, characters, readings[r], compared, group, query));
        if (isKnown(readings[r]))
            result.readings.back().pinyin = readings[r];
    }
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
    Lexicon::Found found = lexicon.search(candidates, fit, query.limit, query.includeTagged ? Tags() : kHiddenByDefault);
    reading.matches = std::move(found.matches);
    reading.nearShown = found.nearShown;
    reading.total = found.exactWords + found.nearWords;
    reading.nearTotal = found.nearWords;
    reading.hiddenTagged = found.leftOut;
    return reading;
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
        if (static_cast<int>(all.size()) >= kMaxComparedSyllables) {
            // Under a book a line rhymes on its last character.
            const int kept = query.syllables > 0 ? query.syllables
                : isClassical(query.scheme)    ? 1
                                               : kLineComparedSyllables;
            for (auto character = all.end() - kept; character != all.end(); ++character)
                end += *character;
        }
        readings = lexicon.readingsOf(word);
        if (readings.empty() && !end.empty()) {
            std::string simplified = toSimplified(word);
            if (simplified != word && !lexicon.readingsOf(simplified).empty()) {
                result.simplified = simplified;
                word = std::move(simplified);
                readings = lexicon.readingsOf(word);
                end.clear();
            }
        }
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
        if (readings.empty()) {
            std::string simplified = simplifiedWhereUnknown(lexicon, word);
            if (simplified != word) {
                result.simplified = simplified;
                word = std::move(simplified);
                readings = lexicon.readingsOf(word);
            }
        }
        const std::vector<std::string_view> characters = utf8::characters(word);
        if (isClassical(query.scheme)) {
            if (!characters.empty())
                answerClassical(lexicon, books, word, characters, query, result);
            if (result.readings.empty() && result.problem == Problem::None)
                result.problem = Problem::NoReading;
            return result;
        }
        if (readings.empty()
            && std::any_of(characters.begin(), characters.end(), [](std::string_view c) { return isAsciiAlphanumeric(c); })) {
            result.problem = Problem::MixedScript;
            return result;
        }
        if (readings.empty() && !characters.empty()) {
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
            else
                result.problem = Problem::UnknownCharacters;
        }
    }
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
