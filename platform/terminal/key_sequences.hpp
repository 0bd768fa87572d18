// The control sequences terminals send for keys, in xterm's encoding, and the PC key each is.
// Pure tables and parsing; the key decoder and the terminal backend use them.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/keys.hpp"

namespace nimbo {

// Families of modified editing and cursor keys as terminfo names them ("kUP5" is Ctrl-Up), with
// the scan code of their key.
struct ModifiedFamily {
    std::string_view name;
    std::uint8_t scan;
};
inline constexpr ModifiedFamily kModifiedFamilies[] = {
    {"kUP", scan::Up},    {"kDN", scan::Down}, {"kLFT", scan::Left}, {"kRIT", scan::Right}, {"kHOM", scan::Home},
    {"kEND", scan::End},  {"kPRV", scan::PgUp}, {"kNXT", scan::PgDn}, {"kIC", scan::Ins},   {"kDC", scan::Del},
};
// The key for a family with its modifier digit (2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift,
// 7 Ctrl+Alt, 8 all three); nothing for an unknown family or digit.
std::optional<Key> modified_key(std::string_view family, int modifier);

// What the numeric keypad sends in application mode, and the PC key each one is.
struct KeypadSequence {
    const char* bytes;
    Key key;
};
std::span<const KeypadSequence> keypad_sequences();

// Bytes that continue a control sequence after ESC '[': the parameters and intermediates, and
// the final byte that ends it.
inline bool sequence_middle(std::uint32_t c) { return c >= 0x20 && c <= 0x3F; }
inline bool sequence_final(std::uint32_t c) { return c >= 0x40 && c <= 0x7E; }
// A sequence given as what follows its Escape ("[1;8A", "O2P", "[15;8~"): the key it stands for
// in xterm's encoding, or nothing for one the program does not know.
std::optional<Key> sequence_key(std::string_view seq);

}  // namespace nimbo
