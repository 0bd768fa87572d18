// The palette screen saver (main menu E).
#pragma once

namespace nimbo {

void saver();

}  // namespace nimbo
