// Drawing a column chart into a picture of pixels: either the chart's plan for a screen of cells
// the picture covers, scaled to the pixels of a cell, so that both show the same scale, slots and
// texts in the same places; or the plan made in the picture's own pixels for the font's
// characters, so that the text takes the font's size whatever the terminal's cells. Lines are one
// pixel wide, columns exact to the pixel, and each character is drawn from the font in the middle
// of its cell.
#pragma once
#include <cstdint>

#include "platform/core/bitmap_font.hpp"
#include "platform/chart/chart.hpp"
#include "platform/core/picture.hpp"

namespace nimbo {

// The picture covers a screen of cols x rows cells; it is filled whole, its pixels PC colour
// indices (chart_color). The same rules and result as draw_chart on that screen.
std::int16_t draw_pixel_chart(Picture& picture, const BitmapFont& font, int cols, int rows, const chartenv& env,
                              const char* const* categories, const float* values, int n);

// Pixels between neighbouring category labels on a picture of its own.
inline constexpr int kPixelLabelGap = 2;

// The chart over the whole picture in characters of the font: the same rules as on a screen of
// cells, with every position in pixels (a character takes the font's width and height) and
// category labels kPixelLabelGap pixels apart.
std::int16_t draw_pixel_chart(Picture& picture, const BitmapFont& font, const chartenv& env, const char* const* categories,
                              const float* values, int n);

}  // namespace nimbo
