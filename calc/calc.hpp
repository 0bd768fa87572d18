// The utility menu and its calculators.
#pragma once

namespace nimbo {

void conv();   // the utility menu (returns on I)
void fahr();   // A
void cel();    // B
void cen();    // C
void inc();    // D
void chill();  // E
void dew();    // F
void thix();   // G

}  // namespace nimbo
