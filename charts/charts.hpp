// The chart menu and the five monthly charts.
#pragma once
#include "platform/chart/chart.hpp"
#include "platform/chart/chart_style.hpp"
#include "weatherlog/station/chart_series.hpp"

namespace nimbo {

// Shows a series as a chart in the best graphics mode the display offers until a key is
// pressed, then sets the start-up mode again: in the charts' style (chart_style.hpp), the
// series' label title under its columns. no_graphics when the display has no graphics mode (the screen is left in
// the text mode), not_drawn when the chart library refuses it.
enum class ChartShown { drawn, no_graphics, not_drawn };
ChartShown show_series(const station::ChartSeries& series);

void chart();   // the chart menu (returns on F)
void chigh();   // A
void clow();    // B
void chumid();  // C
void crain();   // D
void csnow();   // E

}  // namespace nimbo
