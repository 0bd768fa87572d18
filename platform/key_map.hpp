// Turns what the terminal library reads (a key code or a typed character) into the PC key presses
// the program expects. Pure: the terminal backend feeds it, the tests drive it with tables.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/keys.hpp"

namespace nimbo {

// One read of the terminal: a key code of the terminal library, or a typed character (Unicode).
struct TermInput {
    bool is_code = false;
    std::uint32_t value = 0;
};

class KeyMap {
public:
    KeyMap();  // the terminal library's fixed key codes

    // A key code the terminal defines at run time (modified cursor keys, keypad sequences).
    void bind(int code, Key key);

    // The key presses for one read. after_escape: the character came right behind an Escape, which
    // is how terminals send Alt with a key. A character beyond ASCII gives its UTF-8 bytes as keys.
    // A code the map does not know gives nothing.
    std::vector<Key> keys(TermInput in, bool after_escape = false) const;

private:
    std::unordered_map<int, Key> codes_;
};

// Families of modified editing and cursor keys as terminfo names them ("kUP5" is Ctrl-Up).
inline constexpr std::string_view kModifiedFamilies[] = {"kUP", "kDN", "kLFT", "kRIT", "kHOM",
                                                         "kEND", "kPRV", "kNXT", "kIC", "kDC"};
// The key for a family with its modifier digit (2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift,
// 7 Ctrl+Alt, 8 all three); nothing for an unknown family or digit.
std::optional<Key> modified_key(std::string_view family, int modifier);

// What the numeric keypad sends in application mode, and the PC key each one is.
struct KeypadSequence {
    const char* bytes;
    Key key;
};
std::span<const KeypadSequence> keypad_sequences();

// Bytes that can continue a control sequence the terminal description does not name: after
// ESC '[' the parameters and intermediates, and the final byte that ends it.
inline bool sequence_middle(std::uint32_t c) { return c >= 0x20 && c <= 0x3F; }
inline bool sequence_final(std::uint32_t c) { return c >= 0x40 && c <= 0x7E; }
// Such a sequence, given as what follows its Escape ("[1;8A", "O2P", "[15;8~"): the key it
// stands for in xterm's encoding, or nothing for one the program does not know. Either way its
// bytes are never keys of their own, so its last letter cannot act as a menu choice.
std::optional<Key> sequence_key(std::string_view seq);

}  // namespace nimbo
