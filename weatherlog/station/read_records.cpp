#include "weatherlog/station/read_records.hpp"

#include <algorithm>

#include "weatherlog/month/month_view.hpp"
#include "weatherlog/month/record_checks.hpp"

namespace nimbo::station {

std::string ReadRecord::date_text() const { return field_text(date_field); }

std::vector<ReadRecord> read_records(std::span<const weather> records, std::optional<int> name_year) {
    std::vector<ReadRecord> out;
    read_records(records, name_year, out);
    return out;
}

void read_records(std::span<const weather> records, std::optional<int> name_year, std::vector<ReadRecord>& out) {
    const std::size_t n = std::min<std::size_t>(records.size(), kSlots);
    out.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const weather& w = records[k];
        ReadRecord& r = out[k];
        r.value_problems.clear();
        r.left_out = false;
        r.date = {};
        r.day = {};
        r.slot = static_cast<std::uint8_t>(k);
        std::copy(std::begin(w.date), std::end(w.date), r.date_field);
        DateRead got = parse_date(field_bytes(w.date), name_year);
        r.problem = got.problem;
        if (got.problem != DateProblem::none) continue;
        r.date = *got.date;
        // A value no day can have counts nowhere: an amount is taken as not recorded, any other
        // leaves the record out (the station has no day without a temperature).
        std::int32_t rain = hundredths(w.rain).value_or(Observation::kNone);
        std::int32_t snow = hundredths(w.snow).value_or(Observation::kNone);
        std::int32_t bar = hundredths(w.bar).value_or(Observation::kNone);
        // A barometer left at 0.00 was not read (the prompt's way of skipping it): no figure and
        // no warning, as for a reading stored as not taken.
        bool bar_unread = w.bar == 0.0f;
        if (bar_unread) bar = Observation::kNone;
        // The date is a real day already, and so in the two-digit reading too: a day real in a
        // year ending in YY is real in the year 1969..2068 ending in YY (00 is 2000, a leap year).
        for (const ValueProblem& p : value_problems(w, false)) {
            if (bar_unread && p.column == "barometer") continue;
            std::int32_t* amount = p.column == "rain" ? &rain : p.column == "snow" ? &snow : p.column == "barometer" ? &bar : nullptr;
            if (amount) *amount = Observation::kNone;
            else r.left_out = true;
            r.value_problems.push_back(std::string(p.column) + ": " + p.what +
                                       (amount ? "; the value is left out" : "; the record is left out"));
        }
        Observation& o = r.day;
        o.kept = true;
        o.high = w.high;
        o.low = w.low;
        o.speed = w.speed;
        o.cover = w.cover;
        o.humidity = w.humidity;
        o.rain_h = rain;
        o.snow_h = snow;
        o.bar_h = bar;
        std::copy(std::begin(w.wind), std::end(w.wind), o.wind);
    }
}

}  // namespace nimbo::station
