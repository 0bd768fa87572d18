/*
 * Runs a menu described as data, redrawing it in full before each key is read.
 */
#include "platform/menu.hpp"

#include "platform/console.hpp"
#include "platform/tools.hpp"

namespace nimbo {

void run_menu(const Menu& menu) {
    char ch;
    do {
        _setbkcolor(menu.background);
        _settextcolor(menu.text);
        if (menu.cursor >= 0) _displaycursor(static_cast<std::int16_t>(menu.cursor));
        clr();
        for (const MenuLine& line : menu.lines) {
            if (line.show) line.show();
            else printf("%s", line.text);
        }
        ch = static_cast<char>(toupper(getche()));
        for (const MenuChoice& choice : menu.choices)
            if (choice.letter == ch) {
                // The leaving letter is tested after this, so a choice with that same letter still
                // runs once before the menu ends.
                choice.action();
                break;
            }
    } while (ch != menu.leave);
}

}  // namespace nimbo
