// The fields of a record, once: the member that holds each, where it lies in a month file's slot,
// the name its column has outside the program, and what kind of value it is. The month file's
// coding, its layout checks and the exported and imported columns all follow this table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "weatherlog/month/weather.hpp"

namespace nimbo {

enum class FieldKind { text, whole, real };

template <auto Member>
struct RecordField {
    using Value = std::remove_reference_t<decltype(std::declval<weather&>().*Member)>;
    static constexpr auto member = Member;
    static constexpr FieldKind kind = std::is_array_v<Value>                      ? FieldKind::text
                                      : std::is_same_v<Value, std::int16_t>      ? FieldKind::whole
                                                                                 : FieldKind::real;
    static_assert(std::is_same_v<Value, std::int16_t> || std::is_same_v<Value, float> ||
                  std::is_same_v<std::remove_extent_t<Value>, char>);

    std::size_t offset;  // in the slot, in bytes
    std::size_t size;    // in the slot, in bytes
    std::string_view name;
};

namespace record_field_detail {
template <auto Member>
constexpr RecordField<Member> field(std::size_t offset, std::size_t size, std::string_view name) {
    return {offset, size, name};
}
}  // namespace record_field_detail

// In slot order: each field follows the one before with no gap.
inline constexpr std::tuple kRecordFields = {
    record_field_detail::field<&weather::date>(0, 10, "date"),
    record_field_detail::field<&weather::high>(10, 2, "high"),
    record_field_detail::field<&weather::low>(12, 2, "low"),
    record_field_detail::field<&weather::bar>(14, 4, "barometer"),
    record_field_detail::field<&weather::dir>(18, 10, "tendency"),
    record_field_detail::field<&weather::wind>(28, 10, "wind"),
    record_field_detail::field<&weather::speed>(38, 2, "speed"),
    record_field_detail::field<&weather::cloud>(40, 20, "cloud"),
    record_field_detail::field<&weather::cover>(60, 2, "cover"),
    record_field_detail::field<&weather::rain>(62, 4, "rain"),
    record_field_detail::field<&weather::snow>(66, 4, "snow"),
    record_field_detail::field<&weather::humidity>(70, 2, "humidity"),
    record_field_detail::field<&weather::comm>(72, 80, "comment"),
};

inline constexpr std::size_t kRecordFieldCount = std::tuple_size_v<decltype(kRecordFields)>;

// Calls f(field) for every field of the table, in slot order; f is given the RecordField, whose
// member, kind, offset, size and name it may use.
template <class F>
constexpr void each_record_field(F&& f) {
    std::apply([&](const auto&... field) { (f(field), ...); }, kRecordFields);
}

// Each field holds as many bytes in a record as in its slot.
static_assert([] {
    bool ok = true;
    each_record_field([&](const auto& field) {
        ok = ok && sizeof(typename std::remove_cvref_t<decltype(field)>::Value) == field.size;
    });
    return ok;
}());

}  // namespace nimbo
