#include "weatherlog/station/departures.hpp"

namespace nimbo::station {

namespace {

Comparison compare(const Summary& s, const Normals& n, const MonthNormal& normal) {
    Comparison c{n.choice.period, normal.years, normal.figures, {}};
    for (const ClimateField& f : climate_fields()) {
        const std::optional<std::int64_t>& value = s.*f.summary;
        const std::optional<std::int64_t>& norm = normal.figures.*f.figure;
        if (value && norm) c.departure.*f.figure = *value - *norm;
    }
    return c;
}

}  // namespace

Comparison compare_month(const Summary& s, const Normals& n, int month) { return compare(s, n, n.month(month)); }

Comparison compare_year(const Summary& s, const Normals& n) { return compare(s, n, year_normal(n)); }

YearComparison compare_year(const YearSummary& y, const Normals& n) {
    YearComparison c;
    c.year = compare_year(y.summary, n);
    for (const YearSummary::Month& m : y.months) c.months[static_cast<std::size_t>(m.month - 1)] = compare_month(m.summary, n, m.month);
    return c;
}

}  // namespace nimbo::station
