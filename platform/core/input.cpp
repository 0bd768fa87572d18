/*
 * Hands out typed input item by item from one buffer, in which pos_ marks the first unread byte.
 * Each read makes sure something is pending, asking the source for a line only when the buffer is
 * used up, then moves pos_ past what it took. The numeric reads give the pending text to parsers
 * that report a byte count, so a count of 0 means failure and moves nothing.
 */
#include "platform/core/input.hpp"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "platform/core/screen.hpp"

namespace nimbo {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

locale_t c_locale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// The number can only lie on the current line; give the conversion a terminated copy of it.
std::string line_of(std::string_view text) {
    auto end = text.find('\n');
    return std::string(text.substr(0, end == std::string_view::npos ? text.size() : end));
}

// C's own reading of a real number, in the C locale whatever the program's locale: it takes what
// scanf takes ("1e" is 1 with the "e" consumed, "nan(" is a NaN with "(" left), and a text that
// is not a number takes nothing.
template <class T>
std::size_t parse_real(std::string_view text, T& out, const char* format) {
    // sscanf would skip leading white space by itself, so text that starts with it is refused
    // here.
    if (text.empty() || is_space(text[0])) return 0;
    std::string line = line_of(text);
    T v{};
    int used = 0;
    // uselocale affects only the calling thread, and the old locale is put back before either
    // return.
    locale_t before = uselocale(c_locale());
    int n = std::sscanf(line.c_str(), format, &v, &used);
    uselocale(before);
    if (n != 1 || used <= 0) return 0;
    out = v;
    return static_cast<std::size_t>(used);
}

}  // namespace

std::size_t parse_int16(std::string_view text, std::int16_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t digits_start = i;
    long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // With 999999 the value stays at 99999 after five digits; the sixth is only consumed, and
        // the clamp below stores 32767.
        if (value <= 32768) value = value * 10 + (text[i] - '0');  // saturates well above the limits
        ++i;
    }
    // A sign alone takes nothing, so in "-x" the sign stays pending too.
    if (i == digits_start) return 0;
    if (negative) value = -value;
    if (value > INT16_MAX) value = INT16_MAX;
    if (value < INT16_MIN) value = INT16_MIN;
    out = static_cast<std::int16_t>(value);
    return i;
}

std::size_t parse_float(std::string_view text, float& out) { return parse_real(text, out, "%f%n"); }
std::size_t parse_double(std::string_view text, double& out) { return parse_real(text, out, "%lf%n"); }

void InputBuffer::compact() {
    if (pos_ >= buf_.size()) {
        buf_.clear();
        pos_ = 0;
    }
}

void InputBuffer::need_line() {
    compact();
    if (pos_ < buf_.size()) return;
    buf_ = source_ ? source_() : std::string("\n");
    pos_ = 0;
}

void InputBuffer::skip_space() {
    for (;;) {
        need_line();
        while (pos_ < buf_.size() && is_space(buf_[pos_])) ++pos_;
        if (pos_ < buf_.size()) return;
    }
}

bool InputBuffer::scan_int16(std::int16_t& out) {
    skip_space();
    std::size_t n = parse_int16(pending(), out);
    pos_ += n;
    return n > 0;
}

bool InputBuffer::scan_float(float& out) {
    skip_space();
    std::size_t n = parse_float(pending(), out);
    pos_ += n;
    return n > 0;
}

bool InputBuffer::scan_double(double& out) {
    skip_space();
    std::size_t n = parse_double(pending(), out);
    pos_ += n;
    return n > 0;
}

bool InputBuffer::scan_word(char* field, std::size_t size) {
    skip_space();
    std::size_t start = pos_;
    while (pos_ < buf_.size() && !is_space(buf_[pos_])) ++pos_;
    if (size == 0) return true;
    std::string_view word(buf_.data() + start, pos_ - start);
    // A word too long for the field is consumed whole but stored cut at a character boundary: "hé"
    // with size 3 has room for two bytes and stores "h".
    std::size_t keep = utf8_fit(word, size - 1);
    std::memcpy(field, word.data(), keep);
    field[keep] = '\0';
    return true;
}

int InputBuffer::get_char() {
    need_line();
    // The cast keeps bytes from 0x80 up positive where char is signed. The index relies on the
    // source returning at least one character.
    return static_cast<unsigned char>(buf_[pos_++]);
}

// After a number is scanned from "12\n" the newline is still pending, so this gives an empty field
// instead of fetching a line.
void InputBuffer::get_line(char* field, std::size_t size) {
    need_line();
    std::size_t end = buf_.find('\n', pos_);
    if (end == std::string::npos) end = buf_.size();
    std::string_view line(buf_.data() + pos_, end - pos_);
    pos_ = end < buf_.size() ? end + 1 : end;
    if (size == 0) return;
    std::size_t keep = utf8_fit(line, size - 1);
    std::memcpy(field, line.data(), keep);
    field[keep] = '\0';
}

}  // namespace nimbo
