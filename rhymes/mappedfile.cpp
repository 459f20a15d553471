#include "rhymes/mappedfile.h"

#include <cstdlib>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rhymes::platform {

std::filesystem::path fileSystemPath(const std::string& utf8)
{
    return std::filesystem::u8path(utf8);
}

std::string utf8Path(const std::filesystem::path& path)
{
    return path.u8string();
}

std::FILE* openForReading(const std::string& utf8)
{
#ifdef _WIN32
    return _wfopen(fileSystemPath(utf8).c_str(), L"rb");
#else
    return std::fopen(utf8.c_str(), "rb");
#endif
}

#ifdef _WIN32

MappedFile::MappedFile(const std::string& path)
{
    const std::wstring wide = std::filesystem::u8path(path).wstring();
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0
        && static_cast<unsigned long long>(size.QuadPart) <= static_cast<unsigned long long>(SIZE_MAX)) {
        mapping_ = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (mapping_) {
            data_ = static_cast<const std::uint8_t*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
            if (data_) {
                size_ = static_cast<std::size_t>(size.QuadPart);
            } else {
                CloseHandle(mapping_);
                mapping_ = nullptr;
            }
        }
    }
    CloseHandle(file);
}

MappedFile::~MappedFile()
{
    if (data_)
        UnmapViewOfFile(data_);
    if (mapping_)
        CloseHandle(mapping_);
}

std::string userCacheFolder()
{
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (!local || !*local)
        return {};
    return (std::filesystem::path(local) / "lirandel").u8string();
}

#else

MappedFile::MappedFile(const std::string& path)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return;
    struct stat status {};
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_SHARED, file, 0);
        if (mapped != MAP_FAILED) {
            // Read here and there, a few pages for each query: reading ahead would only bring
            // in what is not needed.
            ::madvise(mapped, static_cast<std::size_t>(status.st_size), MADV_RANDOM);
            data_ = static_cast<const std::uint8_t*>(mapped);
            size_ = static_cast<std::size_t>(status.st_size);
        }
    }
    ::close(file);
}

MappedFile::~MappedFile()
{
    if (data_)
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

std::string userCacheFolder()
{
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return (std::filesystem::path(cache) / "lirandel").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".cache" / "lirandel").string();
    return {};
}

#endif

}  // namespace rhymes::platform
