// The chart menu: A to E chart the month's highs, lows, humidity, rain and snow; F returns.
#include "charts/charts.hpp"
#include "platform/console.hpp"
#include "platform/tools.hpp"

namespace nimbo {

void chart() {
    signed char ch;
    do {
        _setbkcolor(1);
        _settextcolor(7);
        clr();
        printf("\n");
        printf("                        Chart Menu\n");
        printf("               [A]  Chart Monthly Highs.\n");
        printf("               [B]  Chart Monthly Lows.\n");
        printf("               [C]  Chart Monthly Humidity.\n");
        printf("               [D]  Chart Monthly Rain.\n");
        printf("               [E]  Chart Monthly Snow.\n");
        printf("               [F]  Return To Main Menu.\n");
        printf("                     Your Choice...");
        ch = static_cast<signed char>(toupper(getche()));
        switch (ch) {
        case 'A': chigh(); break;
        case 'B': clow(); break;
        case 'C': chumid(); break;
        case 'D': crain(); break;
        case 'E': csnow(); break;
        default: break;
        }
    } while (ch != 'F');
}

}  // namespace nimbo
