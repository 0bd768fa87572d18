// Any month loaded from arbitrary bytes, exported as CSV and as JSON and imported again: every
// record comes back, each text shows as it did and each number is the same, and the month exports
// the same CSV and JSON again. (Texts are terminated within their fields, as every record's texts are.)
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "platform/core/cp437.hpp"
#include "weatherlog/month/month_columns.hpp"
#include "weatherlog/month/month_export.hpp"
#include "weatherlog/month/month_file.hpp"
#include "weatherlog/month/month_import.hpp"

using namespace nimbo;

namespace {

std::string shown(weather& w, const RecordColumn& c) {
    std::span<char> f = c.chars(w);
    return shown_text(std::string_view(f.data(), strnlen(f.data(), f.size())));
}

bool same_value(const weather& a, const weather& b) {
    weather x = a, y = b;
    for (const RecordColumn& c : kColumns) {
        switch (c.kind) {
        case RecordColumn::text:
            if (shown(x, c) != shown(y, c)) return false;
            break;
        case RecordColumn::whole:
            if (*c.number(x) != *c.number(y)) return false;
            break;
        case RecordColumn::real: {
            float u = *c.fraction(x), v = *c.fraction(y);
            // Not-a-number shows by its sign only.
            bool same = std::isnan(u) ? std::isnan(v) && std::signbit(u) == std::signbit(v)
                                      : std::memcmp(&u, &v, sizeof u) == 0;
            if (!same) return false;
            break;
        }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // The input is the month file's bytes, repeated to fill it; the count taken into 0..32.
    std::vector<std::uint8_t> bytes(kMonthFileBytes, 0);
    for (std::size_t i = 0; size > 0 && i < bytes.size(); ++i) bytes[i] = data[i % size];
    bytes[0] = static_cast<std::uint8_t>(bytes[0] % (kSlots + 1));
    bytes[1] = 0;
    std::int16_t count = 0;
    weather slots[kSlots]{};
    if (!decode_month(bytes, count, slots)) fuzz::fail("a month of 0..32 records was refused", input);
    std::vector<weather> days(slots, slots + count);
    for (weather& w : days)
        for (const RecordColumn& c : kColumns)
            if (c.kind == RecordColumn::text) c.chars(w).back() = '\0';

    const std::string csv = month_csv(days);
    const std::string json = month_json(days);
    auto came_back = [&](const MonthTable& back) {
        std::string problems;
        for (const std::string& p : back.problems) problems += p + "\n";
        fuzz::check(back.problems.empty(), ("an exported month was refused:\n" + problems).c_str(), input);
        fuzz::check(back.days.size() == days.size(), "records lost on the way", input);
        for (std::size_t i = 0; i < days.size(); ++i)
            fuzz::check(same_value(days[i], back.days[i]), "a record came back showing otherwise", input);
        fuzz::check(month_csv(back.days) == csv, "the month exports another CSV", input);
        fuzz::check(month_json(back.days) == json, "the month exports other JSON", input);
    };
    // A month typed at the prompts may hold any value: it comes back as it stands.
    came_back(read_month_csv(csv, "e.csv", ValueChecks::as_is));
    came_back(read_month_json(json, "e.json", ValueChecks::as_is));
    // What a JSON reader takes from it is the text the screens show.
    nlohmann::json parsed = nlohmann::json::parse(json);
    for (std::size_t i = 0; i < days.size(); ++i)
        for (const RecordColumn& c : kColumns)
            if (c.kind == RecordColumn::text)
                fuzz::check(parsed[i][std::string(c.name)].get<std::string>() == shown(days[i], c),
                            "JSON holds another text", input);
    return 0;
}
