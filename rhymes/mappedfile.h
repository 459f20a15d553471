#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// What the engine needs from the operating system, and nothing else: a file mapped read-only
// into memory, a file opened by its path, and the user's cache folder. The rest of the engine
// is standard C++.
namespace rhymes::platform {

// The engine keeps paths in UTF-8. These turn them into the file system's paths and back: on
// Windows a path made from a std::string is read in the ANSI code page, which may lack the
// characters of a folder's name (C:\Users\张三), and turned back into one it may not fit it.
std::filesystem::path fileSystemPath(const std::string& utf8);
std::string utf8Path(const std::filesystem::path& path);

// A file opened to read its bytes, by its UTF-8 path; null if it cannot be (errno says why).
std::FILE* openForReading(const std::string& utf8);

// A whole file mapped read-only; empty when it cannot be opened or mapped (the caller then
// does without it). The bytes stay valid as long as the object, even if the file is replaced.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
#ifdef _WIN32
    void* mapping_ = nullptr;
#endif
};

// $XDG_CACHE_HOME/lirandel, else ~/.cache/lirandel; %LOCALAPPDATA%\lirandel on Windows. Empty
// when neither can be told.
std::string userCacheFolder();

}  // namespace rhymes::platform
