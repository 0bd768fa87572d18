// A record's date as the prompts ask for it: MM/DD/YY or M/D/YY, the two-digit year read as
// POSIX %y reads it (69..99 are 1969..1999, 00..68 are 2000..2068).
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace nimbo {

bool leap_year(int year);
// 28..31; 0 for a month outside 1..12.
int days_in_month(int year, int month);

// A date's fields as written, the year in four digits; the day not yet checked against the month.
struct DateFields {
    int year = 0, month = 0, day = 0;
};
// min_digits..max_digits decimal digits at pos, read as far as they go (pos moves past them); the
// value in *v. False when fewer than min_digits are there.
bool read_digits(std::string_view text, std::size_t& pos, std::size_t min_digits, std::size_t max_digits, int* v);
// A two-digit year (0..99) in four digits, as POSIX %y reads it: 69..99 are 1969..1999, 00..68
// are 2000..2068.
constexpr int year_of_two_digits(int yy) { return yy >= 69 ? 1900 + yy : 2000 + yy; }

// The fields of MM/DD/YY or M/D/YY with nothing before or after it; nothing for any other text.
std::optional<DateFields> date_fields(std::string_view text);

}  // namespace nimbo
