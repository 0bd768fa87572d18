/*
 * Turns the month in memory into the bytes of a month file and back. encode_month and decode_month
 * handle the count and walk the slots, while encode_slot and decode_slot place one record's fields
 * at the offsets in the slot table. Numbers are built and taken apart by shifting, so the result
 * depends neither on the machine's byte order nor on padding in the record. Nothing here keeps
 * state, and the static checks stop the build when table, record and sizes disagree.
 */
#include "weatherlog/month_file.hpp"

#include <bit>
#include <cstring>
#include <limits>

namespace nimbo {
namespace {

// Walks the table with a running end: date covers bytes 0 to 9, so high must start at 10, and comm
// at 72 plus its 80 bytes must end on 152.
constexpr bool slot_fields_are_contiguous() {
    std::size_t next = 0;
    for (const FieldPlace& f : slot::fields) {
        if (f.offset != next) return false;
        next += f.size;
    }
    return next == kSlotBytes;
}
static_assert(slot_fields_are_contiguous(), "slot fields must follow each other with no gap and fill the slot");
// The count and 32 slots give 2 + 32 * 152 = 4866; with another size decode_month would refuse the
// month files that exist.
static_assert(kSlotBytes == 152 && kMonthFileBytes == 4866);
static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);

// Each field of the record has the width its slot place gives it.
static_assert(sizeof(weather::date) == slot::date.size && sizeof(weather::high) == slot::high.size &&
              sizeof(weather::low) == slot::low.size && sizeof(weather::bar) == slot::bar.size &&
              sizeof(weather::dir) == slot::dir.size && sizeof(weather::wind) == slot::wind.size &&
              sizeof(weather::speed) == slot::speed.size && sizeof(weather::cloud) == slot::cloud.size &&
              sizeof(weather::cover) == slot::cover.size && sizeof(weather::rain) == slot::rain.size &&
              sizeof(weather::snow) == slot::snow.size && sizeof(weather::humidity) == slot::humidity.size &&
              sizeof(weather::comm) == slot::comm.size);

void put16(std::uint8_t* p, std::int16_t v) {
    // Working on the unsigned value keeps the bit pattern of negatives: -2 becomes 0xFFFE and is
    // stored as FE FF.
    auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u & 0xFF);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}

std::int16_t get16(const std::uint8_t* p) {
    // The step through the unsigned type brings the sign back: FE FF gives 65534, then -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

void put_float(std::uint8_t* p, float v) {
    auto u = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i) & 0xFF);
}

float get_float(const std::uint8_t* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return std::bit_cast<float>(u);
}

// Copies the whole array, bytes after a terminating zero included, so a field survives a round
// trip unchanged.
template <std::size_t N>
void put_text(std::uint8_t* p, const char (&field)[N]) { std::memcpy(p, field, N); }

template <std::size_t N>
void get_text(const std::uint8_t* p, char (&field)[N]) { std::memcpy(field, p, N); }

}  // namespace

void encode_slot(const weather& w, SlotBytes out) {
    std::uint8_t* p = out.data();
    put_text(p + slot::date.offset, w.date);
    put16(p + slot::high.offset, w.high);
    put16(p + slot::low.offset, w.low);
    put_float(p + slot::bar.offset, w.bar);
    put_text(p + slot::dir.offset, w.dir);
    put_text(p + slot::wind.offset, w.wind);
    put16(p + slot::speed.offset, w.speed);
    put_text(p + slot::cloud.offset, w.cloud);
    put16(p + slot::cover.offset, w.cover);
    put_float(p + slot::rain.offset, w.rain);
    put_float(p + slot::snow.offset, w.snow);
    put16(p + slot::humidity.offset, w.humidity);
    put_text(p + slot::comm.offset, w.comm);
}

weather decode_slot(ConstSlotBytes in) {
    const std::uint8_t* p = in.data();
    weather w{};
    get_text(p + slot::date.offset, w.date);
    w.high = get16(p + slot::high.offset);
    w.low = get16(p + slot::low.offset);
    w.bar = get_float(p + slot::bar.offset);
    get_text(p + slot::dir.offset, w.dir);
    get_text(p + slot::wind.offset, w.wind);
    w.speed = get16(p + slot::speed.offset);
    get_text(p + slot::cloud.offset, w.cloud);
    w.cover = get16(p + slot::cover.offset);
    w.rain = get_float(p + slot::rain.offset);
    w.snow = get_float(p + slot::snow.offset);
    w.humidity = get16(p + slot::humidity.offset);
    get_text(p + slot::comm.offset, w.comm);
    return w;
}

MonthBytes encode_month(std::int16_t count, const weather (&slots)[kSlots]) {
    MonthBytes bytes{};
    put16(bytes.data(), count);
    for (int k = 0; k < kSlots; ++k)
        encode_slot(slots[k], SlotBytes(bytes.data() + kCountBytes + k * kSlotBytes, kSlotBytes));
    return bytes;
}

bool decode_month(std::span<const std::uint8_t> bytes, std::int16_t& count, weather (&slots)[kSlots]) {
    if (bytes.size() != kMonthFileBytes) return false;
    std::int16_t n = get16(bytes.data());
    // Both checks come before the first store, which is what leaves the caller's month untouched
    // on a refusal.
    if (n < 0 || n > kSlots) return false;
    count = n;
    // All 32 slots are read whatever the count, so those past it keep their bytes too.
    for (int k = 0; k < kSlots; ++k)
        slots[k] = decode_slot(ConstSlotBytes(bytes.data() + kCountBytes + k * kSlotBytes, kSlotBytes));
    return true;
}

}  // namespace nimbo
