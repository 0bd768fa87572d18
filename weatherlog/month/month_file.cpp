/*
 * Converts between records and the fixed byte image of a month file. each_field visits the members
 * with their slot offsets, and the put and get overloads, picked by the member's type, move each
 * one. encode_month and decode_month add the count and run over all slots, so slots past the count
 * are carried too. The static_asserts tie the record table to the slot and file sizes.
 */
#include "weatherlog/month/month_file.hpp"

#include <bit>
#include <cstring>
#include <limits>

namespace nimbo {
namespace {

// Each offset must equal the sum of the sizes before it, and the final sum must be the slot size.
constexpr bool slot_fields_are_contiguous() {
    std::size_t next = 0;
    bool ok = true;
    each_record_field([&](const auto& f) {
        ok = ok && f.offset == next;
        next += f.size;
    });
    return ok && next == kSlotBytes;
}
static_assert(slot_fields_are_contiguous(), "slot fields must follow each other with no gap and fill the slot");
// The file size is the count plus the slots: 2 + 32 * 152 = 4866.
static_assert(kSlotBytes == 152 && kMonthFileBytes == 4866);
static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);

void put(std::uint8_t* p, std::int16_t v) {
    // Going through the unsigned type keeps the bit pattern of negative values: -2 is 0xFFFE and
    // is stored as FE FF.
    auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u & 0xFF);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}

void get(const std::uint8_t* p, std::int16_t& v) {
    v = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

void put(std::uint8_t* p, float v) {
    auto u = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i) & 0xFF);
}

void get(const std::uint8_t* p, float& v) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    v = std::bit_cast<float>(u);
}

// Texts go as they stand, bytes after the terminator included.
template <std::size_t N>
void put(std::uint8_t* p, const char (&field)[N]) { std::memcpy(p, field, N); }

template <std::size_t N>
void get(const std::uint8_t* p, char (&field)[N]) { std::memcpy(field, p, N); }

// Calls f(offset, member) for every field of the record, in slot order.
template <class Record, class F>
void each_field(Record& w, F f) {
    // Record is const when encoding and non-const when decoding, so one walk serves both
    // directions and they cannot disagree on offsets.
    each_record_field([&](const auto& field) { f(field.offset, w.*field.member); });
}

std::int16_t get16(const std::uint8_t* p) {
    std::int16_t v;
    get(p, v);
    return v;
}

}  // namespace

void encode_slot(const weather& w, SlotBytes out) {
    each_field(w, [p = out.data()](std::size_t at, const auto& field) { put(p + at, field); });
}

weather decode_slot(ConstSlotBytes in) {
    weather w{};
    each_field(w, [p = in.data()](std::size_t at, auto& field) { get(p + at, field); });
    return w;
}

MonthBytes encode_month(std::int16_t count, const weather (&slots)[kSlots]) {
    MonthBytes bytes{};
    put(bytes.data(), count);
    for (int k = 0; k < kSlots; ++k)
        encode_slot(slots[k], SlotBytes(bytes.data() + kCountBytes + k * kSlotBytes, kSlotBytes));
    return bytes;
}

std::int16_t month_count(std::span<const std::uint8_t, kCountBytes> bytes) { return get16(bytes.data()); }

bool decode_month(std::span<const std::uint8_t> bytes, std::int16_t& count, weather (&slots)[kSlots]) {
    if (bytes.size() != kMonthFileBytes) return false;
    std::int16_t n = get16(bytes.data());
    if (n < 0 || n > kSlots) return false;
    // The first store comes after both checks; moving it up would let a rejected file alter the
    // caller's month.
    count = n;
    for (int k = 0; k < kSlots; ++k)
        slots[k] = decode_slot(ConstSlotBytes(bytes.data() + kCountBytes + k * kSlotBytes, kSlotBytes));
    return true;
}

}  // namespace nimbo
