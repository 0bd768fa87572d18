#include "charts/charts.hpp"
namespace nimbo { void chart() {} }
