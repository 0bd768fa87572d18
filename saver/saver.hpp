// The palette screen saver (main menu E).
#pragma once
#include <cstdint>

namespace nimbo {

// The colour cycle black, blue, white, red, black in 256 colour values (6-bit red, green and blue
// in bits 0-5, 8-13 and 16-21), written twice so that any 256 entries from 0 to 255 on hold the
// whole cycle turned by that many places.
extern std::uint32_t rainbow[512];
void build_rainbow();

void saver();

}  // namespace nimbo
