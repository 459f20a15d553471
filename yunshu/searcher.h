#pragma once

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"
#include "rhymes/query.h"

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The window's answer logic, without Qt: the text typed, its options and the lines whose
// show-all row was pressed in, the answers of its lines and what kept the others out.
class Searcher {
public:
    static constexpr std::size_t WordsShownPerReading = 1000;
    static constexpr std::size_t MaxAnsweredLines = 40;

    // Why nothing was asked of the lexicon.
    enum class Refusal {
        None,
        PatternAgainstLength,  // the pattern and the length ask for different numbers of characters
        NoRhymeBooks,          // a classical scheme, and its books could not be read
    };

    struct Result {
        Refusal refusal = Refusal::None;
        std::vector<rhymes::Answer> answers;     // the lines answered, in order
        std::vector<rhymes::Answer> unanswered;  // the lines whose answer has a problem
        std::size_t linesGiven = 0;              // more than MaxAnsweredLines: only those are answered
    };

    Searcher(const rhymes::Lexicon &lexicon, const rhymes::RhymeBooks &books, bool booksRead);

    // A pasted verse is answered line by line, each reading under WordsShownPerReading words
    // unless its line is among shownWhole.
    Result search(std::string_view text, rhymes::Query query, const std::set<std::string> &shownWhole) const;

private:
    const rhymes::Lexicon &lexicon;
    const rhymes::RhymeBooks &books;
    bool booksRead;
};
