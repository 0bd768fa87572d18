// Menus as data: the colours, the cursor, the lines shown, which letter runs what, and the letter
// that leaves. One runner shows a menu, reads one key (upper-cased, echoed), runs the choice and
// shows the menu again, until the leaving letter.
#pragma once
#include <cstdint>
#include <span>

namespace nimbo {

struct MenuLine {
    const char* text = nullptr;  // shown as it is
    void (*show)() = nullptr;    // or a line made each time the menu is shown
};

struct MenuChoice {
    char letter;
    void (*action)();
};

struct Menu {
    std::int32_t background;
    std::int16_t text;
    int cursor;  // 1 shown, 0 hidden, -1 as the last screen left it
    std::span<const MenuLine> lines;
    std::span<const MenuChoice> choices;
    char leave;
};

void run_menu(const Menu& menu);

}  // namespace nimbo
