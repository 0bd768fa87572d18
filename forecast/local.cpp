#include "forecast/forecast.hpp"
namespace nimbo { void local() {} }
