// Drawing in the 256-colour graphics mode (video mode 19): a movable origin, a current colour and
// position, lines, ellipses and the palette. They draw into the mode's 320 x 200 picture and do
// nothing in the other modes. The picture shows on the whole text screen; where the display can
// redefine its palette, the cells show palette entries and a palette change is one palette load,
// elsewhere every palette change repaints the cells in the new colours.
#pragma once
#include <cstdint>

#include "platform/vga/framebuffer.hpp"

namespace nimbo {

// Fill modes of _ellipse.
constexpr std::int16_t kOutline = 2, kFilled = 3;

void _setvieworg(std::int16_t x, std::int16_t y);   // later coordinates are relative to this pixel
std::int16_t _setcolor(std::int16_t color);         // palette index of what is drawn next; the previous one
void _moveto(std::int16_t x, std::int16_t y);
std::int16_t _lineto(std::int16_t x, std::int16_t y);  // draws to the point and makes it current
std::int16_t _ellipse(std::int16_t fill, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Palette entry n shows colors[n] (256 colour values, see palette.hpp) from now on.
std::int16_t _remapallpalette(const std::uint32_t* colors);

// The mode's picture, for tests. Each setting of video mode 19 starts a black one.
const Framebuffer& graphics_picture();

}  // namespace nimbo
