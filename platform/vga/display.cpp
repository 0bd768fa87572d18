/*
 * Samples the picture at two points per text cell, without blending, and then marks the screen as
 * touched.
 */
#include "platform/vga/display.hpp"

#include <vector>

namespace nimbo {

// At 80 columns, column 0 samples x = 2 and column 79 x = 318.
int pixel_x(int col, int cols) { return (2 * col + 1) * Framebuffer::kWidth / (2 * cols); }
// At 25 rows, half 0 samples y = 2 and half 49 y = 198.
int pixel_y(int half, int rows) { return (2 * half + 1) * Framebuffer::kHeight / (4 * rows); }

void show_picture(const Framebuffer& picture, const std::array<Color, 256>& colors, Screen& screen) {
    const int cols = screen.cols(), rows = screen.rows();
    std::vector<int> xs(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) xs[static_cast<std::size_t>(c)] = pixel_x(c, cols);
    for (int r = 0; r < rows; ++r) {
        int top = pixel_y(2 * r, rows), bottom = pixel_y(2 * r + 1, rows);
        for (int c = 0; c < cols; ++c) {
            int x = xs[static_cast<std::size_t>(c)];
            screen.at(r, c) = Cell{kUpperHalfBlock, colors[picture.at(x, top)], colors[picture.at(x, bottom)]};
        }
    }
    screen.touch();
}

}  // namespace nimbo
