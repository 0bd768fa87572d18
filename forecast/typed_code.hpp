// Reading the forecasters' typed numbers.
#pragma once
#include <cstdint>
#include <optional>

namespace nimbo {

// A typed whole number; empty when the reply is not a number, which then counts as outside every
// list of codes.
using Code = std::optional<std::int16_t>;

// One "%d" read. A reply that is not a number stays pending in the input, as the console leaves it.
Code read_code();

}  // namespace nimbo
