/*
 * Keeps a grid of coloured characters and a cursor, and draws text on it as a terminal would.
 * Bytes go through a UTF-8 decoder to put_char, which stores a cell and wraps or scrolls. Clearing
 * is deferred: it only flags the rows in cleared_, and fill_row writes the blanks of the last
 * clear into one row and drops its flag. Code that moves or replaces rows has to keep the flags in
 * step with the cells.
 */
#include "platform/core/screen.hpp"

#include <algorithm>

#include "platform/core/utf8.hpp"

namespace nimbo {

Screen::Screen(int cols, int rows)
    : cols_(std::max(cols, 1)), rows_(std::max(rows, 1)),
      cells_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_)),
      cleared_(static_cast<std::size_t>(rows_), 0) {}

void Screen::fill_row(int row) {
    std::copy(blank_row_.begin(), blank_row_.end(), cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 0)));
    cleared_[static_cast<std::size_t>(row)] = 0;
}

void Screen::move_cursor(int row, int col) {
    row_ = std::clamp(row, 0, rows_ - 1);
    col_ = std::clamp(col, 0, cols_ - 1);
    touch();
}

void Screen::clear(Color fg, Color bg) {
    fg_ = fg;
    bg_ = bg;
    blank_ = Cell{U' ', fg, bg};
    // The size is compared first, so blank_row_[0] is not read while that row is still empty.
    if (blank_row_.size() != static_cast<std::size_t>(cols_) || blank_row_[0] != blank_)
        blank_row_.assign(static_cast<std::size_t>(cols_), blank_);
    std::fill(cleared_.begin(), cleared_.end(), 1);
    row_ = col_ = 0;
    utf8_.reset();  // a character cut by the clear is not finished on the new screen
    touch();
}

void Screen::scroll_up() {
    ++scrolled_;
    std::move(cells_.begin() + cols_, cells_.end(), cells_.begin());
    // Flags travel with their rows, or the wrong row would be blanked later. The new bottom row is
    // filled at once in the current colours, since blank_row_ holds those of the last clear.
    std::move(cleared_.begin() + 1, cleared_.end(), cleared_.begin());
    std::fill(cells_.end() - cols_, cells_.end(), Cell{U' ', fg_, bg_});
    cleared_.back() = 0;
}

void Screen::newline() {
    col_ = 0;
    if (row_ + 1 >= rows_)
        scroll_up();
    else
        ++row_;
}

void Screen::put_char(char32_t ch) {
    switch (ch) {
    case U'\n': newline(); break;
    case U'\r': col_ = 0; break;
    case U'\t': {
        // From column 3 the next stop is 8, from 8 it is 16. A stop at or past the right edge
        // becomes a line break.
        int next = (col_ / 8 + 1) * 8;
        if (next >= cols_) {
            newline();
        } else {
            for (int c = col_; c < next; ++c) at(row_, c) = Cell{U' ', fg_, bg_};
            col_ = next;
        }
        break;
    }
    case U'\b':
        if (col_ > 0) --col_;
        break;
    default:
        if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)) break;  // other controls show nothing
        at(row_, col_) = Cell{ch, fg_, bg_};
        // The wrap comes as soon as the last column is filled, so a newline written right after it
        // moves down a second row.
        if (++col_ >= cols_) newline();
        break;
    }
    touch();
}

void Screen::write(std::string_view bytes) {
    for (unsigned char b : bytes) {
        for (;;) {
            Utf8Decoder::Step step = utf8_.feed(b);
            if (step == Utf8Decoder::done) put_char(utf8_.character());
            else if (step != Utf8Decoder::more) put_char(U'\uFFFD');
            // After a cut the same byte is fed again, as it broke off an unfinished character and
            // may start another. The decoder keeps its state between calls, so a character may be
            // split over two writes.
            if (step != Utf8Decoder::cut) break;
        }
    }
}

void Screen::resize(int cols, int rows) {
    cols = std::max(cols, min_cols);
    rows = std::max(rows, min_rows);
    if (cols == cols_ && rows == rows_) return;
    std::vector<Cell> next(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), Cell{U' ', fg_, bg_});
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c)
            next[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)] = at(r, c);
    cells_ = std::move(next);
    cleared_.assign(static_cast<std::size_t>(rows), 0);
    cols_ = cols;
    rows_ = rows;
    row_ = std::min(row_, rows_ - 1);
    col_ = std::min(col_, cols_ - 1);
    touch();
}

std::string Screen::row_text(int row) const {
    std::string out;
    for (int c = 0; c < cols_; ++c) append_utf8(out, at(row, c).ch);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

std::string Screen::text() const {
    std::string out;
    int last = rows_ - 1;
    while (last >= 0 && row_text(last).empty()) --last;
    for (int r = 0; r <= last; ++r) {
        out += row_text(r);
        if (r < last) out += '\n';
    }
    return out;
}

std::size_t utf8_fit(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text.size();
    // Step back over continuation bytes so the cut falls on a character boundary. A character is
    // at most four bytes: further back the text is not UTF-8, and it is cut where it stands.
    auto continuation = [&](std::size_t i) { return utf8_continuation(static_cast<unsigned char>(text[i])); };
    // text[n] is the first byte left out. For "é€" with max_bytes 4, bytes 4 and 3 are
    // continuations and byte 2 starts "€", so the result is 2 and only "é" is kept.
    std::size_t n = max_bytes;
    while (n > 0 && max_bytes - n < 3 && continuation(n)) --n;
    return continuation(n) && n + 3 <= max_bytes ? max_bytes : n;
}

}  // namespace nimbo
