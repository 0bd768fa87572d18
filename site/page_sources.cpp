#include "site/page_sources.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <xxhash.h>

#include "platform/core/program_identity.hpp"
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

// Each day of the months first..last of year: whether it has a record and, when it has, the
// whole record as the station read it, so that every field a page may show or a figure may use
// is in the key without a list of them here (how a record becomes figures is the program's, in
// its identity). False when the station holds no record behind a day.
bool hash_days(Hasher& h, const station::Station& s, int year, int first, int last) {
    for (int month = first; month <= last; ++month)
        for (int day = 1; day <= station::days_in_month(year, month); ++day) {
            const station::Observation* o = s.day({year, month, day});
            if (!o || !o->kept) {
                h.value(std::uint8_t{0});
                continue;
            }
            const weather* w = s.record(*o);
            if (!w) return false;
            h.value(std::uint8_t{1});
            h.value(o->slot);
            std::array<std::uint8_t, kSlotBytes> stored;
            encode_slot(*w, stored);
            h.bytes(stored.data(), stored.size());
        }
    return true;
}

void exact(Hasher& h, const std::optional<units::Exact>& v) {
    h.value(std::uint8_t{v.has_value()});
    if (v) h.value(v->num), h.value(v->den);
}

// The normals and daily records that the charts and departures of months first..last show: the
// period, each month's normal figures and the daily normals and records of its calendar days.
void hash_climate(Hasher& h, const station::Normals& n, const station::DailyRecords& daily, int first, int last) {
    h.value(n.choice.period ? n.choice.period->first : 0);
    h.value(n.choice.period ? n.choice.period->last : 0);
    for (int month = first; month <= last; ++month) {
        const station::MonthNormal& m = n.month(month);
        h.value(m.years);
        for (const station::ClimateField& f : station::climate_fields()) exact(h, m.figures.*f.figure);
        for (int day = 1; day <= station::calendar_month_days(month); ++day) {
            const station::DayNormal& d = n.days[static_cast<std::size_t>(station::calendar_day(month, day))];
            exact(h, d.high), exact(h, d.low), exact(h, d.rain);
            const station::Records* r = daily.of(month, day);
            for (const station::RecordKind* k : station::daily_record_kinds()) {
                const std::optional<station::HeldRecord> held = station::held(*r, *k);
                exact(h, held ? std::optional(held->value) : std::nullopt);
                h.value(held ? held->year : 0), h.value(held && held->date ? held->date->day : 0);
                h.value(held ? held->ties : 0);
            }
        }
    }
}

}  // namespace

// Both keys take SiteContext apart by a binding that names each of its members: a member added
// there (a page input) stops the build here until the keys take it in too.
std::string PageSources::year_key(int year) {
    const auto& [station, name, units, settings, months, years, records, normals, daily] = c_;
    (void)months;    // a year page links to its months, which its days show
    (void)settings;  // the station's place is on the index only
    Hasher h;
    h.text(program_);
    h.text(name);
    h.value(static_cast<int>(units));
    h.value(year);
    auto at = std::find(years.begin(), years.end(), year);
    h.value(at != years.end() && at != years.begin() ? *(at - 1) : 0);
    h.value(at != years.end() && at + 1 != years.end() ? *(at + 1) : 0);
    if (!hash_days(h, station, year, 1, 12)) return {};
    // The records set in the year.
    auto set_in_year = [&](const station::Records& r) {
        for (const RecordRow& row : record_rows(r, units)) {
            if (row.year != year) continue;
            h.text(row.key);
            h.text(row.value);
            h.value(row.month);
            h.value(row.date ? row.date->day : 0);
            h.value(row.ties);
        }
        h.value(std::uint8_t{0xFF});
    };
    set_in_year(records.all);
    for (const station::Records& r : records.months) set_in_year(r);
    hash_climate(h, normals, daily, 1, 12);
    return h.hex();
}

std::string PageSources::month_key(YearMonth m) {
    const auto& [station, name, units, settings, months, years, records, normals, daily] = c_;
    (void)years, (void)records;  // a month page shows neither other years nor the records
    (void)settings;              // the station's place is on the index only
    Hasher h;
    h.text(program_);
    h.text(name);
    h.value(static_cast<int>(units));
    h.value(m.year);
    h.value(m.month);
    auto at = std::find(months.begin(), months.end(), m);
    const YearMonth none{};
    const YearMonth prev = at != months.end() && at != months.begin() ? *(at - 1) : none;
    const YearMonth next = at != months.end() && at + 1 != months.end() ? *(at + 1) : none;
    for (const YearMonth& n : {prev, next}) h.value(n.year), h.value(n.month);
    if (!hash_days(h, station, m.year, m.month, m.month)) return {};
    hash_climate(h, normals, daily, m.month, m.month);
    return h.hex();
}

}  // namespace nimbo
