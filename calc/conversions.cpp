// The four unit conversions: one number typed, the result kept in 32 bits and shown widened.
#include "calc/calc.hpp"
#include "calc/calc_screen.hpp"
#include "calc/units.hpp"
#include "platform/console.hpp"
#include "shell/tools.hpp"  // clr

namespace nimbo {

namespace {
// Clears the screen, shows the title and prompt, reads innum and, when it is a number, returns
// the converted value in c for the caller's result line. The screen keeps the menu's colours.
bool ask(const char* title, const char* prompt, float (*formula)(double), double& innum, float& c) {
    clr();
    printf("%s", title);
    printf("%s", prompt);
    if (!read_number(innum)) return false;
    c = formula(innum);
    return true;
}
}  // namespace

void fahr() {
    double innum;
    float c;
    if (ask(" This will Change Fahrenheit to Celcius.\n", " Enter Fahrenheit Number to Convert:\n",
            fahrenheit_to_celsius, innum, c))
        printf("%7.2lf Fahrenheit is %7.2lf Celcius\n", innum, static_cast<double>(c));
    pause("  Hit Any Key to Continue\n");
}

void cel() {
    double innum;
    float c;
    if (ask(" This will Change Celcius to Fahrenheit\n", " Enter Celcius Number...\n", celsius_to_fahrenheit,
            innum, c))
        printf("%7.2lf Celcius is %7.2lf Fahrenheit\n", innum, static_cast<double>(c));
    pause("  Hit Any Key to Continue\n\n");
}

void cen() {
    double innum;
    float c;
    if (ask("      This will Convert Centimeters to Inches.\n", "      Please Enter the Centimeters...\n",
            centimeters_to_inches, innum, c))
        printf("%7.2lf Centimeters is %7.2lf Inches.\n", innum, static_cast<double>(c));
    pause("  Hit Any Key to Continue\n\n");
}

void inc() {
    double innum;
    float c;
    if (ask("      This will Convert Inches to Centimeters.\n", "     Please Enter the Number of Inches.\n",
            inches_to_centimeters, innum, c))
        printf("%7.2lf Inches is %7.2lf Centimeters.\n", innum, static_cast<double>(c));
    pause("  Hit Any Key to Continue.\n");
}

}  // namespace nimbo
