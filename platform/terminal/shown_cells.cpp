#include "platform/terminal/shown_cells.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace nimbo {
namespace {

static_assert(std::has_unique_object_representations_v<Cell>, "rows are compared as bytes");

// Unchanged cells between two changed ones go along with them when there are fewer than this:
// writing a few cells again costs less than a cursor move.
constexpr int kJoinGap = 4;

bool same_bytes(const Cell* a, const Cell* b, int n) {
    return std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof(Cell)) == 0;
}

}  // namespace

bool ShownCells::shows_blank(int r, const Cell& blank) const {
    std::size_t i = static_cast<std::size_t>(r);
    return plain_[i] ? look_.same(plain_fill_, blank) : uniform_[i] && look_.same(shown_[index(r, 0)], blank);
}

void ShownCells::update_row(const Screen& s, int r, const Cell* fill, std::vector<CellRun>& runs) {
    const Cell* row = s.row_cells(r);
    Cell* shown = &shown_[index(r, 0)];
    std::size_t i = static_cast<std::size_t>(r);
    // A row the model holds as its clear left it, shown as blanks that look the same: nothing to
    // compare cell by cell.
    if (fill == nullptr && known_row_ && s.row_cleared(r) && shows_blank(r, s.clear_blank())) {
        uniform_[i] = 1;
        std::memcpy(&model_[index(r, 0)], row, static_cast<std::size_t>(cols_) * sizeof(Cell));
        return;
    }
    int start = -1, last = -1;
    for (int c = 0; c < cols_; ++c) {
        if (fill != nullptr) {
            if (same_on_screen(row[c], *fill)) {
                shown[c] = *fill;
                continue;
            }
        } else if (known_row_ && same_on_screen(row[c], shown[c])) {
            continue;
        }
        if (start >= 0 && c - last > kJoinGap) {
            runs.push_back({r, start, last - start + 1});
            start = -1;
        }
        // The unchanged cells between two runs are written too: blanks among them take the
        // foreground before them as well, so that they need no colour change.
        if (start >= 0)
            for (int k = last + 1; k < c; ++k)
                if (shown[k].ch == U' ') shown[k].fg = shown[k - 1].fg;
        Cell cell = row[c];
        if (cell.ch == U' ' && c > 0) cell.fg = shown[c - 1].fg;
        shown[c] = cell;
        if (start < 0) start = c;
        last = c;
    }
    if (start >= 0) runs.push_back({r, start, last - start + 1});
    std::memcpy(&model_[index(r, 0)], row, static_cast<std::size_t>(cols_) * sizeof(Cell));
    bool uniform = shown[0].ch == U' ';
    for (int c = 1; uniform && c < cols_; ++c)
        uniform = shown[c].ch == U' ' && look_.shown_bg(shown[c].bg) == look_.shown_bg(shown[0].bg);
    uniform_[i] = uniform;
}

long ShownCells::count_differing(const Screen& s, int r, const Cell& fill) const {
    if (s.row_cleared(r)) return look_.same(s.clear_blank(), fill) ? 0 : cols_;
    const Cell* row = s.row_cells(r);
    long n = 0;
    for (int c = 0; c < cols_; ++c) n += same_on_screen(row[c], fill) ? 0 : 1;
    return n;
}

int ShownCells::blank_tail(int row) const {
    const Cell* shown = shown_row(row);
    int c = cols_;
    if (c == 0 || shown[c - 1].ch != U' ') return c;
    while (c > 0 && shown[c - 1].ch == U' ' && look_.shown_bg(shown[c - 1].bg) == look_.shown_bg(shown[cols_ - 1].bg)) --c;
    return c;
}

FramePlan ShownCells::next(const Screen& s, int width, int height, int clear_cost) {
    FramePlan plan;
    width = std::clamp(width, 0, s.cols());
    height = std::clamp(height, 0, s.rows());
    if (!known_ || width != cols_ || height != rows_) {
        cols_ = width;
        rows_ = height;
        std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        model_.assign(area, Cell{});
        shown_.assign(area, Cell{});
        plain_.assign(static_cast<std::size_t>(height), 0);
        uniform_.assign(static_cast<std::size_t>(height), 0);
        known_ = true;
        plan.whole = true;
    }
    if (cols_ == 0 || rows_ == 0) return plan;

    // A clear would be in the blank of the model's last clear, where the terminal clears to it,
    // else in the blank a clear leaves. Rows compare whole first: those the model has not changed
    // since the last frame, and those that are all that blank.
    Cell fill{U' ', s.text_fg(), s.text_bg()};
    if (!look_.clears_in_color && clear_cost >= 0) {
        if (look_.plain_bg < 0)
            clear_cost = -1;
        else if (look_.shown_bg(fill.bg) != look_.shown_bg(static_cast<Color>(look_.plain_bg)))
            fill.bg = static_cast<Color>(look_.plain_bg);
    }
    if (fill_row_.size() != static_cast<std::size_t>(cols_) || fill_row_[0] != fill) fill_row_.assign(static_cast<std::size_t>(cols_), fill);
    std::vector<char> differs(static_cast<std::size_t>(rows_)), blank(static_cast<std::size_t>(rows_));
    long differing_rows = 0;
    for (int r = 0; r < rows_; ++r) {
        // A row the model has left as its clear left it, shown as a clear left it in the same
        // blank, needs no comparing.
        bool kept = s.row_cleared(r) && plain_[static_cast<std::size_t>(r)] && plain_fill_ == s.clear_blank();
        bool d = plan.whole || (!kept && !same_bytes(s.row_cells(r), model_row(r), cols_));
        differs[static_cast<std::size_t>(r)] = d;
        differing_rows += d;
    }

    // Rows a clear left in its blank, if this clear is in the same blank.
    bool plain_kept = plain_fill_ == fill;
    auto plain = [&](std::size_t r) { return plain_kept && plain_[r]; };

    // The clear, when what is not its blank costs less than what changed. What changed costs at
    // most the differing rows' cells, so the count of what is not blank stops there.
    long most_changed = differing_rows * cols_;
    if (clear_cost >= 0 && differing_rows > 0 && (plan.whole || most_changed > clear_cost)) {
        for (int r = 0; r < rows_; ++r) {
            std::size_t i = static_cast<std::size_t>(r);
            blank[i] = (plain(i) && !differs[i]) || (s.row_cleared(r) && s.clear_blank() == fill) ||
                       same_bytes(s.row_cells(r), fill_row_.data(), cols_);
        }
        plan.clear = plan.whole;
        long ink = 0;
        for (int r = 0; r < rows_ && !plan.whole && ink + clear_cost < most_changed; ++r)
            if (!blank[static_cast<std::size_t>(r)]) ink += count_differing(s, r, fill);
        long bound = ink + clear_cost;
        if (!plan.whole && most_changed > bound) {
            long changed = 0;
            for (int r = 0; r < rows_ && changed <= bound; ++r) {
                if (!differs[static_cast<std::size_t>(r)]) continue;
                if (s.row_cleared(r) && shows_blank(r, s.clear_blank())) continue;
                const Cell* row = s.row_cells(r);
                const Cell* shown = shown_row(r);
                for (int c = 0; c < cols_; ++c) changed += same_on_screen(row[c], shown[c]) ? 0 : 1;
            }
            plan.clear = changed > bound;
        }
        if (plan.clear) plan.fill = fill;
    }
    known_row_ = !plan.whole;
    for (int r = 0; r < rows_; ++r) {
        std::size_t i = static_cast<std::size_t>(r);
        if (plan.clear && blank[i]) {
            // Left as the clear leaves it: only marked, its cells are written once it changes.
            plain_[i] = 1;
        } else if (plan.clear || differs[i]) {
            if (plain_[i] && !plan.clear) std::memcpy(&shown_[index(r, 0)], plain_row_.data(), plain_row_.size() * sizeof(Cell));
            update_row(s, r, plan.clear ? &fill : nullptr, plan.runs);
            plain_[i] = 0;
        }
    }
    if (plan.clear) {
        plain_fill_ = fill;
        plain_row_ = fill_row_;
    }
    return plan;
}

}  // namespace nimbo
