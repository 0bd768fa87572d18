// The program on a real terminal, described by the terminal library's database (terminfo): it
// presents the screen model with the terminal's own colours and escape sequences, writing only
// what changed, reads keys and maps them to PC key presses, follows the window's size, redefines
// the palette where the terminal lets it, and gives the terminal back as it found it on every way
// out.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/backend.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/shown_cells.hpp"
#include "platform/terminal/frame_writer.hpp"
#include "platform/terminal/palette_sequence.hpp"
#include "platform/terminal/pixel_detect.hpp"
#include "platform/terminal/terminal_colors.hpp"

namespace nimbo {

class TerminalBackend : public Backend {
public:
    // The terminal on in_fd/out_fd (standard input and output); nullptr, with the reason in
    // *why_not, when TERM is unset, unknown to the terminal library or names a terminal that
    // cannot place the cursor. With draw_colors false the screen is drawn as on a terminal
    // without colours, whatever the description says (TerminalCaps::colors 0).
    static std::unique_ptr<TerminalBackend> open(std::string* why_not = nullptr, bool draw_colors = true);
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
    // byte `final` (see TerminalAnswer); keys that arrive meanwhile stay queued for poll, other
    // answers are dropped. A cursor-position request ('R') makes the decoder await its report.
    std::optional<TerminalAnswer> query(std::string_view request, char final, int timeout_ms);
    // Answers that came without a query, in order.
    std::optional<TerminalAnswer> next_answer() { return decoder_.next_answer(); }

private:
    TerminalBackend() = default;
    bool start(std::string& why_not, bool draw_colors);
    void bind_run_time_keys();
    // The terminal's modes for the program (characters one at a time, no echo, signals kept), and
    // the bytes that take the display (alternate screen, keypad; first_time: xterm's settings
    // saved first).
    void take_terminal(bool first_time);
    void emit(std::string_view bytes);  // control bytes, after what is pending, to the terminal
    void flush();  // what is pending, to the terminal
    void read_size();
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
    Ink ink(const Cell&) const;
    // What the terminal shows of the cells' colours, from ink().
    CellLook cell_look() const;
    int clear_cost() const;

    int in_fd_ = 0, out_fd_ = 1;
    int cols_ = 0, rows_ = 0;
    int colors_ = 0;
    bool utf8_ = false;
    bool xterm_ = false;
    bool tmux_ = false;
    bool can_change_colors_ = false;  // the description redefines palette entries (initc_)
    bool restored_ = false;
    int answers_due_ = 0;  // device attributes asked for by request_answer(), not yet answered
    bool palette_changed_ = false;
    bool closed_ = false;
    // What the terminal shows: the model's version, its size, and whether it must be drawn anew.
    std::uint64_t drawn_version_ = ~std::uint64_t{0};
    int drawn_cols_ = -1, drawn_rows_ = -1;
    bool redraw_ = true;
    // A clear fills the terminal with the current background (the description says so, or the
    // terminal is tmux, whose description does not, though it does); else blanks are written.
    bool erases_in_color_ = false;
    FrameWriter writer_;
    std::vector<FrameWriter::Drawn> drawn_;  // one run's cells, for the writer
    std::string enter_, initc_;
    PaletteSequence palette_sequence_;
    std::string pending_;  // bytes for the terminal that go with the next write
    bool reset_pending_ = false;  // pending_ holds the palette's reset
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
    int font_text_h_ = 0;   // the text height font_ was looked up for
    int cell_height_ = 0;   // the terminal's character cell in pixels, from the window's size
    std::string picture_;  // sixel bytes for the next present
    bool picture_shown_ = false;
};

}  // namespace nimbo
