/*
 * Holds the month in memory as globals shared by loading, entering and saving, and resets them
 * together.
 */
#include <cstring>

#include "weatherlog/month/file_stamp.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

weather cat[kSlots];
std::int16_t top = 0;
char filename[15];
FileStamp month_file_stamp;

void reset_month() {
    std::memset(cat, 0, sizeof cat);
    top = 0;
    std::memset(filename, 0, sizeof filename);
    month_file_stamp = {};
}

}  // namespace nimbo
