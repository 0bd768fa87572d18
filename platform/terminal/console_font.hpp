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

}  // namespace nimbo
