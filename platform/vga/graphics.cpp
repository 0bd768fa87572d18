#include "platform/vga/graphics.hpp"


#include "platform/console.hpp"
#include "platform/vga/display.hpp"
#include "platform/vga/palette.hpp"

namespace nimbo {

namespace {
struct Graphics {
    Framebuffer picture;
    int org_x = 0, org_y = 0;  // logical origin in pixels
    int x = 0, y = 0;          // current position, logical
    std::uint8_t color = 255;
    // The screen already shows the picture in palette entries, at this size.
    bool indexed_shown = false;
    int shown_cols = 0, shown_rows = 0;
    std::uint64_t start = 0;  // the setting of the mode this state belongs to
};

// The state of the mode's current setting: set again since, it starts as a black picture, origin
// and position at the top-left corner, the highest colour index.
Graphics& gfx() {
    static Graphics g;
    std::uint64_t start = Console::get().graphics_start();
    if (g.start != start) {
        g = Graphics{};
        g.start = start;
    }
    return g;
}

bool graphics_on() { return Console::get().video_mode() == kVga256; }

void show(const std::array<Color, 256>& colors) {
    Console& con = Console::get();
    show_picture(gfx().picture, colors, con.screen());
    gfx().shown_cols = con.screen().cols();
    gfx().shown_rows = con.screen().rows();
    con.present();
}
}  // namespace

const Framebuffer& graphics_picture() { return gfx().picture; }

void _setvieworg(std::int16_t x, std::int16_t y) {
    if (!graphics_on()) return;
    gfx().org_x = x;
    gfx().org_y = y;
}

std::int16_t _setcolor(std::int16_t color) {
    if (!graphics_on()) return -1;
    std::int16_t old = gfx().color;
    gfx().color = static_cast<std::uint8_t>(color & 0xFF);
    return old;
}

void _moveto(std::int16_t x, std::int16_t y) {
    if (!graphics_on()) return;
    gfx().x = x;
    gfx().y = y;
}

std::int16_t _lineto(std::int16_t x, std::int16_t y) {
    if (!graphics_on()) return 0;
    Graphics& g = gfx();
    g.picture.line(g.org_x + g.x, g.org_y + g.y, g.org_x + x, g.org_y + y, g.color);
    g.x = x;
    g.y = y;
    g.indexed_shown = false;
    return 1;
}

std::int16_t _ellipse(std::int16_t fill, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    if (!graphics_on() || (fill != kOutline && fill != kFilled)) return 0;
    Graphics& g = gfx();
    g.picture.ellipse(fill == kFilled, g.org_x + x1, g.org_y + y1, g.org_x + x2, g.org_y + y2, g.color);
    g.indexed_shown = false;
    return 1;
}

std::int16_t _remapallpalette(const std::uint32_t* colors) {
    if (!graphics_on()) return 0;
    Console& con = Console::get();
    // A palette change shows at the display's next frame; one typed meanwhile ends the animation
    // before this step.
    if (!con.await_frame()) return 1;
    Graphics& g = gfx();
    PaletteRgb rgb = palette_rgb(colors);
    std::array<Color, 256> cells{};
    if (con.backend().load_palette(rgb)) {
        con.palette_loaded();
        // The cells name palette entries: they are painted once, and again only when the
        // picture or the screen's size has changed.
        if (!g.indexed_shown || g.shown_cols != con.screen().cols() || g.shown_rows != con.screen().rows()) {
            for (unsigned n = 0; n < cells.size(); ++n) cells[n] = palette_color(n);
            show(cells);
            g.indexed_shown = true;
        }
    } else {
        // Each entry's colour is worked out once, then every cell painted from the table.
        for (std::size_t n = 0; n < cells.size(); ++n)
            cells[n] = con.backend().display_color(rgb_color(rgb[n] >> 16 & 0xFF, rgb[n] >> 8 & 0xFF, rgb[n] & 0xFF));
        show(cells);
        g.indexed_shown = false;
    }
    con.step_sent();
    return 1;
}

}  // namespace nimbo
