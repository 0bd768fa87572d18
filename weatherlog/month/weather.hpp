// One day's observations and the month held in memory. How a record lies in a month file is
// fixed separately (month_file.hpp); this struct may carry the compiler's own padding.
#pragma once
#include <cstdint>

namespace nimbo {

struct weather {
    char date[10];        // MM/DD/YY
    std::int16_t high;    // degrees F
    std::int16_t low;     // degrees F
    float bar;            // inches of mercury
    char dir[10];         // Rising, Falling or Steady
    char wind[10];        // direction the wind comes from
    std::int16_t speed;   // miles per hour
    char cloud[20];       // cloud type
    std::int16_t cover;   // percent
    float rain;           // inches
    float snow;           // inches
    std::int16_t humidity;  // percent
    char comm[80];        // one line of comments
};

constexpr int kSlots = 32;

extern weather cat[kSlots];  // the loaded month; the first `top` slots are in use
extern std::int16_t top;     // records in use, 0..32
extern char filename[15];    // the name typed at the last load or save

// Back to the state at program start: all slots zero, no records, no name.
void reset_month();

}  // namespace nimbo
