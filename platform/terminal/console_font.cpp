/*
 * Picks a console font from a fixed table ordered by size and loads it. Both choosers reduce their
 * request to a table index, then share one fallback search that tries files until one parses. The
 * chart height is plain arithmetic, independent of the fonts.
 */
#include "platform/terminal/console_font.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace nimbo {

std::optional<BitmapFont> read_font_file(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");  // reads plain files as they are
    if (f == nullptr) return std::nullopt;
    // Limits the decompressed size, so a small gzip file cannot expand without bound; the loop
    // overshoots by at most one buffer before the result is refused.
    constexpr std::size_t kMaxBytes = 1 << 20;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buf[16384];
    int n = 0;
    while (bytes.size() <= kMaxBytes && (n = gzread(f, buf, sizeof buf)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    gzclose(f);
    if (n < 0 || bytes.size() > kMaxBytes) return std::nullopt;
    return BitmapFont::parse(bytes);
}

namespace {
// Width x height of each, smallest first.
constexpr struct {
    const char* name;
    int w, h;
} kFonts[] = {{"Lat15-Terminus12x6", 6, 12},  {"Lat15-Fixed13", 8, 13},       {"Lat15-Terminus14", 8, 14},
              {"Lat15-Terminus16", 8, 16},    {"Lat15-Terminus18x10", 10, 18}, {"Lat15-Terminus20x10", 10, 20},
              {"Lat15-Terminus22x11", 11, 22}, {"Lat15-Terminus24x12", 12, 24}, {"Lat15-Terminus28x14", 14, 28},
              {"Lat15-Terminus32x16", 16, 32}};
constexpr int kFontCount = static_cast<int>(std::size(kFonts));

// The font kFonts[best] where it can be read, else the nearest smaller one, else the nearest larger.
std::optional<BitmapFont> nearest_readable(int best, const std::string& dir) {
    for (int step = 0; step < kFontCount; ++step) {
        // With best 2 the order is 2, 1, 0, 3, 4 and so on.
        int i = step <= best ? best - step : step;
        if (i >= kFontCount) continue;
        if (auto f = read_font_file(dir + "/" + kFonts[i].name + ".psf.gz")) return f;
    }
    return std::nullopt;
}
}  // namespace

std::optional<BitmapFont> console_font_for(int cell_w, int cell_h, const std::string& dir) {
    int best = 0;
    // The last fit wins, so kFonts must stay sorted: a 9x20 cell gets 8x16, as the 18-pixel font
    // is 10 wide.
    for (int i = 0; i < kFontCount; ++i)
        if (kFonts[i].w <= cell_w && kFonts[i].h <= cell_h) best = i;
    return nearest_readable(best, dir);
}

std::optional<BitmapFont> console_font_at_least(int height, const std::string& dir) {
    int best = kFontCount - 1;
    while (best > 0 && kFonts[best - 1].h >= height) --best;
    return nearest_readable(best, dir);
}

int chart_text_height(int cell_h, int picture_h) {
    // Adding 3 rounds the quarter up: 13 gives 68 / 4 = 17.
    int own = (std::clamp(cell_h, 8, 16) * 5 + 3) / 4;
    return std::max(own, picture_h / 40);
}

}  // namespace nimbo
