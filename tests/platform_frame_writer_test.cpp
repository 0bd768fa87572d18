// A run of cells goes out as the cheapest of writing it, repeating a character (rep), erasing
// characters (ech, then a move on) or erasing to the end of the line (el), from what the
// description has; repeats only of characters the terminal repeats as written.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/terminal/frame_writer.hpp"

namespace nimbo {
namespace {

TerminalCaps xterm_like() {
    TerminalCaps c;
    c.cup = "\033[%i%p1%d;%p2%dH";
    c.hpa = "\033[%i%p1%dG";
    c.vpa = "\033[%i%p1%dd";
    c.cuf = "\033[%p1%dC";
    c.cuf1 = "\033[C";
    c.cr = "\r";
    c.clear = "\033[H\033[2J";
    c.sgr0 = "\033[m";
    c.setaf = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.setab = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.ech = "\033[%p1%dX";
    c.el = "\033[K";
    c.rep = "%p1%c\033[%p2%{1}%-%db";
    c.am = c.xenl = c.bce = true;
    c.colors = 256;
    return c;
}

struct CellsRun {
    const char* what;
    std::u32string chars;
    int bg;
    bool blank_to_end;
    bool ascii_repeats_only;
    bool without_erase_and_repeat;
    int col;
    std::string bytes;  // after the move to row 2, column col, and the attributes' reset
};

TEST(FrameWriter, WritesARunTheCheapestWay) {
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");  // as the program runs: block characters take one column
    const std::u32string blanks20(20, U' ');
    const CellsRun runs[] = {
        {"a letter ten times: repeated", std::u32string(10, U'a'), -1, false, false, false, 0, "a\033[9b"},
        {"three times: written", U"aaa", -1, false, false, false, 0, "aaa"},
        {"a block character", std::u32string(10, U'\u2588'), -1, false, false, false, 0, "\u2588\033[9b"},
        {"a block character inside tmux", std::u32string(6, U'\u2588'), -1, false, true, false, 0,
         "\u2588\u2588\u2588\u2588\u2588\u2588"},
        {"blanks before a letter: repeated", blanks20 + U"x", 4, false, false, false, 0, "\033[44m \033[19bx"},
        {"blanks to the end of the line: erased to it", U"ab" + blanks20, 4, true, false, false, 0, "\033[44mab\033[K"},
        {"blanks not to the end: erased, the cursor left before them", U"ab" + blanks20, 4, false, false, false, 0,
         "\033[44mab\033[20X"},
        {"with none of them", U"ab" + blanks20, 4, true, false, true, 0, "\033[44mab" + std::string(20, ' ')},
        {"repeated into the last column, then a move from nowhere", std::u32string(10, U'-') + U"", -1, false, false, false,
         70, "-\033[9b"},
    };
    for (const CellsRun& r : runs) {
        SCOPED_TRACE(r.what);
        TerminalCaps caps = xterm_like();
        caps.rep_ascii_only = r.ascii_repeats_only;
        if (r.without_erase_and_repeat) caps.ech.clear(), caps.rep.clear(), caps.el.clear();
        FrameWriter w(caps, true);
        w.set_size(80, 25);
        w.move(2, r.col);
        w.out().clear();
        std::vector<FrameWriter::Drawn> cells;
        for (char32_t ch : r.chars) cells.push_back({ch, Ink{-1, r.bg, false, false}});
        w.put_cells(cells.data(), static_cast<int>(cells.size()), r.blank_to_end);
        EXPECT_EQ(w.out(), "\033[m" + r.bytes);
        w.out().clear();
        w.move(3, 0);
        // After the last column the cursor is not known: the move is a whole one.
        EXPECT_EQ(w.out(), r.col + static_cast<int>(r.chars.size()) >= 80 ? "\033[4;1H" : "\r\033[4d");
    }
    std::setlocale(LC_CTYPE, locale.c_str());
}

}  // namespace
}  // namespace nimbo
