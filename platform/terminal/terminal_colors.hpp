// How the screen model's colours show on a terminal: PC colours to the terminal's own numbering,
// palette entries as they are, direct colours to the nearest entry the terminal has.
#pragma once
#ifndef NIMBO_BACKENDS
#error "backend headers are for the program's entry point and the tests only"
#endif
#include <cstdint>

#include "platform/core/screen.hpp"

namespace nimbo {

struct TerminalColor {
    int color = -1;     // terminal colour number; -1 on a terminal without colours
    bool bold = false;  // bright text on an 8-colour terminal
};

// On a terminal with `colors` colours (0: none, 8, 16, 256 or more).
TerminalColor terminal_fg(Color c, int colors);
int terminal_bg(Color c, int colors);

// c in the form the terminal draws without a search: on a terminal with 256 colours a direct
// colour becomes the palette entry it shows as; every other colour is returned as it is.
Color terminal_palette_color(Color c, int colors);

// The xterm colour nearest to r,g,b: from the 6x6x6 cube and grey ramp (16..255) when the terminal
// has 256 colours, else from its first `colors` standard colours.
int nearest_xterm_color(unsigned r, unsigned g, unsigned b, int colors);

}  // namespace nimbo
