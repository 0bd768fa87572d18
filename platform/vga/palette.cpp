/*
 * Converts entry by entry, so values must hold a full palette of entries.
 */
#include "platform/vga/palette.hpp"

namespace nimbo {

PaletteRgb palette_rgb(const std::uint32_t* values) {
    PaletteRgb out{};
    for (std::size_t n = 0; n < out.size(); ++n) out[n] = colour_rgb(values[n]);
    return out;
}

}  // namespace nimbo
