// A map: how a daily file's columns become a record's fields (TOML, documented key by key in the
// manual page). Also the maps the built-in sources stand for, shipped as examples.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "weatherlog/merge/measures.hpp"
#include "weatherlog/merge/source_day.hpp"

namespace nimbo::merge {

// A column by its header name, or by its number from 1 (name empty).
struct ColumnRef {
    std::string name;
    int number = 0;
    int line = 0;  // the map's line that names it
    bool used() const { return number > 0 || !name.empty(); }
};

struct FieldMap {
    ColumnRef column;  // not used: the file does not have the field
    Unit unit = Unit::none;
    double scale = 1;
    bool required = true;  // false: a file without the column simply lacks the field
    ColumnRef flags;       // the weather service's flags "M,Q,S,T" of the value, when the file has them:
                           // a value with a quality flag (the second) failed its checks and is left out
};

enum class SourceKind { csv, ghcn_dly, ghcnd_csv, nimbolarium };

struct DayMap {
    char delimiter = ',';
    int skip = 0;
    bool header = true;
    std::vector<std::string> missing = {"", "NA", "-9999", "---"};
    std::string trace = "T";  // empty: no trace mark
    ColumnRef date, year, month, day;  // date with format, or year, month and day
    std::string format = "%Y-%m-%d";
    std::array<FieldMap, kFields> fields{};
};

struct MapRead {
    std::optional<DayMap> map;
    std::string problem;  // "MAP:LINE: problem" when there is no map
};

// Reads a map's text; units not given take --units (metric or us). A ghcn-dly map has only
// [fields], whose columns are the file's elements (TMAX).
MapRead read_day_map(std::string_view text, std::string_view map_name, SourceKind kind, bool metric);

// The map a source stands for when no --map is given (ghcnd-csv: by its units); empty for csv.
std::string_view builtin_map(SourceKind kind, bool metric);

}  // namespace nimbo::merge
