// A picture of any size with one palette index per pixel, and the 16 colours of the PC palette
// that a chart's pixels are drawn in.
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
