/*
 * Names where a words file's compiled form and the stamp of its proof are kept, and reads and
 * writes that stamp as one text line holding two file identities. Cache names come from a hash of
 * the normalised absolute path, so one source path always maps to one cache file. readVerified
 * scans the same field order that writeVerified prints.
 */
#include "rhymes/lexiconcache.h"

#include "rhymes/contenthash.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace rhymes {

namespace fs = std::filesystem;

namespace {

// Hashes the lexically normalised absolute path, so two spellings of one path such as a/./b and
// a/b give one name; a path that cannot be made absolute is hashed as given.
std::string hashName(const std::string& path, const char* extension)
{
    std::error_code error;
    fs::path absolute = fs::absolute(platform::fileSystemPath(path), error);
    if (error)
        absolute = platform::fileSystemPath(path);
    char name[40];
    std::snprintf(name, sizeof name, "%016llx%s",
                  static_cast<unsigned long long>(contentHash(platform::utf8Path(absolute.lexically_normal()))),
                  extension);
    return name;
}

// One line: a tag, then each identity's device, inode, size, modification and change times.
constexpr const char* kStampFormat =
    "lirandel-verified 1 %" SCNu64 " %" SCNu64 " %" SCNu64 " %" SCNd64 " %" SCNd64 " %" SCNu64 " %" SCNu64
    " %" SCNu64 " %" SCNd64 " %" SCNd64 "\n";
constexpr std::uint64_t kStampLimit = 4096;

}  // namespace

std::string compiledBeside(const std::string& source)
{
    return platform::utf8Path(platform::fileSystemPath(source).replace_extension(".compiled"));
}

std::string compiledInCache(const std::string& source, const std::string& cacheFolder)
{
    return platform::utf8Path(platform::fileSystemPath(cacheFolder) / hashName(source, ".compiled"));
}

std::string verifiedStampFor(const std::string& compiled, const std::string& cacheFolder)
{
    return platform::utf8Path(platform::fileSystemPath(cacheFolder) / hashName(compiled, ".verified"));
}

bool readVerified(const std::string& stamp, Verified& verified, std::string& refusal)
{
    std::string content, failure;
    // An empty stamp path means there is no cache folder. After a failed read the name is probed
    // only to fill refusal when it holds something other than a regular file; a missing stamp
    // leaves refusal empty.
    if (stamp.empty() || !platform::readWhole(stamp, kStampLimit, content, failure)) {
        platform::InputFile probe(stamp);
        if (!stamp.empty() && probe.wrongType())
            refusal = probe.failure();
        return false;
    }
    platform::FileIdentity& c = verified.compiled;
    platform::FileIdentity& s = verified.source;
    std::int64_t cm = 0, cc = 0, sm = 0, sc = 0;
    const int read = std::sscanf(content.c_str(), kStampFormat, &c.device, &c.inode, &c.size, &cm, &cc, &s.device,
                                 &s.inode, &s.size, &sm, &sc);
    c.modified = cm;
    c.changed = cc;
    s.modified = sm;
    s.changed = sc;
    // All ten fields must scan; a shorter line or one with another tag counts as no stamp, though
    // fields scanned before the mismatch are already stored in verified.
    return read == 10;
}

void writeVerified(const std::string& stamp, const Verified& verified)
{
    // A file's times move in ticks of the system's clock, a few milliseconds: a file rewritten
    // in the tick it was proved in, at its size, would keep the identity proved. So a file is
    // remembered only once its last change lies well behind (as git does with its index).
    const auto settled = [now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count()](const platform::FileIdentity& identity) {
        constexpr std::int64_t kSettled = 2'000'000'000;  // nanoseconds
        return identity.changed < now - kSettled && identity.modified < now - kSettled;
    };
    // Nothing is written without a stamp path, for a default compiled identity, or while the
    // compiled file changed within the last two seconds.
    if (stamp.empty() || verified.compiled == platform::FileIdentity{} || !settled(verified.compiled))
        return;
    const platform::FileIdentity& c = verified.compiled;
    // A source changed too recently is written as a default identity, so the next load hashes the
    // source again but still trusts the compiled file's proof.
    const platform::FileIdentity s = settled(verified.source) ? verified.source : platform::FileIdentity{};
    char line[256];
    const int size = std::snprintf(
        line, sizeof line,
        "lirandel-verified 1 %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64 " %" PRIu64 " %" PRIu64 " %" PRIu64
        " %" PRId64 " %" PRId64 "\n",
        c.device, c.inode, c.size, c.modified, c.changed, s.device, s.inode, s.size, s.modified, s.changed);
    // Written only when snprintf neither failed nor truncated, since either would leave a partial
    // line.
    if (size > 0 && static_cast<std::size_t>(size) < sizeof line)
        platform::writeWhole(stamp, {{line, static_cast<std::size_t>(size)}});
}

}  // namespace rhymes
