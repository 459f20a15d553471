#pragma once

namespace kestrun {

// The two files the filter and the window meet in, named relative to the working folder
// that both share.
inline constexpr const char* kDataFile = "data.txt";
inline constexpr const char* kAnswerFile = "SearchAnswer.txt";

}  // namespace kestrun
