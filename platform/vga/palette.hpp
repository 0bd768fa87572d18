// Colour values of the 256-colour graphics mode: red in bits 0-5, green in bits 8-13, blue in
// bits 16-21, each 0..63, and their 8-bit form for the display.
#pragma once
#include <cstdint>

#include "platform/core/backend.hpp"

namespace nimbo {

// 0..63 to 0..255, rounded to the nearest.
constexpr std::uint32_t six_to_eight(std::uint32_t v) { return ((v & 0x3Fu) * 255u + 31u) / 63u; }

// One colour value as 0xRRGGBB; bits outside the three components are ignored.
constexpr std::uint32_t colour_rgb(std::uint32_t value) {
    return six_to_eight(value) << 16 | six_to_eight(value >> 8) << 8 | six_to_eight(value >> 16);
}

// 256 consecutive colour values as the display's palette.
PaletteRgb palette_rgb(const std::uint32_t* values);

}  // namespace nimbo
