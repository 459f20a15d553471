#pragma once

#include "rhymes/query.h"
#include "verse/check.h"

#include <optional>
#include <string>
#include <vector>

namespace yayun {

struct Options {
    rhymes::Query query;
    std::optional<std::size_t> limit;  // as given; the default depends on the output
    std::string lexicon;               // empty: the shipped one
    bool json = false;
    bool plain = false;                // one word a line, for pipes
    bool examples = false;             // a line of verse under each word that has one
    bool help = false;
    bool version = false;
    std::string tune;                  // --tune: print this tune of the 词谱 instead
    std::vector<std::string> words;
    bool schemeGiven = false;          // --scheme was given: --check's default differs
    // --check [FILE|-]: the poem checker instead of rhymes; the FILE is the one WORD, if any.
    bool check = false;
    verse::FormChoice form = verse::FormChoice::Auto;
    bool formGiven = false;
};

struct OptionsOrError {
    Options options;
    std::string error;  // empty when the command line is sound
};

OptionsOrError parseOptions(int argc, const char* const argv[]);

// The one-line usage for errors and the full text for --help.
extern const char* const kUsage;
extern const char* const kHelp;

}  // namespace yayun
