/*
 * Turns typed bytes and named keys into the character, scan code and shift state a PC keyboard
 * reports. A table built at compile time gives the scan code of an ASCII byte, and both byte
 * lookups read it; function and cursor keys get theirs from their position in a group. When
 * several modifiers are held with a function or cursor key, Alt is tested before Ctrl and Ctrl
 * before Shift, and the result carries the bit of the one chosen.
 */
#include "platform/core/keys.hpp"

#include <array>

namespace nimbo {
namespace {

// Scan code of each ASCII byte on a US keyboard (0 where no key types it).
constexpr std::array<std::uint8_t, 128> make_ascii_scan() {
    std::array<std::uint8_t, 128> t{};
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const std::uint8_t starts[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i) {
            // Keys in a row have consecutive codes, so the column is the offset: 'h' is sixth in
            // its row, 30 + 5 = 35.
            auto s = static_cast<std::uint8_t>(starts[r] + i);
            t[static_cast<unsigned char>(rows[r][i])] = s;
            t[static_cast<unsigned char>(rows[r][i] - 'a' + 'A')] = s;
            t[static_cast<unsigned char>(rows[r][i] - 'a' + 1)] = s;  // Ctrl-letter
        }
    const char* digits = "1234567890";
    const char* shifted = "!@#$%^&*()";
    for (int i = 0; i < 10; ++i) {
        t[static_cast<unsigned char>(digits[i])] = static_cast<std::uint8_t>(2 + i);
        t[static_cast<unsigned char>(shifted[i])] = static_cast<std::uint8_t>(2 + i);
    }
    struct P { char a, b; std::uint8_t s; };
    const P punct[] = {{'-', '_', 12}, {'=', '+', 13}, {'[', '{', 26}, {']', '}', 27}, {';', ':', 39},
                       {'\'', '"', 40}, {'`', '~', 41}, {'\\', '|', 43}, {',', '<', 51}, {'.', '>', 52},
                       {'/', '?', 53}};
    for (const P& p : punct) {
        t[static_cast<unsigned char>(p.a)] = p.s;
        t[static_cast<unsigned char>(p.b)] = p.s;
    }
    // These follow the letters because some control bytes are shared: 8 is also Ctrl-H, whose 35
    // is replaced here by Backspace.
    t[' '] = scan::Space;
    t[13] = scan::Enter;
    t[10] = scan::Enter;
    t[8] = scan::Backspace;
    t[127] = scan::Backspace;
    t[9] = scan::Tab;
    t[27] = scan::Esc;
    return t;
}
constexpr auto kAsciiScan = make_ascii_scan();

}  // namespace

Key key_for_byte(std::uint8_t b) {
    if (b == '\n' || b == '\r') return kEnter;
    if (b == 127) return kBackspace;
    if (b >= 128) return Key{b, 0, 0};
    std::uint8_t shift = 0;
    // Bytes 10 and 13 have already returned as Enter, and 8 and 9 count as Backspace and Tab, not
    // as Ctrl-letters.
    if (b >= 1 && b <= 26 && b != 8 && b != 9) shift = kCtrl;
    return Key{b, kAsciiScan[b], shift};
}

std::optional<Key> alt_key_for_byte(std::uint8_t b) {
    if (b >= 128 || kAsciiScan[b] == 0) return std::nullopt;
    // The digit row with Alt has scan codes of its own: Alt-1 .. Alt-0, Alt-minus, Alt-equals.
    std::uint8_t s = kAsciiScan[b];
    // '1' gives 120 and '9' gives 128; '0' sits at the end of the row, so it takes 129.
    if (b >= '0' && b <= '9') s = static_cast<std::uint8_t>(b == '0' ? 129 : 120 + (b - '1'));
    if (b == '-') s = 130;
    if (b == '=') s = 131;
    return Key{0, s, kAlt};
}

Key function_key(int n, std::uint8_t shift) {
    if (n < 1 || n > 12) return Key{};
    if (n <= 10) {
        // F1 is 59, so Alt-F1 is 104, Ctrl-F1 is 94 and Shift-F1 is 84. Either shift key is
        // reported as the left one.
        auto base = static_cast<std::uint8_t>(scan::F1 + n - 1);
        if (shift & kAlt) return Key{0, static_cast<std::uint8_t>(base + 45), kAlt};
        if (shift & kCtrl) return Key{0, static_cast<std::uint8_t>(base + 35), kCtrl};
        if (shift & (kLeftShift | kRightShift)) return Key{0, static_cast<std::uint8_t>(base + 25), kLeftShift};
        return Key{0, base, 0};
    }
    // F11 and F12 lie outside that run and go in pairs: F12 has offset 1, giving 134 plain and 140
    // with Alt.
    auto off = static_cast<std::uint8_t>(n - 11);
    if (shift & kAlt) return Key{0, static_cast<std::uint8_t>(139 + off), kAlt};
    if (shift & kCtrl) return Key{0, static_cast<std::uint8_t>(137 + off), kCtrl};
    if (shift & (kLeftShift | kRightShift)) return Key{0, static_cast<std::uint8_t>(135 + off), kLeftShift};
    return Key{0, static_cast<std::uint8_t>(133 + off), 0};
}

Key cursor_key(std::uint8_t s, std::uint8_t shift) {
    // Enhanced-keyboard scan codes of the Ctrl and Alt variants, indexed by scan - Home.
    static constexpr std::uint8_t ctrl[] = {119, 141, 132, 0, 115, 0, 116, 0, 117, 145, 118, 146, 147};
    static constexpr std::uint8_t alt[] = {151, 152, 153, 0, 155, 0, 157, 0, 159, 160, 161, 162, 163};
    if (s < scan::Home || s > scan::Del) return Key{0, s, shift};
    auto i = static_cast<std::size_t>(s - scan::Home);
    // A 0 in the tables means no variant: Ctrl with KpMinus falls through to the plain code 74 and
    // loses its Ctrl bit.
    if ((shift & kAlt) && alt[i]) return Key{0, alt[i], kAlt};
    if ((shift & kCtrl) && ctrl[i]) return Key{0, ctrl[i], kCtrl};
    return Key{0, s, static_cast<std::uint8_t>(shift & (kLeftShift | kRightShift) ? kLeftShift : 0)};
}

}  // namespace nimbo
