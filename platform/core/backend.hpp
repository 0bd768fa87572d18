// What a display and keyboard backend provides to the console: presenting the screen model,
// delivering key presses and resizes, time, and what the display can show. The terminal, plain
// streams and the in-memory test backend implement it.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/bitmap_font.hpp"
#include "platform/core/picture.hpp"
#include "platform/core/keys.hpp"
#include "platform/core/screen.hpp"

namespace nimbo {

// Answer: the display has answered a request_answer().
enum class EventKind { None, Key, Resize, Closed, Answer };

struct Event {
    EventKind kind = EventKind::None;
    Key key{};
    int cols = 0, rows = 0;  // for Resize
};

using PaletteRgb = std::array<std::uint32_t, 256>;  // 0xRRGGBB per entry

class Backend {
public:
    virtual ~Backend() = default;

    // Show the screen model. Backends without a screen ignore it.
    virtual void present(const Screen&) {}
    // Plain-output backends write the program's text as it is printed and a form feed per clear.
    virtual void text_written(std::string_view) {}
    virtual void screen_cleared() {}

    // Wait up to timeout_ms (negative: no limit) for the next key press or resize. Closed when the
    // input has ended; None when the time ran out.
    virtual Event poll(int timeout_ms) = 0;
    virtual void sleep_ms(int ms) = 0;
    virtual std::int64_t now_ms() = 0;       // monotonic milliseconds
    virtual std::int64_t wall_seconds() = 0;  // calendar time, seconds since 1970

    // Initial size of the screen model and what the display can show.
    virtual int cols() const = 0;
    virtual int rows() const = 0;
    virtual int colors() const = 0;  // 0: plain text without colours
    virtual bool utf8() const = 0;

    // Ask the display to answer once it has taken in everything sent before it (a terminal answers
    // requests in order); false where it cannot be asked. The answer comes from poll as Answer.
    virtual bool request_answer() { return false; }
    // The colour the display shows for c, in the form it draws fastest: a direct colour becomes the
    // display's own nearest entry where it has no direct colours.
    virtual Color display_color(Color c) const { return c; }

    // Where the display shows pictures of pixels over its cells: the pixels of its whole screen
    // and the font a chart's text is written in. No width (and no font) where it shows cells only.
    struct Pixels {
        int width = 0, height = 0;
        const BitmapFont* font = nullptr;
    };
    virtual Pixels pixels() { return {}; }
    // Show the picture over the whole screen, with the next present; false where it cannot.
    virtual bool show_picture(const Picture&) { return false; }
    // Take a picture shown off the screen: the next present draws every cell anew.
    virtual void drop_picture() {}

    // Redefine the display's 256-entry palette; false where the display cannot.
    virtual bool load_palette(const PaletteRgb&) { return false; }
    // Put the display's palette back as it was.
    virtual void reset_palette() {}
    // Give the terminal back exactly as it was before the program started.
    virtual void restore() {}
};

}  // namespace nimbo
