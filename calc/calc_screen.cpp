/*
 * Thin wrappers over scanf, printf and getkey, with which the calculators read numbers and hold
 * their results on screen.
 */
#include "calc/calc_screen.hpp"

#include "platform/console.hpp"
#include "platform/tools.hpp"

namespace nimbo {

bool read_number(double& value) {
    if (scanf("%lf", &value) == 1) return true;
    printf("That is not a number.\n");
    return false;
}

void pause(const char* line) {
    printf("%s", line);
    getkey(1);
}

}  // namespace nimbo
