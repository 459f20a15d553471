/*
 * Decides which code points of a line are something to look up, then strips Han input and cuts
 * pasted text into lines by that rule. Every function walks the text with utf8::next, which moves
 * position past one code point, and skips by isSkipped, so changing what is skipped changes all
 * three at once.
 */
#include "rhymes/line.h"

#include "rhymes/utf8.h"

#include <array>

namespace rhymes {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// The Unicode blocks of punctuation a Chinese line is written with; letters and digits in the
// fullwidth block are not among them, as they are not punctuation.
constexpr Range kPunctuation[] = {
    {0x0009, 0x000D}, {0x0020, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x007E},
    {0x00A0, 0x00BF}, {0x00D7, 0x00D7}, {0x2000, 0x206F}, {0x2E00, 0x2E7F}, {0x3000, 0x3003},
    {0x3008, 0x3020}, {0x3030, 0x3030}, {0x303D, 0x303D}, {0x30FB, 0x30FB}, {0xFE10, 0xFE1F},
    {0xFE30, 0xFE6F}, {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65},
};


}  // namespace

bool isPunctuationOrBlank(char32_t codePoint)
{
    // A linear scan of the 20 inclusive ranges: their order does not matter, and both ends of each
    // range count.
    for (const Range& range : kPunctuation)
        if (codePoint >= range.first && codePoint <= range.last)
            return true;
    return false;
}

bool isVariationSelector(char32_t codePoint)
{
    return (codePoint >= 0xFE00 && codePoint <= 0xFE0F) || (codePoint >= 0xE0100 && codePoint <= 0xE01EF);
}

namespace {

bool isSkipped(char32_t codePoint)
{
    // utf8::kInvalid is never skipped, even inside a range, so withoutPunctuation keeps its bytes
    // and holdsCharacters counts it.
    return codePoint != utf8::kInvalid && (isPunctuationOrBlank(codePoint) || isVariationSelector(codePoint));
}

}  // namespace

bool holdsCharacters(std::string_view text)
{
    for (std::size_t position = 0; position < text.size();)
        if (!isSkipped(utf8::next(text, position)))
            return true;
    return false;
}

std::string withoutPunctuation(std::string_view text)
{
    std::string kept;
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        if (!isSkipped(utf8::next(text, position)))
            kept.append(text.substr(start, position - start));
    }
    return kept;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    const auto endLine = [&] {
        // Used only once holdsCharacters has found a character that is not a blank, so first is
        // never npos; only spaces and tabs are trimmed.
        const std::size_t first = line.find_first_not_of(" \t");
        if (holdsCharacters(line))
            lines.push_back(line.substr(first, line.find_last_not_of(" \t") - first + 1));
        line.clear();
    };
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        const char32_t codePoint = utf8::next(text, position);
        // CR LF ends a line twice, and the empty line between is dropped: "a\r\nb" yields "a" and
        // "b".
        if (codePoint == '\n' || codePoint == '\r' || codePoint == 0x2028 || codePoint == 0x2029)
            endLine();
        else
            line.append(text.substr(start, position - start));
    }
    endLine();
    return lines;
}

}  // namespace rhymes
