// The localized forecasts: for each of six cloud types and eight wind directions, one wording
// for May to October and one for November to April.
#pragma once
#include <cstdint>

namespace nimbo {

struct LocalForecast {
    std::int16_t cloud;  // 1 cirrus ... 6 nimbostratus
    std::int16_t wind;   // where the wind comes from: 1 north ... 8 north-west
    const char* summer;  // May to October, a whole line
    const char* winter;  // November to April, a whole line
};

// Cloud answer for a clear sky or less than 30 percent cover: no table lookup.
constexpr std::int16_t kClearSky = 7;

// The row for these codes; nullptr when either code is outside its list.
const LocalForecast* local_forecast(std::int16_t cloud, std::int16_t wind);

}  // namespace nimbo
