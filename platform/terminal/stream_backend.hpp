// Scripted use: keys and typed lines come from standard input as one byte stream (a key read takes
// the next byte, a line read the bytes through the next newline), and the screen is written to
// standard output as plain text: what the program prints, the echo of keys and lines, and a form
// feed for every clear. No escape sequences: control characters in the text are made visible.
// The same serves a terminal that cannot place the cursor: its keys are then read one at a time
// without the terminal's echo, and its modes are put back on every way out.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <cstdio>
#include <string>
#include <termios.h>

#include "platform/core/backend.hpp"
#include "platform/terminal/visible_controls.hpp"

namespace nimbo {

class StreamBackend : public Backend {
public:
    // keys_from_terminal: in_fd is a terminal whose own line editing and echo are turned off.
    StreamBackend(int in_fd, std::FILE* out, bool keys_from_terminal = false);
    ~StreamBackend() override;

    // A write to a closed pipe ends the program quietly, with status 1.
    void text_written(std::string_view bytes) override;
    void screen_cleared() override;
    Event poll(int timeout_ms) override;
    void sleep_ms(int ms) override;
    std::int64_t now_ms() override;
    std::int64_t wall_seconds() override;
    int cols() const override { return 80; }
    int rows() const override { return 25; }
    int colors() const override { return 0; }
    bool utf8() const override { return false; }
    void restore() override;

private:
    bool fill(int timeout_ms);  // read more bytes; false when none arrived in time
    void put(std::string_view bytes);
    void flush();
    void take_terminal();

    int in_;
    std::FILE* out_;
    VisibleControls visible_;
    std::string pending_;
    std::size_t pos_ = 0;
    bool eof_ = false;
    bool last_cr_ = false;
    bool out_closed_ = false;
    bool terminal_ = false;  // in_ is a terminal in the modes this backend set
    bool restored_ = false;
};

}  // namespace nimbo
