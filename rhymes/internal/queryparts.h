#pragma once

// What the query files share and no program includes: reading the input, the modern and the
// classical answers.

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"
#include "rhymes/query.h"
#include "rhymes/syllable.h"

#include <string>
#include <string_view>
#include <vector>

namespace rhymes::internal {

// Reading the input (inputreading.cpp).
std::string narrowed(std::string_view input);
bool isAsciiAlphanumeric(std::string_view character);
bool givesToneTwice(std::string_view input);
std::vector<std::vector<Syllable>> combine(const std::vector<std::vector<std::vector<Syllable>>>& perCharacter);
std::string simplifiedWhereUnknown(const Lexicon& lexicon, const std::string& word);

// The books of a query asked without them: empty, so that a classical scheme finds nothing.
const RhymeBooks& noBooks();

// The modern answer (modernquery.cpp): how many syllables are compared, and whether a tone
// filter lacks the input's tones.
int comparedSyllables(const std::vector<Syllable>& pinyin, const Query& query);
bool lacksComparedTone(const std::vector<Syllable>& pinyin, int compared, ToneFilter filter);

// The classical answer (classicalquery.cpp): one reading a group of the input's last character.
void answerClassical(const Lexicon& lexicon, const RhymeBooks& books, const std::string& word,
                     const std::vector<std::string_view>& characters, const Query& query, Answer& result);

}  // namespace rhymes::internal
