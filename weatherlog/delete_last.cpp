#include "weatherlog/database.hpp"
namespace nimbo { void delete_last() {} }
