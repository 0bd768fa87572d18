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

}  // namespace

// Both keys take SiteContext apart by a binding that names each of its members: a member added
// there (a page input) stops the build here until the keys take it in too.
std::string PageSources::year_key(int year) {
    const auto& [station, name, units, settings, months, years, records] = c_;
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
    return h.hex();
}

std::string PageSources::month_key(YearMonth m) {
    const auto& [station, name, units, settings, months, years, records] = c_;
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
    return h.hex();
}

}  // namespace nimbo
