#pragma once

namespace yayun {

// yayun's exit statuses, the sysexits.h values spelled out because Windows has no such header.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 64;      // a bad option or value, or a WORD with nothing to look up
inline constexpr int kExitDataError = 65;  // a WORD with no reading, a malformed line of the lexicon or a book
inline constexpr int kExitNoInput = 66;    // the lexicon, its compiled form or a rhyme book cannot be read
inline constexpr int kExitIoError = 74;    // the answer could not be written

}  // namespace yayun
