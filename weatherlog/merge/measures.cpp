/*
 * Converts readings to the whole numbers a record keeps: degrees F, mph, and hundredths of an inch
 * or of inHg. A map's unit comes from unit_named, or from default_unit when none is given, and
 * store passes each value with its scale applied to stored_units. Each conversion is one formula
 * rounded once at its end, so rounding errors do not add up.
 */
#include "weatherlog/merge/measures.hpp"

#include <cmath>

namespace nimbo::merge {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kHpaPerInHg = 33.8639;
constexpr double kKmhPerMph = 1.609344;
constexpr double kMsPerMph = 0.44704;
constexpr double kKmhPerKnot = 1.852;

struct Named {
    std::string_view name;
    Quantity q;
    Unit u;
};
// The names in unit_names repeat this table for messages, so a new unit goes in both, and in
// stored_units.
constexpr Named kUnits[] = {
    {"F", Quantity::temperature, Unit::F},  {"C", Quantity::temperature, Unit::C},  {"in", Quantity::depth, Unit::in},
    {"mm", Quantity::depth, Unit::mm},      {"cm", Quantity::depth, Unit::cm},      {"inHg", Quantity::pressure, Unit::inHg},
    {"hPa", Quantity::pressure, Unit::hPa}, {"mb", Quantity::pressure, Unit::mb},   {"kPa", Quantity::pressure, Unit::kPa},
    {"mph", Quantity::speed, Unit::mph},    {"kmh", Quantity::speed, Unit::kmh},    {"ms", Quantity::speed, Unit::ms},
    {"knots", Quantity::speed, Unit::knots},
};

}  // namespace

// The quantity must match as well, so mm is no unit for a temperature; case counts too.
std::optional<Unit> unit_named(std::string_view name, Quantity q) {
    for (const Named& n : kUnits)
        if (n.q == q && n.name == name) return n.u;
    return std::nullopt;
}

std::string_view unit_names(Quantity q) {
    switch (q) {
    case Quantity::temperature: return "F|C";
    case Quantity::depth: return "in|mm|cm";
    case Quantity::pressure: return "inHg|hPa|mb|kPa";
    case Quantity::speed: return "mph|kmh|ms|knots";
    case Quantity::none: break;
    }
    return "";
}

Unit default_unit(Quantity q, bool metric, bool snow) {
    switch (q) {
    case Quantity::temperature: return metric ? Unit::C : Unit::F;
    case Quantity::depth: return !metric ? Unit::in : snow ? Unit::cm : Unit::mm;
    case Quantity::pressure: return metric ? Unit::hPa : Unit::inHg;
    case Quantity::speed: return metric ? Unit::kmh : Unit::mph;
    case Quantity::none: break;
    }
    return Unit::none;
}

std::optional<long long> rounded(double v) {
    // The limit also keeps v * 1e6 within the whole numbers a double holds exactly.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
    // Snapping to six decimals first undoes binary error: 1.005 in times 100 comes out just under
    // 100.5, and would round to 100 instead of 101.
    double snapped = std::round(v * 1e6) / 1e6;
    return static_cast<long long>(std::round(snapped));
}

std::optional<long long> stored_units(double v, Unit u) {
    switch (u) {
    case Unit::none:
    case Unit::F:
    case Unit::mph: return rounded(v);
    case Unit::C: return rounded(v * 9.0 / 5.0 + 32.0);
    case Unit::in:
    case Unit::inHg: return rounded(v * 100.0);
    case Unit::mm: return rounded(v * 100.0 / kMmPerInch);
    // A centimetre is ten millimetres, hence 1000: 2.54 cm gives 100.
    case Unit::cm: return rounded(v * 1000.0 / kMmPerInch);
    case Unit::hPa:
    case Unit::mb: return rounded(v * 100.0 / kHpaPerInHg);
    // One kPa is 10 hPa: 101.325 kPa gives 2992, that is 29.92 inHg.
    case Unit::kPa: return rounded(v * 1000.0 / kHpaPerInHg);
    case Unit::kmh: return rounded(v / kKmhPerMph);
    case Unit::ms: return rounded(v / kMsPerMph);
    // Goes through km/h: 10 knots are 18.52 km/h, or 11.5 mph, stored as 12.
    case Unit::knots: return rounded(v * kKmhPerKnot / kKmhPerMph);
    }
    return std::nullopt;
}

}  // namespace nimbo::merge
