#include "platform/terminal/terminal_backend.hpp"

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

#include "platform/terminal/key_sequences.hpp"
#include "platform/core/write_all.hpp"
#include "platform/terminal/key_map.hpp"
#include "platform/terminal/terminal_colors.hpp"
#include "platform/terminal/terminal_signals.hpp"
#include "platform/terminal/terminal_description.hpp"

namespace nimbo {

namespace {

namespace sig = terminal_signals;

// xterm: Alt sends Escape before the key, and the keypad sends its own sequences even with Num
// Lock, so that keypad digits can be told from the digit row. The earlier settings are saved
// first and put back on leaving.
constexpr std::string_view kXtermSave = "\033[?1036s\033[?1035s";
constexpr std::string_view kXtermSet = "\033[?1036h\033[?1035l";
constexpr std::string_view kXtermRestore = "\033[?1036r\033[?1035r";

void write_all(int fd, std::string_view bytes) {
    if (!bytes.empty()) nimbo::write_all(::write, fd, bytes.data(), bytes.size());
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string* why_not, bool draw_colors) {
    std::unique_ptr<TerminalBackend> t(new TerminalBackend());
    std::string why;
    if (!t->start(why, draw_colors)) {
        if (why_not) *why_not = why;
        return nullptr;
    }
    return t;
}

bool TerminalBackend::start(std::string& why_not, bool draw_colors) {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");  // printed numbers keep "." whatever the locale
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const char* term = std::getenv("TERM");
    xterm_ = term != nullptr && std::strstr(term, "xterm") != nullptr;
    tmux_ = std::getenv("TMUX") != nullptr;
    why_not = load_terminal_description(out_fd_);
    if (!why_not.empty()) return false;
    sig::install(out_fd_);
    TerminalCaps caps = TerminalCaps::loaded();
    if (!draw_colors) caps.colors = 0;
    colors_ = caps.colors;
    initc_ = capability("initc");
    can_change_colors_ = capability_flag("ccc") && colors_ >= 256 && !initc_.empty();
    // tmux erases in the current background, though its description does not say so; whatever
    // TERM says, it repeats only plain ASCII characters, and GNU screen none.
    if (tmux_ || (term != nullptr && std::strncmp(term, "tmux", 4) == 0)) caps.bce = true;
    if (tmux_) caps.rep_ascii_only = true;
    if (std::getenv("STY") != nullptr) caps.rep.clear();
    erases_in_color_ = colors_ > 0 && caps.bce && !caps.clear.empty();
    writer_ = FrameWriter(caps, utf8_);
    shown_.set_look(cell_look());
    read_size();
    bind_run_time_keys();

    // Palette entries in the description's form, or in the standard one inside tmux, which
    // takes it though its description has none; xterm and tmux take every entry in one sequence.
    if (can_change_colors_) {
        palette_reset_ = capability("oc");
        if (palette_reset_.empty()) palette_reset_ = "\033]104\007";
        palette_sequence_ = PaletteSequence::from_description(
            [&](int n, int r, int g, int b) { return with_parameters(initc_, n, r, g, b); });
        palette_sequence_.set_several(xterm_ || tmux_);
    } else if (tmux_) {
        palette_reset_ = "\033]104\033\\";
        palette_sequence_ = PaletteSequence::standard();
        palette_sequence_.set_several(true);
    }
    sig::set_palette_reset_bytes(palette_reset_);
    // Leaving, in the ordinary way or from a signal handler: cancel a sequence cut short, then
    // attributes, cursor, keypad and alternate screen back (without one, the cursor to the start
    // of the last row, for the shell to go on from), then the xterm settings.
    std::string leave = "\030" + caps.sgr0 + caps.cnorm + capability("rmkx");
    std::string rmcup = capability("rmcup");
    leave += rmcup.empty() ? with_parameters(caps.cup, 998, 0) : rmcup;
    if (xterm_) leave += kXtermRestore;
    sig::set_leave_bytes(leave);
    enter_ = capability("smcup") + capability("smkx");
    take_terminal(true);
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

int TerminalBackend::cols() const { return restored_ ? Screen::min_cols : cols_; }
int TerminalBackend::rows() const { return restored_ ? Screen::min_rows : rows_; }

void TerminalBackend::take_terminal(bool first_time) {
    termios modes{};
    if (tcgetattr(out_fd_, &modes) == 0) {
        // Characters as they are typed, not echoed, all eight bits; Ctrl-C and Ctrl-Z stay signals;
        // Ctrl-S and Ctrl-Q are keys, not flow control that would stop the program's output.
        modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        modes.c_lflag |= ISIG;
        modes.c_iflag &= static_cast<tcflag_t>(~(ICRNL | ISTRIP | IXON));
        modes.c_cflag = static_cast<tcflag_t>((modes.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8);
        modes.c_cc[VMIN] = 1;
        modes.c_cc[VTIME] = 0;
        tcsetattr(out_fd_, TCSADRAIN, &modes);
    }
    std::string out = enter_;
    if (xterm_) out += std::string(first_time ? kXtermSave : "") + std::string(kXtermSet);
    write_all(out_fd_, out);
    writer_.forget();
}

void TerminalBackend::emit(std::string_view bytes) {
    pending_ += bytes;
    flush();
}

void TerminalBackend::flush() {
    write_all(out_fd_, pending_);
    pending_.clear();
    if (reset_pending_ && !palette_changed_) sig::set_palette_changed(false);
    reset_pending_ = false;
}

void TerminalBackend::read_size() {
    struct winsize ws{};
    if (ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        cols_ = ws.ws_col;
        rows_ = ws.ws_row;
    } else {
        cols_ = capability_number("cols") > 0 ? capability_number("cols") : Screen::min_cols;
        rows_ = capability_number("lines") > 0 ? capability_number("lines") : Screen::min_rows;
    }
    writer_.set_size(cols_, rows_);
}

void TerminalBackend::draw_notice() {
    char size[64];
    std::snprintf(size, sizeof size, "(it is %d x %d now)", cols_, rows_);
    const char* text[] = {"This program needs a terminal of at least", "80 columns and 24 rows.",
                          "Please make the window larger.", size};
    writer_.show_cursor(false);
    writer_.clear(Ink{});
    int top = std::max(0, rows_ / 2 - 2);
    for (int i = 0; i < 4 && top + i < rows_; ++i) {
        int len = static_cast<int>(std::strlen(text[i]));
        int left = std::max(0, (cols_ - len) / 2);
        writer_.move(top + i, left);
        for (int k = 0; k < len && left + k < cols_; ++k) writer_.put(static_cast<unsigned char>(text[i][k]), Ink{});
    }
    pending_ += writer_.out();
    flush();
    writer_.out().clear();
}

Ink TerminalBackend::ink(const Cell& cell) const {
    // Attributes the terminal lacks are not asked for.
    if (colors_ > 0) {
        TerminalColor fg = terminal_fg(cell.fg, colors_);
        return Ink{fg.color, terminal_bg(cell.bg, colors_), fg.bold && !writer_.caps().bold.empty(), false};
    }
    return Ink{-1, -1, false, is_pc_color(cell.bg) && cell.bg != 0 && !writer_.caps().rev.empty()};
}

CellLook TerminalBackend::cell_look() const {
    CellLook look;
    for (Color c = 0; c < 16; ++c) {
        Ink text = ink(Cell{U'x', c, 0}), back = ink(Cell{U' ', 7, c});
        for (Color d = 0; d <= c; ++d) {
            Ink other = ink(Cell{U'x', d, 0});
            if (other.fg == text.fg && other.bold == text.bold) {
                look.fg[c] = static_cast<std::uint8_t>(d);
                break;
            }
        }
        for (Color d = 0; d <= c; ++d) {
            Ink other = ink(Cell{U' ', 7, d});
            if (other.bg == back.bg && other.reverse == back.reverse) {
                look.bg[c] = static_cast<std::uint8_t>(d);
                break;
            }
        }
        if (look.plain_bg < 0 && back.bg == -1 && !back.reverse) look.plain_bg = static_cast<int>(c);
    }
    look.other_colors = colors_ > 0;
    look.clears_in_color = erases_in_color_;
    return look;
}

int TerminalBackend::clear_cost() const { return writer_.caps().clear.empty() ? -1 : 16; }

void TerminalBackend::present(const Screen& s) {
    if (restored_) return;
    if (cols_ != drawn_cols_ || rows_ != drawn_rows_) redraw_ = true;
    if (!redraw_ && s.version() == drawn_version_ && picture_.empty()) return;
    drawn_cols_ = cols_;
    drawn_rows_ = rows_;
    if (cols_ < Screen::min_cols || rows_ < Screen::min_rows) {
        picture_shown_ = false;  // the notice's clear takes it off
        draw_notice();
        redraw_ = true;  // the screen comes back whole once the window is large enough
        return;
    }
    int width = std::min(cols_, s.cols()), height = std::min(rows_, s.rows());
    if (redraw_) shown_.forget(), writer_.forget();
    FramePlan plan = shown_.next(s, width, height, clear_cost());
    bool shown = s.cursor_visible();
    if (!shown) writer_.show_cursor(false);
    if (plan.clear) {
        writer_.clear(ink(plan.fill));
    } else if (plan.whole) {
        writer_.clear(Ink{});  // in the default colours: what lies beyond the model goes
    }
    for (const CellRun& run : plan.runs) {
        writer_.move(run.row, run.col);
        drawn_.clear();
        for (int i = 0; i < run.count; ++i) {
            const Cell& cell = shown_.at(run.row, run.col + i);
            drawn_.push_back({cell.ch, ink(cell)});
        }
        // Erasing to the end of the line reaches the window's edge: only where the model does.
        int end = run.col + run.count;
        bool blank_to_end = width == cols_ && drawn_.back().ch == U' ' && shown_.blank_tail(run.row) < end;
        writer_.put_cells(drawn_.data(), run.count, blank_to_end);
    }
    if (shown) {
        writer_.move(std::min(s.cursor_row(), height - 1), std::min(s.cursor_col(), width - 1));
        writer_.show_cursor(true);
    }
    // What is pending, the cells, then the picture over them, in one write.
    std::string& out = writer_.out();
    out += picture_;
    pending_ += out;
    flush();
    out.clear();
    if (!picture_.empty()) {
        picture_.clear();
        picture_shown_ = true;
        writer_.forget();  // where a picture leaves the cursor is the terminal's own
    }
    drawn_version_ = s.version();
    redraw_ = false;
}

Event TerminalBackend::resized() {
    read_size();
    redraw_ = true;
    window_pixels_.reset();
    return Event{EventKind::Resize, {}, cols_, rows_};
}

bool TerminalBackend::read_input(int wait_ms) {
    // A sequence begun waits a little for its rest, whatever the caller's limit; a string waits
    // out its silence, or as long as the caller's limit when that comes first.
    bool settles = decoder_.waiting();
    if (settles) {
        int rest = decoder_.wait_ms();
        if (decoder_.in_string() && wait_ms >= 0 && wait_ms < rest) settles = false;
        else wait_ms = rest;
    }
    struct pollfd fds[2] = {{in_fd_, POLLIN, 0}, {sig::wake_fd(), POLLIN, 0}};
    int r = ::poll(fds, sig::wake_fd() >= 0 ? 2 : 1, wait_ms);
    if (r < 0) {
        if (errno != EINTR) closed_ = true;
        return true;  // a signal: the caller looks at it
    }
    if (r == 0) {
        if (!settles) return false;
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
            if (auto r = decoder_.next_answer()) {
                if (is_device_attributes(*r)) {
                    --answers_due_;
                    return Event{EventKind::Answer};
                }
            } else {
                break;
            }
        // Once start-up's question is settled and no step waits for its answer, answers are
        // nobody's: drop them rather than keep them.
        if (answers_due_ == 0 && chart_display_) decoder_.drop_answers();
        if (sig::take_continued()) {
            // Back from a stop: take the terminal again and draw the whole screen.
            if (sig::is_left()) {
                // What was held for the terminal belonged to the palette the stop put back.
                pending_.clear();
                reset_pending_ = false;
                take_terminal(false);
                sig::entered();
                if (palette_changed_) palette_changed_ = false, sig::set_palette_changed(false);
            }
            writer_.forget();
            return resized();
        }
        if (sig::take_resized()) return resized();
        if (closed_) return Event{EventKind::Closed};
        if (!pending_.empty()) flush();  // before waiting, once the terminal is surely the program's
        int wait = -1;
        if (timeout_ms >= 0) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now()).count();
            wait = static_cast<int>(std::max<std::int64_t>(left, 0));
        }
        if (!read_input(wait)) return Event{};
    }
}

std::optional<TerminalAnswer> TerminalBackend::query(std::string_view request, char final, int timeout_ms) {
    if (restored_ || closed_) return std::nullopt;
    decoder_.drop_answers(final);  // a late answer to an earlier request is not this one's
    if (final == 'R') decoder_.await_cursor_report();
    emit(request);
    auto deadline = now_ms() + std::max(timeout_ms, 0);
    for (;;) {
        while (auto r = decoder_.next_answer())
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
    if (!can_change_colors_ && !tmux_) return false;
    // The step goes out with what follows it (the request for an answer, which paces the steps),
    // in one write; one sequence carrying every entry is repainted once.
    if (palette_sequence_.usable()) {
        palette_sequence_.append(pending_, palette);
    } else {
        auto rgb = [&](std::size_t i, int shift) { return PaletteSequence::to_permille((palette[i] >> shift) & 0xFFu); };
        for (std::size_t i = 0; i < palette.size(); ++i)
            pending_ += with_parameters(initc_, static_cast<int>(i), rgb(i, 16), rgb(i, 8), rgb(i, 0));
    }
    // xterm repaints a changed palette when a byte other than a palette change follows: save and
    // restore the cursor, which changes nothing else.
    if (can_change_colors_) pending_ += "\0337\0338";
    palette_changed_ = true;
    sig::set_palette_changed(true);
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
    // With the next frame, in the same write; until it is out, a signal handler resets too.
    pending_ += palette_reset_;
    palette_changed_ = false;
    reset_pending_ = true;
}

void TerminalBackend::restore() {
    if (restored_) return;
    reset_palette();
    flush();
    tcdrain(out_fd_);
    // An answer still on its way would land on the shell's screen.
    if (!sig::is_left()) take_pixel_answer(true);
    restored_ = true;
    if (!sig::is_left()) {
        if (picture_shown_) write_all(out_fd_, writer_.caps().clear);
        sig::leave();  // the bytes that give the display back, and the modes saved at start
    }
    sig::leave_quietly();
    sig::uninstall();
}

}  // namespace nimbo
