// A month as a table: export in CSV and JSON, import with every problem reported and nothing
// written, and the round trip back to the same bytes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "shell/month_commands.hpp"
#include "tests/support/weatherlog_month_fixture.hpp"
#include "weatherlog/month/month_export.hpp"
#include "weatherlog/month/month_import.hpp"
#include "weatherlog/month/record_checks.hpp"

namespace nimbo::test {
namespace {

// NaN is unequal to everything, itself included, so the tests below check it through its text, its
// stored bytes or std::isnan, not by comparing floats.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Three days: plain ASCII with CSV's special characters, UTF-8 with the extremes of the numbers,
// and text from the old machines (code page 437 bytes and a control byte).
std::vector<weather> fixture_days() {
    // Some literals are split in two because a hex escape takes in every hex digit after it: in
    // "S\xC3\xBC" "d" the d would otherwise become part of the escape. The same holds for the F
    // and the b in the last comment.
    return {
        make_day({"12/01/26", 45, -3, 30.15f, "Rising", "NW", 12, "Cirrus", 40, 0.01f, 0.0f, 65, "cold, clear \"crisp\" day"}),
        make_day({"12/02/26", -40, -32768, kNan, "Falling", "S\xC3\xBC" "d", 5, "Cumulonimbus", 100, 1.5f, kInf, 90,
                  "Schnee, 5 cm \xE2\x80\x94 mehr morgen"}),
        make_day({"12/03/26", 32767, 0, -0.5f, "Steady", "E", 0, "caf\x82 sky", 0, 1e-45f, -0.0f, 0, "5\xF8" "F\t\x81" "ber"}),
    };
}

// The names stand in the order export writes them, which is also the order of the values given to
// make_day. Import finds columns by name, so its own cases may reorder them.
const char* const kHeader = "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment";

TEST(MonthExport, CsvOfTheFixtureMonth) {
    auto days = fixture_days();
    // A field is quoted when its content needs it: the comma in the first two comments forces
    // quotes, and quotes inside are doubled, while "café sky" stays bare. The third day's texts
    // are not valid UTF-8, so they are read as code page 437: 0x82 becomes é and the tab becomes
    // ○. The second day's texts are valid UTF-8 and pass through unchanged.
    EXPECT_EQ(month_csv(days, "\r\n"),
              std::string(kHeader) + "\r\n"
              "12/01/26,45,-3,30.15,Rising,NW,12,Cirrus,40,0.01,0,65,\"cold, clear \"\"crisp\"\" day\"\r\n"
              "12/02/26,-40,-32768,nan,Falling,Süd,5,Cumulonimbus,100,1.5,inf,90,\"Schnee, 5 cm — mehr morgen\"\r\n"
              "12/03/26,32767,0,-0.5,Steady,E,0,café sky,0,1e-45,-0,0,5°F○über\r\n");
    // LF unless asked.
    EXPECT_EQ(month_csv(std::span(days).subspan(2)),
              std::string(kHeader) + "\n12/03/26,32767,0,-0.5,Steady,E,0,café sky,0,1e-45,-0,0,5°F○über\n");
    // A month without days still gets its header, which is what import needs to read it back as an
    // empty month.
    EXPECT_EQ(month_csv({}), std::string(kHeader) + "\n");
}

TEST(MonthExport, JsonOfTheFixtureMonth) {
    auto days = fixture_days();
    std::string json = month_json(days);
    // JSON has no number for NaN or infinity, so those go out as strings, while -0 and 1e-45
    // remain numbers. Each day has a line of its own.
    EXPECT_EQ(json,
              "[\n"
              "  {\"date\": \"12/01/26\", \"high\": 45, \"low\": -3, \"barometer\": 30.15, \"tendency\": \"Rising\", "
              "\"wind\": \"NW\", \"speed\": 12, \"cloud\": \"Cirrus\", \"cover\": 40, \"rain\": 0.01, \"snow\": 0, "
              "\"humidity\": 65, \"comment\": \"cold, clear \\\"crisp\\\" day\"},\n"
              "  {\"date\": \"12/02/26\", \"high\": -40, \"low\": -32768, \"barometer\": \"nan\", \"tendency\": \"Falling\", "
              "\"wind\": \"Süd\", \"speed\": 5, \"cloud\": \"Cumulonimbus\", \"cover\": 100, \"rain\": 1.5, \"snow\": \"inf\", "
              "\"humidity\": 90, \"comment\": \"Schnee, 5 cm — mehr morgen\"},\n"
              "  {\"date\": \"12/03/26\", \"high\": 32767, \"low\": 0, \"barometer\": -0.5, \"tendency\": \"Steady\", "
              "\"wind\": \"E\", \"speed\": 0, \"cloud\": \"café sky\", \"cover\": 0, \"rain\": 1e-45, \"snow\": -0, "
              "\"humidity\": 0, \"comment\": \"5°F○über\"}\n"
              "]\n");
    // What a JSON reader makes of it: the same floats back.
    auto parsed = nlohmann::json::parse(json);
    // The reader gives a double. Narrowing it must land on the original float, which holds if the
    // digits written were enough to identify that float.
    EXPECT_EQ(static_cast<float>(parsed[0]["barometer"].get<double>()), 30.15f);
    EXPECT_EQ(static_cast<float>(parsed[2]["rain"].get<double>()), 1e-45f);
    EXPECT_EQ(month_json({}), "[]\n");
}

TEST(MonthExport, FloatsInTheirShortestExactForm) {
    // 16777217 is 2^24 + 1, which a 32-bit float cannot hold. The literal is already rounded to
    // 16777216 before float_text sees it. The sign is kept for zero, NaN and infinity alike.
    const std::pair<float, const char*> cases[] = {
        {30.15f, "30.15"}, {0.01f, "0.01"}, {29.92f, "29.92"}, {-0.0f, "-0"}, {1e-45f, "1e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"}, {16777217.0f, "16777216"},
        {kNan, "nan"}, {-kNan, "-nan"}, {-kInf, "-inf"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(float_text(v), text);
}

// Runs the import command into the scratch directory.
struct Imported {
    int status;
    std::string err;
};
// The text is passed under the name jan.csv, so that name starts the problem lines whatever the
// content is. Regular output is dropped; the status and the error text are what the tests compare.
Imported import_text(const std::string& csv, const std::string& month = "m", bool force = false, bool as_is = false) {
    std::ostringstream out, err;
    ImportChoices choices;
    choices.force = force;
    choices.as_is = as_is;
    int status = import_month(csv, "jan.csv", month, choices, out, err);
    return {status, err.str()};
}

class MonthImport : public MonthDirTest {};

// Builds one good CSV row with a single column replaced, without a line end. with("high", "abc")
// gives "12/01/26,abc,-3,..."; an empty column name matches nothing and gives the good row itself.
// The value goes in as it is, so a case that needs quotes must write them, and a comma in it would
// add a field.
std::string with(const char* column, const std::string& value) {
    std::string fields[] = {"12/01/26", "45", "-3", "30.15", "Rising", "NW", "12", "Cirrus", "40", "0.01", "0", "65", "ok"};
    const char* names[] = {"date", "high", "low", "barometer", "tendency", "wind", "speed", "cloud", "cover", "rain", "snow", "humidity", "comment"};
    std::string row;
    for (int i = 0; i < 13; ++i) {
        if (i) row += ',';
        row += std::string(column) == names[i] ? value : fields[i];
    }
    return row;
}

TEST_F(MonthImport, EveryProblemIsReportedAndNothingIsWritten) {
    const std::string h = std::string(kHeader) + "\n", good = with("", "") + "\n";
    std::string rows33;
    for (int i = 0; i < 33; ++i) rows33 += good;
    struct Case {
        std::string csv;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"", {"jan.csv:1: header: no header row"}},
        {h + with("high", "abc"), {"jan.csv:2: high: not a whole number"}},
        {h + with("high", "12.5"), {"jan.csv:2: high: not a whole number"}},
        {h + with("speed", ""), {"jan.csv:2: speed: not a whole number"}},
        {h + with("high", "32768"), {"jan.csv:2: high: outside -32768..32767"}},
        {h + with("low", "-32769"), {"jan.csv:2: low: outside -32768..32767"}},
        {h + with("cover", "99999999999999999999"), {"jan.csv:2: cover: outside -32768..32767"}},
        {h + with("barometer", "30.15in"), {"jan.csv:2: barometer: not a number"}},
        {h + with("rain", ""), {"jan.csv:2: rain: not a number"}},
        {h + with("snow", "1e39"), {"jan.csv:2: snow: outside the range of a 32-bit float"}},
        {h + with("date", "123456789a"), {"jan.csv:2: date: not a date MM/DD/YY"}},
        {h + with("cloud", std::string(20, 'c')), {"jan.csv:2: cloud: text longer than the 19 bytes its field holds"}},
        {h + with("comment", std::string(80, 'x')), {"jan.csv:2: comment: text longer than the 79 bytes its field holds"}},
        // Too long as UTF-8, and no code page 437 form of the euro sign.
        {h + with("wind", "€€€€"), {"jan.csv:2: wind: text longer than the 9 bytes its field holds"}},
        {h + with("wind", "\x82"), {"jan.csv:2: wind: not valid UTF-8"}},
        {h + with("comment", std::string("a\0b", 3)), {"jan.csv:2: comment: holds a zero byte"}},
        {h + with("comment", "say \"hi\""), {"jan.csv:2: comment: quote inside an unquoted field"}},
        {h + with("wind", "\"N\"W"), {"jan.csv:2: wind: text after a closing quote"}},
        {h + with("comment", "\"open\nand never closed"), {"jan.csv:2: comment: quoted field never closed"}},
        {h + "12/01/26,45\n", {"jan.csv:2: low: ragged row, 2 fields where the header has 13"}},
        {h + with("", "") + ",extra\n", {"jan.csv:2: column 14: ragged row, 14 fields where the header has 13"}},
        {"date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,comment\n",
         {"jan.csv:1: humidity: missing column"}},
        {"date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humdity,comment\n",
         {"jan.csv:1: humdity: unknown column", "jan.csv:1: humidity: missing column"}},
        {h.substr(0, h.size() - 1) + ",date\n", {"jan.csv:1: date: column named twice"}},
        {h + rows33, {"jan.csv:34: row: more than 32 rows"}},
        // Lines count inside quoted fields; every row and every field is checked.
        {h + with("comment", "\"two\r\nlines\"") + "\n" + with("high", "x") + "\n" + good + with("low", "1e3") + "\n",
         {"jan.csv:4: high: not a whole number", "jan.csv:6: low: not a whole number"}},
        {h + "12/01/26,x,y,30.15,Rising,NW,12,Cirrus,40,0.01,0,65,ok\n",
         {"jan.csv:2: high: not a whole number", "jan.csv:2: low: not a whole number"}},
        // Values no day can have, each at its own line; a value that could not be read is not
        // judged again (the low against a high that is no number).
        {h + with("date", "2026-12-01"), {"jan.csv:2: date: dates are written MM/DD/YY"}},
        {h + with("date", "02/29/27") + "\n" + with("low", "46") + "\n" + with("humidity", "101") + "\n" +
             "\"12/31/26\",x,90,24.99,Rising,NW,12,Cirrus,-1,-0.01,-2,65,ok\n",
         {"jan.csv:2: date: no such day", "jan.csv:3: low: above the high", "jan.csv:4: humidity: outside 0..100 percent",
          "jan.csv:5: high: not a whole number", "jan.csv:5: barometer: outside 25..35 inches of mercury",
          "jan.csv:5: cover: outside 0..100 percent", "jan.csv:5: rain: negative", "jan.csv:5: snow: negative"}},
        // Comments and lines that are no table at all: one line each.
        {"# exported by hand\n" + h + good, {"jan.csv:1: header: a comment line; the first line names the columns"}},
        {h + "# the first day\n" + good, {"jan.csv:2: row: a comment line; a table has none"}},
        {h + with("date", "#1"), {"jan.csv:2: date: not a date MM/DD/YY"}},  // a record, every field there
        {"\xFF\xFE" "d\0a\0t\0e\0", {"jan.csv:1: table: UTF-16 text; a table is saved as UTF-8"}},
        {std::string("d\0a\0t\0e\0", 8), {"jan.csv:1: table: UTF-16 text; a table is saved as UTF-8"}},
    };
    // Each text goes through the reader alone, which must give exactly these problems in this
    // order, and then through the command, which must print the same lines, add that the month was
    // not written and return the data error status.
    for (const Case& c : cases) {
        // PrintToString escapes control bytes, and the cut at 200 keeps the 33-row case from
        // flooding the log.
        SCOPED_TRACE(testing::PrintToString(c.csv.substr(0, 200)));
        EXPECT_EQ(read_month_csv(c.csv, "jan.csv").problems, c.problems);
        Imported got = import_text(c.csv);
        std::string expected_err;
        for (const std::string& p : c.problems) expected_err += p + "\n";
        EXPECT_EQ(got.err, expected_err + "nimbolarium: m: not written\n");
        EXPECT_EQ(got.status, kExitData);
        // The directory is not emptied between the cases, so a file written by one of them would
        // also fail those after it.
        EXPECT_TRUE(names().empty()) << "something was written";
    }
}

TEST_F(MonthImport, ReadsTheFormsSpreadsheetsWrite) {
    struct Case {
        const char* what;
        std::string csv;
        Fields first;
        // The case with the number limits asks for as_is, because its date, low, barometer and
        // humidity would be refused by the value checks.
        ValueChecks checks = ValueChecks::checked;
    };
    // The limits themselves are accepted: a low equal to the high, a barometer of exactly 25 or
    // 35, a humidity of 100 and a snow of -0, which is not negative. 2/29/28 is a real day because
    // 2028 is a leap year, and a month or day may have one digit.
    const Case cases[] = {
        {"columns in another order, CRLF, byte order mark, blank lines, no final line end",
         "\xEF\xBB\xBF" "comment,humidity,snow,rain,cover,cloud,speed,wind,tendency,barometer,low,high,date\r\n\r\n"
         "ok,65,0,0.01,40,Cirrus,12,NW,Rising,30.15,-3,45,12/01/26\r\n\r\n",
         {"12/01/26", 45, -3, 30.15f, "Rising", "NW", 12, "Cirrus", 40, 0.01f, 0.0f, 65, "ok"}},
        {"quoted fields with commas, quotes and a line break",
         std::string(kHeader) + "\n\"12/01/26\",45,-3,30.15,\"Rising\",\"N,W\",12,\"a \"\"big\"\" one\",40,0.01,0,65,\"two\nlines\"\n",
         {"12/01/26", 45, -3, 30.15f, "Rising", "N,W", 12, "a \"big\" one", 40, 0.01f, 0.0f, 65, "two\nlines"}},
        {"the longest texts and the number limits, as they stand",
         std::string(kHeader) + "\n123456789,32767,-32768,-inf,Stéady,NNW,0,19 bytes of cloud!,0,1e-45,3.4028235e38,-1," +
             std::string(79, 'x') + "\n",
         {"123456789", 32767, -32768, -kInf, "Stéady", "NNW", 0, "19 bytes of cloud!", 0, 1e-45f, 3.4028235e38f, -1,
          std::string(79, 'x')},
         ValueChecks::as_is},
        {"the values' limits, a line of blanks, a missing barometer reading",
         std::string(kHeader) + "\n  \t\n2/29/28,-3,-3,35,Steady,N,0,,0,0,-0,100,\n",
         {"2/29/28", -3, -3, 35.0f, "Steady", "N", 0, "", 0, 0.0f, -0.0f, 100, ""}},
        {"a barometer at each end of its range",
         std::string(kHeader) + "\n1/1/70,0,0,25,Steady,N,0,,100,0,0,0,\n",
         {"1/1/70", 0, 0, 25.0f, "Steady", "N", 0, "", 100, 0.0f, 0.0f, 0, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MonthTable t = read_month_csv(c.csv, "jan.csv", c.checks);
        EXPECT_EQ(t.problems, std::vector<std::string>{});
        // An assertion rather than an expectation, since the next line reads the first day and
        // must not run on an empty vector.
        ASSERT_EQ(t.days.size(), 1u);
        expect_fields(t.days[0], c.first);
    }
    // A barometer of nan passes even with the value checks on, standing for a reading that was not
    // taken. An infinite one is refused, as the JSON cases show.
    MonthTable no_reading = read_month_csv(std::string(kHeader) + "\n" + with("barometer", "nan") + "\n", "jan.csv");
    EXPECT_EQ(no_reading.problems, std::vector<std::string>{});
    ASSERT_EQ(no_reading.days.size(), 1u);
    EXPECT_TRUE(std::isnan(no_reading.days[0].bar));
    // A header with no rows is a valid month of no days, whereas an entirely empty text is refused
    // for having no header.
    MonthTable empty = read_month_csv(std::string(kHeader) + "\n", "jan.csv");
    EXPECT_TRUE(empty.problems.empty());
    EXPECT_TRUE(empty.days.empty());
}

// A JSON record as export writes it, with one member's value (as JSON text) replaced; an empty
// value leaves the member out.
std::string json_with(const char* column, const std::string& value) {
    // The value is JSON text, so a string must bring its own quotes: "45" is a number here and
    // "\"45\"" a string. An empty column name leaves the record as it is.
    const char* names[] = {"date", "high", "low", "barometer", "tendency", "wind", "speed", "cloud", "cover", "rain", "snow", "humidity", "comment"};
    const char* values[] = {"\"12/01/26\"", "45", "-3", "30.15", "\"Rising\"", "\"NW\"", "12", "\"Cirrus\"", "40", "0.01", "0", "65", "\"ok\""};
    std::string object;
    for (int i = 0; i < 13; ++i) {
        bool replaced = std::string(column) == names[i];
        if (replaced && value.empty()) continue;
        // The opening brace goes before the first member actually written, not before index 0, so
        // the object stays well formed even when the date is left out.
        object += std::string(object.empty() ? "{" : ", ") + "\"" + names[i] + "\": " + (replaced ? value : values[i]);
    }
    return object + "}";
}

TEST_F(MonthImport, JsonIsCheckedAsCsvIsAtTheLineOfEachObject) {
    const std::string good = json_with("", "");
    std::string many = "[";
    for (int i = 0; i < 33; ++i) many += (i ? ",\n" : "") + good;
    struct Case {
        std::string json;
        std::vector<std::string> problems;
    };
    // Problems carry the line of the object they belong to. 45.0 is refused for a whole number
    // although its value is whole. 18446744073709551616 is 2^64, too big for any 64-bit integer,
    // and must still be called out of range rather than not whole. "inf" is accepted as a number
    // because export writes it so, and then fails the barometer's range.
    const Case cases[] = {
        // A number as a string is refused in every numeric column alike.
        {"[\n" + good + ",\n" + json_with("high", "\"45\"") + "]", {"jan.json:3: high: a number written as a string"}},
        {"[" + json_with("barometer", "\"30.15\"") + "]", {"jan.json:1: barometer: a number written as a string"}},
        {"[" + json_with("rain", "\"0.5\"") + "]", {"jan.json:1: rain: a number written as a string"}},
        {"[" + json_with("high", "\"warm\"") + "]", {"jan.json:1: high: not a whole number"}},
        {"[" + json_with("high", "45.0") + "]", {"jan.json:1: high: not a whole number"}},
        {"[" + json_with("low", "-40000") + "]", {"jan.json:1: low: outside -32768..32767"}},
        {"[" + json_with("cover", "18446744073709551616") + "]", {"jan.json:1: cover: outside -32768..32767"}},
        {"[" + json_with("rain", "true") + "]", {"jan.json:1: rain: not a number"}},
        {"[" + json_with("rain", "\"lots\"") + "]", {"jan.json:1: rain: not a number"}},
        {"[" + json_with("snow", "1e39") + "]", {"jan.json:1: snow: outside the range of a 32-bit float"}},
        {"[" + json_with("wind", "null") + "]", {"jan.json:1: wind: not a string"}},
        {"[" + json_with("date", "\"2026-12-01\"") + "]", {"jan.json:1: date: dates are written MM/DD/YY"}},
        {"[\n" + good + ",\n" + json_with("low", "50") + ",\n" + json_with("barometer", "\"inf\"") + ",\n" +
             json_with("snow", "\"-inf\"") + ",\n" + json_with("cover", "101") + "]",
         {"jan.json:3: low: above the high", "jan.json:4: barometer: outside 25..35 inches of mercury",
          "jan.json:5: snow: negative", "jan.json:6: cover: outside 0..100 percent"}},
        {"[ // the first day\n" + good + "]",
         {"jan.json:1: json: a comment; JSON has none"}},
        {"[" + json_with("comment", "\"a\\u0000b\"") + "]", {"jan.json:1: comment: holds a zero byte"}},
        {"[" + json_with("humidity", "") + "]", {"jan.json:1: humidity: missing column"}},
        {"[" + good.substr(0, good.size() - 1) + ", \"date\": \"x\", \"humdity\": 1}]",
         {"jan.json:1: date: column named twice", "jan.json:1: humdity: unknown column"}},
        {"[\n  " + good + ",\n  [1, 2],\n  \"x\"\n]", {"jan.json:3: row: not an object", "jan.json:4: row: not an object"}},
        {many + "]", {"jan.json:33: row: more than 32 rows"}},
        {"{\"date\": \"12/01/26\"}", {"jan.json:1: json: not an array of objects"}},
        {"\xFE\xFF\0[", {"jan.json:1: table: UTF-16 text; a table is saved as UTF-8"}},
        {"[\n" + good + ",\n" + good, {"jan.json:3: json: syntax error while parsing array - unexpected end of input; expected ']'"}},
        {"[\n" + good + "\n" + good + "]",
         {"jan.json:3: json: syntax error while parsing array - unexpected '{'; expected ']'"}},
        {"[\"\x82\"]", {"jan.json:1: json: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\x82'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.json.substr(0, 200)));
        MonthTable t = read_month_json(c.json, "jan.json");
        EXPECT_EQ(t.problems, c.problems);
        // No days come back when there is a problem, even if other objects in the array were good,
        // so a caller cannot store part of a table by accident.
        EXPECT_TRUE(t.days.empty());
    }
    // Members in any order, a byte order mark, reals as the strings export writes for them.
    MonthTable t = read_month_json("\xEF\xBB\xBF [ {\"comment\": \"ok\", \"humidity\": 65, \"snow\": \"-inf\", \"rain\": -0, "
                                   "\"cover\": 40, \"cloud\": \"Cirrus\", \"speed\": 12, \"wind\": \"NW\", \"tendency\": \"Rising\", "
                                   "\"barometer\": \"inf\", \"low\": -3, \"high\": 45, \"date\": \"12/01/26\"} ]",
                                   "jan.json", ValueChecks::as_is);
    // as_is is needed here: with the value checks on, the infinite barometer and the negative snow
    // would be refused.
    EXPECT_EQ(t.problems, std::vector<std::string>{});
    ASSERT_EQ(t.days.size(), 1u);
    expect_fields(t.days[0], {"12/01/26", 45, -3, kInf, "Rising", "NW", 12, "Cirrus", 40, -0.0f, -kInf, 65, "ok"});
    // -0 and 0 compare equal, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(t.days[0].rain)) << "-0 lost its sign";
    EXPECT_TRUE(read_month_json("[]", "jan.json").problems.empty());
    // The byte order mark and any blanks are skipped, and the first character after them decides.
    // A bracket further on, as in the last text, does not make a CSV table JSON.
    EXPECT_TRUE(looks_like_json("\xEF\xBB\xBF \r\n\t["));
    EXPECT_TRUE(looks_like_json(" {\"date\": 1}"));
    EXPECT_FALSE(looks_like_json("date,high\n[x"));
}

// What is no table at all is said in one line, whichever reader it reaches.
TEST_F(MonthImport, WhatIsNoTableIsSaidInOneLine) {
    // The CSV reader is called directly here, past the command's own choice of reader, so it has
    // to recognise the array itself.
    EXPECT_EQ(read_month_csv(" [" + json_with("", "") + "]", "jan.csv").problems,
              std::vector<std::string>{"jan.csv:1: table: JSON given as CSV"});
    Imported object = import_text("\n" + json_with("", ""));
    EXPECT_EQ(object.err, "jan.csv:1: json: not an array of objects\nnimbolarium: m: not written\n");
    // A month file where its table belongs.
    weather slots[kSlots]{};
    slots[0] = fixture_days()[0];
    MonthBytes month = encode_month(1, slots);
    std::ostringstream out, err;
    // The raw bytes of an encoded month are passed as the table's text. The command must recognise
    // them and say so once, instead of listing problems for every field.
    EXPECT_EQ(import_month(std::string(month.begin(), month.end()), "dec", "m", {}, out, err), kExitData);
    EXPECT_EQ(err.str(), "nimbolarium: dec is a month file, not a table\n");
    EXPECT_TRUE(names().empty());
}

// A month typed at the prompts holds what was typed; --as-is brings it back from its export.
TEST_F(MonthImport, AsIsStoresTheTableAsItStands) {
    // Two rows that can be read but fail the value checks: a low of 190 above the high of 45, and
    // a date that is a word.
    const std::string table = std::string(kHeader) + "\n" + with("low", "190") + "\n" + with("date", "today") + "\n";
    Imported checked = import_text(table);
    EXPECT_EQ(checked.err, "jan.csv:2: low: above the high\njan.csv:3: date: not a date MM/DD/YY\nnimbolarium: m: not written\n");
    Imported as_is = import_text(table, "m", false, true);
    ASSERT_EQ(as_is.status, kExitOk) << as_is.err;
    std::ostringstream out, err;
    ASSERT_EQ(export_month("m", {"csv"}, out, err), kExitOk);
    // The export must match the input to the byte, which works because the table is already in
    // export's own form: LF line ends, the same column order and the shortest number texts.
    EXPECT_EQ(out.str(), table);
}

TEST_F(MonthImport, ExportThenImportGivesBackTheSameBytes) {
    // The unused slots are zeroed here and in the expected month, because whole files are compared
    // byte by byte.
    weather slots[kSlots]{};
    auto days = fixture_days();
    std::copy(days.begin(), days.end(), slots);
    MonthBytes original = encode_month(3, slots);
    write("december", Bytes(original.begin(), original.end()));

    // The code page 437 record comes back as UTF-8; every other byte is as it was.
    weather want[kSlots]{};
    std::copy(days.begin(), days.end(), want);
    want[2] = make_day({"12/03/26", 32767, 0, -0.5f, "Steady", "E", 0, "café sky", 0, 1e-45f, -0.0f, 0, "5°F○über"});
    MonthBytes expected = encode_month(3, want);

    // Either table, with either line end, gives the same month back.
    for (ResultFormat format : {ResultFormat{"csv"}, ResultFormat{"csv", true}, ResultFormat{"json"}}) {
        SCOPED_TRACE(format.name + (format.crlf ? " crlf" : ""));
        // Import refuses to replace an existing month unless forced, so the file from the previous
        // format has to go first.
        std::filesystem::remove("again");
        std::ostringstream out, err;
        ASSERT_EQ(export_month("december", format, out, err), kExitOk);
        EXPECT_EQ(err.str(), "");
        // The fixture holds values no real day has, such as a barometer of -0.5 and infinite snow,
        // so the import must be as it stands.
        Imported got = import_text(out.str(), "again", false, true);
        ASSERT_EQ(got.status, kExitOk) << got.err;
        // Comparing bytes also covers what comparing floats would miss: the NaN and the sign of
        // -0.
        EXPECT_EQ(read("again"), Bytes(expected.begin(), expected.end()));
        // A second round changes nothing more.
        std::ostringstream out2;
        ASSERT_EQ(export_month("again", format, out2, err), kExitOk);
        EXPECT_EQ(out2.str(), out.str());
    }
}

// Text of the old machines, exported as UTF-8 that no longer fits its field, comes back as the
// code page 437 bytes it was: shown and exported the same.
TEST_F(MonthImport, TextThatFitsOnlyAsCodePage437ComesBackAsThoseBytes) {
    weather slots[kSlots]{};
    // Each text fits its field as code page 437 but not as UTF-8. The wind is 9 bytes and would
    // need 27, as its characters take three each; the cloud is 15 bytes and would need 20, one
    // more than the 19 its field holds. The comment is 3 + 76 bytes, which fills its 79
    // completely.
    slots[0] = make_day({"\x01\x02\x03\x04\x05\x06\x0E\x0F\x10", 45, -3, 30.15f, "\x82\x82\x82\x82\x82" "abcd",
                         "\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF\xFE", 12, std::string(10, 'x') + "\x82\xF8\x82\x82\xF8", 40,
                         0.01f, 0.0f, 65, "\xE2\x82\xAC" + std::string(76, '\x01')});
    MonthBytes original = encode_month(1, slots);
    write("old", Bytes(original.begin(), original.end()));
    std::ostringstream table, err;
    ASSERT_EQ(export_month("old", {"csv"}, table, err), kExitOk);
    // Makes sure the table really holds UTF-8, so that the equal bytes below come from a
    // conversion back and not from bytes copied through.
    EXPECT_NE(table.str().find("ééééé" "abcd"), std::string::npos) << table.str();
    Imported got = import_text(table.str(), "back", false, true);
    ASSERT_EQ(got.status, kExitOk) << got.err;
    EXPECT_EQ(read("back"), Bytes(original.begin(), original.end()));
    std::ostringstream again;
    ASSERT_EQ(export_month("back", {"csv"}, again, err), kExitOk);
    EXPECT_EQ(again.str(), table.str());
}

TEST_F(MonthImport, ReplacesAnExistingMonthOnlyWhenForced) {
    const std::string csv = std::string(kHeader) + "\n" + with("", "") + "\n";
    Bytes old = sample_month(5, 3);
    write("m", old);
    Imported refused = import_text(csv);
    // A refusal has to leave the old month byte for byte as it was, not just return an error.
    EXPECT_EQ(refused.status, kExitData);
    EXPECT_EQ(refused.err, "nimbolarium: m: exists; --force replaces it\n");
    EXPECT_EQ(read("m"), old);

    Imported forced = import_text(csv, "m", true);
    EXPECT_EQ(forced.status, kExitOk) << forced.err;
    weather slots[kSlots]{};
    // These are the values of the unchanged row from with, so the file can be compared with a
    // month encoded directly.
    slots[0] = make_day({"12/01/26", 45, -3, 30.15f, "Rising", "NW", 12, "Cirrus", 40, 0.01f, 0.0f, 65, "ok"});
    MonthBytes want = encode_month(1, slots);  // the slots above the count zero-filled
    EXPECT_EQ(read("m"), Bytes(want.begin(), want.end()));
    // The replacement leaves a single file, with no temporary or copy of the old month beside it.
    EXPECT_EQ(names(), std::vector<std::string>{"m"});
}

}  // namespace
}  // namespace nimbo::test
