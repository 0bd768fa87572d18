// The terminal backend's output replayed through a model of the terminal: after every frame the
// terminal shows what the screen model holds, however the frame was drawn (only the cells that
// changed, or a clear first; cells written, repeated or erased), on a terminal that erases in
// colour and repeats characters, on one that does neither, on one with eight colours, on one with
// none (whose description asks for padding), on one whose colours are switched off, and inside
// tmux, whose description does not say it erases in colour though it does, and which repeats no
// UTF-8 character whatever TERM says. A frame that changes
// little writes little, and on a terminal without colours a change of colours alone writes little.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/terminal_backend.hpp"
#include "platform/terminal/terminal_colors.hpp"
#include "tests/support/terminal_model.hpp"

namespace nimbo {
namespace {

using test::TermCell;
using test::TerminalModel;

void print_at(Screen& s, int row, int col, std::string_view text) {
    s.move_cursor(row, col);
    s.write(text);
}

void menu_in(Screen& s, Color fg, Color bg) {
    s.clear(fg, bg);
    print_at(s, 1, 33, "MAIN MENU");
    print_at(s, 3, 12, "Current DataBase: december            DataBase Records: 12");
    print_at(s, 4, 8, std::string(63, '~'));
    for (int i = 0; i < 7; ++i) print_at(s, 5 + i, 25, std::string("[") + static_cast<char>('A' + i) + "] A choice.");
    print_at(s, 13, 28, "Your Choice...");
}

void main_menu(Screen& s) { menu_in(s, 1, 15); }

void database_menu(Screen& s) {
    s.clear(0, 3);
    print_at(s, 1, 32, "DATABASE MENU");
    print_at(s, 6, 0, std::string(79, '~'));
    for (int i = 0; i < 9; ++i) print_at(s, 7 + i, 24, std::string("[") + static_cast<char>('A' + i) + "] Another choice.");
    print_at(s, 17, 28, "Your Choice...");
}

struct Frame {
    const char* what;
    void (*draw)(Screen&);
    int most_bytes = -1;  // what the frame may cost at most, written to the terminal; -1: no bound
    int most_bytes_without_colors = -1;  // the same, on a terminal that shows no colours
};

const Frame kFrames[] = {
    {"a menu, blue on white", main_menu},
    {"a letter typed at the prompt", [](Screen& s) { s.write("B"); }, 48},
    {"another menu in other colours", database_menu},
    {"text in other colours, with blanks among it that differ in colour, and the first menu's blank", [](Screen& s) {
         s.set_text_colors(4, 3);
         print_at(s, 19, 2, "red  text   ");
         s.set_text_colors(14, 3);
         print_at(s, 19, 14, "  yellow");
         s.set_text_colors(12, 0);
         print_at(s, 20, 0, "    light red on black, then blanks    ");
         s.set_text_colors(1, 15);
         print_at(s, 21, 30, "      ");  // the first menu's blank, where that menu left it
     }},
    {"coloured blank columns and block characters", [](Screen& s) {
         s.clear(0, 15);
         for (int r = 5; r < 24; ++r)
             for (int c = 4; c < 76; c += 6) {
                 Color bg = static_cast<Color>(1 + (c / 6) % 14);
                 for (int k = 0; k < 3; ++k) s.at(r, c + k) = Cell{r < 8 ? U'\u2584' : U' ', 7, bg};
             }
         for (int c = 0; c < s.cols(); ++c) s.at(24, c) = Cell{U'\u2581', 0, 15};
         s.set_cursor_visible(false);
         s.touch();
     }},
    {"the last column and the bottom-right cell", [](Screen& s) {
         s.clear(7, 0);
         for (int r = 0; r < s.rows(); ++r) s.at(r, s.cols() - 1) = Cell{U'|', 10, 0};
         for (int c = 0; c < s.cols(); ++c) s.at(s.rows() - 1, c) = Cell{U'=', 9, 1};
         s.set_cursor_visible(true);
         s.move_cursor(2, 2);
     }},
    {"text that scrolls up", [](Screen& s) {
         s.clear(2, 0);
         for (int i = 0; i < 40; ++i) s.write("a line of text that moves up " + std::to_string(i) + "\n");
     }},
    {"characters that do not take one column", [](Screen& s) {
         print_at(s, 3, 3, "wide \u4E00 and combining \u0301 marks");
     }},
    {"palette and direct colours", [](Screen& s) {
         s.clear(palette_color(200), rgb_color(10, 20, 140));
         print_at(s, 10, 10, "palette text on a direct-colour background");
     }},
    {"the first menu again", main_menu},
    {"the same menu drawn anew", main_menu, 8},
    {"the same menu in colours that show alike without colours", [](Screen& s) { menu_in(s, 4, 7); }, -1, 8},
    {"a row of one character and a line with a long blank tail", [](Screen& s) {
         s.clear(7, 0);
         print_at(s, 3, 0, std::string(static_cast<std::size_t>(s.cols()), '~'));
         print_at(s, 5, 2, "short");
         s.set_text_colors(15, 1);
         print_at(s, 7, 4, std::string(40, ' ') + "x" + std::string(20, ' ') + "\u2588\u2588\u2588\u2588\u2588\u2588");
     }},
    {"the tail of that line blanked, and the rule cut short", [](Screen& s) {
         s.set_text_colors(7, 0);
         print_at(s, 7, 30, std::string(static_cast<std::size_t>(s.cols() - 30), ' '));
         print_at(s, 3, 10, std::string(static_cast<std::size_t>(s.cols() - 10), ' '));
     }},
};

struct Case {
    const char* term;
    bool tmux;
    int cols, rows;
    bool colors = true;  // drawn in colours, where the terminal has them
};

// What one frame left on the terminal.
struct Shown {
    std::vector<TermCell> cells;
    int cursor_row, cursor_col;
    bool cursor_visible;
    std::size_t bytes;
};

struct Replay {
    std::vector<Shown> frames;
    std::vector<std::string> unknown;
    int status = -1;
    bool timed_out = false;
};

// Runs the frames in a child process on a pseudo-terminal of the case's type and size, and
// replays what it writes through the model, which takes a picture at every marker.
Replay replay(const Case& c) {
    struct winsize ws {};
    ws.ws_col = static_cast<unsigned short>(c.cols);
    ws.ws_row = static_cast<unsigned short>(c.rows);
    std::fflush(nullptr);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        setenv("TERM", c.term, 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        if (c.tmux)
            setenv("TMUX", "/tmp/terminal-model,1,0", 1);
        else
            unsetenv("TMUX");
        auto terminal = TerminalBackend::open(nullptr, c.colors);
        if (!terminal) _exit(3);
        Screen s(c.cols, c.rows);
        for (std::size_t k = 0; k < std::size(kFrames); ++k) {
            kFrames[k].draw(s);
            terminal->present(s);
            std::string marker = "\033P" + std::to_string(k) + "\033\\";
            if (::write(1, marker.data(), marker.size()) < 0) _exit(4);
        }
        terminal->restore();
        _exit(0);
    }
    Replay r;
    if (pid < 0) return r;
    TerminalModel model(c.cols, c.rows);
    if (c.tmux) model.use_tmux_rules();
    std::size_t fed = 0, at_last_marker = 0;
    model.on_marker = [&](const std::string& marker) {
        Shown shown{{}, model.cursor_row(), model.cursor_col(), model.cursor_visible(), fed - at_last_marker - marker.size() - 4};
        for (int row = 0; row < c.rows; ++row)
            for (int col = 0; col < c.cols; ++col) shown.cells.push_back(model.at(row, col));
        r.frames.push_back(std::move(shown));
        at_last_marker = fed;
    };
    model.answer = [&](std::string_view a) {
        if (::write(master, a.data(), a.size()) < 0) r.timed_out = true;
    };
    char buf[1 << 16];
    for (;;) {
        struct pollfd p = {master, POLLIN, 0};
        int ready = ::poll(&p, 1, 30000);
        if (ready == 0) {
            r.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // EIO once the child has gone
        for (ssize_t i = 0; i < n; ++i) {
            ++fed;
            model.feed(std::string_view(buf + i, 1));
        }
    }
    ::waitpid(pid, &r.status, 0);
    ::close(master);
    r.unknown = model.unknown();
    return r;
}

// The cell the terminal should show for a model cell.
TermCell meant(const Cell& cell, int colors) {
    TermCell t;
    t.ch = cell.ch == U'\u4E00' || cell.ch == U'\u0301' ? U'?' : cell.ch;
    TerminalColor fg = terminal_fg(cell.fg, colors);
    t.fg = fg.color;
    t.bold = fg.bold;
    t.bg = terminal_bg(cell.bg, colors);
    return t;
}

std::string describe(const TermCell& t) {
    return "'" + std::string(1, t.ch < 0x80 ? static_cast<char>(t.ch) : '#') + "' fg " + std::to_string(t.fg) +
           (t.bold ? " bold" : "") + " bg " + std::to_string(t.bg);
}

class TerminalFrames : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalFrames, ShowWhatTheScreenModelHolds) {
    const Case& c = GetParam();
    std::string term = c.term;
    int colors = !c.colors || term == "vt100" ? 0 : term == "xterm" || term == "linux" ? 8 : 256;
    Replay r = replay(c);
    ASSERT_FALSE(r.timed_out);
    ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << "child status " << r.status << (WIFSIGNALED(r.status) ? " signal " + std::to_string(WTERMSIG(r.status)) : "");
    ASSERT_EQ(r.frames.size(), std::size(kFrames));
    EXPECT_TRUE(r.unknown.empty()) << "output the model does not know, first: " << r.unknown.front();
    Screen s(c.cols, c.rows);
    for (std::size_t k = 0; k < std::size(kFrames); ++k) {
        SCOPED_TRACE(kFrames[k].what);
        kFrames[k].draw(s);
        const Shown& shown = r.frames[k];
        int wrong = 0;
        for (int row = 0; row < c.rows && wrong < 3; ++row)
            for (int col = 0; col < c.cols && wrong < 3; ++col) {
                TermCell want = meant(s.at(row, col), colors);
                const TermCell& got = shown.cells[static_cast<std::size_t>(row * c.cols + col)];
                // A blank shows only its background; without colours, a background other than
                // black shows as reverse video.
                const Cell& cell = s.at(row, col);
                bool same = colors == 0 ? got.ch == want.ch && got.reverse == (is_pc_color(cell.bg) && cell.bg != 0)
                                        : got.ch == want.ch && got.bg == want.bg && !got.reverse &&
                                              (want.ch == U' ' || (got.fg == want.fg && got.bold == want.bold));
                if (!same) {
                    ++wrong;
                    ADD_FAILURE() << "row " << row << " column " << col << ": shows " << describe(got) << ", meant "
                                  << describe(want);
                }
            }
        if (term != "vt100") {  // it cannot hide the cursor
            EXPECT_EQ(shown.cursor_visible, s.cursor_visible());
        }
        if (s.cursor_visible()) {
            EXPECT_EQ(shown.cursor_row, s.cursor_row());
            EXPECT_EQ(shown.cursor_col, s.cursor_col());
        }
        int most = colors == 0 && kFrames[k].most_bytes_without_colors >= 0 ? kFrames[k].most_bytes_without_colors : kFrames[k].most_bytes;
        if (most >= 0) {
            EXPECT_LE(shown.bytes, static_cast<std::size_t>(most));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalFrames,
                         ::testing::Values(Case{"xterm-256color", false, 80, 25}, Case{"xterm", false, 80, 25},
                                           Case{"vt100", false, 80, 25}, Case{"vt100", false, 132, 43},
                                           Case{"xterm-256color", false, 80, 25, false}, Case{"linux", false, 80, 25},
                                           Case{"screen-256color", false, 80, 25},
                                           Case{"tmux-256color", true, 80, 25}, Case{"xterm-256color", true, 80, 25},
                                           Case{"tmux-256color", true, 132, 43}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.term) + "_" + std::to_string(info.param.cols) +
                                                (info.param.colors ? "" : "_without_colors") +
                                                (info.param.tmux && info.param.term[0] == 'x' ? "_in_tmux" : "");
                             for (char& ch : name) {
                                 if (ch == '-') ch = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace nimbo
