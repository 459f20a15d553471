#pragma once

#include "rhymes/query.h"

#include <string>
#include <vector>

namespace yayun {

// The whole JSON document for the answers: one object, or an array of them for several WORDs.
// Built in full before anything is printed, so a failure never leaves half a document.
std::string jsonDocument(const std::vector<rhymes::Answer>& answers, rhymes::Scheme scheme);

// The answer for a reader: each reading with its groups and count, then its matches by
// length, wrapped to fit the width.
std::string humanText(const rhymes::Answer& answer, rhymes::Scheme scheme, int width = 80);

// The matching words alone, one a line, exact before near, each word once.
std::string plainText(const rhymes::Answer& answer);

}  // namespace yayun
