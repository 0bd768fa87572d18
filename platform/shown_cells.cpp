#include "platform/shown_cells.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace nimbo {
namespace {

static_assert(std::has_unique_object_representations_v<Cell>, "rows are compared as bytes");

// Unchanged cells between two changed ones go along with them when there are fewer than this:
// one run instead of two, and the library skips what it already shows.
constexpr int kJoinGap = 8;

bool same_bytes(const Cell* a, const Cell* b, int n) {
    return std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof(Cell)) == 0;
}

}  // namespace

void ShownCells::update_row(const Screen& s, int r, const Cell* fill, std::vector<CellRun>& runs) {
    const Cell* row = &s.at(r, 0);
    Cell* shown = &shown_[index(r, 0)];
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
        // The library writes the unchanged cells between two runs too: blanks among them take
        // the foreground before them as well, so that they need no colour change.
        if (start >= 0 && !strict_)
            for (int k = last + 1; k < c; ++k)
                if (shown[k].ch == U' ') shown[k].fg = shown[k - 1].fg;
        Cell cell = row[c];
        if (!strict_ && cell.ch == U' ' && c > 0) cell.fg = shown[c - 1].fg;
        shown[c] = cell;
        if (start < 0) start = c;
        last = c;
    }
    if (start >= 0) runs.push_back({r, start, last - start + 1});
    std::memcpy(&model_[index(r, 0)], row, static_cast<std::size_t>(cols_) * sizeof(Cell));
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
        known_ = true;
        plan.whole = true;
    }
    if (cols_ == 0 || rows_ == 0) return plan;

    // Only rows the model changed since the last frame can differ from what is shown.
    std::vector<char> differs(static_cast<std::size_t>(rows_), plan.whole ? 1 : 0);
    long changed = 0;
    if (!plan.whole)
        for (int r = 0; r < rows_; ++r) {
            const Cell* row = &s.at(r, 0);
            if (same_bytes(row, &model_[index(r, 0)], cols_)) continue;
            differs[static_cast<std::size_t>(r)] = 1;
            const Cell* shown = &shown_[index(r, 0)];
            for (int c = 0; c < cols_; ++c) changed += same_on_screen(row[c], shown[c]) ? 0 : 1;
        }

    // A clear in the blank of the model's last clear, then what is not that blank, when that
    // is less than the change.
    Cell fill{U' ', s.text_fg(), s.text_bg()};
    if (clear_cost >= 0 && (plan.whole || changed > clear_cost)) {
        long ink = 0;
        for (int r = 0; r < rows_ && (plan.whole || ink + clear_cost < changed); ++r) {
            const Cell* row = &s.at(r, 0);
            for (int c = 0; c < cols_; ++c) ink += same_on_screen(row[c], fill) ? 0 : 1;
        }
        if (plan.whole || ink + clear_cost < changed) {
            plan.clear = true;
            plan.fill = fill;
        }
    }
    known_row_ = !plan.whole;
    for (int r = 0; r < rows_; ++r)
        if (plan.clear || differs[static_cast<std::size_t>(r)]) update_row(s, r, plan.clear ? &fill : nullptr, plan.runs);
    return plan;
}

}  // namespace nimbo
