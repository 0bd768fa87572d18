#include "calc/calc.hpp"
namespace nimbo { void conv() {} void fahr() {} void cel() {} void cen() {} void inc() {} }
