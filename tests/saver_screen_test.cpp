// The screen saver: its colour table, the fan it draws, the palette it turns, and how a key ends it.
#include <gtest/gtest.h>

#include <string>

#include "platform/vga/graphics.hpp"
#include "platform/vga/palette.hpp"
#include "saver/saver.hpp"
#include "shell/shell.hpp"
#include "tests/harness.hpp"

namespace nimbo::test {
namespace {

const std::string kNotice = "\f\n\n\n\n\n                       Hit Any Key to Exit Screen Saver...";

// Runs the saver for `steps` palette steps: the key comes after the notice's pause and that many
// looks for a key.
void run_steps(Session& s, int steps, char key = 'x') {
    s.backend().press_later(1 + steps, key_for_byte(static_cast<std::uint8_t>(key)));
    ASSERT_EQ(s.run(saver), -1);
}

TEST(Rainbow, RunsThroughBlackBlueWhiteRedTwice) {
    build_rainbow();
    struct Entry {
        int n;
        std::uint32_t r, g, b;
    } entries[] = {
        {0, 0, 0, 0},     {1, 0, 0, 1},     {63, 0, 0, 63},     // black to blue
        {64, 0, 0, 63},   {100, 36, 36, 63}, {127, 63, 63, 63},  // blue to white
        {128, 63, 63, 63}, {130, 63, 61, 61}, {191, 63, 0, 0},   // white to red
        {192, 63, 0, 0},  {200, 55, 0, 0},  {255, 0, 0, 0},     // red to black
    };
    for (const Entry& e : entries)
        EXPECT_EQ(rainbow[e.n], e.r | e.g << 8 | e.b << 16) << "entry " << e.n;
    for (int n = 0; n < 256; ++n) ASSERT_EQ(rainbow[n], rainbow[n + 256]) << "entry " << n;
}

TEST(Saver, DrawsTheFanOnceInPaletteIndices) {
    Session s;
    run_steps(s, 0);
    const Framebuffer& f = graphics_picture();
    // The vertical line (255) is covered on the picture by the two lines next to it (254).
    EXPECT_EQ(f.at(160, 0), 254);
    EXPECT_EQ(f.at(160, 199), 254);
    EXPECT_EQ(f.at(159, 0), 251);
    // The nearly horizontal lines (1) reach both side edges just above and below the origin's row,
    // and they are the last drawn through the origin.
    for (int y : {84, 86})
        for (int x : {0, 319}) EXPECT_EQ(f.at(x, y), 1) << x << "," << y;
    EXPECT_EQ(f.at(160, 85), 1);
    // Between them at the edges and in gaps of the fan the background (0) is left.
    EXPECT_EQ(f.at(0, 85), 0);
    EXPECT_EQ(f.at(319, 85), 0);
    EXPECT_EQ(f.at(0, 199), 0);
    // Every line runs off the picture and is cut at its edges: the corners are reached.
    EXPECT_EQ(f.at(319, 0), 89);
    EXPECT_EQ(f.at(0, 2), 87);

    Framebuffer first = f;
    Session again;
    run_steps(again, 0);
    for (int y = 0; y < Framebuffer::height; ++y)
        for (int x = 0; x < Framebuffer::width; ++x) ASSERT_EQ(graphics_picture().at(x, y), first.at(x, y));
}

TEST(Saver, EachStepLoadsThePaletteTurnedBy21AndNothingElse) {
    Session few;
    run_steps(few, 2);
    int presents_for_two = few.backend().presents;

    Session s;
    run_steps(s, 257);
    const auto& loads = s.backend().palettes;
    ASSERT_EQ(loads.size(), 257u);
    for (int n = 0; n < 256; ++n) {
        ASSERT_EQ(loads[0][n], colour_rgb(rainbow[n])) << "entry " << n;
        ASSERT_EQ(loads[1][n], colour_rgb(rainbow[n + 21])) << "entry " << n;
    }
    for (int k = 0; k < 256; ++k) ASSERT_EQ(loads[k][0], colour_rgb(rainbow[21 * k % 256])) << "step " << k;
    EXPECT_EQ(loads[256], loads[0]);
    // The picture went out once, in palette entries; steps only load palettes.
    EXPECT_EQ(s.backend().presents, presents_for_two);

    // The key is left for the main menu; the text mode and the palette are back.
    ASSERT_EQ(Console::get().keys().size(), 1u);
    EXPECT_EQ(Console::get().keys().front().ch, 'x');
    EXPECT_EQ(Console::get().video_mode, kTextMode);
    EXPECT_EQ(s.backend().palette_resets, 1);
    EXPECT_EQ(s.transcript(), kNotice);
}

TEST(Saver, WithoutPaletteEachStepRepaintsInTheTurnedColours) {
    Session once({.palette = false});
    run_steps(once, 1);
    int presents_for_one = once.backend().presents;

    Session s({.palette = false});
    run_steps(s, 3);
    EXPECT_TRUE(s.backend().palettes.empty());
    EXPECT_EQ(s.backend().presents, presents_for_one + 2);
}

TEST(Saver, KeyTypedDuringTheNoticeEndsItBeforeAnyPaletteAndIsTheMenusChoice) {
    Session s;
    s.type("EEx");  // E starts the saver; E, typed meanwhile, starts it again; x only redraws the menu
    EXPECT_EQ(s.run_program(), 0);
    EXPECT_TRUE(s.backend().palettes.empty());
    EXPECT_EQ(s.backend().palette_resets, 2);
    // Each E on the menu shows the notice and comes straight back; x then redraws the menu.
    const std::string& t = s.transcript();
    const std::string chosen = "Your Choice...E" + kNotice + "\f\n  \t\t\t         MAIN MENU";
    auto first = t.find(chosen), second = t.find(chosen, first + 1);
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(t.find(kNotice, second + chosen.size()), std::string::npos);
    EXPECT_NE(t.find("Your Choice...x\f", second), std::string::npos);
    EXPECT_EQ(s.row(1), "                                 MAIN MENU");
}

TEST(Saver, WithoutTheGraphicsModeShowsTheMessageAndWaitsForAKey) {
    Session s({.colors = 16});
    _setbkcolor(15);
    _settextcolor(1);
    s.type("ab");  // a, typed during the notice, answers the pause
    EXPECT_EQ(s.run(saver), -1);
    EXPECT_EQ(s.transcript(), kNotice + "\fThis function requires VGA.\nHit a Key to Continue.");
    EXPECT_EQ(s.row(0), "This function requires VGA.");
    EXPECT_EQ(s.row(1), "Hit a Key to Continue.");
    EXPECT_EQ(s.cell(0, 0).bg, 15u);  // still the colours the menu left
    EXPECT_EQ(s.cell(0, 0).fg, 1u);
    EXPECT_FALSE(s.screen().cursor_visible());
    EXPECT_TRUE(s.backend().palettes.empty());
    ASSERT_EQ(Console::get().keys().size() + s.backend().pending_events(), 1u);  // b is still to come
}

}  // namespace
}  // namespace nimbo::test
