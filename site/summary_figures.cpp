#include "site/summary_figures.hpp"

#include <map>

#include "site/html_text.hpp"

namespace nimbo {

Html SummaryFigure::html(const station::Summary& s) const {
    std::optional<station::DatedValue> v = field->of(s);
    std::string value = v ? station::shown(*field, *v, s.system).text() : std::string();
    if (field->dated) return dated_html(v, value);
    return html_escaped(value);
}

const std::vector<SummaryFigure>& summary_figures() {
    static const std::vector<SummaryFigure> kFigures = [] {
        static const std::map<std::string_view, const char*> kHeads = {
            {"records", "Days with a record"},
            {"mean_high", "Mean high \xC2\xB0" "F"},
            {"mean_low", "Mean low \xC2\xB0" "F"},
            {"mean", "Mean \xC2\xB0" "F"},
            {"hdd", "Heating degree days"},
            {"cdd", "Cooling degree days"},
            {"highest", "Highest \xC2\xB0" "F"},
            {"lowest", "Lowest \xC2\xB0" "F"},
            {"high_ge_90", "Days high \xE2\x89\xA5 90"},
            {"high_le_32", "Days high \xE2\x89\xA4 32"},
            {"low_le_32", "Days low \xE2\x89\xA4 32"},
            {"low_le_0", "Days low \xE2\x89\xA4 0"},
            {"rain", "Rain in"},
            {"rain_most", "Most rain in a day"},
            {"rain_ge_0_01", "Days rain \xE2\x89\xA5 0.01"},
            {"rain_ge_0_10", "Days rain \xE2\x89\xA5 0.10"},
            {"rain_ge_1_00", "Days rain \xE2\x89\xA5 1.00"},
            {"snow", "Snow in"},
        };
        std::vector<SummaryFigure> figures;
        for (const station::SummaryField& f : station::summary_fields())
            figures.push_back({{f.key, kHeads.at(f.key)}, &f});
        return figures;
    }();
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
