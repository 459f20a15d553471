#pragma once

#include "verse/check.h"

#include <string>

namespace yayun {

// The checker's report as the one JSON document the documentation gives.
std::string checkJson(const verse::Report& report);

// The report for a reader: each line with its characters' 平/仄/中 under them (a Han character
// takes two columns, and so does each mark), the form and pattern, then the faults with their
// suggestions and the notes.
std::string checkText(const verse::Report& report, int width = 80);

}  // namespace yayun
