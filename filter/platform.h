#pragma once

// The filter's only calls outside the C++ standard library: opening the two files
// safely, and surviving a standard output that has gone away. POSIX here, the Win32
// equivalents under _WIN32.

#include <cstdint>
#include <cstdio>
#include <string>

namespace kestrun {

// Which file a name led to: two names of one file (a hard link, say) give the same.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool known = false;
};

struct OpenedFile {
    std::FILE* stream = nullptr;  // binary mode; nullptr when refused or failed
    std::string reason;           // why there is no stream, for the message
    FileIdentity identity;        // known whenever the name led to an existing file
};

// Opens `name` for reading. Only a regular file is accepted, and the check is made on
// the opened file itself, so nothing swapped in under the name in the meantime can
// slip through; the open never waits for a FIFO's writer or a device.
OpenedFile openForReading(const char* name);

// Opens `name` for writing and empties it, creating it when it is missing. Refuses,
// without emptying or following anything, a symbolic link, anything but a regular
// file, and the file `protectedFile` (known as `protectedName`) under another name.
// The open never waits for a FIFO's reader.
OpenedFile openForWriting(const char* name, const FileIdentity& protectedFile, const char* protectedName);

// A lost standard output must cost only the echo: writing to a closed pipe then fails
// instead of ending the process, and closed standard streams are reopened on the null
// device, so that no file opened later takes their place and receives the echo or a
// message.
void surviveLostStandardStreams();

}  // namespace kestrun
