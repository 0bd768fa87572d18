// Showing the graphics picture on the text screen: each cell shows two pixels, the one under its
// upper half and the one under its lower half, the picture scaled to the whole screen.
#pragma once
#include <array>

#include "platform/core/screen.hpp"
#include "platform/vga/framebuffer.hpp"

namespace nimbo {

inline constexpr char32_t kUpperHalfBlock = U'\u2580', kLowerHalfBlock = U'\u2584';

// The pixel under the centre of half-cell `half` (0 .. 2*rows-1) of column `col`.
int pixel_x(int col, int cols);
int pixel_y(int half, int rows);

// Paint every cell of the screen from the picture, palette index n shown as colors[n]. A cell of
// two colours is an upper-half block (top as foreground) or a lower-half block (bottom as
// foreground), one of one colour a blank in it; each takes the form that changes the fewest
// colours from the cell before it (to its left, or the previous row's last), since a terminal,
// and tmux repainting a pane, sends only the colours that change from one cell to the next.
// The forms follow the palette indices, whatever colours they show: the same picture is painted
// in the same forms with every palette, so a repaint in new colours changes only colours.
void show_picture(const Framebuffer& picture, const std::array<Color, 256>& colors, Screen& screen);

}  // namespace nimbo
