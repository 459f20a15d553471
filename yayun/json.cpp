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

}  // namespace yayun
