#include "platform/core/picture.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace nimbo {

Picture::Picture(int width, int height, std::uint8_t color)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      px_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), color) {}

void Picture::fill(int x, int y, int w, int h, std::uint8_t color) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(width_, x + std::max(w, 0)), y1 = std::min(height_, y + std::max(h, 0));
    for (int yy = y0; yy < y1; ++yy)
        std::fill(px_.begin() + static_cast<std::ptrdiff_t>(index(x0, yy)),
                  px_.begin() + static_cast<std::ptrdiff_t>(index(x0, yy)) + std::max(x1 - x0, 0), color);
}

void Picture::line(int x0, int y0, int x1, int y1, std::uint8_t color) {
    // Bresenham over the whole line, so the pixels on the picture are the same wherever the line
    // starts; the callers' coordinates are 16-bit, so the walk stays short.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x0, y0, color);
        if (x0 == x1 && y0 == y1) return;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Picture::ellipse(bool filled, int x1, int y1, int x2, int y2, std::uint8_t color) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    // A pixel belongs to the ellipse when its centre lies inside; the outline is the inside pixels
    // with a neighbour outside. Only the part of the rectangle on the picture is looked at.
    const double sx = x1 + x2, sy = y1 + y2, a = x2 - x1, b = y2 - y1;
    auto in = [&](int x, int y) {
        double u = (2.0 * x - sx) / a, v = (2.0 * y - sy) / b;
        return u * u + v * v <= 1.0;
    };
    for (int y = std::max(y1, 0); y <= std::min(y2, height_ - 1); ++y)
        for (int x = std::max(x1, 0); x <= std::min(x2, width_ - 1); ++x) {
            if (!in(x, y)) continue;
            if (filled || !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1)) plot(x, y, color);
        }
}

const std::array<std::uint32_t, 16>& pc_palette_rgb() {
    static constexpr std::array<std::uint32_t, 16> kRgb = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    return kRgb;
}

}  // namespace nimbo
