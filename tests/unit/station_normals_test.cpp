// The station's normals, daily normals, daily records and departures: a station generated from a
// formula whose normals are known in closed form, the rule that decides which months count, the
// choice of period, and a small station on disk worked out by hand through the commands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "tests/support/station_fixture.hpp"
#include "weatherlog/station/chart_series.hpp"
#include "weatherlog/station/daily_curves.hpp"
#include "weatherlog/station/departures.hpp"
#include "weatherlog/station/normals.hpp"
#include "weatherlog/station/normals_format.hpp"
#include "weatherlog/station/records.hpp"
#include "weatherlog/station/summary_format.hpp"

namespace nimbo::test {
namespace {

using namespace nimbo::station;

// The generated station: on calendar day i (0..365) of year y the high is
//     60 + 20 sin(2 pi (i - 105) / 366) + 0.1 (y - 1991)
// rounded to a whole degree, the low 20 below it, and (5 + month) hundredths of rain every day.
// The trend of 0.1 a year spreads the rounding evenly over each ten years, so that a day's
// rounding averages out over the period to within 0.05.
double model_high(int index, int year) {
    return 60 + 20 * std::sin(2 * std::numbers::pi * (index - 105) / 366.0) + 0.1 * (year - 1991);
}

// Years first..last; skip(year, month, day) leaves a day out.
template <class Skip>
std::unique_ptr<Station> generated(int first, int last, Skip skip) {
    auto s = std::make_unique<Station>();
    for (int y = first; y <= last; ++y)
        for (int m = 1; m <= 12; ++m) {
            std::vector<weather> month;
            for (int d = 1; d <= days_in_month(y, m); ++d) {
                if (skip(y, m, d)) continue;
                weather w{};
                char date[16];
                std::snprintf(date, sizeof date, "%02d/%02d/%02d", m % 100, d % 100, y % 100);
                std::memcpy(w.date, date, 9);
                w.high = static_cast<std::int16_t>(std::lround(model_high(calendar_day(m, d), y)));
                w.low = static_cast<std::int16_t>(w.high - 20);
                w.rain = static_cast<float>(5 + m) / 100.0f;
                month.push_back(w);
            }
            s->add_file(period_text(y, m), month);
        }
    return s;
}
std::unique_ptr<Station> generated(int first, int last) {
    return generated(first, last, [](int, int, int) { return false; });
}

// The model's mean high of a calendar month over 1991-2020: the trend's mean is 1.45; February
// has its 29th in 8 of the 30 years.
double model_normal_high(int month) {
    auto month_mean = [&](int days) {
        double sum = 0;
        for (int d = 1; d <= days; ++d) sum += std::sin(2 * std::numbers::pi * (calendar_day(month, d) - 105) / 366.0);
        return sum / days;
    };
    double sine = month == 2 ? (22 * month_mean(28) + 8 * month_mean(29)) / 30 : month_mean(calendar_month_days(month));
    return 60 + 1.45 + 20 * sine;
}

// An exact figure as a number; a failure where it is absent.
double v(const std::optional<units::Exact>& e) {
    if (!e) {
        ADD_FAILURE() << "no figure";
        return std::nan("");
    }
    return static_cast<double>(e->num) / static_cast<double>(e->den);
}

TEST(StationNormals, TheThreeFiveRule) {
    // '#' a day with a record, '.' one without.
    struct Case {
        const char* days;
        bool counts;
    };
    const Case cases[] = {
        {"###############################", true},
        {"...############################", true},   // 3 in a row
        {"....###########################", false},  // 4 in a row
        {"##...##.##.####################", true},   // 5 in all
        {"##...##.##.##.#################", false},  // 6 in all
        {"###########################....", false},  // the run at the month's end
        {"#.#.#.#.#.##########", true},               // 5 apart in a short month
        {"", true},
    };
    for (const Case& c : cases) {
        std::vector<char> recorded;
        for (const char* p = c.days; *p; ++p) recorded.push_back(*p == '#');
        std::span<const bool> days(reinterpret_cast<const bool*>(recorded.data()), recorded.size());
        EXPECT_EQ(month_counts(days), c.counts) << c.days;
    }
    // On the station: a month without a record never counts.
    auto s = generated(2001, 2001, [](int, int m, int d) { return m == 3 || (m == 4 && d >= 10 && d <= 13); });
    EXPECT_TRUE(month_counts(*s, 2001, 1));
    EXPECT_FALSE(month_counts(*s, 2001, 3));
    EXPECT_FALSE(month_counts(*s, 2001, 4));
    EXPECT_FALSE(month_counts(*s, 2002, 1));
}

TEST(StationNormals, PeriodsAndTheirChoice) {
    EXPECT_EQ(parse_normals_period("1991-2020"), (NormalsPeriod{1991, 2020}));
    EXPECT_EQ(parse_normals_period("2020-2020"), (NormalsPeriod{2020, 2020}));
    for (const char* bad : {"2020-1991", "1991-20", "1991 2020", "1991-2020 ", "19a1-2020", ""})
        EXPECT_FALSE(parse_normals_period(bad)) << bad;
    EXPECT_EQ(normals_period_text({1991, 2020}), "1991-2020");

    struct Case {
        int first, last;
        std::optional<NormalsPeriod> given, settings;
        NormalsPeriod period;
        PeriodSource source;
    };
    const Case cases[] = {
        {1985, 2026, std::nullopt, std::nullopt, {1991, 2020}, PeriodSource::standard},
        {2011, 2026, std::nullopt, std::nullopt, {1991, 2020}, PeriodSource::standard},   // 10 years in it
        {2012, 2026, std::nullopt, std::nullopt, {2012, 2026}, PeriodSource::all_years},  // 9 in 1991-2020
        {1985, 2026, NormalsPeriod{1981, 2010}, NormalsPeriod{2001, 2010}, {1981, 2010}, PeriodSource::given},
        {1985, 2026, std::nullopt, NormalsPeriod{2001, 2010}, {2001, 2010}, PeriodSource::settings},
    };
    for (const Case& c : cases) {
        PeriodChoice got = choose_normals_period(*generated(c.first, c.last), c.given, c.settings);
        EXPECT_EQ(got.period, std::optional(c.period)) << c.first << "-" << c.last;
        EXPECT_EQ(got.source, c.source) << c.first << "-" << c.last;
    }
    EXPECT_FALSE(choose_normals_period(Station(), std::nullopt, std::nullopt).period);
}

TEST(StationNormals, GeneratedStationInClosedForm) {
    auto s = generated(1981, 2026);  // years on both sides of the period must not count
    const Normals n = station_normals(*s, choose_normals_period(*s, std::nullopt, std::nullopt));
    ASSERT_EQ(n.choice.period, (NormalsPeriod{1991, 2020}));
    const double feb_days = (22 * 28 + 8 * 29) / 30.0;  // February has its 29th in 8 of the 30 years
    for (const MonthNormal& m : n.months) {
        SCOPED_TRACE(m.month);
        EXPECT_EQ(m.years, 30);
        // Exact means of exact means: only the rounding of whole degrees is left, 0.05 at most.
        EXPECT_NEAR(v(m.figures.mean_high), model_normal_high(m.month), 0.05);
        EXPECT_NEAR(v(m.figures.mean_low), v(m.figures.mean_high) - 20, 1e-9);
        EXPECT_NEAR(v(m.figures.mean), v(m.figures.mean_high) - 10, 1e-9);
        // Rain: every day (5 + month) hundredths, so the day counts are the month's days.
        const double days = m.month == 2 ? feb_days : calendar_month_days(m.month);
        EXPECT_NEAR(v(m.figures.rain), (5 + m.month) * days, 1e-9);
        EXPECT_NEAR(v(m.figures.snow), 0, 1e-9);
        EXPECT_NEAR(v(m.rain_days[0]), days, 1e-9);                     // >= 0.01
        EXPECT_NEAR(v(m.rain_days[1]), m.month >= 5 ? days : 0, 1e-9);  // >= 0.10 from May's 0.10
        EXPECT_NEAR(v(m.temperature_days[0]), 0, 1e-9);                 // no high of 90
        // Each normal is the mean of the counting years' monthly figures.
        double sum = 0;
        for (int y = 1991; y <= 2020; ++y) sum += v(month_summary(*s, y, m.month).summary.mean_low);
        EXPECT_NEAR(v(m.figures.mean_low), sum / 30, 1e-9);
    }
    // The year's: the mean of the months' means, the sum of their totals.
    const MonthNormal year = year_normal(n);
    double high = 0, rain = 0;
    for (const MonthNormal& m : n.months) high += v(m.figures.mean_high), rain += v(m.figures.rain);
    EXPECT_NEAR(v(year.figures.mean_high), high / 12, 1e-9);
    EXPECT_NEAR(v(year.figures.rain), rain, 1e-9);
    EXPECT_EQ(year.years, 30);

    // The period given moves the normals with the trend: ten years earlier, 1.0 lower.
    const Normals earlier = station_normals(*s, {NormalsPeriod{1981, 2010}, PeriodSource::given});
    for (std::size_t m = 0; m < 12; ++m)
        EXPECT_NEAR(v(n.months[m].figures.mean_high) - v(earlier.months[m].figures.mean_high), 1.0, 0.1) << m + 1;

    // The daily normals follow the formula's curve, mean and trend (the curve keeps the months'
    // normals as shown, to the tenth).
    double worst = 0;
    for (int d = 0; d < kCalendarDays; ++d) {
        const DayNormal& day = n.days[static_cast<std::size_t>(d)];
        EXPECT_EQ(day.date, calendar_date(d));
        worst = std::max(worst, std::fabs(v(day.high) - (model_high(d, 1991) + 1.45)));
        EXPECT_NEAR(v(day.low), v(day.high) - 20, 0.0015) << d;
    }
    EXPECT_LT(worst, 0.15);

    // Departures: 2020 lies 14.5 years after the period's middle, 1.45 above its normals. One
    // month's rounding of whole degrees does not average out as the period's does (near the
    // sine's turns the days round alike), the year's does. A departure is the difference of
    // what is shown.
    const YearSummary y2020 = year_summary(*s, 2020);
    const YearComparison c = compare_year(y2020, n);
    EXPECT_EQ(c.year.period, n.choice.period);
    const ClimateField& mean_high = climate_fields()[0];
    for (std::size_t m = 0; m < 12; ++m) {
        std::optional<units::Shown> d = departure(c.months[m], mean_high);
        ASSERT_TRUE(d);
        EXPECT_NEAR(d->value(), 1.45, 0.5) << m + 1;
        EXPECT_EQ(d->steps, shown(mean_high, *y2020.months[m].summary.mean_high, units::System::us).steps -
                                shown(mean_high, *n.months[m].figures.mean_high, units::System::us).steps);
    }
    EXPECT_NEAR(departure(c.year, climate_fields()[2])->value(), 1.45, 0.15);
    const ClimateField& rain_field = climate_fields()[5];
    EXPECT_EQ(departure(c.months[6], rain_field)->steps, 0);
    // A leap February: 29 days of 0.07 against 0.07 x 28.27, shown 1.98.
    EXPECT_EQ(departure(c.months[1], rain_field)->steps, 29 * 7 - 198);
    // The chart of them: twelve columns above zero, a blank for a month without records.
    const ChartSeries chart = departure_series(*s, 2026, n);
    EXPECT_EQ(chart.title, "Departure From Normal 2026");
    ASSERT_EQ(chart.values.size(), 12u);
    EXPECT_NEAR(chart.values[0], 2.05, 0.5);
    EXPECT_FALSE(departure_series(*s, 2027, n).any());
    EXPECT_EQ(departure_series(*s, 2026, n, units::System::metric).title, "Departure From Normal 2026 (C)");
}

// A month's summary works out its own month's normal alone: the same normal as all months give.
TEST(StationNormals, OneMonthsNormalAloneIsTheSame) {
    auto s = generated(1981, 2026);
    const PeriodChoice choice = choose_normals_period(*s, std::nullopt, std::nullopt);
    for (units::System system : {units::System::us, units::System::metric}) {
        const Normals all = station_normals(*s, choice, system);
        for (int m = 1; m <= 12; ++m) {
            std::array<bool, 12> one{};
            one[static_cast<std::size_t>(m - 1)] = true;
            const Normals alone = station_normals(*s, choice, system, one);
            const MonthSummary ms = month_summary(*s, 2026, m, system);
            const Comparison with_all = compare_month(ms.summary, all, m), with_one = compare_month(ms.summary, alone, m);
            EXPECT_EQ(summary_text(ms, "st", &with_one), summary_text(ms, "st", &with_all)) << m;
            EXPECT_EQ(summary_json(ms, &with_one), summary_json(ms, &with_all)) << m;
            EXPECT_EQ(alone.month(m).years, 30);
            EXPECT_EQ(alone.month(m % 12 + 1).years, 0) << "other months are not worked out";
        }
    }
}

TEST(StationNormals, AYearsNormalOfUnlikeFractionsStaysInRange) {
    // Twelve months' normals over large coprime denominators: exact sums would need hundreds of
    // bits; the year's mean and total stay within a billionth.
    const std::int64_t primes[12] = {999983, 999979, 999961, 999959, 999953, 999931, 999917, 999907, 999883, 999863, 999853, 999841};
    Normals n;
    double mean = 0, total = 0;
    for (std::size_t m = 0; m < 12; ++m) {
        n.months[m].years = 10;
        n.months[m].figures.mean_high = units::Exact{50 * primes[m] + 1, primes[m]};
        n.months[m].figures.rain = units::Exact{300 * primes[m] - 7, primes[m]};
        mean += (50 + 1.0 / static_cast<double>(primes[m])) / 12;
        total += 300 - 7.0 / static_cast<double>(primes[m]);
    }
    const MonthNormal year = year_normal(n);
    EXPECT_NEAR(v(year.figures.mean_high), mean, 1e-9);
    EXPECT_NEAR(v(year.figures.rain), total, 1e-9);
    EXPECT_LE(year.figures.rain->den, 1'000'000'000'000);
}

TEST(StationNormals, DailyNormalsKeepEachMonthsNormal) {
    // A station's rough climate: month means far from a sine, a dry summer month, and a February
    // that counts in 10 years of the 16 (the others lose a week).
    auto s = generated(2005, 2020, [](int y, int m, int d) { return m == 2 && y % 8 < 3 && d <= 7; });
    const PeriodChoice choice = choose_normals_period(*s, std::nullopt, std::nullopt);
    const Normals n = station_normals(*s, choice);
    ASSERT_EQ(n.month(2).years, 10);
    const std::array<double, 12> rough = {30.4, 33.1, 42.0, 53.9, 63.2, 72.5, 77.7, 75.1, 68.0, 56.3, 45.8, 34.6};
    const std::array<std::int64_t, 12> rain = {300, 0, 250, 400, 420, 380, 0, 0, 310, 290, 280, 320};
    const std::array<double, kCalendarDays> curve = mean_keeping_days(rough);
    const std::array<std::int64_t, kCalendarDays> amounts = total_keeping_days(rain);
    for (units::System system : {units::System::us, units::System::metric}) {
        const Normals in = station_normals(*s, choice, system);
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(std::to_string(m) + " " + units::system_name(system));
            const int first = calendar_day(m, 1), days = calendar_month_days(m);
            double high = 0, low = 0;
            std::int64_t day_rain = 0;
            for (int d = first; d < first + days; ++d) {
                const DayNormal& day = in.days[static_cast<std::size_t>(d)];
                high += day_shown(day.high, units::Quantity::temperature, system)->value();
                low += day_shown(day.low, units::Quantity::temperature, system)->value();
                day_rain += day_shown(day.rain, units::Quantity::rain, system)->steps;
            }
            // The days as shown, in tenths of a degree: within 0.05 of the month's normal as
            // shown, 29 February among February's days; their rain adds up to it exactly.
            auto shown_normal = [&](const ClimateField& f) { return *normal_shown(in.month(m), f, system); };
            EXPECT_NEAR(high / days, shown_normal(climate_fields()[0]).value(), 0.05 + 1e-9);
            EXPECT_NEAR(low / days, shown_normal(climate_fields()[1]).value(), 0.05 + 1e-9);
            EXPECT_EQ(day_rain, shown_normal(climate_fields()[5]).steps);
        }
    }
    for (int m = 1; m <= 12; ++m) {
        const int first = calendar_day(m, 1), days = calendar_month_days(m);
        double exact = 0;
        std::int64_t rough_rain = 0;
        for (int d = first; d < first + days; ++d) {
            exact += curve[static_cast<std::size_t>(d)];
            rough_rain += amounts[static_cast<std::size_t>(d)];
            EXPECT_GE(amounts[static_cast<std::size_t>(d)], 0);
        }
        EXPECT_NEAR(exact / days, rough[static_cast<std::size_t>(m - 1)], 1e-9) << m;
        EXPECT_EQ(rough_rain, rain[static_cast<std::size_t>(m - 1)]) << m;
    }
    // The running normal rain reaches each month's end in any year, 29 February or not.
    auto shown_rain = [&](int m) { return units::show(units::Quantity::rain, *n.month(m).figures.rain, units::System::us).steps; };
    EXPECT_EQ(v(normal_rain_through(n, {2021, 2, 28})), shown_rain(1) + shown_rain(2));
    EXPECT_EQ(v(normal_rain_through(n, {2020, 2, 29})), shown_rain(1) + shown_rain(2));
    EXPECT_LT(v(normal_rain_through(n, {2020, 2, 28})), shown_rain(1) + shown_rain(2));
    std::int64_t year_rain = 0;
    for (int m = 1; m <= 12; ++m) year_rain += shown_rain(m);
    EXPECT_EQ(v(normal_rain_through(n, {2021, 12, 31})), year_rain);
    EXPECT_EQ(&day_normal(n, {2021, 3, 1}), &n.days[60]);
    // Smooth: no day steps more than a few tenths from the one before, across the year's end too.
    for (int d = 0; d < kCalendarDays; ++d)
        EXPECT_LT(std::fabs(curve[static_cast<std::size_t>(d)] - curve[static_cast<std::size_t>((d + 365) % 366)]), 0.5) << d;
}

TEST(StationNormals, NineCountingYearsGiveNoNormal) {
    // 2011-2020; January loses four days in a row in 2015, so it counts in 9 years.
    auto s = generated(2011, 2020, [](int y, int m, int d) { return y == 2015 && m == 1 && d >= 10 && d <= 13; });
    const Normals n = station_normals(*s, choose_normals_period(*s, std::nullopt, std::nullopt));
    EXPECT_EQ(n.choice.period, (NormalsPeriod{1991, 2020}));
    EXPECT_EQ(n.month(1).years, 9);
    EXPECT_FALSE(n.month(1).figures.mean_high);
    EXPECT_FALSE(n.month(1).figures.rain);
    EXPECT_FALSE(n.month(1).rain_days[0]);
    EXPECT_EQ(n.month(2).years, 10);
    EXPECT_TRUE(n.month(2).figures.mean_high);
    // Without every month's normal there are no daily normals, and no year's.
    EXPECT_FALSE(n.days[40].high);
    EXPECT_FALSE(n.days[40].rain);
    EXPECT_FALSE(year_normal(n).figures.mean);
    // January of 2020 has no departure, February its own.
    const YearComparison c = compare_year(year_summary(*s, 2020), n);
    const ClimateField& mean = climate_fields()[2];
    EXPECT_FALSE(departure(c.months[0], mean));
    EXPECT_TRUE(departure(c.months[1], mean));
    EXPECT_FALSE(departure(c.year, mean));
}

// A year recorded from January to March is held against those three months' normals, not the
// whole year's (three months' rain against the year's would read as a drought).
TEST(StationNormals, APartYearAgainstTheNormalsOfItsMonths) {
    auto s = generated(1991, 2021, [](int y, int m, int) { return y == 2021 && m > 3; });
    const Normals n = station_normals(*s, choose_normals_period(*s, NormalsPeriod{1991, 2020}, std::nullopt));
    const Comparison year = compare_year(year_summary(*s, 2021), n).year;
    const MonthNormal first_quarter = year_normal(n, {true, true, true});
    ASSERT_TRUE(first_quarter.figures.rain && first_quarter.figures.mean_high);
    EXPECT_EQ(year.normal.rain, first_quarter.figures.rain);
    EXPECT_EQ(year.normal.mean_high, first_quarter.figures.mean_high);
    EXPECT_NE(year.normal.rain, year_normal(n).figures.rain);
    // Its rain is about the normal of its months (the generated rain has no trend).
    EXPECT_LT(std::fabs(departure(year, climate_fields()[5])->value()), 0.5);
}

TEST_F(NormalsStation, MetricNormalsAndTheYearsRecordDays) {
    std::string error;
    auto s = load_directory(".", &error);
    ASSERT_TRUE(s) << error;
    const PeriodChoice choice = choose_normals_period(*s, std::nullopt, std::nullopt);
    // In metric: 44.5 F is 6.9 C; the heating base 18 C (64.4 F): 34.4 - k/2 F-days a day, a mean
    // of 996.65 a month, 553.7 C-days; every low of 20 F is a frost day (below 0 C).
    const Normals metric = station_normals(*s, choice, units::System::metric);
    auto j = nlohmann::ordered_json::parse(normals_json(metric));
    EXPECT_EQ(j["units"], "metric");
    EXPECT_EQ(j["months"][0]["mean_high"], 6.9);
    EXPECT_EQ(j["months"][0]["hdd"], 553.7);
    EXPECT_EQ(j["months"][0]["low_lt_0"], 31.0);
    EXPECT_EQ(j["months"][0]["rain"], 2.5);  // 0.10 in
    // January 2021 against it, each departure the difference of what is shown: 11.1 - 6.9 C.
    const Comparison c =
        compare_month(month_summary(*s, 2021, 1, units::System::metric).summary, metric, 1);
    EXPECT_EQ(departure(c, climate_fields()[0])->text(), "4.2");

    // The days of a year that set or tied a day's record.
    const DailyRecords r = daily_records(*s);
    auto marks = [&](int year) {
        std::vector<std::string> got;
        for (const RecordDay& d : record_days(*s, r, year))
            got.push_back(iso_date(d.date) + " " + d.kind->key + (d.tied ? " tied" : ""));
        return got;
    };
    EXPECT_EQ(marks(2021), (std::vector<std::string>{"2021-01-01 highest_high", "2021-01-01 highest_low", "2021-01-01 rain_day",
                                                      "2021-01-02 highest_high", "2021-01-02 highest_low",
                                                      "2021-01-03 highest_high", "2021-01-03 highest_low"}));
    // 2015's lows of 20 tie 2011's lowest low every day, and its highest low from the 4th on (the
    // first three days' are 2021's); its 0.10 of rain is not the 1st's record.
    const std::vector<std::string> y2015 = marks(2015);
    ASSERT_EQ(y2015.size(), 31u + 28u);
    EXPECT_EQ(y2015[0], "2015-01-01 lowest_low tied");
    EXPECT_EQ(y2015[3], "2015-01-04 highest_low tied");
    EXPECT_EQ(y2015[4], "2015-01-04 lowest_low tied");
}

}  // namespace
}  // namespace nimbo::test
