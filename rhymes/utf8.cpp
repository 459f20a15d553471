/*
 * Decodes and encodes UTF-8 by hand. next() is the one decoder. isValid, length, characters and
 * displayWidth each walk the text by calling it until position reaches the end, so they all share
 * its rule that a bad byte yields kInvalid and costs exactly one byte. lastCharacters walks
 * backward over continuation bytes instead, and append encodes a code point, reversing next for
 * valid values.
 */
#include "rhymes/utf8.h"

#include <iterator>

namespace rhymes::utf8 {

char32_t next(std::string_view text, std::size_t& position)
{
    // Read as unsigned so that bytes above 0x7F compare as 0x80 to 0xFF and not as negative
    // values.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(position);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    // The lead byte fixes how many continuation bytes follow, which payload bits it carries, and
    // the smallest value that length may encode, so overlong forms can be refused below.
    int continuation = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        ++position;
        return kInvalid;
    }
    // The last continuation byte sits at position + continuation, which must still lie inside the
    // text.
    if (position + continuation >= text.size()) {
        ++position;
        return kInvalid;
    }
    for (int i = 1; i <= continuation; ++i) {
        const unsigned char following = byte(position + i);
        if ((following & 0xC0) != 0x80) {
            ++position;
            return kInvalid;
        }
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (following & 0x3F);
    }
    // Refuses overlong encodings (C0 80 would give 0, below 0x80), values past U+10FFFF, and
    // UTF-16 surrogates.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++position;
        return kInvalid;
    }
    position += continuation + 1;
    return codePoint;
}

bool isValid(std::string_view text)
{
    for (std::size_t position = 0; position < text.size();) {
        if (static_cast<unsigned char>(text[position]) < 0x80)  // ASCII, most of a data file's bytes
            ++position;
        else if (next(text, position) == kInvalid)
            return false;
    }
    return true;
}

std::size_t length(std::string_view text)
{
    std::size_t count = 0;
    // count grows once per call to next, whether that call decoded a character or skipped one bad
    // byte.
    for (std::size_t position = 0; position < text.size(); ++count)
        next(text, position);
    return count;
}

std::vector<std::string_view> characters(std::string_view text)
{
    std::vector<std::string_view> result;
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        next(text, position);
        // A bad byte becomes a one-byte view of its own, so the pieces still cover the whole text.
        result.push_back(text.substr(start, position - start));
    }
    return result;
}

std::size_t lastCharacters(std::string_view text, std::string_view* out, std::size_t count)
{
    std::size_t found = 0;
    std::size_t end = text.size();
    while (found < count && end > 0) {
        std::size_t start = end - 1;
        // Steps back over continuation bytes, at most three, so no piece is longer than four bytes
        // even in text that is not valid.
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && end - start < 4)
            --start;
        // Filled from the back: with count 3 and text "abc", c goes to out[2], b to out[1] and a
        // to out[0].
        out[count - 1 - found++] = text.substr(start, end - start);
        end = start;
    }
    // Moved to the front when there were fewer than asked for.
    for (std::size_t i = 0; i < found && found < count; ++i)
        out[i] = out[count - found + i];
    return found;
}

void append(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // Three-byte form: 0x5E2E gives 0xE5, then 0x80 | 0x38 = 0xB8, then 0x80 | 0x2E = 0xAE.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

namespace {

// Both bounds are inclusive.
struct Range {
    char32_t first, last;
};

// The wide ranges that matter for Chinese text: Hangul Jamo, CJK punctuation to Yi, Hangul,
// compatibility ideographs, vertical and small forms, fullwidth forms, and the ideograph planes.
constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x20000, 0x3FFFD},
};

constexpr Range kCombining[] = {{0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}};

// A linear scan, which is enough for tables this short.
bool inRanges(char32_t codePoint, const Range* begin, const Range* end)
{
    for (const Range* range = begin; range != end; ++range)
        if (codePoint >= range->first && codePoint <= range->last)
            return true;
    return false;
}

}  // namespace

int displayWidth(std::string_view text)
{
    int width = 0;
    for (std::size_t position = 0; position < text.size();) {
        const char32_t codePoint = next(text, position);
        // kInvalid lies in neither table, so each bad byte takes one column.
        if (inRanges(codePoint, std::begin(kWide), std::end(kWide)))
            width += 2;
        else if (!inRanges(codePoint, std::begin(kCombining), std::end(kCombining)))
            width += 1;
    }
    return width;
}

}  // namespace rhymes::utf8
