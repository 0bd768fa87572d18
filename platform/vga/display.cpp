/*
 * Samples the picture at two points per text cell and paints a blank or a half block, carrying the
 * last colour indices through the whole scan to choose the form.
 */
#include "platform/vga/display.hpp"

#include <vector>

namespace nimbo {

// Rounds down but stays inside the picture: of 80 columns, column 0 reads x = 2 and column 79
// reads x = 318.
int pixel_x(int col, int cols) { return (2 * col + 1) * Framebuffer::kWidth / (2 * cols); }
int pixel_y(int half, int rows) { return (2 * half + 1) * Framebuffer::kHeight / (4 * rows); }

void show_picture(const Framebuffer& picture, const std::array<Color, 256>& colors, Screen& screen) {
    const int cols = screen.cols(), rows = screen.rows();
    std::vector<int> xs(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) xs[static_cast<std::size_t>(c)] = pixel_x(c, cols);
    int fg = -1, bg = -1;  // the palette indices the cell before shows as foreground and background
    for (int r = 0; r < rows; ++r) {
        int top_y = pixel_y(2 * r, rows), bottom_y = pixel_y(2 * r + 1, rows);
        for (int c = 0; c < cols; ++c) {
            int x = xs[static_cast<std::size_t>(c)];
            int top = picture.at(x, top_y), bottom = picture.at(x, bottom_y);
            Cell& cell = screen.at(r, c);
            if (top == bottom) {
                // A blank shows its background only: its foreground stays the one before.
                if (fg < 0) fg = top;
                bg = top;
                cell = Cell{U' ', colors[static_cast<std::size_t>(fg)], colors[static_cast<std::size_t>(bg)]};
                continue;
            }
            // Counts the colours each form keeps; a tie gives the upper block. After fg 5, bg 3, a
            // cell with top 3, bottom 7 keeps one as a lower block, none as an upper.
            bool lower = (fg == bottom) + (bg == top) > (fg == top) + (bg == bottom);
            fg = lower ? bottom : top;
            bg = lower ? top : bottom;
            cell = Cell{lower ? kLowerHalfBlock : kUpperHalfBlock, colors[static_cast<std::size_t>(fg)],
                        colors[static_cast<std::size_t>(bg)]};
        }
    }
    // The terminal backend's present() skips a version it has already drawn.
    screen.touch();
}

}  // namespace nimbo
