// Export and import of month files inside one process: what the code itself costs per file,
// without starting the program once per file; and import and save of new months in an empty
// directory against one that holds many month files, which should cost the same.
// Usage: month_tables [number of files] [month files in the crowded directory]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "shell/month_commands.hpp"
#include "weatherlog/month/safe_save.hpp"

namespace {

// Reads in binary so that the round-trip check compares exact bytes; a file that cannot be opened
// gives an empty string.
std::string bytes_of(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    using clock = std::chrono::steady_clock;
    // Must be at least 1: the first name and its table are reused below, and the averages divide
    // by this count.
    const int files = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int crowd = argc > 2 ? std::atoi(argv[2]) : 10000;
    // A writable array, because mkdtemp replaces the X's in place. After chdir, every relative
    // name below lands in this directory.
    char dir[] = "/tmp/nimbo-bench-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) return 1;

    std::string table = "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment\n";
    // Day 5 gives high 45, low -5, barometer 30.05, cover 15 and humidity 55. The comment is
    // quoted because it contains a comma.
    for (int d = 1; d <= 31; ++d) {
        char row[200];
        std::snprintf(row, sizeof row, "12/%02d/26,%d,%d,30.%02d,Rising,NW,%d,Cirrus,%d,0.%02d,0,%d,\"Tag %d: klar, kühl — 5°\"\n",
                      d, 40 + d, d - 10, d, d, d * 3, d, 50 + d, d);
        table += row;
    }
    std::ostringstream err;
    std::vector<std::string> names;
    // Untimed setup: these months are what the export loop reads.
    for (int i = 0; i < files; ++i) {
        names.push_back("m" + std::to_string(i));
        if (nimbo::import_month(table, "template.csv", names.back(), {}, err, err) != 0) return 1;
    }

    std::vector<std::string> csv(names.size());
    auto start = clock::now();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Exporting to memory keeps the cost of writing a CSV file out of the timing; the text is
        // kept as input for the timed import.
        std::ostringstream out;
        if (nimbo::export_month(names[i], {"csv"}, out, err) != 0) return 1;
        csv[i] = std::move(out).str();
    }
    double export_s = std::chrono::duration<double>(clock::now() - start).count();

    start = clock::now();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (nimbo::import_month(csv[i], "m.csv", "back" + names[i], {}, err, err) != 0) return 1;
    double import_s = std::chrono::duration<double>(clock::now() - start).count();

    // Outside both timings: each month must survive export and import byte for byte, or the run
    // fails.
    for (const std::string& n : names)
        if (bytes_of(n) != bytes_of("back" + n)) return 1;

    // New months into an empty directory, then into a crowded one: per file, in microseconds.
    std::filesystem::create_directory("empty");
    std::filesystem::create_directory("crowd");
    for (int i = 0; i < crowd; ++i) std::filesystem::copy_file(names[0], "crowd/c" + std::to_string(i));
    const std::string month = bytes_of(names[0]);
    const std::span<const std::uint8_t> month_bytes(reinterpret_cast<const std::uint8_t*>(month.data()), month.size());
    // Average microseconds per new month: 1000 files in 2 s give 2000. The prefixes i and s keep
    // saves from landing on imported months in the same directory.
    auto each_us = [&](const std::string& where, bool import) {
        auto start = clock::now();
        for (int i = 0; i < files; ++i) {
            std::string name = where + "/" + (import ? "i" : "s") + std::to_string(i);
            bool ok = import ? nimbo::import_month(csv[0], "m.csv", name, {}, err, err) == 0
                             : nimbo::save_file(name.c_str(), month_bytes) == nimbo::SaveResult::Stored;
            // A return here would only leave the lambda, so a failure ends the process.
            if (!ok) std::exit(1);
        }
        return std::chrono::duration<double, std::micro>(clock::now() - start).count() / files;
    };
    // Imports run first, so with the default counts the saves start beside 1000 imported months in
    // one directory and 11000 files in the other.
    double import_empty = each_us("empty", true), import_crowd = each_us("crowd", true);
    double save_empty = each_us("empty", false), save_crowd = each_us("crowd", false);
    // The path is absolute, so it still resolves from inside the directory being removed.
    std::filesystem::remove_all(dir);
    std::printf("in one process, %d files: export csv %.0f files/s, import csv (saved and flushed) %.0f files/s\n", files,
                files / export_s, files / import_s);
    std::printf("in one process, %d new months each, empty directory / one of %d month files:\n"
                "  import csv  %.0f / %.0f us per file\n  save        %.0f / %.0f us per file\n",
                files, crowd, import_empty, import_crowd, save_empty, save_crowd);
    return 0;
}
