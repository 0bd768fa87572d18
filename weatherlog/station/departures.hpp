// A month's or a year's figures against their normals: the normal of each and the departure from
// it (the figure less its normal), where both are there.
#pragma once
#include <array>
#include <optional>

#include "weatherlog/station/normals.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

struct Comparison {
    std::optional<NormalsPeriod> period;  // nothing for a station without records
    int years = 0;                        // the counting years the normal rests on (a year: the fewest of its months')
    ClimateFigures normal, departure;
};

// The month's summary against the calendar month's normal, the year's against the year's.
Comparison compare_month(const Summary& s, const Normals& n, int month);
Comparison compare_year(const Summary& s, const Normals& n);

// A year and each of its months.
struct YearComparison {
    Comparison year;
    std::array<Comparison, 12> months;  // [0] January
};
YearComparison compare_year(const YearSummary& y, const Normals& n);

}  // namespace nimbo::station
