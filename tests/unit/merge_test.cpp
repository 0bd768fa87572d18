// Merging daily files into month files: maps and the fixtures' stored fields worked out by hand
// (rounding included), the weather service's two forms, conflicts, full months, re-runs, refused
// inputs that leave the directory as it was, a write that fails half-way, and a station from
// before 1969 placed by its files' names.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "shell/command_line.hpp"
#include "tests/support/station_fixture.hpp"
#include "weatherlog/merge/day_map.hpp"
#include "weatherlog/merge/measures.hpp"
#include "weatherlog/month/month_export.hpp"
#include "weatherlog/month/month_read.hpp"
#include "weatherlog/month/safe_save.hpp"
#include "weatherlog/station/station.hpp"

namespace nimbo::test {
namespace {

// What one in-process run of the program leaves to check: both output streams as text and the exit
// status.
struct Ran {
    std::string out, err;
    int status;
};

// Runs the command line in this process instead of starting a program, so a test can feed standard
// input, read both streams and swap global hooks such as file_ops. The program name goes in front
// as argv[0]; callers pass just what follows it.
Ran run(std::vector<std::string> args, const std::string& stdin_text = "") {
    args.insert(args.begin(), "nimbolarium");
    std::vector<const char*> argv;
    // The pointers lead into args, so args must not change between here and the call; the insert
    // above has to come first because it moves the strings.
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::istringstream in(stdin_text);
    std::ostringstream out, err;
    auto here = std::filesystem::current_path();  // -C moves the process
    Invocation how = run_command_line(static_cast<int>(argv.size()), argv.data(), in, out, err);
    // Without this a run with -C would leave the process in the other directory, and the relative
    // names used by put, records and snapshot would point there.
    std::filesystem::current_path(here);
    return {out.str(), err.str(), how.status};
}

// Replaces the file if it exists. Binary mode keeps the bytes as given, and the temporary stream
// closes at the end of the statement, so a run that follows reads the whole text.
void put(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// A month's records as export writes them, without the header.
std::string records(const std::string& month) {
    // read_month fills the slots and sets n to the number in use; just those n are exported, in
    // slot order, so the text also shows where a merge put a new day.
    std::int16_t n = 0;
    weather slots[kSlots];
    // A missing or unreadable month gives a text that matches no expected record, so the
    // comparison fails with a readable message.
    if (read_month(month.c_str(), n, slots).status != MonthRead::loaded) return "(not a month)";
    std::string csv = month_csv(std::span<const weather>(slots, static_cast<std::size_t>(n)));
    // Drops the header row. If there were no line break, find would give npos, npos + 1 wraps to 0
    // and the whole text would come back.
    return csv.substr(csv.find('\n') + 1);
}

// Every file of the directory with its bytes: shows that nothing changed.
std::map<std::string, std::string> snapshot() {
    // The map sorts by name, so two snapshots compare equal whatever order the directory is listed
    // in.
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// Adds nothing to MonthDirTest; it puts the tests that work on files under the name Merge.
class Merge : public MonthDirTest {};

// Checks the conversion on its own, before any file is read: the later tests rely on the same
// rounding for the records they expect.
TEST(MergeUnits, StoredUnitsRoundHalfAwayFromZero) {
    using merge::Unit;
    struct Case {
        double v;
        Unit u;
        // The whole number kept for the value: degrees Fahrenheit for temperatures, hundredths of
        // an inch for rain and for mercury, miles per hour for wind.
        long long stored;
    };
    // The rounding comes after the conversion. 2.5 C is 36.5 F and gives 37; -18.1 C is -0.58 F
    // and gives -1; 0.127 mm is 0.005 in, half a hundredth, and gives 1. Decimals such as 0.005
    // and 0.127 have no exact binary form, yet they must still round as the halves they are on
    // paper. 10 knots are 11.5 mph, stored as 12.
    const Case cases[] = {
        {-0.5, Unit::C, 31},   {21.5, Unit::C, 71},  {2.5, Unit::C, 37},      {-40, Unit::C, -40},  {-17.5, Unit::C, 1},
        {-17.8, Unit::C, 0},   {-18.1, Unit::C, -1}, {0.5, Unit::F, 1},       {-0.5, Unit::F, -1},  {0.005, Unit::in, 1},
        {0.004, Unit::in, 0},  {25.4, Unit::mm, 100}, {0.127, Unit::mm, 1},  {2.54, Unit::cm, 100}, {1013.25, Unit::hPa, 2992},
        {101.325, Unit::kPa, 2992}, {1000, Unit::mb, 2953}, {30.15, Unit::inHg, 3015}, {16.09344, Unit::kmh, 10},
        {4.4704, Unit::ms, 10}, {10, Unit::knots, 12},
    };
    // The result is an optional, so a unit that gives no value fails here instead of being read as
    // a number.
    for (const Case& c : cases) EXPECT_EQ(merge::stored_units(c.v, c.u), std::optional(c.stored)) << c.v;
}

TEST(MergeMaps, RefusedMapsNameTheirLine) {
    struct Case {
        const char* map;
        // The beginning of the message, not all of it: the wording after it may change. For the
        // unclosed [fields header just the file and line are fixed.
        const char* problem;
    };
    const Case cases[] = {
        {"[date]\ncolumn = \"D\"\n[fields]\nhigh = \"H\"\nwarm = \"W\"\n", "m.toml:5: unknown field \"warm\""},
        {"[date]\ncolumn = \"D\"\n[fields]\nrain = { column = \"R\", unit = \"ft\" }\n", "m.toml:4: rain: unknown unit \"ft\""},
        {"[date]\ncolumn = \"D\"\nformat = \"%Y-%q\"\n[fields]\n", "m.toml:3: %q is not one of"},
        {"[date]\ncolumn = \"D\"\nformat = \"%Y-%m\"\n[fields]\n", "m.toml:3: a date format names the year"},
        {"colour = 1\n[date]\ncolumn = \"D\"\n[fields]\n", "m.toml:1: unknown key \"colour\""},
        {"[date]\ncolumn = \"D\"\n[fields]\nhumidity = { column = \"U\", unit = \"C\" }\n", "m.toml:4: humidity takes no unit"},
        {"header = false\n[date]\ncolumn = \"D\"\n[fields]\n", "m.toml:3: date column: with header = false"},
        {"[date]\ncolumn = \"D\"\n[fields\n", "m.toml:3: "},
        {"[fields]\nhigh = \"H\"\n", "m.toml:1: a map needs a [date] table"},
        {"[date]\ncolumn = \"D\"\n[fields]\nrain = { column = \"R\", scale = 1e9 }\n",
         "m.toml:4: rain: scale is a number above 0 and at most 1000000"},
        {"header = false\n[date]\ncolumn = 1\n[fields]\nrain = 10001\n", "m.toml:5: rain: a column number from 1 to 10000"},
    };
    for (const Case& c : cases) {
        merge::MapRead got = merge::read_day_map(c.map, "m.toml", merge::SourceKind::csv, false);
        // A refused map must give no map at all, so a caller can tell refusal from success by the
        // optional alone.
        EXPECT_FALSE(got.map) << c.map;
        EXPECT_TRUE(got.problem.starts_with(c.problem)) << got.problem;
    }
}

// Ties the files in maps/ to the text built into the program, byte for byte: a change to one, even
// to a comment or a line ending, has to be made in the other too.
TEST(MergeMaps, ShippedMapsAreTheBuiltInOnes) {
    const std::string root = NIMBO_SOURCE_DIR "/maps/";
    struct Case {
        const char* file;
        merge::SourceKind kind;
        bool metric;
    };
    for (const Case& c : {Case{"ghcn-dly.toml", merge::SourceKind::ghcn_dly, false},
                          Case{"ghcnd-csv-us.toml", merge::SourceKind::ghcnd_csv, false},
                          Case{"ghcnd-csv-metric.toml", merge::SourceKind::ghcnd_csv, true},
                          Case{"nimbolarium.toml", merge::SourceKind::nimbolarium, false}}) {
        // Binary mode keeps line endings as they are in the file, as the comparison is of bytes.
        std::ifstream in(root + c.file, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(text, merge::builtin_map(c.kind, c.metric)) << c.file;
        EXPECT_TRUE(merge::read_day_map(text, c.file, c.kind, c.metric).map) << c.file;
    }
    // The examples have no built-in twin, so they just have to parse as maps for plain CSV files.
    for (const char* example : {"spreadsheet-metric.toml", "logger-columns.toml"}) {
        std::ifstream in(root + example, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        merge::MapRead got = merge::read_day_map(text, example, merge::SourceKind::csv, false);
        EXPECT_TRUE(got.map) << got.problem;
    }
}

// Each fixture with its map, and the records it makes, worked out by hand.
TEST_F(Merge, MapsAndFixturesGiveTheStoredFields) {
    struct Case {
        const char* name;
        const char* map;
        const char* data;
        std::vector<std::string> args;
        const char* month;
        const char* stored;
    };
    // Worked values: 21.5 C is 70.7 F, stored as 71; 43 C is 109.4 F, stored as 109; 1013.25 hPa
    // is 29.92 in. A trace (T) and a missing rain or snow are both stored as 0, while a missing
    // barometer is stored as nan. The second map names no units, so --units metric decides them.
    // The quoted comment keeps the semicolon that elsewhere separates fields, and a month column
    // may hold 4 or Apr.
    const Case cases[] = {
        {"ISO dates, C and mm, trace and missing markers (a barometer not given is a reading not taken)",
         "[date]\ncolumn = \"DATE\"\n[fields]\nhigh = { column = \"TMAX\", unit = \"C\" }\nlow = { column = \"TMIN\", unit = \"C\" }\n"
         "rain = { column = \"PRCP\", unit = \"mm\" }\nsnow = { column = \"SNOW\", unit = \"mm\" }\n",
         "DATE,TMAX,TMIN,PRCP,SNOW\n2026-12-01,21.5,-0.5,T,---\n2026-12-02,0,-17.8,25.4,NA\n",
         {},
         "2026-12",
         "12/01/26,71,31,nan,,,0,,0,0,0,0,\n12/02/26,32,0,nan,,,0,,0,1,0,0,\n"},
        {"d/m/Y dates, semicolons, hPa and a comment cut to its field",
         "delimiter = \";\"\n[date]\ncolumn = \"Datum\"\nformat = \"%d/%m/%Y\"\n[fields]\nhigh = \"Max\"\nlow = \"Min\"\n"
         "barometer = \"P\"\ncomment = \"Note\"\n",
         "Datum;Max;Min;P;Note\n03/12/2026;43;30;1013.25;\"a; b\"\n",
         {"--units", "metric"},
         "2026-12",
         "12/03/26,109,86,29.92,,,0,,0,0,0,0,a; b\n"},
        {"year, month and day columns, tab, numbered columns, 0.005 in",
         "delimiter = \"\\t\"\nheader = false\n[date]\nyear = 1\nmonth = 2\nday = 3\n[fields]\nhigh = 4\nlow = 5\n"
         "rain = { column = 6, unit = \"in\" }\nhumidity = 7\n",
         "1936\t4\t5\t60\t40\t0.005\t85\n1936\tApr\t6\t61\t41\t0.004\t86\n",
         {},
         "1936-04",
         "04/05/36,60,40,nan,,,0,,0,0.01,0,85,\n04/06/36,61,41,nan,,,0,,0,0,0,86,\n"},
    };
    for (const Case& c : cases) {
        // The first two cases both fill 2026-12; with the directory left over, the second would
        // also show the first one's days.
        std::filesystem::remove_all("out");
        std::filesystem::create_directory("out");
        put("map.toml", c.map);
        put("data.txt", c.data);
        // The map and the data lie beside out, not in it: names on the command line are taken from
        // where the run began, while the month files go to the directory given by -C.
        std::vector<std::string> args = {"-C", "out", "merge", "--map", "map.toml"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("data.txt");
        Ran r = run(args);
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.err;
        EXPECT_EQ(records("out/" + std::string(c.month)), c.stored) << c.name;
    }
}

// A station file of two months: TMAX with a -9999 and a flagged value, TMIN, PRCP with a trace,
// and an element the merge passes over.
std::string ghcn_line(const char* ym, const char* element, std::map<int, std::string> groups) {
    // Fixed columns: 11 characters of station, 6 of year and month, 4 of element, then 8 for each
    // day, which are a value of 5 and three flags. A group passed in must be exactly 8 characters
    // long, or the days after it shift.
    std::string line = std::string("USC00012345") + ym + element;
    // The format has 31 groups in every month, so November's 31st is filled with the missing value
    // as well.
    for (int d = 1; d <= 31; ++d) {
        auto g = groups.find(d);
        line += g != groups.end() ? g->second : "-9999   ";
    }
    return line + "\n";
}

TEST_F(Merge, GhcnDailyStationFile) {
    // Temperatures are in tenths of a degree C and rain in tenths of a mm: 55 is 5.5 C, or 41.9 F,
    // stored as 42; 127 is 12.7 mm, or 0.50 in. The second flag is the quality check, so the G
    // drops the high of the 2nd; the T before it marks a trace.
    std::string file = ghcn_line("202611", "TMAX", {{30, "  100  7"}}) + ghcn_line("202611", "TMIN", {{30, "  -50  7"}}) +
                       ghcn_line("202612", "TMAX", {{1, "   55  7"}, {2, "  200 G7"}, {3, "  -11  7"}}) +
                       ghcn_line("202612", "TMIN", {{1, "  -55  7"}, {2, "  100  7"}, {3, "  -22  7"}}) +
                       ghcn_line("202612", "PRCP", {{1, "    0T 7"}, {3, "  127  7"}}) +
                       ghcn_line("202612", "AWND", {{1, "   40  7"}});
    put("st.dly", file);
    Ran r = run({"merge", "--from", "ghcn-dly", "st.dly"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(records("2026-11"), "11/30/26,50,23,nan,,,0,,0,0,0,0,\n");
    // The 2nd's high failed the service's checks: the day is left out whole.
    EXPECT_EQ(records("2026-12"), "12/01/26,42,22,nan,,,0,,0,0,0,0,\n12/03/26,30,28,nan,,,0,,0,0.5,0,0,\n");
    // A day without a usable high is counted as a day left out, not as a value left out, so the
    // closing line below still says 1 value.
    EXPECT_NE(r.out.find("st.dly: 1 day left out"), std::string::npos) << r.out;
    // November's 30th has no rain: stored as 0.00 and counted.
    EXPECT_NE(r.out.find("st.dly: 3 days into 2 months (2 new, 0 changed), 0 conflicts, 1 value left out\n"), std::string::npos) << r.out;
}

// The same bytes are read twice, once in each set of units, since nothing in the file tells them
// apart.
TEST_F(Merge, DailySummariesCsvInEitherUnits) {
    const std::string csv =
        "\"STATION\",\"NAME\",\"DATE\",\"PRCP\",\"PRCP_ATTRIBUTES\",\"TMAX\",\"TMAX_ATTRIBUTES\",\"TMIN\",\"TMIN_ATTRIBUTES\"\n"
        "\"USC00012345\",\"TOWN, US\",\"2026-12-01\",\"0.50\",\",,7,0700\",\"45\",\",,7,0700\",\"30\",\",,7,0700\"\n"
        // A rain that failed the service's checks (quality flag X): left out, stored as 0.00.
        "\"USC00012345\",\"TOWN, US\",\"2026-12-02\",\"9.99\",\",X,7,0700\",\"40\",\",,7,0700\",\"20\",\",,7,0700\"\n";
    put("d.csv", csv);
    EXPECT_EQ(run({"merge", "--from", "ghcnd-csv", "d.csv"}).status, 2);  // the file does not say its units
    // The refused run before this must have written nothing, as this one reports the month as new.
    Ran us = run({"merge", "--from", "ghcnd-csv", "--units", "us", "d.csv"});
    EXPECT_EQ(us.status, 0) << us.err;
    EXPECT_EQ(records("2026-12"), "12/01/26,45,30,nan,,,0,,0,0.5,0,0,\n12/02/26,40,20,nan,,,0,,0,0,0,0,\n");
    EXPECT_NE(us.out.find("d.csv: 2 days into 1 month (1 new, 0 changed), 0 conflicts, 1 value left out"), std::string::npos) << us.out;
    // With the month still there, the metric values would conflict with the stored ones and,
    // without --replace, the old ones would stay.
    std::filesystem::remove("2026-12");
    Ran metric = run({"merge", "--from", "ghcnd-csv", "--units", "metric", "d.csv"});
    EXPECT_EQ(metric.status, 0) << metric.err;
    // As metric, 45 is 45 C, or 113 F, and 0.50 is half a millimetre, or 0.0197 in, stored as
    // 0.02.
    EXPECT_EQ(records("2026-12"), "12/01/26,113,86,nan,,,0,,0,0.02,0,0,\n12/02/26,104,68,nan,,,0,,0,0,0,0,\n");
}

constexpr const char* kMap = "[date]\ncolumn = \"date\"\n[fields]\nhigh = \"high\"\nlow = \"low\"\nrain = \"rain\"\n";

TEST_F(Merge, ConflictsKeptOrReplacedAndNewDaysAfterTheSlotsInUse) {
    // The 3rd is stored before the 1st on purpose: the merge must leave slots in use where they
    // are and not sort the month.
    write_month("dec26", {day("12/03/26", 41, 20, 0.1f), day("12/01/26", 40, 20)});
    put("map.toml", kMap);
    // The rows run backwards in date, so the order of the added days shows a sort and not the
    // order of the file. The 3rd differs in its high alone; its rain of 0.10 equals the stored 0.1
    // and is no conflict.
    put("d.csv", "date,high,low,rain\n2026-12-05,50,30,0\n2026-12-03,43,20,0.10\n2026-12-02,45,25,0\n");
    auto before = snapshot();
    Ran kept = run({"merge", "--map", "map.toml", "d.csv"});
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_NE(kept.out.find("d.csv:3: 2026-12-03: high 43 here, 41 in dec26; kept\n"), std::string::npos) << kept.out;
    EXPECT_NE(kept.out.find("d.csv: 3 days into 1 month (0 new, 1 changed), 1 conflict, 0 values left out\n"), std::string::npos)
        << kept.out;
    // The comment and cloud the observer typed stay; new days go after the slots in use, in date order.
    EXPECT_EQ(records("dec26"),
              "12/03/26,41,20,30,Steady,NW,5,Clear,20,0.1,0,50,\n12/01/26,40,20,30,Steady,NW,5,Clear,20,0,0,50,\n"
              "12/02/26,45,25,nan,,,0,,0,0,0,0,\n12/05/26,50,30,nan,,,0,,0,0,0,0,\n");
    Ran replaced = run({"merge", "--replace", "--map", "map.toml", "d.csv"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(replaced.out.find("high 43 here, 41 in dec26; replaced"), std::string::npos) << replaced.out;
    // The first 44 characters reach the snow-side zero after the rain: the high is now 43 and the
    // typed weather beside it is unchanged.
    EXPECT_EQ(records("dec26").substr(0, 44), "12/03/26,43,20,30,Steady,NW,5,Clear,20,0.1,0");
    // The same report as data, from standard input.
    std::ifstream csv("d.csv");
    // A dash reads the daily file from standard input, which the report then calls <stdin>.
    Ran json = run({"merge", "--format", "json", "--dry-run", "--map", "map.toml", "-"}, std::string(std::istreambuf_iterator<char>(csv), {}));
    EXPECT_EQ(json.status, 0) << json.err;
    nlohmann::json report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["files"][0]["file"], "<stdin>");
    EXPECT_EQ(report["files"][0]["days"], 3);
    EXPECT_EQ(report["files"][0]["conflicts"], 0);  // --replace made them one
    EXPECT_EQ(report["dry_run"], true);
    // Re-running writes nothing and says so.
    auto after = snapshot();
    Ran again = run({"merge", "--replace", "--map", "map.toml", "d.csv"});
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("nothing to change; no month file written\n"), std::string::npos) << again.out;
    // Compares the bytes of all files, so a month rewritten with other bytes would show here.
    EXPECT_EQ(snapshot(), after);
    (void)before;
}

// A rain gauge's file has no high or low: it fills days already there (a field the month holds
// nothing in takes the file's value without a conflict) and adds none; two files in one merge
// each get their closing line, and a day both give keeps the first file's value.
TEST_F(Merge, AFileWithoutTemperaturesFillsDaysAlreadyThere) {
    // Both days have no rain, which counts as nothing held, so the gauge's value goes in without a
    // conflict.
    write_month("dec26", {day("12/01/26", 40, 20), day("12/02/26", 41, 21)});
    put("rain.toml", "[date]\ncolumn = \"d\"\n[fields]\nrain = { column = \"mm\", unit = \"mm\" }\ncomment = \"c\"\n");
    const std::string long_comment(85, 'x');
    // 2.54 mm is 0.10 in. The 9th is not in the month and the file gives no temperatures for it,
    // so that day is left out.
    put("a.csv", "d,mm,c\n2026-12-01,2.54,\"" + long_comment + "\"\n2026-12-09,5,x\n");
    put("b.csv", "d,mm,c\n2026-12-01,9,\n2026-12-02,1,café\n");
    Ran r = run({"merge", "--map", "rain.toml", "a.csv", "b.csv"});
    EXPECT_EQ(r.status, 0) << r.err;
    // 9 mm would be 0.35 in. A value given twice within one merge is a warning on standard error,
    // not a conflict, and the status stays 0.
    EXPECT_NE(r.err.find("b.csv:2: 2026-12-01: rain 0.35 given again; 0.10 from line 2 kept"), std::string::npos) << r.err;
    // The comment of 85 characters is cut to the 79 that its field holds; 1 mm is 0.039 in, stored
    // as 0.04.
    EXPECT_EQ(records("dec26"), "12/01/26,40,20,30,Steady,NW,5,Clear,20,0.1,0,50," + long_comment.substr(0, 79) +
                                    "\n12/02/26,41,21,30,Steady,NW,5,Clear,20,0.04,0,50,café\n");
    EXPECT_NE(r.out.find("a.csv: 1 day left out"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("a.csv: 1 day into 1 month (0 new, 1 changed), 0 conflicts, 0 values left out\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("b.csv: 1 day into 1 month (0 new, 1 changed), 0 conflicts, 0 values left out\n"), std::string::npos) << r.out;
}

TEST_F(Merge, RefusedInputsAndDryRunsLeaveTheDirectoryAsItWas) {
    std::vector<Fields> full;
    // All slots hold the same date: a month is full when its slots are used up, however few days
    // they cover.
    for (int i = 0; i < kSlots; ++i) full.push_back(day("11/01/26", 40, 30));
    write_month("nov26", full);
    write_month("dec26", {day("12/01/26", 40, 20)});
    put("notes", "not a month");
    put("map.toml", kMap);
    put("good.csv", "date,high,low,rain\n2026-12-02,45,25,0\n");
    struct Case {
        const char* name;
        // A null pointer stands for the overlong text built below the table.
        const char* data;
        std::vector<std::string> args;
        // Bad data or a full month gives 1; a map that does not fit the file, or an unusable
        // --names pattern, gives 2.
        int status;
        const char* says;
    };
    // With %y%m both 1936-01 and 2036-01 become 3601, so one file would hold two months. With %b%y
    // the name jan36 holds no full year, and a record's two-digit 36 would then read as 2036.
    // Under --strict one bad date refuses the file although the row after it is good.
    const Case cases[] = {
        {"a dry run", "date,high,low,rain\n2026-12-02,45,25,0\n", {"--dry-run"}, 0, "--dry-run: nothing written; 1 month would change"},
        {"a full month", "date,high,low,rain\n2026-11-02,45,25,0\n", {}, 1, "nov26: no free slot for 2026-11-02"},
        {"low above the high", "date,high,low,rain\n2026-12-02,45,55,0\n", {}, 1, "d.csv:2: low: above the high"},
        {"a barometer out of range", "date,high,low,rain\n2026-12-02,45,25,-1\n", {}, 1, "d.csv:2: rain: negative"},
        {"not a number", "date,high,low,rain\n2026-12-02,warm,25,0\n", {}, 1, "d.csv:2: high: not a number"},
        {"a column the file lacks", "date,high,rain\n2026-12-02,45,0\n", {}, 2, "map.toml:5: column \"low\" is not in d.csv"},
        {"a bad date under --strict", "date,high,low,rain\n2026-02-30,45,25,0\n2026-12-02,45,25,0\n", {"--strict"}, 1,
         "d.csv:2: date: no such day"},
        {"a name too long", "date,high,low,rain\n2027-01-02,45,25,0\n", {"--names", "weather-%Y-%m-%b"}, 2, "not a month file's name"},
        {"a control character in a name", "date,high,low,rain\n2027-01-02,45,25,0\n", {"--names", "a\x1b%Y%m"}, 2,
         "a\u2190202701: not a month file's name"},
        {"a name holding another file", "date,high,low,rain\n2027-01-02,45,25,0\n", {"--names", "notes%y%m"}, 2, ""},
        {"a name that reads as another century", "date,high,low,rain\n1936-01-02,45,25,0\n", {"--names", "%b%y"}, 2,
         "jan36: its records would read as 2036, not 1936"},
        {"two months in one name", "date,high,low,rain\n1936-01-02,45,25,0\n2036-01-02,45,25,0\n", {"--names", "%y%m"}, 2,
         "the name of two months"},
        // No daily file has such a line; an endless one (/dev/zero) must not take all the memory.
        {"a line longer than any row", nullptr, {}, 1, "d.csv:3: a line longer than 65536 bytes"},
        {"a directory given as a file", "", {"."}, 1, "nimbolarium: .: a directory, not a daily file"},
        {"an empty file", "\n\n", {}, 1, "nimbolarium: d.csv: no header row: the file is empty"},
        {"a station file's line longer than any", nullptr, {"--from", "ghcn-dly"}, 1, "d.csv:3: a line longer than 65536 bytes"},
    };
    const std::string endless = "date,high,low,rain\n2026-12-02,45,25,0\n" + std::string(1 << 17, '9');
    for (const Case& c : cases) {
        put("d.csv", c.data ? c.data : endless);
        // Taken after d.csv is written, so what differs later is the run's own doing.
        auto before = snapshot();
        std::vector<std::string> args = {"merge"};
        // Looks at the first argument alone, so a case that brings its own source kind must put
        // --from first.
        if (c.args.empty() || c.args[0] != "--from") args.insert(args.end(), {"--map", "map.toml"});  // else its own map
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("d.csv");
        Ran r = run(args);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
        // The text may be on either stream: the dry run reports on one and refusals on the other,
        // so both are searched.
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << c.name << "\n" << r.out << r.err;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
}

TEST_F(Merge, AWriteFailingHalfWayNamesTheMonthsWrittenAndNot) {
    put("map.toml", kMap);
    put("d.csv", "date,high,low,rain\n2026-10-01,45,25,0\n2026-11-01,45,25,0\n2026-12-01,45,25,0\n");
    // Static, so that the lambda can use it without a capture.
    static int writes = 0;
    // The initialiser above runs once per process; this makes the count right when the test is
    // repeated.
    writes = 0;
    file_ops.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
        // The three months are written in date order with one write for each, so the second call
        // belongs to November. A month that needed several writes would move the failure.
        if (++writes == 2) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
    Ran r = run({"merge", "--map", "map.toml", "d.csv"});
    // Put back before the checks, because file_ops is global and later tests would otherwise write
    // through the counter.
    file_ops = system_file_ops();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("2026-11: writing failed"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Written (each whole): 2026-10. Not written: 2026-11, 2026-12"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("the merge stopped: 1 of 3 months written; the others are as they were\n"), std::string::npos) << r.out;
    EXPECT_EQ(records("2026-10"), "10/01/26,45,25,nan,,,0,,0,0,0,0,\n");
    EXPECT_FALSE(std::filesystem::exists("2026-11"));
    // Besides the finished month and the two inputs nothing may remain, so the failed write must
    // clean up after itself.
    EXPECT_EQ(names(), (std::vector<std::string>{"2026-10", "d.csv", "map.toml"}));
}

TEST_F(Merge, OwnExportComesBackWhole) {
    write_month("dec26", {day("12/01/26", 40, 20, 0.25f), day("12/02/26", 41, 21)});
    Ran csv = run({"export", "dec26"});
    Ran json = run({"export", "--format", "json", "dec26"});
    // Both forms go through the same --from nimbolarium with no word on which it is; the merge has
    // to tell CSV from JSON by the contents.
    for (const std::string& table : {csv.out, json.out}) {
        std::filesystem::create_directory("back");
        put("table", table);
        Ran r = run({"-C", "back", "merge", "--from", "nimbolarium", "table"});
        EXPECT_EQ(r.status, 0) << r.err;
        // The file is named dec26 at first and 2026-12 after the merge, as new months get the year
        // and month as their name; the records must be equal all the same.
        EXPECT_EQ(records("back/2026-12"), records("dec26"));
        // Otherwise the JSON pass would meet the month made from the CSV and pass without storing
        // anything itself.
        std::filesystem::remove_all("back");
    }
}

// A station from 1936 in files named %Y-%m: its year's summary and records dated then.
TEST_F(Merge, StationBefore1969NamedByYear) {
    put("map.toml", kMap);
    // April 2026 is there so that two files hold the same month of different years: the summary of
    // 1936 must pick its own, whose highest value is 99.
    put("d.csv", "date,high,low,rain\n1936-04-01,70,40,0.5\n1936-04-02,99,20,0\n2026-04-01,60,30,0\n");
    // Everything below reads the months made here, so a failure stops the test.
    ASSERT_EQ(run({"merge", "--map", "map.toml", "d.csv"}).status, 0);
    Ran summary = run({"summary", "--format", "json", "1936"});
    EXPECT_EQ(summary.status, 0) << summary.err;
    EXPECT_EQ(summary.err, "");  // merged days warn of nothing (no barometer is a reading not taken)
    EXPECT_NE(summary.out.find("\"period\": \"1936\""), std::string::npos) << summary.out.substr(0, 300);
    EXPECT_NE(summary.out.find("\"value\": 99"), std::string::npos) << summary.out.substr(0, 900);
    Ran rec = run({"records", "--format", "json"});
    EXPECT_NE(rec.out.find("1936-04-02"), std::string::npos) << rec.out.substr(0, 600);
    Ran site = run({"site", "-o", "site"});
    EXPECT_EQ(site.status, 0) << site.err;
    EXPECT_TRUE(std::filesystem::exists("site/1936/04.html")) << site.out;
    std::ifstream page("site/records.html");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(page), {}).find("1936"), std::string::npos);
    Ran list = run({"list"});
    // Records store two-digit years; the 1936 in the listed dates comes from the file's name.
    EXPECT_NE(list.out.find("1936-04         2  04/01/1936  04/02/1936"), std::string::npos) << list.out;
    // Exported and merged back, the month comes back in its own year when the export's name holds it.
    put("1936-04.csv", run({"export", "1936-04"}).out);
    std::filesystem::create_directory("back");
    Ran back = run({"-C", "back", "merge", "--from", "nimbolarium", "1936-04.csv"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(records("back/1936-04"), records("1936-04"));
}

// Covers the two halves of placing a record: finding a year in a file's name, then using it to
// complete a two-digit year.
TEST(StationCenturies, TheYearANameHolds) {
    using station::year_in_name;
    EXPECT_EQ(year_in_name("1936-04"), std::optional(1936));
    EXPECT_EQ(year_in_name("apr1936"), std::optional(1936));
    EXPECT_EQ(year_in_name("dec26"), std::nullopt);
    // A year is a run of exactly four digits, so eight digits in a row hold none; two different
    // years, or 0000, give none either, as there is no single year to go by.
    EXPECT_EQ(year_in_name("19360401"), std::nullopt);
    EXPECT_EQ(year_in_name("1936-2026"), std::nullopt);
    EXPECT_EQ(year_in_name("0000-01"), std::nullopt);
    struct Case {
        const char* date;
        int name_year, year;
    };
    // The two-digit year becomes the nearest year to the one in the name, which may cross a
    // century: 99 beside 2100 is 2099, not 2199. Beside 9999, 00 would be nearest to 10000, but
    // years end at four digits, so it is 9900.
    for (const Case& c : {Case{"04/05/36", 1936, 1936}, Case{"01/01/37", 1936, 1937}, Case{"12/31/99", 2100, 2099},
                          Case{"06/01/68", 1869, 1868}, Case{"06/01/00", 9999, 9900}}) {
        station::DateRead got = station::parse_date(c.date, c.name_year);
        // Stops before the optional is read on the next line, which would be undefined if the date
        // had been refused.
        ASSERT_TRUE(got.date) << c.date;
        EXPECT_EQ(got.date->year, c.year) << c.date;
    }
}

}  // namespace
}  // namespace nimbo::test
