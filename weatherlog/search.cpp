#include "weatherlog/database.hpp"
namespace nimbo { void search_data() {} void quick() {} void single() {} void list() {} void display(std::int16_t) {} }
