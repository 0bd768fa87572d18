/*
 * Turns one console read into a Code, empty unless scanf reports one conversion.
 */
#include "forecast/typed_code.hpp"

#include "platform/console.hpp"

namespace nimbo {

Code read_code() {
    std::int16_t value = 0;
    if (scanf("%d", &value) != 1) return std::nullopt;
    return value;
}

}  // namespace nimbo
