#include "platform/tools.hpp"

#include "platform/console.hpp"

namespace nimbo {

void clr() { _clearscreen(0); }

std::uint16_t getkey(std::int16_t waitflag) {
    if (waitflag == 2)
        while (_bios_keybrd(1)) _bios_keybrd(0);
    if (waitflag == 0 && !_bios_keybrd(1)) return 0;
    unsigned key = _bios_keybrd(0);
    unsigned c = key & 0xFF, s = (key >> 8) & 0xFF;
    if (c != 0 && s < 0x45) return static_cast<std::uint16_t>(c);
    unsigned shift = _bios_keybrd(2) & 0x0F;
    unsigned base = 256;  // no modifier, or a mix no caller relies on
    if (shift != 0 && (shift & ~3u) == 0) base = 512;
    else if (shift == kCtrl) base = 768;
    else if (shift == kAlt) base = 1024;
    return static_cast<std::uint16_t>(base + s);
}

void delay(std::int32_t wait) {
    if (wait == 0) return;
    auto end = static_cast<std::int32_t>(static_cast<std::uint32_t>(clock()) + static_cast<std::uint32_t>(wait));
    for (;;) {
        // Difference in 32 bits, so the wait also ends correctly when the tick count wraps.
        auto left = static_cast<std::int32_t>(static_cast<std::uint32_t>(end) - static_cast<std::uint32_t>(clock()));
        if (left <= 0) return;
        Console::get().wait(left);
    }
}

}  // namespace nimbo
