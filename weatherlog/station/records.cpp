/*
 * Walks a station's observations in date order and keeps the extremes met, with their first holder
 * and a count of ties. One walk fills the all-time and by-month records, another the records of
 * each calendar day. Days and full months go through the same comparison, which names the earliest
 * holder only because the input comes oldest first. A table of record kinds holds member pointers,
 * so that the output code can read any record without naming its field.
 */
#include "weatherlog/station/records.hpp"

#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

namespace {

// Keeps the greatest (or least) value met so far, the earliest holder on ties.
template <class R, class Where>
void take(std::optional<R>& best, units::Exact v, bool greatest, Where where) {
    // An empty best gives equal here only as a filler: the test below looks at !best first, so the
    // first value is stored and not counted as a tie.
    std::strong_ordering c = best ? units::compare(v, best->value) : std::strong_ordering::equal;
    if (!best || (greatest ? c > 0 : c < 0)) {
        // A fresh R sets ties back to 0. Highs of 90, 95, 95 leave 95 with one tie; a 97 after
        // them starts again at none.
        best = R{};
        best->value = v;
        where(*best);
    } else if (c == 0) {
        ++best->ties;
    }
}
template <class R, class Where>
void take(std::optional<R>& best, std::int64_t v, bool greatest, Where where) {
    // A whole number becomes the fraction v/1, so day values and exact monthly means share one
    // comparison.
    take(best, units::Exact{v, 1}, greatest, where);
}

void add_day(Records& r, const Date& d, const Observation& o) {
    auto at = [&](DayRecord& rec) { rec.date = d; };
    take(r.highest_high, o.high, true, at);
    take(r.lowest_high, o.high, false, at);
    take(r.highest_low, o.low, true, at);
    take(r.lowest_low, o.low, false, at);
    // Zero rain is no record, so a day that was dry in every year keeps rain_day empty. The
    // barometer below needs only a reading.
    if (auto v = o.rain(); v && *v > 0) take(r.rain_day, *v, true, at);
    if (auto v = o.snow(); v && *v > 0) take(r.snow_day, *v, true, at);
    if (auto v = o.bar()) {
        take(r.barometer_high, *v, true, at);
        take(r.barometer_low, *v, false, at);
    }
}

void add_month(Records& r, int year, int month, const Summary& s) {
    // A month with 19 records is passed over and one with 20 counts; otherwise a month with a few
    // dry days on file could become the driest.
    if (s.records < kFullMonth) return;
    auto at = [&](MonthRecord& rec) {
        rec.year = year;
        rec.month = month;
    };
    take(r.wettest_month, *s.rain, true, at);
    take(r.driest_month, *s.rain, false, at);
    take(r.warmest_month, *s.mean, true, at);
    take(r.coldest_month, *s.mean, false, at);
}

}  // namespace

StationRecords station_records(const Station& s) {
    StationRecords r;
    auto first = s.first_year(), last = s.last_year();
    // Testing first is enough: both ends come from the same monthly counts, so last is set
    // whenever first is.
    if (!first) return r;
    for (int year = *first; year <= *last; ++year) {
        if (s.records_in(year) == 0) continue;
        YearSummary y = year_summary(s, year);
        for (int month = 1; month <= 12; ++month) {
            Records& of_month = r.months[static_cast<std::size_t>(month - 1)];
            s.each_day(year, month, [&](const Date& d, const Observation& o) {
                // Each day enters both sets, so a tie in r.all may lie in another month, while
                // of_month compares only days of its own month.
                add_day(r.all, d, o);
                add_day(of_month, d, o);
            });
            const Summary& ms = y.months[static_cast<std::size_t>(month - 1)].summary;
            add_month(r.all, year, month, ms);
            add_month(of_month, year, month, ms);
        }
    }
    return r;
}

DailyRecords daily_records(const Station& s) {
    DailyRecords r;
    auto first = s.first_year(), last = s.last_year();
    if (!first) return r;
    for (int year = *first; year <= *last; ++year)
        for (int month = 1; month <= 12; ++month)
            s.each_day(year, month, [&](const Date& d, const Observation& o) {
                // 29 February has its own entry (index 59), so leap days compete only with one
                // another. each_day gives real dates only, so the index is never negative.
                add_day(r.days[static_cast<std::size_t>(calendar_day(d.month, d.day))], d, o);
            });
    return r;
}

// r must come from the same station: a day is matched by comparing its value with the record held,
// and told apart as set or tied by the held date.
std::vector<RecordDay> record_days(const Station& s, const DailyRecords& r, int year) {
    std::vector<RecordDay> days;
    for (int month = 1; month <= 12; ++month)
        s.each_day(year, month, [&](const Date& d, const Observation& o) {
            const Records* of = r.of(d.month, d.day);
            for (const RecordKind* k : daily_record_kinds()) {
                std::optional<std::int64_t> value;
                // The kind's member pointer tells which reading to compare; what is neither a high
                // nor a low is taken as rain. A dry day leaves value empty and so matches nothing.
                if (k->day == &Records::highest_high || k->day == &Records::lowest_high) value = o.high;
                else if (k->day == &Records::highest_low || k->day == &Records::lowest_low) value = o.low;
                else if (auto rain = o.rain(); rain && *rain > 0) value = *rain;
                const std::optional<HeldRecord> h = held(*of, *k);
                // If 1998 and 2012 both reached a record 95 on 4 July, the record is dated 1998:
                // that day gets tied false, the one in 2012 true. A day may be listed under
                // several kinds.
                if (value && h && h->value == units::Exact{*value, 1}) days.push_back({d, k, !(h->date == std::optional(d))});
            }
        });
    return days;
}

const std::array<const RecordKind*, 5>& daily_record_kinds() {
    // Takes the first five entries of record_kinds() by position, so a change to the head of that
    // table changes the daily records too. The pointers stay valid because the table is static.
    static const std::array<const RecordKind*, 5> kKinds = {&record_kinds()[0], &record_kinds()[1], &record_kinds()[2],
                                                            &record_kinds()[3], &record_kinds()[4]};
    return kKinds;
}

const std::array<RecordKind, 12>& record_kinds() {
    using enum units::Quantity;
    // Exactly one of the two member pointers is set in each row; held() follows month whenever day
    // is null. The row order is the order of the output.
    static constexpr std::array<RecordKind, 12> kKinds = {{
        {"highest_high", "Highest high", "", temperature, 0, &Records::highest_high, nullptr},
        {"lowest_high", "Lowest high", "", temperature, 0, &Records::lowest_high, nullptr},
        {"highest_low", "Highest low", "", temperature, 0, &Records::highest_low, nullptr},
        {"lowest_low", "Lowest low", "", temperature, 0, &Records::lowest_low, nullptr},
        {"rain_day", "Most rain in a day", "", rain, 0, &Records::rain_day, nullptr},
        {"snow_day", "Most snow in a day", "", snow, 0, &Records::snow_day, nullptr},
        {"barometer_high", "Highest barometer", "", pressure, 0, &Records::barometer_high, nullptr},
        {"barometer_low", "Lowest barometer", "", pressure, 0, &Records::barometer_low, nullptr},
        {"wettest_month", "Wettest month", "", rain, 0, nullptr, &Records::wettest_month},
        {"driest_month", "Driest month", "", rain, 0, nullptr, &Records::driest_month},
        {"warmest_month", "Warmest month", " (mean)", temperature, 1, nullptr, &Records::warmest_month},
        {"coldest_month", "Coldest month", " (mean)", temperature, 1, nullptr, &Records::coldest_month},
    }};
    return kKinds;
}

std::optional<HeldRecord> held(const Records& r, const RecordKind& k) {
    if (k.day) {
        const std::optional<DayRecord>& d = r.*k.day;
        if (d) return HeldRecord{d->value, d->date.year, d->date.month, d->date, d->ties};
    } else if (const std::optional<MonthRecord>& m = r.*k.month) {
        return HeldRecord{m->value, m->year, m->month, std::nullopt, m->ties};
    }
    return std::nullopt;
}

units::Shown shown(const RecordKind& k, const HeldRecord& h, units::System system) {
    return units::show(k.quantity, h.value, system, k.least_places);
}

}  // namespace nimbo::station
