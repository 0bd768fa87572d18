#include "weatherlog/database.hpp"
namespace nimbo { void enter_data() {} }
