// What a chart of the station shows: titles, one label per column and the values, a blank
// (not a number) for a day or month without a record. The same for a month file's first 31
// slots as the chart menu shows them.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "weatherlog/month/units.hpp"
#include "weatherlog/station/normals.hpp"
#include "weatherlog/station/station.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::station {

enum class ChartKind { high, low, humidity, rain, snow };
std::optional<ChartKind> chart_kind(std::string_view name);  // "high", "low", ...

// The chart menu's titles and the field it charts, for each kind.
struct ChartKindInfo {
    const char* month_title;  // "Monthly High Temp"
    const char* value_title;  // "High Temp"
    const char* year_title;   // "Mean High Temp"
    float (*field)(const weather&);
};
const ChartKindInfo& chart_kind_info(ChartKind kind);

struct ChartSeries {
    std::string title, value_title, label_title;
    std::vector<std::string> labels;
    std::vector<float> values;  // NaN: no column
    bool any() const;           // some value is a number
};

// 12 columns Jan..Dec: the monthly mean high, low or humidity, or the total rain or snow.
// In the system's units, the title naming a metric unit ("Mean High Temp 2026 (C)").
ChartSeries year_series(const Station& s, int year, ChartKind kind, units::System system = units::System::us);
// 12 columns Jan..Dec: each month's mean less its normal as shown in the system's units, above or
// below zero; a blank for a month without records or without a normal. Titled "Departure From
// Normal 2026", with the unit after it in metric.
ChartSeries departure_series(const Station& s, int year, const Normals& n, units::System system = units::System::us);
// One column per calendar day of the month, by date.
ChartSeries month_series(const Station& s, int year, int month, ChartKind kind, units::System system = units::System::us);
// A month file's slots 0 to 30, labelled 1 to 31, whatever its count says; in US units as the
// chart menu shows them.
ChartSeries file_series(const weather (&slots)[kSlots], ChartKind kind, units::System system = units::System::us);

}  // namespace nimbo::station
