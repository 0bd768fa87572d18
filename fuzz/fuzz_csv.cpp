// The CSV reader of import from arbitrary bytes: it never faults, a table with any problem
// writes nothing at all, and an accepted table gives a month that exports and imports again
// to the same table. The JSON reader, given the same bytes, never faults either and keeps no
// record beside a problem; a month it accepts exports as JSON and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

#include "fuzz/fuzz_support.hpp"
#include "shell/month_commands.hpp"
#include "weatherlog/month/month_export.hpp"
#include "weatherlog/month/month_file.hpp"
#include "weatherlog/month/month_import.hpp"

using namespace nimbo;

namespace {

bool empty_directory() { return std::filesystem::directory_iterator(".") == std::filesystem::directory_iterator(); }

std::string file_bytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool in_scratch = [] {
        static char dir[] = "/tmp/nimbo-fuzz-csv-XXXXXX";
        if (!mkdtemp(dir) || chdir(dir) != 0) return false;
        std::atexit([] { std::filesystem::remove_all(dir); });
        return true;
    }();
    if (!in_scratch) std::abort();
    std::string_view csv(reinterpret_cast<const char*>(data), size);

    MonthTable json = read_month_json(csv, "f.json");
    fuzz::check(json.problems.empty() || json.days.empty(), "JSON records kept beside problems", csv);
    fuzz::check(json.days.size() <= kSlots, "more JSON records than a month holds", csv);
    for (const std::string& p : json.problems) fuzz::check(p.starts_with("f.json:"), "a JSON problem without its place", csv);
    if (json.problems.empty()) {
        std::string again = month_json(json.days);
        MonthTable back = read_month_json(again, "e.json");
        fuzz::check(back.problems.empty() || back.problems.front().find("text longer than") != std::string::npos,
                    "an exported JSON table was refused", csv);
        if (back.problems.empty()) fuzz::check(month_json(back.days) == again, "JSON export and import changed the table", csv);
    }

    MonthTable table = read_month_csv(csv, "f.csv");
    fuzz::check(table.problems.empty() || table.days.empty(), "rows kept beside problems", csv);
    fuzz::check(table.days.size() <= kSlots, "more rows than a month holds", csv);
    for (const std::string& p : table.problems) fuzz::check(p.starts_with("f.csv:"), "a problem without its place", csv);

    std::ostringstream out, err;
    int status = import_month(csv, "f.csv", "m", {.format = "csv"}, out, err);
    fuzz::check((status == kExitOk) == table.problems.empty(), "import and the reader disagree", csv);
    if (status != kExitOk) {
        fuzz::check(empty_directory(), "a refused import wrote a file", csv);
        return 0;
    }
    fuzz::check(file_bytes("m").size() == kMonthFileBytes, "import wrote something that is not a month file", csv);

    // Exported again, the month reads back as the same table (controls, shown as their glyphs,
    // may no longer fit their field: then only that is refused).
    std::ostringstream first, second;
    fuzz::check(export_month("m", {"csv"}, first, err) == kExitOk, "the imported month does not export", csv);
    std::ostringstream again_err;
    if (import_month(first.str(), "e.csv", "m2", {}, out, again_err) == kExitOk) {
        fuzz::check(export_month("m2", {"csv"}, second, err) == kExitOk, "the second month does not export", csv);
        fuzz::check(second.str() == first.str(), "export, import and export changed the table", csv);
    } else {
        std::istringstream lines(again_err.str());
        for (std::string line; std::getline(lines, line);)
            fuzz::check(line.find("text longer than") != std::string::npos || line == "nimbolarium: m2: not written",
                        "an exported table was refused", csv);
    }
    std::filesystem::remove("m");
    std::filesystem::remove("m2");
    return 0;
}
