// The generalized forecaster's ordered rule list: six observations in, one forecast out.
#pragma once
#include <array>

#include "forecast/typed_code.hpp"

namespace nimbo {

struct Observation {
    Code w;    // wind from: 1 north ... 8 north-west, 9 no wind
    float bp;  // barometric pressure, inches of mercury; NaN when the reply was not a number
    Code bd;   // barometer: 1 steady, 2 rising fast, 3 slowly rising, 4 falling fast, 5 slowly falling
    Code c;    // cloud: 1 cirrus, 2 cumulonimbus, 3 stratus, 4 nimbostratus, 5 altostratus,
               //        6 altocumulus, 7 cirrostratus, 8 cumulus, 9 no clouds
    Code h;    // relative humidity, percent
    Code t;    // temperature, degrees Fahrenheit
};

// The lines to print, in order; the second is nullptr for a one-line forecast.
using ForecastLines = std::array<const char*, 2>;

// The first rule that holds decides; when none holds, the no-change forecast.
const ForecastLines& stand_forecast(const Observation& o);

}  // namespace nimbo
