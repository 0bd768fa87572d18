// The month file: the record count and all 32 slots, each field at a fixed offset and in
// little-endian order, whatever the machine's own layout of `weather` is.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "weatherlog/weather.hpp"

namespace nimbo {

struct FieldPlace {
    std::size_t offset;
    std::size_t size;
};

// Where each field of a record lies in its slot, in field order.
namespace slot {
constexpr FieldPlace date{0, 10}, high{10, 2}, low{12, 2}, bar{14, 4}, dir{18, 10}, wind{28, 10}, speed{38, 2},
    cloud{40, 20}, cover{60, 2}, rain{62, 4}, snow{66, 4}, humidity{70, 2}, comm{72, 80};
constexpr std::array<FieldPlace, 13> fields{date, high, low, bar, dir, wind, speed, cloud, cover, rain, snow, humidity, comm};
}  // namespace slot

constexpr std::size_t kCountBytes = 2;
constexpr std::size_t kSlotBytes = 152;
constexpr std::size_t kMonthFileBytes = kCountBytes + kSlots * kSlotBytes;

using SlotBytes = std::span<std::uint8_t, kSlotBytes>;
using ConstSlotBytes = std::span<const std::uint8_t, kSlotBytes>;
using MonthBytes = std::array<std::uint8_t, kMonthFileBytes>;

void encode_slot(const weather& w, SlotBytes out);
weather decode_slot(ConstSlotBytes in);

MonthBytes encode_month(std::int16_t count, const weather (&slots)[kSlots]);
// Fills count and slots from a month file's bytes; false (and nothing changed) when the bytes
// are not exactly one month file or their count lies outside 0..32.
bool decode_month(std::span<const std::uint8_t> bytes, std::int16_t& count, weather (&slots)[kSlots]);
// The record count a month file's first bytes hold, whether or not it lies in 0..32.
std::int16_t month_count(std::span<const std::uint8_t, kCountBytes> bytes);

}  // namespace nimbo
