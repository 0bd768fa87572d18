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
    return TerminalCaps{.cup = "\033[%i%p1%d;%p2%dH", .hpa = "\033[%i%p1%dG", .vpa = "\033[%i%p1%dd",
                        .cuf = "\033[%p1%dC", .cuf1 = "\033[C", .cr = "\r", .clear = "\033[H\033[2J", .sgr0 = "\033[m",
                        .bold = "\033[1m", .rev = "\033[7m",
                        .setaf = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
                        .setab = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m",
                        .civis = "\033[?25l", .cnorm = "\033[?25h", .smam = "\033[?7h", .rmam = "\033[?7l",
                        .ech = "\033[%p1%dX", .el = "\033[K", .rep = "%p1%c\033[%p2%{1}%-%db",
                        .am = true, .xenl = true, .bce = true, .rep_ascii_only = false, .colors = 256};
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
