// The 256-colour graphics picture: clipped lines, ellipses, colour values and how the picture is
// shown on the text screen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/vga/display.hpp"
#include "platform/vga/framebuffer.hpp"
#include "platform/vga/graphics.hpp"
#include "platform/vga/palette.hpp"
#include "saver/saver.hpp"
#include "tests/support/harness.hpp"

namespace nimbo {
namespace {

int count_drawn(const Framebuffer& f) {
    int n = 0;
    for (int y = 0; y < Framebuffer::kHeight; ++y)
        for (int x = 0; x < Framebuffer::kWidth; ++x) n += f.at(x, y) != 0;
    return n;
}

TEST(Framebuffer, LinesKeepOnlyThePixelsOnThePicture) {
    struct Case {
        int x0, y0, x1, y1;
        int drawn;                   // pixels on the picture
        int first_x, first_y, last_x, last_y;  // ends of what shows
    } cases[] = {
        {-50, 5, 400, 5, 320, 0, 5, 319, 5},           // across the whole width, no wrap to row 4 or 6
        {7, -1000, 7, 1000, 200, 7, 0, 7, 199},        // across the whole height
        {-10, -10, 10, 10, 11, 0, 0, 10, 10},          // in through the top-left corner
        {310, 190, 330, 210, 10, 310, 190, 319, 199},  // out through the bottom-right corner
        {-32768, 100, 32767, 100, 320, 0, 100, 319, 100},
        {400, 50, 500, 60, 0, -1, -1, -1, -1},         // wholly off the picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        Framebuffer f;
        f.line(c.x0, c.y0, c.x1, c.y1, 9);
        EXPECT_EQ(count_drawn(f), c.drawn);
        if (c.drawn == 0) continue;
        EXPECT_EQ(f.at(c.first_x, c.first_y), 9);
        EXPECT_EQ(f.at(c.last_x, c.last_y), 9);
    }
}

TEST(Framebuffer, EllipseOutlineFillAndEmptyRectangle) {
    Framebuffer f;
    f.ellipse(false, 5, 5, 5, 5, 7);  // a single point
    f.ellipse(false, 5, 9, 40, 9, 7);  // no height
    EXPECT_EQ(count_drawn(f), 0);

    f.ellipse(false, 10, 10, 30, 20, 7);
    for (auto [x, y] : {std::pair{10, 15}, {30, 15}, {20, 10}, {20, 20}}) EXPECT_EQ(f.at(x, y), 7) << x << "," << y;
    EXPECT_EQ(f.at(20, 15), 0);  // outline only
    EXPECT_EQ(f.at(10, 10), 0);  // the rectangle's corner is outside

    f.ellipse(true, 10, 10, 30, 20, 8);
    EXPECT_EQ(f.at(20, 15), 8);
    EXPECT_EQ(f.at(10, 15), 8);

    Framebuffer edge;  // mostly off the picture: only the visible part is drawn
    edge.ellipse(true, -100, -100, 100, 100, 3);
    EXPECT_EQ(edge.at(0, 0), 3);
    EXPECT_EQ(edge.at(100, 0), 3);
    EXPECT_EQ(edge.at(101, 0), 0);
}

TEST(ColourValues, SixBitComponentsBecomeEightBitRgb) {
    EXPECT_EQ(six_to_eight(0), 0u);
    EXPECT_EQ(six_to_eight(1), 4u);
    EXPECT_EQ(six_to_eight(32), 130u);
    EXPECT_EQ(six_to_eight(63), 255u);
    EXPECT_EQ(colour_rgb(0x00003F), 0xFF0000u);  // red is the low byte
    EXPECT_EQ(colour_rgb(0x003F00), 0x00FF00u);
    EXPECT_EQ(colour_rgb(0x3F0000), 0x0000FFu);
    EXPECT_EQ(colour_rgb(0xFFC0C0C0), 0u);  // bits outside the components are ignored
    std::uint32_t values[256];
    for (std::uint32_t n = 0; n < 256; ++n) values[n] = n % 64 * 0x010101;
    PaletteRgb p = palette_rgb(values);
    EXPECT_EQ(p[0], 0u);
    EXPECT_EQ(p[63], 0xFFFFFFu);
    EXPECT_EQ(p[65], 0x040404u);
}

// What a cell shows in its upper and its lower half.
struct Halves {
    Color top, bottom;
    bool operator==(const Halves&) const = default;
};
Halves halves(const Cell& cell) {
    if (cell.ch == kUpperHalfBlock) return {cell.fg, cell.bg};
    if (cell.ch == kLowerHalfBlock) return {cell.bg, cell.fg};
    EXPECT_EQ(cell.ch, U' ') << "a cell of the picture shows U+" << std::hex << static_cast<unsigned>(cell.ch);
    return {cell.bg, cell.bg};
}

std::array<Color, 256> palette_entries() {
    std::array<Color, 256> colors{};
    for (unsigned n = 0; n < 256; ++n) colors[n] = palette_color(n);
    return colors;
}

TEST(PictureOnScreen, EachCellShowsThePixelsUnderItsHalves) {
    // Top half of the picture colour 1 with its right half colour 3; bottom half colour 2.
    Framebuffer f;
    for (int y = 0; y < Framebuffer::kHeight; ++y)
        for (int x = 0; x < Framebuffer::kWidth; ++x) f.plot(x, y, y >= 100 ? 2 : x >= 160 ? 3 : 1);

    struct Expect {
        int row, col;
        unsigned top, bottom;  // palette indices
    };
    struct Case {
        int cols, rows;
        std::vector<Expect> cells;
    } cases[] = {
        // Row 12's halves sample y 98 and 102; column 39 samples x 158, column 40 x 162.
        {80, 25, {{0, 0, 1, 1}, {12, 39, 1, 2}, {12, 40, 3, 2}, {11, 79, 3, 3}, {24, 79, 2, 2}}},
        // Row 29's lower half samples y 99, row 30's upper half y 100; column 100 samples x 160.
        {200, 60, {{0, 0, 1, 1}, {29, 99, 1, 1}, {29, 100, 3, 3}, {30, 0, 2, 2}, {59, 199, 2, 2}}},
    };
    for (const Case& c : cases) {
        Screen s(c.cols, c.rows);
        show_picture(f, palette_entries(), s);
        for (const Expect& e : c.cells)
            EXPECT_EQ(halves(s.at(e.row, e.col)), (Halves{palette_color(e.top), palette_color(e.bottom)}))
                << c.cols << "x" << c.rows << " row " << e.row << " col " << e.col;
    }
}

// Colour changes from each cell to the next, as a terminal sends them (a blank's foreground
// included, as tmux keeps it), for the cells of row r after the cell before them.
int colour_changes(const Screen& s, int r) {
    int n = 0;
    for (int c = r == 0 ? 1 : 0; c < s.cols(); ++c) {
        const Cell& before = c == 0 ? s.at(r - 1, s.cols() - 1) : s.at(r, c - 1);
        n += (s.at(r, c).fg != before.fg) + (s.at(r, c).bg != before.bg);
    }
    return n;
}

// Whatever form each cell takes, it shows the picture's two pixels, in every colour table alike,
// and a row changes colours no more often than in upper-half blocks alone.
TEST(PictureOnScreen, CellFormsShowThePictureWithNoMoreColourChanges) {
    struct Case {
        const char* what;
        int (*pixel)(int x, int y);
        int changes_80x25 = -1;  // colour changes over the whole screen at 80x25, where they are known
    } cases[] = {
        {"one colour", [](int, int) { return 7; }},
        {"bands a half-cell high at 80x25", [](int, int y) { return 1 + y / 4 % 3; }},
        // Blanks: only the background changes, once a cell.
        {"columns of alternating colours", [](int x, int) { return 1 + x / 4 % 2; }, 80 * 25 - 1},
        // Every cell the colours of the one before, turned over: nothing changes.
        {"a checkerboard of halves", [](int x, int y) { return 1 + (x / 4 + y / 4) % 2; }, 0},
        {"runs of ten cells over two colours a cell", [](int x, int y) { return x / 40 + 10 * (y / 4 % 2); }},
        {"diagonal bands", [](int x, int y) { return 1 + (x / 4 + y / 4) % 255; }},
        {"a few colours at random", [](int x, int y) { return static_cast<int>((x * 7919u + y * 104729u) * 2654435761u >> 29); }},
        {"the saver's fan", [](int x, int y) {
             static const Framebuffer fan = [] {
                 test::Session s;
                 s.backend().press_at(6'100, key_for_byte('x'));  // after the notice, with the fan drawn
                 s.run(saver);
                 return graphics_picture();
             }();
             return static_cast<int>(fan.at(x, y));
         }},
    };
    // Another colour table, in which many entries show alike, as a repaint without a palette has.
    std::array<Color, 256> merged{};
    for (unsigned n = 0; n < 256; ++n) merged[n] = rgb_color(n % 5 * 60, 0, n % 3 * 100);
    for (const Case& c : cases) {
        Framebuffer f;
        for (int y = 0; y < Framebuffer::kHeight; ++y)
            for (int x = 0; x < Framebuffer::kWidth; ++x) f.plot(x, y, static_cast<std::uint8_t>(c.pixel(x, y)));
        for (auto [cols, rows] : {std::pair{80, 25}, {200, 60}}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << cols << "x" << rows);
            Screen s(cols, rows), other(cols, rows), upper(cols, rows);
            show_picture(f, palette_entries(), s);
            show_picture(f, merged, other);
            int changes = 0;
            for (int r = 0; r < rows; ++r) {
                for (int col = 0; col < cols; ++col) {
                    int x = pixel_x(col, cols), top = f.at(x, pixel_y(2 * r, rows)), bottom = f.at(x, pixel_y(2 * r + 1, rows));
                    upper.at(r, col) = Cell{kUpperHalfBlock, palette_color(top), palette_color(bottom)};
                    ASSERT_EQ(halves(s.at(r, col)), (Halves{palette_color(top), palette_color(bottom)})) << "row " << r << " col " << col;
                    ASSERT_EQ(other.at(r, col).ch, s.at(r, col).ch) << "row " << r << " col " << col;
                    ASSERT_EQ(halves(other.at(r, col)), (Halves{merged[top], merged[bottom]})) << "row " << r << " col " << col;
                }
                ASSERT_LE(colour_changes(s, r), colour_changes(upper, r)) << "row " << r;
                changes += colour_changes(s, r);
            }
            if (c.changes_80x25 >= 0 && cols == 80) {
                EXPECT_EQ(changes, c.changes_80x25);
            }
        }
    }
}

// A picture with a line in colour 5 along y 2 (what the top row's upper halves show) on the console, and palette values whose entry n is grey n/4.
struct GraphicsScreen {
    explicit GraphicsScreen(MemoryBackend::Options o) : s(o) {
        s.backend().press_at(3'600'000, key_for_byte('x'));  // the input goes on meanwhile
        for (std::uint32_t n = 0; n < 512; ++n) greys[n] = n % 256 / 4 * 0x010101;
        _setvideomode(19);
        _setcolor(5);
        _moveto(-10, 2);
        _lineto(400, 2);
    }
    test::Session s;
    std::uint32_t greys[512];  // read from any start up to 256
};

TEST(GraphicsMode, WithAPaletteTheCellsNamePaletteEntriesAndLaterLoadsOnlyLoad) {
    GraphicsScreen g({});
    _remapallpalette(g.greys);
    auto presents = g.s.backend().presents.size();
    EXPECT_EQ(halves(g.s.cell(0, 0)), (Halves{palette_color(5), palette_color(0)}));
    EXPECT_EQ(halves(g.s.cell(24, 79)), (Halves{palette_color(0), palette_color(0)}));
    _remapallpalette(g.greys + 1);
    ASSERT_EQ(g.s.backend().palettes.size(), 2u);
    EXPECT_EQ(g.s.backend().palettes[1][5], 0x040404u);  // grey 6/4 = 1
    EXPECT_EQ(g.s.backend().presents.size(), presents);
    _lineto(0, 199);  // a changed picture is painted again with the next load
    _remapallpalette(g.greys);
    EXPECT_EQ(g.s.backend().presents.size(), presents + 1);
    // Leaving the mode shows a blank screen before the palette comes back; once only.
    _setvideomode(3);
    EXPECT_EQ(g.s.backend().presents.size(), presents + 2);
    EXPECT_EQ(g.s.backend().palette_resets, 1);
    _setvideomode(19);
    _setvideomode(3);
    EXPECT_EQ(g.s.backend().presents.size(), presents + 2);
    EXPECT_EQ(g.s.backend().palette_resets, 2);
}

TEST(GraphicsMode, WithoutAPaletteEveryLoadRepaintsInItsColours) {
    GraphicsScreen g({.palette = false});
    std::uint32_t values[256] = {};
    values[5] = 0x3F;     // red
    values[0] = 0x3F00;   // green
    _remapallpalette(values);
    EXPECT_EQ(halves(g.s.cell(0, 0)), (Halves{rgb_color(255, 0, 0), rgb_color(0, 255, 0)}));
    auto presents = g.s.backend().presents.size();
    _remapallpalette(g.greys + 4);
    EXPECT_EQ(halves(g.s.cell(0, 0)), (Halves{rgb_color(8, 8, 8), rgb_color(4, 4, 4)}));
    EXPECT_EQ(g.s.backend().presents.size(), presents + 1);
    EXPECT_TRUE(g.s.backend().palettes.empty());
    _setvideomode(3);  // no palette went out: nothing to blank first
    EXPECT_EQ(g.s.backend().presents.size(), presents + 1);
}

TEST(GraphicsMode, DrawingOutsideTheModeDoesNothing) {
    GraphicsScreen g({});
    _setvideomode(3);
    EXPECT_EQ(g.s.backend().palette_resets, 1);
    EXPECT_EQ(_lineto(0, 199), 0);
    EXPECT_EQ(_remapallpalette(g.greys), 0);
    EXPECT_TRUE(g.s.backend().palettes.empty());
    EXPECT_EQ(graphics_picture().at(0, 2), 5);  // the picture stays until the mode is set again
    _setvideomode(19);  // a new picture is black, origin and position at 0, 0, the colour 255
    EXPECT_EQ(graphics_picture().at(0, 2), 0);
    _lineto(1, 0);
    EXPECT_EQ(graphics_picture().at(0, 0), 255);
    EXPECT_EQ(graphics_picture().at(1, 0), 255);
}

}  // namespace
}  // namespace nimbo
