// The least a palette animation costs: a window of cells in palette colours, as the saver's, then
// the saver's colour cycle, all 256 entries in one OSC 4 sequence, written 70 times a second on a
// fixed clock and nothing else (no keys, no answers).
// bench/measure_saver.sh runs it beside the program to compare their CPU.
//
//   palette_pacer [xterm] [halves]
//     xterm: each step followed by a cursor save and restore, after which xterm repaints the
//            changed palette
//     halves: the window in upper-half blocks of two colours a cell, both changing from each
//            cell to the next, instead of one colour a cell
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "saver/saver.hpp"
#include "platform/vga/palette.hpp"

extern "C" __attribute__((noinline)) void pacer_step(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(1, bytes.data() + done, bytes.size() - done);
        if (n <= 0) _exit(0);
        done += static_cast<std::size_t>(n);
    }
}

int main(int argc, char** argv) {
    bool xterm = false, halves = false;
    for (int i = 1; i < argc; ++i) {
        xterm = xterm || std::strcmp(argv[i], "xterm") == 0;
        halves = halves || std::strcmp(argv[i], "halves") == 0;
    }
    nimbo::build_rainbow();
    std::string out = "\033[?25l";
    struct winsize ws{};
    if (ioctl(1, TIOCGWINSZ, &ws) == 0) {
        // Diagonal bands of the 255 colours, much as the saver's fan of lines shows them.
        char cell[32];
        for (int r = 0; r < ws.ws_row; ++r) {
            std::snprintf(cell, sizeof cell, "\033[%dH", r + 1);
            out += cell;
            for (int c = 0; c < ws.ws_col && !(r == ws.ws_row - 1 && c == ws.ws_col - 1); ++c) {
                if (halves)
                    std::snprintf(cell, sizeof cell, "\033[38;5;%dm\033[48;5;%dm\u2580", 1 + (2 * r + c) % 255,
                                  1 + (2 * r + 1 + c) % 255);
                else
                    std::snprintf(cell, sizeof cell, "\033[48;5;%dm ", 1 + (r + c) % 255);
                out += cell;
            }
        }
        pacer_step(out);
    }
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (unsigned step = 0;; step = (step + 21) % 256) {
        nimbo::PaletteRgb rgb = nimbo::palette_rgb(&nimbo::rainbow[step]);
        out = "\033]4";
        char entry[32];
        for (std::size_t i = 0; i < rgb.size(); ++i) {
            std::snprintf(entry, sizeof entry, ";%zu;rgb:%02x/%02x/%02x", i, rgb[i] >> 16 & 0xFF, rgb[i] >> 8 & 0xFF, rgb[i] & 0xFF);
            out += entry;
        }
        out += "\033\\";
        if (xterm) out += "\0337\0338";
        pacer_step(out);
        next.tv_nsec += 1000000000L / 70;
        if (next.tv_nsec >= 1000000000L) next.tv_nsec -= 1000000000L, ++next.tv_sec;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
}
