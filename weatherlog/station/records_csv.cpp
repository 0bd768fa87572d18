// The station's records as CSV: one row per record, the all-time ones then each calendar month's.
#include <cstdio>

#include "weatherlog/station/records_format.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

namespace {

// A row per record of kinds: scope,record,value,date,ties.
template <class Kinds>
void csv_rows(std::string& out, const std::string& scope, const Records& of, const Kinds& kinds, units::System system,
              std::string_view line_end) {
    // Kinds may be any range of RecordKind values. Each kind gives a row, held or not, so every
    // scope has the same number of rows.
    for (const RecordKind& k : kinds) {
        // With nothing held the row still has five fields: "all,rain_day," followed by ",," leaves
        // value, date and ties empty.
        out += scope + "," + k.key + ",";
        if (std::optional<HeldRecord> h = held(of, k))
            out += shown(k, *h, system).text() + "," + (h->date ? iso_date(*h->date) : period_text(h->year, h->month)) + "," +
                   std::to_string(h->ties);
        else
            out += ",,";
        out += line_end;
    }
}

}  // namespace

std::string records_csv(const StationRecords& r, units::System system, std::string_view line_end) {
    std::string out = "scope,record,value,date,ties" + std::string(line_end);
    csv_rows(out, "all", r.all, record_kinds(), system, line_end);
    for (int m = 1; m <= 12; ++m) {
        char scope[4];
        // Two digits and the zero byte fit in the four bytes; March gives "03".
        std::snprintf(scope, sizeof scope, "%02d", m);
        csv_rows(out, scope, r.months[static_cast<std::size_t>(m - 1)], record_kinds(), system, line_end);
    }
    return out;
}

std::string daily_records_csv(const DailyRecords& r, units::System system, std::string_view line_end) {
    // csv_rows reads RecordKind values, while the daily list holds pointers, so the five kinds are
    // copied once before the loop over the days.
    std::vector<RecordKind> kinds;
    for (const RecordKind* k : daily_record_kinds()) kinds.push_back(*k);
    std::string out = "scope,record,value,date,ties" + std::string(line_end);
    // Five rows for each of the 366 days, 29 February included, whether or not the station has a
    // record there.
    for (int d = 0; d < kCalendarDays; ++d)
        csv_rows(out, month_day_text(calendar_date(d)), r.days[static_cast<std::size_t>(d)], kinds, system, line_end);
    return out;
}

}  // namespace nimbo::station
