#include "forecast/forecast.hpp"
namespace nimbo { void stand() {} }
