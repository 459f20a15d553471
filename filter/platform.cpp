#include "platform.h"

#include <cerrno>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrun {

namespace {

constexpr const char* kNotRegularFile = "not a regular file";
constexpr const char* kSymbolicLink = "a symbolic link, which Kestrun does not follow";

// True when `opened` is `protectedFile` under another name.
bool isProtected(const FileIdentity& opened, const FileIdentity& protectedFile)
{
    return protectedFile.known && protectedFile.device == opened.device && protectedFile.file == opened.file;
}

std::string sameFileReason(const char* protectedName)
{
    return std::string("the same file as ") + protectedName + ", which Kestrun will not overwrite";
}

}  // namespace

#ifdef _WIN32

}  // namespace kestrun

#ifdef __MINGW32__
// MinGW's start-up would expand * and ? in the arguments into file names; a rhyme must
// reach the program exactly as typed.
extern "C" {
int _dowildcard = 0;
}
#endif

namespace kestrun {

namespace {

std::string windowsReason(DWORD error)
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length ? std::string(text, length) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

// Why `name` could not be opened, in the words the POSIX build uses where the two systems
// mean the same, so that the window and the user read one message on both.
std::string openFailureReason(const char* name, DWORD error)
{
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return std::strerror(ENOENT);
    // A folder cannot be opened as a file at all: the open is refused as access denied.
    const DWORD attributes = GetFileAttributesA(name);
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES
        && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::strerror(EISDIR);
    return windowsReason(error);
}

// A handle's identity; false, with the reason, when it is not a plain file on a disk,
// or when `refuseLinks` and the handle is a link itself.
bool describe(HANDLE handle, bool refuseLinks, OpenedFile& opened)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
        opened.reason = kNotRegularFile;
        return false;
    }
    opened.identity = {info.dwVolumeSerialNumber,
                       (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow, true};
    if (refuseLinks && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        opened.reason = kSymbolicLink;
        return false;
    }
    return true;
}

std::FILE* streamOf(HANDLE handle, int flags, const char* mode)
{
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, mode);
    if (!stream)
        _close(descriptor);
    return stream;
}

}  // namespace

OpenedFile openForReading(const char* name)
{
    OpenedFile opened;
    HANDLE handle = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        opened.reason = openFailureReason(name, GetLastError());
        return opened;
    }
    // Reading through a link is harmless.
    if (!describe(handle, false, opened)) {
        CloseHandle(handle);
        return opened;
    }
    opened.stream = streamOf(handle, _O_RDONLY | _O_BINARY, "rb");
    if (!opened.stream)
        opened.reason = std::strerror(errno);
    return opened;
}

OpenedFile openForWriting(const char* name, const FileIdentity& protectedFile, const char* protectedName)
{
    OpenedFile opened;
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of what it points to.
    HANDLE handle = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        opened.reason = openFailureReason(name, GetLastError());
        return opened;
    }
    if (!describe(handle, true, opened)) {
        CloseHandle(handle);
        return opened;
    }
    if (isProtected(opened.identity, protectedFile)) {
        opened.reason = sameFileReason(protectedName);
        CloseHandle(handle);
        return opened;
    }
    if (!SetEndOfFile(handle)) {
        opened.reason = windowsReason(GetLastError());
        CloseHandle(handle);
        return opened;
    }
    opened.stream = streamOf(handle, _O_WRONLY | _O_BINARY, "wb");
    if (!opened.stream)
        opened.reason = std::strerror(errno);
    return opened;
}

void surviveLostStandardStreams()
{
    // Windows has no SIGPIPE: a write to a vanished console or pipe just fails.
}

#else

namespace {

FileIdentity identityOf(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), true};
}

// Takes back the O_NONBLOCK that kept the open from waiting: reads and writes on a
// regular file then behave as usual.
bool makeBlocking(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    return flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Describes a failed open of the result file in the user's terms.
std::string writeOpenReason(int error)
{
    if (error == ELOOP)
        return kSymbolicLink;  // O_NOFOLLOW met a link: the name itself is one
    if (error == ENXIO)
        return kNotRegularFile;  // a FIFO nobody reads, or a socket
    return std::strerror(error);
}

// Closes `descriptor` and gives back `opened` with `reason`.
OpenedFile refuse(int descriptor, OpenedFile opened, std::string reason)
{
    close(descriptor);
    opened.reason = std::move(reason);
    return opened;
}

}  // namespace

OpenedFile openForReading(const char* name)
{
    OpenedFile opened;
    const int descriptor = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0) {
        opened.reason = std::strerror(errno);
        // Known even so, so that an unreadable table is not emptied through a second name.
        if (stat(name, &status) == 0)
            opened.identity = identityOf(status);
        return opened;
    }
    if (fstat(descriptor, &status) != 0)
        return refuse(descriptor, opened, std::strerror(errno));
    opened.identity = identityOf(status);
    if (S_ISDIR(status.st_mode))
        return refuse(descriptor, opened, std::strerror(EISDIR));
    if (!S_ISREG(status.st_mode))
        return refuse(descriptor, opened, kNotRegularFile);
    if (!makeBlocking(descriptor))
        return refuse(descriptor, opened, std::strerror(errno));
    opened.stream = fdopen(descriptor, "rb");
    if (!opened.stream)
        return refuse(descriptor, opened, std::strerror(errno));
    return opened;
}

OpenedFile openForWriting(const char* name, const FileIdentity& protectedFile, const char* protectedName)
{
    OpenedFile opened;
    // No O_TRUNC: the file is emptied only once it has passed the checks below.
    const int descriptor = open(name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        opened.reason = writeOpenReason(errno);
        return opened;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return refuse(descriptor, opened, std::strerror(errno));
    opened.identity = identityOf(status);
    if (!S_ISREG(status.st_mode))
        return refuse(descriptor, opened, kNotRegularFile);
    if (isProtected(opened.identity, protectedFile))
        return refuse(descriptor, opened, sameFileReason(protectedName));
    if (!makeBlocking(descriptor) || ftruncate(descriptor, 0) != 0)
        return refuse(descriptor, opened, std::strerror(errno));
    opened.stream = fdopen(descriptor, "wb");
    if (!opened.stream)
        return refuse(descriptor, opened, std::strerror(errno));
    return opened;
}

void surviveLostStandardStreams()
{
    signal(SIGPIPE, SIG_IGN);
    // open() takes the lowest free number, so this fills whichever of 0, 1 and 2 are
    // closed, and the first number past them is given back.
    int descriptor = open("/dev/null", O_RDWR);
    while (descriptor >= 0 && descriptor <= STDERR_FILENO)
        descriptor = open("/dev/null", O_RDWR);
    if (descriptor >= 0)
        close(descriptor);
}

#endif

}  // namespace kestrun
