// The unit conversions of the utility menu. Each is worked out in double precision in the order
// written and kept, as the screens show it, in a 32-bit float.
#pragma once

namespace nimbo {

// value kept in 32 bits: the nearest float; beyond the float range, an infinity of its sign.
float single(double value);

float fahrenheit_to_celsius(double innum);  // (innum - 32.0) * 5.0 / 9.0
float celsius_to_fahrenheit(double innum);  // innum * 9 / 5 + 32
float centimeters_to_inches(double innum);  // innum * 0.3937
float inches_to_centimeters(double innum);  // innum * 2.54

}  // namespace nimbo
