// The 320 x 200 picture of the 256-colour graphics mode: one palette index per pixel, with the
// drawing the program does on it (points, lines, ellipses), all cut off at the picture's edge.
#pragma once
#include <array>
#include <cstdint>

namespace nimbo {

class Framebuffer {
public:
    static constexpr int width = 320, height = 200;

    void clear(std::uint8_t color = 0) { px_.fill(color); }
    // 0 outside the picture.
    std::uint8_t at(int x, int y) const { return inside(x, y) ? px_[index(x, y)] : 0; }
    // Points outside the picture are left out.
    void plot(int x, int y, std::uint8_t color) {
        if (inside(x, y)) px_[index(x, y)] = color;
    }
    // Every pixel of the straight line from (x0, y0) to (x1, y1), both ends included, that lies
    // in the picture.
    void line(int x0, int y0, int x1, int y1, std::uint8_t color);
    // The ellipse inscribed in the rectangle with corners (x1, y1) and (x2, y2): its outline, or
    // the outline and its inside. A rectangle without width or height holds none.
    void ellipse(bool filled, int x1, int y1, int x2, int y2, std::uint8_t color);

private:
    static bool inside(int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; }
    static std::size_t index(int x, int y) { return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x); }

    std::array<std::uint8_t, width * height> px_{};
};

}  // namespace nimbo
