#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>

#ifdef _WIN32
// windows.h first: shellapi.h needs its types.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#ifdef __MINGW32__
// MinGW's start-up would expand * and ? in argv into file names; the WORDs come from the wide
// command line, which it leaves alone, yet argv stays the fallback.
extern "C" {
int _dowildcard = 0;
}
#endif

namespace yayun::platform {

namespace fs = std::filesystem;

#ifdef _WIN32
namespace {

// A console takes this many UTF-16 units at a time in every Windows version.
constexpr std::size_t kConsoleChunk = 8192;

std::wstring widened(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<std::size_t>(size) : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

bool writeConsole(HANDLE console, std::wstring_view text)
{
    while (!text.empty()) {
        std::size_t chunk = std::min(text.size(), kConsoleChunk);
        // A surrogate pair stays whole.
        if (chunk < text.size() && text[chunk - 1] >= 0xD800 && text[chunk - 1] <= 0xDBFF)
            --chunk;
        DWORD written = 0;
        if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(chunk), &written, nullptr) || written == 0)
            return false;
        text.remove_prefix(written);
    }
    return true;
}

}  // namespace
#endif

namespace {

bool lostReader = false;

}  // namespace

bool writeText(std::FILE* stream, std::string_view text)
{
#ifdef _WIN32
    // Bytes written to a console are read in its code page, which is rarely UTF-8; changing
    // it would change it for the user's whole console after yayun ends.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode))
        return std::fflush(stream) == 0 && writeConsole(handle, widened(text));
#endif
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0)
        return true;
#ifdef _WIN32
    // The C runtime reports a pipe whose reader has gone as EINVAL; the system's own code says which.
    const DWORD error = GetLastError();
    lostReader = errno == EPIPE || error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
#else
    lostReader = errno == EPIPE;
#endif
    return false;
}

void surviveClosedPipes()
{
#ifndef _WIN32
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Windows has no SIGPIPE: a write to a closed pipe just fails.
}

bool readerGone()
{
    return lostReader;
}

bool stdoutIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stdout)) != 0;
#else
    return isatty(fileno(stdout)) != 0;
#endif
}

namespace {

constexpr int kDefaultWidth = 80;
// Narrower than this, not even a heading fits; wider, lines no longer read as lines.
constexpr int kNarrowest = 20;
constexpr int kWidest = 1000;

int terminalWidth()
{
#ifdef _WIN32
    CONSOLE_SCREEN_BUFFER_INFO console;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &console))
        return console.srWindow.Right - console.srWindow.Left + 1;
    return 0;
#else
    winsize size{};
    return ioctl(fileno(stdout), TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
#endif
}

}  // namespace

int outputWidth()
{
    int width = 0;
    if (const char* columns = std::getenv("COLUMNS"))
        width = std::atoi(columns);
    if (width <= 0 && stdoutIsTerminal())
        width = terminalWidth();
    if (width <= 0)
        return kDefaultWidth;
    return width < kNarrowest ? kNarrowest : (width > kWidest ? kWidest : width);
}

std::vector<std::string> arguments(int argc, char* argv[])
{
#ifdef _WIN32
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::vector<std::string> result;
        for (int i = 0; i < count; ++i) {
            const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
            std::string text(size > 0 ? size - 1 : 0, '\0');
            if (size > 1)
                WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), size, nullptr, nullptr);
            result.push_back(std::move(text));
        }
        LocalFree(wide);
        return result;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

namespace {

fs::path runningProgram()
{
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD size = GetModuleFileNameW(nullptr, buffer, static_cast<DWORD>(std::size(buffer)));
    if (size > 0 && size < std::size(buffer))
        return fs::path(std::wstring(buffer, size));
    return {};
#else
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program;
#endif
}

}  // namespace

std::string programDirectory(const char* argv0)
{
    fs::path program = runningProgram();
    if (program.empty() && argv0 && fs::path(argv0).has_parent_path()) {
        std::error_code error;
        program = fs::canonical(argv0, error);
    }
    // u8string, not string: on Windows that would be the ANSI code page, which may lack
    // characters of the folder's name.
    return program.empty() ? std::string() : program.parent_path().u8string();
}

ReadText readText(const std::string& path, std::size_t limit)
{
    ReadText read;
    const bool standardInput = path.empty() || path == "-";
    std::FILE* file = stdin;
    if (standardInput) {
#ifdef _WIN32
        _setmode(_fileno(stdin), _O_BINARY);
#endif
    } else {
        std::error_code error;
        if (fs::is_directory(fs::u8path(path), error)) {
            read.error = "is a folder";
            return read;
        }
#ifdef _WIN32
        file = _wfopen(widened(path).c_str(), L"rb");
#else
        file = std::fopen(path.c_str(), "rb");
#endif
        if (!file) {
            read.error = std::strerror(errno);
            return read;
        }
    }
    // Read in blocks up to one byte past the limit: a larger file, a device or an endless pipe
    // is told apart without being held in memory.
    char block[65536];
    while (read.text.size() <= limit) {
        const std::size_t wanted = std::min(sizeof block, limit + 1 - read.text.size());
        const std::size_t got = std::fread(block, 1, wanted, file);
        read.text.append(block, got);
        if (got < wanted) {
            if (std::ferror(file))
                read.error = std::strerror(errno);
            break;
        }
    }
    if (!standardInput)
        std::fclose(file);
    read.tooLong = read.text.size() > limit;
    if (read.tooLong)
        read.text.resize(limit);
    return read;
}

}  // namespace yayun::platform
