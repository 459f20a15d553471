#pragma once

#include "pair_finder.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrun {

// Finds a term in text in time linear in the text's length, whatever the term. Terms
// of two bytes or more skip to the places where two rare bytes of the term stand
// (PairFinder), so text without the term costs little more than reading it. Short
// terms, which are what people search for, are then compared at each such place, at
// most a few bytes. Longer terms use Knuth-Morris-Pratt from each such place, which
// never looks at a text byte more than twice; comparing the whole term at every
// place would be quadratic, as are the library's Boyer-Moore searchers (Horspool in
// the search, the full one in building its tables).
class TermFinder {
public:
    explicit TermFinder(std::string_view term);

    // Index of the first occurrence at or after `from`, or npos.
    std::size_t find(std::string_view text, std::size_t from = 0) const;

    // Index of the first occurrence at or after `from` that ends before the first
    // `stop` byte from there, or else of that stop byte; npos when there is neither.
    // The text is read once where the term allows (two bytes or more, no stop byte
    // in it, at most kShortTermBytes), twice otherwise.
    std::size_t findBeforeStop(std::string_view text, std::size_t from, char stop) const;

    std::string_view term() const { return term_; }

private:
    std::size_t findLong(std::string_view text, std::size_t from) const;

    std::string_view term_;
    // Empty for terms of fewer than two bytes.
    std::optional<PairFinder> pairs_;
    // For each length k of a matched prefix, the length of its longest proper border;
    // empty for short terms.
    std::vector<std::size_t> border_;
};

// Terms up to this length are compared whole at each candidate place.
inline constexpr std::size_t kShortTermBytes = 16;

}  // namespace kestrun
