/*
 * Encodes characters as UTF-8 and decodes them with a state machine fed one byte at a time.
 * first_utf8_char runs a fresh decoder over the start of a text; the padding, counting and length
 * helpers take their sizes from it, so they agree on where each character ends.
 */
#include "platform/core/utf8.hpp"

namespace nimbo {

void append_utf8(std::string& out, char32_t ch) {
    auto c = static_cast<std::uint32_t>(ch);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    auto put = [&](std::uint32_t b) { out += static_cast<char>(b); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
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

int utf8_length(unsigned char first) {
    if (first < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII.
    if (first >= 0xC2 && first <= 0xDF) return 2;
    if (first >= 0xE0 && first <= 0xEF) return 3;
    if (first >= 0xF0 && first <= 0xF4) return 4;
    return 0;
}

Utf8Decoder::Step Utf8Decoder::feed(unsigned char b) {
    if (need_ > 0) {
        // The byte may itself start a character, so it is left to the caller: in E2 41 only E2 is
        // lost.
        if (!utf8_continuation(b)) {
            reset();
            return cut;
        }
        value_ = value_ << 6 | (b & 0x3Fu);
        ++held_;
        if (--need_ > 0) return more;
        held_ = 0;
        // Judged only after the last byte: E0 80 AF gives 0x2F, below 0x800, and all three bytes
        // are refused together.
        bool valid = value_ >= least_ && value_ <= 0x10FFFF && (value_ < 0xD800 || value_ > 0xDFFF);
        return valid ? done : invalid;
    }
    // The least value each length may carry: anything below is an overlong form.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    int n = utf8_length(b);
    if (n == 0) return invalid;
    if (n == 1) {
        value_ = b;
        return done;
    }
    need_ = n - 1;
    held_ = 1;
    least_ = kLeast[n];
    // Keeps the first byte's value bits: for n = 3 the mask is 0x0F, so E2 leaves 2.
    value_ = b & (0x7Fu >> n);
    return more;
}

Utf8Char first_utf8_char(std::string_view s) {
    Utf8Decoder d;
    for (std::size_t i = 0; i < s.size(); ++i) {
        switch (d.feed(static_cast<unsigned char>(s[i]))) {
        case Utf8Decoder::more: continue;
        case Utf8Decoder::done: return {d.character(), i + 1, true};
        case Utf8Decoder::invalid: return {U'\uFFFD', i + 1, false};
        // The byte that cut the run is not counted; i is at least 1 here, since a first byte
        // cannot be cut.
        case Utf8Decoder::cut: return {U'\uFFFD', i, false};
        }
    }
    return {U'\uFFFD', s.empty() ? 0 : s.size(), false};  // cut off at the end
}

std::string utf8_in_width(std::string_view s, std::size_t width) {
    std::string out;
    std::size_t chars = 0;
    while (!s.empty() && chars < width) {
        // Never 0 for a text that is not empty, so the loop always advances.
        std::size_t n = first_utf8_char(s).size;
        out.append(s.substr(0, n));
        s.remove_prefix(n);
        ++chars;
    }
    return out.append(width - chars, ' ');
}

std::size_t utf8_count(std::string_view s) {
    std::size_t chars = 0;
    for (; !s.empty(); ++chars) s.remove_prefix(first_utf8_char(s).size);
    return chars;
}

std::size_t utf8_char_length(std::string_view s) {
    if (s.empty()) return 0;
    Utf8Char c = first_utf8_char(s);
    return c.valid ? c.size : 0;
}

}  // namespace nimbo
