#include "saver/saver.hpp"
namespace nimbo { void saver() {} }
