// The station from arbitrary records: the input's 152-byte slots as records of month files of
// up to 20 each. Every year and month they fall in is summarised, the records are worked out,
// and every figure is written as text, JSON and CSV without a fault; the JSON reads back, and
// the figures agree with one another.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "weatherlog/month/month_file.hpp"
#include "weatherlog/station/chart_series.hpp"
#include "weatherlog/station/records_format.hpp"
#include "weatherlog/station/summary_format.hpp"

using namespace nimbo;
using namespace nimbo::station;

namespace {

void check_summary(const Summary& s, std::string_view input) {
    if (s.records == 0) return;
    // Each system's rain thresholds rise, and its temperature counts are days of the month.
    fuzz::check(*s.rain_days[0] >= *s.rain_days[1] && *s.rain_days[1] >= *s.rain_days[2], "rain counts out of order", input);
    for (const std::optional<int>& n : s.temperature_days) fuzz::check(*n >= 0 && *n <= s.records, "day counts out of range", input);
    fuzz::check(units::compare(s.highest->value, *s.mean_high) >= 0 && units::compare(s.lowest->value, *s.mean_low) <= 0,
                "an extreme beyond the mean", input);
}

void check_json(const std::string& text, std::string_view input) {
    // accept parses without building a value or throwing, so this proves the syntax and not the
    // figures.
    fuzz::check(nlohmann::json::accept(text), "written JSON does not read back", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    Station s;
    std::vector<weather> file;
    int files = 0;
    for (std::size_t at = 0; at + kSlotBytes <= size; at += kSlotBytes) {
        file.push_back(decode_slot(ConstSlotBytes(data + at, kSlotBytes)));
        if (file.size() == 20 || at + 2 * kSlotBytes > size) {
            s.add_file("f" + std::to_string(files++), file);
            file.clear();
        }
    }
    auto first = s.first_year(), last = s.last_year();
    if (first) {
        for (int year = *first; year <= *last; ++year) {
            if (s.records_in(year) == 0) continue;
            YearSummary y = year_summary(s, year);
            fuzz::check(y.summary.records == s.records_in(year), "a year's records do not add up", input);
            check_summary(y.summary, input);
            check_json(summary_json(y), input);
            summary_text(y, "station");
            summary_csv(y);
            YearSummary metric = year_summary(s, year, units::System::metric);
            check_summary(metric.summary, input);
            check_json(summary_json(metric), input);
            summary_text(metric, "station");
            for (int month = 1; month <= 12; ++month) {
                if (s.records_in(year, month) == 0) continue;
                MonthSummary m = month_summary(s, year, month);
                fuzz::check(m.summary.records == s.records_in(year, month), "a month's records do not add up", input);
                check_summary(m.summary, input);
                check_json(summary_json(m), input);
                summary_text(m, "station");
                summary_csv(m);
                for (ChartKind k : {ChartKind::high, ChartKind::low, ChartKind::humidity, ChartKind::rain, ChartKind::snow}) {
                    month_series(s, year, month, k);
                    fuzz::check(year_series(s, year, k).any() || k == ChartKind::rain || k == ChartKind::snow,
                                "a year with records charts nothing", input);
                }
            }
        }
    }
    StationRecords r = station_records(s);
    check_json(records_json(r), input);
    records_text(r, "station");
    return 0;
}
