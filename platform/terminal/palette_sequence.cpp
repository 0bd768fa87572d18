/*
 * Learns how a terminal spells a palette change by cutting one sample expansion into the fixed
 * text around its entry number and its three hexadecimal components, then builds sequences by
 * joining those pieces with new values. The learned form counts as usable only if it reproduces
 * two further samples byte for byte. Until a form is usable, append leaves its output untouched.
 */
#include "platform/terminal/palette_sequence.hpp"

#include <array>

namespace nimbo {
namespace {

constexpr char kLower[] = "0123456789abcdef";
constexpr char kUpper[] = "0123456789ABCDEF";

void append_hex2(std::string& out, unsigned v, bool upper) {
    const char* digits = upper ? kUpper : kLower;
    out += digits[v >> 4 & 0xF];
    out += digits[v & 0xF];
}

// Digits are produced lowest first and then copied out in reverse. The do loop runs at least once,
// so entry 0 gives "0" and not an empty number.
void append_decimal(std::string& out, std::size_t n) {
    char buf[24];
    int k = 0;
    do {
        buf[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (k > 0) out += buf[--k];
}

}  // namespace

PaletteSequence PaletteSequence::standard() {
    PaletteSequence p;
    p.usable_ = true;
    p.prefix_ = "\033]4;";
    p.between_ = ";rgb:";
    p.sep1_ = p.sep2_ = "/";
    p.suffix_ = "\033\\";
    return p;
}

PaletteSequence PaletteSequence::from_probes(const std::string& a, const std::string& b, const std::string& c) {
    // a is entry 123 as AB/CD/EF, in either case.
    PaletteSequence p;
    std::size_t n = a.find("123");
    if (n == std::string::npos) return p;
    for (bool upper : {true, false}) {
        std::string r = upper ? "AB" : "ab", g = upper ? "CD" : "cd", bl = upper ? "EF" : "ef";
        // Each search starts after the previous match, so the components must appear in the order
        // red, green, blue; a miss carries npos through to the check below.
        std::size_t rp = a.find(r, n + 3), gp = rp == std::string::npos ? rp : a.find(g, rp + 2),
                    bp = gp == std::string::npos ? gp : a.find(bl, gp + 2);
        if (bp == std::string::npos) continue;
        p.upper_ = upper;
        p.prefix_ = a.substr(0, n);
        p.between_ = a.substr(n + 3, rp - n - 3);
        p.sep1_ = a.substr(rp + 2, gp - rp - 2);
        p.sep2_ = a.substr(gp + 2, bp - gp - 2);
        p.suffix_ = a.substr(bp + 2);
        // These samples test widths: entry 7 must come out unpadded, and 0x01F20A as 01, F2, 0A
        // with its leading zeros kept.
        std::string check_b, check_c;
        p.append_entry(check_b, 7, 0x01F20A);
        p.append_entry(check_c, 255, 0x00FF80);
        p.usable_ = check_b == b && check_c == c;
        if (p.usable_) return p;
    }
    return PaletteSequence{};
}

void PaletteSequence::append_spec(std::string& out, std::size_t i, std::uint32_t rgb) const {
    append_decimal(out, i);
    out += between_;
    append_hex2(out, rgb >> 16 & 0xFF, upper_);
    out += sep1_;
    append_hex2(out, rgb >> 8 & 0xFF, upper_);
    out += sep2_;
    append_hex2(out, rgb & 0xFF, upper_);
}

void PaletteSequence::append_entry(std::string& out, std::size_t i, std::uint32_t rgb) const {
    out += prefix_;
    append_spec(out, i, rgb);
    out += suffix_;
}

void PaletteSequence::append(std::string& out, const PaletteRgb& palette) const {
    if (!usable_) return;
    // The 12 leaves room for three digits of entry number, six hexadecimal digits and short
    // separators.
    out.reserve(out.size() + palette.size() * (prefix_.size() + between_.size() + suffix_.size() + 12));
    if (!several_) {
        for (std::size_t i = 0; i < palette.size(); ++i) append_entry(out, i, palette[i]);
        return;
    }
    // OSC 4 ; n ; spec ; n ; spec ... ST
    out += prefix_;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (i > 0) out += ';';
        append_spec(out, i, palette[i]);
    }
    out += suffix_;
}

}  // namespace nimbo
