/*
 * Picks a search by term length: the library's find below two bytes, PairFinder alone up to
 * kShortTermBytes, and PairFinder candidates driving a Knuth-Morris-Pratt scan above that. The
 * constructor decides which by filling pairs_ and border_, and the search methods branch on
 * whether those are set.
 */
#include "term_finder.h"

#include <cstring>

namespace kestrun {

TermFinder::TermFinder(std::string_view term) : term_(term)
{
    if (term.size() >= 2)
        pairs_.emplace(term);
    if (term.size() <= kShortTermBytes)
        return;
    // Index k holds the border of the first k bytes: for a term beginning "abab", border_[2] is 0,
    // border_[3] is 1 and border_[4] is 2.
    border_.assign(term.size() + 1, 0);
    std::size_t k = 0;
    for (std::size_t i = 1; i < term.size(); ++i) {
        while (k > 0 && term[i] != term[k])
            k = border_[k];
        if (term[i] == term[k])
            ++k;
        border_[i + 1] = k;
    }
}

std::size_t TermFinder::find(std::string_view text, std::size_t from) const
{
    if (!pairs_)
        return text.find(term_, from);  // memchr for one byte
    if (border_.empty())
        return pairs_->find(text, from);
    return findLong(text, from);
}

std::size_t TermFinder::findBeforeStop(std::string_view text, std::size_t from, char stop) const
{
    if (pairs_ && border_.empty() && term_.find(stop) == std::string_view::npos)
        return pairs_->findOrStop(text, from, stop);
    // With no stop byte, stopAt is npos and substr keeps the whole text, so the result is the
    // plain search.
    const std::size_t stopAt = text.find(stop, from);
    const std::size_t hit = find(text.substr(0, stopAt), from);
    return hit != std::string_view::npos ? hit : stopAt;
}

std::size_t TermFinder::findLong(std::string_view text, std::size_t from) const
{
    const std::size_t length = term_.size();
    const char* const data = text.data();
    const std::size_t end = text.size();
    std::size_t matched = 0;
    for (std::size_t i = from; i < end; ++i) {
        // With nothing matched, no occurrence starts before i: skip to the next place
        // where the rare pair stands.
        if (matched == 0) {
            i = pairs_->next(text, i);
            if (i == std::string_view::npos)
                return std::string_view::npos;
        }
        while (matched > 0 && data[i] != term_[matched])
            matched = border_[matched];
        // A match ending at i starts length - 1 bytes earlier: a 20-byte term completed at i = 39
        // returns 20.
        if (data[i] == term_[matched] && ++matched == length)
            return i + 1 - length;
    }
    return std::string_view::npos;
}

}  // namespace kestrun
