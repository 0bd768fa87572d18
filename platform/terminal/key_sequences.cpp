/*
 * Turns key sequences in xterm's encoding, given without their ESC, into key presses, and holds
 * the table of keypad sequences. sequence_key() parses the numbers and picks the key by the final
 * byte, while modified_key() starts from a family name and a digit. Both read the modifier through
 * shift_of_modifier(), and input they do not know yields nullopt.
 */
#include "platform/terminal/key_sequences.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace nimbo {
namespace {

// Shift state of an xterm modifier digit (the digit is 1 + Shift + 2*Alt + 4*Ctrl).
std::optional<std::uint8_t> shift_of_modifier(int digit) {
    if (digit < 2 || digit > 8) return std::nullopt;
    // Digit 6 gives 5, binary 101: Shift and Ctrl.
    unsigned bits = static_cast<unsigned>(digit - 1);
    std::uint8_t shift = 0;
    if (bits & 1) shift |= kLeftShift;
    if (bits & 2) shift |= kAlt;
    if (bits & 4) shift |= kCtrl;
    return shift;
}

constexpr Key keypad(char ch, std::uint8_t scan_code) { return Key{static_cast<std::uint8_t>(ch), scan_code, 0}; }

// The first ten entries must stay in the order 0 to 9, because key_map.cpp picks them by digit.
constexpr std::array<KeypadSequence, 16> kKeypad{{
    {"\033Op", keypad('0', scan::Ins)},   {"\033Oq", keypad('1', scan::End)},
    {"\033Or", keypad('2', scan::Down)},  {"\033Os", keypad('3', scan::PgDn)},
    {"\033Ot", keypad('4', scan::Left)},  {"\033Ou", keypad('5', scan::Kp5)},
    {"\033Ov", keypad('6', scan::Right)}, {"\033Ow", keypad('7', scan::Home)},
    {"\033Ox", keypad('8', scan::Up)},    {"\033Oy", keypad('9', scan::PgUp)},
    {"\033On", keypad('.', scan::Del)},   {"\033Om", keypad('-', scan::KpMinus)},
    {"\033Ok", keypad('+', scan::KpPlus)}, {"\033Oj", keypad('*', 55)},
    {"\033Oo", keypad('/', 53)},          {"\033OM", kEnter},
}};

}  // namespace

std::span<const KeypadSequence> keypad_sequences() { return kKeypad; }

std::optional<Key> modified_key(std::string_view family, int modifier) {
    auto shift = shift_of_modifier(modifier);
    if (!shift) return std::nullopt;
    for (const ModifiedFamily& f : kModifiedFamilies)
        if (f.name == family) return cursor_key(f.scan, *shift);
    return std::nullopt;
}

std::optional<Key> sequence_key(std::string_view seq) {
    if (seq.size() < 2 || (seq[0] != '[' && seq[0] != 'O')) return std::nullopt;
    char final = seq.back();
    std::string_view params = seq.substr(1, seq.size() - 2);
    // At most two numbers, the key's and the modifier digit, separated by ';'; empty means 1.
    int nums[2] = {1, 1};
    int count = 0;
    // A trailing ';' leaves start at params.size(), which allows one more pass for the empty
    // number; with no params at all, count stays 0.
    for (std::size_t start = 0; start <= params.size() && !params.empty(); ++count) {
        std::size_t end = std::min(params.find(';', start), params.size());
        // A third number, or one of more than three digits, is no key.
        if (count == 2 || end - start > 3) return std::nullopt;
        for (std::size_t i = start; i < end; ++i) {
            if (params[i] < '0' || params[i] > '9') return std::nullopt;
            // The first digit replaces the default 1 and later ones extend it: 15 goes 1, then 15.
            nums[count] = (i == start ? 0 : nums[count] * 10) + (params[i] - '0');
        }
        start = end + 1;
    }
    int key_number = nums[0], modifier = nums[1];
    if (seq[0] == 'O' && count == 1) key_number = 1, modifier = nums[0];  // "O2P": the modifier alone
    std::uint8_t shift = 0;
    // 1 means no modifier, which shift_of_modifier() would reject, so it is passed over here; 0
    // and anything above 8 are refused.
    if (modifier != 1) {
        auto s = shift_of_modifier(modifier);
        if (!s) return std::nullopt;
        shift = *s;
    }
    switch (final) {
    case 'A': return cursor_key(scan::Up, shift);
    case 'B': return cursor_key(scan::Down, shift);
    case 'C': return cursor_key(scan::Right, shift);
    case 'D': return cursor_key(scan::Left, shift);
    case 'H': return cursor_key(scan::Home, shift);
    case 'F': return cursor_key(scan::End, shift);
    case 'E': return cursor_key(scan::Kp5, shift);
    // The four letters are consecutive, so R gives F3; the key number plays no part for a letter.
    case 'P': case 'Q': case 'R': case 'S': return function_key(final - 'P' + 1, shift);
    case '~': break;
    default: return std::nullopt;
    }
    if (seq[0] != '[') return std::nullopt;
    static constexpr std::pair<int, std::uint8_t> kEditing[] = {
        {1, scan::Home}, {2, scan::Ins}, {3, scan::Del}, {4, scan::End},
        {5, scan::PgUp}, {6, scan::PgDn}, {7, scan::Home}, {8, scan::End},
    };
    for (auto [n, s] : kEditing)
        if (n == key_number) return cursor_key(s, shift);
    // The numbers skip 16 and 22, so the position in the table gives the key: 17 is at index 5 and
    // gives F6.
    static constexpr int kFunction[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};  // F1 .. F12
    for (int i = 0; i < 12; ++i)
        if (kFunction[i] == key_number) return function_key(i + 1, shift);
    return std::nullopt;
}


}  // namespace nimbo
