// The forecast menu, its pages and the two forecasters.
#pragma once

namespace nimbo {

void forcast();   // the forecast menu (returns on F)
void stand();     // A: generalized forecaster
void local();     // B: localized forecaster
void forinfo();   // C: regional notice
void cldinfoa();  // D: cloud pages, first then second
void cldinfob();

}  // namespace nimbo
