#include "calc/calc.hpp"
namespace nimbo { void conv() {} }
