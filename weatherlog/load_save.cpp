#include "weatherlog/database.hpp"
namespace nimbo { void load_data() {} void save_data() {} }
