/*
 * Builds JSON text by appending to a caller's string; appendJsonStrings writes each element
 * through appendJsonString, which escapes byte by byte and copies UTF-8 multibyte sequences
 * unchanged.
 */
#include "json.h"

#include <cstdio>

namespace yayun {

void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    for (const char byte : text) {
        const unsigned char code = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += byte;
        } else if (code < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
            out += escaped;
        } else {
            out += byte;
        }
    }
    out += '"';
}

void appendJsonStrings(std::string& out, const std::vector<std::string>& texts)
{
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        out += i > 0 ? ", " : "";
        appendJsonString(out, texts[i]);
    }
    out += ']';
}

}  // namespace yayun
