// The answer under the rhyme books: the words whose last character rhymes, as the word reads
// it, in a group of the input's last character as the input reads it.

#include "rhymes/internal/queryparts.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace rhymes::internal {

namespace {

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
    // Each member's tie to the group, looked up once: the words ending in it are many.
    std::unordered_map<char32_t, const RhymeBook::Tie*> ties;
    for (const std::string& member : members) {
        std::size_t at = 0;
        ties.emplace(utf8::next(member, at), book.tieOf(member, group));
    }
    const auto lastRhymes = [&](const Lexicon::Tail& tail, std::string_view character) {
        if (tail.lastCharacter == 0 || tail.syllables != tail.characters)
            return rhymesAt(book, character, group, tail, 0);
        const auto tie = ties.find(tail.lastCharacter);
        return tie != ties.end() && tie->second && RhymeBook::tiedTo(*tie->second, tail.finals[0], tail.tones[0]);
    };
    const auto matches = [&](const Lexicon::Tail& tail) {
        if (tail.characters < compared || (length > 0 && tail.characters != length))
            return false;
        std::array<std::string_view, kMaxComparedSyllables> own;
        const auto wanted = static_cast<std::size_t>(compared);
        // The last character of a word found by it is known; the earlier ones are read, and so
        // is the last where an erhua syllable puts the syllables out of line with it.
        if (wanted == 1 && tail.lastCharacter != 0 && tail.syllables == tail.characters) {
            if (!lastRhymes(tail, {}))
                return false;
        } else {
            if (utf8::lastCharacters(tail.text(), own.data(), wanted) < wanted || !lastRhymes(tail, own[wanted - 1]))
                return false;
        }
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
        query.limit, query.includeTagged ? Tags() : kHiddenByDefault, orderOf(query));
    reading.matches = std::move(found.matches);
    reading.total = found.exactWords;
    reading.hiddenTagged = found.leftOut;
    return reading;
}

// Under a book, one reading a group of the input's last character as the input reads it, with
// the reading that put it there; a character the book lists only under readings Mandarin lost
// is answered in all its groups.
}  // namespace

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

}  // namespace rhymes::internal
