/*
 * Encodes one code point as UTF-8, appending one to four bytes to the string, with the count
 * chosen by the code point's range.
 */
#pragma once

#include <string>

// Appends the UTF-8 form of `codePoint` (at most U+10FFFF) to `bytes`.
inline void appendUtf8(std::string& bytes, char32_t codePoint)
{
    const auto byte = [&bytes](char32_t value) { bytes += static_cast<char>(value); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        // Two bytes split its eleven bits; U+00E9 gives C3 A9.
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}
