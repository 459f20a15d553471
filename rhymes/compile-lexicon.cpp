// compile-lexicon: writes the compiled form of a words file, as the build does for the shipped
// one so that no user pays for compiling it.
// Usage: compile-lexicon WORDS COMPILED

#include "rhymes/lexicon.h"

#include <cstdio>
#include <optional>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: compile-lexicon WORDS COMPILED\n");
        return 64;
    }
    if (const std::optional<rhymes::LexiconError> error = rhymes::Lexicon::compile(argv[1], argv[2])) {
        std::fprintf(stderr, "compile-lexicon: %s:%d: %s\n", error->file.c_str(), error->line, error->reason.c_str());
        return 65;
    }
    return 0;
}
