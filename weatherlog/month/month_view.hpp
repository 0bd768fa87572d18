// Safe reads of the loaded month for the screens that show it: the records in use, a text field
// as the text to show, and the exact-date test. A month file may hold any bytes, so a count
// outside 0..32 or a text field without its zero byte never leads a read past the month.
#pragma once
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/cp437.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

// The first `top` slots of `cat`, with the count held to 0..32.
inline std::span<weather> days_in_use() {
    std::size_t n = top < 0 ? 0 : top > kSlots ? kSlots : static_cast<std::size_t>(top);
    return std::span<weather>(cat, n);
}

// The bytes of a field up to its zero byte, or the whole field when it has none.
template <std::size_t N>
std::string_view field_bytes(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

// A field's text as it is shown: UTF-8, with old code page 437 bytes and controls as their
// characters. The stored bytes stay as they are.
template <std::size_t N>
std::string field_text(const char (&field)[N]) {
    return shown_text(field_bytes(field));
}

// A typed date word matches a record when the texts are equal byte for byte.
inline bool same_date(const char* word, const weather& day) {
    return std::strncmp(word, day.date, sizeof day.date) == 0;
}

}  // namespace nimbo
