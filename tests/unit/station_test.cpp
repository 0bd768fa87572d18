// The station across month files: dates placed on the calendar, the records left out and why,
// the monthly and yearly figures worked out by hand, the records with their ties, and the
// series the charts draw.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>

#include "platform/core/whole_file.hpp"
#include "tests/support/station_fixture.hpp"
#include "weatherlog/month/record_checks.hpp"
#include "weatherlog/station/chart_series.hpp"
#include "weatherlog/station/records.hpp"
#include "weatherlog/station/station.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::test {
namespace {

using namespace nimbo::station;

TEST(StationDates, TwoDigitYearsAndTheDaysThatExist) {
    struct Case {
        const char* text;
        DateProblem problem;
        Date date;
    };
    const Case cases[] = {
        {"12/01/26", DateProblem::none, {2026, 12, 1}},
        {"1/2/69", DateProblem::none, {1969, 1, 2}},
        {"12/31/68", DateProblem::none, {2068, 12, 31}},
        {"02/29/00", DateProblem::none, {2000, 2, 29}},
        {"02/29/96", DateProblem::none, {1996, 2, 29}},
        {"02/29/26", DateProblem::no_such_day, {}},
        {"02/30/24", DateProblem::no_such_day, {}},
        {"04/31/26", DateProblem::no_such_day, {}},
        {"00/10/26", DateProblem::no_such_day, {}},
        {"13/01/26", DateProblem::no_such_day, {}},
        {"12/00/26", DateProblem::no_such_day, {}},
        {"12/1/2026", DateProblem::not_a_date, {}},
        {"12-01-26", DateProblem::not_a_date, {}},
        {" 12/01/26", DateProblem::not_a_date, {}},
        {"123/01/26", DateProblem::not_a_date, {}},
        {"12/01/6", DateProblem::not_a_date, {}},
        {"", DateProblem::not_a_date, {}},
    };
    for (const Case& c : cases) {
        DateRead got = parse_date(c.text);
        EXPECT_EQ(got.problem, c.problem) << c.text;
        if (c.problem == DateProblem::none) {
            EXPECT_EQ(got.date, std::optional(c.date)) << c.text;
        }
    }
}

// The station reads a file's dates in the century its name holds and leaves the two-digit check
// of the records' values out: every date it takes is a real day in that reading too.
TEST(StationDates, ADayRealInAFilesCenturyIsRealInTheTwoDigitReading) {
    for (std::optional<int> name_year : {std::optional<int>(), std::optional(1900), std::optional(1936), std::optional(2100)})
        for (int m = 0; m <= 13; ++m)
            for (int d = 0; d <= 32; ++d)
                for (int y = 0; y < 100; ++y) {
                    char text[16];
                    std::snprintf(text, sizeof text, "%02d/%02d/%02d", m, d, y);
                    if (parse_date(text, name_year).problem == DateProblem::none) {
                        ASSERT_EQ(date_problem(text), std::nullopt) << text;
                    }
                }
}

TEST_F(FixtureStation, LeftOutRecordsAreWarnedInFileThenSlotOrder) {
    std::string error;
    auto s = load_directory(".", &error);
    ASSERT_TRUE(s) << error;
    std::vector<std::string> lines;
    for (const Warning& w : s->warnings) lines.push_back(w.line());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "dec23: record 5: date \"13/01/23\": no such day",
                         "feb24: record 2: date \"2/29/24\": the same day as feb24 record 1, which is kept",
                         "feb24: record 3: date \"02/29/25\": no such day",
                         "jan24: record 3: date \"12/07/23\": the same day as dec23 record 7, which is kept",
                         "jan24: record 4: date \"garbage\": not a date MM/DD/YY",
                         "jan24: record 5: date \"01/05/24x\": not a date MM/DD/YY",
                     }));
    EXPECT_EQ(s->files, (std::vector<std::string>{"dec23", "feb24", "jan24"}));  // notes.txt passed over
    EXPECT_TRUE(s->errors.empty());
    // Named files are read in file-name order whatever order they are given in; a file that is
    // not a month file is an error.
    auto named = load_station({"jan24", "dec23", "notes.txt", "nosuch"});
    EXPECT_EQ(named->files, (std::vector<std::string>{"dec23", "jan24"}));
    ASSERT_EQ(named->errors.size(), 2u);
    EXPECT_EQ(named->errors[0].file, "nosuch");
    EXPECT_EQ(named->errors[0].reason, "cannot open: No such file or directory");
    EXPECT_EQ(named->errors[1].reason, "not a month file: 11 bytes, a month file has 4866");
}

using StationFiles = MonthDirTest;

// Values typed at the unchecked prompts: an amount no gauge reads is taken as not recorded, any
// other impossible value leaves its record out; each is warned of.
TEST_F(StationFiles, ImpossibleStoredValuesCountInNoFigure) {
    write_month("dec26", {day("12/01/26", 50, 190), day("12/02/26", 40, 30, -0.5f, -2.0f),
                          {"12/03/26", 45, 35, 1013.0f, "Steady", "NW", 5, "Clear", 20, 0.25f, 1.0f, 150, ""},
                          {"12/04/26", 45, 35, 30.0f, "Steady", "NW", 5, "Clear", -20, 0.1f, 0.5f, 50, ""},
                          {"12/05/26", 47, 33, 29.5f, "Steady", "NW", 5, "Clear", 20, 0.5f, 0.0f, 60, ""},
                          {"12/06/26", 46, 30, 0.0f, "Steady", "NW", 5, "Clear", 20, 0.0f, 0.0f, 60, ""}});
    auto s = load_station({"dec26"});
    std::vector<std::string> lines = s->warning_lines();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "dec26: record 1: date \"12/01/26\": low: above the high; the record is left out",
                         "dec26: record 2: date \"12/02/26\": rain: negative; the value is left out",
                         "dec26: record 2: date \"12/02/26\": snow: negative; the value is left out",
                         "dec26: record 3: date \"12/03/26\": barometer: outside 25..35 inches of mercury; the value is left out",
                         "dec26: record 3: date \"12/03/26\": humidity: outside 0..100 percent; the record is left out",
                         "dec26: record 4: date \"12/04/26\": cover: outside 0..100 percent; the record is left out",
                     }));
    // A barometer left at 0.00 was not read: its day counts, the reading does not, nothing is said.
    EXPECT_EQ(s->records_in(2026, 12), 3);
    EXPECT_FALSE(s->day({2026, 12, 6})->bar());
    const Observation* two = s->day({2026, 12, 2});
    EXPECT_FALSE(two->rain() || two->snow());
    Summary m = month_summary(*s, 2026, 12).summary;
    EXPECT_EQ(m.snow, (units::Exact{0, 1}));  // hundredths; not -2.00
    EXPECT_EQ(m.rain, (units::Exact{50, 1}));
    EXPECT_EQ(m.highest->value, (units::Exact{47, 1}));
    StationRecords r = station_records(*s);
    EXPECT_EQ(r.all.highest_low->value, (units::Exact{33, 1}));  // not 190
    EXPECT_EQ(r.all.barometer_high->value, (units::Exact{3000, 1}));  // not 1013.00
}

// dec and ./dec, or two links to one file, are one file; a directory's entry that cannot be
// opened is said, not passed over as no month file; copies of a month warn of their first
// repeated days and count the rest.
TEST_F(StationFiles, EachFileOnceAndWhatIsNotReadSaid) {
    std::vector<Fields> month;
    for (int d = 1; d <= 31; ++d) month.push_back(day(("12/" + std::to_string(100 + d).substr(1) + "/26").c_str(), 40, 30));
    write_month("dec", month);
    std::filesystem::create_hard_link("dec", "same");
    for (const std::vector<std::string>& names : {std::vector<std::string>{"dec", "./dec"}, {"same", "dec", "dec"}}) {
        auto s = load_station(names);
        EXPECT_EQ(s->files.size(), 1u) << names[0];
        EXPECT_TRUE(s->warning_lines().empty()) << s->warning_lines().front();
        EXPECT_EQ(s->records_in(2026, 12), 31);
    }
    std::filesystem::create_symlink("loop", "loop");
    std::string error;
    auto listed = load_directory(".", &error);
    ASSERT_TRUE(listed) << error;
    EXPECT_EQ(listed->warning_lines(), std::vector<std::string>{"loop: cannot open: Too many levels of symbolic links; left out"});
    file_ops.read = [](int, void*, std::size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    listed = load_directory(".", &error);
    file_ops = system_file_ops();
    EXPECT_EQ(listed->warning_lines(), (std::vector<std::string>{"dec: cannot read: Input/output error; left out",
                                                                 "loop: cannot open: Too many levels of symbolic links; left out"}));

    std::vector<std::string> copies = {"dec"};
    for (int i = 0; i < 40; ++i) {
        copies.push_back("dec." + std::to_string(i));
        std::filesystem::copy_file("dec", copies.back());
    }
    auto s = load_station(copies);
    EXPECT_EQ(s->warnings.size(), static_cast<std::size_t>(Station::kListedRepeats));
    EXPECT_EQ(s->warnings.back().line(), "dec.0: record 20: date \"12/20/26\": the same day as dec record 20, which is kept");
    EXPECT_EQ(s->repeats_unlisted, 40 * 31 - 20);
    EXPECT_EQ(s->warning_lines().back(), "and 1,220 more records on a day another record holds, left out");
}

TEST_F(FixtureStation, FilesKeepTheirOwnNamesAndTheRecordsAsRead) {
    // A name with a code page 437 byte in another directory: kept as it is, opened by it, shown
    // as the terminal shows it.
    std::filesystem::create_directory("sub");
    Fields frost = day("12/07/23", 10, 5);
    frost[field_at("cloud")] = "Cirr\x81s";
    frost[field_at("comment")] = "<b>frost</b>";
    write_month("sub/caf\x82", {frost});
    write_month("sub/later", {day("12/07/23", 20, 15), day("12/08/23", 30, 25)});
    auto s = load_directory("sub", nullptr, Keep::records);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->files, (std::vector<std::string>{"caf\x82", "later"}));
    EXPECT_EQ(s->shown_file(0), "caf\xC3\xA9");
    EXPECT_EQ(s->path(0), "sub/caf\x82");
    ASSERT_EQ(s->warnings.size(), 1u);
    EXPECT_EQ(s->warnings[0].line(), "later: record 1: date \"12/07/23\": the same day as caf\xC3\xA9 record 1, which is kept");

    // What the observations leave out is kept, when asked for, as the one read found it: a file
    // gone or changed since does not change it.
    EXPECT_EQ(load_directory("sub", nullptr)->record(*s->day({2023, 12, 7})), nullptr);
    std::filesystem::remove("sub/caf\x82");
    write_month("sub/later", {day("12/08/23", 99, 98)});
    const weather* w = s->record(*s->day({2023, 12, 7}));
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->cloud, "Cirr\x81s");
    EXPECT_STREQ(w->comm, "<b>frost</b>");
    w = s->record(*s->day({2023, 12, 8}));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->high, 30);
    EXPECT_STREQ(w->date, "12/08/23");
}

// The figures of a summary, as fixed-point numbers (tenths, hundredths) and dates.
struct Figures {
    int records;
    std::int64_t mean_high, mean_low, mean, hdd, cdd;
    std::int64_t highest;
    Date highest_on;
    std::int64_t lowest;
    Date lowest_on;
    int high_ge_90, high_le_32, low_le_32, low_le_0;
    std::int64_t rain, rain_most;
    Date rain_most_on;
    int rain_ge_0_01, rain_ge_0_10, rain_ge_1_00;
    std::int64_t snow;
};

// Each figure as US units show it: tenths of a degree for the means and degree days, whole
// degrees for the extremes, hundredths of an inch.
void expect_figures(const Summary& s, const Figures& f, const std::string& what) {
    SCOPED_TRACE(what);
    using units::Quantity;
    auto us = [](Quantity q, const std::optional<units::Exact>& v, int least) {
        return v ? std::optional(units::show(q, *v, units::System::us, least).steps) : std::nullopt;
    };
    EXPECT_EQ(s.records, f.records);
    EXPECT_EQ(us(Quantity::temperature, s.mean_high, 1), f.mean_high);
    EXPECT_EQ(us(Quantity::temperature, s.mean_low, 1), f.mean_low);
    EXPECT_EQ(us(Quantity::temperature, s.mean, 1), f.mean);
    EXPECT_EQ(us(Quantity::degree_days, s.hdd, 1), f.hdd);
    EXPECT_EQ(us(Quantity::degree_days, s.cdd, 1), f.cdd);
    ASSERT_TRUE(s.highest && s.lowest && s.rain_most);
    EXPECT_EQ(s.highest->value, (units::Exact{f.highest, 1}));
    EXPECT_EQ(s.highest->date, f.highest_on);
    EXPECT_EQ(s.lowest->value, (units::Exact{f.lowest, 1}));
    EXPECT_EQ(s.lowest->date, f.lowest_on);
    EXPECT_EQ(s.temperature_days, (std::array<std::optional<int>, 4>{f.high_ge_90, f.high_le_32, f.low_le_32, f.low_le_0}));
    EXPECT_EQ(us(Quantity::rain, s.rain, 0), f.rain);
    EXPECT_EQ(s.rain_most->value, (units::Exact{f.rain_most, 1}));
    EXPECT_EQ(s.rain_most->date, f.rain_most_on);
    EXPECT_EQ(s.rain_days, (std::array<std::optional<int>, 3>{f.rain_ge_0_01, f.rain_ge_0_10, f.rain_ge_1_00}));
    EXPECT_EQ(us(Quantity::snow, s.snow, 0), f.snow);
}

TEST_F(FixtureStation, MonthAndYearFiguresWorkedByHand) {
    std::string error;
    auto s = load_directory(".", &error);
    ASSERT_TRUE(s);
    // December 2023: highs 90 32 89 100 33 66 (sum 410), lows 32 0 1 70 -1 65 (167); means
    // 61 16 45 85 16 65.5, so heating 4 + 49 + 20 + 49 = 122 and cooling 20 + 0.5. Exactly 90
    // and 32 count, as do a low of exactly 0 and rains of 0.01 (kept as 0.00999..), 0.10, 1.00.
    const Figures dec23{6,   683, 278, 481, 1220, 205, 100, {2023, 12, 5}, -1, {2023, 12, 6}, 2, 1, 4, 2,
                        219, 100, {2023, 12, 4}, 5, 3, 1, 0};
    // January 2024: two days; the mean 30.25 rounds half away from zero; the lowest low 20 is
    // held by both days and goes to the first. The record past the count does not count.
    const Figures jan24{2, 405, 200, 303, 695, 0, 41, {2024, 1, 2}, 20, {2024, 1, 1}, 0, 0, 2, 0,
                        25, 25, {2024, 1, 1}, 1, 1, 0, 250};
    const Figures feb24{1, 500, 310, 405, 245, 0, 50, {2024, 2, 29}, 31, {2024, 2, 29}, 0, 0, 1, 0,
                        50, 50, {2024, 2, 29}, 1, 1, 0, 0};
    // The year over its days (not over its months' means): highs 131, lows 71 in 3 days.
    const Figures y2024{3, 437, 237, 337, 940, 0, 50, {2024, 2, 29}, 20, {2024, 1, 1}, 0, 0, 3, 0,
                        75, 50, {2024, 2, 29}, 2, 2, 0, 250};

    MonthSummary dec = month_summary(*s, 2023, 12);
    expect_figures(dec.summary, dec23, "2023-12");
    ASSERT_EQ(dec.days.size(), 31u);
    EXPECT_FALSE(dec.days[2].kept);  // the 3rd: a blank, not a zero
    EXPECT_TRUE(dec.days[6].kept);
    EXPECT_EQ(dec.days[6].high, 66);  // the kept one of the duplicate
    EXPECT_EQ(dec.days[6].mean, (units::Exact{655, 10}));
    EXPECT_EQ(dec.days[6].cdd, (units::Exact{5, 10}));
    expect_figures(month_summary(*s, 2024, 1).summary, jan24, "2024-01");
    MonthSummary feb = month_summary(*s, 2024, 2);
    expect_figures(feb.summary, feb24, "2024-02");
    EXPECT_EQ(feb.days.size(), 29u);

    YearSummary y = year_summary(*s, 2024);
    expect_figures(y.summary, y2024, "2024");
    ASSERT_EQ(y.months.size(), 12u);
    expect_figures(y.months[0].summary, jan24, "2024 January");
    expect_figures(y.months[1].summary, feb24, "2024 February");
    EXPECT_EQ(y.months[2].summary.records, 0);
    EXPECT_FALSE(y.months[2].summary.mean_high);
    expect_figures(year_summary(*s, 2023).summary, dec23, "2023");
}

TEST(StationFigures, RoundingAndFixedPointText) {
    struct Case {
        std::int64_t num, den, rounded;
    };
    for (const Case& c : {Case{605, 2, 303}, Case{-605, 2, -303}, Case{1810, 4, 453}, Case{4, 3, 1}, Case{-4, 3, -1}, Case{0, 5, 0}})
        EXPECT_EQ(rounded_div(c.num, c.den), c.rounded) << c.num << "/" << c.den;
    EXPECT_EQ(fixed_text(453, 1), "45.3");
    EXPECT_EQ(fixed_text(-5, 2), "-0.05");
    EXPECT_EQ(fixed_text(100, 2), "1.00");
    EXPECT_EQ(fixed_text(-12, 0), "-12");
    EXPECT_EQ(hundredths(0.01f), 1);
    EXPECT_EQ(hundredths(30.15f), 3015);
    EXPECT_EQ(hundredths(std::nanf("")), std::nullopt);
    EXPECT_EQ(hundredths(1e30f), std::nullopt);
}

// A station in memory: n days of the month from the 1st, each the same.
void add_days(Station& s, const std::string& file, int year, int month, int n, int high, int low, float rain) {
    std::vector<weather> days;
    for (int d = 1; d <= n; ++d) {
        char date[40];
        std::snprintf(date, sizeof date, "%02d/%02d/%02d", month, d, year % 100);
        days.push_back(make_day(day(date, high, low, rain)));
    }
    s.add_file(file, days);
}

TEST(StationRecords, EarliestHolderWithTheNumberOfTies) {
    Station s;
    add_days(s, "a", 2024, 1, 20, 50, 30, 0.10f);  // a full month: 2.00 in, mean 40.0
    add_days(s, "b", 2025, 1, 20, 50, 30, 0.10f);  // the same again: every month record ties
    add_days(s, "c", 2024, 7, 19, 95, 70, 1.00f);  // 19 records: day records only
    add_days(s, "d", 2025, 7, 20, 90, 60, 0.00f);  // dry and warm
    StationRecords r = station_records(s);

    auto day_is = [](const std::optional<DayRecord>& got, std::int64_t value, Date date, int ties, const char* what) {
        ASSERT_TRUE(got) << what;
        EXPECT_EQ(got->value, (units::Exact{value, 1})) << what;
        EXPECT_EQ(got->date, date) << what;
        EXPECT_EQ(got->ties, ties) << what;
    };
    // value in hundredths of an inch or tenths of a degree: scale 1 or 10
    auto month_is = [](const std::optional<MonthRecord>& got, units::Exact value, int year, int month, int ties, const char* what) {
        ASSERT_TRUE(got) << what;
        EXPECT_EQ(got->value, value) << what;
        EXPECT_EQ(std::pair(got->year, got->month), std::pair(year, month)) << what;
        EXPECT_EQ(got->ties, ties) << what;
    };
    day_is(r.all.highest_high, 95, {2024, 7, 1}, 18, "highest high");
    day_is(r.all.lowest_high, 50, {2024, 1, 1}, 39, "lowest high");
    day_is(r.all.highest_low, 70, {2024, 7, 1}, 18, "highest low");
    day_is(r.all.lowest_low, 30, {2024, 1, 1}, 39, "lowest low");
    day_is(r.all.rain_day, 100, {2024, 7, 1}, 18, "rain day");
    EXPECT_FALSE(r.all.snow_day);  // no snow fell
    day_is(r.all.barometer_high, 3000, {2024, 1, 1}, 78, "barometer high");
    month_is(r.all.wettest_month, {200, 1}, 2024, 1, 1, "wettest");  // not July 2024's 19.00 in 19 days
    month_is(r.all.driest_month, {0, 1}, 2025, 7, 0, "driest");
    month_is(r.all.warmest_month, {750, 10}, 2025, 7, 0, "warmest");
    month_is(r.all.coldest_month, {400, 10}, 2024, 1, 1, "coldest");

    const Records& jan = r.months[0];
    month_is(jan.wettest_month, {200, 1}, 2024, 1, 1, "January wettest");
    month_is(jan.driest_month, {200, 1}, 2024, 1, 1, "January driest");
    day_is(jan.highest_high, 50, {2024, 1, 1}, 39, "January highest high");
    const Records& jul = r.months[6];
    day_is(jul.highest_high, 95, {2024, 7, 1}, 18, "July highest high");
    day_is(jul.lowest_high, 90, {2025, 7, 1}, 19, "July lowest high");
    month_is(jul.wettest_month, {0, 1}, 2025, 7, 0, "July wettest");
    EXPECT_FALSE(r.months[2].highest_high);  // no March
    EXPECT_FALSE(r.months[2].wettest_month);
}

TEST_F(FixtureStation, ChartSeriesByDateAndBySlot) {
    std::string error;
    auto s = load_directory(".", &error);
    ASSERT_TRUE(s);
    ChartSeries year = year_series(*s, 2024, ChartKind::high);
    EXPECT_EQ(year.title, "Mean High Temp 2024");
    EXPECT_EQ(year.value_title, "High Temp");
    EXPECT_EQ(year.label_title, "Month");
    EXPECT_EQ(year.labels, (std::vector<std::string>{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}));
    ASSERT_EQ(year.values.size(), 12u);
    EXPECT_FLOAT_EQ(year.values[0], 40.5f);
    EXPECT_FLOAT_EQ(year.values[1], 50.0f);
    for (std::size_t k = 2; k < 12; ++k) EXPECT_TRUE(std::isnan(year.values[k])) << k;
    EXPECT_EQ(year_series(*s, 2023, ChartKind::rain).title, "Total Rain 2023");
    EXPECT_FLOAT_EQ(year_series(*s, 2023, ChartKind::rain).values[11], 2.19f);
    EXPECT_FLOAT_EQ(year_series(*s, 2024, ChartKind::snow).values[0], 2.5f);
    EXPECT_FALSE(year_series(*s, 2030, ChartKind::high).any());
    // In metric the title names the unit and the columns are the shown figures: 40.5 F is 4.7 C,
    // 2.19 in 55.6 mm; humidity is the same in either.
    ChartSeries metric = year_series(*s, 2024, ChartKind::high, units::System::metric);
    EXPECT_EQ(metric.title, "Mean High Temp 2024 (C)");
    EXPECT_FLOAT_EQ(metric.values[0], 4.7f);
    EXPECT_FLOAT_EQ(year_series(*s, 2023, ChartKind::rain, units::System::metric).values[11], 55.6f);
    EXPECT_EQ(month_series(*s, 2023, 12, ChartKind::snow, units::System::metric).title, "Monthly Snow Amounts 2023-12 (cm)");
    EXPECT_EQ(month_series(*s, 2023, 12, ChartKind::humidity, units::System::metric).title, "Monthly Humidity 2023-12");
    EXPECT_FLOAT_EQ(month_series(*s, 2023, 12, ChartKind::low, units::System::metric).values[1], -17.8f);  // 0 F

    // A month of the station: one column per calendar day, a gap where a day has no record.
    ChartSeries dec = month_series(*s, 2023, 12, ChartKind::high);
    EXPECT_EQ(dec.title, "Monthly High Temp 2023-12");
    EXPECT_EQ(dec.label_title, "Day of Month");
    ASSERT_EQ(dec.values.size(), 31u);
    EXPECT_EQ(dec.labels.front(), "1");
    EXPECT_EQ(dec.labels.back(), "31");
    EXPECT_EQ(dec.values[1], 32.0f);
    EXPECT_TRUE(std::isnan(dec.values[2]));
    EXPECT_EQ(dec.values[3], 89.0f);
    EXPECT_EQ(month_series(*s, 2023, 12, ChartKind::humidity).title, "Monthly Humidity 2023-12");
    EXPECT_EQ(month_series(*s, 2024, 2, ChartKind::low).values.size(), 29u);

    // A month file: its slots in order, whatever their dates and count, as the chart menu has them.
    weather slots[kSlots]{};
    slots[0] = make_day(day("12/05/23", 10, 0));
    slots[1] = make_day(day("bad", 20, 0, 0.5f));
    ChartSeries file = file_series(slots, ChartKind::humidity);
    EXPECT_EQ(file.title, "Monthly Humidity ");
    EXPECT_EQ(file.value_title, "Percent Humidity");
    ASSERT_EQ(file.values.size(), 31u);
    EXPECT_EQ(file.values[0], 50.0f);
    EXPECT_EQ(file.values[30], 0.0f);
    EXPECT_EQ(file_series(slots, ChartKind::rain).values[1], 0.5f);
    EXPECT_EQ(file_series(slots, ChartKind::rain).title, "Monthly Rain Amounts");
}

}  // namespace
}  // namespace nimbo::test
