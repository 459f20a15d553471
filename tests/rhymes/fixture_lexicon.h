/*
 * Gives the query tests one lexicon, loaded from the test data words file on the first call and
 * kept until the program ends.
 */
#pragma once

#include "rhymes/lexicon.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

// The query tests' lexicon, tests/data/rhymes/words.txt, loaded once for the whole program.
inline const rhymes::Lexicon& fixture()
{
    static const rhymes::Lexicon lexicon = [] {
        auto loaded = rhymes::Lexicon::load(std::string(RHYMES_TEST_DATA) + "/words.txt");
        // A load error becomes a test failure, and std::get then throws because the variant holds
        // the error.
        if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded))
            ADD_FAILURE() << error->file << ":" << error->line << ": " << error->reason;
        return std::get<rhymes::Lexicon>(std::move(loaded));
    }();
    return lexicon;
}
