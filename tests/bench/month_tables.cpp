// Export and import of month files inside one process: what the code itself costs per file,
// without starting the program once per file. Usage: month_tables [number of files]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "shell/month_commands.hpp"

namespace {

// Reads in binary, so that the comparison at the end sees the bytes as stored. A file that cannot
// be opened gives an empty string.
std::string bytes_of(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    using clock = std::chrono::steady_clock;
    const int files = argc > 1 ? std::atoi(argv[1]) : 1000;
    char dir[] = "/tmp/nimbo-bench-XXXXXX";
    // mkdtemp writes the name it chose into dir, which is why that is an array and not a literal.
    // Once the directory is the current one, the bare file names used below land in it.
    if (!mkdtemp(dir) || chdir(dir) != 0) return 1;

    std::string table = "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment\n";
    for (int d = 1; d <= 31; ++d) {
        char row[200];
        // Day 5 gives high 45, low -5, barometer 30.05, speed 5, cover 15, rain 0.05 and humidity
        // 55. The comment has a comma inside quotes and letters beyond ASCII, so both take part in
        // the round trip.
        std::snprintf(row, sizeof row, "12/%02d/26,%d,%d,30.%02d,Rising,NW,%d,Cirrus,%d,0.%02d,0,%d,\"Tag %d: klar, kühl — 5°\"\n",
                      d, 40 + d, d - 10, d, d, d * 3, d, 50 + d, d);
        table += row;
    }
    std::ostringstream err;
    std::vector<std::string> names;
    // Setting up the month files is not timed; the clock starts after it.
    for (int i = 0; i < files; ++i) {
        names.push_back("m" + std::to_string(i));
        if (nimbo::import_month(table, "template.csv", names.back(), {}, err, err) != 0) return 1;
    }

    // The exported texts are kept in memory as the input of the timed import, so that loop reads
    // no CSV files.
    std::vector<std::string> csv(names.size());
    auto start = clock::now();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::ostringstream out;
        if (nimbo::export_month(names[i], {"csv"}, out, err) != 0) return 1;
        csv[i] = std::move(out).str();
    }
    double export_s = std::chrono::duration<double>(clock::now() - start).count();

    start = clock::now();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (nimbo::import_month(csv[i], "m.csv", "back" + names[i], {}, err, err) != 0) return 1;
    double import_s = std::chrono::duration<double>(clock::now() - start).count();

    // Checked outside the timings: each file that went through CSV and back must equal its source
    // byte for byte, m0 against backm0 for instance.
    for (const std::string& n : names)
        if (bytes_of(n) != bytes_of("back" + n)) return 1;
    std::filesystem::remove_all(dir);
    std::printf("in one process, %d files: export csv %.0f files/s, import csv (saved and flushed) %.0f files/s\n", files,
                files / export_s, files / import_s);
    return 0;
}
