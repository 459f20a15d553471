// compile-lexicon: writes the compiled form of a words file, as the build does for the shipped
// one so that no user pays for compiling it.
// Usage: compile-lexicon WORDS COMPILED

#include "rhymes/lexicon.h"
#include "rhymes/mappedfile.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace {

// The sysexits.h values the tool ends with.
constexpr int kExitUsage = 64, kExitDataError = 65, kExitNoInput = 66, kExitCannotCreate = 73;

// Why the compiled form may not be written at target, with the status to end with; nothing if
// it may. It replaces a regular file or takes a new name: never the words file itself, nor a
// device, a FIFO or a folder, whose name the rename would take from them.
std::optional<std::pair<int, std::string>> refusedTarget(const std::string& source, const std::string& target)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(rhymes::platform::fileSystemPath(target), error);
    if (!fs::exists(status))
        return std::nullopt;
    if (!fs::is_regular_file(status))
        return std::make_pair(kExitCannotCreate, target + ": " + (fs::is_directory(status) ? "a folder" : "not a regular file")
                                                     + ", which the compiled form may not replace: give a new name");
    rhymes::platform::FileIdentity words, compiled;
    if (rhymes::platform::identityOf(source, words) && rhymes::platform::identityOf(target, compiled)
        && words.device == compiled.device && words.inode == compiled.inode)
        return std::make_pair(kExitUsage, target + " is the words file itself: give another name for the compiled form");
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: compile-lexicon WORDS COMPILED\n");
        return kExitUsage;
    }
    if (const auto refused = refusedTarget(argv[1], argv[2])) {
        std::fprintf(stderr, "compile-lexicon: %s\n", refused->second.c_str());
        return refused->first;
    }
    if (const std::optional<rhymes::LexiconError> error = rhymes::Lexicon::compile(argv[1], argv[2])) {
        switch (error->kind) {
        case rhymes::LexiconError::Kind::Malformed:
            std::fprintf(stderr, "compile-lexicon: %s:%d: %s\n", error->file.c_str(), error->line, error->reason.c_str());
            return kExitDataError;
        case rhymes::LexiconError::Kind::CannotWrite:
            std::fprintf(stderr, "compile-lexicon: %s: %s\n", error->file.c_str(), error->reason.c_str());
            return kExitCannotCreate;
        default:
            std::fprintf(stderr, "compile-lexicon: cannot read %s: %s\n", error->file.c_str(), error->reason.c_str());
            return kExitNoInput;
        }
    }
    return 0;
}
