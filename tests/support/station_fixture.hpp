// A station of month files over two years for the tests of the station and its commands.
#pragma once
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

}  // namespace nimbo::test
