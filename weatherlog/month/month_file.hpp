// The month file: the record count and all 32 slots, each field at its offset in the slot
// (record_fields.hpp) and in little-endian order, whatever the machine's own layout of `weather` is.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "weatherlog/month/record_fields.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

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
