// The screen model: a grid of character cells with colours and a cursor, and the PC console's
// output rules (newline, carriage return, tabs, wrap at the right edge, scroll at the bottom).
// Every backend presents this model; tests read it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/utf8.hpp"

namespace nimbo {

// A cell colour. 0..15 are the PC text palette indices; palette(n) is entry n of the terminal's
// 256-colour palette (the saver's indexed mode); rgb(r,g,b) is a direct colour.
using Color = std::uint32_t;
constexpr Color palette_color(unsigned n) { return 0x100u | (n & 0xFFu); }
constexpr Color rgb_color(unsigned r, unsigned g, unsigned b) {
    return 0x1000000u | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr bool is_pc_color(Color c) { return c < 16; }
constexpr bool is_palette_color(Color c) { return (c & 0xFFFFFF00u) == 0x100u; }
constexpr bool is_rgb_color(Color c) { return (c & 0xFF000000u) == 0x1000000u; }

struct Cell {
    char32_t ch = U' ';
    Color fg = 7;
    Color bg = 0;
    bool operator==(const Cell&) const = default;
};

class Screen {
public:
    static constexpr int min_cols = 80;
    static constexpr int min_rows = 24;

    explicit Screen(int cols = min_cols, int rows = 25);

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    const Cell& at(int row, int col) const { return cleared_[static_cast<std::size_t>(row)] ? blank_ : cells_[index(row, col)]; }
    Cell& at(int row, int col) {
        if (cleared_[static_cast<std::size_t>(row)]) fill_row(row);
        return cells_[index(row, col)];
    }
    // The cols() cells of one row.
    const Cell* row_cells(int row) const {
        return cleared_[static_cast<std::size_t>(row)] ? blank_row_.data() : &cells_[index(row, 0)];
    }
    // Whether a row is still as the last clear left it, all clear_blank(), nothing written to it
    // since (a row written to may hold nothing else either).
    bool row_cleared(int row) const { return cleared_[static_cast<std::size_t>(row)] != 0; }
    const Cell& clear_blank() const { return blank_; }
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    bool cursor_visible() const { return cursor_visible_; }
    void set_cursor_visible(bool v) { cursor_visible_ = v; }
    void move_cursor(int row, int col);

    // Colours used by printed text: those in force at the last clear.
    Color text_fg() const { return fg_; }
    Color text_bg() const { return bg_; }
    void set_text_colors(Color fg, Color bg) { fg_ = fg; bg_ = bg; }

    // Fill the whole screen with bg and home the cursor; later text is drawn in fg on bg.
    void clear(Color fg, Color bg);
    // Print bytes (UTF-8) at the cursor with the console's rules.
    void write(std::string_view bytes);
    void put_char(char32_t ch);
    // Keep what fits, fill the rest with the current background. Never smaller than the minimum.
    void resize(int cols, int rows);

    // Text of one row without trailing blanks (UTF-8), for tests and plain output.
    std::string row_text(int row) const;
    std::string text() const;  // all rows joined with '\n', trailing blank rows dropped

    // Bumped on every change so a backend can skip presenting an unchanged screen.
    std::uint64_t version() const { return version_; }
    // How many rows the screen has scrolled up since it was made.
    std::uint64_t scrolled() const { return scrolled_; }
    void touch() { ++version_; }

private:
    std::size_t index(int row, int col) const { return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col); }
    void newline();
    void scroll_up();
    void fill_row(int row);

    int cols_, rows_;
    // A clear only marks the rows: a row's cells are filled with the blank when it is first
    // written to, so that a clear costs what is drawn after it, not the screen's area.
    std::vector<Cell> cells_;
    std::vector<char> cleared_;  // per row: all blank_, whatever cells_ holds
    Cell blank_;
    std::vector<Cell> blank_row_;  // a row of blank_
    int row_ = 0, col_ = 0;
    bool cursor_visible_ = true;
    Color fg_ = 7, bg_ = 0;
    std::uint64_t version_ = 0;
    std::uint64_t scrolled_ = 0;
    // Partial UTF-8 sequence carried between writes.
    Utf8Decoder utf8_;
};

// Cut a UTF-8 text to at most max_bytes without splitting a character.
std::size_t utf8_fit(std::string_view text, std::size_t max_bytes);

}  // namespace nimbo
