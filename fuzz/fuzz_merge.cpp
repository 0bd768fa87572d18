// The merge's readers from arbitrary bytes: a map (the input up to a line "===") and a daily file
// (the rest) read as a mapped table, as the weather service's station file and as the program's
// JSON export. None faults; every problem names its place; every day kept is a real day whose
// values fit the month file, and once joined the days stand in date order, one a date.
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "weatherlog/merge/day_map.hpp"
#include "weatherlog/merge/read_days.hpp"
#include "weatherlog/month/weather.hpp"

using namespace nimbo;
using namespace nimbo::merge;

namespace {

// Called just for a read that returned ok. The prefixes are checked before sort_and_join changes
// the list in place, so they cover what the reader itself reported; the loop then sees the joined
// days.
void check_days(DayList& list, std::string_view input) {
    for (const std::string& p : list.problems) fuzz::check(p.starts_with("f:"), "a problem without its place", input);
    for (const std::string& w : list.warnings) fuzz::check(w.starts_with("f:"), "a warning without its place", input);
    sort_and_join(list);
    for (std::size_t i = 0; i < list.days.size(); ++i) {
        const SourceDay& d = list.days[i];
        fuzz::check(d.date.month >= 1 && d.date.month <= 12 && d.date.day >= 1 &&
                        d.date.day <= station::days_in_month(d.date.year, d.date.month),
                    "a day that does not exist", input);
        if (i > 0) {
            const station::Date& a = list.days[i - 1].date;
            // The comparison is strict at the day, so two neighbours with the same date fail here
            // just as a pair in the wrong order does.
            fuzz::check(a.year < d.date.year || (a.year == d.date.year && (a.month < d.date.month || (a.month == d.date.month && a.day < d.date.day))),
                        "days out of date order or twice", input);
        }
        // Starting from zeros matters: the last byte of a text field can be nonzero afterwards
        // only if apply_day put it there, which means a text without room for its terminator.
        weather w{};
        apply_day(list, d, d.given, w);
        fuzz::check(w.comm[sizeof w.comm - 1] == 0 && w.cloud[sizeof w.cloud - 1] == 0 && w.wind[sizeof w.wind - 1] == 0 &&
                        w.dir[sizeof w.dir - 1] == 0,
                    "a text that overruns its field", input);
        // Strictly less, which leaves one byte for the terminator.
        for (Field f : {Field::tendency, Field::wind, Field::cloud, Field::comment})
            fuzz::check(list.text(d, f).size() < sizeof w.comm, "a text longer than any field", input);
    }
}

// One name and one per_file entry, kept in step. The name is the "f" whose prefix check_days looks
// for.
DayList fresh() {
    DayList list;
    list.file_names = {"f"};
    list.per_file.resize(1);
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The separator is five bytes, hence cut + 5: "a\n===\nb" gives cut 1, map "a" and file "b".
    // Without a separator the map is empty and the whole input is the daily file.
    std::size_t cut = input.find("\n===\n");
    std::string_view map_text = cut == std::string_view::npos ? std::string_view() : input.substr(0, cut);
    std::string file(cut == std::string_view::npos ? input : input.substr(cut + 5));

    // The input's length picks the options, so no byte is spent on them: an odd size passes true
    // here, and a multiple of three sets the optional 1936 further down.
    MapRead map = read_day_map(map_text, "m", SourceKind::csv, size % 2 == 1);
    if (!map.map) fuzz::check(map.problem.starts_with("m:"), "a map problem without its line", input);
    else {
        DayList list = fresh();
        std::istringstream in(file);
        std::string why;
        ReadInput r{"f", 0, &*map.map, "m", {}};
        // After a refusal the list is left unexamined; what counts is that the reason names the
        // map or the file.
        if (read_table_days(in, r, list, &why) == ReadStatus::ok) check_days(list, input);
        else fuzz::check(why.starts_with("m:") || why.starts_with("f:"), "a refusal without its place", input);
    }

    MapRead ghcn = read_day_map(builtin_map(SourceKind::ghcn_dly, false), "g", SourceKind::ghcn_dly, false);
    DayList g = fresh();
    // The stream above may already be read to its end, so each reader gets its own over the same
    // bytes, and a fresh list.
    std::istringstream gin(file);
    std::string why;
    ReadInput gr{"f", 0, &*ghcn.map, "g", {}};
    if (read_ghcn_days(gin, gr, g, &why) == ReadStatus::ok) check_days(g, input);

    MapRead own = read_day_map(builtin_map(SourceKind::nimbolarium, false), "n", SourceKind::nimbolarium, false);
    // Both forms share one map, which outlives the loop because ReadInput holds a pointer to it. A
    // refusal is an accepted outcome here.
    for (bool json : {false, true}) {
        DayList n = fresh();
        ReadInput nr{"f", 0, &*own.map, "n", size % 3 == 0 ? std::optional(1936) : std::nullopt};
        std::istringstream nin(file);
        ReadStatus got = json ? read_json_days(file, nr, n, &why) : read_table_days(nin, nr, n, &why);
        if (got == ReadStatus::ok) check_days(n, input);
    }
    return 0;
}
