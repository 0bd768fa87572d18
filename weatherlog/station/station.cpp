/*
 * Places weather records on a calendar and answers queries by day, month and year. A file's
 * records are read with the year its name may hold, then placed one by one: the first usable
 * record of a day stays, and what is left out becomes a warning. Years are a run of pointers
 * starting at first_, null for a year without an entry, and monthly counts let queries skip empty
 * stretches. Files must be added in the order of preference, since a later record never replaces a
 * kept one.
 */
#include "weatherlog/station/station.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "platform/core/cp437.hpp"
#include "weatherlog/month/month_view.hpp"
#include "weatherlog/month/units.hpp"
#include "weatherlog/station/read_records.hpp"

namespace nimbo::station {

std::string iso_date(const Date& d) {
    char text[16];
    // The remainders bound each field's width for the small buffer; years 1 to 9999 and real
    // months and days pass unchanged.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
    return text;
}

std::string month_name(int month, std::size_t letters, bool upper) {
    static constexpr const char* kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    std::string name = month >= 1 && month <= 12 ? kNames[month - 1] : "";
    if (letters) name = name.substr(0, letters);
    if (upper)
        for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

DateRead parse_date(std::string_view text, std::optional<int> name_year) {
    std::optional<DateFields> f = date_fields(text);
    if (!f) return {std::nullopt, DateProblem::not_a_date};
    // The year is settled before the day is checked, as 29 February depends on it: 02/29/00 is a
    // day in 2000, but under a name year of 1901 it falls in 1900 and is no such day.
    int year = name_year ? year_near(f->year, *name_year) : f->year;  // f: as POSIX %y reads two digits
    if (f->day < 1 || f->day > days_in_month(year, f->month)) return {std::nullopt, DateProblem::no_such_day};
    return {Date{year, f->month, f->day}, DateProblem::none};
}

int year_near(int year, int name_year) {
    // Joins name_year's century to the two digits, then tries a century either side. For 1999 and
    // digits 00, here is 1900 and the nearest candidate is 2000. At equal distance the earlier
    // wins: 1950 with 00 gives 1900. A best of 0 means none yet, as years start at 1.
    int here = name_year - name_year % 100 + year % 100, best = 0;
    for (int candidate : {here - 100, here, here + 100})
        if (candidate >= kFirstYear && candidate <= kLastYear &&
            (best == 0 || std::abs(candidate - name_year) < std::abs(best - name_year)))
            best = candidate;
    return best;
}

std::optional<int> year_in_name(std::string_view name) {
    std::optional<int> found;
    for (std::size_t i = 0; i < name.size();) {
        if (name[i] < '0' || name[i] > '9') {
            ++i;
            continue;
        }
        std::size_t start = i;
        int value = 0;
        // Walks the whole run but adds up only its first four digits, so a long run cannot
        // overflow value; its length then rules it out. "20261201" therefore gives no year.
        for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
            if (i - start < 4) value = value * 10 + (name[i] - '0');
        if (i - start != 4) continue;
        if (found) return std::nullopt;  // two years: neither is taken
        found = value;
    }
    if (found && (*found < kFirstYear || *found > kLastYear)) return std::nullopt;
    return found;
}

std::optional<std::int32_t> hundredths(float amount) { return units::hundredths(amount); }

std::string Observation::wind_text() const { return field_text(wind); }

std::string Warning::line() const { return file + ": record " + std::to_string(record) + ": date \"" + date + "\": " + problem; }

Station::Station() = default;

const Station::Year* Station::year_of(int year) const {
    // A null result means either a year outside the run or a gap year inside it; callers treat the
    // two alike.
    if (years_.empty() || year < first_ || year >= first_ + static_cast<int>(years_.size())) return nullptr;
    return years_[static_cast<std::size_t>(year - first_)].get();
}

const Observation* Station::day(const Date& d) const {
    static const Observation kNoRecord{};
    if (d.year < kFirstYear || d.year > kLastYear || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31)
        return nullptr;
    const Year* y = year_of(d.year);
    // Every month has 31 places, so 1 March is at 62 and 30 February is an empty entry rather than
    // nullptr. A year not held gives the shared empty observation, so within the calendar callers
    // need test only kept.
    return y ? &y->days[static_cast<std::size_t>(d.month - 1) * 31 + static_cast<std::size_t>(d.day - 1)] : &kNoRecord;
}

int Station::records_in(int year, int month) const {
    const Year* y = year_of(year);
    if (!y || month < 1 || month > 12) return 0;
    return y->counts[static_cast<std::size_t>(month - 1)];
}

int Station::records_in(int year) const {
    int n = 0;
    for (int m = 1; m <= 12; ++m) n += records_in(year, m);
    return n;
}

std::optional<int> Station::first_year() const {
    // The counts are checked because year_for makes a year before its record is accepted; a year
    // whose records were all left out exists with counts of 0.
    for (std::size_t i = 0; i < years_.size(); ++i)
        if (records_in(first_ + static_cast<int>(i)) > 0) return first_ + static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> Station::last_year() const {
    // The test lowers i after comparing it, so the unsigned index runs from the last year to 0
    // without wrapping.
    for (std::size_t i = years_.size(); i-- > 0;)
        if (records_in(first_ + static_cast<int>(i)) > 0) return first_ + static_cast<int>(i);
    return std::nullopt;
}

std::string Station::shown_file(std::uint32_t file) const { return file < files.size() ? shown_text(files[file]) : ""; }

std::string Station::path(std::uint32_t file) const { return file < files.size() ? file_path(dir, files[file]) : ""; }

const weather* Station::record(const Observation& o) const {
    // In a station that keeps only observations records_ is empty, so the bounds test gives
    // nullptr here.
    if (!o.kept || o.file >= records_.size() || o.slot >= records_[o.file].size()) return nullptr;
    return &records_[o.file][o.slot];
}

void Station::add_file(std::string name, std::span<const weather> records) {
    const auto file = static_cast<std::uint32_t>(files.size());
    // The year must be read before the name is moved into files. The index was likewise taken
    // before the push, so it is the new file's own.
    const std::optional<int> name_year = year_in_name(name);
    files.push_back(std::move(name));
    if (keep_ == Keep::records) {
        // Sized to files, not grown by one, so that a file's index is the same in both lists even
        // if files came in without their records.
        records_.resize(files.size());
        std::span<const weather> held = records.first(std::min<std::size_t>(records.size(), kSlots));
        records_.back().assign(held.begin(), held.end());
    }
    place_records(file, read_records(records, name_year));
}

void Station::add_read_file(std::string name, std::span<const ReadRecord> records) {
    const auto file = static_cast<std::uint32_t>(files.size());
    files.push_back(std::move(name));
    place_records(file, records);
}

void Station::place_records(std::uint32_t file, std::span<const ReadRecord> records) {
    const std::string shown = shown_file(file);
    for (const ReadRecord& r : records) {
        // Slots count from 0 and warnings from 1, hence the + 1.
        auto warn = [&](std::string problem) { warnings.push_back(Warning{shown, r.slot + 1, r.date_text(), std::move(problem)}); };
        if (r.problem == DateProblem::not_a_date) {
            warn("not a date MM/DD/YY");
            continue;
        }
        if (r.problem == DateProblem::no_such_day) {
            warn("no such day");
            continue;
        }
        const Date& d = r.date;
        Year& y = year_for(d.year);
        Observation& o = y.days[static_cast<std::size_t>(d.month - 1) * 31 + static_cast<std::size_t>(d.day - 1)];
        // This comes before the value problems, so a repeated record gets no warnings about its
        // values. The count runs over all files: of 25 repeats, 20 are listed and 5 only counted.
        if (o.kept) {
            // Copies of a month repeat every day: past the first few only their number is kept.
            if (++repeats_listed_ > kListedRepeats) ++repeats_unlisted;
            else warn("the same day as " + shown_file(o.file) + " record " + std::to_string(o.slot + 1) + ", which is kept");
            continue;
        }
        for (const std::string& problem : r.value_problems) warn(problem);
        // The day stays free, so a later record of the same date can still take it.
        if (r.left_out) continue;
        // The assignment replaces the whole observation, so file and slot must be set after it. It
        // also brings the kept flag by which later repeats are noticed.
        o = r.day;
        o.file = file;
        o.slot = r.slot;
        ++y.counts[static_cast<std::size_t>(d.month - 1)];
    }
}

Station::Year& Station::year_for(int year) {
    if (years_.empty()) first_ = year;
    if (year < first_) {
        // With first_ at 1936, a record of 1934 puts two null years in front and moves the others
        // behind them. Only pointers move, so a Year stays at its address.
        std::vector<std::unique_ptr<Year>> earlier(static_cast<std::size_t>(first_ - year));
        for (auto& y : years_) earlier.push_back(std::move(y));
        years_ = std::move(earlier);
        first_ = year;
    }
    auto at = static_cast<std::size_t>(year - first_);
    if (at >= years_.size()) years_.resize(at + 1);
    if (!years_[at]) years_[at] = std::make_unique<Year>();
    return *years_[at];
}

namespace {

// 30997 as "30,997".
std::string grouped(std::int64_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: in 30997 that is at i = 2, with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::vector<std::string> Station::warning_lines() const {
    std::vector<std::string> lines;
    for (const FileError& e : unread) lines.push_back(e.line() + "; left out");
    for (const Warning& w : warnings) lines.push_back(w.line());
    if (repeats_unlisted > 0)
        lines.push_back("and " + grouped(repeats_unlisted) + " more records on a day another record holds, left out");
    return lines;
}

}  // namespace nimbo::station
