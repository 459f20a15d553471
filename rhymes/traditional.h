#pragma once

#include <string>
#include <string_view>

namespace rhymes {

// Traditional characters read as simplified ones (廣 -> 广), through OpenCC's t2s conversion
// when the build found OpenCC; without it the text comes back as it was given. Safe to call
// from several threads.
std::string toSimplified(std::string_view text);

// Whether this build converts at all, for front ends that say so.
bool convertsTraditional();

}  // namespace rhymes
