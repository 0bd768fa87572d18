#include "calc/indices.hpp"

#include <cmath>

namespace nimbo {

namespace {
constexpr double kFiveNinths = 5.0 / 9.0;
constexpr double kChillAnchor = 506.784;  // the index at which the wind chill temperature is 50 F
}  // namespace

double chill_index(double t, double v) {
    v = v * 1609.35 / 3600;             // metres per second
    double tc = 33 - (t - 32) * kFiveNinths;  // skin less air, degrees Celsius
    return (std::sqrt(v) * 10 + 10.45 - v) * tc;
}

double chill_temperature(double t1, double h) {
    double x = h - kChillAnchor;
    // Written so that a missing index (a negative wind speed has no square root) also keeps the
    // air temperature rather than showing "nan".
    if (!(x >= 0)) return t1;
    double x1 = 50 - x / 12.3;
    return std::floor((x1 * 10 + 5) / 10);
}

double wind_chill(double t, double v) { return chill_temperature(t, chill_index(t, v)); }

double dew_point(double t, double dprh) {
    t = (t - 32) * kFiveNinths;  // degrees Celsius
    double x = 1 - dprh / 100;
    // The three-term approximation; at 100 percent x is 0 and the dew point is the temperature.
    double td = t - (0.114 * t + 14.55) * x - std::pow((0.007 * t + 2.5) * x, 3) -
                (0.117 * t + 15.9) * std::pow(x, 14);
    return td * 9.0 / 5.0 + 32;
}

double thi_coefficient(double h) {
    if (h > 94) return 0.195;
    if (h > 89 && h < 95) return 0.18;
    if (h > 79 && h < 90) return 0.1667;
    if (h > 69 && h < 80) return 0.145;
    if (h > 59 && h < 70) return 0.1233;
    return 0.085;  // below 60
}

double temperature_humidity_index(double t, double h) {
    double a = t * thi_coefficient(h) - 15;
    return t * 0.8 + 15 + a;
}

}  // namespace nimbo
