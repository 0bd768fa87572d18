// The units a daily file may give its values in, and their conversion to the units a month file
// stores: whole degrees F, hundredths of an inch (of mercury for the barometer), whole mph. Every
// rounding is half away from zero. Kept apart so that it can join a general table of units.
#pragma once
#include <optional>
#include <string_view>

namespace nimbo::merge {

enum class Unit { none, F, C, in, mm, cm, inHg, hPa, mb, kPa, mph, kmh, ms, knots };

// What a field measures, which says the units it may be given in.
enum class Quantity { none, temperature, depth, pressure, speed };

// The unit a name gives for a quantity ("C" for a temperature, "hPa" for a pressure), or nothing.
std::optional<Unit> unit_named(std::string_view name, Quantity q);
// The names accepted for a quantity, as a message lists them: "F|C".
std::string_view unit_names(Quantity q);
// The unit a field takes when its map gives none: us (F, in, inHg, mph) or metric (C, mm, hPa,
// km/h, and cm for snow).
Unit default_unit(Quantity q, bool metric, bool snow);

// v in its unit as the month file's whole number (degrees F, mph) or hundredths (inches, inHg).
// Nothing when the result lies beyond what any reading can be (outside +-1e9).
std::optional<long long> stored_units(double v, Unit u);

// Half away from zero, after taking off the last bits a decimal value picks up in binary (2.5 C
// is 36.5 F exactly, and rounds to 37).
std::optional<long long> rounded(double v);

}  // namespace nimbo::merge
