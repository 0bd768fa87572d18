// The utility menu: A to D unit conversions, E to G comfort indices, H the database menu, I back.
#include "calc/calc.hpp"
#include "platform/console.hpp"
#include "platform/menu.hpp"
#include "weatherlog/database.hpp"

namespace nimbo {

namespace {

constexpr MenuLine kLines[] = {
    {"\n"},
    {"\t\t            Utility Menu\n\n"},
    {"\t\t     [A] Fahrenheit to Celcius.\n"},
    {"\t\t     [B] Celcius to Fahrenheit.\n"},
    {"\t\t     [C] Centimeters to Inches.\n"},
    {"\t\t     [D] Inches to Centimeters.\n"},
    {"\t\t     [E] Wind Chill.\n"},
    {"\t\t     [F] Dew Point.\n"},
    {"\t\t     [G] Temperature Humidity Index.\n"},
    {"\t\t     [H] DataBase Menu.\n"},
    {"\t\t     [I] Main Menu.\n\n"},
    {"\t\t         Your Choice..."},
};

constexpr MenuChoice kChoices[] = {
    {'A', fahr},
    {'B', cel},
    {'C', cen},
    {'D', inc},
    {'E', chill},
    {'F', dew},
    {'G', thix},
    {'H', database},
};

}  // namespace

void conv() {
    run_menu(Menu{.background = 0, .text = 9, .cursor = -1 /* as the last screen left it */, .lines = kLines, .choices = kChoices, .leave = 'I'});
}

}  // namespace nimbo
