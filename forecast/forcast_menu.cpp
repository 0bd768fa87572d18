#include "forecast/forecast.hpp"
namespace nimbo { void forcast() {} void forinfo() {} void cldinfoa() {} void cldinfob() {} }
