// The columns a month's records have outside the program (exported and imported tables): one
// per field, in field order, each with its name and how its value is written.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "weatherlog/weather.hpp"

namespace nimbo {

struct Column {
    enum Kind { text, whole, real };
    std::string_view name;
    Kind kind;
    std::span<char> (*chars)(weather&);    // text: the whole field
    std::int16_t* (*number)(weather&);     // whole
    float* (*fraction)(weather&);          // real
};

namespace column_detail {
template <auto M>
std::span<char> chars(weather& w) { return w.*M; }
template <auto M>
std::int16_t* number(weather& w) { return &(w.*M); }
template <auto M>
float* fraction(weather& w) { return &(w.*M); }
template <auto M>
constexpr Column text(std::string_view name) { return {name, Column::text, chars<M>, nullptr, nullptr}; }
template <auto M>
constexpr Column whole(std::string_view name) { return {name, Column::whole, nullptr, number<M>, nullptr}; }
template <auto M>
constexpr Column real(std::string_view name) { return {name, Column::real, nullptr, nullptr, fraction<M>}; }
}  // namespace column_detail

inline constexpr std::array<Column, 13> kColumns = {
    column_detail::text<&weather::date>("date"),
    column_detail::whole<&weather::high>("high"),
    column_detail::whole<&weather::low>("low"),
    column_detail::real<&weather::bar>("barometer"),
    column_detail::text<&weather::dir>("tendency"),
    column_detail::text<&weather::wind>("wind"),
    column_detail::whole<&weather::speed>("speed"),
    column_detail::text<&weather::cloud>("cloud"),
    column_detail::whole<&weather::cover>("cover"),
    column_detail::real<&weather::rain>("rain"),
    column_detail::real<&weather::snow>("snow"),
    column_detail::whole<&weather::humidity>("humidity"),
    column_detail::text<&weather::comm>("comment"),
};

}  // namespace nimbo
