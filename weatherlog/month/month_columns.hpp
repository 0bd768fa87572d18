// The columns a month's records have outside the program (exported and imported tables): one
// per field of the record table, in field order, each with its name and how its value is written.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>

#include "weatherlog/month/record_fields.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

struct RecordColumn {
    using Kind = FieldKind;
    static constexpr Kind text = FieldKind::text, whole = FieldKind::whole, real = FieldKind::real;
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
constexpr RecordColumn column(const RecordField<M>& f) {
    if constexpr (RecordField<M>::kind == FieldKind::text) return {f.name, f.kind, chars<M>, nullptr, nullptr};
    else if constexpr (RecordField<M>::kind == FieldKind::whole) return {f.name, f.kind, nullptr, number<M>, nullptr};
    else return {f.name, f.kind, nullptr, nullptr, fraction<M>};
}
}  // namespace column_detail

inline constexpr std::array<RecordColumn, kRecordFieldCount> kColumns =
    std::apply([](const auto&... f) { return std::array<RecordColumn, kRecordFieldCount>{column_detail::column(f)...}; },
               kRecordFields);

}  // namespace nimbo
