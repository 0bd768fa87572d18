/*
 * Turns the model's colours into terminal colour numbers, with fixed tables and no state. Text and
 * background colours share one mapping, which renumbers PC colours, keeps palette entries the
 * terminal has, and sends other palette and direct colours through a linear nearest-colour search
 * over xterm's default values. Bright results beyond an 8-colour terminal's range are folded
 * afterwards, separately for text and background.
 */
#include "platform/terminal/terminal_colors.hpp"

#include <array>

namespace nimbo {
namespace {

// PC colour c is terminal colour kPcToTerminal[c] (the PC numbers blue 1, the terminal red 1).
constexpr int kPcToTerminal[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// xterm's default values of the 16 standard colours.
constexpr std::uint32_t kStandard[16] = {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd,
                                         0x00cdcd, 0xe5e5e5, 0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00,
                                         0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
constexpr int kCubeLevel[6] = {0, 95, 135, 175, 215, 255};

// Expects n in 0..255. Entry 110 is cube index 94, so levels 2, 3, 4: 135, 175, 215. The greys run
// from 8 at 232 to 238 at 255.
std::uint32_t xterm_rgb(int n) {
    if (n < 16) return kStandard[n];
    if (n < 232) {
        int i = n - 16;
        auto r = static_cast<std::uint32_t>(kCubeLevel[i / 36]), g = static_cast<std::uint32_t>(kCubeLevel[i / 6 % 6]),
             b = static_cast<std::uint32_t>(kCubeLevel[i % 6]);
        return r << 16 | g << 8 | b;
    }
    auto v = static_cast<std::uint32_t>(8 + 10 * (n - 232));
    return v << 16 | v << 8 | v;
}

// Squared, since only the order matters. The casts to signed keep negative differences from
// wrapping.
long distance(std::uint32_t rgb, unsigned r, unsigned g, unsigned b) {
    long dr = static_cast<long>((rgb >> 16) & 0xFF) - static_cast<long>(r);
    long dg = static_cast<long>((rgb >> 8) & 0xFF) - static_cast<long>(g);
    long db = static_cast<long>(rgb & 0xFF) - static_cast<long>(b);
    return dr * dr + dg * dg + db * db;
}

int to_terminal(Color c, int colors) {
    if (is_pc_color(c)) return kPcToTerminal[c];
    if (is_palette_color(c)) {
        int n = static_cast<int>(c & 0xFF);
        if (n < colors) return n;
        std::uint32_t rgb = xterm_rgb(n);
        return nearest_xterm_color(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, colors);
    }
    if (is_rgb_color(c)) return nearest_xterm_color((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, colors);
    return 7;
}

}  // namespace

int nearest_xterm_color(unsigned r, unsigned g, unsigned b, int colors) {
    int first = colors >= 256 ? 16 : 0;
    int last = colors >= 256 ? 255 : (colors >= 16 ? 15 : 7);
    int best = first;
    long best_d = distance(xterm_rgb(first), r, g, b);
    for (int n = first + 1; n <= last; ++n) {
        long d = distance(xterm_rgb(n), r, g, b);
        // Strictly less, so a tie keeps the lowest number.
        if (d < best_d) {
            best = n;
            best_d = d;
        }
    }
    return best;
}

Color terminal_palette_color(Color c, int colors) {
    if (colors < 256 || !is_rgb_color(c)) return c;
    return palette_color(static_cast<unsigned>(nearest_xterm_color((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, colors)));
}

TerminalColor terminal_fg(Color c, int colors) {
    if (colors <= 0) return {};
    int t = to_terminal(c, colors);
    // With 8 colours, PC colour 12 maps to 9 and becomes colour 1 in bold.
    if (t >= colors && t < 16) return {t - 8, true};
    return {t, false};
}

int terminal_bg(Color c, int colors) {
    if (colors <= 0) return -1;
    int t = to_terminal(c, colors);
    // A background has no bold to carry brightness, so PC colours 4 and 12 both give 1 with 8
    // colours.
    return t >= colors && t < 16 ? t - 8 : t;
}

}  // namespace nimbo
