/*
 * Loads the pingshui and cilin rhyme books once, from the directory named by RHYMES_SHIPPED_DATA,
 * and gives every caller the same copy. A book that fails to load is reported as a non-fatal test
 * failure with its file and line, and that book is left default-constructed.
 */
#pragma once

// The rhyme books as shipped in data/, loaded once for the tests that check their facts.

#include "rhymes/classical.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>

inline const rhymes::RhymeBooks& shippedBooks()
{
    static const rhymes::RhymeBooks books = [] {
        rhymes::RhymeBooks loaded;
        const std::string data = RHYMES_SHIPPED_DATA;
        for (auto [book, file] : {std::pair{&loaded.pingshui, "/pingshui.txt"}, std::pair{&loaded.cilin, "/cilin.txt"}}) {
            auto read = rhymes::RhymeBook::load(data + file);
            if (const auto* error = std::get_if<rhymes::LexiconError>(&read))
                ADD_FAILURE() << error->file << ":" << error->line << ": " << error->reason;
            else
                *book = std::get<rhymes::RhymeBook>(std::move(read));
        }
        return loaded;
    }();
    return books;
}
