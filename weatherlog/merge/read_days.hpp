// Reading a daily file's days into a DayList: a delimited table by its map, the program's own
// JSON export, or the weather service's GHCN-Daily station file. Values become the month file's
// units as they are read; a value that cannot be stored is a problem, a line whose date does not
// parse or names no day a warning, and missing values are marked and counted.
#pragma once
#include <istream>
#include <string>
#include <string_view>

#include "weatherlog/merge/day_map.hpp"
#include "weatherlog/merge/source_day.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::merge {

struct ReadInput {
    std::string_view file;  // as messages name it
    std::uint32_t index = 0;
    const DayMap* map = nullptr;
    std::string_view map_name;
    // The year the file's name holds, for the program's own export: its MM/DD/YY dates lie
    // nearest that year, as the records of a month file so named do.
    std::optional<int> name_year;
};

enum class ReadStatus { ok, map_problem, cannot_read };

// A map naming a column the file lacks is a map_problem, said in *why ("MAP:LINE: ...") before
// any row is taken; cannot_read sets *why too.
ReadStatus read_table_days(std::istream& in, const ReadInput& input, DayList& list, std::string* why);
// The export's JSON: an array of objects whose members are the map's columns.
ReadStatus read_json_days(std::string_view text, const ReadInput& input, DayList& list, std::string* why);
// Fixed width: station 1-11, year 12-15, month 16-17, element 18-21, then 31 groups of a value
// (5) and its measurement, quality and source flags; the map's columns are elements.
ReadStatus read_ghcn_days(std::istream& in, const ReadInput& input, DayList& list, std::string* why);

// A text as its field keeps it: as written where it fits with its zero byte, else its code page
// 437 form, else cut at a character to the longest beginning that fits.
std::string fitted_text(std::string_view text, std::size_t field_bytes);

// Writes the fields of a day that are in fields into w (numbers in the month file's form).
void apply_day(const DayList& list, const SourceDay& d, std::uint16_t fields, weather& w);

}  // namespace nimbo::merge
