// The chart menu and the five monthly charts.
#pragma once
#include "platform/chart/chart.hpp"

namespace nimbo {

// A monthly chart's settings: columns of plain bars, the main title right-justified in colour 2,
// the value axis titled, "Day of Month" under the days, no border.
void month_chart_env(chartenv& env, const char* main_title, const char* value_title);

void chart();   // the chart menu (returns on F)
void chigh();   // A
void clow();    // B
void chumid();  // C
void crain();   // D
void csnow();   // E

}  // namespace nimbo
