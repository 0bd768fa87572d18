// A station of month files over two years for the tests of the station and its commands.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/weatherlog_month_fixture.hpp"

namespace nimbo::test {

// A day with the figures the summaries use; the rest as a plain day.
inline Fields day(const char* date, int high, int low, float rain = 0, float snow = 0) {
    return {date, high, low, 30.0f, "Steady", "NW", 5, "Clear", 20, rain, snow, 50, ""};
}

// A month file of the records (count = records.size() - unused: the last ones lie beyond it).
inline void write_month(const std::string& name, const std::vector<Fields>& records, int unused = 0) {
    weather slots[kSlots]{};
    for (std::size_t k = 0; k < records.size(); ++k) slots[k] = make_day(records[k]);
    MonthBytes b = encode_month(static_cast<std::int16_t>(records.size() - static_cast<std::size_t>(unused)), slots);
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Two years of month files: December 2023 with a missing day (the 3rd) and every count at its
// edge, January 2024 with a duplicate of a December day, a bad date and a record past its count,
// February 2024 with the leap day, the leap day again and a 29th of February in a common year.
class FixtureStation : public MonthDirTest {
protected:
    void SetUp() override {
        MonthDirTest::SetUp();
        write_month("dec23", {day("12/01/23", 90, 32, 0.01f), day("12/02/23", 32, 0, 0.10f), day("12/04/23", 89, 1, 1.00f),
                              day("12/05/23", 100, 70, 0.09f), day("13/01/23", 50, 40), day("12/06/23", 33, -1, 0.99f),
                              day("12/07/23", 66, 65)});
        write_month("jan24", {day("01/01/24", 40, 20, 0.25f, 2.5f), day("1/2/24", 41, 20), day("12/07/23", 120, 110, 9.0f),
                              day("garbage", 0, 0), day("01/05/24x", 0, 0), day("01/09/24", 99, 99)},
                    1);
        write_month("feb24", {day("02/29/24", 50, 31, 0.5f), day("2/29/24", 0, 0), day("02/29/25", 0, 0)});
        std::ofstream("notes.txt") << "not a month";
    }
};

// Ten Januaries, 2011 to 2020, every day recorded: highs 40 + k in the k-th year, lows 20, 0.10
// of rain on the 1st. Then three days of January 2021. January's normals over 1991-2020 (the
// latest standard period, with 10 years) by hand: mean high 44.5, low 20.0; mean (30 + k/2 a
// year: 322.5 tenths) 32.3; heating 35 - k/2 a day, 1015.25 a month: 1015.3; rain 0.10; 31.0
// days with a low <= 32 and 1.0 with rain. January 2021: highs 50 52 54, lows 30 30 33: mean
// high 52.0, low 31.0, mean 41.5, heating 25 + 24 + 21.5 = 70.5, rain 0.25.
class NormalsStation : public MonthDirTest {
protected:
    void SetUp() override {
        MonthDirTest::SetUp();
        for (int k = 0; k < 10; ++k) {
            std::vector<Fields> days;
            for (int d = 1; d <= 31; ++d) {
                char date[16];
                std::snprintf(date, sizeof date, "01/%02d/%02d", d % 100, (11 + k) % 100);
                days.push_back(day(date, 40 + k, 20, d == 1 ? 0.10f : 0.0f));
            }
            write_month("jan" + std::to_string(11 + k), days);
        }
        write_month("jan21", {day("01/01/21", 50, 30, 0.25f), day("01/02/21", 52, 30), day("01/03/21", 54, 33)});
    }
};

}  // namespace nimbo::test
