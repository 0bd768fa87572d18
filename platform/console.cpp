#include "platform/console.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/core/utf8.hpp"

namespace nimbo {

Console& Console::get() {
    static Console console;
    return console;
}

void Console::install(std::unique_ptr<Backend> backend) {
    backend_ = std::move(backend);
    screen_ = Screen(std::max(backend_->cols(), Screen::min_cols), std::max(backend_->rows(), Screen::min_rows));
    input_ = InputBuffer([this] { return read_line(); });
    keys_.clear();
    closed_ = false;
    display_cols_ = backend_->cols();
    display_rows_ = backend_->rows();
    pending_bg_ = 0;
    pending_fg_ = 7;
    video_mode_ = kTextMode;
    last_shift_ = 0;
    start_ms_ = backend_->now_ms();
    resize_redraw_ = nullptr;
    text_cursor_ = true;
    next_step_ = kAnyTime;
    awaiting_answer_ = false;
}

void Console::write(std::string_view bytes) {
    screen_.write(bytes);
    backend_->text_written(bytes);
}

void Console::clear() {
    screen_.clear(pending_fg_, pending_bg_);
    backend_->screen_cleared();
}

void Console::present() { backend_->present(screen_); }

void Console::take(const Event& ev) {
    switch (ev.kind) {
    case EventKind::Key:
        if (keys_.size() < kTypeAhead) keys_.push_back(ev.key);  // a full queue drops, as a keyboard's does
        break;
    case EventKind::Resize:
        display_cols_ = ev.cols;
        display_rows_ = ev.rows;
        screen_.resize(ev.cols, ev.rows);
        if (resize_redraw_) resize_redraw_();
        present();
        break;
    case EventKind::Closed: closed_ = true; break;
    case EventKind::Answer: awaiting_answer_ = false; break;
    case EventKind::None: break;
    }
}

Key Console::next_key() {
    while (keys_.empty() || too_small()) {
        if (closed_) throw ProgramExit{0};
        present();
        take(backend_->poll(-1));
    }
    Key k = keys_.front();
    keys_.pop_front();
    last_shift_ = k.shift;
    return k;
}

bool Console::key_waiting() {
    // A program that looks for keys between steps shows each step.
    present();
    if ((keys_.empty() || too_small()) && !closed_) take(backend_->poll(0));
    bool waiting = !keys_.empty() && !too_small();
    // Nothing can arrive any more: a loop that waits for a key would spin for ever.
    if (!waiting && closed_) throw ProgramExit{0};
    return waiting;
}

void Console::wait(int ms) {
    if (ms <= 0) return;
    present();
    if (closed_ || keys_.size() >= kTypeAhead) {
        backend_->sleep_ms(ms);
        return;
    }
    take(backend_->poll(ms));
}

bool Console::await_frame() {
    // Times in 1/70 ms, so that a frame is 1000 of them.
    constexpr std::int64_t frame = 1000, per_ms = frames_per_second;
    for (;;) {
        if ((!keys_.empty() && !too_small()) || closed_) return false;
        std::int64_t now = backend_->now_ms();
        std::int64_t until;
        if (now * per_ms < next_step_)
            until = (next_step_ + per_ms - 1) / per_ms;
        else if (awaiting_answer_ && now - asked_ms_ < answer_timeout_ms)  // not yet given up on
            until = asked_ms_ + answer_timeout_ms;
        else
            break;
        take(backend_->poll(static_cast<int>(std::max<std::int64_t>(until - now, 1))));
    }
    // A step less than a frame late (a wake-up a little after its time, an answer that came a
    // little late) keeps the frame clock's beat; a later one starts it again from itself.
    std::int64_t now = backend_->now_ms() * per_ms;
    next_step_ = (now - next_step_ < frame ? next_step_ : now) + frame;
    return true;
}

void Console::step_sent() {
    // One request at a time: after one has gone unanswered, its late answer starts them again.
    if (awaiting_answer_ || !backend_->request_answer()) return;
    awaiting_answer_ = true;
    asked_ms_ = backend_->now_ms();
}

std::string Console::read_line() {
    std::string line;
    // Where each character's echo began, in rows counted from the top of everything the screen
    // has scrolled away, so that erasing still finds it after the echo scrolled the screen.
    struct Mark {
        std::int64_t row;
        int col;
        std::size_t start;  // where the character begins in line
    };
    std::vector<Mark> marks;
    // The bytes of a character still being typed. Bytes that do not make a UTF-8 character (as
    // a stream of plain bytes may hold) go in as U+FFFD, as the terminal's key reader has them.
    std::string partial;
    Utf8Decoder decoder;
    auto add = [&](std::string_view ch) {
        if (line.size() + ch.size() > kMaxLine) return;  // a character goes in whole or not at all
        marks.push_back({screen_.cursor_row() + static_cast<std::int64_t>(screen_.scrolled()), screen_.cursor_col(), line.size()});
        line += ch;
        write(ch);
    };
    auto add_partial_as_invalid = [&] {
        if (partial.empty()) return;
        partial.clear();
        decoder.reset();
        add("\xEF\xBF\xBD");
    };
    for (;;) {
        Key k;
        try {
            k = next_key();
        } catch (const ProgramExit&) {
            add_partial_as_invalid();
            if (line.empty()) throw;
            return line + '\n';  // the input ended inside a line: take what was typed
        }
        if (k.ch == 13 || k.ch == 10) {
            add_partial_as_invalid();
            write("\n");
            return line + '\n';
        }
        if (k.ch == 8 || k.ch == 127) {
            if (!partial.empty()) {  // the character being typed was not shown yet
                partial.clear();
                decoder.reset();
                continue;
            }
            if (marks.empty()) continue;
            Mark m = marks.back();
            // A resize may have cut the screen below the mark: erase only what is still shown.
            int er = screen_.cursor_row(), ec = screen_.cursor_col();
            std::int64_t row = m.row - static_cast<std::int64_t>(screen_.scrolled());
            // Off the top: scrolled away; below the bottom or past the right edge: cut off.
            bool shown = row >= 0 && row < screen_.rows() && m.col < screen_.cols();
            int r = er, c = ec;
            if (row < 0) r = 0, c = 0;
            else if (row < screen_.rows()) r = static_cast<int>(row), c = std::min(m.col, screen_.cols() - 1);
            if (r > er || (r == er && c > ec)) r = er, c = ec;
            // Blank what the character took on screen (at least its own cell), then put the
            // cursor back.
            for (int rr = r, cc = c, n = 0; shown && (n++ == 0 || rr < er || (rr == er && cc < ec));) {
                screen_.at(rr, cc) = Cell{U' ', screen_.text_fg(), screen_.text_bg()};
                if (++cc >= screen_.cols()) { cc = 0; ++rr; }
                if (rr >= screen_.rows()) break;
            }
            screen_.move_cursor(r, c);
            backend_->text_written("\b \b");
            line.resize(m.start);
            marks.pop_back();
            continue;
        }
        if (k.ch == 0 || (k.ch < 32 && k.ch != 9) || k.ch == 127) continue;  // no character to type
        for (;;) {
            switch (decoder.feed(static_cast<unsigned char>(k.ch))) {
            case Utf8Decoder::more: partial += static_cast<char>(k.ch); break;
            case Utf8Decoder::done:
                partial += static_cast<char>(k.ch);
                add(partial);
                partial.clear();
                break;
            case Utf8Decoder::invalid:
                partial.clear();
                add("\xEF\xBF\xBD");
                break;
            case Utf8Decoder::cut:  // cut short; this byte starts afresh
                partial.clear();
                add("\xEF\xBF\xBD");
                continue;
            }
            break;
        }
    }
}

namespace {
Console& con() { return Console::get(); }

bool mode_available(std::int16_t mode, Backend& display) {
    int colors = display.colors();
    switch (mode) {
    case kTextMode: case kStartupMode: case kMonoText: return true;
    case kVga256: return colors >= 256;
    // A display that shows pictures of pixels has at least their 16 colours.
    case 13: case 14: case 15: case 16: case 17: case kVga16: return colors >= 8 || display.pixels().width > 0;
    default: return false;
    }
}
}  // namespace

std::int16_t Console::set_video_mode(std::int16_t mode) {
    if (!mode_available(mode, *backend_)) return 0;
    auto graphics = [](int m) { return m != kTextMode && m != kMonoText; };
    bool was_graphics = graphics(video_mode_);
    video_mode_ = mode == kStartupMode ? kTextMode : mode;
    resize_redraw_ = nullptr;
    // A graphics screen shows no text cursor; the text screen gets its own setting back.
    if (!was_graphics && graphics(video_mode_)) {
        text_cursor_ = screen_.cursor_visible();
        screen_.set_cursor_visible(false);
    } else if (was_graphics && !graphics(video_mode_)) {
        screen_.set_cursor_visible(text_cursor_);
    }
    if (was_graphics) {
        // The palette comes back on a blank screen, so that the display has nothing to repaint
        // for it.
        if (std::exchange(palette_loaded_, false)) {
            screen_.clear(7, 0);
            present();
        }
        backend_->reset_palette();
    }
    backend_->drop_picture();
    // A mode change clears the display to black; text mode shows light grey on black.
    pending_bg_ = 0;
    pending_fg_ = 7;
    screen_.clear(7, 0);
    if (mode == kVga256) {
        static std::uint64_t starts = 0;
        graphics_start_ = ++starts;
        palette_loaded_ = false;
    }
    return mode == kStartupMode ? 1 : mode;
}

Color Console::set_background(Color c) {
    Color old = pending_bg_;
    pending_bg_ = c;
    return old;
}

Color Console::set_text_color(Color c) {
    Color old = pending_fg_;
    pending_fg_ = c;
    return old;
}

std::int16_t _setvideomode(std::int16_t mode) { return con().set_video_mode(mode); }

std::int32_t _setbkcolor(std::int32_t color) {
    return static_cast<std::int32_t>(con().set_background(static_cast<Color>(color & 15)));
}

std::int16_t _settextcolor(std::int16_t color) {
    return static_cast<std::int16_t>(con().set_text_color(static_cast<Color>(color & 15)));
}

std::int16_t _displaycursor(std::int16_t on) {
    Screen& s = con().screen();
    std::int16_t old = s.cursor_visible() ? 1 : 0;
    s.set_cursor_visible(on != 0);
    s.touch();
    return old;
}

void _clearscreen(std::int16_t) { con().clear(); }

void _outtext(const char* text) { con().write(text); }

int printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n > 0) {
        std::string out(static_cast<std::size_t>(n) + 1, '\0');
        std::vsnprintf(out.data(), out.size(), format, args);
        out.pop_back();
        con().write(out);
    }
    va_end(args);
    return n;
}

int puts(const char* text) {
    con().write(text);
    con().write("\n");
    return 1;
}

int scanf(ScanFormat<std::int16_t>, std::int16_t* value) { return con().input().scan_int16(*value) ? 1 : 0; }
int scanf(ScanFormat<float>, float* value) { return con().input().scan_float(*value) ? 1 : 0; }
int scanf(ScanFormat<double>, double* value) { return con().input().scan_double(*value) ? 1 : 0; }
int scan_word(char* field, std::size_t size) { return con().input().scan_word(field, size) ? 1 : 0; }
int getchar() { return con().input().get_char(); }
void get_line(char* field, std::size_t size) { con().input().get_line(field, size); }

int getch() { return con().next_key().ch; }

int getche() {
    con().input().drop_pending();
    Key k = con().next_key();
    if (k.ch == 13) {
        con().write("\r");
    } else if (k.ch >= 32 && k.ch != 127) {
        char c = static_cast<char>(k.ch);
        con().write(std::string_view(&c, 1));
    }
    return k.ch;
}

int toupper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

int kbhit() { return con().key_waiting() ? 1 : 0; }

unsigned _bios_keybrd(unsigned service) {
    switch (service) {
    case 0: {
        Key k = con().next_key();
        return static_cast<unsigned>(k.scan) << 8 | k.ch;
    }
    case 1: {
        if (!con().key_waiting()) return 0;
        const Key& k = con().keys().front();
        return (static_cast<unsigned>(k.scan) << 8 | k.ch) | 0x10000u;  // non-zero even for a 0 code
    }
    case 2: return con().shift_state();
    default: return 0;
    }
}

std::int32_t clock() {
    auto ms = static_cast<std::uint64_t>(con().elapsed_ms());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

std::int64_t time(std::int64_t* t) {
    std::int64_t now = con().backend().wall_seconds();
    if (t) *t = now;
    return now;
}

const char* ctime(const std::int64_t* t) {
    static char text[64];
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t tt = static_cast<std::time_t>(*t);
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) {
        std::snprintf(text, sizeof text, "??? ??? ?? ??:??:?? ????\n");
        return text;
    }
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", days[tm.tm_wday % 7], months[tm.tm_mon % 12],
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
    return text;
}

void exit(int status) { throw ProgramExit{status}; }

}  // namespace nimbo
