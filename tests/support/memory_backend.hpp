// A backend without a terminal, for tests: keys and typed lines are queued beforehand, the clock
// is simulated (pauses take no real time), and what the program showed is read from the screen.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <deque>
#include <string_view>
#include <vector>

#include "platform/core/backend.hpp"

namespace nimbo {

class MemoryBackend : public Backend {
public:
    struct Options {
        int cols = 80;
        int rows = 25;
        int colors = 256;
        bool utf8 = true;
        bool palette = true;  // can redefine its palette
        int answer_ms = 0;    // how long it takes to answer a request; negative: it never does
        // Shows pictures of pixels, cell_w x cell_h pixels to a cell, with this font.
        int cell_w = 0, cell_h = 0;
        const BitmapFont* font = nullptr;
    };
    MemoryBackend() : MemoryBackend(Options{}) {}
    explicit MemoryBackend(Options o) : opt_(o) {}

    // Each byte is one key press; '\n' is Enter.
    void type(std::string_view bytes);
    void press(Key key);
    // A key press that arrives only after the program has looked for keys `polls` more times.
    void press_later(int polls, Key key);
    // A key press at clock time ms (after the keys queued before it).
    void press_at(std::int64_t ms, Key key);
    void resize_to(int cols, int rows, std::int64_t at_ms = 0);  // not before clock time at_ms

    Event poll(int timeout_ms) override;
    void sleep_ms(int ms) override { now_ += ms; }
    std::int64_t now_ms() override { return now_; }
    std::int64_t wall_seconds() override { return wall; }
    int cols() const override { return opt_.cols; }
    int rows() const override { return opt_.rows; }
    int colors() const override { return opt_.colors; }
    bool utf8() const override { return opt_.utf8; }
    bool load_palette(const PaletteRgb& p) override;
    void reset_palette() override { ++palette_resets; }
    bool request_answer() override;
    Pixels pixels() override;
    bool show_picture(const Picture& p) override;
    void drop_picture() override;
    // Keeps the presents of a changed screen, which are what a terminal would have to draw.
    void present(const Screen& s) override {
        if (s.version() == presented_version_) return;
        presented_version_ = s.version();
        presents.push_back(now_);
    }

    std::int64_t wall = 1'700'000'000;  // a fixed calendar time
    std::vector<PaletteRgb> palettes;   // every palette loaded, in order
    std::vector<std::int64_t> palette_ms;  // and the clock time of each load
    int palette_resets = 0;
    std::vector<Picture> pictures;  // every picture shown, in order
    bool picture_shown = false;     // the last one is still on the screen
    std::vector<std::int64_t> presents;  // clock time of each present of a changed screen
    int requests = 0;                    // requests to answer
    std::size_t pending_events() const { return events_.size(); }

private:
    struct Queued {
        int polls_left;
        std::int64_t at;  // not before this clock time
        Event event;
    };
    Options opt_;
    int cols_now_ = opt_.cols, rows_now_ = opt_.rows;
    std::uint64_t presented_version_ = ~std::uint64_t{0};
    std::int64_t now_ = 0;
    std::deque<Queued> events_;
    std::deque<std::int64_t> answers_;  // when each answer comes
};

}  // namespace nimbo
