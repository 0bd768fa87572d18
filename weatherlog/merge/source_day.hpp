// A day as a daily file gives it: its date, where it was read, and each field's value already in
// the month file's units, or the mark that the file had the field but no value that day.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "weatherlog/merge/measures.hpp"
#include "weatherlog/station/station.hpp"

namespace nimbo::merge {

// A record's fields but the date, in the record's order; their names are the record's columns.
enum class Field : std::uint8_t { high, low, barometer, tendency, wind, speed, cloud, cover, rain, snow, humidity, comment };
constexpr int kFields = 12;
constexpr int kTextFields = 4;

struct FieldInfo {
    std::string_view name;
    Quantity quantity;
    int text = -1;  // the text field's place among the day's texts, -1 for a number
};
const FieldInfo& field_info(Field f);
// The field a map or message calls name, or nothing.
const FieldInfo* field_named(std::string_view name, Field* f);
constexpr std::uint16_t bit(Field f) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(f)); }

struct SourceDay {
    static constexpr std::uint32_t kNoTexts = UINT32_MAX;
    station::Date date;
    std::uint32_t file = 0;  // the input's index among the files given
    std::int32_t line = 0;   // the line it was read from (its first, where lines are joined)
    std::uint16_t given = 0;    // fields with a value
    std::uint16_t missing = 0;  // fields the file has whose value is missing or was left out
    std::int16_t high = 0, low = 0, speed = 0, cover = 0, humidity = 0;
    std::int32_t bar_h = 0, rain_h = 0, snow_h = 0;  // hundredths
    std::uint32_t texts = kNoTexts;  // its texts' place in DayList::texts, when it has any

    bool has(Field f) const { return given & bit(f); }
};

// Where a day's numbers lie, by field; nullptr for a text field.
std::int16_t* whole_of(SourceDay& d, Field f);
std::int32_t* hundredths_of(SourceDay& d, Field f);

// Where a day's texts lie in DayList::text_bytes (each already fitted to its field).
struct DayTexts {
    std::array<std::uint32_t, kTextFields> at{};
    std::array<std::uint8_t, kTextFields> size{};
};

// The days read from the files, in the order read until sorted. A few dozen bytes a day: the
// days lie in a deque (no copy of them all as they grow), their texts in one run of bytes.
struct DayList {
    std::deque<SourceDay> days;
    std::vector<DayTexts> texts;
    std::string text_bytes;
    std::uint16_t fields = 0;  // fields some file has (a map names, an element appears)
    static constexpr std::size_t kMostLines = 100;  // of each kind kept; the rest only counted
    std::vector<std::string> warnings;  // lines left out: "FILE:LINE: ..."
    std::vector<std::string> problems;  // values refused: "FILE:LINE: column: problem"
    long long more_warnings = 0, more_problems = 0;
    void warn(std::string line);
    void refuse(std::string line);
    struct PerFile {
        long long lines_left_out = 0;  // lines whose date does not parse or names no day
    };
    std::vector<PerFile> per_file;
    std::vector<std::string> file_names;  // as messages name them
    std::size_t joined = 0;  // days in the list at its last join

    void set_text(SourceDay& d, Field f, std::string_view text);  // at most 255 bytes
    std::string_view text(const SourceDay& d, Field f) const;
};

// Puts the days in date order (the first read first among those of one date: by file, then line) and joins the days
// of one date into one: a field given twice with different values keeps the first and warns.
void sort_and_join(DayList& list);

}  // namespace nimbo::merge
