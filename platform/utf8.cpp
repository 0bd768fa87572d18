/*
 * Picks the sequence length, one to four bytes, by the smallest range that holds the code point.
 */
#include "platform/utf8.hpp"

#include <cstdint>

namespace nimbo {

void append_utf8(std::string& out, char32_t ch) {
    auto c = static_cast<std::uint32_t>(ch);
    // Replaced before the length is chosen, so U+FFFD comes out as three bytes.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    auto put = [&](std::uint32_t b) { out += static_cast<char>(b); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+2580 gives 0xE2 0x96 0x80.
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

}  // namespace nimbo
