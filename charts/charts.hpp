// The chart menu and the five monthly charts.
#pragma once

namespace nimbo {

void chart();   // the chart menu (returns on F)
void chigh();   // A
void clow();    // B
void chumid();  // C
void crain();   // D
void csnow();   // E

}  // namespace nimbo
