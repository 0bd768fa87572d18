// The comfort indices of the utility menu, in the user's units: degrees Fahrenheit, miles per
// hour, percent relative humidity. Double precision throughout, in the order written.
#pragma once

namespace nimbo {

// Wind chill index for skin at 33 degrees Celsius: t in degrees F, v in miles per hour.
// Not a number when v is negative (no square root).
double chill_index(double t, double v);
// The wind chill temperature for air at t1 degrees F with index h: the air temperature itself
// below an index of 506.784 (or with no index at all), else 50 - (h - 506.784) / 12.3 rounded to
// the nearest whole degree, halves up.
double chill_temperature(double t1, double h);
double wind_chill(double t, double v);  // chill_temperature(t, chill_index(t, v))

// Dew point in degrees F for air at t degrees F and dprh percent relative humidity.
double dew_point(double t, double dprh);

// Temperature-humidity index for t degrees F at h percent: (0.8 + k) * t with k from the
// humidity table.
double thi_coefficient(double h);
double temperature_humidity_index(double t, double h);

}  // namespace nimbo
