// What every calculator screen shares: reading a typed number and the closing key pause.
#pragma once

namespace nimbo {

// Reads one number ("%lf") into value. A reply that is not a number leaves value alone, prints
// "That is not a number." where the result would have gone, and returns false.
bool read_number(double& value);

// Prints the pause line and waits for one key press.
void pause(const char* line);

}  // namespace nimbo
