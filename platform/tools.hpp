// The console's own operations for the screens: clearing the screen, reading one key, pausing.
#pragma once
#include <cstdint>

namespace nimbo {

constexpr std::int32_t speed = 2000;  // the unit of the timed pauses, in clock ticks (ms)

void clr();
// waitflag 0: 0 at once when no key is waiting; 2: discard keys typed ahead first; otherwise wait.
// Returns the character code, or 256/512/768/1024 + scan code for a key without one (no modifier,
// Shift, Ctrl, Alt).
std::uint16_t getkey(std::int16_t waitflag);
void delay(std::int32_t wait);

}  // namespace nimbo
