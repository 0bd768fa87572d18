// Key presses as the PC keyboard reports them: a character code, a scan code and the shift state.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace nimbo {

// Shift-state bits, as the keyboard service's shift-state call reports them.
enum : std::uint8_t { kRightShift = 1, kLeftShift = 2, kCtrl = 4, kAlt = 8 };

struct Key {
    std::uint8_t ch = 0;     // character code, 0 for a key that has none
    std::uint8_t scan = 0;   // scan code
    std::uint8_t shift = 0;  // shift state while the key was pressed
    bool operator==(const Key&) const = default;
};

// Scan codes of the keys without a character code.
namespace scan {
constexpr std::uint8_t Esc = 1, Backspace = 14, Tab = 15, Enter = 28, Space = 57;
constexpr std::uint8_t F1 = 59, F10 = 68, F11 = 133, F12 = 134;
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, KpMinus = 74, Left = 75, Kp5 = 76, Right = 77,
                       KpPlus = 78, End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83;
}  // namespace scan

// An ordinary key that types the byte b (a letter, digit, punctuation, Enter, Backspace, Ctrl-letter).
// Bytes of a UTF-8 character beyond ASCII are keys with scan code 0.
Key key_for_byte(std::uint8_t b);
// Alt with a letter or digit: no character code, the letter's scan code.
std::optional<Key> alt_key_for_byte(std::uint8_t b);
// Function key n (1..12) with a shift state: its PC scan code (Shift, Ctrl and Alt have their own).
Key function_key(int n, std::uint8_t shift = 0);
// An editing or cursor key (scan::Home .. scan::Del) with a shift state, as the enhanced keyboard
// reports it (Ctrl and Alt variants have their own scan codes).
Key cursor_key(std::uint8_t scan_code, std::uint8_t shift = 0);

inline constexpr Key kEnter{13, scan::Enter, 0};
inline constexpr Key kEscape{27, scan::Esc, 0};
inline constexpr Key kBackspace{8, scan::Backspace, 0};

}  // namespace nimbo
