#include "term_finder.h"

#include <cstring>

namespace kestrun {

TermFinder::TermFinder(std::string_view term) : term_(term)
{
    if (term.size() <= kShortTermBytes)
        return;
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
    if (border_.empty())
        return text.find(term_, from);
    return findLong(text, from);
}

std::size_t TermFinder::findLong(std::string_view text, std::size_t from) const
{
    const std::size_t length = term_.size();
    const char* const data = text.data();
    const std::size_t end = text.size();
    std::size_t matched = 0;
    for (std::size_t i = from; i < end; ++i) {
        // With nothing matched, memchr jumps to the next byte that can start the term.
        if (matched == 0) {
            const auto* next = static_cast<const char*>(std::memchr(data + i, term_[0], end - i));
            if (!next)
                return std::string_view::npos;
            i = static_cast<std::size_t>(next - data);
        }
        while (matched > 0 && data[i] != term_[matched])
            matched = border_[matched];
        if (data[i] == term_[matched] && ++matched == length)
            return i + 1 - length;
    }
    return std::string_view::npos;
}

}  // namespace kestrun
