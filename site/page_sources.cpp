/*
 * Turns a page's sources into bytes for KeyHasher, and the gathered bytes into a key. Both
 * add_to_key overloads walk the months from first to last, day by day, so equal data gives equal
 * bytes. When a source is not to be had they set unknown and stop, and page_key then returns an
 * empty key.
 */
#include "site/page_sources.hpp"

#include <array>
#include <cstdio>
#include <xxhash.h>

#include "weatherlog/month/month_file.hpp"
#include "weatherlog/station/calendar_day.hpp"
#include "weatherlog/station/records.hpp"

namespace nimbo {

std::string KeyHasher::hex() const {
    XXH128_hash_t h = XXH3_128bits(buf_.data(), buf_.size());
    char out[40];
    std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                  static_cast<unsigned long long>(h.low64));
    return out;
}

void add_to_key(KeyHasher& h, const StationDays& d) {
    h.value(d.year), h.value(d.first), h.value(d.last);
    if (!d.station) {
        h.unknown = true;
        return;
    }
    for (int month = d.first; month <= d.last; ++month)
        for (int day = 1; day <= station::days_in_month(d.year, month); ++day) {
            const station::Observation* o = d.station->day({d.year, month, day});
            // Each day starts with a 0 or a 1, so a day without a kept observation still leaves
            // its mark and the days after it cannot be mistaken for it.
            if (!o || !o->kept) {
                h.value(std::uint8_t{0});
                continue;
            }
            const weather* w = d.station->record(*o);
            if (!w) {
                h.unknown = true;
                return;
            }
            h.value(std::uint8_t{1});
            h.value(o->slot);
            // The record goes in by its slot encoding, not as the struct in memory, where padding
            // bytes could differ between equal records.
            std::array<std::uint8_t, kSlotBytes> stored;
            encode_slot(*w, stored);
            h.bytes(stored.data(), stored.size());
        }
}

void add_to_key(KeyHasher& h, const DailyRecordsOf& d) {
    h.value(d.first), h.value(d.last);
    if (!d.daily) {
        h.unknown = true;
        return;
    }
    for (int month = d.first; month <= d.last; ++month)
        for (int day = 1; day <= station::calendar_month_days(month); ++day) {
            const station::Records* r = d.daily->of(month, day);
            for (const station::RecordKind* k : station::daily_record_kinds()) key_parts::add(h, station::held(*r, *k));
        }
}

}  // namespace nimbo
