// A picture as the terminal's sixel graphics: one device control string that defines the colours
// the picture uses and paints every pixel.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/picture.hpp"

namespace nimbo {

// palette[i] (0xRRGGBB) is the colour of index i; every pixel must have an entry. Empty when the
// picture has fewer than six rows or cannot be encoded.
std::string encode_sixel(const Picture& picture, std::span<const std::uint32_t> palette);

}  // namespace nimbo
