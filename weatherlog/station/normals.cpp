/*
 * Works out a station's climate normals: picks a period of years, averages each calendar month
 * over the years in which it is complete enough, and spreads the results over a 366-day calendar.
 * station_normals adds up the monthly figures as fractions, divides them by the years counted, and
 * fills the days last, since the daily curves need all twelve months. Monthly normals stay
 * unrounded until shown, but the days are built from the months as shown. A year's normal is
 * combined from its months' normals, not from the records again.
 */
#include "weatherlog/station/normals.hpp"

#include <algorithm>
#include <cmath>

#include "weatherlog/station/daily_curves.hpp"

namespace nimbo::station {

// Sets two limits, one on days missing in a row and one on days missing in all. Gaps that are each
// short enough can still fail on their total.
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
        // A day that has an observation which isn't kept counts as missing.
        recorded[static_cast<std::size_t>(d - 1)] = o && o->kept;
    }
    // Only the month's own days are passed on; otherwise the unused flags at the end of a 30-day
    // month would count as missing.
    return month_counts(std::span<const bool>(recorded.data(), static_cast<std::size_t>(days)));
}

// Accepts exactly four digits, a hyphen and four digits, with the years in order: "1991-2020" is
// taken, "2020-1991" is not.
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
    // The length must be tested first, because the tests after it read fixed positions in the
    // text.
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
                // One counting month is enough, so a year is never counted twice.
                break;
            }
    return years;
}

}  // namespace

// An explicit period wins over the settings, and either is used as it stands, without asking
// whether the station has records for it.
PeriodChoice choose_normals_period(const Station& s, std::optional<NormalsPeriod> given,
                                   std::optional<NormalsPeriod> settings) {
    if (given) return {given, PeriodSource::given};
    if (settings) return {settings, PeriodSource::settings};
    std::optional<int> first = s.first_year(), last = s.last_year();
    if (!first) return {std::nullopt, PeriodSource::all_years};
    // Rounds the last year down to a decade and steps back: with records up to 2026 the periods
    // tried end in 2020, then 2010, and so on. The newest with enough counting years is taken, and
    // the search stops once the end lies before the first record.
    for (int end = *last - *last % 10; end >= *first; end -= 10) {
        NormalsPeriod p{end - kStandardYears + 1, end};
        if (years_with_a_counting_month(s, p) >= kLeastYears) return {p, PeriodSource::standard};
    }
    // This span may itself have too few counting years; station_normals then leaves the months'
    // figures empty.
    return {NormalsPeriod{*first, *last}, PeriodSource::all_years};
}

// The order matters, since other code takes the high, low, mean and rain by position (0, 1, 2 and
// 5). The two member pointers tie a summary's figure to its normal, and the last flag says whether
// a year's figure is the sum of its months or their mean.
const std::array<ClimateField, 7>& climate_fields() {
    using enum units::Quantity;
    static constexpr std::array<ClimateField, 7> kFields = {{
        {"mean_high", temperature, 1, &ClimateFigures::mean_high, &Summary::mean_high, false},
        {"mean_low", temperature, 1, &ClimateFigures::mean_low, &Summary::mean_low, false},
        {"mean", temperature, 1, &ClimateFigures::mean, &Summary::mean, false},
        {"hdd", degree_days, 1, &ClimateFigures::hdd, &Summary::hdd, true},
        {"cdd", degree_days, 1, &ClimateFigures::cdd, &Summary::cdd, true},
        {"rain", rain, 0, &ClimateFigures::rain, &Summary::rain, true},
        {"snow", snow, 0, &ClimateFigures::snow, &Summary::snow, true},
    }};
    return kFields;
}

units::Shown shown(const ClimateField& f, const units::Exact& v, units::System system) {
    return units::show(f.quantity, v, system, f.least_places);
}

std::optional<units::Shown> normal_shown(const MonthNormal& m, const ClimateField& f, units::System system) {
    const std::optional<units::Exact>& v = m.figures.*f.figure;
    return v ? std::optional(shown(f, *v, system)) : std::nullopt;
}

std::optional<units::Shown> day_shown(const std::optional<units::Exact>& v, units::Quantity q, units::System system) {
    return v ? std::optional(units::show(q, *v, system, q == units::Quantity::temperature ? 1 : 0)) : std::nullopt;
}

namespace {

using units::Wide;

// Euclid's method, with a result of at least 1 so that settle can divide by it. A sum of zero over
// 31 gives 31 and so reduces to 0/1.
Wide gcd(Wide a, Wide b) {
    if (a < 0) a = -a;
    while (b != 0) {
        Wide t = a % b;
        a = b;
        b = t < 0 ? -t : t;
    }
    return a == 0 ? 1 : a;
}

// A sum of amounts, exact in lowest terms while the denominator stays below kMostDen (a counting
// month's mean has 23 to 31 days below it, so the months' normals nearly always do); past it, to
// the nearest billionth, far finer than any figure is shown. So nothing grows past 128 bits.
class ExactSum {
public:
    void add(const units::Exact& v) {
        // Uses the old denominator, so it must come before the next line. Adding 1/3 to 1/2 gives
        // 1 * 3 + 1 * 2 = 5 over 6.
        num_ = num_ * v.den + static_cast<Wide>(v.num) * den_;
        den_ *= v.den;
        settle(num_, den_);
    }
    void add(std::int64_t whole) { add(units::Exact{whole, 1}); }
    units::Exact total() const { return fitted(num_, den_); }
    // fitted works on copies, so taking a mean leaves the running sum as it was. The count must be
    // above zero.
    units::Exact mean(int count) const { return fitted(num_, den_ * count); }

private:
    static constexpr Wide kMostDen = 1'000'000'000'000, kFine = 1'000'000'000;
    static void settle(Wide& num, Wide& den) {
        Wide g = gcd(num, den);
        num /= g;
        den /= g;
        if (den > kMostDen) {
            // The whole part and the billionths of the rest apart, each well within 128 bits.
            num = num / den * kFine + units::wide_rounded_div(num % den * kFine, den);
            // The new fraction may have a common factor again, which the next settle removes.
            den = kFine;
        }
    }
    static units::Exact fitted(Wide num, Wide den) {
        settle(num, den);
        constexpr Wide kMost = INT64_MAX;
        // A numerator too large for 64 bits is held at the limit instead of wrapping round. The
        // denominator always fits, as settle leaves it no higher than kMostDen.
        if (num > kMost) num = kMost;
        if (num < -kMost) num = -kMost;
        return {static_cast<std::int64_t>(num), static_cast<std::int64_t>(den)};
    }
    Wide num_ = 0, den_ = 1;
};

double value_of(const units::Exact& v) { return static_cast<double>(v.num) / static_cast<double>(v.den); }

// Sums of a calendar month's figures over its counting years.
struct MonthSums {
    int years = 0;
    // In climate_fields() order, as is held.
    std::array<ExactSum, 7> figures;
    std::array<int, 7> held{};  // years in which the figure was there
    std::array<ExactSum, units::kTemperatureCounts> temperature_days;
    std::array<ExactSum, units::kRainCounts> rain_days;
};

void fill_days(Normals& n) {
    for (int d = 0; d < kCalendarDays; ++d) n.days[static_cast<std::size_t>(d)].date = calendar_date(d);
    // A curve runs through all twelve months at once, so one month without the figure leaves every
    // day of the year without it.
    auto all = [&](std::optional<units::Exact> ClimateFigures::*f) {
        return std::all_of(n.months.begin(), n.months.end(), [&](const MonthNormal& m) { return (m.figures.*f).has_value(); });
    };
    // The curves keep each month's normal as shown (its mean in the system's units is that
    // normal), so that the days as shown agree with the months as shown.
    auto as_shown = [&](const ClimateField& f, const units::Exact& v) { return units::stored_of(f.quantity, shown(f, v, n.system), n.system); };
    auto temperature = [&](const ClimateField& f, std::optional<units::Exact> DayNormal::*out) {
        if (!all(f.figure)) return;
        std::array<double, 12> means{};
        for (std::size_t m = 0; m < 12; ++m) means[m] = value_of(as_shown(f, *(n.months[m].figures.*f.figure)));
        std::array<double, kCalendarDays> days = mean_keeping_days(means);
        // The curve's value is stored in millionths: 52.25 becomes 52250000 over 1000000.
        for (std::size_t d = 0; d < days.size(); ++d) n.days[d].*out = units::Exact{std::llround(days[d] * 1e6), 1000000};
    };
    temperature(climate_fields()[0], &DayNormal::high);
    temperature(climate_fields()[1], &DayNormal::low);
    const ClimateField& rain = climate_fields()[5];
    if (all(rain.figure)) {
        // In the steps the system shows (hundredths of an inch, tenths of a mm): each month's
        // normal as shown, shared out over its days.
        std::array<std::int64_t, 12> totals{};
        int places = 0;
        for (std::size_t m = 0; m < 12; ++m) {
            const units::Shown total = shown(rain, *n.months[m].figures.rain, n.system);
            totals[m] = total.steps;
            // The last month's places serve for all twelve, so the totals must share one step
            // size.
            places = total.places;
        }
        std::array<std::int64_t, kCalendarDays> days = total_keeping_days(totals);
        // Turned back from shown steps to stored units, the form in which normal_rain_through adds
        // the days up.
        for (std::size_t d = 0; d < days.size(); ++d) n.days[d].rain = units::stored_of(rain.quantity, {days[d], places}, n.system);
    }
}

}  // namespace

// Months not asked for keep zero years and no figures. Leaving out even one also leaves the days
// unfilled, down to their dates.
Normals station_normals(const Station& s, const PeriodChoice& choice, units::System system, const std::array<bool, 12>& months) {
    Normals n;
    n.system = system;
    n.choice = choice;
    std::array<MonthSums, 12> sums;
    if (choice.period) {
        for (int y = choice.period->first; y <= choice.period->last; ++y) {
            if (s.records_in(y) == 0) continue;
            for (int m = 1; m <= 12; ++m) {
                if (!months[static_cast<std::size_t>(m - 1)] || !month_counts(s, y, m)) continue;
                MonthSums& sum = sums[static_cast<std::size_t>(m - 1)];
                const Summary f = month_figures(s, y, m, system);
                ++sum.years;
                for (std::size_t k = 0; k < climate_fields().size(); ++k)
                    if (const std::optional<units::Exact>& v = f.*climate_fields()[k].summary) {
                        sum.figures[k].add(*v);
                        // Counted apart from the years, because a counting month can still lack a
                        // figure.
                        ++sum.held[k];
                    }
                // An absent count adds zero and is still divided by all the years, unlike the
                // figures above.
                for (std::size_t k = 0; k < units::kTemperatureCounts; ++k) sum.temperature_days[k].add(f.temperature_days[k].value_or(0));
                for (std::size_t k = 0; k < units::kRainCounts; ++k) sum.rain_days[k].add(f.rain_days[k].value_or(0));
            }
        }
    }
    for (std::size_t m = 0; m < 12; ++m) {
        MonthNormal& out = n.months[m];
        const MonthSums& sum = sums[m];
        out.month = static_cast<int>(m) + 1;
        out.years = sum.years;
        // The number of years is already set here, so a reader of the normals can tell why the
        // figures are empty.
        if (sum.years < kLeastYears) continue;
        // A figure must be there in every counting year: with snow in nine years out of ten there
        // is no normal for snow, rather than a mean of nine.
        for (std::size_t k = 0; k < climate_fields().size(); ++k)
            if (sum.held[k] == sum.years) out.figures.*climate_fields()[k].figure = sum.figures[k].mean(sum.years);
        for (std::size_t k = 0; k < units::kTemperatureCounts; ++k) out.temperature_days[k] = sum.temperature_days[k].mean(sum.years);
        for (std::size_t k = 0; k < units::kRainCounts; ++k) out.rain_days[k] = sum.rain_days[k].mean(sum.years);
    }
    if (std::find(months.begin(), months.end(), false) == months.end()) fill_days(n);
    return n;
}

// The result refers into n, which must outlive it. A date that isn't on the calendar gets 1
// January's entry.
const DayNormal& day_normal(const Normals& n, const Date& d) {
    const int k = calendar_day(d.month, d.day);
    return n.days[static_cast<std::size_t>(k < 0 ? 0 : k)];
}

std::optional<units::Exact> normal_rain_through(const Normals& n, const Date& d) {
    const int through = calendar_day(d.month, d.day);
    // The first day answers for all of them, since fill_days gives rain either to every day or to
    // none; the loop below relies on that.
    if (through < 0 || !n.days[0].rain) return std::nullopt;
    ExactSum total;
    for (int k = 0; k <= through; ++k) total.add(*n.days[static_cast<std::size_t>(k)].rain);
    // In a common year 28 February ends the month, so the share of 29 February (number 59) is
    // added to reach the whole of February's normal. From 1 March, number 60, the loop already
    // takes it in.
    if (d.month == 2 && d.day == 28 && !leap_year(d.year)) total.add(*n.days[59].rain);
    return total.total();
}

// Covers only the chosen months; with none chosen the result has zero years and no figures.
MonthNormal year_normal(const Normals& n, const std::array<bool, 12>& months) {
    std::vector<const MonthNormal*> taken;
    for (std::size_t k = 0; k < 12; ++k)
        if (months[k]) taken.push_back(&n.months[k]);
    MonthNormal y;
    if (taken.empty()) return y;
    y.years = taken.front()->years;
    for (const MonthNormal* m : taken) y.years = std::min(y.years, m->years);
    // A single chosen month without the figure leaves the year without it, as a partial sum would
    // pass for a whole one. Means weigh the months equally, whatever their length: normals of 30
    // and 40 give 35.
    auto combine = [&](auto of, bool summed) -> std::optional<units::Exact> {
        ExactSum sum;
        for (const MonthNormal* m : taken) {
            const std::optional<units::Exact>& v = of(*m);
            if (!v) return std::nullopt;
            sum.add(*v);
        }
        return summed ? sum.total() : sum.mean(static_cast<int>(taken.size()));
    };
    for (const ClimateField& f : climate_fields())
        y.figures.*f.figure = combine([&](const MonthNormal& m) -> const std::optional<units::Exact>& { return m.figures.*f.figure; }, f.summed);
    // Counts of days are always added up, never averaged over the months.
    for (std::size_t k = 0; k < units::kTemperatureCounts; ++k)
        y.temperature_days[k] = combine([&](const MonthNormal& m) -> const std::optional<units::Exact>& { return m.temperature_days[k]; }, true);
    for (std::size_t k = 0; k < units::kRainCounts; ++k)
        y.rain_days[k] = combine([&](const MonthNormal& m) -> const std::optional<units::Exact>& { return m.rain_days[k]; }, true);
    return y;
}

}  // namespace nimbo::station
