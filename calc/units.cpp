#include "calc/units.hpp"

#include <cmath>
#include <limits>

namespace nimbo {

float single(double value) {
    constexpr double largest = std::numeric_limits<float>::max();  // 0x1.fffffep+127
    // Halfway from the largest float to 2^128: from here on rounding to nearest gives infinity.
    // (Converting a double beyond the float range straight to float is not defined in C++.)
    constexpr double overflow = 0x1.ffffffp+127;
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(value) >= overflow)
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    if (std::fabs(value) > largest) return static_cast<float>(std::copysign(largest, value));
    return static_cast<float>(value);
}

float fahrenheit_to_celsius(double innum) { return single((innum - 32.0) * 5.0 / 9.0); }
float celsius_to_fahrenheit(double innum) { return single(innum * 9 / 5 + 32); }
float centimeters_to_inches(double innum) { return single(innum * 0.3937); }
float inches_to_centimeters(double innum) { return single(innum * 2.54); }

}  // namespace nimbo
