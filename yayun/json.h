#pragma once

#include <string>
#include <string_view>

namespace yayun {

// Appends the text as a JSON string: quoted, with quotes, backslashes and control bytes escaped.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace yayun
