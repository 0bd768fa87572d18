#include "platform/terminal/sixel_image.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace nimbo {

namespace {
// A run of n equal sixel characters, as the character n times or as a repeat, whichever is shorter.
void append_run(std::string& out, int n, char sixel) {
    if (n <= 3) {
        out.append(static_cast<std::size_t>(n), sixel);
    } else {
        out += '!';
        out += std::to_string(n);
        out += sixel;
    }
}

// One colour's line of a band: the sixel character of each column up to its last lit one.
void append_line(std::string& out, const std::uint8_t* bits, int width) {
    int last = width - 1;
    while (last >= 0 && bits[last] == 0) --last;
    for (int x = 0; x <= last;) {
        int end = x;
        while (end <= last && bits[end] == bits[x]) ++end;
        append_run(out, end - x, static_cast<char>('?' + bits[x]));
        x = end;
    }
}

int percent(std::uint32_t c, int shift) { return static_cast<int>((((c >> shift) & 0xFFu) * 200 + 255) / 510); }
}  // namespace

std::string encode_sixel(const Picture& picture, std::span<const std::uint32_t> palette) {
    const int width = picture.width(), height = picture.height();
    if (width <= 0 || height < 6 || palette.empty() || palette.size() > 256) return {};
    const auto& px = picture.pixels();
    std::array<bool, 256> used{};
    for (std::uint8_t p : px) {
        if (p >= palette.size()) return {};
        used[p] = true;
    }
    // Raster attributes: square pixels, the picture's size; then the colours it uses, in percent.
    std::string out = "\033Pq\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
    for (std::size_t c = 0; c < palette.size(); ++c)
        if (used[c])
            out += "#" + std::to_string(c) + ";2;" + std::to_string(percent(palette[c], 16)) + ";" +
                   std::to_string(percent(palette[c], 8)) + ";" + std::to_string(percent(palette[c], 0));
    // Band by band, six rows each: the band's commonest colour over its whole width first, then
    // each other colour over it (a colour's line paints only its own pixels), so that the commonest
    // colour costs one run whatever it surrounds.
    std::vector<std::uint8_t> bits;
    std::array<int, 256> slot{};
    std::vector<int> colors;
    std::array<long, 256> count{};
    for (int top = 0; top < height; top += 6) {
        const int rows = std::min(6, height - top);
        colors.clear();
        for (int y = top; y < top + rows; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t p = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
                if (count[p]++ == 0) colors.push_back(p);
            }
        int common = *std::max_element(colors.begin(), colors.end(), [&](int a, int b) { return count[a] < count[b]; });
        bits.assign(colors.size() * static_cast<std::size_t>(width), 0);
        for (std::size_t i = 0; i < colors.size(); ++i) slot[static_cast<std::size_t>(colors[i])] = static_cast<int>(i);
        for (int y = top; y < top + rows; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t p = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
                bits[static_cast<std::size_t>(slot[p]) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] |=
                    static_cast<std::uint8_t>(1u << (y - top));
            }
        out += "#" + std::to_string(common);
        append_run(out, width, static_cast<char>('?' + (1 << rows) - 1));
        for (std::size_t i = 0; i < colors.size(); ++i) {
            if (colors[i] == common) continue;
            out += "$#" + std::to_string(colors[i]);
            append_line(out, bits.data() + i * static_cast<std::size_t>(width), width);
        }
        for (int c : colors) count[static_cast<std::size_t>(c)] = 0;
        if (top + 6 < height) out += '-';
    }
    out += "\033\\";
    return out;
}

}  // namespace nimbo
