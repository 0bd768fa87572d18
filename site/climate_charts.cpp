/*
 * Builds the climate charts of a month or a year as HTML figures. The temperature range charts
 * share range_chart and the cumulative rain charts share running; both work on day slots, whose
 * index is also the day's position along the chart. Figures are converted with units::show before
 * an Extent measures them for the axis, so data, normals and axis agree in units. A chart also
 * gets a description in words, and one with nothing recorded gives way to a sentence.
 */
#include "site/climate_charts.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "site/page_chart.hpp"
#include "weatherlog/station/normals.hpp"
#include "weatherlog/station/records.hpp"

namespace nimbo {

namespace {

using units::Quantity;
using Values = std::vector<std::optional<double>>;

// A day of a chart: its date and its row (nullptr: a day without a record).
struct DaySlot {
    station::Date date;
    const station::DayRow* row;
};

// The rows stay the months' own: the months outlive the slots.
std::vector<DaySlot> slots_of(std::span<const station::MonthSummary> months) {
    // A day that was not kept still gets a slot, with a null row. Dropping it would shift the
    // later days against the ticks.
    std::vector<DaySlot> out;
    for (const station::MonthSummary& m : months)
        for (const station::DayRow& d : m.days) out.push_back({d.date, d.kept ? &d : nullptr});
    return out;
}

std::string day_text(const station::Date& d) { return std::to_string(d.day) + " " + station::month_name(d.month, 3); }

const char* unit_of(Quantity q, units::System s) { return units::shown_unit(q, s).page_label; }

// Starts inside out, with lo above hi, so the first value taken sets both ends and any() is false
// until then. Empty values are passed over.
struct Extent {
    double lo = INFINITY, hi = -INFINITY;
    void take(const std::optional<double>& v) {
        if (v) lo = std::min(lo, *v), hi = std::max(hi, *v);
    }
    bool any() const { return lo <= hi; }
};

// The text is escaped here, so callers pass plain text and not markup.
Html sentence(const std::string& text) { return Html{"<p class=\"nochart\">", html_escaped(text), "</p>\n"}; }

bool has_daily_normals(const station::Normals& n) { return n.days[0].high.has_value(); }

// Each day's low to high over its normal range and its record range, the days of the period
// that set or tied a temperature record marked.
// values_in_desc: the days' figures read out in the description, else the page's table of days
// holds them.
Html range_chart(const PageClimate& c, std::string_view id, const std::string& title, const std::vector<DaySlot>& days,
                 const std::vector<ChartTick>& ticks, bool values_in_desc) {
    const units::System sys = c.normals.system;
    // Takes an exact fraction, so a day's own reading goes in over a denominator of 1.
    auto temp = [&](const units::Exact& e) { return units::show(Quantity::temperature, e, sys, 1).value(); };
    const std::size_t n = days.size();
    // All six have one entry for each slot, empty where there is no figure. A normal or a record
    // range is filled only when both its ends exist, since a band needs two edges.
    Values low(n), high(n), nlow(n), nhigh(n), rlow(n), rhigh(n);
    Extent e;
    bool any = false;
    for (std::size_t k = 0; k < n; ++k) {
        const DaySlot& d = days[k];
        if (d.row) {
            low[k] = temp({d.row->low, 1}), high[k] = temp({d.row->high, 1});
            any = true;
        }
        const station::DayNormal& dn = station::day_normal(c.normals, d.date);
        if (dn.high && dn.low) nlow[k] = temp(*dn.low), nhigh[k] = temp(*dn.high);
        if (const station::Records* r = c.daily.of(d.date.month, d.date.day); r && r->lowest_low && r->highest_high)
            rlow[k] = temp(r->lowest_low->value), rhigh[k] = temp(r->highest_high->value);
        // The ranges count towards the axis along with the days, so a record far outside the
        // period's own temperatures still fits.
        for (const Values* v : {&low, &high, &nlow, &nhigh, &rlow, &rhigh}) e.take((*v)[k]);
    }
    // Normals and records without a single recorded day make no chart. Past this line e has taken
    // at least one day's figures, so its ends are finite.
    if (!any) return sentence(title + ": no temperature was recorded.");

    PageChart chart(id, title, unit_of(Quantity::temperature, sys), static_cast<int>(n), e.lo, e.hi);
    // Added from the back forward: the record range, the normal range, then the bars, in the order
    // the description speaks of them.
    chart.band(rlow, rhigh, "recband");
    chart.band(nlow, nhigh, "normal");
    std::string values;
    for (std::size_t k = 0; k < n; ++k) {
        if (!days[k].row) continue;
        const std::string iso = station::iso_date(days[k].date);
        const std::string lo = units::show(Quantity::temperature, days[k].row->low, sys).text();
        const std::string hi = units::show(Quantity::temperature, days[k].row->high, sys).text();
        chart.bar(static_cast<int>(k), *low[k], *high[k], "bar", iso);
        values += (values.empty() ? "" : "; ") + day_text(days[k].date) + " " + lo + " to " + hi;
    }

    // The period's record days, named and marked: a highest above the bar, a lowest below it,
    // one mark for all the records of a day on its side.
    // The days of each kind of record, set and tied apart: "Highest high set: 3 Jul, 9 Aug".
    std::vector<std::pair<std::string, std::string>> named;
    // A list searched from the front keeps the kinds in the order they first turn up, where a map
    // would sort them by name.
    auto name_day = [&](const std::string& what, const station::Date& d) {
        auto at = std::find_if(named.begin(), named.end(), [&](const auto& p) { return p.first == what; });
        if (at == named.end()) at = named.insert(named.end(), {what, {}});
        at->second += (at->second.empty() ? "" : ", ") + day_text(d);
    };
    std::vector<std::string> above(n), below(n);
    // Comparing with the last year alone is enough to avoid repeats as long as the slots run in
    // date order.
    std::vector<int> years;
    for (const DaySlot& d : days)
        if (years.empty() || years.back() != d.date.year) years.push_back(d.date.year);
    // Records are asked for by the year, so a month's chart may be given days of other months:
    // those without a slot here are dropped. Rain records are left out of a temperature chart.
    for (int year : years)
        for (const station::RecordDay& r : station::record_days(c.station, c.daily, year)) {
            const std::string_view key = r.kind->key;
            if (key == "rain_day") continue;
            auto at = std::find_if(days.begin(), days.end(), [&](const DaySlot& d) { return d.date == r.date; });
            if (at == days.end() || !at->row) continue;
            const std::size_t k = static_cast<std::size_t>(at - days.begin());
            // The side follows how the key begins, so a kind of record whose key does not start
            // with "highest" is marked below the bar.
            std::string& side = key.starts_with("highest") ? above[k] : below[k];
            side += (side.empty() ? "" : " ") + std::string(key);
            name_day(std::string(r.kind->name) + (r.tied ? " tied" : " set"), r.date);
        }
    bool set_high = false, set_low = false;
    // A side is filled only for a slot with a row, so high[k] and low[k] hold a value wherever a
    // mark is made.
    for (std::size_t k = 0; k < n; ++k) {
        if (!above[k].empty())
            chart.mark(static_cast<int>(k), *high[k], true, "rec-hi", station::iso_date(days[k].date));
        if (!below[k].empty())
            chart.mark(static_cast<int>(k), *low[k], false, "rec-lo", station::iso_date(days[k].date));
        set_high = set_high || !above[k].empty(), set_low = set_low || !below[k].empty();
    }
    chart.ticks(ticks);

    const std::string unit = unit_of(Quantity::temperature, sys);
    std::string desc = "Each day's low to high in " + unit;
    // Asking nlow alone is enough, as nlow and nhigh are filled together.
    const bool normals = std::any_of(nlow.begin(), nlow.end(), [](const auto& v) { return v.has_value(); });
    desc += normals ? ", over the normal range (the darker band)" : "";
    desc += " and the record range of the day (the paler band). ";
    if (named.empty()) desc += "No day set or tied a record. ";
    for (const auto& [what, on] : named) desc += what + ": " + on + ". ";
    desc += values_in_desc ? "Days: " + values + "." : "Each day's figures are in the table of days.";
    std::vector<LegendKey> legend = {{"k-bar", "Low to high"}};
    if (normals) legend.push_back({"k-normal", "Normal range"});
    legend.push_back({"k-record", "Record range"});
    if (set_high) legend.push_back({"k-rec-hi", "Record high set or tied (\xE2\x96\xB2)"});
    if (set_low) legend.push_back({"k-rec-lo", "Record low set or tied (\xE2\x96\xBC)"});
    return chart.figure(desc, legend);
}

// Day d takes the space from d - 1 to d, so its label sits at the middle: day 5 at 4.5. A month of
// 28 days gets no label after 25.
std::vector<ChartTick> month_day_ticks(int days) {
    std::vector<ChartTick> t;
    for (int d : {1, 5, 10, 15, 20, 25, 30})
        if (d <= days) t.push_back({d - 0.5, std::to_string(d)});
    return t;
}

// Puts an unlabelled tick at each month's start and its name at the middle, counted in days from
// the start of the year: January has 0 and 15.5, February of a common year 31 and 45. The tick
// after the loop closes December, at 365 or 366.
std::vector<ChartTick> year_month_ticks(int year) {
    std::vector<ChartTick> t;
    int at = 0;
    for (int m = 1; m <= 12; ++m) {
        const int n = station::days_in_month(year, m);
        t.push_back({static_cast<double>(at), ""});
        t.push_back({at + n / 2.0, station::month_name(m, 3), false});
        at += n;
    }
    t.push_back({static_cast<double>(at), ""});
    return t;
}

double rain_value(std::int64_t hundredths, units::System sys) {
    return units::show(Quantity::rain, units::Exact{hundredths, 1}, sys).value();
}

// The running total of the days' rain through the last day with an amount, and the normal's.
struct Running {
    Values total, normal;
    bool any = false;
};
Running running(const PageClimate& c, const std::vector<DaySlot>& days, bool from_month_start) {
    const units::System sys = c.normals.system;
    Running r{Values(days.size()), Values(days.size())};
    // One past the last day that has a rain figure, a recorded zero included. The total stops
    // there instead of running flat to the end of the period; a day without a figure before that
    // point repeats the total so far.
    std::size_t last = 0;
    for (std::size_t k = 0; k < days.size(); ++k)
        if (days[k].row && days[k].row->rain) last = k + 1, r.any = true;
    std::int64_t sum = 0;
    // The sum stays in the stored unit and is converted afresh for each day, so rounding for
    // display does not add up along the line.
    for (std::size_t k = 0; k < last; ++k) {
        if (days[k].row && days[k].row->rain) sum += *days[k].row->rain;
        r.total[k] = rain_value(sum, sys);
    }
    std::optional<units::Exact> before;
    // The normal is counted from the start of the year. A month's chart starts at zero, so the
    // normal through the end of the month before is taken off: a March chart subtracts the one
    // through the last day of February. January has nothing to take off.
    if (from_month_start && !days.empty() && days[0].date.month > 1) {
        const station::Date d = days[0].date;
        before = station::normal_rain_through(c.normals, {d.year, d.month - 1, station::days_in_month(d.year, d.month - 1)});
    }
    for (std::size_t k = 0; k < days.size(); ++k)
        if (auto v = station::normal_rain_through(c.normals, days[k].date)) {
            const units::Exact b = before.value_or(units::Exact{0, 1});
            // The difference stays a fraction and is converted once, at the end. With 7/2 through
            // the day and 3/1 before the month, it is (7*1 - 3*2) / (2*1) = 1/2.
            const units::Exact since{v->num * b.den - b.num * v->den, v->den * b.den};
            r.normal[k] = units::show(Quantity::rain, since, sys).value();
        }
    return r;
}

std::string rain_unit(units::System sys) { return unit_of(Quantity::rain, sys); }

}  // namespace

// Gives an empty Html when there are daily normals, so the result can be put on a page without
// asking first. Otherwise the sentence quotes the largest count of years over the calendar months:
// eleven months with 3 years and one with 4 read as "at most 4".
Html no_normals_note(const PageClimate& c) {
    if (has_daily_normals(c.normals)) return {};
    int years = 0;
    for (const station::MonthNormal& m : c.normals.months) years = std::max(years, m.years);
    return sentence("No normals yet: a calendar month's normal needs at least " + std::to_string(station::kLeastYears) +
                    " years of that month and the station has at most " + std::to_string(years) +
                    " of any, so the charts show no normal range.");
}

Html month_range_chart(const PageClimate& c, const station::MonthSummary& m) {
    const std::string title = "Daily temperatures, " + station::month_name(m.month) + " " + station::period_text(m.year);
    // One summary seen as a span of one lets the month share the year's path through slots_of and
    // range_chart.
    return range_chart(c, "range", title, slots_of(std::span(&m, 1)), month_day_ticks(static_cast<int>(m.days.size())),
                       false);
}

Html month_rain_chart(const PageClimate& c, const station::MonthSummary& m) {
    const units::System sys = c.normals.system;
    const std::string title = "Daily rain, " + station::month_name(m.month) + " " + station::period_text(m.year);
    const std::vector<DaySlot> days = slots_of(std::span(&m, 1));
    const Running r = running(c, days, true);
    // A recorded zero counts as rain data here, so a month of dry days gets its chart of flat
    // marks. Only a month without any rain figure gets the sentence.
    if (!r.any) return sentence(title + ": no rain was recorded.");
    Extent e;
    // The columns stand on zero, so zero belongs to the extent whatever the days hold, and e.hi
    // cannot fall below it.
    e.take(0.0);
    for (std::size_t k = 0; k < days.size(); ++k) {
        e.take(r.total[k]), e.take(r.normal[k]);
        if (days[k].row && days[k].row->rain) e.take(rain_value(*days[k].row->rain, sys));
    }
    PageChart chart("rain", title, rain_unit(sys), static_cast<int>(days.size()), 0, e.hi, 260);
    const bool normals = std::any_of(r.normal.begin(), r.normal.end(), [](const auto& v) { return v.has_value(); });
    for (std::size_t k = 0; k < days.size(); ++k) {
        const station::DayRow* d = days[k].row;
        if (!d || !d->rain) continue;
        const std::string shown = units::show(Quantity::rain, *d->rain, sys).text();
        chart.column(static_cast<int>(k), rain_value(*d->rain, sys),
                     Html{" data-date=\"", html_escaped(station::iso_date(d->date)), "\" data-value=\"",
                          html_escaped(shown), "\""});
    }
    // The total is quoted only when it reaches the last slot: if the rain figures of a 30-day
    // month stop on the 20th, total.back() is empty and the text says "none".
    std::string values = "month's total " + (r.total.empty() || !r.total.back() ? std::string("none") : chart_number(*r.total.back(), 2));
    if (normals && r.normal.back()) values += ", normal " + chart_number(*r.normal.back(), 2);
    if (normals) chart.line(r.normal, "nline");
    chart.line(r.total, "total");
    chart.ticks(month_day_ticks(static_cast<int>(days.size())));
    std::string desc = "Each day's rain in " + rain_unit(sys) + " as a column (a flat mark for a dry day) and the month's "
                       "running total as a line" + std::string(normals ? ", against the normal running total (dashed)" : "") +
                       ": " + values + ". Each day's rain is in the table of days.";
    std::vector<LegendKey> legend = {{"k-col", "Day's rain"}, {"k-dry", "Dry day"}, {"k-total", "Running total"}};
    if (normals) legend.push_back({"k-nline", "Normal running total"});
    return chart.figure(desc, legend);
}

// The ticks are laid out over the whole calendar year, so months must bring the day rows of
// January to December in order for the bars to line up with them.
Html year_range_chart(const PageClimate& c, int year, const std::vector<station::MonthSummary>& months) {
    return range_chart(c, "range", "Daily temperatures, " + station::period_text(year), slots_of(months),
                       year_month_ticks(year), true);
}

Html year_rain_chart(const PageClimate& c, int year, const std::vector<station::MonthSummary>& months) {
    const units::System sys = c.normals.system;
    const std::string title = "Rain through the year, " + station::period_text(year);
    const std::vector<DaySlot> days = slots_of(months);
    // The total and the normal both start with the year here, so there is no earlier normal to
    // take off.
    const Running r = running(c, days, false);
    if (!r.any) return sentence(title + ": no rain was recorded.");
    Extent e;
    e.take(0.0);
    for (std::size_t k = 0; k < days.size(); ++k) e.take(r.total[k]), e.take(r.normal[k]);
    PageChart chart("accum", title, rain_unit(sys), static_cast<int>(days.size()), 0, e.hi, 260);
    const bool normals = std::any_of(r.normal.begin(), r.normal.end(), [](const auto& v) { return v.has_value(); });
    if (normals) chart.line(r.normal, "nline");
    chart.line(r.total, "total");
    chart.ticks(year_month_ticks(year));
    std::string desc = "The year's rain in " + rain_unit(sys) + " added up day by day" +
                       std::string(normals ? ", against the normal (dashed)" : "") + ". At each month's end: ";
    std::size_t k = 0;
    bool first = true;
    for (const station::MonthSummary& m : months) {
        // k is now one past the month's last day: after January and a 28-day February, k - 1 is 30
        // and then 58. The total has no gaps before its end, so the first month end without one
        // finishes the list.
        k += m.days.size();
        if (!r.total[k - 1]) break;
        desc += std::string(first ? "" : "; ") + station::month_name(m.month, 3) + " " + chart_number(*r.total[k - 1], 2);
        if (r.normal[k - 1]) desc += " (normal " + chart_number(*r.normal[k - 1], 2) + ")";
        first = false;
    }
    desc += ".";
    std::vector<LegendKey> legend = {{"k-total", "Rain so far"}};
    if (normals) legend.push_back({"k-nline", "Normal so far"});
    return chart.figure(desc, legend);
}

Html year_means_chart(const PageClimate& c, const station::YearSummary& y) {
    const units::System sys = c.normals.system;
    auto temp = [&](const std::optional<units::Exact>& e) {
        return e ? std::optional(units::show(Quantity::temperature, *e, sys, 1).value()) : std::nullopt;
    };
    const std::string title = "Mean high and low by month, " + station::period_text(y.year);
    Values lo(12), hi(12), nlo(12), nhi(12);
    Extent e;
    bool any = false;
    // Months are matched by index: entry k is calendar month k + 1 in the year's summary and in
    // the normals alike.
    for (std::size_t k = 0; k < 12; ++k) {
        const station::Summary& s = y.months[k].summary;
        lo[k] = temp(s.mean_low), hi[k] = temp(s.mean_high);
        // The same test decides on a bar below. A looser one would let a year with only lows
        // through to a chart without bars.
        any = any || (lo[k] && hi[k]);
        const station::ClimateFigures& n = c.normals.months[k].figures;
        nlo[k] = temp(n.mean_low), nhi[k] = temp(n.mean_high);
        for (const Values* v : {&lo, &hi, &nlo, &nhi}) e.take((*v)[k]);
    }
    if (!any) return sentence(title + ": no temperature was recorded.");
    PageChart chart("means", title, unit_of(Quantity::temperature, sys), 12, e.lo, e.hi, 260);
    chart.band(nlo, nhi, "normal", true);
    std::string values;
    for (std::size_t k = 0; k < 12; ++k) {
        if (!lo[k] || !hi[k]) continue;
        const std::string a = chart_number(*lo[k]), b = chart_number(*hi[k]);
        chart.bar(static_cast<int>(k), *lo[k], *hi[k], "bar", std::to_string(k + 1));
        values += (values.empty() ? "" : "; ") + station::month_name(static_cast<int>(k + 1), 3) + " " + a + " to " + b;
        if (nlo[k] && nhi[k]) values += " (normal " + chart_number(*nlo[k]) + " to " + chart_number(*nhi[k]) + ")";
    }
    std::vector<ChartTick> ticks;
    // Month m takes the space from m - 1 to m, so January's letter sits at 0.5.
    for (int m = 1; m <= 12; ++m) ticks.push_back({m - 0.5, station::month_name(m, 3).substr(0, 1)});
    chart.ticks(ticks);
    const bool normals = std::any_of(nlo.begin(), nlo.end(), [](const auto& v) { return v.has_value(); });
    std::vector<LegendKey> legend = {{"k-bar", "Mean low to mean high"}};
    if (normals) legend.push_back({"k-normal", "Normal"});
    return chart.figure("Each month's mean low to mean high in " + std::string(unit_of(Quantity::temperature, sys)) +
                            (normals ? " over its normal (the band)" : "") + ": " + values + ".",
                        legend);
}

Html year_month_rain_chart(const PageClimate& c, const station::YearSummary& y) {
    const units::System sys = c.normals.system;
    auto rain = [&](const std::optional<units::Exact>& e) {
        return e ? std::optional(units::show(Quantity::rain, *e, sys).value()) : std::nullopt;
    };
    const std::string title = "Rain by month, " + station::period_text(y.year);
    Values got(12), normal(12);
    Extent e;
    e.take(0.0);
    bool any = false;
    for (std::size_t k = 0; k < 12; ++k) {
        got[k] = rain(y.months[k].summary.rain), normal[k] = rain(c.normals.months[k].figures.rain);
        // Only the year's own rain counts here: normals without any rain recorded give the
        // sentence and not a chart.
        any = any || got[k];
        e.take(got[k]), e.take(normal[k]);
    }
    if (!any) return sentence(title + ": no rain was recorded.");
    PageChart chart("mrain", title, rain_unit(sys), 12, 0, e.hi, 260);
    std::string values;
    bool normals = false;
    for (std::size_t k = 0; k < 12; ++k) {
        const std::string month = station::month_name(static_cast<int>(k + 1), 3);
        if (got[k]) {
            // Made again from the exact figure, since got[k] is a bare number. The text serves
            // both the column's data-value and the description.
            const std::string v = units::show(Quantity::rain, *y.months[k].summary.rain, sys).text();
            chart.column(static_cast<int>(k), *got[k],
                         Html{" data-month=\"", static_cast<std::int64_t>(k + 1), "\" data-value=\"", html_escaped(v), "\""});
            values += (values.empty() ? "" : "; ") + month + " " + v;
        }
        // The normal does not depend on the column: a month without rain data still shows its
        // level, but only a month with both has its normal put in words.
        if (normal[k]) {
            chart.level(static_cast<int>(k), *normal[k], "nlevel");
            normals = true;
            if (got[k]) values += " (normal " + chart_number(*normal[k], 2) + ")";
        }
    }
    std::vector<ChartTick> ticks;
    for (int m = 1; m <= 12; ++m) ticks.push_back({m - 0.5, station::month_name(m, 3).substr(0, 1)});
    chart.ticks(ticks);
    std::vector<LegendKey> legend = {{"k-col", "Month's rain"}};
    if (normals) legend.push_back({"k-nlevel", "Normal"});
    return chart.figure("Each month's rain in " + rain_unit(sys) + (normals ? " against its normal (a level mark)" : "") +
                            ": " + values + ".",
                        legend);
}

}  // namespace nimbo
