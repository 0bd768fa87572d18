// The program on a real terminal, through the terminal library (ncursesw): it presents the
// screen model with the terminal's own colours and escape sequences, reads keys and maps them to
// PC key presses, follows the window's size, redefines the palette where the terminal lets it,
// and gives the terminal back as it found it on every way out.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.hpp"
#include "platform/key_decoder.hpp"
#include "platform/terminal/pixel_detect.hpp"
#include "platform/shown_cells.hpp"
#include "platform/terminal/terminal_colors.hpp"

struct screen;  // the terminal library's SCREEN

namespace nimbo {
struct Look;  // what the terminal library is given for a cell
}

namespace nimbo {

class TerminalBackend : public Backend {
public:
    // The terminal on in_fd/out_fd (standard input and output); nullptr, with the reason in
    // *why_not, when TERM is unset, unknown to the terminal library or names a terminal that
    // cannot place the cursor.
    static std::unique_ptr<TerminalBackend> open(std::string* why_not = nullptr);
    ~TerminalBackend() override;

    void present(const Screen&) override;
    Event poll(int timeout_ms) override;
    void sleep_ms(int ms) override;
    std::int64_t now_ms() override;
    std::int64_t wall_seconds() override;
    int cols() const override;
    int rows() const override;
    int colors() const override { return colors_; }
    bool utf8() const override { return utf8_; }
    Color display_color(Color c) const override { return terminal_palette_color(c, colors_); }
    // Pictures of pixels as sixel graphics, where the terminal says it shows them
    // (terminal_pixels.cpp).
    Pixels pixels() override;
    bool show_picture(const Picture&) override;
    void drop_picture() override;
    bool load_palette(const PaletteRgb&) override;
    bool request_answer() override;
    void reset_palette() override;
    void restore() override;

    // Sends a request to the terminal and waits up to timeout_ms for its answer with the final
    // byte `final` (see Reply); keys that arrive meanwhile stay queued for poll, other answers
    // are dropped. A cursor-position request ('R') makes the decoder await its report.
    std::optional<Reply> query(std::string_view request, char final, int timeout_ms);
    // Answers that came without a query, in order.
    std::optional<Reply> next_reply() { return decoder_.next_reply(); }

private:
    TerminalBackend() = default;
    bool start(std::string& why_not);
    void bind_run_time_keys();
    void emit(std::string_view bytes);  // control bytes, after what the library has buffered
    Event resized();
    // Waits up to wait_ms (negative: no limit) for input or a signal, and feeds what it reads to
    // the decoder; false when the time ran out with nothing read.
    bool read_input(int wait_ms);
    void draw_notice();
    // Pictures: the device attributes request at start-up, taking its answer (waiting for it up
    // to its deadline when wait is set), and the window's size in pixels.
    void ask_for_pixels();
    void take_pixel_answer(bool wait);
    std::optional<PixelSize> window_pixels();
    int pair_for(int fg, int bg);
    Look look(const Cell&);
    // Clear the whole terminal to the plan's blank and tell the library so; cells equal to it
    // need not be drawn. whole_window: the library's screens are reset whole, not only the rows
    // the plan names.
    void clear_to(const FramePlan& plan, bool whole_window);
    void bring_up_to_date(int row);
    int clear_cost() const;

    ::screen* term_ = nullptr;
    int in_fd_ = 0, out_fd_ = 1;
    int colors_ = 0;
    bool utf8_ = false;
    bool xterm_ = false;
    bool tmux_ = false;
    bool restored_ = false;
    int answers_due_ = 0;  // device attributes asked for by request_answer(), not yet answered
    bool palette_changed_ = false;
    bool closed_ = false;
    // What the terminal shows: the model's version, its size, and whether it must be drawn anew.
    std::uint64_t drawn_version_ = ~std::uint64_t{0};
    int drawn_cols_ = -1, drawn_rows_ = -1;
    bool redraw_ = true;
    int cursor_shown_ = -1;
    int last_fg_ = -2, last_bg_ = -2, last_pair_ = 0;
    // How a clear can fill the terminal with a colour: not at all (blanks are written out), by
    // the terminal's own erase in the current background, or, inside tmux, whose description
    // lacks that though it does erase so, by repeating a blank along each row, which leaves
    // every cell with its colours as if it had been written.
    enum class Clearing { Blanks, Erase, Repeat };
    Clearing clearing_ = Clearing::Blanks;
    bool background_set_ = false;  // the library's background is the last clear's blank
    // Rows of the library's drawing window that still hold what they showed before the last
    // clear (it only passes on what is drawn into it, so they are brought up to that clear's
    // blank when a frame draws into them).
    std::vector<char> stale_rows_;
    Cell stale_fill_;
    ShownCells shown_;
    KeyDecoder decoder_;
    std::string palette_reset_;
    // Pictures of pixels.
    std::string chart_override_;
    bool multiplexer_ = false;
    std::optional<ChartDisplay> chart_display_;  // settled, or answered, or timed out
    std::int64_t attributes_deadline_ = 0;
    std::optional<std::optional<PixelSize>> window_pixels_;  // measured since the last resize
    std::optional<PixelSize> graphics_limit_;  // the largest picture now; 0 where the terminal tells none
    std::optional<BitmapFont> font_;
    int font_cell_w_ = 0, font_cell_h_ = 0;
    std::string picture_;  // sixel bytes for the next present
    bool picture_shown_ = false;
};

}  // namespace nimbo
