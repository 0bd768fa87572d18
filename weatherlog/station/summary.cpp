/*
 * Adds daily observations into the figures of a month or a year, and defines the tables of fields
 * through which the output forms read them. Observations go from the Station through
 * SummaryBuilder::add into integer sums, and result() turns those into exact fractions, so no
 * rounding builds up on the way. Days have to be added in date order for a tied extreme to keep
 * its earliest date. Rounding happens in shown and day_text, when a figure becomes text.
 */
#include "weatherlog/station/summary.hpp"

#include <algorithm>
#include <cstdio>

namespace nimbo::station {

std::string period_text(int year, int month) {
    char text[16];
    // The remainders bound the width so that any int fits the buffer; a year of 12026 would print
    // as 2026.
    std::snprintf(text, sizeof text, "%04d-%02d", year % 10000, month % 100);
    return text;
}

std::string period_text(int year) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", year % 10000);
    return text;
}

std::optional<Period> parse_period(std::string_view text) {
    // Reads n digits starting at from, with no bounds check of its own: the callers test the
    // text's size first. Signs and spaces fail, as only 0 to 9 are accepted.
    auto number = [&](std::size_t from, std::size_t n, int* v) {
        *v = 0;
        for (std::size_t i = from; i < from + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            *v = *v * 10 + (text[i] - '0');
        }
        return true;
    };
    Period p;
    if (text.size() == 4 && number(0, 4, &p.year)) return p;
    // "2026-12" gives year 2026 and month 12, while "2026-13" and "2026-00" give nothing. The size
    // test comes first so that the fixed positions exist.
    if (text.size() == 7 && number(0, 4, &p.year) && text[4] == '-' && number(5, 2, &p.month) && p.month >= 1 && p.month <= 12)
        return p;
    return std::nullopt;
}

namespace {

// A day's mean and degree days against the system's base, in degrees F: the mean is
// (high + low) / 2, the base b / d, so each is a whole number over 2d.
struct DayHeat {
    units::Exact mean, hdd, cdd;
};
// Works in whole numbers over 2 * base.den. With high 70, low 41 and a base of 322/5 (64.4),
// halves is 111 and over is 111 * 5 - 2 * 322 = -89, so heating is 89/10 = 8.9, which is 64.4 -
// 55.5, and cooling is 0. At most one of the two is above zero.
DayHeat heat(const Observation& o, units::System system) {
    const units::Exact base = units::thresholds(system).degree_day_base;
    std::int64_t halves = static_cast<std::int64_t>(o.high) + o.low;
    std::int64_t over = halves * base.den - 2 * base.num;  // (mean - base) * 2d
    return {{halves, 2}, {std::max<std::int64_t>(0, -over), 2 * base.den}, {std::max<std::int64_t>(0, over), 2 * base.den}};
}

}  // namespace

SummaryBuilder::SummaryBuilder(units::System system) { s_.system = system; }

void SummaryBuilder::add(const Date& d, const Observation& o) {
    const units::Thresholds& t = units::thresholds(s_.system);
    // Tests the count before this day is added. Until then the figures stay absent, which lets a
    // month without records show blanks instead of zeros; the dereferences below rely on this
    // branch having filled them.
    if (s_.records++ == 0) {
        // The first day starts every figure.
        s_.rain = s_.snow = units::Exact{};
        s_.highest = DatedValue{{o.high, 1}, d};
        s_.lowest = DatedValue{{o.low, 1}, d};
        s_.temperature_days.fill(0);
        s_.rain_most = DatedValue{};
        s_.rain_days.fill(0);
    }
    sum_high_ += o.high;
    sum_low_ += o.low;
    sum_humidity_ += o.humidity;
    DayHeat h = heat(o, s_.system);
    // Numerators alone can be summed because every day has the same denominator under one system;
    // result() puts it back.
    sum_hdd_ += h.hdd.num;
    sum_cdd_ += h.cdd.num;
    // Strictly greater, so a tie keeps the day added first: 88 on the 3rd and again on the 9th
    // stays dated the 3rd. The lowest and the most rain work the same way.
    if (o.high > s_.highest->value.num) s_.highest = DatedValue{{o.high, 1}, d};
    if (o.low < s_.lowest->value.num) s_.lowest = DatedValue{{o.low, 1}, d};
    for (std::size_t k = 0; k < t.temperature.size(); ++k) {
        // Each rule says whether it tests the day's high or its low.
        const units::CountRule& rule = t.temperature[k];
        *s_.temperature_days[k] += units::counts(rule, rule.reading == units::Reading::high ? o.high : o.low);
    }
    // A day without a rain amount adds nothing here, yet it still counts in records and in the
    // means.
    if (auto r = o.rain()) {
        s_.rain->num += *r;
        if (*r > s_.rain_most->value.num) s_.rain_most = DatedValue{{*r, 1}, d};
        for (std::size_t k = 0; k < t.rain.size(); ++k) *s_.rain_days[k] += units::counts(t.rain[k], *r);
    }
    if (auto sn = o.snow()) s_.snow->num += *sn;
}

// Works on a copy, so it can be called at any point and more days added afterwards.
Summary SummaryBuilder::result() const {
    Summary s = s_;
    // Returning here keeps a zero count from becoming the denominator of the means.
    if (s.records == 0) return s;
    std::int64_t den = 2 * units::thresholds(s.system).degree_day_base.den;
    s.hdd = units::Exact{sum_hdd_, den};
    s.cdd = units::Exact{sum_cdd_, den};
    s.mean_high = units::Exact{sum_high_, s.records};
    s.mean_low = units::Exact{sum_low_, s.records};
    // Each day gives two readings, hence twice the records. Days of 70/50 and 61/40 give (131 +
    // 90) / 4 = 55.25, the same as averaging their means of 60 and 50.5.
    s.mean = units::Exact{sum_high_ + sum_low_, 2 * static_cast<std::int64_t>(s.records)};
    s.mean_humidity = units::Exact{sum_humidity_, s.records};
    return s;
}

namespace {

using units::Quantity;

// Wraps a plain figure as a DatedValue with no date, so that every field's reader returns one
// type.
std::optional<DatedValue> undated(const std::optional<units::Exact>& v) {
    return v ? std::optional(DatedValue{*v, std::nullopt}) : std::nullopt;
}
std::optional<DatedValue> whole(const std::optional<int>& v) {
    return v ? std::optional(DatedValue{{*v, 1}, std::nullopt}) : std::nullopt;
}

// The order here is the order of the fields in the output, and the count fields sit where the
// system's rules place them.
std::vector<SummaryField> fields_of(units::System system) {
    const units::Thresholds& t = units::thresholds(system);
    std::vector<SummaryField> f = {
        {"records", "Days with a record", false, Quantity::count, 0, false,
         [](const Summary& s) { return whole(s.records); }},
        {"mean_high", "Mean high", true, Quantity::temperature, 1, false, [](const Summary& s) { return undated(s.mean_high); }},
        {"mean_low", "Mean low", true, Quantity::temperature, 1, false, [](const Summary& s) { return undated(s.mean_low); }},
        {"mean", "Mean", true, Quantity::temperature, 1, false, [](const Summary& s) { return undated(s.mean); }},
        {"hdd", "Heating degree days", false, Quantity::degree_days, 1, false, [](const Summary& s) { return undated(s.hdd); }},
        {"cdd", "Cooling degree days", false, Quantity::degree_days, 1, false, [](const Summary& s) { return undated(s.cdd); }},
        {"highest", "Highest", true, Quantity::temperature, 0, true, [](const Summary& s) { return s.highest; }},
        {"lowest", "Lowest", true, Quantity::temperature, 0, true, [](const Summary& s) { return s.lowest; }},
    };
    // k is captured by value because the readers outlive the loop. The rule's index is also its
    // index in temperature_days, as add() fills both by the same k.
    for (std::size_t k = 0; k < t.temperature.size(); ++k)
        f.push_back({t.temperature[k].key, t.temperature[k].heading, false, Quantity::count, 0, false,
                     [k](const Summary& s) { return whole(s.temperature_days[k]); }});
    f.push_back({"rain", "Rain", true, Quantity::rain, 0, false, [](const Summary& s) { return undated(s.rain); }});
    f.push_back({"rain_most", "Most rain in a day", false, Quantity::rain, 0, true, [](const Summary& s) { return s.rain_most; }});
    for (std::size_t k = 0; k < t.rain.size(); ++k)
        f.push_back({t.rain[k].key, t.rain[k].heading, false, Quantity::count, 0, false,
                     [k](const Summary& s) { return whole(s.rain_days[k]); }});
    f.push_back({"snow", "Snow", true, Quantity::snow, 0, false, [](const Summary& s) { return undated(s.snow); }});
    return f;
}

}  // namespace

const std::vector<SummaryField>& summary_fields(units::System system) {
    // Both lists are built once, on the first call, and live until the program ends, so callers
    // may keep the reference.
    static const std::vector<SummaryField> kUs = fields_of(units::System::us), kMetric = fields_of(units::System::metric);
    return system == units::System::us ? kUs : kMetric;
}

units::Shown shown(const SummaryField& f, const DatedValue& v, units::System system) {
    return units::show(f.quantity, v.value, system, f.least_places);
}

namespace {

template <class T>
std::optional<units::Exact> exact(bool kept, const std::optional<T>& v) {
    // A row without a record holds zeros in its plain numbers; testing kept stops them from
    // showing as readings of 0.
    return kept && v ? std::optional(units::Exact{*v, 1}) : std::nullopt;
}

}  // namespace

const std::vector<DayField>& day_fields() {
    using Q = Quantity;
    // Each entry sets exactly one of its two readers: the wind has only text, the others only of.
    static const std::vector<DayField> kFields = {
        {"high", "High", true, "HIGH", "", Q::temperature, 0, [](const DayRow& d) { return exact(d.kept, std::optional(d.high)); }, nullptr},
        {"low", "Low", true, "LOW", "", Q::temperature, 0, [](const DayRow& d) { return exact(d.kept, std::optional(d.low)); }, nullptr},
        {"mean", "Mean", true, "MEAN", "", Q::temperature, 1,
         [](const DayRow& d) { return d.kept ? std::optional(d.mean) : std::nullopt; }, nullptr},
        {"hdd", "HDD", false, "HEAT", "DEG", Q::degree_days, 1,
         [](const DayRow& d) { return d.kept ? std::optional(d.hdd) : std::nullopt; }, nullptr},
        {"cdd", "CDD", false, "COOL", "DEG", Q::degree_days, 1,
         [](const DayRow& d) { return d.kept ? std::optional(d.cdd) : std::nullopt; }, nullptr},
        {"rain", "Rain", true, "RAIN", "", Q::rain, 0, [](const DayRow& d) { return exact(d.kept, d.rain); }, nullptr},
        {"snow", "Snow", true, "SNOW", "", Q::snow, 0, [](const DayRow& d) { return exact(d.kept, d.snow); }, nullptr},
        {"barometer", "Barometer", true, "BAR", "", Q::pressure, 0, [](const DayRow& d) { return exact(d.kept, d.bar); }, nullptr},
        {"humidity", "Humidity", true, "HUM", "", Q::percent, 0,
         [](const DayRow& d) { return exact(d.kept, std::optional(d.humidity)); }, nullptr},
        {"wind", "Wind", false, "WIND", "DIR", Q::count, 0, nullptr, [](const DayRow& d) { return d.kept ? d.wind : std::string(); }},
        {"speed", "Speed", true, "SPD", "", Q::speed, 0, [](const DayRow& d) { return exact(d.kept, std::optional(d.speed)); }, nullptr},
        {"cover", "Cover", true, "CVR", "", Q::percent, 0, [](const DayRow& d) { return exact(d.kept, std::optional(d.cover)); }, nullptr},
    };
    return kFields;
}

std::string day_text(const DayField& f, const DayRow& d, units::System system) {
    // Has to come first, since a text column's of is null.
    if (f.text) return f.text(d);
    std::optional<units::Exact> v = f.of(d);
    return v ? units::show(f.quantity, *v, system, f.least_places).text() : std::string();
}

MonthSummary month_summary(const Station& s, int year, int month, units::System system) {
    MonthSummary m{year, month, {}, {}};
    SummaryBuilder b(system);
    // Every calendar day gets a row, so a day without a record still appears, with kept false and
    // its date set.
    for (int day = 1; day <= days_in_month(year, month); ++day) {
        DayRow row;
        row.date = {year, month, day};
        const Observation* o = s.day(row.date);
        if (o && o->kept) {
            DayHeat h = heat(*o, system);
            row.kept = true;
            row.high = o->high;
            row.low = o->low;
            row.mean = h.mean;
            row.hdd = h.hdd;
            row.cdd = h.cdd;
            row.rain = o->rain();
            row.snow = o->snow();
            row.bar = o->bar();
            row.humidity = o->humidity;
            row.speed = o->speed;
            row.cover = o->cover;
            row.wind = o->wind_text();
            // The row and the totals take the same observation, so the figures cover exactly the
            // rows marked kept.
            b.add(row.date, *o);
        }
        m.days.push_back(std::move(row));
    }
    m.summary = b.result();
    return m;
}

Summary month_figures(const Station& s, int year, int month, units::System system) {
    SummaryBuilder b(system);
    // Builds no day rows, which makes it the lighter choice when only the figures are wanted.
    s.each_day(year, month, [&](const Date& d, const Observation& o) { b.add(d, o); });
    return b.result();
}

YearSummary year_summary(const Station& s, int year, units::System system) {
    YearSummary y;
    y.year = year;
    SummaryBuilder whole(system);
    for (int month = 1; month <= 12; ++month) {
        SummaryBuilder b(system);
        // Each day goes to both builders. The year is therefore averaged over days, not over
        // months: a month with 5 recorded days weighs 5 days, not a twelfth.
        s.each_day(year, month, [&](const Date& d, const Observation& o) {
            b.add(d, o);
            whole.add(d, o);
        });
        // Added even when the month has no records, so the list runs from 1 to 12 without gaps.
        y.months.push_back({month, b.result()});
    }
    y.summary = whole.result();
    return y;
}

}  // namespace nimbo::station
