// What stands for the running program where it keeps a record of its own work (the site's keys of
// what each page was made from): a program changed in any way has another identity.
#pragma once
#include <string>

namespace nimbo {

// The program's version and its build ID ("8.0 build 3f2a..."), or, for a program linked without
// one, a hash of its executable; the same for every call.
std::string program_identity();

// The program's version as the build names it ("8.0").
const char* program_version();

}  // namespace nimbo
