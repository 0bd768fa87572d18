#include "platform/terminal_backend.hpp"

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

#include "platform/terminal_colors.hpp"
#include "platform/terminal_signals.hpp"

namespace nimbo {

// What the library is given for one cell.
struct Look {
    int pair = 0;
    attr_t attr = A_NORMAL;
};

namespace {

namespace sig = terminal_signals;

// xterm: Alt sends Escape before the key, and the keypad sends its own sequences even with Num
// Lock, so that keypad digits can be told from the digit row. The earlier settings are saved
// first and put back on leaving.
constexpr std::string_view kXtermSave = "\033[?1036s\033[?1035s";
constexpr std::string_view kXtermSet = "\033[?1036h\033[?1035l";
constexpr std::string_view kXtermRestore = "\033[?1036r\033[?1035r";

// Key codes for the keypad sequences the terminal description lacks, clear of the library's own.
constexpr int kFirstPrivateKey = 0x3000;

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

cchar_t library_cell(char32_t ch, const Look& look) {
    // A character that does not take exactly one column would push the rest of the row aside:
    // show a stand-in instead.
    wchar_t text[2] = {static_cast<wchar_t>(ch), 0};
    if (ch > 0x10FFFF || wcwidth(text[0]) != 1) text[0] = L'?';
    cchar_t out;
    setcchar(&out, text, look.attr, 0, &look.pair);
    return out;
}

// Output of the library's attribute changes, collected instead of written.
std::string* g_collected = nullptr;
int collect(int c) {
    g_collected->push_back(static_cast<char>(c));
    return c;
}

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
    set_escdelay(25);
    if (has_colors() && start_color() == OK) colors_ = COLORS;
    typeahead(-1);  // a frame is drawn whole even when keys are waiting
    if (colors_ > 0 && !capability("clear").empty() && !capability("home").empty()) {
        if (tigetflag("bce") > 0)
            clearing_ = Clearing::Erase;
        else if (tmux_ || (term != nullptr && std::strncmp(term, "tmux", 4) == 0))
            clearing_ = Clearing::Repeat;
    }
    shown_ = ShownCells(clearing_ == Clearing::Repeat);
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
    return true;
}

void TerminalBackend::bind_run_time_keys() {
    // Modified cursor and editing keys have codes the library assigns when it reads the terminal
    // description; look each one up by its capability name.
    for (std::string_view family : kModifiedFamilies)
        for (int digit = 2; digit <= 8; ++digit) {
            std::string name(family);
            if (digit > 2) name += static_cast<char>('0' + digit);
            std::string bytes = capability(name.c_str());
            if (bytes.empty()) continue;
            int code = key_defined(bytes.c_str());
            if (code > 0)
                if (auto key = modified_key(family, digit)) keys_.bind(code, *key);
        }
    int next = kFirstPrivateKey;
    for (const KeypadSequence& k : keypad_sequences()) {
        int code = key_defined(k.bytes);
        if (code == 0 && define_key(k.bytes, next) == OK) code = next++;
        if (code > 0) keys_.bind(code, k.key);
    }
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

Look TerminalBackend::look(const Cell& cell) {
    Look look;
    if (colors_ > 0) {
        TerminalColor fg = terminal_fg(cell.fg, colors_);
        look.pair = pair_for(fg.color, terminal_bg(cell.bg, colors_));
        // Bold on a blank shows nothing; it is kept only where the terminal records it.
        if (fg.bold && (cell.ch != U' ' || clearing_ == Clearing::Repeat)) look.attr |= A_BOLD;
    } else if (is_pc_color(cell.bg) && cell.bg != 0) {
        look.attr |= A_REVERSE;
    }
    return look;
}

int TerminalBackend::clear_cost() const {
    switch (clearing_) {
    case Clearing::Erase: return 16;
    case Clearing::Repeat: return 16 + LINES * static_cast<int>(6 + std::to_string(COLS).size());
    case Clearing::Blanks: break;
    }
    return -1;
}

void TerminalBackend::clear_to(const Cell& fill) {
    Look fill_look = look(fill);
    cchar_t blank = library_cell(U' ', fill_look);
    // A clear the library still has pending (it starts with one, and a resize sets one) would
    // write every blank out: this one takes its place.
    clearok(curscr, FALSE);
    clearok(newscr, FALSE);
    clearok(stdscr, FALSE);
    // The library is told that the terminal shows the blank everywhere, with the cursor at the
    // top left, and given an update with nothing to draw but the cursor's move, so that its
    // notes of which lines look alike match too (otherwise it takes lines of the last frame for
    // moved ones and scrolls what is not there).
    cchar_t kept;
    wgetbkgrnd(curscr, &kept);
    wbkgrndset(curscr, &blank);
    werase(curscr);
    wbkgrndset(curscr, &kept);
    wbkgrndset(stdscr, &blank);
    werase(stdscr);
    background_set_ = true;
    wnoutrefresh(stdscr);
    doupdate();
    // Then the terminal's clear in the blank's colours, which the library is told are set;
    // inside tmux followed by the blank repeated along each row, so that every cell holds it
    // with its foreground too, and the cursor home again.
    std::string out;
    g_collected = &out;
    vid_puts(fill_look.attr, static_cast<short>(fill_look.pair), &fill_look.pair, collect);
    g_collected = nullptr;
    out += capability("clear");
    if (clearing_ == Clearing::Repeat) {
        std::string repeat = COLS > 1 ? " \033[" + std::to_string(COLS - 1) + "b" : " ";
        for (int r = 0; r < LINES; ++r) out += repeat;
        out += capability("home");
    }
    write_all(out_fd_, out);
}

void TerminalBackend::present(const Screen& s) {
    if (restored_) return;
    if (COLS != drawn_cols_ || LINES != drawn_rows_) redraw_ = true;
    if (!redraw_ && s.version() == drawn_version_) return;
    drawn_cols_ = COLS;
    drawn_rows_ = LINES;
    if (COLS < Screen::min_cols || LINES < Screen::min_rows) {
        draw_notice();
        redraw_ = true;  // the screen comes back whole once the window is large enough
        return;
    }
    int width = std::min(COLS, s.cols()), height = std::min(LINES, s.rows());
    if (redraw_) shown_.forget();
    FramePlan plan = shown_.next(s, width, height, clear_cost());
    last_fg_ = last_bg_ = -2;
    if (plan.clear) {
        clear_to(plan.fill);
    } else if (plan.whole) {
        werase(stdscr);
        clearok(curscr, TRUE);
    }
    std::vector<cchar_t> row;
    for (const CellRun& run : plan.runs) {
        row.resize(static_cast<std::size_t>(run.count));
        for (int i = 0; i < run.count; ++i) {
            const Cell& cell = shown_.at(run.row, run.col + i);
            row[static_cast<std::size_t>(i)] = library_cell(cell.ch, look(cell));
        }
        mvwadd_wchnstr(stdscr, run.row, run.col, row.data(), run.count);
    }
    int shown = s.cursor_visible() ? 1 : 0;
    if (shown != cursor_shown_) curs_set(shown);
    cursor_shown_ = shown;
    wmove(stdscr, std::min(s.cursor_row(), height - 1), std::min(s.cursor_col(), width - 1));
    wnoutrefresh(stdscr);
    doupdate();
    if (background_set_) {
        // Text the library draws by itself (the notice) has no colours of its own again.
        cchar_t plain = library_cell(U' ', Look{});
        wbkgrndset(stdscr, &plain);
        background_set_ = false;
    }
    drawn_version_ = s.version();
    redraw_ = false;
}

Event TerminalBackend::resized() {
    struct winsize ws{};
    if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resize_term(ws.ws_row, ws.ws_col);
    redraw_ = true;
    return Event{EventKind::Resize, {}, COLS, LINES};
}

std::optional<std::string> TerminalBackend::rest_of_sequence(char intro) {
    std::string seq(1, intro);
    for (;;) {
        wint_t c = 0;
        int rc = wget_wch(stdscr, &c);
        bool middle = intro == '[' ? sequence_middle(c) : c >= '0' && c <= '9';
        if (rc == OK && middle && seq.size() < 32) {
            seq += static_cast<char>(c);
            continue;
        }
        if (rc == OK && sequence_final(c)) return seq + static_cast<char>(c);
        // Not a sequence after all: the reads after the intro go back, last first.
        if (rc == OK) unget_wch(static_cast<wchar_t>(c));
        else if (rc == KEY_CODE_YES) ungetch(static_cast<int>(c));
        for (std::size_t i = seq.size(); i-- > 1;) unget_wch(static_cast<wchar_t>(seq[i]));
        return std::nullopt;
    }
}

Event TerminalBackend::poll(int timeout_ms) {
    if (restored_) return Event{EventKind::Closed};
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    for (;;) {
        if (!pending_.empty()) {
            Key k = pending_.front();
            pending_.pop_front();
            return Event{EventKind::Key, k, 0, 0};
        }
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

        wint_t ch = 0;
        wtimeout(stdscr, 0);
        int rc = wget_wch(stdscr, &ch);
        if (rc == KEY_CODE_YES || rc == OK) {
            failed_reads_ = 0;
            if (rc == KEY_CODE_YES && ch == KEY_RESIZE) return resized();
            bool after_escape = false;
            if (rc == OK && ch == 27) {
                // Escape with a key right behind it is how the terminal sends Alt with that key.
                wint_t next = 0;
                int rc2 = wget_wch(stdscr, &next);
                if (rc2 == OK && (next == '[' || next == 'O')) {
                    // A sequence the terminal description does not name: read it whole, so that
                    // its bytes never arrive as keys of their own.
                    if (auto seq = rest_of_sequence(static_cast<char>(next))) {
                        if (auto key = sequence_key(*seq)) pending_.push_back(*key);
                        continue;
                    }
                }
                if (rc2 == OK || (rc2 == KEY_CODE_YES && next != KEY_RESIZE)) {
                    after_escape = true;
                    rc = rc2;
                    ch = next;
                } else if (rc2 == KEY_CODE_YES) {
                    pending_.push_back(kEscape);
                    return resized();
                }
            }
            for (Key k : keys_.keys(TermInput{rc == KEY_CODE_YES, static_cast<std::uint32_t>(ch)}, after_escape))
                pending_.push_back(k);
            continue;
        }
        // Nothing buffered. A terminal that has gone away gives errors instead of keys.
        if (hangup_ || failed_reads_ >= 3) closed_ = true;
        if (closed_) return Event{EventKind::Closed};
        int wait = -1;
        if (timeout_ms >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
            if (left <= 0) return Event{};
            wait = static_cast<int>(left);
        }
        struct pollfd fds[2] = {{in_fd_, POLLIN, 0}, {sig::wake_fd(), POLLIN, 0}};
        int r = ::poll(fds, sig::wake_fd() >= 0 ? 2 : 1, wait);
        if (r < 0) {
            if (errno != EINTR) closed_ = true;
            continue;
        }
        if (r == 0) return Event{};
        if (fds[1].revents & POLLIN) {
            char buf[64];
            while (::read(fds[1].fd, buf, sizeof buf) > 0) {
            }
        }
        if (fds[0].revents & (POLLERR | POLLNVAL)) closed_ = true;
        if (fds[0].revents & POLLHUP) hangup_ = true;
        if (fds[0].revents & POLLIN) ++failed_reads_;  // reset by the read that follows, if it gets a key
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
    restored_ = true;
    if (!sig::is_left()) {
        endwin();
        if (xterm_) write_all(out_fd_, kXtermRestore);
    }
    sig::leave_quietly();  // the modes saved at start, whatever the library put back
    sig::uninstall();
}

}  // namespace nimbo
