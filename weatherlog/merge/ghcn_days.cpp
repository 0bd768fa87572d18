// The weather service's GHCN-Daily station file: one line per month and element.
#include <string>

#include "weatherlog/merge/day_reading.hpp"
#include "weatherlog/merge/table_rows.hpp"

namespace nimbo::merge {

using namespace reading;

// Gives each day's value an entry of its own with one field in it, and leaves it to sort_and_join
// to bring the elements of a date together. The status tells only whether the stream could be
// read: refused values are recorded in the list, and the result is still ok.
ReadStatus read_ghcn_days(std::istream& in, const ReadInput& input, DayList& list, std::string* why) {
    // Year, month and element end at character 21, then come 31 groups of 8: five for the value
    // and three for flags. Day 3 starts at 21 + 2 * 8 = 37.
    constexpr std::size_t kFirstGroup = 21, kGroup = 8, kDays = 31;
    const DayMap& m = *input.map;
    Reading r{list, input};
    std::string line;
    // store takes its missing and trace marks from the map, so it gets a copy with the marks of
    // this format. rv refers to as_values, which points at values, so both must live as long as
    // rv.
    DayMap values = m;  // each value is a whole number; -9999 is missing
    values.missing = {"-9999"};
    values.trace.clear();
    ReadInput as_values = input;
    as_values.map = &values;
    Reading rv{list, as_values};
    bool too_long = false;
    while (read_line(in, line, RowReader::kMostRowBytes, &too_long)) {
        ++r.line;
        rv.line = r.line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        if (line.size() < kFirstGroup) {
            r.problem("line", "shorter than a station file's line (" + std::to_string(line.size()) + " characters)");
            continue;
        }
        std::string_view l = line;
        std::string_view element = l.substr(17, 4);
        int k = 0;
        for (; k < kFields; ++k) {
            const ColumnRef& c = m.fields[static_cast<std::size_t>(k)].column;
            if (c.used() && c.name == element) break;
        }
        if (k == kFields) continue;  // an element the map does not take
        auto f = static_cast<Field>(k);
        std::optional<int> year = whole(l.substr(11, 4)), month = whole(l.substr(15, 2));
        if (!year || !month || *month < 1 || *month > 12 || *year < station::kFirstYear) {
            r.warning("date", "not a year and month: \"" + shown_text(l.substr(11, 6)) + "\"");
            ++list.per_file[input.index].lines_left_out;
            continue;
        }
        // Set before the values are looked at, so a month of nothing but missing values still
        // shows that the field is present.
        list.fields |= bit(f);
        const int days = station::days_in_month(*year, *month);
        // Groups past the month's end are not read: February 2023 stops after 28.
        for (std::size_t d = 0; d < kDays && static_cast<int>(d) < days; ++d) {
            std::size_t at = kFirstGroup + d * kGroup;
            // A line may end early; substr from beyond its end would throw, so those days get an
            // empty group.
            std::string_view group = at < l.size() ? l.substr(at, kGroup) : std::string_view();
            std::string_view value = group.substr(0, std::min<std::size_t>(5, group.size()));
            char mflag = group.size() > 5 ? group[5] : ' ', qflag = group.size() > 6 ? group[6] : ' ';
            SourceDay day;
            day.date = station::Date{*year, *month, static_cast<int>(d) + 1};
            day.file = input.index;
            day.line = r.line;
            if (trimmed(value).empty() || trimmed(value) == "-9999") {
                continue;  // no value: the day lacks the field
            } else if (qflag != ' ') {  // failed the service's checks: left out as a missing value
                // Unlike a blank or -9999, which leaves no entry, a flagged value leaves one that
                // marks the field missing.
                day.missing |= bit(f);
            } else if (mflag == 'T' && (f == Field::rain || f == Field::snow)) {
                store(rv, day, f, m.fields[static_cast<std::size_t>(k)], "0");
            } else {
                // store returns nothing, so a refused value is noticed by the count of problems
                // having grown; its day is then not kept.
                long long before = list.more_problems + static_cast<long long>(list.problems.size());
                // store alone would accept 12.5, since it reads decimals.
                if (!whole(value)) {
                    rv.problem(element, "not a whole number: \"" + shown_text(value) + "\"");
                    continue;
                }
                store(rv, day, f, m.fields[static_cast<std::size_t>(k)], value);
                if (list.more_problems + static_cast<long long>(list.problems.size()) != before) continue;
            }
            list.days.push_back(day);
        }
        // Tested once a line, which adds at most 31 entries, to keep the list from growing with
        // the number of elements.
        if (list.days.size() >= list.joined + kJoinEvery) sort_and_join(list);
    }
    // The loop did not count the line that ended it, hence the 1 added.
    if (too_long) {
        *why = too_long_line(input.file, r.line + 1, RowReader::kMostRowBytes);
        return ReadStatus::cannot_read;
    }
    // Tells a failed read from the plain end of the file, since both end the loop.
    if (in.bad()) {
        *why = std::string(input.file) + ": cannot read";
        return ReadStatus::cannot_read;
    }
    return ReadStatus::ok;
}

}  // namespace nimbo::merge
