// The chart as a picture of pixels: where its parts fall, that it agrees with the chart in cells,
// the fonts it is written in, and its sixel form read back by the sixel library's decoder.
#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdio>
#include <cstdlib>
#include <array>
#include <tuple>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/bitmap_font.hpp"
#include "platform/chart/chart_plan.hpp"
#include "platform/chart/pixel_chart.hpp"
#include "platform/terminal/console_font.hpp"
#include "platform/terminal/sixel_image.hpp"
#include "charts/charts.hpp"
#include "tests/support/chart_reader.hpp"
#include "tests/support/harness.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A font of w x h solid boxes (w at most 8), a blank for the space, in the file layout with a
// Unicode table that lists the characters in reverse order, so that a glyph's number is not its
// code.
std::vector<std::uint8_t> box_font_bytes(int w = 8, int h = 16) {
    std::vector<std::uint8_t> b = {0x72, 0xb5, 0x4a, 0x86};
    auto uh = static_cast<std::uint32_t>(h), uw = static_cast<std::uint32_t>(w);
    put32(b, 0), put32(b, 32), put32(b, 1), put32(b, 128), put32(b, uh), put32(b, uh), put32(b, uw);
    for (int g = 0; g < 128; ++g) {
        int c = 127 - g;
        b.insert(b.end(), uh, c == ' ' ? 0x00 : static_cast<std::uint8_t>(0xFF00 >> w));
    }
    for (int g = 0; g < 128; ++g) {
        b.push_back(static_cast<std::uint8_t>(127 - g));
        b.push_back(0xFF);
    }
    return b;
}

const BitmapFont& box_font() {
    static const BitmapFont font = *BitmapFont::parse(box_font_bytes());
    return font;
}
const BitmapFont& small_box_font() {
    static const BitmapFont font = *BitmapFont::parse(box_font_bytes(6, 12));
    return font;
}

const char* const* day_labels() {
    static std::string names[31];
    static const char* labels[31];
    for (int k = 0; k < 31; ++k) labels[k] = (names[k] = std::to_string(k + 1)).c_str();
    return labels;
}

chartenv month_env() {
    chartenv env;
    month_chart_env(env, "Monthly High Temp", "High Temp");
    return env;
}

// Day 1 at -10, day 2 at 50, day 3 at 25, the rest 10.
std::vector<float> fixture_month() {
    std::vector<float> v(31, 10.0f);
    v[0] = -10, v[1] = 50, v[2] = 25;
    return v;
}

TEST(PixelChart, PartsOfAFixtureMonthAtTheirPixels) {
    // 640 x 480 for 80 x 30 cells of 8 x 16: as in cells, "31" takes two label rows and the 25
    // rows left hold 12 steps of 5 from -10 to 50, 2 rows (32 pixels) each, the lowest tick on
    // the lower edge of row 26 (pixel row 431), zero on row 367 and 50 on row 47. The tick
    // labels and the axis take 5 cells; the 31 slots of 2 cells start at cell 11, each column
    // the second cell of its slot.
    Picture pic(640, 480);
    auto env = month_env();
    auto values = fixture_month();
    ASSERT_EQ(draw_pixel_chart(pic, box_font(), 80, 30, env, day_labels(), values.data(), 31), 0);
    const auto bar = static_cast<std::uint8_t>(chart_color(kSeriesColor));
    const auto axis = static_cast<std::uint8_t>(chart_color(1));
    auto column_x = [](int k) { return 96 + 16 * k; };
    struct Case {
        int day, top, bottom;  // rows the column fills
    } cases[] = {{1, 368, 431}, {2, 48, 367}, {3, 208, 367}, {31, 304, 367}};
    for (const auto& c : cases) {
        for (int x : {column_x(c.day - 1), column_x(c.day - 1) + 7}) {
            EXPECT_EQ(pic.at(x, c.top), bar) << "day " << c.day << " x " << x;
            EXPECT_EQ(pic.at(x, c.bottom), bar) << "day " << c.day << " x " << x;
            EXPECT_NE(pic.at(x, c.top - 1), bar) << "day " << c.day << " x " << x;
            EXPECT_NE(pic.at(x, c.bottom + 1), bar) << "day " << c.day << " x " << x;
        }
        EXPECT_NE(pic.at(column_x(c.day - 1) - 1, c.top), bar);  // the gaps between columns
        EXPECT_NE(pic.at(column_x(c.day - 1) + 8, c.top), bar);
    }
    // The zero line runs through the gaps and above the negative column, across the slots.
    for (int x : {88, column_x(0) - 1, column_x(0) + 3, column_x(30) - 1}) EXPECT_EQ(pic.at(x, 367), axis) << x;
    EXPECT_NE(pic.at(87, 367), axis);
    EXPECT_NE(pic.at(88 + 31 * 16, 367), axis);
    // The title's boxes: 17 characters ending one cell from the right edge, in index 2.
    const auto title = static_cast<std::uint8_t>(chart_color(2));
    EXPECT_EQ(pic.at(496, 0), title);   // "M"
    EXPECT_EQ(pic.at(631, 15), title);  // "p"
    EXPECT_EQ(pic.at(495, 0), 0);
    EXPECT_EQ(pic.at(632, 0), 0);
    EXPECT_EQ(pic.at(496, 16), 0);
    EXPECT_EQ(pic.at(496 + 7 * 8, 8), 0);  // the blank after "Monthly"
    // The value axis from the highest tick to the lowest, its labels centred on their ticks.
    EXPECT_EQ(pic.at(44, 47), axis);
    EXPECT_EQ(pic.at(44, 431), axis);
    EXPECT_NE(pic.at(44, 46), axis);
    EXPECT_EQ(pic.at(39, 40), axis);   // "50" from row 40 to 55
    EXPECT_EQ(pic.at(39, 55), axis);
    EXPECT_EQ(pic.at(39, 39), 0);
    EXPECT_EQ(pic.at(16, 424), axis);  // the first of "-10"
    EXPECT_EQ(pic.at(15, 424), 0);
    // The value axis title down the left edge, its 9 characters centred on rows 32 to 431.
    EXPECT_EQ(pic.at(0, 160), axis);
    EXPECT_EQ(pic.at(0, 159), 0);
    EXPECT_EQ(pic.at(0, 160 + 9 * 16 - 1), axis);
    EXPECT_EQ(pic.at(0, 160 + 9 * 16), 0);
    // "Day of Month" on the last row, centred under the slots.
    EXPECT_EQ(pic.at(288, 464), axis);
    EXPECT_EQ(pic.at(287, 464), 0);
    EXPECT_EQ(pic.at(288 + 12 * 8 - 1, 479), axis);
}

TEST(PixelChart, AgreesWithTheCellChartOfTheSameScreen) {
    // Every character of the cell chart is at the same cell of the picture, in its colour (a tick
    // label half a cell lower, its middle on the tick; a label centred to the pixel), and every
    // column is as high, to within rounding.
    auto env = month_env();
    auto values = fixture_month();
    values[5] = -3.3f, values[6] = 47.1f;
    for (auto [cols, rows, cw, ch] : {std::array{80, 25, 8, 16}, {200, 60, 6, 13}, {120, 40, 10, 20}}) {
        Screen screen(cols, rows);
        ASSERT_EQ(draw_chart(screen, true, env, day_labels(), values.data(), 31), 0);
        Picture pic(cols * cw + 3, rows * ch + 5);  // what does not make a whole cell stays blank
        const BitmapFont& font = cw < 8 ? small_box_font() : box_font();
        ASSERT_EQ(draw_pixel_chart(pic, font, cols, rows, env, day_labels(), values.data(), 31), 0);
        int chars = 0;
        for (int r = 0; r < rows; ++r) {
            auto tick = screen.row_text(r).find("┤");
            for (int c = 0; c < cols; ++c) {
                const Cell& cell = screen.at(r, c);
                if (cell.ch <= U' ' || cell.ch >= 0x80) continue;
                ++chars;
                int y = r * ch + ch / 2 + (c > 0 && tick != std::string::npos && static_cast<std::size_t>(c) < tick ? ch / 2 : 0);
                // Three quarters across: inside the glyph also where a label centred under its
                // column lies half a cell to the right of its cell.
                EXPECT_EQ(pic.at(c * cw + 3 * cw / 4, y), cell.fg) << cols << ": " << r << "," << c;
            }
        }
        EXPECT_GT(chars, 31 + 12 + 17);
        for (int k = 0; k < 31; ++k) {
            int x = (label_columns(screen, ::nimbo::test::day_labels())[static_cast<std::size_t>(k)]) * cw + cw / 2;
            int zero = (zero_row(screen) + 1) * ch - 1, up = 0, down = 0;
            while (pic.at(x, zero - up) == chart_color(kSeriesColor)) ++up;
            while (pic.at(x, zero + 1 + down) == chart_color(kSeriesColor)) ++down;
            EXPECT_NEAR(column_height(screen, label_columns(screen, ::nimbo::test::day_labels())[static_cast<std::size_t>(k)]) * ch / 8.0,
                        up - down, ch / 8.0 + 1)
                << cols << " day " << k + 1;
        }
        for (int y = rows * ch; y < pic.height(); ++y) EXPECT_EQ(pic.at(cols * cw / 2, y), 0);
    }
}

TEST(PixelChart, APictureOfItsOwnIsFilledInTheFontsSizeWithTheDayNumbersOnOneRowWhereTheyFit) {
    // Planned in the picture's pixels: the axis title reaches the last row and the main title ends
    // one character from the right edge, whatever a terminal's cells would leave over; "31" under
    // its column takes one row of characters where the slots are wide enough, two where not.
    auto env = month_env();
    std::vector<float> values(31);
    for (int k = 0; k < 31; ++k) values[static_cast<std::size_t>(k)] = static_cast<float>(10 + k % 7);
    const auto bar = static_cast<std::uint8_t>(chart_color(kSeriesColor));
    const auto axis = static_cast<std::uint8_t>(chart_color(1)), title = static_cast<std::uint8_t>(chart_color(2));
    struct Case {
        int w, h, label_rows;
    } cases[] = {{1000, 768, 1}, {1203, 781, 1}, {480, 318, 2}};
    for (const auto& c : cases) {
        Picture pic(c.w, c.h);
        ASSERT_EQ(draw_pixel_chart(pic, box_font(), env, day_labels(), values.data(), 31), 0) << c.w;
        auto lit_in_row = [&](int y, std::uint8_t color, int x0, int x1) {
            for (int x = std::max(0, x0); x <= std::min(c.w - 1, x1); ++x)
                if (pic.at(x, y) == color) return true;
            return false;
        };
        EXPECT_TRUE(lit_in_row(c.h - 1, axis, 0, c.w - 1)) << c.w;
        EXPECT_EQ(pic.at(c.w - 9, 0), title) << c.w;
        EXPECT_EQ(pic.at(c.w - 8, 0), 0) << c.w;
        // The last column: its pixels on the row above the zero line, then the label rows below.
        int zero = c.h - 1;
        while (zero > 0 && !lit_in_row(zero, bar, 0, c.w - 1)) --zero;
        int right = c.w - 1;
        while (pic.at(right, zero) != bar) --right;
        int left = right;
        while (pic.at(left - 1, zero) == bar) --left;
        int rows = 0;
        for (int y = zero + 1; y < c.h; ++y) rows += lit_in_row(y, axis, left - 4, right + 4);
        EXPECT_EQ(rows, 16 * c.label_rows) << c.w;
    }
}

TEST(ChartText, AQuarterTallerThanTheTerminalsCellAndGrowingWithThePicture) {
    struct Case {
        int cell_h, picture_h, text_h, font_w, font_h;
    } cases[] = {{13, 318, 17, 10, 18}, {16, 390, 20, 10, 20}, {13, 768, 19, 10, 20}, {32, 792, 20, 10, 20},
                 {4, 100, 10, 6, 12},   {0, 0, 10, 6, 12},     {16, 1600, 40, 16, 32}};
    for (const auto& c : cases) {
        EXPECT_EQ(chart_text_height(c.cell_h, c.picture_h), c.text_h) << c.cell_h << " " << c.picture_h;
        auto f = console_font_at_least(c.text_h);
        ASSERT_TRUE(f) << "no console fonts in " << kConsoleFontDir;
        EXPECT_EQ(f->width(), c.font_w) << c.text_h;
        EXPECT_EQ(f->height(), c.font_h) << c.text_h;
    }
}

TEST(PixelChart, RefusesWhatTheScreenCannotHold) {
    auto env = month_env();
    auto values = fixture_month();
    struct Case {
        int w, h, cols, rows;
        bool drawn;
    } cases[] = {{640, 480, 80, 30, true}, {640, 480, 60, 30, false}, {640, 480, 80, 6, false},
                 {79, 480, 80, 30, false}, {0, 0, 80, 25, false},     {640, 480, 0, 0, false}};
    for (const auto& c : cases) {
        Picture pic(c.w, c.h);
        EXPECT_EQ(draw_pixel_chart(pic, box_font(), c.cols, c.rows, env, day_labels(), values.data(), 31) == 0, c.drawn)
            << c.w << "x" << c.h << " " << c.cols << "x" << c.rows;
    }
}

// A display that shows pixels, 8 x 16 to a cell.
MemoryBackend::Options pixel_display(int colors = 256) {
    return {.colors = colors, .cell_w = 8, .cell_h = 16, .font = &box_font()};
}

TEST(PixelChartOnTheConsole, APictureOverABlankScreenUntilAKeyThenTheMenu) {
    Session s(pixel_display());
    for (int k = 0; k < 31; ++k) cat[k].high = static_cast<std::int16_t>(k == 1 ? 50 : k == 0 ? -10 : 10);
    s.type("A");
    s.backend().resize_to(100, 30);  // while the chart waits for its key: drawn again at the size
    s.type("x");
    s.run(chart);
    auto& shown = s.backend().pictures;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].width(), 640);
    EXPECT_EQ(shown[0].height(), 400);
    EXPECT_EQ(shown[1].width(), 800);
    EXPECT_EQ(shown[1].height(), 480);
    // Drawn over the whole picture in the display's font; the picture left the screen with the key.
    for (const Picture* pic : {&shown[0], &shown[1]}) {
        Picture want(pic->width(), pic->height());
        auto env = month_env();
        auto values = fixture_month();
        values[2] = 10;
        ASSERT_EQ(draw_pixel_chart(want, box_font(), env, day_labels(), values.data(), 31), 0);
        EXPECT_TRUE(want.pixels() == pic->pixels()) << pic->width();
    }
    EXPECT_FALSE(s.backend().picture_shown);
    EXPECT_EQ(s.row(1), "                        Chart Menu");
}

TEST(PixelChartOnTheConsole, TheScreenUnderThePictureIsBlank) {
    // Also without colours of its own: a display of pixels has the 16 of the picture.
    for (int colors : {256, 0}) {
        Session s(pixel_display(colors));
        for (int k = 0; k < 31; ++k) cat[k].high = static_cast<std::int16_t>(k);
        s.run(chigh);  // the input ends while the chart waits for its key
        EXPECT_EQ(s.backend().pictures.size(), 1u) << colors;
        EXPECT_TRUE(s.backend().picture_shown) << colors;
        EXPECT_EQ(s.text(), "") << colors;
        EXPECT_FALSE(s.screen().cursor_visible()) << colors;
    }
}

TEST(PixelChartOnTheConsole, WhatCannotBeDrawnSaysSoAsInCells) {
    Session s(pixel_display());
    const char* labels[31];
    float values[31];
    for (int k = 0; k < 31; ++k) labels[k] = "1st", values[k] = 1;
    chartenv env;
    _setvideomode(kVga16);
    _pg_initchart();
    _pg_defaultchart(&env, kColumnChart, kPlainBars);
    EXPECT_NE(_pg_chart(&env, labels, values, 31), 0);
    EXPECT_TRUE(s.backend().pictures.empty());
}

TEST(BitmapFont, ReadsTheDistributionsConsoleFontsOfBothKinds) {
    struct Case {
        int cell_w, cell_h, w, h;
    } cases[] = {{6, 13, 6, 12}, {7, 15, 6, 12}, {8, 13, 8, 13}, {8, 16, 8, 16}, {10, 22, 10, 20}, {40, 80, 16, 32}, {3, 3, 6, 12}};
    for (const auto& c : cases) {
        auto f = console_font_for(c.cell_w, c.cell_h);
        ASSERT_TRUE(f) << "no console fonts in " << kConsoleFontDir;
        EXPECT_EQ(f->width(), c.w) << c.cell_w << "x" << c.cell_h;
        EXPECT_EQ(f->height(), c.h) << c.cell_w << "x" << c.cell_h;
        // The glyphs found through the font's Unicode table: "H" lit and mirror-symmetric within
        // its lit columns, "L" not, the blank empty.
        auto symmetric = [&](char c) {
            int lo = f->width(), hi = -1, lit = 0;
            for (int y = 0; y < f->height(); ++y)
                for (int x = 0; x < f->width(); ++x)
                    if (f->pixel(c, x, y)) lo = std::min(lo, x), hi = std::max(hi, x), ++lit;
            for (int y = 0; y < f->height(); ++y)
                for (int x = lo; x <= hi; ++x)
                    if (f->pixel(c, x, y) != f->pixel(c, lo + hi - x, y)) return false;
            return lit > f->height();
        };
        EXPECT_TRUE(symmetric('H')) << c.w;
        EXPECT_FALSE(symmetric('L')) << c.w;
        int blank = 0;
        for (int y = 0; y < f->height(); ++y)
            for (int x = 0; x < f->width(); ++x) blank += f->pixel(' ', x, y);
        EXPECT_EQ(blank, 0) << c.w;
    }
}

TEST(BitmapFont, RefusesWhatIsNotAWholeFont) {
    auto good = box_font_bytes();
    EXPECT_TRUE(BitmapFont::parse(good));
    std::vector<std::vector<std::uint8_t>> bad = {
        {}, {0x36, 0x04}, {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 32 + 100 * 16),  // glyphs cut short
    };
    auto huge = good;
    huge[24] = 0xFF;  // a height of 255
    bad.push_back(huge);
    auto no_glyphs = good;
    no_glyphs[16] = 0;
    bad.push_back(no_glyphs);
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(BitmapFont::parse(bad[i])) << i;
    EXPECT_FALSE(read_font_file("/nonexistent/font.psf.gz"));
}

// The nearest PC colour index of a decoded colour.
int nearest_pc(const unsigned char* rgb) {
    int best = 0;
    long best_d = -1;
    for (int i = 0; i < 16; ++i) {
        std::uint32_t c = pc_palette_rgb()[static_cast<std::size_t>(i)];
        long dr = rgb[0] - static_cast<long>(c >> 16), dg = rgb[1] - static_cast<long>((c >> 8) & 0xFF),
             db = rgb[2] - static_cast<long>(c & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) best = i, best_d = d;
    }
    return best;
}

TEST(SixelImage, DecodesBackToThePicture) {
    // Heights that end a band of six rows early or exactly; the fixture chart and a picture of
    // every colour in stripes.
    std::vector<Picture> pictures;
    pictures.emplace_back(640, 480);
    auto env = month_env();
    auto values = fixture_month();
    ASSERT_EQ(draw_pixel_chart(pictures.back(), box_font(), 80, 30, env, day_labels(), values.data(), 31), 0);
    for (auto [w, h] : {std::pair{17, 13}, {1, 6}, {33, 12}, {5, 7}}) {
        Picture stripes(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) stripes.plot(x, y, static_cast<std::uint8_t>((x * 3 + y) % 16));
        pictures.push_back(stripes);
    }
    for (const auto& pic : pictures) {
        std::string sixel = encode_sixel(pic, pc_palette_rgb());
        ASSERT_TRUE(sixel.starts_with("\033P")) << pic.width();
        ASSERT_TRUE(sixel.ends_with("\033\\")) << pic.width();
        unsigned char *pixels = nullptr, *palette = nullptr;
        int w = 0, h = 0, ncolors = 0;
        ASSERT_FALSE(SIXEL_FAILED(sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()), static_cast<int>(sixel.size()),
                                                   &pixels, &w, &h, &palette, &ncolors, nullptr)));
        EXPECT_EQ(w, pic.width());
        EXPECT_EQ(h, pic.height());
        int wrong = 0;
        for (int y = 0; y < std::min(h, pic.height()); ++y)
            for (int x = 0; x < std::min(w, pic.width()); ++x) {
                int index = pixels[y * w + x];
                if (index >= ncolors || nearest_pc(palette + 3 * index) != pic.at(x, y)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << pic.width() << "x" << pic.height();
        std::free(pixels);
        std::free(palette);
    }
    EXPECT_EQ(encode_sixel(Picture(), pc_palette_rgb()), "");
    EXPECT_EQ(encode_sixel(Picture(8, 5), pc_palette_rgb()), "");  // less than one band of six rows
    Picture out_of_palette(2, 2, 20);
    EXPECT_EQ(encode_sixel(out_of_palette, pc_palette_rgb()), "");
}

}  // namespace
}  // namespace nimbo::test
