/*
 * Stores a picture as one row-major array of palette indices, clips rectangles before writing
 * them, and supplies the RGB values of the 16 indices.
 */
#include "platform/chart/picture.hpp"

#include <algorithm>

namespace nimbo {

// px_ is sized from the members already clamped, so a negative size gives an empty picture.
Picture::Picture(int width, int height, std::uint8_t color)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      px_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), color) {}

void Picture::fill(int x, int y, int w, int h, std::uint8_t color) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The far edge comes from the unclipped x: x = -2 with w = 5 fills columns 0 to 2.
    int x1 = std::min(width_, x + std::max(w, 0)), y1 = std::min(height_, y + std::max(h, 0));
    for (int yy = y0; yy < y1; ++yy)
        std::fill(px_.begin() + static_cast<std::ptrdiff_t>(index(x0, yy)),
                  px_.begin() + static_cast<std::ptrdiff_t>(index(x0, yy)) + std::max(x1 - x0, 0), color);
}

const std::array<std::uint32_t, 16>& pc_palette_rgb() {
    static constexpr std::array<std::uint32_t, 16> kRgb = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    return kRgb;
}

}  // namespace nimbo
