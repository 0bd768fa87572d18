// The station's commands as the command line runs them: what they print, the records they
// leave out and --strict (the site's too), and their CSV and JSON against the expected text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "shell/command_line.hpp"
#include "tests/support/station_fixture.hpp"
#include "weatherlog/station/station_settings.hpp"

namespace nimbo::test {
namespace {

// What one run of the command line leaves behind: the text of both streams, the exit status, and
// whether a drawing was handed back. Tests compare these and need no process or terminal.
struct Ran {
    std::string out, err;
    int status;
    bool draws;
};

// Runs the command line inside the test process, with an empty input stream and string streams for
// output and errors. The arguments come by value because the program's name is put in front of
// them here.
Ran run(std::vector<std::string> args) {
    // This must come before the pointers are taken: argv holds pointers into the strings of args,
    // and growing args afterwards would leave them dangling.
    args.insert(args.begin(), "nimbolarium");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::istringstream in;
    std::ostringstream out, err;
    Invocation how = run_command_line(static_cast<int>(argv.size()), argv.data(), in, out, err);
    // The runs in these tests name a command, so a request for the interactive shell is a failure.
    // EXPECT, not ASSERT, as this function returns a value and an ASSERT needs a void one.
    EXPECT_FALSE(how.interactive);
    // The drawing is tested for being there and is not called, so a chart can be checked without a
    // terminal.
    return {out.str(), err.str(), how.status, static_cast<bool>(how.draw)};
}

// What the whole station puts on the error stream, in the order of the file names and not of the
// months: dec23, feb24, jan24. Of two records for one day the one read first is kept, so jan24's
// record 3 loses to dec23's record 7. The tests compare the text whole, so a change to the
// fixture's records has to be made here too.
const std::string kWarnings =
    "dec23: record 5: date \"13/01/23\": no such day\n"
    "feb24: record 2: date \"2/29/24\": the same day as feb24 record 1, which is kept\n"
    "feb24: record 3: date \"02/29/25\": no such day\n"
    "jan24: record 3: date \"12/07/23\": the same day as dec23 record 7, which is kept\n"
    "jan24: record 4: date \"garbage\": not a date MM/DD/YY\n"
    "jan24: record 5: date \"01/05/24x\": not a date MM/DD/YY\n";
// Follows errors in the arguments themselves. Errors from the settings, the environment variable
// or a departure chart's period also end with status 2, but without this line.
const std::string kUsageHint = "Run with --help for more information.\n";

using StationCommands = FixtureStation;

// Runs a table of command lines over one station. Status 0 goes with output, 1 with a station or
// file that is refused or has nothing to chart, and 2 with arguments that cannot be used. --strict
// changes no warning: it prints the same lines, gives status 1 and leaves standard output empty.
TEST_F(StationCommands, WarningsStrictAndErrors) {
    // One command line and what it must give. Standard output is held here just to being empty or
    // not; its text is the matter of the tests further down.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
        bool prints;  // something on standard output
    };
    // The warnings of feb24 read without the other files. Its repeated day is still found, since
    // both records are in that one file.
    const std::string badday = "feb24: record 2: date \"2/29/24\": the same day as feb24 record 1, which is kept\n"
                               "feb24: record 3: date \"02/29/25\": no such day\n";
    // A year without records is a note and status 0 for summary, as the table is still printed,
    // but status 1 for chart, which then has nothing to show. A chart's argument that is not a
    // period is tried as a month file, hence "cannot open" for nosuch where summary complains of
    // PERIOD. The site cases each write to a directory of their own, so one leaves nothing in
    // another's way.
    const Case cases[] = {
        {{"summary", "2024"}, 0, kWarnings, true},
        {{"summary", "--strict", "2024-02"}, 1, kWarnings, false},
        {{"records", "--strict"}, 1, kWarnings, false},
        {{"records"}, 0, kWarnings, true},
        {{"chart", "--strict", "2024"}, 1, kWarnings, false},
        // Named files only; the December day in January's file is no duplicate then.
        {{"summary", "--files", "jan24", "feb24", "2024"}, 0,
         badday + "jan24: record 4: date \"garbage\": not a date MM/DD/YY\n"
                  "jan24: record 5: date \"01/05/24x\": not a date MM/DD/YY\n",
         true},
        {{"summary", "2024-02", "--files", "feb24", "--strict"}, 1, badday, false},
        {{"summary", "--files", "nosuch", "2024"}, 1, "nimbolarium: nosuch: cannot open: No such file or directory\n", false},
        {{"records", "--files", "notes.txt"}, 1, "nimbolarium: notes.txt: not a month file: 11 bytes, a month file has 4866\n", false},
        {{"summary", "2030"}, 0, kWarnings + "nimbolarium: no records in 2030\n", true},
        {{"summary", "2024-13"}, 2, "nimbolarium: PERIOD: 2024-13 is not a year YYYY or a month YYYY-MM\n" + kUsageHint, false},
        {{"summary", "24"}, 2, "nimbolarium: PERIOD: 24 is not a year YYYY or a month YYYY-MM\n" + kUsageHint, false},
        {{"summary", "2024-2"}, 2, "nimbolarium: PERIOD: 2024-2 is not a year YYYY or a month YYYY-MM\n" + kUsageHint, false},
        {{"summary"}, 2, "nimbolarium: PERIOD is required\n" + kUsageHint, false},
        {{"summary", "--format", "xml", "2024"}, 2, "nimbolarium: --format: xml is not one of text|csv|json\n" + kUsageHint, false},
        {{"chart", "--kind", "wet", "2024"}, 2,
         "nimbolarium: --kind: wet is not one of high|low|humidity|rain|snow|departure\n" + kUsageHint, false},
        {{"chart", "--files", "feb24", "2030"}, 1, badday + "nimbolarium: 2030: nothing to chart\n", false},
        {{"chart", "nosuch"}, 1, "nimbolarium: nosuch: cannot open: No such file or directory\n", false},
        // The site reads the station as the others do; -o, --output and --out name its directory.
        {{"site", "-o", "site1"}, 0, kWarnings, true},
        {{"site", "--strict", "--output", "site2"}, 1, kWarnings, false},
        {{"site", "--out", "site3", "--files", "jan24", "feb24"}, 0,
         badday + "jan24: record 4: date \"garbage\": not a date MM/DD/YY\n"
                  "jan24: record 5: date \"01/05/24x\": not a date MM/DD/YY\n",
         true},
        {{"site", "--files", "nosuch", "-o", "site4"}, 1, "nimbolarium: nosuch: cannot open: No such file or directory\n", false},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        // Puts the command line into a failure's message; without it the cases of the loop could
        // not be told apart.
        SCOPED_TRACE(line);
        Ran r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(!r.out.empty(), c.prints);
        // The chart cases of this table all fail, so no drawing may be handed back for them
        // either.
        EXPECT_FALSE(r.draws);
    }
    // A chart is drawn once the terminal is there: the command leaves main() the drawing.
    for (std::vector<std::string> args : {std::vector<std::string>{"chart", "--files", "dec23", "2023"},
                                           {"chart", "--kind", "rain", "--files", "dec23", "2023-12"}, {"chart", "jan24"}}) {
        // A year, a month with a kind, and a month file by its name: the three ways to say what is
        // charted.
        Ran r = run(args);
        EXPECT_TRUE(r.draws) << args.back();
        EXPECT_EQ(r.status, 0);
    }
}

// A directory's entry that cannot be opened is warned of, and --strict refuses the station.
TEST_F(StationCommands, AFileNotReadIsWarnedOf) {
    // A link to itself is listed in the directory, yet opening it fails for any user, root
    // included, whom a file's permissions would not stop. The relative name puts it in the current
    // directory, where the command reads the station.
    std::filesystem::create_symlink("loop", "loop");
    const std::string warned = "loop: cannot open: Too many levels of symbolic links; left out\n";
    Ran r = run({"records"});
    // The file's warning comes ahead of the records' warnings, and the rest of the station is
    // still read. A file named with --files that cannot be opened ends the command instead, as the
    // table above shows for nosuch.
    EXPECT_EQ(r.err, warned + kWarnings);
    EXPECT_EQ(r.status, 0);
    r = run({"summary", "--strict", "2024"});
    EXPECT_EQ(r.err, warned + kWarnings);
    EXPECT_EQ(r.status, 1);
}

// Holds the year's and the month's CSV to the whole expected text, so that a change in a column,
// its order or its decimals shows up.
TEST_F(StationCommands, CsvAgainstExpectedText) {
    // January's row worked out: highs 40 and 41 give 40.5, day means 30 and 30.5 give 30.25,
    // printed 30.3, and heating against 65 F is 35 + 34.5 = 69.5. The low of 20 falls on both days
    // and the first date is given.
    std::string year = "period,records,mean_high,mean_low,mean,hdd,cdd,highest,highest_date,lowest,lowest_date,"
                       "high_ge_90,high_le_32,low_le_32,low_le_0,rain,rain_most,rain_most_date,rain_ge_0_01,"
                       "rain_ge_0_10,rain_ge_1_00,snow\n"
                       "2024-01,2,40.5,20.0,30.3,69.5,0.0,41,2024-01-02,20,2024-01-01,0,0,2,0,0.25,0.25,2024-01-01,1,1,0,2.50\n"
                       "2024-02,1,50.0,31.0,40.5,24.5,0.0,50,2024-02-29,31,2024-02-29,0,0,1,0,0.50,0.50,2024-02-29,1,1,0,0.00\n";
    // A month without records keeps its row: the period, a count of 0, then 20 commas for the
    // other 20 of the 22 columns. They are empty and not 0, so that no data is not read as no
    // rain.
    for (int m = 3; m <= 12; ++m) year += "2024-" + std::string(m < 10 ? "0" : "") + std::to_string(m) + ",0" + std::string(20, ',') + "\n";
    EXPECT_EQ(run({"summary", "--format", "csv", "2024"}).out, year);

    std::string month = "date,high,low,mean,hdd,cdd,rain,snow,barometer,humidity,wind,speed,cover\n";
    // The days without a record have a row as well: the date and 12 empty fields, 13 columns in
    // all. February 2024 has 29 days, and the one with a record is the last.
    for (int d = 1; d <= 28; ++d) month += "2024-02-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + std::string(12, ',') + "\n";
    month += "2024-02-29,50,31,40.5,24.5,0.0,0.50,0.00,30.00,50,NW,5,20\n";
    EXPECT_EQ(run({"summary", "--format", "csv", "2024-02"}).out, month);
    // RFC 4180's line ends when asked for.
    std::string crlf;
    // Made from the text expected above, so the two forms may differ in nothing but their line
    // ends.
    for (char c : month) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(run({"summary", "--format", "csv", "--crlf", "2024-02"}).out, crlf);
}

// A row per record, the all-time ones first, each the record the JSON holds.
TEST_F(StationCommands, RecordsCsvRowsAreTheJsonRecords) {
    // Checks the CSV against the JSON of the same command, which is itself held to expected text
    // in RecordsJsonKeysAndTies. Just the heading and the first two rows are spelled out here.
    std::string csv = run({"records", "--format", "csv"}).out;
    EXPECT_TRUE(csv.starts_with("scope,record,value,date,ties\n"
                                "all,highest_high,100,2023-12-05,0\n"
                                "all,lowest_high,32,2023-12-02,0\n"))
        << csv;
    auto j = nlohmann::json::parse(run({"records", "--format", "json"}).out);
    std::istringstream rows(csv);
    std::string row;
    // Steps over the heading, which has been checked already and is not a record.
    std::getline(rows, row);
    std::size_t n = 0;
    for (; std::getline(rows, row); ++n) {
        std::vector<std::string> f;
        std::istringstream fields(row);
        for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
        // getline yields no field after a final comma, so a row such as "03,highest_high,,,"
        // splits into four. The padding makes the ties field empty and keeps f[4] within range.
        f.resize(5);
        // The first column says where the record stands in the JSON: under "all", or under
        // "months" by its two digits, such as "01".
        const auto& rec = (f[0] == "all" ? j["all"] : j["months"][f[0]])[f[1]];
        SCOPED_TRACE(row);
        // A record that does not exist is null in the JSON and three empty fields in the CSV; its
        // row is still there and is counted.
        if (rec.is_null()) {
            EXPECT_EQ(f[2] + f[3] + f[4], "");
            continue;
        }
        // Compared as numbers, so the decimals the CSV writes do not matter: 1.00 equals 1.0.
        EXPECT_EQ(nlohmann::json::parse(f[2]), rec["value"]);
        // A record held by a whole month carries "month" in place of "date"; the CSV puts either
        // into the same column.
        EXPECT_EQ(f[3], rec.contains("date") ? rec["date"] : rec["month"]);
        EXPECT_EQ(f[4], std::to_string(rec["ties"].get<int>()));
    }
    // The all-time records and the twelve months make 13 scopes of 12 records, 156 rows, with or
    // without data.
    EXPECT_EQ(n, 13u * 12u);
    // Both January days have a low of 20, so the first is named and the other counted as a tie.
    // The leading newline ties the match to the start of a row.
    EXPECT_NE(csv.find("\n01,lowest_low,20,2024-01-01,1\n"), std::string::npos);
    EXPECT_NE(run({"records", "--format", "csv", "--crlf"}).out.find("ties\r\nall,"), std::string::npos);
}

// The output parsed keeps its keys' order, so that its compact text shows names, order and values.
std::string compact(const std::string& json) { return nlohmann::ordered_json::parse(json).dump(); }

// Builds the expected JSON from pieces, so that the same figures serve as a month's entry in the
// year and as the summary of that month.
TEST_F(StationCommands, JsonAgainstExpectedText) {
    // The figures without braces or period, to be set into an object. The values are those of the
    // CSV, but as JSON numbers: 2.50 there is 2.5 here.
    const std::string jan =
        R"("records":2,"mean_high":40.5,"mean_low":20.0,"mean":30.3,"hdd":69.5,"cdd":0.0,)"
        R"("highest":{"value":41,"date":"2024-01-02"},"lowest":{"value":20,"date":"2024-01-01"},)"
        R"("high_ge_90":0,"high_le_32":0,"low_le_32":2,"low_le_0":0,"rain":0.25,)"
        R"("rain_most":{"value":0.25,"date":"2024-01-01"},"rain_ge_0_01":1,"rain_ge_0_10":1,"rain_ge_1_00":0,"snow":2.5)";
    const std::string feb =
        R"("records":1,"mean_high":50.0,"mean_low":31.0,"mean":40.5,"hdd":24.5,"cdd":0.0,)"
        R"("highest":{"value":50,"date":"2024-02-29"},"lowest":{"value":31,"date":"2024-02-29"},)"
        R"("high_ge_90":0,"high_le_32":0,"low_le_32":1,"low_le_0":0,"rain":0.5,)"
        R"("rain_most":{"value":0.5,"date":"2024-02-29"},"rain_ge_0_01":1,"rain_ge_0_10":1,"rain_ge_1_00":0,"snow":0.0)";
    // With no records the count is 0 and the other figures are null, the counts of days among
    // them. A month that has records and no such day gives 0, as January does for low_le_0.
    const std::string none =
        R"("records":0,"mean_high":null,"mean_low":null,"mean":null,"hdd":null,"cdd":null,"highest":null,)"
        R"("lowest":null,"high_ge_90":null,"high_le_32":null,"low_le_32":null,"low_le_0":null,"rain":null,)"
        R"("rain_most":null,"rain_ge_0_01":null,"rain_ge_0_10":null,"rain_ge_1_00":null,"snow":null)";
    // The year is reckoned from its days and not from the months' means: highs 40, 41 and 50 give
    // 43.7, where the mean of 40.5 and 50.0 would be 45.25. The heating degree days add up: 69.5 +
    // 24.5 = 94.0.
    const std::string year_summary =
        R"("records":3,"mean_high":43.7,"mean_low":23.7,"mean":33.7,"hdd":94.0,"cdd":0.0,)"
        R"("highest":{"value":50,"date":"2024-02-29"},"lowest":{"value":20,"date":"2024-01-01"},)"
        R"("high_ge_90":0,"high_le_32":0,"low_le_32":3,"low_le_0":0,"rain":0.75,)"
        R"("rain_most":{"value":0.5,"date":"2024-02-29"},"rain_ge_0_01":2,"rain_ge_0_10":2,"rain_ge_1_00":0,"snow":2.5)";
    // No month counts toward normals: the station's two years give none.
    const std::string nulls = R"({"mean_high":null,"mean_low":null,"mean":null,"hdd":null,"cdd":null,"rain":null,"snow":null})";
    // The period is named even where the normals are null. With none set in the fixture it runs
    // over the station's own years, 2023 to 2024.
    const std::string no_normal = R"(,"normal":)" + nulls + R"(,"departure":)" + nulls + R"(,"normal_period":"2023-2024")";
    std::string months = R"({"period":"2024-01",)" + jan + no_normal + R"(},{"period":"2024-02",)" + feb + no_normal + "}";
    // Each entry from March on brings its comma in front, so none is left over after December.
    for (int m = 3; m <= 12; ++m)
        months += R"(,{"period":"2024-)" + std::string(m < 10 ? "0" : "") + std::to_string(m) + "\"," + none + no_normal + "}";
    EXPECT_EQ(compact(run({"summary", "--format", "json", "2024"}).out),
              R"({"units":"us","period":"2024","months":[)" + months + R"(],"summary":{)" + year_summary + no_normal + "}}");

    std::string days;
    // These 28 entries end in a comma because the 29th, added below, closes the list. A day
    // without a record has its keys too, with null for each figure.
    for (int d = 1; d <= 28; ++d)
        days += R"({"date":"2024-02-)" + std::string(d < 10 ? "0" : "") + std::to_string(d) +
                R"(","high":null,"low":null,"mean":null,"hdd":null,"cdd":null,"rain":null,"snow":null,)"
                R"("barometer":null,"humidity":null,"wind":null,"speed":null,"cover":null},)";
    days += R"({"date":"2024-02-29","high":50,"low":31,"mean":40.5,"hdd":24.5,"cdd":0.0,"rain":0.5,"snow":0.0,)"
            R"("barometer":30.0,"humidity":50,"wind":"NW","speed":5,"cover":20})";
    // A month lists "days" where a year lists "months"; the summary after them has the same form
    // in both.
    EXPECT_EQ(compact(run({"summary", "--format", "json", "2024-02"}).out),
              R"({"units":"us","period":"2024-02","days":[)" + days + R"(],"summary":{)" + feb + no_normal + "}}");
}

TEST_F(StationCommands, RecordsJsonKeysAndTies) {
    // ordered_json keeps the keys as they were printed. The plain json type sorts them, and the
    // check of their order below would then mean nothing.
    auto j = nlohmann::ordered_json::parse(run({"records", "--format", "json"}).out);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j["all"].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"highest_high", "lowest_high", "highest_low", "lowest_low", "rain_day", "snow_day",
                                              "barometer_high", "barometer_low", "wettest_month", "driest_month",
                                              "warmest_month", "coldest_month"}));
    // Ties count the other days with the same figure, so 0 means that the day stands alone.
    EXPECT_EQ(j["all"]["highest_high"].dump(), R"({"value":100,"date":"2023-12-05","ties":0})");
    EXPECT_EQ(j["all"]["lowest_high"].dump(), R"({"value":32,"date":"2023-12-02","ties":0})");
    EXPECT_EQ(j["all"]["highest_low"].dump(), R"({"value":70,"date":"2023-12-05","ties":0})");
    EXPECT_EQ(j["all"]["lowest_low"].dump(), R"({"value":-1,"date":"2023-12-06","ties":0})");
    EXPECT_EQ(j["all"]["rain_day"].dump(), R"({"value":1.0,"date":"2023-12-04","ties":0})");
    EXPECT_EQ(j["all"]["snow_day"].dump(), R"({"value":2.5,"date":"2024-01-01","ties":0})");
    // Every day reads 30.00: the first, with the other eight.
    EXPECT_EQ(j["all"]["barometer_high"].dump(), R"({"value":30.0,"date":"2023-12-01","ties":8})");
    EXPECT_TRUE(j["all"]["wettest_month"].is_null());  // no month of 20 records
    // Checked ahead of the look-ups below: [] on a JSON object that is not const adds a missing
    // key, which could change the size.
    EXPECT_EQ(j["months"].size(), 12u);
    EXPECT_EQ(j["months"]["01"]["lowest_low"].dump(), R"({"value":20,"date":"2024-01-01","ties":1})");
    // March has no records in any year, yet its entry is there with null in it.
    EXPECT_TRUE(j["months"]["03"]["highest_high"].is_null());
}

TEST_F(StationCommands, TextWithinEightyColumns) {
    // With no name set in station.toml, the heading calls the station by its directory.
    const std::string station = dir_.filename().string();
    Ran month = run({"summary", "2023-12"});
    std::istringstream lines(month.out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    // An ASSERT, since the lines are indexed up to 38 below and a shorter output must stop the
    // test here.
    ASSERT_GT(all.size(), 40u);
    EXPECT_EQ(all[0], "MONTHLY CLIMATOLOGICAL SUMMARY for DECEMBER 2023 (2023-12)");
    EXPECT_EQ(all[1], "STATION: " + station);
    EXPECT_EQ(all[3], "     HIGH   LOW  MEAN   HEAT   COOL  RAIN  SNOW    BAR  HUM WIND       SPD  CVR");
    EXPECT_EQ(all[4], "DAY   (F)   (F)   (F)    DEG    DEG  (IN)  (IN) (INHG)  (%) DIR        MPH  (%)");
    // Day d stands at index d + 5: the 1st at 6, the 3rd at 8, the 7th at 12.
    EXPECT_EQ(all[6], "  1    90    32  61.0    4.0    0.0  0.01  0.00  30.00   50 NW           5   20");
    // A day without a record is its number alone, with no blanks trailing after it.
    EXPECT_EQ(all[8], "  3");
    EXPECT_EQ(all[12], "  7    66    65  65.5    0.0    0.5  0.00  0.00  30.00   50 NW           5   20");
    // The foot of the table gives means for the temperatures and sums for the rest. Against 65 F
    // the day means 61, 16, 45 and 16 make 4 + 49 + 20 + 49 = 122.0 of heating, and 85 and 65.5
    // make 20 + 0.5 = 20.5 of cooling.
    EXPECT_EQ(all[38], "     68.3  27.8  48.1  122.0   20.5  2.19  0.00");
    // size() counts bytes, which is the width for ASCII text; a character of several bytes would
    // make this check stricter, not looser.
    for (const std::string& text : {month.out, run({"summary", "2024"}).out, run({"records"}).out}) {
        std::istringstream in(text);
        while (std::getline(in, line)) EXPECT_LE(line.size(), 80u) << line;
    }
}

// December 2023 in metric, worked by hand from the stored figures: highs 90 32 89 100 33 66 F
// (mean 68.33 F = 20.19 C), lows 32 0 1 70 -1 65 (27.83 F = -2.31 C), mean 48.08 F = 8.94 C;
// day means 61 16 45 85 16 65.5 F against 18 C = 64.4 F: heating 3.4 + 48.4 + 19.4 + 48.4 =
// 119.6 F-days = 66.4 C-days, cooling 20.6 + 1.1 = 21.7 F-days = 12.1; 100 F = 37.8 C,
// -1 F = -18.3 C; summer days (>= 77 F) and days >= 30 C (>= 86 F) 3 each, no ice day (a high of
// 32 F is 0 C), frost days 3 (lows 0, 1, -1; 32 F is not below 0 C); rain 2.19 in = 55.6 mm,
// most 1.00 in = 25.4 mm; days >= 1 mm (0.04 in) 4, >= 10 mm (0.40 in) 2, >= 20 mm (0.79 in) 2.
TEST_F(StationCommands, MetricSummaryWorkedByHand) {
    auto j = nlohmann::ordered_json::parse(run({"summary", "--units", "metric", "--format", "json", "2023-12"}).out);
    EXPECT_EQ(j["units"], "metric");
    for (const char* normals : {"normal", "departure", "normal_period"}) j["summary"].erase(normals);  // none for one month
    EXPECT_EQ(j["summary"].dump(),
              R"({"records":6,"mean_high":20.2,"mean_low":-2.3,"mean":8.9,"hdd":66.4,"cdd":12.1,)"
              R"("highest":{"value":37.8,"date":"2023-12-05"},"lowest":{"value":-18.3,"date":"2023-12-06"},)"
              R"("high_ge_25":3,"high_ge_30":3,"high_lt_0":0,"low_lt_0":3,"rain":55.6,)"
              R"("rain_most":{"value":25.4,"date":"2023-12-04"},"rain_ge_1":4,"rain_ge_10":2,"rain_ge_20":2,"snow":0.0})");
    // A day: 12/01 90/32 F, 0.01 in, 30.00 inHg, 5 mph; its mean 61 F (16.1 C) is 3.4 F = 1.9 C
    // below the base.
    EXPECT_EQ(j["days"][0].dump(), R"({"date":"2023-12-01","high":32.2,"low":0.0,"mean":16.1,"hdd":1.9,"cdd":0.0,)"
                                   R"("rain":0.3,"snow":0.0,"barometer":1015.9,"humidity":50,"wind":"NW","speed":8,"cover":20})");

    Ran text = run({"summary", "--units", "metric", "2023-12"});
    EXPECT_NE(text.out.find("DAY   (C)   (C)   (C)    DEG    DEG  (MM)  (CM)  (HPA)  (%) DIR       KM/H  (%)\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\n  1  32.2   0.0  16.1    1.9    0.0   0.3   0.0 1015.9   50 NW           8   20\n"), std::string::npos);
    EXPECT_NE(text.out.find("Heating degree days: 66.4   Cooling degree days: 12.1 (base 18 C)\n"), std::string::npos);
    // Metric has limits of its own, not the US ones converted: 25 and 30 C for the highs, where
    // the US counts use 90 F. The counts below 0 are strict, so a reading of exactly 32 F is left
    // out.
    EXPECT_NE(text.out.find("Days with max >= 25: 3   max >= 30: 3   max < 0: 0   min < 0: 3\n"), std::string::npos);
    EXPECT_NE(text.out.find("Total rain: 55.6 mm   Greatest day: 25.4 mm on 2023-12-04\n"), std::string::npos);
    // Widths are checked again in metric because the figures change their length: the pressure is
    // 1015.9 in place of 30.00.
    for (const std::string& out : {text.out, run({"summary", "--units", "metric", "2024"}).out,
                                   run({"records", "--units", "metric"}).out}) {
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 80u) << line;
    }

    // The heads name the units; the month rows keep their period.
    std::string csv = run({"summary", "--units", "metric", "--format", "csv", "2023-12"}).out;
    // Metric heads are words with their units, while the US heads are the JSON's key names.
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "Date,High C,Low C,Mean C,HDD C,CDD C,Rain mm,Snow cm,Barometer hPa,Humidity %,Wind,Speed km/h,Cover %");
    csv = run({"summary", "--units", "metric", "--format", "csv", "2023"}).out;
    // The escapes are the UTF-8 bytes of the sign for "at least". The space after each matters: a
    // hex escape takes in all the hex digits that follow, so a 25 written straight after it would
    // become part of it.
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "Period,Days with a record,Mean high C,Mean low C,Mean C,Heating degree days C,Cooling degree days C,"
              "Highest C,Highest date,Lowest C,Lowest date,Days high \xE2\x89\xA5 25,Days high \xE2\x89\xA5 30,Days high < 0,"
              "Days low < 0,Rain mm,Most rain in a day mm,Most rain in a day date,Days rain \xE2\x89\xA5 1,"
              "Days rain \xE2\x89\xA5 10,Days rain \xE2\x89\xA5 20,Snow cm");

    auto r = nlohmann::ordered_json::parse(run({"records", "--units", "metric", "--format", "json"}).out);
    EXPECT_EQ(r["units"], "metric");
    // The same days hold the records in metric as in US units, with the same ties; the value alone
    // is converted, 100 F to 37.8 C.
    EXPECT_EQ(r["all"]["highest_high"].dump(), R"({"value":37.8,"date":"2023-12-05","ties":0})");
    EXPECT_EQ(r["all"]["rain_day"].dump(), R"({"value":25.4,"date":"2023-12-04","ties":0})");
    EXPECT_EQ(r["all"]["barometer_high"].dump(), R"({"value":1015.9,"date":"2023-12-01","ties":8})");
}

// Where the units come from: --units over station.toml over NIMBOLARIUM_UNITS over us; the
// settings' name in the headings; a bad file or variable one line and status 2.
TEST_F(StationCommands, SettingsAndUnitsChosen) {
    // Needs a run that printed JSON: parse throws on the empty output of a command that failed.
    auto units_of = [](const Ran& r) { return nlohmann::json::parse(r.out)["units"].get<std::string>(); };
    // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so
    // the text is on disk before the next run reads it.
    auto settings = [](const std::string& text) { std::ofstream("station.toml") << text; };
    const std::vector<std::string> json = {"summary", "--format", "json", "2024"};
    // Puts options right after the command's name, in a copy, so the plain arguments stay as they
    // are for the other runs.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = json;
        args.insert(args.begin() + 1, extra.begin(), extra.end());
        return args;
    };
    ::unsetenv("NIMBOLARIUM_UNITS");
    // The variable is cleared first, since one set where the tests are started would otherwise
    // decide this result.
    EXPECT_EQ(units_of(run(json)), "us");
    ::setenv("NIMBOLARIUM_UNITS", "metric", 1);
    EXPECT_EQ(units_of(run(json)), "metric");
    EXPECT_EQ(units_of(run(with({"--units", "us"}))), "us");
    // A sound file with all six settings, whole numbers among them: longitude and elevation are
    // accepted without a decimal point.
    settings("name = \"Hill Farm\"\nunits = \"us\"\nnormals = \"1991-2020\"\nlatitude = 52.1\nlongitude = -1\nelevation = 120\n");
    EXPECT_EQ(units_of(run(json)), "us");  // the station's own over the variable
    EXPECT_EQ(units_of(run(with({"--units", "metric"}))), "metric");
    EXPECT_NE(run({"summary", "2024"}).out.find("\nSTATION: Hill Farm\n"), std::string::npos);
    EXPECT_NE(run({"records"}).out.find("\nSTATION: Hill Farm\n"), std::string::npos);
    // A name of any length still leaves every heading within 80 columns.
    settings("name = \"" + std::string(40, 'a') + std::string(100, 'b') + "\"\n");
    // "STATION: " takes 9 columns, the letters 40 + 29 and the ellipsis one, 79 in all. The
    // ellipsis is three bytes in UTF-8, so the line is 81 bytes long; that is why the exact text
    // is compared here and not size().
    const std::string cut = "\nSTATION: " + std::string(40, 'a') + std::string(29, 'b') + "\u2026\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"summary", "2024"}, {"summary", "2024-01"}, {"records"}, {"records", "--daily"}, {"normals"}})
        EXPECT_NE(run(args).out.find(cut), std::string::npos) << args[0];
    settings("name = \"Hill Farm\"\nunits = \"us\"\n");
    ::setenv("NIMBOLARIUM_UNITS", "imperial", 1);
    EXPECT_EQ(units_of(run(json)), "us");  // not asked, so not a fault
    // The file has to go first: while it sets the units, the variable is not looked at and its bad
    // value raises no error.
    std::remove("station.toml");
    Ran bad_env = run(json);
    EXPECT_EQ(bad_env.status, 2);
    EXPECT_EQ(bad_env.err, "nimbolarium: NIMBOLARIUM_UNITS: imperial is not us or metric\n");
    ::unsetenv("NIMBOLARIUM_UNITS");

    // A settings file's text and how its error must begin. Where the TOML library words the fault,
    // just the file and line are given.
    struct Case {
        const char* text;
        const char* err;
    };
    const Case cases[] = {
        {"name = \"x\"\ncolour = \"red\"\n",
         "station.toml:2: colour: no such setting (name, units, normals, latitude, longitude, elevation)"},
        {"units = \"imperial\"\n", "station.toml:1: units: not \"us\" or \"metric\""},
        {"\nunits = 3\n", "station.toml:2: units: not \"us\" or \"metric\""},
        {"normals = \"2020-1991\"\n", "station.toml:1: normals: not a period of years YYYY-YYYY such as \"1991-2020\", the first not after the last"},
        {"latitude = 91\n", "station.toml:1: latitude: not within -90 to 90"},
        {"longitude = \"east\"\n", "station.toml:1: longitude: not a number"},
        {"elevation = nan\n", "station.toml:1: elevation: not within -1000 to 10000"},
        {"name = \"\"\n", "station.toml:1: name: not a text of one character or more"},
        {"name = \"a\\nb\"\n", "station.toml:1: name: has a control character"},
        {"name = \"x\"\nname = \"y\"\n", "station.toml:2: "},  // the library's words follow
        {"name = \"x\"\nunits = = \"us\"\n", "station.toml:2: "},
        // Characters the TOML parser cannot test for blanks without undefined behaviour, outside
        // a text, and one of the private-use characters they are moved to while it parses.
        {"\n[na\u00B0me]\n", "station.toml:2: "},
        {"name = \"x\" \u3001\n", "station.toml:1: "},
        {"name = \"\uE0B0\"\n", "station.toml:1: a character of the private use area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settings(c.text);
        // Five commands that read the settings, each held to the same answer: the error comes
        // ahead of any output, whatever the command would go on to do.
        for (std::vector<std::string> args : {json, {"records"}, {"report", "feb24"}, {"chart", "2024"}, {"site", "-o", "out"}}) {
            Ran r = run(args);
            EXPECT_EQ(r.status, 2) << args[0];
            // rfind with position 0 tries the start of the string alone, so this asks whether the
            // message begins with the expected text.
            EXPECT_EQ(r.err.rfind("nimbolarium: " + std::string(c.err), 0), 0u) << r.err;
            // One line in all: a parser's message may not spread over several, and the warnings
            // about the station's records may not be printed as well.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_TRUE(r.out.empty());
        }
        // list shows the file for what it is, and why it is not sound.
        EXPECT_NE(run({"list", "--all"}).out.find("station.toml   the station's settings, not sound: station.toml:"),
                  std::string::npos);
    }
    // The same characters in a text come out as they went in.
    EXPECT_EQ(station::parse_settings("name = \"Z\u00FCrich \u0416 \u3001 \uFB30\"\n", "station.toml").settings.name,
              "Z\u00FCrich \u0416 \u3001 \uFB30");
    settings("units = \"metric\"\n");
    // The newline straight after "settings" tells a sound file from one listed with ", not sound"
    // and a reason.
    EXPECT_NE(run({"list", "--all"}).out.find("station.toml   the station's settings\n"), std::string::npos);
    // Without --all the settings file is not listed, sound or not.
    EXPECT_EQ(run({"list"}).out.find("station.toml"), std::string::npos);
}

// Sets three days of January 2021 against normals from ten years of January, in text and in JSON.
TEST_F(NormalsStation, DeparturesByHandInTextAndJson) {
    Ran month = run({"summary", "2021-01"});
    EXPECT_EQ(month.status, 0);
    // The departure is the difference of the rounded figures shown: the normal mean is (44.5 +
    // 20.0) / 2 = 32.25, printed 32.3, and 41.5 - 32.3 = 9.2. Degree days are sums that are not
    // scaled to the days on record: 70.5 from three days stands against 31 x 32.75 = 1015.25,
    // hence -944.8. A departure of zero has no sign.
    const std::string table = "\nDEPARTURE FROM NORMAL (NORMALS 1991-2020, 10 YEARS)\n"
                              "                           MONTH      NORM       DEP\n"
                              "Mean high (F)               52.0      44.5      +7.5\n"
                              "Mean low (F)                31.0      20.0     +11.0\n"
                              "Mean (F)                    41.5      32.3      +9.2\n"
                              "Heating degree days         70.5    1015.3    -944.8\n"
                              "Cooling degree days          0.0       0.0       0.0\n"
                              "Rain (in)                   0.25      0.10     +0.15\n"
                              "Snow (in)                   0.00      0.00      0.00\n";
    // Guards the subtraction below: with a shorter output the unsigned difference would wrap round
    // and substr would throw.
    ASSERT_GT(month.out.size(), table.size());
    // Compares the tail of the output, so nothing may follow the table.
    EXPECT_EQ(month.out.substr(month.out.size() - table.size()), table);

    auto j = nlohmann::ordered_json::parse(run({"summary", "--format", "json", "2021-01"}).out)["summary"];
    EXPECT_EQ(j["normal"].dump(), R"({"mean_high":44.5,"mean_low":20.0,"mean":32.3,"hdd":1015.3,"cdd":0.0,"rain":0.1,"snow":0.0})");
    EXPECT_EQ(j["departure"].dump(), R"({"mean_high":7.5,"mean_low":11.0,"mean":9.2,"hdd":-944.8,"cdd":0.0,"rain":0.15,"snow":0.0})");
    EXPECT_EQ(j["normal_period"], "1991-2020");

    // The year holds January alone: it is held against January's normal (the other eleven months
    // have none, and it has no records in them), January's in its row too.
    Ran year = run({"summary", "2021"});
    EXPECT_NE(year.out.find("\n                            YEAR      NORM       DEP\nMean high (F)               52.0      44.5      +7.5\n"),
              std::string::npos);
    // The row reads mean, normal and departure, then the same three for rain, then the 10 years
    // behind the normal.
    EXPECT_NE(year.out.find("\nJAN   41.5   32.3   +9.2    0.25    0.10   +0.15   10\nFEB"), std::string::npos);
    auto y = nlohmann::ordered_json::parse(run({"summary", "--format", "json", "2021"}).out);
    EXPECT_EQ(y["summary"]["departure"]["mean"], 9.2);
    EXPECT_EQ(y["months"][0]["departure"]["mean"], 9.2);
    // February has its "normal" object all the same, with null inside.
    EXPECT_TRUE(y["months"][1]["normal"]["rain"].is_null());
    for (const std::string& text : {month.out, year.out, run({"normals"}).out, run({"records", "--daily"}).out}) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST_F(NormalsStation, NormalsAndDailyRecordsJson) {
    auto j = nlohmann::ordered_json::parse(run({"normals", "--format", "json"}).out);
    EXPECT_EQ(j["period"], "1991-2020");
    ASSERT_EQ(j["months"].size(), 12u);
    // The counts of days are means over the years and so have a decimal: 31.0 for low_le_32 says
    // that on average all 31 days had a low of 32 F or less.
    EXPECT_EQ(j["months"][0].dump(),
              R"({"month":"01","years":10,"mean_high":44.5,"mean_low":20.0,"mean":32.3,"hdd":1015.3,"cdd":0.0,"rain":0.1,)"
              R"("snow":0.0,"high_ge_90":0.0,"high_le_32":0.0,"low_le_32":31.0,"low_le_0":0.0,"rain_ge_0_01":1.0,)"
              R"("rain_ge_0_10":1.0,"rain_ge_1_00":0.0})");
    EXPECT_EQ(j["months"][1]["years"], 0);
    EXPECT_TRUE(j["months"][1]["mean_high"].is_null());
    // There is an entry for each day of a leap year, so 29 February is at index 31 + 28 = 59
    // whether or not it has data.
    ASSERT_EQ(j["days"].size(), 366u);
    EXPECT_EQ(j["days"][59].dump(), R"({"date":"02-29","high":null,"low":null,"rain":null})");
    // A period of fewer than ten years gives no normal; the CSV's month rows say so too.
    auto short_period = nlohmann::ordered_json::parse(run({"normals", "--period", "2016-2021", "--format", "json"}).out);
    EXPECT_EQ(short_period["period"], "2016-2021");
    EXPECT_EQ(short_period["months"][0]["years"], 5);  // 2021's three days do not count
    // The count of years is still given, 5 here, which shows why the figures are null.
    EXPECT_TRUE(short_period["months"][0]["mean"].is_null());
    std::istringstream csv(run({"normals", "--format", "csv"}).out);
    std::string header, january;
    std::getline(csv, header);
    std::getline(csv, january);
    EXPECT_EQ(header, "period,years,mean_high,mean_low,mean,hdd,cdd,rain,snow,high_ge_90,high_le_32,low_le_32,low_le_0,"
                      "rain_ge_0_01,rain_ge_0_10,rain_ge_1_00");
    // Rain and snow have two decimals and the other means one, where the JSON writes 0.1 for the
    // same rain.
    EXPECT_EQ(january, "01,10,44.5,20.0,32.3,1015.3,0.0,0.10,0.00,0.0,0.0,31.0,0.0,1.0,1.0,0.0");

    auto r = nlohmann::ordered_json::parse(run({"records", "--daily", "--format", "json"}).out)["days"];
    ASSERT_EQ(r.size(), 366u);
    // The ten years 2011 to 2020 share a low of 20 on this day: the earliest is named and the
    // other nine are ties. 2021 takes the highest high, the highest low and the rain.
    EXPECT_EQ(r["01-01"].dump(), R"({"highest_high":{"value":50,"date":"2021-01-01","ties":0},)"
                                 R"("lowest_high":{"value":40,"date":"2011-01-01","ties":0},)"
                                 R"("highest_low":{"value":30,"date":"2021-01-01","ties":0},)"
                                 R"("lowest_low":{"value":20,"date":"2011-01-01","ties":9},)"
                                 R"("rain_day":{"value":0.25,"date":"2021-01-01","ties":0}})");
    // 2021 has no record for the 4th, so the ten equal lows of 20 make the highest low as well,
    // again with nine ties.
    EXPECT_EQ(r["01-04"]["highest_low"].dump(), R"({"value":20,"date":"2011-01-04","ties":9})");
    // The day has records, a high of 52 among them, but no rain: a rainfall of zero is not a
    // record.
    EXPECT_TRUE(r["01-02"]["rain_day"].is_null());
    EXPECT_TRUE(r["02-29"]["highest_high"].is_null());
    const std::string daily_csv = run({"records", "--daily", "--format", "csv"}).out;
    // A match across three rows shows the order too: rain_day closes one day and highest_high
    // opens the next.
    EXPECT_NE(daily_csv.find("\n01-01,lowest_low,20,2011-01-01,9\n01-01,rain_day,0.25,2021-01-01,0\n01-02,highest_high,52,"),
              std::string::npos);
    EXPECT_NE(daily_csv.find("\n02-29,rain_day,,,\n"), std::string::npos);
}

// Periods of normals that cannot be used, and departure charts asked for something other than a
// year with normals.
TEST_F(NormalsStation, PeriodsAndDepartureChartErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // One wording serves both faults, the years in reverse and a single year.
    const std::string rule = " is not a period of years YYYY-YYYY, the first not after the last\n";
    // A bad --period is an error of the option and ends with the usage hint. A departure chart's
    // period is refused without it: 2021-01 and jan21 are valid for other kinds of chart, but this
    // one needs a year. 2030 is a valid year with no data, hence status 1 and not 2.
    const Case cases[] = {
        {{"normals", "--period", "2020-1991"}, 2, "nimbolarium: --period: 2020-1991" + rule + kUsageHint},
        {{"normals", "--period", "1991"}, 2, "nimbolarium: --period: 1991" + rule + kUsageHint},
        {{"chart", "--kind", "departure", "2021-01"}, 2, "nimbolarium: --kind departure: 2021-01 is not a year YYYY\n"},
        {{"chart", "--kind", "departure", "jan21"}, 2, "nimbolarium: --kind departure: jan21 is not a year YYYY\n"},
        {{"chart", "--kind", "departure", "2030"}, 1,
         "nimbolarium: 2030: nothing to chart: no month has both records and a normal\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Ran r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(r.draws);
    }
    // One month with both records and a normal, January, is enough for the year's chart.
    Ran drawn = run({"chart", "--kind", "departure", "2021"});
    EXPECT_TRUE(drawn.draws);
    EXPECT_EQ(drawn.status, 0);
}

}  // namespace
}  // namespace nimbo::test
