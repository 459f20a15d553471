#include "rhymes/lexiconcache.h"

#include "rhymes/contenthash.h"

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
    return fs::path(source).replace_extension(".compiled").string();
}

std::string compiledInCache(const std::string& source, const std::string& cacheFolder)
{
    std::error_code error;
    fs::path absolute = fs::absolute(source, error);
    if (error)
        absolute = source;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.compiled",
                  static_cast<unsigned long long>(contentHash(absolute.lexically_normal().string())));
    return (fs::path(cacheFolder) / name).string();
}

bool writeWhole(const std::string& target, const std::vector<std::uint8_t>& bytes)
{
    std::error_code error;
    const fs::path folder = fs::path(target).parent_path();
    fs::create_directories(folder, error);
    if (error)
        return false;
    // A name no other writer picks: the time and a random number.
    std::random_device device;
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%llx-%08x.tmp",
                  static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()),
                  static_cast<unsigned>(device()));
    const fs::path temporary = target + suffix;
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
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace rhymes
