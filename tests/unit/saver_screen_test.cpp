// The screen saver: its colour table, the fan it draws, the palette it turns, and how a key ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vga/graphics.hpp"
#include "platform/vga/palette.hpp"
#include "saver/saver.hpp"
#include "shell/shell.hpp"
#include "tests/support/harness.hpp"

namespace nimbo::test {
namespace {

const std::string kNotice = "\f\n\n\n\n\n                       Hit Any Key to Exit Screen Saver...";

// The notice pauses 6 s from the clock's start; then, on a display that answers at once, a
// palette step comes on each frame of the 70 Hz display clock, the first at once.
constexpr std::int64_t kFirstStep = 6000;
std::int64_t step_ms(int k) { return kFirstStep + (k * 1000 + 69) / 70; }

// Runs the saver for `steps` palette steps: the key comes when the next one would.
void run_steps(Session& s, int steps, char key = 'x') {
    s.backend().press_at(step_ms(steps), key_for_byte(static_cast<std::uint8_t>(key)));
    ASSERT_EQ(s.run(saver), -1);
}

// When each step went out: a palette load, or without a palette a repaint in the graphics mode
// (after the mode's black screen, shown at the loop's first look for a key).
std::vector<std::int64_t> step_times(Session& s, bool palette) {
    if (palette) return s.backend().palette_ms;
    std::vector<std::int64_t> t;
    for (std::int64_t ms : s.backend().presents)
        if (ms >= kFirstStep) t.push_back(ms);
    if (!t.empty()) t.erase(t.begin());
    return t;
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
    for (int y = 0; y < Framebuffer::kHeight; ++y)
        for (int x = 0; x < Framebuffer::kWidth; ++x) ASSERT_EQ(graphics_picture().at(x, y), first.at(x, y));
}

TEST(Saver, EachStepLoadsThePaletteTurnedBy21AndNothingElse) {
    Session few;
    run_steps(few, 2);
    auto presents_for_two = few.backend().presents.size();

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
    EXPECT_EQ(s.backend().presents.size(), presents_for_two);

    // The key is left for the main menu; the text mode and the palette are back.
    ASSERT_EQ(Console::get().keys().size(), 1u);
    EXPECT_EQ(Console::get().keys().front().ch, 'x');
    EXPECT_EQ(Console::get().video_mode(), kTextMode);
    EXPECT_EQ(s.backend().palette_resets, 1);
    EXPECT_EQ(s.transcript(), kNotice);
}

TEST(Saver, WithoutPaletteEachStepRepaintsInTheTurnedColours) {
    Session once({.palette = false});
    run_steps(once, 1);
    auto presents_for_one = once.backend().presents.size();

    Session s({.palette = false});
    run_steps(s, 3);
    EXPECT_TRUE(s.backend().palettes.empty());
    EXPECT_EQ(s.backend().presents.size(), presents_for_one + 2);
}

// Steps follow the display: at most one a frame (1000/70 ms, so 14 or 15 ms apart on a millisecond
// clock), and each only once the display has answered that it has shown the one before, or, when it
// leaves that unanswered, on the frame clock alone.
TEST(SaverPacing, StepsComeNoFasterThanTheDisplayShowsThem) {
    struct Case {
        bool palette;
        int answer_ms;                 // negative: the display never answers
        std::int64_t first_gap_min, first_gap_max;  // between the first two steps
        std::int64_t gap_min, gap_max;              // between later ones
        bool asks_once;  // else after every step
    } cases[] = {
        {true, 0, 14, 15, 14, 15, false},  // one step a frame
        {false, 0, 14, 15, 14, 15, false},
        {true, 40, 40, 40, 40, 40, false},  // as fast as the display answers
        {true, 20, 20, 20, 14, 25, false},  // a little late: the frame clock keeps its beat
        {false, 100, 100, 100, 100, 100, false},
        {true, -1, 250, 264, 14, 15, true},  // one request waits out its time, then the frame clock
        {false, -1, 250, 264, 14, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.palette ? "palette" : "repaint") << ", answer " << c.answer_ms);
        Session s({.palette = c.palette, .answer_ms = c.answer_ms});
        s.backend().press_at(kFirstStep + 5000, key_for_byte('x'));
        ASSERT_EQ(s.run(saver), -1);
        std::vector<std::int64_t> t = step_times(s, c.palette);
        ASSERT_GE(t.size(), 40u);
        EXPECT_EQ(t[0], kFirstStep);
        for (std::size_t k = 1; k < t.size(); ++k) {
            std::int64_t gap = t[k] - t[k - 1];
            ASSERT_GE(gap, k == 1 ? c.first_gap_min : c.gap_min) << "step " << k;
            ASSERT_LE(gap, k == 1 ? c.first_gap_max : c.gap_max) << "step " << k;
        }
        if (c.answer_ms == 0) {
            EXPECT_EQ(t.size(), 5u * 70u);  // no frame missed
        }
        EXPECT_EQ(s.backend().requests, c.asks_once ? 1 : static_cast<int>(t.size()));
    }
}

// A key ends the loop at once, whenever it comes: no step goes out after it, none due before it
// is left out, and the saver has returned at the key's own clock time.
TEST(SaverPacing, AKeyAtAnyMomentEndsTheLoopBeforeTheNextStep) {
    struct Case {
        const char* moment;
        bool palette;
        int answer_ms;
        std::int64_t key_ms;
        std::size_t steps;  // shown before the key
    } cases[] = {
        {"on a step's frame", true, 0, step_ms(3), 3},
        {"just after a step", true, 0, step_ms(3) + 1, 4},
        {"just before the next frame", true, 0, step_ms(4) - 1, 4},
        {"while waiting for the answer", true, 40, kFirstStep + 2 * 40 + 20, 3},
        {"while a request goes unanswered", true, -1, kFirstStep + 100, 1},
        {"after the display stopped answering", true, -1, kFirstStep + 250 + 7, 2},
        {"between repaints", false, 0, step_ms(5) + 9, 6},
        {"while waiting for a repaint's answer", false, 100, kFirstStep + 150, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        Session s({.palette = c.palette, .answer_ms = c.answer_ms});
        s.backend().press_at(c.key_ms, key_for_byte('q'));
        ASSERT_EQ(s.run(saver), -1);
        std::vector<std::int64_t> t = step_times(s, c.palette);
        EXPECT_EQ(t.size(), c.steps);
        if (!t.empty()) {
            EXPECT_LT(t.back(), c.key_ms);
        }
        EXPECT_EQ(s.backend().now_ms(), c.key_ms);
        EXPECT_EQ(Console::get().video_mode(), kTextMode);
        ASSERT_EQ(Console::get().keys().size(), 1u);
        EXPECT_EQ(Console::get().keys().front().ch, 'q');
    }
}

// While the window is too small for the screen a key waits, and the palette goes on turning;
// the key ends the loop once the window is large enough again.
TEST(SaverPacing, AKeyWaitsWhileTheWindowIsTooSmall) {
    Session s({.cols = 60});
    s.backend().press_at(step_ms(3), key_for_byte('q'));
    s.backend().resize_to(80, 25, step_ms(10));
    ASSERT_EQ(s.run(saver), -1);
    EXPECT_EQ(s.backend().palette_ms.size(), 10u);
    EXPECT_EQ(s.backend().now_ms(), step_ms(10));
    ASSERT_EQ(Console::get().keys().size(), 1u);
    EXPECT_EQ(Console::get().keys().front().ch, 'q');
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
