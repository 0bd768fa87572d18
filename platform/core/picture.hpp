// A picture of any size with one palette index per pixel, with the drawing the program does on it
// (points, rectangles, lines, ellipses), all cut off at the picture's edge; and the 16 colours of
// the PC palette that a chart's pixels are drawn in.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace nimbo {

class Picture {
public:
    Picture() = default;
    Picture(int width, int height, std::uint8_t color = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return px_; }  // rows from the top
    // 0 outside the picture.
    std::uint8_t at(int x, int y) const { return inside(x, y) ? px_[index(x, y)] : 0; }
    void plot(int x, int y, std::uint8_t color) {
        if (inside(x, y)) px_[index(x, y)] = color;
    }
    // The rectangle from (x, y), w by h pixels, cut off at the picture's edge.
    void fill(int x, int y, int w, int h, std::uint8_t color);
    // Every pixel of the straight line from (x0, y0) to (x1, y1), both ends included, that lies
    // in the picture.
    void line(int x0, int y0, int x1, int y1, std::uint8_t color);
    // The ellipse inscribed in the rectangle with corners (x1, y1) and (x2, y2): its outline, or
    // the outline and its inside. A rectangle without width or height holds none.
    void ellipse(bool filled, int x1, int y1, int x2, int y2, std::uint8_t color);

private:
    bool inside(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> px_;
};

// The PC colours 0..15 as 0xRRGGBB.
const std::array<std::uint32_t, 16>& pc_palette_rgb();

}  // namespace nimbo
