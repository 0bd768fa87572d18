// The month-file loader from arbitrary bytes: a file is either refused with its message, or
// loaded and then listed, reported and charted without a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "charts/charts.hpp"
#include "fuzz/fuzz_support.hpp"
#include "platform/console.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/weather.hpp"

using namespace nimbo;

namespace {

void run_screen(void (*screen)(), const char* keys) {
    MemoryBackend& backend = fuzz::fresh_console_keep_month();
    backend.type(keys);
    try {
        screen();
    } catch (const ProgramExit&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        char dir[] = "/tmp/nimbo-fuzz-month-XXXXXX";
        if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
        return std::string(dir) + "/m";
    }();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    MemoryBackend& backend = fuzz::fresh_console();
    backend.type("m\nx");
    try {
        load_data();
    } catch (const ProgramExit&) {
    }
    bool loaded = size == 4866 && Console::get().screen().text().find("Data Read OK.") != std::string::npos;
    bool refused = Console::get().screen().text().find("is not a month file.") != std::string::npos;
    fuzz::check(loaded != refused, "a month file was neither loaded nor refused", {});
    fuzz::check(top >= 0 && top <= kSlots, "the record count left its range", {});
    if (!loaded) return 0;

    run_screen(monthly, "x");
    run_screen(quick, "x");
    run_screen(list, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    for (void (*c)() : {chigh, clow, chumid, crain, csnow}) run_screen(c, "x");
    return 0;
}
