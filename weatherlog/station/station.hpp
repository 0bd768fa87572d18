// The station: every record in use of a set of month files, placed on the calendar by its date.
// A date names its day as MM/DD/YY (or M/D/YY). A file whose name holds a four-digit year (1936-04,
// apr1936) places its records in that year; in other files the two-digit year is read as POSIX %y
// reads it, 1969..2068. The station keeps one entry per day of each year that holds a record,
// whatever the number of files, and the files are read one at a time.
#pragma once
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "weatherlog/month/record_date.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::station {

constexpr int kFirstYear = 1, kLastYear = 9999;  // the years a date can be placed in

struct Date {
    int year = 0, month = 0, day = 0;  // month 1..12, day 1..31
    friend bool operator==(const Date&, const Date&) = default;
};

using nimbo::days_in_month;
using nimbo::leap_year;
// "2026-12-01"
std::string iso_date(const Date& d);
// "December" for 12; with letters, only the first that many ("Dec"); upper, in capitals.
std::string month_name(int month, std::size_t letters = 0, bool upper = false);

// What is wrong with a record's date, as the station's warnings say it.
enum class DateProblem { none, not_a_date, no_such_day };
struct DateRead {
    std::optional<Date> date;
    DateProblem problem = DateProblem::none;
};
// Reads a date field's text: MM/DD/YY or M/D/YY, nothing before or after it. The two-digit year
// is read as POSIX %y reads it, or, given the year a file's name holds, as the year ending in those
// digits nearest to it (so a December file's 01/01 of the next year stays in its own century).
DateRead parse_date(std::string_view text, std::optional<int> name_year = std::nullopt);

// The year ending in the two digits of `year` nearest to name_year, within kFirstYear..kLastYear.
int year_near(int year, int name_year);

// The year a month file's name holds: its one run of exactly four digits (1936-04, apr1936), or
// nothing (dec26, 2026-12-01, a name with two such runs, 0000).
std::optional<int> year_in_name(std::string_view name);

// A stored amount as the hundredths it was typed as: 0.01 kept in single precision is slightly
// below 0.01 and still one hundredth. Nothing for a number that is not finite or lies beyond
// what any gauge or barometer reads (beyond a million inches).
std::optional<std::int32_t> hundredths(float amount);

// A day's observations as the station keeps them: the record's numbers, the amounts in
// hundredths of an inch (of mercury for the barometer), and its wind direction. kept is false
// for a day without a record.
struct Observation {
    static constexpr std::int32_t kNone = INT32_MIN;
    bool kept = false;
    std::int16_t high = 0, low = 0;
    std::int16_t speed = 0, cover = 0, humidity = 0;
    std::int32_t rain_h = kNone, snow_h = kNone, bar_h = kNone;
    char wind[10]{};         // the record's wind field as stored (up to its zero byte)
    std::uint32_t file = 0;  // index of its file in the station's file list
    std::uint8_t slot = 0;   // its slot in that file, from 0

    std::optional<std::int32_t> rain() const { return opt(rain_h); }
    std::optional<std::int32_t> snow() const { return opt(snow_h); }
    std::optional<std::int32_t> bar() const { return opt(bar_h); }
    std::string wind_text() const;  // as shown (UTF-8)
    friend bool operator==(const Observation&, const Observation&) = default;

private:
    static std::optional<std::int32_t> opt(std::int32_t v) { return v == kNone ? std::nullopt : std::optional(v); }
};

struct ReadRecord;

// A record the station leaves out, and why: FILE: record N: date "TEXT": problem.
struct Warning {
    std::string file;     // the file's name as given
    int record = 0;       // slot number from 1
    std::string date;     // the date field as shown (UTF-8)
    std::string problem;  // "not a date MM/DD/YY", "no such day", "the same date as FILE record N",
                          // "snow: negative; the value is left out", "low: above the high; the record is left out"
    std::string line() const;  // the warning line without its newline
};

// A file of the station that could not be read as a month file.
struct FileError {
    std::string file;    // the file's name as shown (UTF-8)
    std::string reason;  // "cannot open: ..." or "not a month file: ..."
    std::string line() const { return file + ": " + reason; }  // FILE: reason, without a newline
};

// The complete copy of a file's old content that an unfinished save kept beside it: the file may
// be torn between its old and new content.
struct KeptBackup {
    std::string file;    // the file's name as shown (UTF-8)
    std::string backup;  // the copy's path as shown
    std::string line() const { return file + ": an unfinished save kept its old content in " + backup; }
};

// What a load keeps of each file besides the days' observations: for the pages of a month, every
// record as read (its date as typed, its cloud type and comment, its amounts as stored), so that
// nothing of a day need be read again from a file that may have changed since.
enum class Keep { observations, records };

class Station {
public:
    Station();
    // The day's observation, or nullptr outside the calendar the station can hold.
    const Observation* day(const Date& d) const;
    // Calls f(date, observation) for each day of the month with a record, in date order.
    template <class F>
    void each_day(int year, int month, F&& f) const {
        if (records_in(year, month) == 0) return;
        for (int d = 1; d <= days_in_month(year, month); ++d)
            if (const Observation* o = day({year, month, d}); o->kept) f(Date{year, month, d}, *o);
    }
    // Days with a record in the month / year (0 for one outside the calendar).
    int records_in(int year, int month) const;
    int records_in(int year) const;
    // The first and last year holding a record; nothing when the station is empty.
    std::optional<int> first_year() const;
    std::optional<int> last_year() const;

    std::vector<std::string> files;   // each file's name as given or listed, in the order read (file-name order)
    std::string dir;                  // the directory the names lie in; empty for names as given
    std::vector<Warning> warnings;    // in the order met; of records on a day already held, the first kListedRepeats
    std::int64_t repeats_unlisted = 0;  // the records on a day already held past those listed
    std::vector<FileError> errors;    // files that are not month files
    std::vector<KeptBackup> backups;  // files read (or not) with a kept copy beside them, one each
    std::vector<FileError> unread;    // a directory's files that could not be read, left out
    int files_read = 0;               // the files read, rather than known from the station's index

    static constexpr int kListedRepeats = 20;
    // What the station leaves out, a line each (without newlines): the files not read, the
    // records left out, the values left out, and how many more records repeat a day.
    std::vector<std::string> warning_lines() const;

    // A file's name as shown (UTF-8), and the path it is opened by.
    std::string shown_file(std::uint32_t file) const;
    std::string path(std::uint32_t file) const;

    // The record behind a day's observation as its file held it when read; nullptr unless the
    // station was loaded keeping records.
    const weather* record(const Observation& o) const;
    bool keeps_records() const { return keep_ == Keep::records; }

    // Places a file's records in use (used by the loaders; slots in their order), in the year
    // its name holds when it holds one.
    void add_file(std::string name, std::span<const weather> records);
    // Places a file's records as read_records read them before (a station keeping records is
    // given the records themselves).
    void add_read_file(std::string name, std::span<const ReadRecord> records);
    void keep(Keep what) { keep_ = what; }

private:
    void place_records(std::uint32_t file, std::span<const ReadRecord> records);
    struct Year {
        std::array<Observation, 12 * 31> days{};
        std::array<std::uint16_t, 12> counts{};  // records per month
    };
    const Year* year_of(int year) const;
    Year& year_for(int year);  // made when it is not kept yet
    std::vector<std::unique_ptr<Year>> years_;  // one per year from first_ to the last with a record
    int first_ = 0;
    std::int64_t repeats_listed_ = 0;                   // records on a day already held, so far
    Keep keep_ = Keep::observations;
    std::vector<std::vector<weather>> records_;  // by file, each file's records in slot order, when kept
};

// The path a file of a directory is opened by (the name alone for "." or no directory).
std::string file_path(const std::string& dir, const std::string& name);

// The station's name in headings: the current directory's name as shown (UTF-8), "/" for the root.
std::string station_name();

// Every entry of a directory but . and .., sorted by name, hidden ones only with hidden set.
// Sets *error (and returns nothing) when the directory cannot be read.
std::vector<std::string> directory_entries(const std::string& dir, bool hidden, std::string* error);

// Reads the named files one at a time, in file-name order, into a station: of records that
// share a date the first in that order, then slot order, is kept. A file that is not a month
// file lands in errors; a record with a bad or repeated date in warnings. A file named twice
// (dec and ./dec, or two links to it) is read once, under the first of its names.
std::unique_ptr<Station> load_station(std::vector<std::string> files, Keep keep = Keep::observations);
// The station of a directory's month files as `list` finds them: every entry that is not hidden
// and reads as a month file; the others are passed over, but for one that cannot be opened or
// read (it may be a month), which lands in unread. error as for directory_entries.
// With an index (use), the files whose identity the index holds are taken from it rather than
// read, and the index is brought up to date (a failure to write it changes nothing else).
struct IndexUse {
    std::string dir;         // the directory of the indexes (default_index_dir)
    std::int64_t now_ns = 0;  // the time the index is made at, for a test; 0: the clock's
};
std::unique_ptr<Station> load_directory(const std::string& dir, std::string* error, Keep keep = Keep::observations,
                                        const IndexUse* use = nullptr);

}  // namespace nimbo::station
