#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// What yayun needs from the operating system, and nothing else: the rest of the program is
// standard C++.
namespace yayun::platform {

// Writes UTF-8 `text` to `stream` (stdout or stderr) and flushes it; false if that failed. A
// Windows console is given the text as UTF-16, which it shows whatever its code page, and is
// left as it was found; a file or a pipe gets the UTF-8 bytes everywhere.
bool writeText(std::FILE* stream, std::string_view text);

// A reader that stops reading (yayun 光 | head -1) must end yayun with the status its help names,
// not a signal: writing to a closed pipe then fails instead of ending the process.
void surviveClosedPipes();

// Whether the last write that failed failed because its reader had gone, which needs no message.
bool readerGone();

bool stdoutIsTerminal();

// What reading a text gave: the bytes read, at most limit + 1 of them, so that a longer text is
// told without being held; or why nothing could be read.
struct ReadText {
    std::string text;
    bool tooLong = false;  // more than limit bytes were there
    std::string error;     // the system's reason; empty when read
};

// Reads the file at the UTF-8 path, or standard input when the path is empty or "-", in binary.
ReadText readText(const std::string& path, std::size_t limit);

// The columns the human output may fill: COLUMNS when it holds a number, else the width of the
// terminal stdout writes to, else 80.
int outputWidth();

// The command line in UTF-8: on Windows from the wide-character command line, since argv
// holds the ANSI code page there; elsewhere argv as it is.
std::vector<std::string> arguments(int argc, char* argv[]);

// The folder that holds the running program, in UTF-8, found from the system rather than the
// current folder; argv0 is the fallback. Empty if it cannot be told.
std::string programDirectory(const char* argv0);

}  // namespace yayun::platform
