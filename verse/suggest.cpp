/*
 * Finds words to put in at a faulty place of a line. wordAt decides which characters the
 * replacement must cover, and suggest builds that span's tone pattern from the caller's per-place
 * classes. At a rhyme place it asks the rhyme engine for words in the poem's group; elsewhere it
 * searches the lexicon, first for words keeping the span's last character and then for any fitting
 * word. Every result passes through one filter that drops the current word, repeats and the
 * caller's leave-out set. Search results are kept in the caller's SearchMemo under a key built
 * from the scheme, pattern, count and kind of search, so later places asking the same reuse them.
 */
#include "verse/suggest.h"

#include "rhymes/finals.h"
#include "rhymes/query.h"
#include "rhymes/utf8.h"

#include <algorithm>

namespace verse {

using rhymes::ToneClass;

WordSpan wordAt(const rhymes::Lexicon& lexicon, const std::vector<std::string>& characters, int place)
{
    const int size = static_cast<int>(characters.size());
    // Lengths go from 4 down to 2, and for each length every start that keeps the place inside the
    // word and the word inside the line. The first string with lexicon readings wins, so longer
    // words beat shorter ones and earlier starts beat later ones. In a 5-character line at place
    // 2, length 4 tries starts 0 and 1, since start + 4 must not pass 5.
    for (int length = std::min(4, size); length >= 2; --length) {
        for (int start = std::max(0, place - length + 1); start <= place && start + length <= size; ++start) {
            std::string word;
            for (int i = start; i < start + length; ++i)
                word += characters[static_cast<std::size_t>(i)];
            if (!lexicon.readingsOf(word).empty())
                return {start, length};
        }
    }
    // Without a lexicon word, the last place or a line shorter than two stands alone.
    if (place == size - 1 || size < 2)
        return {place, 1};
    // Otherwise the place falls in its two-character unit counted from the line's start: place 3
    // gives {2, 2}, and place 4 of a 7-character line gives {4, 2}.
    return {place - place % 2, 2};
}

namespace {

// These extra results let the filter in suggest drop words and still leave `limit` to offer.
constexpr std::size_t kSpareSuggestions = 8;
constexpr std::size_t kMaxRememberedSearches = 20000;

bool offered(const std::vector<std::string>& words, const std::string& word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// A word with more or fewer code points than the pattern never fits. Otherwise each character's
// class, as the reader gives it, must fit the class at its place.
bool fitsClasses(CharacterReader& reader, std::string_view word, const std::vector<ToneClass>& pattern)
{
    const std::vector<std::string_view> characters = rhymes::utf8::characters(word);
    if (characters.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (!rhymes::fits(reader.of(std::string(characters[i])).toneClass, pattern[i]))
            return false;
    return true;
}

}  // namespace

// Returns nothing for a zero limit or an empty line. ask.classes is indexed by the same places as
// ask.characters, so it must cover the whole span.
std::vector<std::string> suggest(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books,
                                 CharacterReader& reader, SearchMemo& searched, const SuggestionAsk& ask,
                                 std::size_t limit)
{
    std::vector<std::string> words;
    if (limit == 0 || ask.characters.empty())
        return words;
    const WordSpan span = wordAt(lexicon, ask.characters, ask.place);
    std::string current;
    std::vector<ToneClass> pattern;
    for (int i = span.start; i < span.start + span.length; ++i) {
        current += ask.characters[static_cast<std::size_t>(i)];
        pattern.push_back(ask.classes[static_cast<std::size_t>(i)]);
    }
    // Adds results in order, up to the limit, skipping the word already there, words already
    // offered and anything in ask.leaveOut.
    const auto take = [&](const std::vector<std::string>& found) {
        for (const std::string& word : found)
            if (words.size() < limit && word != current && !offered(words, word)
                && !(ask.leaveOut && ask.leaveOut->count(word) > 0))
                words.push_back(word);
    };
    // A few more than asked, for the words left out above.
    const std::size_t wanted = limit + kSpareSuggestions;
    // The key holds what decides a search's answer apart from its kind. Each search below appends
    // its kind and, where it has one, its group or ending character.
    const std::string asked = std::string(rhymes::schemeId(reader.scheme())) + "|" + rhymes::patternText(pattern) + "|"
        + std::to_string(wanted) + "|";
    // A memo that grew past its bound starts again rather than hold every place ever asked.
    if (searched.size() > kMaxRememberedSearches)
        searched.clear();
    // Runs the search only on a miss. The returned reference stays valid because std::map never
    // moves its elements on insert.
    const auto once = [&](const std::string& key, const auto& search) -> const std::vector<std::string>& {
        auto found = searched.find(key);
        if (found == searched.end())
            found = searched.emplace(key, search()).first;
        return found->second;
    };

    // A rhyme place takes only rhyme answers and never falls back to the lexicon search below.
    if (ask.rhymeGroup >= 0) {
        take(once(asked + "rhyme " + std::to_string(ask.rhymeGroup), [&] {
            // The engine's own rhyme query, with the pattern: ranked as every other answer is.
            rhymes::Query query;
            query.scheme = reader.scheme();
            query.syllables = 1;
            query.length = span.length;
            query.pattern = pattern;
            query.limit = wanted;
            const rhymes::Answer answer = rhymes::answer(lexicon, books, ask.rhymeCharacter, query);
            const std::string group = reader.groupName(ask.rhymeGroup);
            std::vector<std::string> found;
            for (const rhymes::Reading& reading : answer.readings) {
                // Only readings whose last rhyme is the poem's group name are kept. Their entries
                // are added in the engine's order, without repeats.
                if (reading.rhymes.empty() || reading.rhymes.back() != group)
                    continue;
                for (const rhymes::Entry* entry : reading.matches)
                    if (!offered(found, entry->text))
                        found.push_back(entry->text);
            }
            return found;
        }));
        return words;
    }

    // Elsewhere the words that keep the rest of the word (its last character) come first, then
    // any word of the lexicon that fits, most frequent first.
    const auto fit = [&](const rhymes::Lexicon::Tail& tail) {
        // Only a tail exactly as long as the span, and fitting its classes, counts as a match.
        return tail.characters == span.length && fitsClasses(reader, tail.text(), pattern)
            ? rhymes::Lexicon::Fit::Exact
            : rhymes::Lexicon::Fit::None;
    };
    const auto collect = [&](const rhymes::Lexicon::Candidates& candidates) {
        std::vector<std::string> found;
        for (const rhymes::Entry* entry : lexicon.search(candidates, fit, wanted, rhymes::kHiddenByDefault).matches)
            if (!offered(found, entry->text))
                found.push_back(entry->text);
        return found;
    };
    const int last = span.start + span.length - 1;
    // When the fault is not on the span's last character, words sharing that character come first.
    // For span {2, 2} with the fault at place 2, the ending is the character at place 3.
    if (span.length > 1 && ask.place != last) {
        const std::string& end = ask.characters[static_cast<std::size_t>(last)];
        take(once(asked + "ending " + end, [&] {
            rhymes::Lexicon::Candidates sameEnd;
            sameEnd.lastCharacters.push_back(end);
            return collect(sameEnd);
        }));
    }
    // A search allowing every final as the word's last runs only while the first search left room.
    if (words.size() < limit) {
        take(once(asked + "any", [&] {
            rhymes::Lexicon::Candidates any;
            for (int id = 0; id < rhymes::kFinalCount; ++id)
                any.lastFinals.push_back(id);
            return collect(any);
        }));
    }
    return words;
}

}  // namespace verse
