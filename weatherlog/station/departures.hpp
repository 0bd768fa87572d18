// A month's or a year's figures against their normals: the normal of each and the departure from
// it. A departure is worked out in the units shown: the figure as shown less its normal as shown,
// so that the figure, its normal and the departure read consistently in either unit system.
#pragma once
#include <array>
#include <optional>

#include "weatherlog/month/units.hpp"
#include "weatherlog/station/normals.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo::station {

struct Comparison {
    units::System system = units::System::us;
    std::optional<NormalsPeriod> period;  // nothing for a station without records
    int years = 0;                        // the counting years the normal rests on (a year: the fewest of its months')
    ClimateFigures value, normal;         // the summary's figures and their normals, exact
};

// The departure of a figure in the comparison's units; nothing without both the figure and its
// normal.
std::optional<units::Shown> departure(const Comparison& c, const ClimateField& f);

// The month's summary against the calendar month's normal; the normals made for the summary's
// unit system (its degree days and counts follow its thresholds).
Comparison compare_month(const Summary& s, const Normals& n, int month);

// A year and each of its months; the year against the normals of the months it has records in.
struct YearComparison {
    Comparison year;
    std::array<Comparison, 12> months;  // [0] January
};
YearComparison compare_year(const YearSummary& y, const Normals& n);

}  // namespace nimbo::station
