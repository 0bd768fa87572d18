#include "weatherlog/database.hpp"
namespace nimbo { void monthly() {} }
