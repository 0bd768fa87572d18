// The month-file loader from arbitrary bytes: a file is either refused with its message, or
// loaded and then listed, reported and charted without a fault, and exported as a table that
// reads back with the same numbers.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "charts/charts.hpp"
#include "fuzz/fuzz_support.hpp"
#include "platform/console.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/month_export.hpp"
#include "weatherlog/month/month_import.hpp"
#include "weatherlog/month/month_view.hpp"
#include "weatherlog/month/weather.hpp"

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

    // A text is refused on the way back only where its characters no longer fit as UTF-8.
    auto days = days_in_use();
    month_json(days);  // the JSON library throws on text that is not UTF-8
    MonthTable back = read_month_csv(month_csv(days), "m.csv", ValueChecks::as_is);
    for (const std::string& p : back.problems)
        fuzz::check(p.find(": text longer than the ") != std::string::npos, "an exported month does not read back", p);
    auto same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    for (std::size_t i = 0; i < back.days.size(); ++i) {
        const weather &a = days[i], &b = back.days[i];
        fuzz::check(a.high == b.high && a.low == b.low && a.speed == b.speed && a.cover == b.cover && a.humidity == b.humidity &&
                        same(a.bar, b.bar) && same(a.rain, b.rain) && same(a.snow, b.snow),
                    "a number changed on the way out and back", {});
    }
    return 0;
}
