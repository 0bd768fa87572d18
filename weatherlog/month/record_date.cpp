/*
 * Splits a written date into numbers and supplies the calendar. date_fields checks only the shape,
 * so 02/30/26 gets through it; callers compare the day with days_in_month.
 */
#include "weatherlog/month/record_date.hpp"

namespace nimbo {

bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && leap_year(year) ? 29 : kDays[month - 1];
}

// Moves pos past the digits it takes, even when they are too few and it returns false.
bool read_digits(std::string_view t, std::size_t& pos, std::size_t min_digits, std::size_t max_digits, int* v) {
    std::size_t start = pos;
    int value = 0;
    while (pos < t.size() && pos - start < max_digits && t[pos] >= '0' && t[pos] <= '9') value = value * 10 + (t[pos++] - '0');
    *v = value;
    return pos - start >= min_digits;
}

std::optional<DateFields> date_fields(std::string_view text) {
    std::size_t pos = 0;
    int month = 0, day = 0, yy = 0;
    // Each step starts where the last one stopped, so the order matters. 12/01/2026 fails at the
    // end: the year takes 20 and leaves 26 unread.
    bool shaped = read_digits(text, pos, 1, 2, &month) && pos < text.size() && text[pos++] == '/' &&
                  read_digits(text, pos, 1, 2, &day) && pos < text.size() && text[pos++] == '/' &&
                  read_digits(text, pos, 2, 2, &yy) && pos == text.size();
    if (!shaped) return std::nullopt;
    return DateFields{year_of_two_digits(yy), month, day};
}

}  // namespace nimbo
