// What a frame hands on to the terminal: only the runs of cells that changed, nothing for a blank
// whose foreground alone changed, and a clear in the blank of the model's last clear when that
// costs less than the change.
#include <gtest/gtest.h>

#include "platform/terminal/shown_cells.hpp"

namespace nimbo {
namespace {

constexpr int kClearCost = 16;

struct Change {
    const char* what;
    void (*edit)(Screen&);
    bool clear;
    std::vector<CellRun> runs;
};

TEST(ShownCells, HandsOnOnlyWhatChanged) {
    const Change changes[] = {
        {"nothing", [](Screen&) {}, false, {}},
        {"one letter", [](Screen& s) { s.at(3, 7) = Cell{U'x', 1, 15}; }, false, {{3, 7, 1}}},
        {"letters close together go as one run", [](Screen& s) {
             s.at(2, 10) = Cell{U'a', 1, 15};
             s.at(2, 14) = Cell{U'b', 1, 15};
             s.at(2, 40) = Cell{U'c', 1, 15};
         }, false, {{2, 10, 5}, {2, 40, 1}}},
        {"a blank's foreground", [](Screen& s) { s.at(5, 5) = Cell{U' ', 4, 15}; }, false, {}},
        {"a blank's background", [](Screen& s) { s.at(5, 5) = Cell{U' ', 1, 4}; }, false, {{5, 5, 1}}},
        {"everything, to a new colour", [](Screen& s) {
             s.clear(0, 3);
             s.write("HELLO");
         }, true, {{0, 0, 5}}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Screen s(80, 25);
        s.clear(1, 15);
        s.write("MENU");
        ShownCells shown;
        FramePlan first = shown.next(s, 80, 25, kClearCost);
        EXPECT_TRUE(first.whole && first.clear);
        EXPECT_EQ(first.fill, (Cell{U' ', 1, 15}));
        EXPECT_EQ(first.runs, (std::vector<CellRun>{{0, 0, 4}}));
        change.edit(s);
        FramePlan plan = shown.next(s, 80, 25, kClearCost);
        EXPECT_FALSE(plan.whole);
        EXPECT_EQ(plan.clear, change.clear);
        EXPECT_EQ(plan.runs, change.runs);
    }
}

TEST(ShownCells, AChangedBlankTakesTheForegroundBeforeIt) {
    Screen s(80, 25);
    s.clear(1, 15);
    ShownCells shown;
    shown.next(s, 80, 25, kClearCost);
    s.at(0, 0) = Cell{U'R', 4, 15};
    s.at(0, 1) = Cell{U' ', 9, 4};  // a blank on another background
    s.at(0, 2) = Cell{U'B', 1, 4};
    FramePlan plan = shown.next(s, 80, 25, kClearCost);
    EXPECT_EQ(plan.runs, (std::vector<CellRun>{{0, 0, 3}}));
    EXPECT_EQ(shown.at(0, 1), (Cell{U' ', 4, 4}));
}

TEST(ShownCells, WithoutAColourClearEverythingIsHandedOnAtFirst) {
    Screen s(80, 25);
    s.clear(1, 15);
    ShownCells shown;
    FramePlan plan = shown.next(s, 80, 25, -1);
    EXPECT_TRUE(plan.whole);
    EXPECT_FALSE(plan.clear);
    ASSERT_EQ(plan.runs.size(), 25u);
    EXPECT_EQ(plan.runs[7], (CellRun{7, 0, 80}));
}

}  // namespace
}  // namespace nimbo

namespace nimbo {
namespace {

// A terminal without colours: every background but black shows in reverse video, no foreground
// shows, and a clear leaves the black blank only.
CellLook without_colors() {
    CellLook look;
    look.fg.fill(0);
    look.bg.fill(1);
    look.bg[0] = 0;
    look.other_colors = false;
    look.clears_in_color = false;
    look.plain_bg = 0;
    return look;
}

TEST(ShownCells, CellsCompareAsTheTerminalShowsThem) {
    Screen s(80, 25);
    s.clear(1, 15);
    s.write("MENU");
    ShownCells shown;
    shown.set_look(without_colors());
    FramePlan first = shown.next(s, 80, 25, kClearCost);
    // The clear cannot fill in reverse video: it leaves the black blank, and every cell goes.
    EXPECT_TRUE(first.whole && first.clear);
    EXPECT_EQ(first.fill.bg, 0u);
    EXPECT_EQ(first.runs.size(), 25u);

    struct Change {
        const char* what;
        void (*edit)(Screen&);
        std::vector<CellRun> runs;
    } changes[] = {
        {"other colours that show alike", [](Screen& t) {
             t.clear(4, 7);
             t.write("MENU");
         }, {}},
        {"a palette background, shown as black", [](Screen& t) { t.at(2, 3) = Cell{U' ', 7, palette_color(40)}; }, {{2, 3, 1}}},
        {"a letter", [](Screen& t) { t.at(2, 5) = Cell{U'x', 2, 9}; }, {{2, 5, 1}}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.edit(s);
        FramePlan plan = shown.next(s, 80, 25, kClearCost);
        EXPECT_FALSE(plan.clear);
        EXPECT_EQ(plan.runs, c.runs);
    }
    EXPECT_EQ(shown.blank_tail(2), 6);
    EXPECT_EQ(shown.blank_tail(0), 4);
}

}  // namespace
}  // namespace nimbo
