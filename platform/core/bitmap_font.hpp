// A fixed-size bitmap font for the printable ASCII characters, read from the bytes of a console
// font file (PC Screen Font, version 1 or 2), with its Unicode table when it has one.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nimbo {

class BitmapFont {
public:
    // Nothing when the bytes are not a whole font of a sensible size (1..64 pixels each way).
    static std::optional<BitmapFont> parse(std::span<const std::uint8_t> bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    // Whether pixel (x, y) of character c's glyph is set; a character the font lacks shows as '?'.
    bool pixel(char c, int x, int y) const;

private:
    int width_ = 0, height_ = 0, row_bytes_ = 0;
    std::array<int, 128> glyph_{};  // glyph number of each ASCII character, -1 without one
    std::vector<std::uint8_t> bits_;  // glyphs of glyph_bytes() each
    std::size_t glyph_bytes() const { return static_cast<std::size_t>(row_bytes_) * static_cast<std::size_t>(height_); }
};

}  // namespace nimbo
