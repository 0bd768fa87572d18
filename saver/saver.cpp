// The screen saver: a notice, then a fan of lines in 255 palette colours drawn once in the
// 256-colour graphics mode and animated only by turning the palette, until a key is pressed. The
// key is left queued for the main menu.
#include "saver/saver.hpp"

#include "platform/console.hpp"
#include "platform/vga/graphics.hpp"
#include "platform/tools.hpp"

namespace nimbo {

std::uint32_t rainbow[512];

void build_rainbow() {
    for (std::int32_t col = 0; col < 64; ++col) {
        auto c = static_cast<std::uint32_t>(col);
        std::uint32_t gray = c + c * 256 + c * 65536;
        std::uint32_t black_blue = gray & 0x3F0000;                 // (0, 0, col)
        std::uint32_t blue_white = gray | 0x3F0000;                 // (col, col, 63)
        std::uint32_t white_red = (gray ^ 0x3F3F3F) | 0x3F;         // (63, 63-col, 63-col)
        std::uint32_t red_black = (gray ^ 0x3F) & 0x3F;             // (63-col, 0, 0)
        auto n = static_cast<std::size_t>(col);
        rainbow[n] = rainbow[n + 256] = black_blue;
        rainbow[n + 64] = rainbow[n + 320] = blue_white;
        rainbow[n + 128] = rainbow[n + 384] = white_red;
        rainbow[n + 192] = rainbow[n + 448] = red_black;
    }
}

void saver() {
    _displaycursor(0);
    clr();
    printf("\n\n\n\n\n");
    printf("                       Hit Any Key to Exit Screen Saver...");
    delay(speed + speed + speed);
    if (!_setvideomode(kVga256)) {
        clr();
        printf("This function requires VGA.\n");
        printf("Hit a Key to Continue.");
        getkey(1);
        return;
    }
    build_rainbow();
    _setvieworg(160, 85);
    std::int16_t i;
    for (i = 0; i < 255; ++i) {
        _setcolor(static_cast<std::int16_t>(255 - i));
        _moveto(i, static_cast<std::int16_t>(i - 255));
        _lineto(static_cast<std::int16_t>(-i), static_cast<std::int16_t>(255 - i));
        _moveto(static_cast<std::int16_t>(-i), static_cast<std::int16_t>(i - 255));
        _lineto(i, static_cast<std::int16_t>(255 - i));
        _ellipse(kOutline, i, i, i, i);  // a single point: draws nothing
    }
    i = 0;
    while (!kbhit()) {
        _remapallpalette(&rainbow[i]);
        i = static_cast<std::int16_t>((i + 21) % 256);
    }
    _setvideomode(kTextMode);
}

}  // namespace nimbo
