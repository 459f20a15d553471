#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kestrun {

// Finds a term in text in time linear in the text's length, whatever the term. Short
// terms, which are what people search for, use the library's find: it skips with
// memchr and compares at most a few bytes per candidate. Longer terms use
// Knuth-Morris-Pratt, which never looks at a text byte more than twice; the
// library's find would compare the whole term again at every candidate, and its
// Boyer-Moore searchers are quadratic too (Horspool in the search, the full one in
// building its tables).
class TermFinder {
public:
    explicit TermFinder(std::string_view term);

    // Index of the first occurrence at or after `from`, or npos.
    std::size_t find(std::string_view text, std::size_t from = 0) const;

    std::string_view term() const { return term_; }

private:
    std::size_t findLong(std::string_view text, std::size_t from) const;

    std::string_view term_;
    // For each length k of a matched prefix, the length of its longest proper border;
    // empty for short terms.
    std::vector<std::size_t> border_;
};

// Terms up to this length take the library's find.
inline constexpr std::size_t kShortTermBytes = 16;

}  // namespace kestrun
