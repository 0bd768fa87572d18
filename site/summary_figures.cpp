#include "site/summary_figures.hpp"

#include "site/html_text.hpp"

namespace nimbo {

namespace {
using station::Summary;
std::string esc(const std::string& t) { return html_escaped(t); }
}  // namespace

const std::vector<SummaryFigure>& summary_figures() {
    static const std::vector<SummaryFigure> kFigures = {
        {{"records", "Days with a record"}, [](const Summary& s) { return std::to_string(s.records); }},
        {{"mean_high", "Mean high \xC2\xB0" "F"}, [](const Summary& s) { return esc(tenths_text(s.mean_high)); }},
        {{"mean_low", "Mean low \xC2\xB0" "F"}, [](const Summary& s) { return esc(tenths_text(s.mean_low)); }},
        {{"mean", "Mean \xC2\xB0" "F"}, [](const Summary& s) { return esc(tenths_text(s.mean)); }},
        {{"hdd", "Heating degree days"}, [](const Summary& s) { return esc(tenths_text(s.hdd)); }},
        {{"cdd", "Cooling degree days"}, [](const Summary& s) { return esc(tenths_text(s.cdd)); }},
        {{"highest", "Highest \xC2\xB0" "F"}, [](const Summary& s) { return dated_html(s.highest, 0); }},
        {{"lowest", "Lowest \xC2\xB0" "F"}, [](const Summary& s) { return dated_html(s.lowest, 0); }},
        {{"high_ge_90", "Days high \xE2\x89\xA5 90"}, [](const Summary& s) { return count_text(s.high_ge_90); }},
        {{"high_le_32", "Days high \xE2\x89\xA4 32"}, [](const Summary& s) { return count_text(s.high_le_32); }},
        {{"low_le_32", "Days low \xE2\x89\xA4 32"}, [](const Summary& s) { return count_text(s.low_le_32); }},
        {{"low_le_0", "Days low \xE2\x89\xA4 0"}, [](const Summary& s) { return count_text(s.low_le_0); }},
        {{"rain", "Rain in"}, [](const Summary& s) { return esc(hundredths_text(s.rain)); }},
        {{"rain_most", "Most rain in a day"}, [](const Summary& s) { return dated_html(s.rain_most, 2); }},
        {{"rain_ge_0_01", "Days rain \xE2\x89\xA5 0.01"}, [](const Summary& s) { return count_text(s.rain_ge_0_01); }},
        {{"rain_ge_0_10", "Days rain \xE2\x89\xA5 0.10"}, [](const Summary& s) { return count_text(s.rain_ge_0_10); }},
        {{"rain_ge_1_00", "Days rain \xE2\x89\xA5 1.00"}, [](const Summary& s) { return count_text(s.rain_ge_1_00); }},
        {{"snow", "Snow in"}, [](const Summary& s) { return esc(hundredths_text(s.snow)); }},
    };
    return kFigures;
}

std::vector<SummaryFigure> summary_figures(const std::vector<std::string_view>& keys) {
    std::vector<SummaryFigure> out;
    for (std::string_view k : keys)
        for (const SummaryFigure& f : summary_figures())
            if (f.column.key == k) out.push_back(f);
    return out;
}

std::vector<Column> columns_of(const std::vector<SummaryFigure>& figures) {
    std::vector<Column> cols;
    for (const SummaryFigure& f : figures) cols.push_back(f.column);
    return cols;
}

}  // namespace nimbo
