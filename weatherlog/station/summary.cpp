/*
 * Works out the climatological figures of a month or a year from the station's kept days.
 * month_summary and year_summary walk the calendar in date order and feed each kept day to a
 * SummaryBuilder, whose add() gathers whole-number sums, counts and extremes and whose result()
 * turns the sums into means. Day means are carried as halves of a degree and become tenths by a
 * factor of 5, so nothing is rounded before the final division. summary_fields() lists the figures
 * once for the code that writes them out by name.
 */
#include "weatherlog/station/summary.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace nimbo::station {

// den must not be zero. Integer division cuts toward zero, so the remainder decides whether to
// step one further out: 1810 / 4 is 452 with 2 left, and 2 * 2 >= 4 makes it 453; -7 / 2 is -3
// with -1 left and becomes -4.
std::int64_t rounded_div(std::int64_t num, std::int64_t den) {
    if (den < 0) num = -num, den = -den;
    std::int64_t q = num / den, r = num % den;
    if (2 * std::llabs(r) >= den) q += num < 0 ? -1 : 1;
    return q;
}

std::string fixed_text(std::int64_t units, int places) {
    // places has to be 0, 1 or 2, as anything else is scaled by 100.
    std::int64_t scale = places == 0 ? 1 : places == 1 ? 10 : 100;
    // Negated as unsigned because the lowest int64 has no positive counterpart. The sign is
    // printed apart from the digits: -5 / 100 is 0, which would lose the minus of "-0.05".
    std::uint64_t mag = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    char text[32];
    if (places == 0)
        std::snprintf(text, sizeof text, "%s%llu", units < 0 ? "-" : "", static_cast<unsigned long long>(mag));
    else
        std::snprintf(text, sizeof text, "%s%llu.%0*llu", units < 0 ? "-" : "", static_cast<unsigned long long>(mag / static_cast<std::uint64_t>(scale)),
                      places, static_cast<unsigned long long>(mag % static_cast<std::uint64_t>(scale)));
    return text;
}

std::string period_text(int year, int month) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d", year % 10000, month % 100);
    return text;
}

std::string period_text(int year) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", year % 10000);
    return text;
}

std::optional<Period> parse_period(std::string_view text) {
    auto number = [&](std::size_t from, std::size_t n, int* v) {
        *v = 0;
        // The length is checked before each call, so text[i] stays in range. A sign or a blank
        // fails here like any other non-digit.
        for (std::size_t i = from; i < from + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            *v = *v * 10 + (text[i] - '0');
        }
        return true;
    };
    Period p;
    if (text.size() == 4 && number(0, 4, &p.year)) return p;
    if (text.size() == 7 && number(0, 4, &p.year) && text[4] == '-' && number(5, 2, &p.month) && p.month >= 1 && p.month <= 12)
        return p;
    return std::nullopt;
}

namespace {

// A day's mean, degree days and the sum they come from, in halves of a degree: (high + low)
// is twice the mean, 130 twice the base of 65.
struct DayHeat {
    std::int64_t halves, hdd_halves, cdd_halves;
};
// High 71 and low 50 give 121 halves (a mean of 60.5), 9 heating halves (4.5 degree days) and no
// cooling ones; times 5 these are 605, 45 and 0 tenths.
DayHeat heat(const Observation& o) {
    std::int64_t halves = static_cast<std::int64_t>(o.high) + o.low;
    return {halves, std::max<std::int64_t>(0, 130 - halves), std::max<std::int64_t>(0, halves - 130)};
}

}  // namespace

// Days must come in date order: the strict comparisons below leave an extreme with the first day
// that reached it.
void SummaryBuilder::add(const Date& d, const Observation& o) {
    if (s_.records++ == 0) {
        // The first day starts every figure.
        s_.hdd = s_.cdd = s_.rain = s_.snow = 0;
        // Started from the day's own value, not from 0, so a month wholly below zero still gets
        // its true high.
        s_.highest = DatedValue{o.high, d};
        s_.lowest = DatedValue{o.low, d};
        s_.high_ge_90 = s_.high_le_32 = s_.low_le_32 = s_.low_le_0 = 0;
        // Starts at 0 with no date, and only an amount above 0 replaces it, so a dry period ends
        // with 0 and no date.
        s_.rain_most = DatedValue{};
        s_.rain_ge_0_01 = s_.rain_ge_0_10 = s_.rain_ge_1_00 = 0;
    }
    sum_high_ += o.high;
    sum_low_ += o.low;
    sum_humidity_ += o.humidity;
    DayHeat h = heat(o);
    *s_.hdd += h.hdd_halves * 5;
    *s_.cdd += h.cdd_halves * 5;
    if (o.high > s_.highest->value) s_.highest = DatedValue{o.high, d};
    if (o.low < s_.lowest->value) s_.lowest = DatedValue{o.low, d};
    *s_.high_ge_90 += o.high >= 90;
    *s_.high_le_32 += o.high <= 32;
    *s_.low_le_32 += o.low <= 32;
    *s_.low_le_0 += o.low <= 0;
    // A day without an amount has to be skipped: its stored marker is INT32_MIN, which would ruin
    // the total.
    if (auto r = o.rain()) {
        *s_.rain += *r;
        if (*r > s_.rain_most->value) s_.rain_most = DatedValue{*r, d};
        *s_.rain_ge_0_01 += *r >= 1;
        *s_.rain_ge_0_10 += *r >= 10;
        *s_.rain_ge_1_00 += *r >= 100;
    }
    if (auto sn = o.snow()) *s_.snow += *sn;
}

Summary SummaryBuilder::result() const {
    Summary s = s_;
    // Without days the figures stay absent, and the divisions below never see a zero divisor.
    if (s.records == 0) return s;
    s.mean_high = rounded_div(sum_high_ * 10, s.records);
    s.mean_low = rounded_div(sum_low_ * 10, s.records);
    // High plus low is twice the mean, hence 5 and not 10 for tenths. It is taken from the raw
    // sums, not from the two means already rounded above.
    s.mean = rounded_div((sum_high_ + sum_low_) * 5, s.records);
    s.mean_humidity = rounded_div(sum_humidity_ * 10, s.records);
    return s;
}

namespace {
template <class T>
std::optional<DatedValue> undated(const std::optional<T>& v) {
    return v ? std::optional(DatedValue{static_cast<std::int64_t>(*v), std::nullopt}) : std::nullopt;
}
}  // namespace

const std::vector<SummaryField>& summary_fields() {
    // The order here is the column order of the CSV and the key order of the JSON, and the dated
    // flag sets the shape of a figure in both, so an edit to this table changes both outputs.
    static const std::vector<SummaryField> kFields = {
        {"records", 0, false, [](const Summary& s) { return std::optional(DatedValue{s.records, std::nullopt}); }},
        {"mean_high", 1, false, [](const Summary& s) { return undated(s.mean_high); }},
        {"mean_low", 1, false, [](const Summary& s) { return undated(s.mean_low); }},
        {"mean", 1, false, [](const Summary& s) { return undated(s.mean); }},
        {"hdd", 1, false, [](const Summary& s) { return undated(s.hdd); }},
        {"cdd", 1, false, [](const Summary& s) { return undated(s.cdd); }},
        {"highest", 0, true, [](const Summary& s) { return s.highest; }},
        {"lowest", 0, true, [](const Summary& s) { return s.lowest; }},
        {"high_ge_90", 0, false, [](const Summary& s) { return undated(s.high_ge_90); }},
        {"high_le_32", 0, false, [](const Summary& s) { return undated(s.high_le_32); }},
        {"low_le_32", 0, false, [](const Summary& s) { return undated(s.low_le_32); }},
        {"low_le_0", 0, false, [](const Summary& s) { return undated(s.low_le_0); }},
        {"rain", 2, false, [](const Summary& s) { return undated(s.rain); }},
        {"rain_most", 2, true, [](const Summary& s) { return s.rain_most; }},
        {"rain_ge_0_01", 0, false, [](const Summary& s) { return undated(s.rain_ge_0_01); }},
        {"rain_ge_0_10", 0, false, [](const Summary& s) { return undated(s.rain_ge_0_10); }},
        {"rain_ge_1_00", 0, false, [](const Summary& s) { return undated(s.rain_ge_1_00); }},
        {"snow", 2, false, [](const Summary& s) { return undated(s.snow); }},
    };
    return kFields;
}

MonthSummary month_summary(const Station& s, int year, int month) {
    MonthSummary m{year, month, {}, {}};
    SummaryBuilder b;
    for (int day = 1; day <= days_in_month(year, month); ++day) {
        DayRow row;
        row.date = {year, month, day};
        const Observation* o = s.day(row.date);
        // A day outside the calendar (nullptr) or without a record still gets its row, holding
        // only the date.
        if (o && o->kept) {
            DayHeat h = heat(*o);
            row.kept = true;
            row.high = o->high;
            row.low = o->low;
            // The same halves times 5 as in SummaryBuilder::add, so the degree-day columns add up
            // exactly to the totals.
            row.mean = h.halves * 5;
            row.hdd = h.hdd_halves * 5;
            row.cdd = h.cdd_halves * 5;
            row.rain = o->rain();
            row.snow = o->snow();
            row.bar = o->bar();
            row.humidity = o->humidity;
            row.speed = o->speed;
            row.cover = o->cover;
            row.wind = o->wind_text();
            b.add(row.date, *o);
        }
        m.days.push_back(std::move(row));
    }
    m.summary = b.result();
    return m;
}

YearSummary year_summary(const Station& s, int year) {
    YearSummary y;
    y.year = year;
    // The year is summed from its days, not from the months' means: one January high of 10 and
    // three July highs of 90 give 70.0, where averaging the two months would give 50.0.
    SummaryBuilder whole;
    for (int month = 1; month <= 12; ++month) {
        SummaryBuilder b;
        s.each_day(year, month, [&](const Date& d, const Observation& o) {
            b.add(d, o);
            whole.add(d, o);
        });
        y.months.push_back({month, b.result()});
    }
    y.summary = whole.result();
    return y;
}

}  // namespace nimbo::station
