#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yayun {

// Appends the text as a JSON string: quoted, with quotes, backslashes and control bytes escaped.
void appendJsonString(std::string& out, std::string_view text);

// Appends the texts as a JSON array of strings on one line: ["a", "b"].
void appendJsonStrings(std::string& out, const std::vector<std::string>& texts);

}  // namespace yayun
