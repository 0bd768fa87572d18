// A winter month for the measuring drivers: highs around freezing and lows well below, some rain
// and snow, all 31 days recorded.
#pragma once
#include <cmath>

#include "weatherlog/month/weather.hpp"

namespace nimbo {

inline void fill_sample_month() {
    reset_month();
    for (int k = 0; k < 31; ++k) {
        double wave = std::sin(k * 0.4);
        cat[k].high = static_cast<std::int16_t>(35 + 12 * wave);
        cat[k].low = static_cast<std::int16_t>(10 + 14 * wave - k % 4);
        cat[k].humidity = static_cast<std::int16_t>(60 + (k * 37) % 40);
        cat[k].rain = static_cast<float>((k * 13) % 7) * 0.15f;
        cat[k].snow = static_cast<float>((k * 5) % 9) * 0.4f;
    }
    top = 31;
}

}  // namespace nimbo
