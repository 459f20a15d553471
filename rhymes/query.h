#pragma once

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"
#include "rhymes/near.h"
#include "rhymes/pattern.h"
#include "rhymes/scheme.h"
#include "rhymes/syllable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rhymes {

// any: every tone; last: the last syllable's tone equals the input's; all: every compared
// syllable's tone equals the input's; ping: the last syllable has tone 1 or 2; ze: 3 or 4.
// Under a classical scheme ping and ze are the book's classes (入声 is 仄), and last and all
// hold already: the matches end in the input's group.
enum class ToneFilter { Any, Last, All, Ping, Ze };
std::optional<ToneFilter> toneFilterFromName(std::string_view name);  // "any" "last" "all" "ping" "ze"
std::string_view toneFilterName(ToneFilter filter);

inline constexpr int kMaxComparedSyllables = 4;
// 1 单押, 2 双押, 3 三押, 4 四押: the lyricists' names for rhyming on one to four syllables.
std::string_view rhymeCountName(int syllables);
// The longest words a front end offers to choose by length; a lexicon may hold longer ones.
inline constexpr int kMaxChosenLength = 7;

struct Query {
    Scheme scheme = Scheme::Shisan;
    int syllables = 0;        // 0 = as many as the input has, at most 4; never more than it has
    ToneFilter tone = ToneFilter::Any;
    int length = 0;           // 0 = any length, else only entries of this many characters
    std::size_t limit = 0;    // 0 = no limit; per reading (with near rhymes, for the exact and the near apart)
    // 平/仄/中 for each character of a match; empty = any. Only words of as many characters
    // match. Classical classes under classical schemes, tones 1-2 and 3-4 under modern ones.
    std::vector<ToneClass> pattern;
    bool includeTagged = false;  // false: entries with a tag of kHiddenByDefault are left out and counted
    std::optional<Order> order;  // nothing: the scheme's (defaultOrder)
    bool near = false;           // the front and back nasals rhyme too (宽韵)
    std::vector<Merge> merges;   // the user's own near groups
};

// The order a query's answer is in: the one chosen, else the scheme's.
Order orderOf(const Query& query);

struct Reading {
    std::vector<Syllable> pinyin;       // the input's reading
    std::vector<std::string> rhymes;    // the group of each compared syllable, in order
    // The words best first in the query's order (ties: the everyday order, then lexicon
    // order), so that in the everyday order a word of count 0 comes after every counted one; a
    // word's readings side by side at its best one's place.
    std::vector<const Entry*> matches;
    std::size_t total = 0;              // number of matches before the limit
    // Near rhymes follow the exact ones: the last nearShown matches, of nearTotal before the limit.
    std::size_t nearShown = 0;
    std::size_t nearTotal = 0;

    bool isNear(std::size_t match) const { return match + nearShown >= matches.size(); }
    std::size_t hiddenTagged = 0;       // rhymes left out for their tags (see Query::includeTagged)
    // total, hiddenTagged and the limit count words: a word that rhymes in two readings (长 as
    // cháng and as zhǎng) is one, and matches holds each of its matching readings.
};

// What keeps an input from being answered, one at most: the engine decides it, and each front
// end only puts it in its own words.
enum class Problem {
    None,
    ToneTwice,          // pinyin with a tone mark and a tone digit on one syllable (guāng1)
    BadPinyin,          // input that looks like pinyin but does not parse
    MixedScript,        // pinyin letters among Han characters (guang1明)
    NeedsCharacters,    // pinyin under a rhyme book, which names no character to look up
    NotInBook,          // the last character is in no group of the book: Answer::notInBook
    UnknownCharacters,  // Han characters with no reading in the lexicon: Answer::unknown
    ToneMissing,        // --tone last or all on an input without the tones to compare
    NoReading,          // none of the above, and still no reading
};

struct Answer {
    std::string input;
    std::string simplified;            // what traditional input was read as (廣 -> 广); empty if unchanged
    std::vector<Reading> readings;     // one per reading of the input (行 -> xing2, hang2, heng2)
    Problem problem = Problem::None;
    std::vector<std::string> unknown;  // Han characters of the input with no reading in the lexicon
    // For a line longer than a word: the characters at its end that were compared ("月光") and how
    // many syllables; empty and 0 when the input was taken whole.
    std::string compared;
    int comparedSyllables = 0;
    bool nearAsked = false;            // the query asked for near rhymes or merges
    // Under a classical scheme: the input's last character when the book lacks it.
    std::string notInBook;
};

// The most readings a Han input gives when each character's readings are combined.
inline constexpr std::size_t kMaxReadings = 16;

// Han input: a whole word in the lexicon gives its readings, else each character's readings
// (its single-character entries) combined; pinyin input gives exactly one reading. Punctuation
// and blanks in Han input are skipped; a line of more than four characters is answered by its
// last ones, as many as query.syllables says, else two. Of Han input the lexicon does not know
// as typed, the characters it lacks are read as simplified first (traditional.h); variation
// selectors after a character are skipped. Full-width
// ASCII (ｇｕａｎｇ１) and the ideographic space read as their ASCII forms. Linear in the input,
// whatever it holds.
// Under a classical scheme the answer has one reading per group of the input's last character
// in the scheme's book, and its matches are the entries ending in a character of that group;
// without the books (the first form) a classical scheme finds nothing.
Answer answer(const Lexicon& lexicon, std::string_view input, const Query& query);
Answer answer(const Lexicon& lexicon, const RhymeBooks& books, std::string_view input, const Query& query);

// The matches of one reading, for front ends that pick the reading themselves (modern schemes).
Reading answerReading(const Lexicon& lexicon, const std::vector<Syllable>& pinyin, const Query& query);

}  // namespace rhymes
