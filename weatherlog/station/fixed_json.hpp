// A fixed-point figure as a JSON number: whole units as an integer, tenths and hundredths as a
// decimal.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>

namespace nimbo::station {

inline nlohmann::ordered_json fixed_json(std::int64_t units, int places) {
    double scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    return places == 0 ? nlohmann::ordered_json(units) : nlohmann::ordered_json(static_cast<double>(units) / scale);
}

}  // namespace nimbo::station
