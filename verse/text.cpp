#include "verse/text.h"

#include "rhymes/line.h"
#include "rhymes/utf8.h"

namespace verse {

bool isHan(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x3134F)
        || (c >= 0xF900 && c <= 0xFAFF) || c == 0x3007;
}

namespace {

bool endsVerseLine(char32_t c)
{
    switch (c) {
    case U'，': case U'。': case U'？': case U'！': case U'；': case U'：': case U'、':
    case U',': case U'.': case U'?': case U'!': case U';': case U':':
    case U'\n': case U'\r': case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// The brackets that hold a note in an edition, one row an opening bracket and its closing one.
constexpr char32_t kNoteBrackets[][2] = {
    {U'（', U'）'}, {U'(', U')'}, {U'【', U'】'}, {U'[', U']'}, {U'〔', U'〕'},
    {U'［', U'］'}, {U'｛', U'｝'}, {U'{', U'}'}, {U'〈', U'〉'}, {U'〖', U'〗'},
};

enum class NoteBracket { None, Opens, Closes };

NoteBracket noteBracket(char32_t c)
{
    for (const auto& [opening, closing] : kNoteBrackets) {
        if (c == opening)
            return NoteBracket::Opens;
        if (c == closing)
            return NoteBracket::Closes;
    }
    return NoteBracket::None;
}

}  // namespace

std::vector<TextLine> splitVerse(std::string_view text)
{
    std::vector<TextLine> lines;
    TextLine current;
    bool started = false;
    bool holdsHan = false;
    int stanza = 0;
    int lineEnds = 0;  // line ends since the last Han character: two make a blank line
    // Notes nest rarely, but a stray closing bracket must not make the depth negative. A note may
    // run over a line end (editions wrap them), but an unclosed one ends at a blank line, so one
    // typo does not hide the rest of the poem.
    int noteDepth = 0;
    const auto finish = [&] {
        if (holdsHan)
            lines.push_back(std::move(current));
        current = TextLine();
        started = false;
        holdsHan = false;
    };
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t start = position;
        const char32_t c = rhymes::utf8::next(text, position);
        if (c == U'\n' || c == 0x2028 || c == 0x2029) {
            if (++lineEnds == 2) {
                noteDepth = 0;
                if (!lines.empty())
                    ++stanza;
            }
        }
        const NoteBracket bracket = noteBracket(c);
        if (bracket == NoteBracket::Opens) {
            ++noteDepth;
            continue;
        }
        if (bracket == NoteBracket::Closes) {
            if (noteDepth > 0)
                --noteDepth;
            continue;
        }
        if (noteDepth > 0) {
            if (!rhymes::isPunctuationOrBlank(c))
                lineEnds = 0;
            continue;
        }
        if (endsVerseLine(c)) {
            finish();
            continue;
        }
        if (c == rhymes::utf8::kInvalid || rhymes::isPunctuationOrBlank(c) || rhymes::isVariationSelector(c))
            continue;
        if (!started) {
            current.offset = start;
            current.stanza = stanza;
            started = true;
        }
        lineEnds = 0;
        current.text.append(text.substr(start, position - start));
        holdsHan = holdsHan || isHan(c);
    }
    finish();
    for (TextLine& line : lines) {
        std::size_t at = 0;
        while (at < line.text.size()) {
            const std::size_t start = at;
            if (isHan(rhymes::utf8::next(line.text, at)))
                line.characters.emplace_back(line.text, start, at - start);
        }
    }
    return lines;
}

}  // namespace verse
