// The station's records as CSV: one row per record, the all-time ones then each calendar month's.
#include <cstdio>

#include "weatherlog/station/records_format.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

std::string records_csv(const StationRecords& r, units::System system, std::string_view line_end) {
    std::string out = "scope,record,value,date,ties" + std::string(line_end);
    auto section = [&](const std::string& scope, const Records& of) {
        for (const RecordKind& k : record_kinds()) {
            out += scope + "," + k.key + ",";
            if (std::optional<HeldRecord> h = held(of, k))
                out += shown(k, *h, system).text() + "," + (h->date ? iso_date(*h->date) : period_text(h->year, h->month)) + "," +
                       std::to_string(h->ties);
            else
                out += ",,";
            out += line_end;
        }
    };
    section("all", r.all);
    for (int m = 1; m <= 12; ++m) {
        char scope[4];
        std::snprintf(scope, sizeof scope, "%02d", m);
        section(scope, r.months[static_cast<std::size_t>(m - 1)]);
    }
    return out;
}

}  // namespace nimbo::station
