// The four unit conversions: one number typed, the result kept in 32 bits and shown widened.
#include "calc/calc.hpp"
#include "calc/calc_screen.hpp"
#include "calc/units.hpp"
#include "platform/console.hpp"
#include "platform/tools.hpp"  // clr

namespace nimbo {

namespace {
// One conversion screen; show prints its result line from the typed number and the result. It
// sets no colours: it shows in the utility menu's.
void convert(const char* title, const char* prompt, float (*formula)(double), void (*show)(double, double),
             const char* pause_line) {
    double innum;
    float c;
    clr();
    printf("%s", title);
    printf("%s", prompt);
    if (read_number(innum)) {
        c = formula(innum);
        show(innum, static_cast<double>(c));
    }
    pause(pause_line);
}
}  // namespace

void fahr() {
    convert(" This will Change Fahrenheit to Celcius.\n", " Enter Fahrenheit Number to Convert:\n",
            fahrenheit_to_celsius,
            [](double in, double c) { printf("%7.2lf Fahrenheit is %7.2lf Celcius\n", in, c); }, "  Hit Any Key to Continue\n");
}

void cel() {
    convert(" This will Change Celcius to Fahrenheit\n", " Enter Celcius Number...\n", celsius_to_fahrenheit,
            [](double in, double c) { printf("%7.2lf Celcius is %7.2lf Fahrenheit\n", in, c); }, "  Hit Any Key to Continue\n\n");
}

void cen() {
    convert("      This will Convert Centimeters to Inches.\n", "      Please Enter the Centimeters...\n",
            centimeters_to_inches,
            [](double in, double c) { printf("%7.2lf Centimeters is %7.2lf Inches.\n", in, c); }, "  Hit Any Key to Continue\n\n");
}

void inc() {
    convert("      This will Convert Inches to Centimeters.\n", "     Please Enter the Number of Inches.\n",
            inches_to_centimeters,
            [](double in, double c) { printf("%7.2lf Inches is %7.2lf Centimeters.\n", in, c); }, "  Hit Any Key to Continue.\n");
}

}  // namespace nimbo
