#include "rhymes/lexiconcache.h"

#include "rhymes/contenthash.h"
#include "rhymes/mappedfile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace rhymes {

namespace fs = std::filesystem;

std::string compiledBeside(const std::string& source)
{
    return platform::utf8Path(platform::fileSystemPath(source).replace_extension(".compiled"));
}

std::string compiledInCache(const std::string& source, const std::string& cacheFolder)
{
    std::error_code error;
    fs::path absolute = fs::absolute(platform::fileSystemPath(source), error);
    if (error)
        absolute = platform::fileSystemPath(source);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.compiled",
                  static_cast<unsigned long long>(contentHash(platform::utf8Path(absolute.lexically_normal()))));
    return platform::utf8Path(platform::fileSystemPath(cacheFolder) / name);
}

bool writeWhole(const std::string& target, const std::vector<std::uint8_t>& bytes)
{
    std::error_code error;
    const fs::path folder = platform::fileSystemPath(target).parent_path();
    fs::create_directories(folder, error);
    if (error)
        return false;
    // A name no other writer picks: the time and a random number.
    std::random_device device;
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%llx-%08x.tmp",
                  static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()),
                  static_cast<unsigned>(device()));
    const fs::path temporary = platform::fileSystemPath(target + suffix);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // In pieces of 64 KB: one large write leaves the file in the system's cache as large
        // pages, which then come into every program that maps it whole, 2 MB for each place
        // it reads; written in pieces, a program maps in only what it reads.
        constexpr std::size_t kPiece = 1 << 16;
        for (std::size_t at = 0; at < bytes.size() && out; at += kPiece)
            out.write(reinterpret_cast<const char*>(bytes.data()) + at,
                      static_cast<std::streamsize>(std::min(kPiece, bytes.size() - at)));
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, platform::fileSystemPath(target), error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace rhymes
