// Reading the console fonts the distribution installs (gzip-compressed or plain font files).
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <optional>
#include <string>

#include "platform/core/bitmap_font.hpp"

namespace nimbo {

inline constexpr const char* kConsoleFontDir = "/usr/share/consolefonts";

// The font in the file; nothing when it cannot be read or is not a font.
std::optional<BitmapFont> read_font_file(const std::string& path);

// The largest of the Latin console fonts in dir whose characters fit a cell of cell_w x cell_h
// pixels; the smallest one when none fits; nothing when none can be read.
std::optional<BitmapFont> console_font_for(int cell_w, int cell_h, const std::string& dir = kConsoleFontDir);

// The smallest of those fonts at least height pixels tall, the largest where none is; nothing when
// none can be read.
std::optional<BitmapFont> console_font_at_least(int height, const std::string& dir = kConsoleFontDir);

// How tall a chart's characters are in pixels, on a terminal whose character cells are cell_h
// pixels tall, in a picture picture_h pixels tall: a quarter taller than the terminal's cell (taken
// as at least 8 and at most 16 pixels), so that the figures, about two thirds of a character's
// height, are as tall as the terminal's own capitals or taller; and a fortieth of the picture,
// so that the text grows with a larger picture.
int chart_text_height(int cell_h, int picture_h);

}  // namespace nimbo
