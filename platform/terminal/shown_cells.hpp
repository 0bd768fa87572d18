// What the terminal shows, cell by cell, and what the next frame has to change in it, so that a
// frame costs what it changes: only rows that differ from the last frame are compared, only the
// runs of cells that differ are handed on, and a frame that changes more than a clear and a
// redraw would cost starts from a clear in the blank of the model's last clear.
//
// Cells compare as the terminal shows them (`CellLook`): colours it shows alike are equal. A blank
// shows its background and nothing of its foreground: a blank that differs only in foreground is
// no change, and a changed blank takes the foreground of the cell before it, so it needs no colour
// change of its own.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/screen.hpp"

namespace nimbo {

// Cells [col, col + count) of one row.
struct CellRun {
    int row = 0, col = 0, count = 0;
    bool operator==(const CellRun&) const = default;
};

// What a terminal shows of a cell's colours, so that cells it shows alike compare equal.
struct CellLook {
    // Each PC colour as the first PC colour that shows the same, as text and as background.
    std::array<std::uint8_t, 16> fg{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    std::array<std::uint8_t, 16> bg{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Palette and direct colours show as themselves; else as PC colour 0 does.
    bool other_colors = true;
    // A clear fills with the current background; else it leaves the blank of PC background
    // plain_bg (-1: one that no PC background shows as).
    bool clears_in_color = true;
    int plain_bg = -1;

    Color shown_fg(Color c) const { return is_pc_color(c) ? fg[c] : other_colors ? c : fg[0]; }
    Color shown_bg(Color c) const { return is_pc_color(c) ? bg[c] : other_colors ? c : bg[0]; }
    bool same(const Cell& a, const Cell& b) const {
        return a.ch == b.ch && shown_bg(a.bg) == shown_bg(b.bg) && (a.ch == U' ' || shown_fg(a.fg) == shown_fg(b.fg));
    }
};

struct FramePlan {
    bool whole = false;  // what the terminal shows is not known: every cell is handed on
    bool clear = false;  // clear to `fill` first; cells equal to it are not handed on
    Cell fill;
    std::vector<CellRun> runs;  // the cells to hand on, as `ShownCells::at` holds them now
};

class ShownCells {
public:
    // Nothing is known of what the terminal shows (first frame, resize, coming back from a stop).
    void forget() { known_ = false; }
    // How the terminal shows colours; every cell is drawn anew at the next frame.
    void set_look(const CellLook& look) {
        look_ = look;
        known_ = false;
    }
    const CellLook& look() const { return look_; }

    // The plan for showing the top-left width x height cells of s. clear_cost: what clearing
    // the terminal costs, in cells' worth of output; negative where it has no clear. A clear
    // fills with the model's blank where the look lets it, else with the look's plain blank.
    FramePlan next(const Screen& s, int width, int height, int clear_cost);

    // The cell handed on for row, col (a blank's foreground possibly changed).
    const Cell& at(int row, int col) const { return shown_row(row)[col]; }

    bool same_on_screen(const Cell& a, const Cell& b) const { return look_.same(a, b); }
    // The first column from which row shows only blanks like its last cell (cols: none).
    int blank_tail(int row) const;

private:
    // A row a clear left in its blank is that blank, whatever its cells held before.
    const Cell* shown_row(int r) const { return plain_[static_cast<std::size_t>(r)] ? plain_row_.data() : &shown_[index(r, 0)]; }
    const Cell* model_row(int r) const { return plain_[static_cast<std::size_t>(r)] ? plain_row_.data() : &model_[index(r, 0)]; }
    std::size_t index(int row, int col) const { return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col); }
    // Brings row r of what is shown to s's row, adding the runs of cells to hand on: those
    // that differ from fill after a clear, else those that differ from what is shown.
    void update_row(const Screen& s, int r, const Cell* fill, std::vector<CellRun>& runs);
    long count_differing(const Screen& s, int r, const Cell& fill) const;
    // Whether row r shows only blanks that look like blank.
    bool shows_blank(int r, const Cell& blank) const;

    CellLook look_;
    bool known_ = false;
    bool known_row_ = false;  // in this frame, rows not cleared show what `shown_` holds
    int cols_ = 0, rows_ = 0;
    std::vector<Cell> model_;  // the screen model's cells at the last frame
    std::vector<Cell> shown_;  // what was handed on
    std::vector<Cell> fill_row_;  // a row of the blank a clear would leave
    std::vector<char> plain_;  // per row: shows nothing but `plain_fill_` (left so by a clear)
    std::vector<char> uniform_;  // per row not plain: shows only blanks that look like its first
    Cell plain_fill_;
    std::vector<Cell> plain_row_;  // a row of `plain_fill_`
};

}  // namespace nimbo
