// What the terminal shows, cell by cell, and what the next frame has to change in it, so that a
// frame costs what it changes: only rows that differ from the last frame are compared, only the
// runs of cells that differ are handed on, and a frame that changes more than a clear and a
// redraw would cost starts from a clear in the blank of the model's last clear.
//
// A blank shows its background and nothing of its foreground: a blank that differs only in
// foreground is no change, and a changed blank takes the foreground of the cell before it, so it
// needs no colour change of its own.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/screen.hpp"

namespace nimbo {

// Cells [col, col + count) of one row.
struct CellRun {
    int row = 0, col = 0, count = 0;
    bool operator==(const CellRun&) const = default;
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

    // The plan for showing the top-left width x height cells of s. clear_cost: what clearing
    // the terminal costs, in cells' worth of output; negative where a clear cannot fill with a
    // colour.
    FramePlan next(const Screen& s, int width, int height, int clear_cost);

    // The cell handed on for row, col (a blank's foreground possibly changed).
    const Cell& at(int row, int col) const { return shown_row(row)[col]; }

    static bool same_on_screen(const Cell& a, const Cell& b) {
        return a.ch == b.ch && a.bg == b.bg && (a.ch == U' ' || a.fg == b.fg);
    }

private:
    // A row a clear left in its blank is that blank, whatever its cells held before.
    const Cell* shown_row(int r) const { return plain_[static_cast<std::size_t>(r)] ? plain_row_.data() : &shown_[index(r, 0)]; }
    const Cell* model_row(int r) const { return plain_[static_cast<std::size_t>(r)] ? plain_row_.data() : &model_[index(r, 0)]; }
    std::size_t index(int row, int col) const { return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col); }
    // Brings row r of what is shown to s's row, adding the runs of cells to hand on: those
    // that differ from fill after a clear, else those that differ from what is shown.
    void update_row(const Screen& s, int r, const Cell* fill, std::vector<CellRun>& runs);
    long count_differing(const Screen& s, int r, const Cell& fill) const;

    bool known_ = false;
    bool known_row_ = false;  // in this frame, rows not cleared show what `shown_` holds
    int cols_ = 0, rows_ = 0;
    std::vector<Cell> model_;  // the screen model's cells at the last frame
    std::vector<Cell> shown_;  // what was handed on
    std::vector<Cell> fill_row_;  // a row of the blank a clear would leave
    std::vector<char> plain_;  // per row: shows nothing but `plain_fill_` (left so by a clear)
    Cell plain_fill_;
    std::vector<Cell> plain_row_;  // a row of `plain_fill_`
};

}  // namespace nimbo
