#include "weatherlog/station/normals.hpp"

#include <algorithm>
#include <cmath>

#include "weatherlog/station/daily_curves.hpp"

namespace nimbo::station {

bool month_counts(std::span<const bool> recorded) {
    int missing = 0, run = 0;
    for (bool r : recorded) {
        run = r ? 0 : run + 1;
        missing += !r;
        if (run > kMostMissingRun) return false;
    }
    return missing <= kMostMissingDays;
}

bool month_counts(const Station& s, int year, int month) {
    if (s.records_in(year, month) == 0) return false;
    std::array<bool, 31> recorded{};
    const int days = days_in_month(year, month);
    for (int d = 1; d <= days; ++d) {
        const Observation* o = s.day({year, month, d});
        recorded[static_cast<std::size_t>(d - 1)] = o && o->kept;
    }
    return month_counts(std::span<const bool>(recorded.data(), static_cast<std::size_t>(days)));
}

std::optional<NormalsPeriod> parse_normals_period(std::string_view text) {
    auto year = [&](std::size_t from, int* v) {
        *v = 0;
        for (std::size_t i = from; i < from + 4; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            *v = *v * 10 + (text[i] - '0');
        }
        return true;
    };
    NormalsPeriod p;
    if (text.size() != 9 || text[4] != '-' || !year(0, &p.first) || !year(5, &p.last) || p.first > p.last) return std::nullopt;
    return p;
}

std::string normals_period_text(const NormalsPeriod& p) { return period_text(p.first) + "-" + period_text(p.last); }

namespace {

// Years of the period with at least one counting month.
int years_with_a_counting_month(const Station& s, const NormalsPeriod& p) {
    int years = 0;
    for (int y = p.first; y <= p.last; ++y)
        for (int m = 1; m <= 12; ++m)
            if (month_counts(s, y, m)) {
                ++years;
                break;
            }
    return years;
}

}  // namespace

PeriodChoice choose_normals_period(const Station& s, std::optional<NormalsPeriod> given,
                                   std::optional<NormalsPeriod> settings) {
    if (given) return {given, PeriodSource::given};
    if (settings) return {settings, PeriodSource::settings};
    std::optional<int> first = s.first_year(), last = s.last_year();
    if (!first) return {std::nullopt, PeriodSource::all_years};
    for (int end = *last - *last % 10; end >= *first; end -= 10) {
        NormalsPeriod p{end - kStandardYears + 1, end};
        if (years_with_a_counting_month(s, p) >= kLeastYears) return {p, PeriodSource::standard};
    }
    return {NormalsPeriod{*first, *last}, PeriodSource::all_years};
}

const std::array<ClimateField, 7>& climate_fields() {
    static constexpr std::array<ClimateField, 7> kFields = {{
        {"mean_high", 1, &ClimateFigures::mean_high, &Summary::mean_high, false},
        {"mean_low", 1, &ClimateFigures::mean_low, &Summary::mean_low, false},
        {"mean", 1, &ClimateFigures::mean, &Summary::mean, false},
        {"hdd", 1, &ClimateFigures::hdd, &Summary::hdd, true},
        {"cdd", 1, &ClimateFigures::cdd, &Summary::cdd, true},
        {"rain", 2, &ClimateFigures::rain, &Summary::rain, true},
        {"snow", 2, &ClimateFigures::snow, &Summary::snow, true},
    }};
    return kFields;
}

std::vector<const SummaryField*> day_count_fields() {
    std::vector<const SummaryField*> counts;
    for (const SummaryField& f : summary_fields())
        if (!f.dated && f.places == 0 && std::string_view(f.key) != "records") counts.push_back(&f);
    return counts;
}

namespace {

// Sums of a calendar month's figures over its counting years.
struct MonthSums {
    int years = 0;
    std::array<std::int64_t, 7> figures{};
    std::array<int, 7> held{};  // years in which the figure was there
    std::vector<std::int64_t> counts;
};

void fill_days(Normals& n) {
    for (int d = 0; d < kCalendarDays; ++d) n.days[static_cast<std::size_t>(d)].date = calendar_date(d);
    auto all = [&](std::optional<std::int64_t> ClimateFigures::*f) {
        return std::all_of(n.months.begin(), n.months.end(), [&](const MonthNormal& m) { return (m.figures.*f).has_value(); });
    };
    auto temperature = [&](std::optional<std::int64_t> ClimateFigures::*f, std::optional<std::int64_t> DayNormal::*out) {
        if (!all(f)) return;
        std::array<double, 12> means{};
        for (std::size_t m = 0; m < 12; ++m) means[m] = static_cast<double>(*(n.months[m].figures.*f));
        std::array<double, kCalendarDays> days = mean_keeping_days(means);
        for (std::size_t d = 0; d < days.size(); ++d) n.days[d].*out = std::llround(days[d]);
    };
    temperature(&ClimateFigures::mean_high, &DayNormal::high);
    temperature(&ClimateFigures::mean_low, &DayNormal::low);
    if (all(&ClimateFigures::rain)) {
        std::array<std::int64_t, 12> totals{};
        for (std::size_t m = 0; m < 12; ++m) totals[m] = *n.months[m].figures.rain;
        std::array<std::int64_t, kCalendarDays> days = total_keeping_days(totals);
        for (std::size_t d = 0; d < days.size(); ++d) n.days[d].rain = days[d];
    }
}

}  // namespace

Normals station_normals(const Station& s, const PeriodChoice& choice) {
    Normals n;
    n.choice = choice;
    const std::vector<const SummaryField*> counts = day_count_fields();
    std::array<MonthSums, 12> sums;
    for (MonthSums& m : sums) m.counts.assign(counts.size(), 0);
    if (choice.period) {
        for (int y = choice.period->first; y <= choice.period->last; ++y) {
            if (s.records_in(y) == 0) continue;
            YearSummary ys = year_summary(s, y);
            for (int m = 1; m <= 12; ++m) {
                if (!month_counts(s, y, m)) continue;
                MonthSums& sum = sums[static_cast<std::size_t>(m - 1)];
                const Summary& f = ys.months[static_cast<std::size_t>(m - 1)].summary;
                ++sum.years;
                for (std::size_t k = 0; k < climate_fields().size(); ++k)
                    if (const std::optional<std::int64_t>& v = f.*climate_fields()[k].summary) {
                        sum.figures[k] += *v;
                        ++sum.held[k];
                    }
                for (std::size_t k = 0; k < counts.size(); ++k)
                    if (std::optional<DatedValue> v = counts[k]->of(f)) sum.counts[k] += v->value * 10;
            }
        }
    }
    for (std::size_t m = 0; m < 12; ++m) {
        MonthNormal& out = n.months[m];
        const MonthSums& sum = sums[m];
        out.month = static_cast<int>(m) + 1;
        out.years = sum.years;
        out.counts.assign(counts.size(), std::nullopt);
        if (sum.years < kLeastYears) continue;
        for (std::size_t k = 0; k < climate_fields().size(); ++k)
            if (sum.held[k] == sum.years) out.figures.*climate_fields()[k].figure = rounded_div(sum.figures[k], sum.years);
        for (std::size_t k = 0; k < counts.size(); ++k) out.counts[k] = rounded_div(sum.counts[k], sum.years);
    }
    fill_days(n);
    return n;
}

MonthNormal year_normal(const Normals& n) {
    MonthNormal y;
    y.years = n.months[0].years;
    for (const MonthNormal& m : n.months) y.years = std::min(y.years, m.years);
    auto combine = [&](auto of, bool summed) -> std::optional<std::int64_t> {
        std::int64_t sum = 0;
        for (const MonthNormal& m : n.months) {
            std::optional<std::int64_t> v = of(m);
            if (!v) return std::nullopt;
            sum += *v;
        }
        return summed ? sum : rounded_div(sum, 12);
    };
    for (const ClimateField& f : climate_fields())
        y.figures.*f.figure = combine([&](const MonthNormal& m) { return m.figures.*f.figure; }, f.summed);
    const std::size_t counts = n.months[0].counts.size();
    for (std::size_t k = 0; k < counts; ++k) y.counts.push_back(combine([&](const MonthNormal& m) { return m.counts[k]; }, true));
    return y;
}

}  // namespace nimbo::station
