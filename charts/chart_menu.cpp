#include "charts/charts.hpp"
namespace nimbo { void chart() {} void chigh() {} void clow() {} void chumid() {} void crain() {} void csnow() {} }
