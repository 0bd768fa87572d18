// The console the program runs on: text screen with colours and cursor, keyboard queue, buffered
// standard input, clock and display modes. The operations keep the names and meanings the program
// was written against; they work on one global console whose backend is chosen at start-up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/backend.hpp"
#include "platform/core/input.hpp"
#include "platform/core/keys.hpp"
#include "platform/core/screen.hpp"

namespace nimbo {

// Thrown by exit() and when the input ends; main() gives the terminal back and returns status.
struct ProgramExit {
    int status;
};

// Display modes.
constexpr std::int16_t kTextMode = 3, kStartupMode = -1, kMonoText = 7, kVga16 = 18, kVga256 = 19;

class Console {
public:
    static Console& get();

    // Start over on a new backend: a fresh screen of the backend's size, empty queues.
    void install(std::unique_ptr<Backend> backend);
    Backend& backend() { return *backend_; }
    Screen& screen() { return screen_; }
    InputBuffer& input() { return input_; }
    std::deque<Key>& keys() { return keys_; }

    void write(std::string_view bytes);  // print at the cursor
    void clear();                         // fill with the pending background, latch the colours
    void present();                       // hand the screen to the backend

    // Keyboard: wait for and remove the next key; the input's end ends the program.
    // While the display is smaller than the screen model's minimum (the backend shows a notice
    // instead of the screen), keys wait in the queue until it is large enough again.
    Key next_key();
    bool key_waiting();  // takes in what has arrived, without waiting
    // Sleep up to ms while taking in keys and resizes. Keys typed ahead are taken in only while
    // fewer than kTypeAhead wait; the rest stay with the input until they are read.
    void wait(int ms);
    static constexpr std::size_t kTypeAhead = 65536;
    // The line editor: echo, Backspace, Enter. A line keeps at most kMaxLine bytes, as a
    // terminal's own line editing does; what is typed beyond that is dropped unseen.
    std::string read_line();
    static constexpr std::size_t kMaxLine = 4095;

    // Animation steps paced to the display (palette loads, repaints of a graphics screen): one per
    // frame of its 70 Hz refresh, and only once the display has shown the step before. await_frame
    // waits for both, taking in keys and resizes meanwhile; false, and at once, when a key is
    // waiting, so the step is not shown. step_sent follows each step with a request the display
    // answers when it has caught up; one left unanswered for answer_timeout_ms leaves the frame
    // clock alone pacing the steps until its answer comes.
    static constexpr int frames_per_second = 70;
    static constexpr int answer_timeout_ms = 250;
    bool await_frame();
    void step_sent();

    // The colours the next clear and the next text use (PC colours 0..15); each returns the old.
    Color set_background(Color c);
    Color set_text_color(Color c);
    // The display mode (kTextMode, kVga256, ...); 0 when the display cannot show the mode. A
    // change clears the screen, drops the resize redraw and hides the cursor in graphics.
    int video_mode() const { return video_mode_; }
    std::int16_t set_video_mode(std::int16_t mode);
    // Which setting of the 256-colour graphics mode this is: changes each time the mode is set,
    // so that its drawing state (vga/graphics.hpp) starts afresh.
    std::uint64_t graphics_start() const { return graphics_start_; }
    // A palette went to the display in the graphics mode: leaving it clears the screen first.
    void palette_loaded() { palette_loaded_ = true; }
    // Called after a resize has given the screen its new size, before it is shown: a graphics
    // screen draws its picture again. Every display-mode change drops it.
    void set_resize_redraw(std::function<void()> redraw) { resize_redraw_ = std::move(redraw); }
    bool has_resize_redraw() const { return static_cast<bool>(resize_redraw_); }
    std::uint8_t shift_state() const { return last_shift_; }  // of the key read last
    std::int64_t elapsed_ms() const { return backend_->now_ms() - start_ms_; }

private:
    void take(const Event& ev);
    bool too_small() const { return display_cols_ < Screen::min_cols || display_rows_ < Screen::min_rows; }

    std::unique_ptr<Backend> backend_;
    Screen screen_;
    InputBuffer input_;
    std::deque<Key> keys_;
    bool closed_ = false;
    static constexpr std::int64_t kAnyTime = std::numeric_limits<std::int64_t>::min() / 2;
    std::int64_t next_step_ = kAnyTime;  // earliest time of the next paced step, in 1/70 ms
    bool awaiting_answer_ = false;
    std::int64_t asked_ms_ = 0;
    int display_cols_ = Screen::min_cols, display_rows_ = Screen::min_rows;  // the display's real size
    Color pending_bg_ = 0, pending_fg_ = 7;
    int video_mode_ = kTextMode;
    std::uint8_t last_shift_ = 0;
    std::int64_t start_ms_ = 0;
    std::function<void()> resize_redraw_;
    bool text_cursor_ = true;  // the text screen's cursor setting while a graphics mode hides it
    std::uint64_t graphics_start_ = 0;
    bool palette_loaded_ = false;  // since the graphics mode was set
};

std::int16_t _setvideomode(std::int16_t mode);  // 0 when the display cannot show the mode
std::int32_t _setbkcolor(std::int32_t color);
std::int16_t _settextcolor(std::int16_t color);
std::int16_t _displaycursor(std::int16_t on);
void _clearscreen(std::int16_t area);
void _outtext(const char* text);

// Output at the cursor.
[[gnu::format(printf, 1, 2)]] int printf(const char* format, ...);
int puts(const char* text);

// Formatted reads of buffered standard input. The format must match the destination's type,
// which the compiler checks.
template <class T>
struct ScanFormat {
    const char* text;
    consteval ScanFormat(const char* f) : text(f) {
        if (!matches(f)) throw "scanf format does not match its destination";
    }
    static consteval bool matches(const char* f) {
        std::string_view want = std::is_same_v<T, std::int16_t> ? "%d"
                              : std::is_same_v<T, float>        ? "%f"
                              : std::is_same_v<T, double>       ? "%lf"
                                                                : "%s";
        return std::string_view(f) == want;
    }
};
int scanf(ScanFormat<std::int16_t>, std::int16_t* value);
int scanf(ScanFormat<float>, float* value);
int scanf(ScanFormat<double>, double* value);
int scan_word(char* field, std::size_t size);
template <std::size_t N>
int scanf(ScanFormat<char>, char (&field)[N]) { return scan_word(field, N); }

int getchar();  // one character of standard input
void get_line(char* field, std::size_t size);
template <std::size_t N>
char* gets(char (&field)[N]) { get_line(field, N); return field; }

// Keyboard.
int getch();   // the next key's character code; 0 for a key without one
int getche();  // the same with echo; drops what is left of an earlier typed line
int kbhit();
unsigned _bios_keybrd(unsigned service);
// 'a' to 'z' become 'A' to 'Z'; every other code is unchanged, whatever the locale (in a Turkish
// one the library's toupper leaves 'i' as it is).
int toupper(int c);

// Clock and calendar.
std::int32_t clock();                 // milliseconds since the program started
std::int64_t time(std::int64_t* t);   // seconds since 1970
const char* ctime(const std::int64_t* t);  // "Www Mmm dd hh:mm:ss yyyy\n" in local time

[[noreturn]] void exit(int status);

}  // namespace nimbo
