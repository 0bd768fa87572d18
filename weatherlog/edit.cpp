#include "weatherlog/database.hpp"
namespace nimbo { void edit() {} }
