#include "site/page_sources.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <xxhash.h>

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

// A month with something in every column: a missing day, negative temperatures, rain, snow,
// texts with markup and code page 437 bytes.
std::vector<weather> fixed_month() {
    std::vector<weather> days;
    for (int d = 1; d <= 28; ++d) {
        if (d == 5) continue;
        weather w{};
        std::snprintf(w.date, sizeof w.date, "02/%02d/24", d);
        w.high = static_cast<std::int16_t>(20 + d * 3);
        w.low = static_cast<std::int16_t>(-10 + d);
        w.bar = 29.5f + static_cast<float>(d) / 20;
        std::snprintf(w.dir, sizeof w.dir, "Rising");
        std::snprintf(w.wind, sizeof w.wind, d % 2 ? "NW" : "S<E");
        w.speed = static_cast<std::int16_t>(d);
        std::snprintf(w.cloud, sizeof w.cloud, "Cirr\x82s");
        w.cover = static_cast<std::int16_t>(d * 3);
        w.rain = d % 4 == 0 ? 1.25f : d % 3 == 0 ? 0.01f : 0.0f;
        w.snow = d % 7 == 0 ? 3.5f : 0.0f;
        w.humidity = static_cast<std::int16_t>(40 + d);
        std::snprintf(w.comm, sizeof w.comm, "<b>day</b> & \"%d\" \xF8", d);
        days.push_back(w);
    }
    return days;
}

}  // namespace

std::uint64_t page_maker_key() {
    static const std::uint64_t key = [] {
        std::vector<weather> month = fixed_month();
        station::Station s;
        s.add_file("fixed", month);
        SiteContext c(s, "fixed");
        MonthDays days;
        days.kept = month;
        days.by_day.assign(29, nullptr);
        for (std::size_t i = 0; i < days.kept.size(); ++i) days.by_day[i < 4 ? i : i + 1] = &days.kept[i];
        std::string page = month_page(c, {2024, 2}, days) + year_page(c, 2024) + std::string(site_stylesheet());
        return static_cast<std::uint64_t>(XXH3_64bits(page.data(), page.size()));
    }();
    return key;
}

PageSources::PageSources(const SiteContext& c)
    : c_(c), maker_(page_maker_key()) {}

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
    h.value(maker_);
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
    h.value(maker_);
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
