#pragma once

#include "rhymes/examples.h"
#include "rhymes/query.h"

#include <string>
#include <string_view>
#include <vector>

namespace yayun {

// The JSON document for the answers is one object, or an array of them for several WORDs. It is
// written piece by piece as the answers are made, so its size never sits in memory: what comes
// before the answer numbered index (from 0) of count, the answer's object, and the end.
std::string jsonBefore(std::size_t index, std::size_t count);
// Each match with an example in examples has it as "example".
std::string jsonAnswer(const rhymes::Answer& answer, const rhymes::Query& query, const rhymes::Examples& examples);
std::string jsonEnd(std::size_t count);

// The answer for a reader: each reading with its groups and count, then its matches by
// length, wrapped to fit the width; with examples, one word a line, each with its example
// under it where it has one.
std::string humanText(const rhymes::Answer& answer, const rhymes::Query& query, int width = 80,
                      const rhymes::Examples* examples = nullptr);

// The text with its control characters (C0, DEL, C1) written out as \u001b, as JSON writes
// them: a lexicon or a WORD can hold them, and a terminal would obey them.
std::string withoutControls(std::string_view text);

// The matching words alone, one a line, exact before near, each word once.
std::string plainText(const rhymes::Answer& answer);

}  // namespace yayun
