#include "platform/vga/framebuffer.hpp"

#include <algorithm>
#include <cstdlib>

namespace nimbo {

void Framebuffer::line(int x0, int y0, int x1, int y1, std::uint8_t color) {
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

void Framebuffer::ellipse(bool filled, int x1, int y1, int x2, int y2, std::uint8_t color) {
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
    for (int y = std::max(y1, 0); y <= std::min(y2, height - 1); ++y)
        for (int x = std::max(x1, 0); x <= std::min(x2, width - 1); ++x) {
            if (!in(x, y)) continue;
            if (filled || !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1)) plot(x, y, color);
        }
}

}  // namespace nimbo
