#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

namespace kestrun {

// Receives one matching line (without its line break); returns false when it could
// not be written, which stops the scan.
using LineSink = std::function<bool(std::string_view line)>;

enum class ScanStatus { Complete, ReadFailed, WriteFailed, OutOfMemory };

struct ScanOutcome {
    ScanStatus status = ScanStatus::Complete;
    int error = 0;                 // errno of the failed read; a failed write keeps its own
    std::uint64_t lineNumber = 0;  // the line that did not fit in memory, from 1; 0 if unknown
};

inline constexpr std::size_t kDefaultBlockSize = std::size_t{1} << 18;
inline constexpr std::size_t kDefaultWindowSize = std::size_t{1} << 22;

// Streams `input` and hands every line that matches `myfind` to `sink`, in input
// order. Lines follow the text-mode rules in binary mode on every platform: LF ends
// a line, a CR right before that LF goes with it, any other CR is part of the line,
// and the byte 0x1A ends the input.
// Where the system maps files, the bytes are looked at in place, a window of
// `windowSize` (rounded up to whole pages) at a time; a window of 0 never maps. From
// a line longer than a window on, and wherever mapping fails, `input` is read in
// blocks of `blockSize`, which holds one block plus the longest line in memory; a
// line that does not fit ends the scan with OutOfMemory and its number, counted
// again from the start of `input` where it can seek.
ScanOutcome scanTable(std::FILE* input, std::string_view myfind, const LineSink& sink,
                      std::size_t blockSize = kDefaultBlockSize, std::size_t windowSize = kDefaultWindowSize);

}  // namespace kestrun
