// A month file's records as the station reads them, before they are placed on its calendar:
// each record's date, its observation and what is wrong with it. What a file's records say does
// not depend on the other files, so it can be kept and used again while the file is unchanged;
// only placing them (which day another file holds already) takes the whole station.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "weatherlog/month/weather.hpp"
#include "weatherlog/station/station.hpp"

namespace nimbo::station {

struct ReadRecord {
    std::uint8_t slot = 0;                   // its slot in the file, from 0
    DateProblem problem = DateProblem::none;  // what is wrong with its date
    Date date;                               // the day it is of, when its date is sound
    char date_field[10]{};                   // its date field as stored, for warnings
    std::string date_text() const;           // the date field as shown (UTF-8)
    Observation day;                         // its observation (its file and slot are set when placed)
    std::vector<std::string> value_problems;  // "snow: negative; the value is left out", in order
    bool left_out = false;                   // a value no day can have leaves the record out

    friend bool operator==(const ReadRecord&, const ReadRecord&) = default;
};

// Reads the records in use of a file (at most a month file's slots), in slot order; name_year is
// the year the file's name holds, if any.
std::vector<ReadRecord> read_records(std::span<const weather> records, std::optional<int> name_year);
// The same into out, whose storage is used again.
void read_records(std::span<const weather> records, std::optional<int> name_year, std::vector<ReadRecord>& out);

}  // namespace nimbo::station
