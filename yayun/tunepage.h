#pragma once

#include "verse/tunes.h"

#include <string>

// A tune of the 词谱 as yayun prints it for --tune: a page to write to, or one JSON document.
namespace yayun {

// Its names and spellings, then each form: its number and characters, its rhyme chains, and
// its lines, each with its positions' 平/仄/中 and marks, its chain and its line of the example.
std::string tunePageText(const verse::Tune& tune);
std::string tunePageJson(const verse::Tune& tune);

}  // namespace yayun
