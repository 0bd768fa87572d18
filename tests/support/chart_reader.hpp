// Reading a column chart back from the screen model: where each category label sits, how many
// eighths of a cell each column fills, and where the zero line is.
#pragma once
#include <string>
#include <vector>

#include "platform/chart/chart.hpp"
#include "platform/core/screen.hpp"

namespace nimbo::test {

inline std::string cell_text(const Screen& s, int row, int col) {
    char32_t ch = s.at(row, col).ch;
    return ch < 0x80 && ch != U' ' ? std::string(1, static_cast<char>(ch)) : std::string();
}

// A column read downwards, without the blanks around it.
inline std::string column_text(const Screen& s, int col) {
    std::string t;
    for (int r = 0; r < s.rows(); ++r) t += cell_text(s, r, col).empty() ? " " : cell_text(s, r, col);
    t.erase(t.find_last_not_of(' ') + 1);
    t.erase(0, t.find_first_not_of(' '));
    return t;
}

// The last row that holds anything: the horizontal axis title.
inline int axis_title_row(const Screen& s) {
    int r = s.rows() - 1;
    while (r > 0 && s.row_text(r).empty()) --r;
    return r;
}

// The column of each category label in order, read above the horizontal axis title either as
// characters stacked in two rows or as words on one row. Empty when neither reads as the labels.
inline std::vector<int> label_columns(const Screen& s, const std::vector<std::string>& labels) {
    int lower = axis_title_row(s) - 1;
    std::vector<std::string> read;
    std::vector<int> cols;
    for (int c = 0; c < s.cols(); ++c) {
        std::string t = cell_text(s, lower - 1, c) + cell_text(s, lower, c);
        if (!cell_text(s, lower, c).empty()) {
            read.push_back(t);
            cols.push_back(c);
        }
    }
    if (read == labels) return cols;
    read.clear();
    cols.clear();
    for (int c = 0; c < s.cols(); ++c) {
        if (cell_text(s, lower, c).empty()) continue;
        if (c == 0 || cell_text(s, lower, c - 1).empty()) {
            read.emplace_back();
            cols.push_back(c);
        }
        read.back() += cell_text(s, lower, c);
    }
    if (read == labels) return cols;
    return {};
}

inline std::vector<std::string> day_labels() {
    std::vector<std::string> days;
    for (int d = 1; d <= 31; ++d) days.push_back(std::to_string(d));
    return days;
}

// Eighths of the cell covered by a column: block characters in the column's colour, the same
// characters inverted for the upper part of a cell, or a whole cell of colour.
inline int cell_eighths(const Cell& cell) {
    Color bar = chart_color(kSeriesColor);
    int k = cell.ch >= U'\u2581' && cell.ch <= U'\u2588' ? static_cast<int>(cell.ch - U'\u2580') : 0;
    if (cell.fg == bar && k) return k;
    if (cell.bg == bar) return 8 - (k % 8);
    return 0;
}

struct Tick {
    int row;
    std::string label;
};

// The ticks of the value axis from the top, each with its label.
inline std::vector<Tick> ticks(const Screen& s) {
    std::vector<Tick> out;
    for (int r = 0; r < s.rows(); ++r) {
        std::string t = s.row_text(r);
        auto tick = t.find_first_of("+\xE2");  // '+' or the first byte of a box-drawing tick
        if (tick == std::string::npos || tick < 2 || t[tick - 1] == ' ') continue;
        auto start = t.find_last_of(' ', tick - 1);
        out.push_back({r, t.substr(start + 1, tick - start - 1)});
    }
    return out;
}

// The row whose tick reads 0: the zero line lies on its lower edge.
inline int zero_row(const Screen& s) {
    for (const auto& t : ticks(s))
        if (t.label.find_first_not_of("0.") == std::string::npos) return t.row;
    return -1;
}

// Eighths a column fills above the zero line, less those below it.
inline int column_height(const Screen& s, int col) {
    int zero = zero_row(s), h = 0;
    for (int r = 0; r < s.rows(); ++r) h += r <= zero ? cell_eighths(s.at(r, col)) : -cell_eighths(s.at(r, col));
    return h;
}

}  // namespace nimbo::test
