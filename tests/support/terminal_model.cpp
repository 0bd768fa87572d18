/*
 * Turns the bytes a program writes into a grid of cells, as a terminal would. feed passes each
 * byte to a state machine: plain text goes to put, while escape and control bytes move the cursor,
 * change the pen or edit the grid. seq_ collects a sequence's body across calls of feed, so a
 * sequence may be split anywhere. Drawing goes through grid(), which picks the main or alternate
 * screen, and wrap_pending_ holds back the wrap at the right margin until the next character.
 */
#include "tests/support/terminal_model.hpp"

#include <algorithm>

namespace nimbo::test {

TerminalModel::TerminalModel(int cols, int rows)
    : cols_(cols), rows_(rows),
      main_(static_cast<std::size_t>(rows), std::vector<TermCell>(static_cast<std::size_t>(cols))),
      alt_(main_), bottom_(rows - 1) {}

// Erased cells keep only the pen's background; foreground, bold and reverse go back to their
// defaults.
TermCell TerminalModel::erased() const {
    TermCell c;
    c.bg = pen_.bg;
    return c;
}

void TerminalModel::feed(std::string_view bytes) {
    for (char b : bytes) byte(static_cast<unsigned char>(b));
}

void TerminalModel::byte(unsigned char b) {
    switch (state_) {
    case State::Ground: ground(b); break;
    case State::Escape: escape(static_cast<char>(b)); break;
    case State::Csi:
        // A byte from 0x40 to 0x7E ends the sequence: for ESC [ 3 1 m, csi gets the body 31 and
        // the final m.
        if (b >= 0x40 && b <= 0x7E) {
            state_ = State::Ground;
            csi(seq_, static_cast<char>(b));
        } else {
            seq_ += static_cast<char>(b);
        }
        break;
    case State::Osc:
        if (b == 0x07) state_ = State::Ground;
        if (b == 0x1B) state_ = State::OscEscape;
        break;
    case State::OscEscape: state_ = b == '\\' ? State::Ground : State::Osc; break;
    case State::Dcs:
        if (b == 0x1B)
            state_ = State::DcsEscape;
        else
            seq_ += static_cast<char>(b);
        break;
    case State::DcsEscape:
        state_ = State::Ground;
        if (on_marker) on_marker(seq_);
        break;
    case State::Charset: state_ = State::Ground; break;
    }
}

// Text as UTF-8 by the program's own rule, a byte that makes no character shown as U+FFFD;
// escapes and controls between characters.
void TerminalModel::ground(unsigned char b) {
    if (utf8_.pending() || b >= 0x80) {
        switch (utf8_.feed(b)) {
        case Utf8Decoder::more: return;
        case Utf8Decoder::done: put(utf8_.character()); return;
        case Utf8Decoder::invalid: put(U'\uFFFD'); return;
        case Utf8Decoder::cut: put(U'\uFFFD'); return ground(b);  // b was not taken: it starts afresh
        }
    }
    if (b == 0x1B) {
        state_ = State::Escape;
        seq_.clear();
    } else if (b < 0x20 || b == 0x7F) {
        control(b);
    } else {
        put(b);
    }
}

void TerminalModel::control(unsigned char b) {
    switch (b) {
    case '\r': x_ = 0, wrap_pending_ = false; break;
    case '\n':
    case 0x0B:
    case 0x0C:
        wrap_pending_ = false;
        linefeed();
        break;
    case '\b':
        x_ = std::max(0, x_ - 1), wrap_pending_ = false;
        break;
    case '\t': x_ = std::min(cols_ - 1, (x_ / 8 + 1) * 8); break;
    case 0x07:
    case 0x0E:  // the character sets are not used for drawing here
    case 0x0F:
    case 0x18:
        break;
    default: unknown_.push_back("control " + std::to_string(b));
    }
}

void TerminalModel::escape(char c) {
    state_ = State::Ground;
    switch (c) {
    case '[': state_ = State::Csi; break;
    case ']': state_ = State::Osc; break;
    case 'P': state_ = State::Dcs; break;
    case '(':
    case ')': state_ = State::Charset; break;
    // saved_ is one slot, shared with the switch to the alternate screen in csi, so each save
    // replaces the one before.
    case '7': saved_ = {y_, x_, pen_}; break;
    case '8':
        y_ = saved_.y, x_ = saved_.x, pen_ = saved_.pen;
        wrap_pending_ = false;
        break;
    case 'M':
        if (y_ == top_)
            scroll(-1, top_, bottom_);
        else if (y_ > 0)
            --y_;
        break;
    case 'D': linefeed(); break;
    case 'E':
        x_ = 0;
        linefeed();
        break;
    case '=':
    case '>': break;
    default: unknown_.push_back(std::string("ESC ") + c);
    }
}

void TerminalModel::put(char32_t ch) {
    // On 80 columns the 80th character leaves x_ at 79 with the wrap pending; only the 81st moves
    // to column 0 of the next row. Wrapping at once would scroll the screen as soon as the bottom
    // right cell is filled.
    if (wrap_pending_) {
        wrap_pending_ = false;
        x_ = 0;
        linefeed();
    }
    auto& row = grid()[static_cast<std::size_t>(y_)];
    if (insert_) {
        row.pop_back();
        row.insert(row.begin() + x_, TermCell{});
    }
    TermCell cell = pen_;
    cell.ch = ch;
    row[static_cast<std::size_t>(x_)] = cell;
    last_ = tmux_rules_ && ch >= 0x80 ? 0 : ch;
    if (x_ < cols_ - 1)
        ++x_;
    else if (autowrap_)
        wrap_pending_ = true;
}

void TerminalModel::linefeed() {
    // Only the bottom margin scrolls; below the region the cursor just stops at the last row.
    if (y_ == bottom_)
        scroll(1, top_, bottom_);
    else if (y_ < rows_ - 1)
        ++y_;
}

void TerminalModel::scroll(int n, int top, int bottom) {
    auto& g = grid();
    std::vector<TermCell> blank(static_cast<std::size_t>(cols_), erased());
    for (int i = 0; i < std::abs(n); ++i) {
        if (n > 0) {
            // Taking a row out before putting one in keeps the rows outside the region in place:
            // with top 0 and bottom 2, A B C D becomes B C blank D.
            g.erase(g.begin() + top);
            g.insert(g.begin() + bottom, blank);
        } else {
            g.erase(g.begin() + bottom);
            g.insert(g.begin() + top, blank);
        }
    }
}

void TerminalModel::erase(int row, int from, int to) {
    auto& r = grid()[static_cast<std::size_t>(row)];
    for (int c = std::max(0, from); c < std::min(cols_, to); ++c) r[static_cast<std::size_t>(c)] = erased();
}

void TerminalModel::csi(const std::string& body, char final) {
    char marker = !body.empty() && std::string_view("?>=<").find(body[0]) != std::string_view::npos ? body[0] : 0;
    std::vector<int> args;
    {
        int v = 0;
        bool any = false;
        // Running i up to body.size() closes the last parameter too; an empty one counts as 0, so
        // 5;;7 gives 5, 0, 7.
        for (std::size_t i = marker ? 1 : 0; i <= body.size(); ++i) {
            if (i == body.size() || body[i] == ';') {
                args.push_back(any ? v : 0);
                v = 0, any = false;
            } else if (body[i] >= '0' && body[i] <= '9') {
                // The cap keeps a long run of digits from overflowing int.
                v = std::min(v * 10 + (body[i] - '0'), 100000), any = true;
            }
        }
        // Without parameters the loop still pushes one 0; clearing it lets args.empty() mean that
        // none were given.
        if (body.size() == (marker ? 1u : 0u)) args.clear();
    }
    // A missing or zero parameter takes the fallback, so ESC [ A and ESC [ 0 A both move one row.
    auto arg = [&](std::size_t i, int fallback = 1) { return i < args.size() && args[i] > 0 ? args[i] : fallback; };
    if (marker == '?') {
        if (final != 'h' && final != 'l') return;  // saving and restoring modes
        bool on = final == 'h';
        for (int m : args) {
            // Acting only on a change keeps a repeated switch from overwriting the saved cursor or
            // clearing the screen in use.
            if (m == 1049 && on != alt_on_) {
                if (on) {
                    saved_ = {y_, x_, pen_};
                    alt_on_ = true;
                    for (auto& r : alt_) std::fill(r.begin(), r.end(), erased());
                } else {
                    alt_on_ = false;
                    y_ = saved_.y, x_ = saved_.x, pen_ = saved_.pen;
                }
            } else if (m == 25) {
                cursor_visible_ = on;
            } else if (m == 7) {
                autowrap_ = on;
            }
        }
        return;
    }
    if (marker) return;  // requests and modifier settings change nothing on the screen
    bool keeps_wrap = false;
    switch (final) {
    case 'H':
    // Positions count from 1 in the sequence and from 0 here: 5;10 gives y_ 4 and x_ 9.
    case 'f': y_ = std::min(arg(0), rows_) - 1, x_ = std::min(arg(1), cols_) - 1; break;
    // From the top margin or below it the cursor stops at that margin; from above it, at row 0.
    case 'A': y_ = std::max(y_ >= top_ ? top_ : 0, y_ - arg(0)); break;
    case 'B': y_ = std::min(y_ <= bottom_ ? bottom_ : rows_ - 1, y_ + arg(0)); break;
    case 'C': x_ = std::min(cols_ - 1, x_ + arg(0)); break;
    case 'D': x_ = std::max(0, x_ - arg(0)); break;
    case 'G':
    case '`': x_ = std::min(arg(0), cols_) - 1; break;
    case 'd': y_ = std::min(arg(0), rows_) - 1; break;
    case 'J': {
        int m = args.empty() ? 0 : args[0];
        // Whole rows only; for 0 and 1 the cursor's row is erased separately, the cursor's cell
        // included. Any other value clears the whole screen.
        int from = m == 0 ? y_ + 1 : 0, to = m == 1 ? y_ : rows_;
        if (m == 0) erase(y_, x_, cols_);
        if (m == 1) erase(y_, 0, x_ + 1);
        for (int r = from; r < to; ++r) erase(r, 0, cols_);
        break;
    }
    case 'K': {
        int m = args.empty() ? 0 : args[0];
        erase(y_, m == 0 ? x_ : 0, m == 1 ? x_ + 1 : cols_);
        break;
    }
    case 'X': erase(y_, x_, x_ + arg(0)); break;
    case 'b':
        // Repeats the last character as far as the end of the line; wraps after it as writing does.
        for (int i = 0, room = wrap_pending_ || last_ == 0 ? 0 : cols_ - x_; i < std::min(arg(0), room); ++i) put(last_);
        // put may have set wrap_pending_ at the right edge; clearing it would let the next
        // character overwrite the last cell.
        keeps_wrap = true;
        break;
    case '@':
    case 'P': {
        auto& row = grid()[static_cast<std::size_t>(y_)];
        // No more than the cells from the cursor to the edge; each step removes one cell and adds
        // one, so the row's width holds.
        int n = std::min(arg(0), cols_ - x_);
        for (int i = 0; i < n; ++i) {
            if (final == '@') {
                row.pop_back();
                row.insert(row.begin() + x_, erased());
            } else {
                row.erase(row.begin() + x_);
                row.push_back(erased());
            }
        }
        break;
    }
    case 'L':
    case 'M':
        // With y_ as the top of the scroll, rows above the cursor stay; a cursor outside the
        // region moves no rows.
        if (y_ >= top_ && y_ <= bottom_) scroll(final == 'L' ? -arg(0) : arg(0), y_, bottom_);
        x_ = 0;
        break;
    case 'S': scroll(arg(0), top_, bottom_); break;
    case 'T': scroll(-arg(0), top_, bottom_); break;
    case 'r':
        top_ = arg(0) - 1, bottom_ = std::min(arg(1, rows_), rows_) - 1;
        y_ = x_ = 0;
        break;
    case 'm':
        sgr(args.empty() ? std::vector<int>{0} : args);
        keeps_wrap = true;
        break;
    case 'h':
    case 'l':
        for (int m : args)
            if (m == 4) insert_ = final == 'h';
        keeps_wrap = true;
        break;
    case 't':  // window operations
        keeps_wrap = true;
        break;
    case 'c':
        if (answer && arg(0, 0) == 0) answer("\033[?62;22c");
        keeps_wrap = true;
        break;
    default: unknown_.push_back("CSI " + body + final);
    }
    // Moves and edits cancel a pending wrap, so the next character lands at the cursor; the cases
    // that set keeps_wrap leave it.
    if (!keeps_wrap) wrap_pending_ = false;
}

void TerminalModel::sgr(const std::vector<int>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        int p = args[i];
        if (p == 0)
            pen_ = TermCell{};
        else if (p == 1)
            pen_.bold = true;
        else if (p == 22)
            pen_.bold = false;
        else if (p == 7)
            pen_.reverse = true;
        else if (p == 27)
            pen_.reverse = false;
        else if (p >= 30 && p <= 37)
            pen_.fg = p - 30;
        else if (p >= 90 && p <= 97)
            pen_.fg = p - 90 + 8;
        else if (p >= 40 && p <= 47)
            pen_.bg = p - 40;
        else if (p >= 100 && p <= 107)
            pen_.bg = p - 100 + 8;
        else if (p == 39)
            pen_.fg = -1;
        else if (p == 49)
            pen_.bg = -1;
        else if ((p == 38 || p == 48) && i + 2 < args.size() && args[i + 1] == 5) {
            (p == 38 ? pen_.fg : pen_.bg) = args[i + 2];
            // 38;5;196 is one colour in three parameters; skipping two keeps 5 and 196 from being
            // read as attributes of their own.
            i += 2;
        } else
            unknown_.push_back("SGR " + std::to_string(p));
    }
}

}  // namespace nimbo::test
