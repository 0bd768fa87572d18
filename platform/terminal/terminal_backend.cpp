#include "platform/terminal/terminal_backend.hpp"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wchar.h>

#include "platform/key_sequences.hpp"
#include "platform/terminal/key_map.hpp"
#include "platform/terminal/terminal_colors.hpp"
#include "platform/terminal/terminal_signals.hpp"

namespace nimbo {
namespace {

namespace sig = terminal_signals;

// xterm: Alt sends Escape before the key, and the keypad sends its own sequences even with Num
// Lock, so that keypad digits can be told from the digit row. The earlier settings are saved
// first and put back on leaving.
constexpr std::string_view kXtermSave = "\033[?1036s\033[?1035s";
constexpr std::string_view kXtermSet = "\033[?1036h\033[?1035l";
constexpr std::string_view kXtermRestore = "\033[?1036r\033[?1035r";

std::string capability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

void write_all(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// 0..255 as the library's 0..1000, rounded up so that its scaling back gives the same value.
int to_permille(unsigned v) { return static_cast<int>((v * 1000 + 254) / 255); }

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open() {
    std::unique_ptr<TerminalBackend> t(new TerminalBackend());
    if (!t->start()) return nullptr;
    return t;
}

bool TerminalBackend::start() {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");  // printed numbers keep "." whatever the locale
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const char* term = std::getenv("TERM");
    xterm_ = term != nullptr && std::strstr(term, "xterm") != nullptr;
    tmux_ = std::getenv("TMUX") != nullptr;

    // Our handlers go in first, so the library leaves its own for interrupt and termination off.
    sig::install(out_fd_);
    term_ = newterm(nullptr, stdout, stdin);
    if (term_ == nullptr) {
        sig::uninstall();
        return false;
    }
    set_term(term_);
    cbreak();  // Ctrl-C stays a signal
    noecho();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    if (has_colors() && start_color() == OK) colors_ = COLORS;
    bind_run_time_keys();

    if (can_change_color()) {
        palette_reset_ = capability("oc");
        if (palette_reset_.empty()) palette_reset_ = "\033]104\007";
    } else if (tmux_) {
        palette_reset_ = "\033]104\033\\";
    }
    sig::set_palette_reset_bytes(palette_reset_);
    // Leaving from a signal handler: cancel a sequence cut short, then attributes, cursor, keypad
    // and alternate screen back, then the xterm settings.
    std::string leave = "\030" + capability("sgr0") + capability("cnorm") + capability("rmkx") + capability("rmcup");
    if (xterm_) leave += kXtermRestore;
    sig::set_leave_bytes(leave);
    if (xterm_) write_all(out_fd_, std::string(kXtermSave) + std::string(kXtermSet));
    ask_for_pixels();
    return true;
}

void TerminalBackend::bind_run_time_keys() {
    // The keys as this terminal's description names them; then the application keypad, which
    // descriptions rarely list.
    decoder_ = KeyDecoder(utf8_);
    for (const NamedKey& k : terminal_keys()) {
        std::string bytes = capability(k.capability.c_str());
        if (!bytes.empty()) decoder_.bind(bytes, k.key);
    }
    for (const KeypadSequence& k : keypad_sequences()) decoder_.bind(k.bytes, k.key);
}

TerminalBackend::~TerminalBackend() { restore(); }

int TerminalBackend::cols() const { return restored_ ? Screen::min_cols : COLS; }
int TerminalBackend::rows() const { return restored_ ? Screen::min_rows : LINES; }

void TerminalBackend::emit(std::string_view bytes) {
    doupdate();  // what the library holds goes out first
    write_all(out_fd_, bytes);
}

int TerminalBackend::pair_for(int fg, int bg) {
    if (fg == last_fg_ && bg == last_bg_) return last_pair_;
    int pair = alloc_pair(fg, bg);
    last_fg_ = fg;
    last_bg_ = bg;
    last_pair_ = pair < 0 ? 0 : pair;
    return last_pair_;
}

void TerminalBackend::draw_notice() {
    werase(stdscr);
    char size[64];
    std::snprintf(size, sizeof size, "(it is %d x %d now)", COLS, LINES);
    const char* lines[] = {"This program needs a terminal of at least", "80 columns and 24 rows.",
                           "Please make the window larger.", size};
    int top = std::max(0, LINES / 2 - 2);
    for (int i = 0; i < 4 && top + i < LINES; ++i) {
        int len = static_cast<int>(std::strlen(lines[i]));
        mvwaddnstr(stdscr, top + i, std::max(0, (COLS - len) / 2), lines[i], COLS);
    }
    if (cursor_shown_ != 0) curs_set(0);
    cursor_shown_ = 0;
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::present(const Screen& s) {
    if (restored_) return;
    if (COLS != drawn_cols_ || LINES != drawn_rows_) redraw_ = true;
    if (!redraw_ && s.version() == drawn_version_ && picture_.empty()) return;
    drawn_cols_ = COLS;
    drawn_rows_ = LINES;
    if (COLS < Screen::min_cols || LINES < Screen::min_rows) {
        if (picture_shown_) clearok(curscr, TRUE), picture_shown_ = false;  // the clear takes it off
        draw_notice();
        redraw_ = true;  // the screen comes back whole once the window is large enough
        return;
    }
    if (redraw_) {
        werase(stdscr);
        clearok(curscr, TRUE);
    }
    int width = std::min(COLS, s.cols()), height = std::min(LINES, s.rows());
    std::vector<cchar_t> row(static_cast<std::size_t>(width));
    last_fg_ = last_bg_ = -2;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const Cell& cell = s.at(r, c);
            // A character that does not take exactly one column would push the rest of the row
            // aside: show a stand-in instead.
            wchar_t text[2] = {static_cast<wchar_t>(cell.ch), 0};
            if (cell.ch > 0x10FFFF || wcwidth(text[0]) != 1) text[0] = L'?';
            attr_t attr = A_NORMAL;
            int pair = 0;
            if (colors_ > 0) {
                TerminalColor fg = terminal_fg(cell.fg, colors_);
                pair = pair_for(fg.color, terminal_bg(cell.bg, colors_));
                if (fg.bold) attr |= A_BOLD;
            } else if (is_pc_color(cell.bg) && cell.bg != 0) {
                attr |= A_REVERSE;
            }
            setcchar(&row[static_cast<std::size_t>(c)], text, attr, 0, &pair);
        }
        mvwadd_wchnstr(stdscr, r, 0, row.data(), width);
    }
    int shown = s.cursor_visible() ? 1 : 0;
    if (shown != cursor_shown_) curs_set(shown);
    cursor_shown_ = shown;
    wmove(stdscr, std::min(s.cursor_row(), height - 1), std::min(s.cursor_col(), width - 1));
    wnoutrefresh(stdscr);
    doupdate();
    if (!picture_.empty()) {
        write_all(out_fd_, picture_);  // over the cells, in one write
        picture_.clear();
        picture_shown_ = true;
    }
    drawn_version_ = s.version();
    redraw_ = false;
}

Event TerminalBackend::resized() {
    struct winsize ws{};
    if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resize_term(ws.ws_row, ws.ws_col);
    redraw_ = true;
    window_pixels_.reset();
    return Event{EventKind::Resize, {}, COLS, LINES};
}

bool TerminalBackend::read_input(int wait_ms) {
    // A sequence begun waits a little for its rest, whatever the caller's limit.
    if (decoder_.waiting()) wait_ms = KeyDecoder::kEscapeWaitMs;
    struct pollfd fds[2] = {{in_fd_, POLLIN, 0}, {sig::wake_fd(), POLLIN, 0}};
    int r = ::poll(fds, sig::wake_fd() >= 0 ? 2 : 1, wait_ms);
    if (r < 0) {
        if (errno != EINTR) closed_ = true;
        return true;  // a signal: the caller looks at it
    }
    if (r == 0) {
        if (!decoder_.waiting()) return false;
        decoder_.timeout();
        return true;
    }
    if (fds[1].revents & POLLIN) {
        char buf[64];
        while (::read(fds[1].fd, buf, sizeof buf) > 0) {
        }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
        char buf[256];
        ssize_t n = ::read(in_fd_, buf, sizeof buf);
        if (n > 0) {
            decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            // The terminal has gone away: what is held is all there is.
            closed_ = true;
            decoder_.timeout();
        }
    }
    return true;
}

Event TerminalBackend::poll(int timeout_ms) {
    if (restored_) return Event{EventKind::Closed};
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    for (;;) {
        if (auto k = decoder_.next_key()) return Event{EventKind::Key, *k, 0, 0};
        if (sig::take_continued()) {
            // Back from a stop: take the terminal again and draw the whole screen.
            if (sig::is_left()) {
                endwin();
                sig::entered();
                if (xterm_) write_all(out_fd_, kXtermSet);
                if (palette_changed_) palette_changed_ = false, sig::set_palette_changed(false);
            }
            cursor_shown_ = -1;
            return resized();
        }
        if (sig::take_resized()) return resized();
        if (closed_) return Event{EventKind::Closed};
        int wait = -1;
        if (timeout_ms >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
            wait = static_cast<int>(std::max<std::int64_t>(left, 0));
        }
        if (!read_input(wait)) return Event{};
    }
}

std::optional<Reply> TerminalBackend::query(std::string_view request, char final, int timeout_ms) {
    if (restored_ || closed_) return std::nullopt;
    if (final == 'R') decoder_.await_cursor_report();
    emit(request);
    auto deadline = now_ms() + std::max(timeout_ms, 0);
    for (;;) {
        while (auto r = decoder_.next_reply())
            if (r->final == final) return r;
        auto left = deadline - now_ms();
        if (left <= 0 || closed_) return std::nullopt;
        read_input(static_cast<int>(left));
    }
}

void TerminalBackend::sleep_ms(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::int64_t TerminalBackend::now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t TerminalBackend::wall_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool TerminalBackend::load_palette(const PaletteRgb& palette) {
    if (restored_ || colors_ < 256) return false;
    auto rgb = [&](std::size_t i, int shift) { return (palette[i] >> shift) & 0xFFu; };
    if (can_change_color()) {
        for (std::size_t i = 0; i < palette.size(); ++i)
            init_extended_color(static_cast<int>(i), to_permille(rgb(i, 16)), to_permille(rgb(i, 8)), to_permille(rgb(i, 0)));
        // xterm repaints a changed palette when a byte other than a palette change follows: save
        // and restore the cursor, which changes nothing else.
        emit("\0337\0338");
    } else if (tmux_) {
        // One sequence carrying every entry, so the pane is repainted once per load.
        std::string osc = "\033]4";
        osc.reserve(palette.size() * 20 + 8);
        char entry[40];
        for (std::size_t i = 0; i < palette.size(); ++i) {
            std::snprintf(entry, sizeof entry, ";%zu;rgb:%02x/%02x/%02x", i, rgb(i, 16), rgb(i, 8), rgb(i, 0));
            osc += entry;
        }
        osc += "\033\\";
        emit(osc);
    } else {
        return false;
    }
    palette_changed_ = true;
    sig::set_palette_changed(true);
    tcdrain(out_fd_);  // one step's bytes are out before the next is made
    return true;
}

void TerminalBackend::reset_palette() {
    if (restored_ || !palette_changed_) return;
    emit(palette_reset_);
    tcdrain(out_fd_);
    palette_changed_ = false;
    sig::set_palette_changed(false);
}

void TerminalBackend::restore() {
    if (restored_) return;
    reset_palette();
    // An answer still on its way would land on the shell's screen.
    if (!sig::is_left()) take_pixel_answer(true);
    restored_ = true;
    if (!sig::is_left()) {
        if (picture_shown_) write_all(out_fd_, capability("clear"));
        endwin();
        if (xterm_) write_all(out_fd_, kXtermRestore);
    }
    sig::leave_quietly();  // the modes saved at start, whatever the library put back
    sig::uninstall();
}

}  // namespace nimbo
