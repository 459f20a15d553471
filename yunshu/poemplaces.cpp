#include "poemplaces.h"

#include "rhymes/lexicon.h"
#include "rhymes/utf8.h"

#include <algorithm>

std::vector<TextSpan> markSpans(std::string_view text, const verse::Line &line)
{
    // A 句 holds its characters in order with at most blanks and a bracketed note between them,
    // and a note may hold the same characters: brackets are stepped over.
    std::vector<TextSpan> spans;
    spans.reserve(line.marks.size());
    std::size_t position = std::min(line.offset, text.size());
    int depth = 0;
    while (spans.size() < line.marks.size() && position < text.size()) {
        const std::size_t begin = position;
        const char32_t codePoint = rhymes::utf8::next(text, position);
        if (codePoint == U'（' || codePoint == U'(' || codePoint == U'【' || codePoint == U'[' || codePoint == U'〔')
            ++depth;
        else if (codePoint == U'）' || codePoint == U')' || codePoint == U'】' || codePoint == U']' || codePoint == U'〕')
            depth = std::max(0, depth - 1);
        else if (depth == 0 && text.substr(begin, position - begin) == line.marks[spans.size()].character)
            spans.push_back({begin, position});
    }
    return spans;
}

std::optional<TextSpan> wordAt(std::string_view text, const verse::Line &line, int position, std::size_t characters,
                               const rhymes::Lexicon &lexicon)
{
    const std::vector<TextSpan> spans = markSpans(text, line);
    const int count = static_cast<int>(spans.size());
    const int length = static_cast<int>(characters);
    if (length == 0 || length > count || position < 1 || position > count)
        return std::nullopt;
    const int lowest = std::max(1, position - length + 1);
    const int highest = std::min(position, count - length + 1);
    auto run = [&](int first) {
        return TextSpan{spans[static_cast<std::size_t>(first - 1)].begin,
                        spans[static_cast<std::size_t>(first + length - 2)].end};
    };
    for (int first = lowest; first <= highest; ++first) {
        const TextSpan span = run(first);
        // Only a run without a note or a blank inside can be a word.
        const std::string_view word = text.substr(span.begin, span.end - span.begin);
        if (rhymes::utf8::length(word) == characters && !lexicon.entriesOf(word).empty())
            return span;
    }
    return run(lowest);
}
