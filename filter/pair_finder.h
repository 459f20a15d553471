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

    // The same, but a `stop` byte at or after `from` that comes before the first
    // candidate is returned instead; found in the same pass over the text.
    std::size_t nextOrStop(std::string_view text, std::size_t from, char stop) const;

    struct Pair {
        std::size_t firstOffset;
        std::size_t secondOffset;
        unsigned char firstByte;
        unsigned char secondByte;
    };
    const Pair& pair() const { return pair_; }

private:
    std::size_t search(std::string_view text, std::size_t from, int stop) const;

    Pair pair_;
    std::size_t length_;
};

}  // namespace kestrun
