#pragma once

#include <cstddef>
#include <string_view>

namespace kestrun {

// Finds the places where a term may start by two of its bytes at once: the two that
// are rarest in rhyme tables (pinyin, tone digits, Chinese in UTF-8), each at its own
// offset in the term. A place where both stand is a candidate; elsewhere the term
// cannot start. Most text is passed over a vector of positions at a time, with SSE2 or
// AVX2 where the processor has them, byte by byte elsewhere. Every call looks at each
// byte of the text it passes over a bounded number of times.
class PairFinder {
public:
    // `term` holds at least two bytes.
    explicit PairFinder(std::string_view term);

    // The first candidate p >= `from` at which the whole term still fits in `text`,
    // or npos.
    std::size_t next(std::string_view text, std::size_t from) const;

    // The first occurrence of the term at or after `from`, or npos: each candidate
    // is compared whole as the search meets it.
    std::size_t find(std::string_view text, std::size_t from) const;

    // The same, but a `stop` byte at or after `from` that comes before the first
    // occurrence is returned instead; found in the same pass over the text. The term
    // must not hold the stop byte.
    std::size_t findOrStop(std::string_view text, std::size_t from, char stop) const;

    struct Pair {
        std::size_t firstOffset;
        std::size_t secondOffset;
        unsigned char firstByte;
        unsigned char secondByte;
    };
    const Pair& pair() const { return pair_; }

private:
    Pair pair_;
    std::string_view term_;
};

}  // namespace kestrun
