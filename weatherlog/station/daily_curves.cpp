#include "weatherlog/station/daily_curves.hpp"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace nimbo::station {

namespace {

// The month ends on the calendar: knot[0] = 0 (1 January's start) .. knot[12] = 366.
std::array<int, 13> month_ends() {
    std::array<int, 13> knot{};
    for (int m = 1; m <= 12; ++m) knot[static_cast<std::size_t>(m)] = knot[static_cast<std::size_t>(m - 1)] + calendar_month_days(m);
    return knot;
}

// Solves a x = b for a small, diagonally dominant system (Gaussian elimination, partial pivoting).
template <std::size_t N>
std::array<double, N> solve(std::array<std::array<double, N>, N> a, std::array<double, N> b) {
    for (std::size_t col = 0; col < N; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < N; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t r = col + 1; r < N; ++r) {
            double f = a[r][col] / a[col][col];
            for (std::size_t c = col; c < N; ++c) a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    std::array<double, N> x{};
    for (std::size_t k = N; k-- > 0;) {
        double sum = b[k];
        for (std::size_t c = k + 1; c < N; ++c) sum -= a[k][c] * x[c];
        x[k] = sum / a[k][k];
    }
    return x;
}

// The segment of [knot[j], knot[j + 1]] that holds t (the last for t = 366).
std::size_t segment_of(const std::array<int, 13>& knot, int t) {
    std::size_t j = 0;
    while (j < 11 && t >= knot[j + 1]) ++j;
    return j;
}

}  // namespace

std::array<double, kCalendarDays> mean_keeping_days(const std::array<double, 12>& month_means) {
    const std::array<int, 13> x = month_ends();
    std::array<double, 12> h{};
    double total = 0;
    for (std::size_t j = 0; j < 12; ++j) {
        h[j] = x[j + 1] - x[j];
        total += month_means[j] * h[j];
    }
    const double mean = total / kCalendarDays;
    // The running sum less its straight line, which comes back to 0 at the year's end: a
    // periodic function, known at the month ends.
    std::array<double, 13> r{};
    for (std::size_t j = 0; j < 12; ++j) r[j + 1] = r[j] + (month_means[j] - mean) * h[j];
    // Second derivatives m[j] of the periodic cubic spline through (x[j], r[j]).
    std::array<double, 12> secant{};
    for (std::size_t j = 0; j < 12; ++j) secant[j] = (r[j + 1] - r[j]) / h[j];
    std::array<std::array<double, 12>, 12> a{};
    std::array<double, 12> b{};
    for (std::size_t j = 0; j < 12; ++j) {
        std::size_t prev = (j + 11) % 12, next = (j + 1) % 12;
        a[j][prev] += h[prev];
        a[j][j] += 2 * (h[prev] + h[j]);
        a[j][next] += h[j];
        b[j] = 6 * (secant[j] - secant[prev]);
    }
    const std::array<double, 12> m = solve(a, b);
    auto spline = [&](int t) {
        std::size_t j = segment_of(x, t);
        double hj = h[j], left = x[j + 1] - t, right = t - x[j];
        double mj = m[j], mn = m[(j + 1) % 12];
        return mj * left * left * left / (6 * hj) + mn * right * right * right / (6 * hj) + (r[j] / hj - mj * hj / 6) * left +
               (r[j + 1] / hj - mn * hj / 6) * right;
    };
    std::array<double, kCalendarDays> days{};
    for (int d = 0; d < kCalendarDays; ++d) days[static_cast<std::size_t>(d)] = mean + spline(d + 1) - spline(d);
    return days;
}

std::array<std::int64_t, kCalendarDays> total_keeping_days(const std::array<std::int64_t, 12>& month_totals) {
    const std::array<int, 13> x = month_ends();
    std::array<double, 12> h{}, slope{};  // each month's length and mean daily amount
    std::array<double, 13> c{};           // the running total at the month ends
    for (std::size_t j = 0; j < 12; ++j) {
        h[j] = x[j + 1] - x[j];
        slope[j] = static_cast<double>(month_totals[j]) / h[j];
        c[j + 1] = c[j] + static_cast<double>(month_totals[j]);
    }
    // The curve's slope at each month end: 0 beside a month without any, else the weighted
    // harmonic mean of the two months' (which keeps the curve from falling); the year's end
    // shares its slope with its start.
    std::array<double, 13> d{};
    for (std::size_t j = 0; j < 12; ++j) {
        std::size_t prev = (j + 11) % 12;
        double s0 = slope[prev], s1 = slope[j], h0 = h[prev], h1 = h[j];
        d[j] = s0 <= 0 || s1 <= 0 ? 0 : 3 * (h0 + h1) / ((2 * h1 + h0) / s0 + (h1 + 2 * h0) / s1);
    }
    d[12] = d[0];
    auto curve = [&](int t) {
        std::size_t j = segment_of(x, t);
        double hj = h[j], u = (t - x[j]) / hj;
        double h00 = (1 + 2 * u) * (1 - u) * (1 - u), h10 = u * (1 - u) * (1 - u), h01 = u * u * (3 - 2 * u),
               h11 = u * u * (u - 1);
        return h00 * c[j] + h10 * hj * d[j] + h01 * c[j + 1] + h11 * hj * d[j + 1];
    };
    std::array<std::int64_t, kCalendarDays> days{};
    std::int64_t before = 0;
    for (int t = 1; t <= kCalendarDays; ++t) {
        std::int64_t now = std::llround(curve(t));
        days[static_cast<std::size_t>(t - 1)] = now - before;
        before = now;
    }
    return days;
}

}  // namespace nimbo::station
