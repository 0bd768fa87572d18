#include "weatherlog/station/departures.hpp"

namespace nimbo::station {

namespace {

Comparison compare(const Summary& s, const Normals& n, const MonthNormal& normal) {
    Comparison c{s.system, n.choice.period, normal.years, {}, normal.figures};
    for (const ClimateField& f : climate_fields()) c.value.*f.figure = s.*f.summary;
    return c;
}

}  // namespace

std::optional<units::Shown> departure(const Comparison& c, const ClimateField& f) {
    const std::optional<units::Exact>& value = c.value.*f.figure;
    const std::optional<units::Exact>& normal = c.normal.*f.figure;
    if (!value || !normal) return std::nullopt;
    units::Shown v = shown(f, *value, c.system), n = shown(f, *normal, c.system);
    return units::Shown{v.steps - n.steps, v.places};
}

Comparison compare_month(const Summary& s, const Normals& n, int month) { return compare(s, n, n.month(month)); }

YearComparison compare_year(const YearSummary& y, const Normals& n) {
    YearComparison c;
    // A year not yet over, or with months unrecorded, is held against the normals of the months
    // it has records in: three months' rain against three months' normal, not a whole year's.
    std::array<bool, 12> held{};
    for (const YearSummary::Month& m : y.months) held[static_cast<std::size_t>(m.month - 1)] = m.summary.records > 0;
    c.year = compare(y.summary, n, year_normal(n, held));
    for (const YearSummary::Month& m : y.months) c.months[static_cast<std::size_t>(m.month - 1)] = compare_month(m.summary, n, m.month);
    return c;
}

}  // namespace nimbo::station
