// Where the shipped lexicon lies for a program: the installed layout, which differs on Windows.

#include "rhymes/lexicon.h"

#include <filesystem>

namespace rhymes {

std::string defaultLexiconPath(const std::string& programDirectory)
{
#ifdef _WIN32
    // Unpacked from the zip, the tables lie in one folder with the programs.
    return (std::filesystem::u8path(programDirectory) / "words.txt").u8string();
#else
    return (std::filesystem::path(programDirectory) / ".." / "share" / "lirandel" / "words.txt")
        .lexically_normal()
        .string();
#endif
}

}  // namespace rhymes
