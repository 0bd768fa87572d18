// Departures from normal on a page: always with their sign and number, a temperature's warm
// (above normal) or cool (below) as a class the stylesheet colours, never the colour alone.
#pragma once
#include <string_view>

#include "site/html_text.hpp"
#include "weatherlog/station/departures.hpp"

namespace nimbo {

// "+2.3" or "−1.0" in a span of class dep (and warm or cool for a temperature); empty without
// a departure.
Html departure_html(const station::Comparison& c, const station::ClimateField& f);
// The climate field of a summary's key; nullptr for none.
const station::ClimateField* climate_field(std::string_view key);
// A table of the comparison's figures, their normals and departures, with the period in its
// caption; a sentence instead where there is no normal.
void normals_table(Html& out, const station::Comparison& c, std::string_view what);

}  // namespace nimbo
