// The maps the built-in sources stand for. The repository ships each as a file in maps/, and a
// test checks that the files are these texts.
#include "weatherlog/merge/day_map.hpp"

namespace nimbo::merge {

namespace {

// The map holds [fields] alone, since read_map refuses other keys for ghcn_dly. With scale 0.1 a
// TMAX of 256 is 25.6 C and is stored as 78 F; SNOW has no scale, so its numbers count whole
// millimetres.
constexpr std::string_view kGhcnDly = R"(# The weather service's GHCN-Daily station file (.dly): what --from ghcn-dly stands for.
# Its columns are the file's elements; values are whole numbers in the units below, -9999 is
# missing, a value with a quality flag is left out and a trace (T) is 0.00.
[fields]
high = { column = "TMAX", unit = "C", scale = 0.1 }
low = { column = "TMIN", unit = "C", scale = 0.1 }
rain = { column = "PRCP", unit = "mm", scale = 0.1 }
snow = { column = "SNOW", unit = "mm" }
)";

// Units are written out, so the metric argument of read_day_map changes nothing here. No missing
// or trace key is given, so the defaults of DayMap stay in force, T as the trace mark among them.
constexpr std::string_view kGhcndCsvUs = R"(# The weather service's daily-summaries CSV downloaded in standard units (F and inches): what
# --from ghcnd-csv --units us stands for. A file may have any of the four elements; a value whose
# attributes carry a quality flag failed the service's checks and is left out.
[date]
column = "DATE"
format = "%Y-%m-%d"
[fields]
high = { column = "TMAX", unit = "F", required = false, flags = "TMAX_ATTRIBUTES" }
low = { column = "TMIN", unit = "F", required = false, flags = "TMIN_ATTRIBUTES" }
rain = { column = "PRCP", unit = "in", required = false, flags = "PRCP_ATTRIBUTES" }
snow = { column = "SNOW", unit = "in", required = false, flags = "SNOW_ATTRIBUTES" }
)";

// Differs from kGhcndCsvUs in its units, so a change to the columns belongs in both. Snow must
// name mm because the metric default for snow is cm: 25 mm is stored as 98 hundredths of an inch,
// but read as cm it would be 984.
constexpr std::string_view kGhcndCsvMetric = R"(# The weather service's daily-summaries CSV downloaded in metric units (C and mm): what
# --from ghcnd-csv --units metric stands for. A file may have any of the four elements; a value
# whose attributes carry a quality flag failed the service's checks and is left out.
[date]
column = "DATE"
format = "%Y-%m-%d"
[fields]
high = { column = "TMAX", unit = "C", required = false, flags = "TMAX_ATTRIBUTES" }
low = { column = "TMIN", unit = "C", required = false, flags = "TMIN_ATTRIBUTES" }
rain = { column = "PRCP", unit = "mm", required = false, flags = "PRCP_ATTRIBUTES" }
snow = { column = "SNOW", unit = "mm", required = false, flags = "SNOW_ATTRIBUTES" }
)";

// The empty missing list clears the default marks, so a comment that reads NA is kept as text.
constexpr std::string_view kNimbolarium = R"(# The program's own export, CSV or JSON, of any number of months: what --from nimbolarium
# stands for. Every value is in the units the month file keeps; nothing counts as missing.
missing = []
trace = ""
[date]
column = "date"
format = "%m/%d/%y"
[fields]
high = { column = "high", unit = "F" }
low = { column = "low", unit = "F" }
barometer = { column = "barometer", unit = "inHg" }
tendency = "tendency"
wind = "wind"
speed = { column = "speed", unit = "mph" }
cloud = "cloud"
cover = "cover"
rain = { column = "rain", unit = "in" }
snow = { column = "snow", unit = "in" }
humidity = "humidity"
comment = "comment"
)";

}  // namespace

// The views point at constants that live as long as the program, so a caller may keep them. Only
// ghcnd_csv looks at metric.
std::string_view builtin_map(SourceKind kind, bool metric) {
    switch (kind) {
    case SourceKind::ghcn_dly: return kGhcnDly;
    case SourceKind::ghcnd_csv: return metric ? kGhcndCsvMetric : kGhcndCsvUs;
    case SourceKind::nimbolarium: return kNimbolarium;
    // A plain CSV has no fixed layout to stand for, so it falls through to the empty view.
    case SourceKind::csv: break;
    }
    return {};
}

}  // namespace nimbo::merge
