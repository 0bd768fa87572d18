#include "site/page_sources.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <xxhash.h>

#include "platform/core/program_identity.hpp"
#include "site/page.hpp"
#include "site/records_rows.hpp"
#include "weatherlog/month/month_file.hpp"

namespace nimbo {

namespace {

// The sources gathered as bytes, hashed at once.
struct Hasher {
    std::string buf;
    void bytes(const void* p, std::size_t n) { buf.append(static_cast<const char*>(p), n); }
    template <class T>
    void value(T v) {
        bytes(&v, sizeof v);
    }
    void text(std::string_view t) {
        value(t.size());
        bytes(t.data(), t.size());
    }
    std::string hex() const {
        XXH128_hash_t h = XXH3_128bits(buf.data(), buf.size());
        char out[40];
        std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                      static_cast<unsigned long long>(h.low64));
        return out;
    }
};

}  // namespace

PageSources::PageSources(const SiteContext& c, std::string program) : c_(c), program_(std::move(program)) {}

namespace {
// A day's observation, as far as the summaries and charts read it.
void hash_day(Hasher& h, const station::Observation* o) {
    if (!o || !o->kept) {
        h.value(std::uint8_t{0});
        return;
    }
    h.value(std::uint8_t{1});
    for (std::int32_t v : {std::int32_t{o->high}, std::int32_t{o->low}, std::int32_t{o->speed}, std::int32_t{o->cover},
                           std::int32_t{o->humidity}, o->rain_h, o->snow_h, o->bar_h})
        h.value(v);
    h.bytes(o->wind, sizeof o->wind);
}
}  // namespace

std::string PageSources::year_key(int year) {
    Hasher h;
    h.text(program_);
    h.text(c_.name);
    h.value(year);
    auto at = std::find(c_.years.begin(), c_.years.end(), year);
    h.value(at != c_.years.end() && at != c_.years.begin() ? *(at - 1) : 0);
    h.value(at != c_.years.end() && at + 1 != c_.years.end() ? *(at + 1) : 0);
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= station::days_in_month(year, month); ++day) hash_day(h, c_.station.day({year, month, day}));
    // The records set in the year.
    auto records = [&](const station::Records& r) {
        for (const RecordRow& row : record_rows(r)) {
            if (row.year != year) continue;
            h.text(row.key);
            h.text(row.value);
            h.value(row.month);
            h.value(row.date ? row.date->day : 0);
            h.value(row.ties);
        }
        h.value(std::uint8_t{0xFF});
    };
    records(c_.records.all);
    for (const station::Records& r : c_.records.months) records(r);
    return h.hex();
}

std::string PageSources::month_key(YearMonth m) {
    Hasher h;
    h.text(program_);
    h.text(c_.name);
    h.value(m.year);
    h.value(m.month);
    auto at = std::find(c_.months.begin(), c_.months.end(), m);
    const YearMonth none{};
    const YearMonth prev = at != c_.months.end() && at != c_.months.begin() ? *(at - 1) : none;
    const YearMonth next = at != c_.months.end() && at + 1 != c_.months.end() ? *(at + 1) : none;
    for (const YearMonth& n : {prev, next}) h.value(n.year), h.value(n.month);
    for (int day = 1; day <= station::days_in_month(m.year, m.month); ++day) {
        const station::Observation* o = c_.station.day({m.year, m.month, day});
        hash_day(h, o);
        if (!o || !o->kept) continue;
        // The record as the station read it: the texts and amounts the page shows beside the figures.
        const weather* w = c_.station.record(*o);
        if (!w) return {};
        std::array<std::uint8_t, kSlotBytes> stored;
        encode_slot(*w, stored);
        h.bytes(stored.data(), stored.size());
    }
    return h.hex();
}

}  // namespace nimbo
