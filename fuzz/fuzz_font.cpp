// A console font read from any bytes: nothing, or a font whose every glyph pixel of every
// character can be read, within its size.
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "platform/core/bitmap_font.hpp"

using namespace nimbo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto font = BitmapFont::parse(std::span<const std::uint8_t>(data, size));
    if (!font) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzz::check(font->width() >= 1 && font->width() <= 64 && font->height() >= 1 && font->height() <= 64,
                "a font of no sensible size from %s", input);
    for (int c = 0; c < 256; ++c)
        for (int y = -1; y <= font->height(); ++y)
            for (int x = -1; x <= font->width(); ++x) {
                bool on = font->pixel(static_cast<char>(c), x, y);
                fuzz::check(!on || (x >= 0 && y >= 0 && x < font->width() && y < font->height()),
                            "a pixel outside the glyph from %s", input);
            }
    return 0;
}
