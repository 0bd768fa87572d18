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
#include "platform/write_all.hpp"
#include "platform/terminal/key_map.hpp"
#include "platform/terminal/terminal_colors.hpp"
#include "platform/terminal/terminal_signals.hpp"
#include "platform/terminal/terminal_type.hpp"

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

std::string capability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

void write_all(int fd, std::string_view bytes) { nimbo::write_all(::write, fd, bytes.data(), bytes.size()); }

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

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string* why_not) {
    std::unique_ptr<TerminalBackend> t(new TerminalBackend());
    std::string why;
    if (!t->start(why)) {
        if (why_not) *why_not = why;
        return nullptr;
    }
    return t;
}

bool TerminalBackend::start(std::string& why_not) {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");  // printed numbers keep "." whatever the locale
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const char* term = std::getenv("TERM");
    xterm_ = term != nullptr && std::strstr(term, "xterm") != nullptr;
    tmux_ = std::getenv("TMUX") != nullptr;
    why_not = unusable_terminal(out_fd_);
    if (!why_not.empty()) return false;

    // Our handlers go in first, so the library leaves its own for interrupt and termination off.
    sig::install(out_fd_);
    term_ = newterm(nullptr, stdout, stdin);
    if (term_ == nullptr) {
        why_not = "the terminal cannot be started";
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
    typeahead(-1);  // a frame is drawn whole even when keys are waiting
    if (colors_ > 0 && !capability("clear").empty() && !capability("home").empty()) {
        if (tigetflag("bce") > 0)
            clearing_ = Clearing::Erase;
        else if (tmux_ || (term != nullptr && std::strncmp(term, "tmux", 4) == 0))
            clearing_ = Clearing::Repeat;
    }
    shown_ = ShownCells(clearing_ == Clearing::Repeat);
    // The first frame clears the terminal in its own colours: the library's clear would only
    // come before it.
    if (clearing_ != Clearing::Blanks)
        for (WINDOW* w : {curscr, newscr, stdscr}) clearok(w, FALSE);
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

void TerminalBackend::clear_to(const FramePlan& plan, bool whole_window) {
    Look fill_look = look(plan.fill);
    cchar_t blank = library_cell(U' ', fill_look);
    // A clear the library still has pending (it starts with one, and a resize sets one) would
    // write every blank out: this one takes its place.
    for (WINDOW* w : {curscr, newscr, stdscr}) clearok(w, FALSE);
    // The terminal's clear in the blank's colours, which the library is told are set; inside
    // tmux followed by the blank repeated along each row, so that every cell holds it with its
    // foreground too. The cursor goes back to where the library believes it is.
    int y = 0, x = 0;
    getyx(curscr, y, x);
    std::string out;
    g_collected = &out;
    vid_puts(fill_look.attr, static_cast<short>(fill_look.pair), &fill_look.pair, collect);
    g_collected = nullptr;
    out += capability("clear");
    if (clearing_ == Clearing::Repeat) {
        std::string repeat = COLS > 1 ? " \033[" + std::to_string(COLS - 1) + "b" : " ";
        for (int r = 0; r < LINES; ++r) out += repeat;
    }
    if (y != 0 || x != 0 || clearing_ == Clearing::Repeat) out += tiparm(capability("cup").c_str(), y, x);
    // The library has nothing of its own to send first, except before the first frame and
    // after coming back from a stop, when it has set-up bytes for the terminal.
    if (plan.whole)
        emit(out);
    else
        write_all(out_fd_, out);
    // The library is told that the terminal shows the blank everywhere, and that the frame it
    // is to draw is that blank too, with nothing left to compare: what the frame has besides
    // is handed on after this, and only that is compared and drawn. Its notes of which lines
    // look alike are set alike first for the lines that had characters, or it would take lines
    // of the last frame for moved ones and scroll what is not there. Rows that showed the blank
    // already hold it; the drawing window's rows are brought to it only when a frame draws
    // into them, as the library takes from that window only what is drawn.
    for (int r : plan.lettered_rows) wredrawln(stdscr, r, 1);
    for (WINDOW* w : {curscr, newscr, stdscr}) {
        cchar_t kept;
        wgetbkgrnd(w, &kept);
        wbkgrndset(w, &blank);
        if (whole_window) {
            werase(w);
        } else if (w != stdscr) {
            for (int r : plan.reset_rows) {
                wmove(w, r, 0);
                wclrtoeol(w);
            }
        }
        if (w != stdscr) wbkgrndset(w, &kept);
        // Where blanks erase in their colours, the library looks for blank rows at the bottom
        // before every update if the last cell is such a blank, reading every cell of them in
        // two screens. The last cell holds the blank with a mark no terminal is sent (it never
        // differs between the screens), which ends that search at once.
        if (clearing_ == Clearing::Erase) {
            cchar_t corner = library_cell(U' ', Look{fill_look.pair, fill_look.attr | A_PROTECT});
            mvwadd_wchnstr(w, getmaxy(w) - 1, getmaxx(w) - 1, &corner, 1);
        }
        wtouchln(w, 0, getmaxy(w), 0);
    }
    wmove(curscr, y, x);
    background_set_ = true;
    if (whole_window) {
        stale_rows_.assign(static_cast<std::size_t>(LINES), 0);
    } else {
        stale_rows_.resize(static_cast<std::size_t>(LINES));
        for (int r : plan.reset_rows) stale_rows_[static_cast<std::size_t>(r)] = 1;
    }
    stale_fill_ = plan.fill;
}

void TerminalBackend::bring_up_to_date(int row) {
    std::size_t r = static_cast<std::size_t>(row);
    if (r >= stale_rows_.size() || !stale_rows_[r]) return;
    cchar_t blank = library_cell(U' ', look(stale_fill_));
    cchar_t kept;
    wgetbkgrnd(stdscr, &kept);
    wbkgrndset(stdscr, &blank);
    wmove(stdscr, row, 0);
    wclrtoeol(stdscr);
    wbkgrndset(stdscr, &kept);
    wtouchln(stdscr, row, 1, 0);  // the library's other screens hold this already
    stale_rows_[r] = 0;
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
    int width = std::min(COLS, s.cols()), height = std::min(LINES, s.rows());
    if (redraw_) shown_.forget();
    FramePlan plan = shown_.next(s, width, height, clear_cost());
    last_fg_ = last_bg_ = -2;
    if (plan.clear) {
        clear_to(plan, plan.whole || width < COLS || height < LINES);
    } else if (plan.whole) {
        werase(stdscr);
        clearok(curscr, TRUE);
        stale_rows_.clear();
    }
    std::vector<cchar_t> row;
    for (const CellRun& run : plan.runs) {
        bring_up_to_date(run.row);
        row.resize(static_cast<std::size_t>(run.count));
        for (int i = 0; i < run.count; ++i) {
            const Cell& cell = shown_.at(run.row, run.col + i);
            row[static_cast<std::size_t>(i)] = library_cell(cell.ch, look(cell));
        }
        mvwadd_wchnstr(stdscr, run.row, run.col, row.data(), run.count);
    }
    int shown = s.cursor_visible() ? 1 : 0;
    int cursor_row = std::min(s.cursor_row(), height - 1), cursor_col = std::min(s.cursor_col(), width - 1);
    // A frame that changes nothing on the terminal is not an update (which would still compare
    // the screen's blank rows).
    bool nothing = plan.runs.empty() && !plan.clear && !plan.whole && shown == cursor_shown_ &&
                   cursor_row == getcury(curscr) && cursor_col == getcurx(curscr);
    if (shown != cursor_shown_) curs_set(shown);
    cursor_shown_ = shown;
    wmove(stdscr, cursor_row, cursor_col);
    if (!nothing) {
        wnoutrefresh(stdscr);
        doupdate();
    }
    if (background_set_) {
        // Text the library draws by itself (the notice) has no colours of its own again.
        cchar_t plain = library_cell(U' ', Look{});
        wbkgrndset(stdscr, &plain);
        background_set_ = false;
    }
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
        take_pixel_answer(false);  // the first answer of all is to the start-up request
        while (answers_due_ > 0)
            if (auto r = decoder_.next_reply()) {
                if (is_device_attributes(*r)) {
                    --answers_due_;
                    return Event{EventKind::Answer};
                }
            } else {
                break;
            }
        // Once start-up's question is settled and no step waits for its answer, answers are
        // nobody's: drop them rather than keep them.
        if (answers_due_ == 0 && chart_display_) decoder_.drop_replies();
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
    decoder_.drop_replies(final);  // a late answer to an earlier request is not this one's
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

bool TerminalBackend::request_answer() {
    if (restored_ || closed_) return false;
    // Primary device attributes: every terminal answers them, and in order, so the answer comes
    // once what was sent before has been taken in.
    emit(kDeviceAttributesRequest);
    ++answers_due_;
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
