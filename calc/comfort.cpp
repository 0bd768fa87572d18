// The comfort calculators: wind chill, dew point and the temperature-humidity index. Each asks for
// two numbers; when a reply is not a number it asks nothing more and shows no result.
#include "calc/calc.hpp"
#include "calc/calc_screen.hpp"
#include "calc/indices.hpp"
#include "platform/console.hpp"
#include "platform/tools.hpp"  // clr

namespace nimbo {

namespace {
// Reads the first number; then shows the second prompt and reads the second. False as soon as a
// reply is not a number.
bool read_two(double& first, const char* second_prompt, double& second) {
    if (!read_number(first)) return false;
    printf("%s", second_prompt);
    return read_number(second);
}
}  // namespace

void chill() {
    double t, v;
    clr();
    printf("This will show Wind Chill Temperature.\n");
    printf("Enter Current Temperature in Degrees F.\n");
    if (read_two(t, "Enter Wind Speed in M.P.H.\n", v)) printf("Wind chill Temperature is %7.2lf\n", wind_chill(t, v));
    pause("Hit Any Key to Continue.\n");
}

void dew() {
    double t, dprh;
    clr();
    printf("Dew Point Calculator.\n");
    printf("Enter Temperature in Degrees F.\n");
    if (read_two(t, "Enter Relitive Humidity.\n", dprh)) printf("The Dew Point is %7.2lf\n", dew_point(t, dprh));
    pause("Hit Any Key to Continue.\n");
}

void thix() {
    double t, h;
    clr();
    printf("This Will Calculate the Effective Temperature.\n");
    printf("This is NOT the FEELS LIKE TEMPERATURE...\n");
    printf("Enter the Temperature in Degrees F\n");
    if (read_two(t, "Enter the Relitive Humidity.\n", h)) {
        printf("The Temperature Humidity Index is %7.2lf\n\n", temperature_humidity_index(t, h));
        // The same advice whatever the index.
        printf("Reading in the range of 70 is where few people will\n");
        printf("feel uncomfortable.\n");
        printf("Readings in the range of over 75 about 1/2 of the people\n");
        printf(" will feel uncomfortable.\n");
        printf("Readings of over 79 most all people will feel uncomfortable.\n");
        printf("Readings of over 84 will effect work efficiency, and readings\n");
        printf("Over 92 are EXTREME DANGER and Heat Exhaustion or Stroke.\n\n");
    }
    pause("            Hit Any Key to Continue.\n");
}

}  // namespace nimbo
