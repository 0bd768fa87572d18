// The chart menu: A to E chart the month's highs, lows, humidity, rain and snow; F returns.
#include "charts/charts.hpp"
#include "platform/console.hpp"
#include "platform/menu.hpp"

namespace nimbo {

namespace {

constexpr MenuLine kLines[] = {
    {"\n"},
    {"                        Chart Menu\n"},
    {"               [A]  Chart Monthly Highs.\n"},
    {"               [B]  Chart Monthly Lows.\n"},
    {"               [C]  Chart Monthly Humidity.\n"},
    {"               [D]  Chart Monthly Rain.\n"},
    {"               [E]  Chart Monthly Snow.\n"},
    {"               [F]  Return To Main Menu.\n"},
    {"                     Your Choice..."},
};

constexpr MenuChoice kChoices[] = {
    {'A', chigh},
    {'B', clow},
    {'C', chumid},
    {'D', crain},
    {'E', csnow},
};

}  // namespace

void chart() {
    run_menu(Menu{.background = 1, .text = 7, .cursor = -1 /* as the last screen left it */, .lines = kLines, .choices = kChoices, .leave = 'F'});
}

}  // namespace nimbo
