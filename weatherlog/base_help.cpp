#include "weatherlog/database.hpp"
namespace nimbo { void base_help() {} }
