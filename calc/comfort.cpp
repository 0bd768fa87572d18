#include "calc/calc.hpp"
namespace nimbo { void chill() {} void dew() {} void thix() {} }
