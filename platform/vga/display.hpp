// Showing the graphics picture on the text screen: each cell is an upper-half block whose
// foreground is the pixel under the cell's upper half and whose background the pixel under its
// lower half, the picture scaled to the whole screen.
#pragma once
#include <array>

#include "platform/core/screen.hpp"
#include "platform/vga/framebuffer.hpp"

namespace nimbo {

inline constexpr char32_t kUpperHalfBlock = U'\u2580';

// The pixel under the centre of half-cell `half` (0 .. 2*rows-1) of column `col`.
int pixel_x(int col, int cols);
int pixel_y(int half, int rows);

// Paint every cell of the screen from the picture, palette index n shown as colors[n].
void show_picture(const Framebuffer& picture, const std::array<Color, 256>& colors, Screen& screen);

}  // namespace nimbo
