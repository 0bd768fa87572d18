/*
 * Turns the bytes of a console font file, in either of two header layouts, into packed glyph
 * bitmaps and a table from ASCII code to glyph number, then answers whether a given pixel of a
 * character is set. Parsing checks sizes before it copies any glyph, so a malformed header gives
 * no font at all. The pixel lookup relies on the bitmaps and table that parsing filled.
 */
#include "platform/core/bitmap_font.hpp"

#include <algorithm>
#include <string_view>

#include "platform/core/utf8.hpp"

namespace nimbo {

namespace {
// Does no bounds check: the caller must have at least four bytes from at. The highest read in
// parse is at 28, which the 32-byte header check covers.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The character of the UTF-8 sequence at p (advanced past it), or nothing when malformed (p then
// past the bytes that make no character).
std::optional<std::uint32_t> utf8_at(std::span<const std::uint8_t> b, std::size_t& p) {
    Utf8Char c = first_utf8_char(std::string_view(reinterpret_cast<const char*>(b.data()) + p, b.size() - p));
    p += c.size;
    if (!c.valid) return std::nullopt;
    return static_cast<std::uint32_t>(c.ch);
}
}  // namespace

std::optional<BitmapFont> BitmapFont::parse(std::span<const std::uint8_t> b) {
    BitmapFont f;
    std::size_t glyphs = 0, offset = 0, charsize = 0;
    bool table = false, psf2 = false;
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        glyphs = (b[2] & 1) ? 512 : 256;
        table = (b[2] & 2) != 0;
        f.width_ = 8;
        f.height_ = b[3];
        offset = 4;
        charsize = b[3];
    } else if (b.size() >= 32 && b[0] == 0x72 && b[1] == 0xb5 && b[2] == 0x4a && b[3] == 0x86) {
        psf2 = true;
        offset = le32(b, 8);
        table = (le32(b, 12) & 1) != 0;
        glyphs = le32(b, 16);
        charsize = le32(b, 20);
        std::uint32_t h = le32(b, 24), w = le32(b, 28);
        // Keeps both values small enough for the casts to int below.
        if (h > 64 || w > 64) return std::nullopt;
        f.height_ = static_cast<int>(h);
        f.width_ = static_cast<int>(w);
    } else {
        return std::nullopt;
    }
    if (f.width_ < 1 || f.height_ < 1) return std::nullopt;
    f.row_bytes_ = (f.width_ + 7) / 8;
    // The order matters: offset is checked before it is subtracted, and dividing instead of
    // multiplying keeps a huge glyph count from overflowing.
    if (glyphs == 0 || glyphs > 65536 || charsize < f.glyph_bytes() || charsize > 4096 || offset > b.size() ||
        (b.size() - offset) / charsize < glyphs)
        return std::nullopt;
    for (std::size_t g = 0; g < glyphs; ++g) {
        auto src = b.subspan(offset + g * charsize, f.glyph_bytes());
        // Only glyph_bytes() of each charsize record are kept, so glyphs lie back to back as
        // pixel() expects.
        f.bits_.insert(f.bits_.end(), src.begin(), src.end());
    }
    f.glyph_.fill(-1);
    if (!table) {
        for (int c = 0; c < 128 && static_cast<std::size_t>(c) < glyphs; ++c) f.glyph_[static_cast<std::size_t>(c)] = c;
        return f;
    }
    // The table lists, glyph by glyph, the characters it shows; sequences of combined characters
    // follow a separator and are skipped.
    std::size_t p = offset + glyphs * charsize;
    for (std::size_t g = 0; g < glyphs && p < b.size(); ++g) {
        bool sequence = false;
        for (;;) {
            std::optional<std::uint32_t> cp;
            if (psf2) {
                if (p >= b.size()) break;
                if (b[p] == 0xFF) { ++p; break; }
                if (b[p] == 0xFE) { ++p; sequence = true; continue; }
                cp = utf8_at(b, p);
            } else {
                // A lone last byte cannot form a 16-bit entry, so the table ends here.
                if (p + 1 >= b.size()) { p = b.size(); break; }
                std::uint32_t u = static_cast<std::uint32_t>(b[p]) | static_cast<std::uint32_t>(b[p + 1]) << 8;
                p += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) { sequence = true; continue; }
                cp = u;
            }
            // The first glyph listed for a character wins; later duplicates are ignored.
            if (cp && !sequence && *cp < 128 && f.glyph_[*cp] < 0) f.glyph_[*cp] = static_cast<int>(g);
        }
    }
    return f;
}

bool BitmapFont::pixel(char c, int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    auto u = static_cast<unsigned char>(c);
    int g = u < 128 ? glyph_[u] : -1;
    // A character without a glyph is drawn as '?', or blank if that is missing too.
    if (g < 0) g = glyph_['?'];
    if (g < 0) return false;
    std::size_t at = static_cast<std::size_t>(g) * glyph_bytes() + static_cast<std::size_t>(y * row_bytes_ + x / 8);
    // The top bit is the leftmost pixel: x = 10 reads the row's second byte, shifted right by 5.
    return (bits_[at] >> (7 - x % 8)) & 1;
}

}  // namespace nimbo
