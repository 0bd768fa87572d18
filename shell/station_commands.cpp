/*
 * Answers questions about a station as text, CSV or JSON, or prepares a chart to be drawn later.
 * The handlers settle settings and units with station_view before they read any month file, so an
 * unsound setting is told without waiting for a load. They then read, compute and write in the
 * format asked for. Faults in arguments or settings give the usage status, faults in the files the
 * data status. chart_command stops short of the terminal and hands back a callable that holds the
 * finished series.
 */
#include "shell/station_commands.hpp"

#include <CLI/CLI.hpp>
#include <memory>

#include "charts/charts.hpp"
#include "platform/console.hpp"
#include "shell/completion.hpp"
#include "shell/month_commands.hpp"
#include "shell/shown_argument.hpp"
#include "weatherlog/month/month_read.hpp"
#include "weatherlog/station/chart_series.hpp"
#include "weatherlog/station/normals_format.hpp"
#include "weatherlog/station/records_format.hpp"
#include "weatherlog/station/station.hpp"
#include "weatherlog/station/station_index.hpp"
#include "weatherlog/station/summary_format.hpp"

namespace nimbo {
namespace {

// Both rules are worded to follow "not", and serve the parser's validators as well as the
// handlers' own checks, so the two give the same wording.
const char* const kPeriodRule = "a year YYYY or a month YYYY-MM";
const char* const kNormalsPeriodRule = "a period of years YYYY-YYYY, the first not after the last";

// The station's normals in the view's units, over the period given, else the one its settings or
// its years choose.
station::Normals normals_of(const station::Station& s, const StationView& view,
                            std::optional<station::NormalsPeriod> given = std::nullopt,
                            const std::array<bool, 12>& months = station::kAllMonths) {
    return station::station_normals(s, station::choose_normals_period(s, given, view.settings.normals), view.units, months);
}

}  // namespace

std::unique_ptr<station::Station> read_station(const StationSource& source, std::ostream& err, station::Keep keep) {
    std::unique_ptr<station::Station> s;
    if (source.files.empty()) {
        std::string why;
        // The index in the user's cache makes a load faster, never different.
        const station::IndexUse index{station::default_index_dir()};
        s = station::load_directory(".", &why, keep, source.no_cache ? nullptr : &index);
        if (!s) {
            err << "nimbolarium: cannot read the directory: " << why << '\n';
            return nullptr;
        }
    } else {
        // No index is passed for named files, so --no-cache makes no difference on this branch.
        s = station::load_station(source.files, keep);
    }
    // Everything is written out before the verdict, so a refused station still lists all its
    // problems. An error refuses the station with or without strict, a warning only under strict,
    // and a kept backup is told without counting against it.
    for (const station::FileError& e : s->errors) err << "nimbolarium: " << e.line() << '\n';
    for (const station::KeptBackup& b : s->backups) err << "nimbolarium: " << b.line() << '\n';
    std::vector<std::string> warnings = s->warning_lines();
    for (const std::string& w : warnings) err << w << '\n';
    if (!s->errors.empty() || (source.strict && !warnings.empty())) return nullptr;
    return s;
}

void add_station_options(CLI::App& cmd, StationSource& source) {
    completes(cmd.add_option("--files", source.files, "The month files of the station instead of the directory's")->type_name("FILE"),
              Completes::file);
    cmd.add_flag("--strict", source.strict, "Any warning about a left-out record is an error");
    cmd.add_flag("--no-cache", source.no_cache,
                 "Read every month file, neither using nor updating the station's index in the cache directory");
    add_units_option(cmd, source.units);
}

void add_units_option(CLI::App& cmd, std::string& units) {
    // station_view dereferences what parse_system makes of this value without a check, so a choice
    // added here must be one that parse_system knows.
    add_choice_option(cmd, "--units", units, {"us", "metric"},
                      "Show F, inches and mph (us) or C, mm, cm, hPa and km/h (metric); by default station.toml's "
                      "units, else NIMBOLARIUM_UNITS, else us");
}

std::optional<StationView> station_view(const std::string& units_flag, std::ostream& err) {
    station::SettingsRead got = station::read_settings(".");
    if (!got.ok()) {
        err << "nimbolarium: " << got.error << '\n';
        return std::nullopt;
    }
    StationView v{got.settings, got.settings.name.value_or(station::station_name()), units::System::us};
    if (!units_flag.empty()) {
        v.units = *units::parse_system(units_flag);  // the option takes nothing else
    } else if (got.settings.units) {
        v.units = *got.settings.units;
    } else if (const char* env = std::getenv("NIMBOLARIUM_UNITS"); env && *env) {
        std::optional<units::System> u = units::parse_system(env);
        if (!u) {
            err << "nimbolarium: NIMBOLARIUM_UNITS: " << shown_argument(env) << " is not us or metric\n";
            return std::nullopt;
        }
        v.units = *u;
    }
    return v;
}

int summary_command(const StationSource& source, const std::string& period, const ResultFormat& format, std::ostream& out,
                    std::ostream& err) {
    // The command line's validator makes the same check; this call also yields the parsed period
    // that the rest works on.
    std::optional<station::Period> p = station::parse_period(period);
    if (!p) {
        err << "nimbolarium: " << shown_argument(period) << ": not " << kPeriodRule << '\n';
        return kExitUsage;
    }
    std::optional<StationView> view = station_view(source.units, err);
    if (!view) return kExitUsage;
    auto s = read_station(source, err);
    if (!s) return kExitData;
    // A period without records is only remarked on: its summary is still printed and the status
    // stays 0.
    auto say_empty = [&](const station::Summary& sum, const std::string& text) {
        if (sum.records == 0) err << "nimbolarium: no records in " << text << '\n';
    };
    // The CSV form holds the summary's own figures alone: its normals are not worked out.
    // A month is held against its own month's normal alone.
    std::array<bool, 12> months = station::kAllMonths;
    // Months count from 1 and the array from 0, so 2024-03 leaves only months[2] true. A period
    // that is a whole year has month 0 and keeps all twelve.
    if (p->month) {
        months.fill(false);
        months[static_cast<std::size_t>(p->month - 1)] = true;
    }
    // For CSV the comparisons below still run, against these empty normals, but summary_csv is not
    // given their result.
    const station::Normals normals = format.name == "csv" ? station::Normals{} : normals_of(*s, *view, std::nullopt, months);
    if (p->month) {
        station::MonthSummary m = station::month_summary(*s, p->year, p->month, view->units);
        say_empty(m.summary, station::period_text(p->year, p->month));
        const station::Comparison c = station::compare_month(m.summary, normals, p->month);
        out << (format.name == "json"  ? station::summary_json(m, &c)
                : format.name == "csv" ? station::summary_csv(m, format.line_end())
                                  : station::summary_text(m, view->name, &c));
    } else {
        station::YearSummary y = station::year_summary(*s, p->year, view->units);
        say_empty(y.summary, station::period_text(p->year));
        const station::YearComparison c = station::compare_year(y, normals);
        out << (format.name == "json"  ? station::summary_json(y, &c)
                : format.name == "csv" ? station::summary_csv(y, format.line_end())
                                  : station::summary_text(y, view->name, &c));
    }
    return kExitOk;
}

int normals_command(const StationSource& source, const std::string& period, const ResultFormat& format, std::ostream& out,
                    std::ostream& err) {
    std::optional<station::NormalsPeriod> given;
    // The assignment runs only for a period that is not empty. An empty one leaves given unset,
    // and the choice falls to the settings or to the station's years.
    if (!period.empty() && !(given = station::parse_normals_period(period))) {
        err << "nimbolarium: --period " << shown_argument(period) << ": not " << kNormalsPeriodRule << '\n';
        return kExitUsage;
    }
    std::optional<StationView> view = station_view(source.units, err);
    if (!view) return kExitUsage;
    auto s = read_station(source, err);
    if (!s) return kExitData;
    // This does not end the command: the normals are worked out and printed all the same.
    if (!s->first_year()) err << "nimbolarium: no records\n";
    const station::Normals n = normals_of(*s, *view, given);
    out << (format.name == "json"  ? station::normals_json(n)
            : format.name == "csv" ? station::normals_csv(n, format.line_end())
                              : station::normals_text(n, view->name));
    return kExitOk;
}

int records_command(const StationSource& source, const ResultFormat& format, std::ostream& out, std::ostream& err, bool daily) {
    std::optional<StationView> view = station_view(source.units, err);
    if (!view) return kExitUsage;
    auto s = read_station(source, err);
    if (!s) return kExitData;
    if (!s->first_year()) err << "nimbolarium: no records\n";
    // The records are found without regard to units, which enter only as they are written out.
    const units::System u = view->units;
    if (daily) {
        const station::DailyRecords r = station::daily_records(*s);
        out << (format.name == "json"  ? station::daily_records_json(r, u)
                : format.name == "csv" ? station::daily_records_csv(r, u, format.line_end())
                                       : station::daily_records_text(r, view->name, u));
    } else {
        const station::StationRecords r = station::station_records(*s);
        out << (format.name == "json"  ? station::records_json(r, u)
                : format.name == "csv" ? station::records_csv(r, u, format.line_end())
                                       : station::records_text(r, view->name, u));
    }
    return kExitOk;
}

// Departure accepts a year only. For the other kinds, text that parses as a period is looked up in
// the station and anything else is taken as a month file's name, so a file named like a period
// cannot be charted by that name. *status starts as the data error and changes to the usage error
// where an argument or a setting is at fault. Success leaves it at the data error, so a caller
// must go by whether a function came back.
TerminalDrawing chart_command(const StationSource& source, std::string_view kind_name, const std::string& what,
                              std::ostream& err, int* status) {
    *status = kExitData;
    const bool departure = kind_name == "departure";
    std::optional<station::ChartKind> kind = station::chart_kind(kind_name);
    // Past this check kind can be empty only for departure, and that branch does not dereference
    // it.
    if (!kind && !departure) {
        err << "nimbolarium: --kind " << shown_argument(kind_name) << ": not high, low, humidity, rain, snow or departure\n";
        *status = kExitUsage;
        return nullptr;
    }
    std::optional<StationView> view = station_view(source.units, err);
    if (!view) {
        *status = kExitUsage;
        return nullptr;
    }
    const units::System u = view->units;
    station::ChartSeries series;
    std::optional<station::Period> p = station::parse_period(what);
    if (departure) {
        // A year's months against their normals.
        if (!p || p->month) {
            err << "nimbolarium: --kind departure: " << shown_argument(what) << " is not a year YYYY\n";
            *status = kExitUsage;
            return nullptr;
        }
        auto s = read_station(source, err);
        if (!s) return nullptr;
        series = station::departure_series(*s, p->year, normals_of(*s, *view), u);
        // Tested here as well as below because the reason differs: the year may have records and
        // still lack normals to hold them against.
        if (!series.any()) {
            err << "nimbolarium: " << shown_argument(what) << ": nothing to chart: no month has both records and a normal\n";
            return nullptr;
        }
    } else if (p) {
        auto s = read_station(source, err);
        if (!s) return nullptr;
        series = p->month ? station::month_series(*s, p->year, p->month, *kind, u) : station::year_series(*s, p->year, *kind, u);
    } else {
        // A month file's slots as the chart menu shows them, whatever its count says.
        std::int16_t count = 0;
        weather slots[kSlots]{};
        MonthRead got = read_month(what.c_str(), count, slots);
        if (got.status != MonthRead::loaded) {
            err << "nimbolarium: " << shown_argument(what) << ": " << got.problem() << '\n';
            return nullptr;
        }
        series = station::file_series(slots, *kind, u);
    }
    if (!series.any()) {
        err << "nimbolarium: " << shown_argument(what) << ": nothing to chart\n";
        return nullptr;
    }
    // The series is moved into the callable because this function's locals are gone by the time it
    // runs. A chart that was not drawn leaves its reason in message and falls through to the data
    // status; a ProgramExit gives the status it carries and no message.
    return [series = std::move(series)](std::string& message) {
        try {
            switch (show_series(series)) {
            case ChartShown::drawn: return kExitOk;
            case ChartShown::no_graphics: message = "this terminal cannot draw a chart"; break;
            case ChartShown::not_drawn: message = "the chart does not fit in the terminal"; break;
            }
        } catch (const ProgramExit& e) {
            return e.status;  // the terminal went away before a key came
        }
        return kExitData;
    };
}

// The four subcommands bind their station options to the one c.source, so a handler finds them in
// the same place whichever command was typed. CLI11 keeps references to the members of c, so c
// must stay in place until parsing is done.
void add_station_commands(CLI::App& app, StationCommands& c) {
    // CLI11 reads an empty string from a validator as acceptance and any other as the error text.
    auto period_check = CLI::Validator(
        [](std::string& text) { return station::parse_period(text) ? std::string() : shown_argument(text) + " is not " + kPeriodRule; },
        "YYYY|YYYY-MM", "period");
    c.summary = app.add_subcommand("summary", "Summary of a month or a year of the station");
    add_station_options(*c.summary, c.source);
    completes(c.summary->add_option("PERIOD", c.period, "A month YYYY-MM or a year YYYY")->required()->check(period_check),
              Completes::nothing);
    c.normals = app.add_subcommand("normals", "The station's normals by month and by day of the year");
    add_station_options(*c.normals, c.source);
    completes(c.normals->add_option("--period", c.normals_period,
                     "The years the normals are of (the latest 30-year period ending in a year divisible by 10, by default)")
        ->type_name("YYYY-YYYY")
        ->check(CLI::Validator(
            [](std::string& text) {
                return station::parse_normals_period(text) ? std::string() : shown_argument(text) + " is not " + kNormalsPeriodRule;
            },
            "", "normals period")),
              Completes::nothing);
    c.records = app.add_subcommand("records", "The station's records, all-time and by month");
    add_station_options(*c.records, c.source);
    c.records->add_flag("--daily", c.daily, "The records of each day of the year instead");
    c.chart = app.add_subcommand("chart", "Chart a year, a month or a month file");
    add_choice_option(*c.chart, "--kind", c.kind, {"high", "low", "humidity", "rain", "snow", "departure"},
                      "What to chart: high (the default), low, humidity, rain, snow or departure (a year's months from normal)");
    add_station_options(*c.chart, c.source);
    // There is no validator as PERIOD has: text that is no period may be a file's name, and
    // chart_command tells them apart.
    completes(c.chart->add_option("WHAT", c.what, "A year YYYY, a month YYYY-MM or a month file")->required(), Completes::month);
}

}  // namespace nimbo
