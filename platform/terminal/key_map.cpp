/*
 * Builds the list that ties capability names to key presses, from small tables and from
 * key_sequences, which supplies the modified and keypad keys. The list is made on the first call
 * of terminal_keys() and shared by later calls.
 */
#include "platform/terminal/key_map.hpp"

#include <vector>

#include "platform/terminal/key_sequences.hpp"

namespace nimbo {
namespace {

std::vector<NamedKey> make_terminal_keys() {
    std::vector<NamedKey> keys;
    const std::pair<const char*, std::uint8_t> cursor[] = {
        {"kcuu1", scan::Up},   {"kcud1", scan::Down}, {"kcub1", scan::Left}, {"kcuf1", scan::Right},
        {"khome", scan::Home}, {"kend", scan::End},   {"kpp", scan::PgUp},   {"knp", scan::PgDn},
        {"kich1", scan::Ins},  {"kdch1", scan::Del},  {"kfnd", scan::Home},  {"kslt", scan::End},
        {"kbeg", scan::Kp5},
    };
    for (auto [name, s] : cursor) keys.push_back({name, cursor_key(s)});
    const std::pair<const char*, std::uint8_t> shifted[] = {{"kri", scan::Up}, {"kind", scan::Down}};
    for (auto [name, s] : shifted) keys.push_back({name, cursor_key(s, kLeftShift)});
    // The modified families: digit 2 (Shift) is the family's own name, "kLFT"; 3-8 add the digit.
    for (const ModifiedFamily& family : kModifiedFamilies)
        for (int digit = 2; digit <= 8; ++digit) {
            // Family kLFT with digit 5 becomes kLFT5, and modified_key() reads the 5 as Ctrl.
            std::string name(family.name);
            if (digit > 2) name += static_cast<char>('0' + digit);
            if (auto key = modified_key(family.name, digit)) keys.push_back({name, *key});
        }
    // Twelve keys to a bank, in this order: kf13 is Shift-F1 (bank 1, n 1) and kf63, the last, is
    // Alt-Shift-F3 (bank 5, n 3).
    const std::uint8_t banks[] = {0, kLeftShift, kCtrl, kCtrl | kLeftShift, kAlt, kAlt | kLeftShift};
    for (int bank = 0; bank < 6; ++bank)
        for (int n = 1; n <= 12 && bank * 12 + n <= 63; ++n)
            keys.push_back({"kf" + std::to_string(bank * 12 + n), function_key(n, banks[bank])});
    // Entries 0 to 9 of the keypad table are the digits in order, so the index is the digit;
    // reordering that table would change these keys.
    auto keypad = keypad_sequences();
    keys.push_back({"ka1", keypad[7].key});
    keys.push_back({"ka3", keypad[9].key});
    keys.push_back({"kb2", keypad[5].key});
    keys.push_back({"kc1", keypad[1].key});
    keys.push_back({"kc3", keypad[3].key});
    keys.push_back({"kent", kEnter});
    keys.push_back({"kbs", kBackspace});
    keys.push_back({"kcbt", Key{0, scan::Tab, kLeftShift}});
    return keys;
}

}  // namespace

std::span<const NamedKey> terminal_keys() {
    static const std::vector<NamedKey> keys = make_terminal_keys();
    return keys;
}

}  // namespace nimbo
