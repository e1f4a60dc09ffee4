// The interval test (method A3): the binomial range, the test, the new
// interval and its bounds, as intervals.h says.
#include "intervals/intervals.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace intervals {

namespace {

// P(X <= x) for X binomial (n, p), summed in logarithms so that large n
// neither overflows nor loses the small terms.
double binomial_cdf(int n, int x, double p) {
    if (x >= n) return 1.0;
    if (x < 0) return 0.0;
    if (p <= 0) return 1.0;
    if (p >= 1) return 0.0;
    const double lp = std::log(p), lq = std::log1p(-p), ln = std::lgamma(n + 1.0);
    double top = -std::numeric_limits<double>::infinity();
    for (int k = 0; k <= x; ++k)
        top = std::max(top, ln - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) + k * lp + (n - k) * lq);
    double sum = 0;
    for (int k = 0; k <= x; ++k)
        sum += std::exp(ln - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) + k * lp + (n - k) * lq - top);
    return std::min(1.0, std::exp(top) * sum);
}

// The p in [0, 1] where a function falling with p crosses `level`.
template <class F>
double crossing(F falling, double level) {
    double lo = 0, hi = 1;
    for (int i = 0; i < 200 && hi - lo > 1e-15; ++i) {
        const double mid = (lo + hi) / 2;
        (falling(mid) > level ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

bool fraction(double v) { return v > 0 && v < 1; }

}  // namespace

std::string_view decision_name(Decision d) {
    switch (d) {
    case Decision::keep: return "keep";
    case Decision::lengthen: return "lengthen";
    case Decision::shorten: return "shorten";
    case Decision::too_few: return "too few calibrations";
    }
    return "too few calibrations";
}

double days_of(int months, int days) { return months * 365.25 / 12.0 + days; }

Range reliability_range(int n, int x, double confidence) {
    Range r;
    const double tail = (1 - confidence) / 2;
    // P(X >= x) = 1 - P(X <= x - 1) grows with p; P(X <= x) falls.
    if (x > 0) r.lower = crossing([&](double p) { return binomial_cdf(n, x - 1, p); }, 1 - tail);
    if (x < n) r.upper = crossing([&](double p) { return binomial_cdf(n, x, p); }, tail);
    return r;
}

Recommendation recommend(const Inputs& in) {
    Recommendation r;
    if (!(in.interval_days > 0) || !std::isfinite(in.interval_days)) r.problem = "the interval in force is not a number of days above 0";
    else if (in.calibrations < 0 || in.in_tolerance < 0 || in.in_tolerance > in.calibrations)
        r.problem = "the calibrations found in tolerance are not between 0 and the calibrations made";
    else if (!fraction(in.target)) r.problem = "the reliability target is not between 0 and 100 %";
    else if (!fraction(in.confidence)) r.problem = "the confidence is not between 0 and 100 %";
    else if (!(in.shortest_change > 0 && in.shortest_change <= 1 && in.longest_change >= 1) ||
             !std::isfinite(in.longest_change))
        r.problem = "the bounds of a change do not hold the interval in force";
    else if (!(in.minimum_days > 0 && in.minimum_days <= in.maximum_days) || !std::isfinite(in.maximum_days))
        r.problem = "the shortest and longest intervals are not days, the shortest first";
    if (!r.problem.empty()) return r;

    r.interval_days = static_cast<long>(std::floor(in.interval_days + 0.5));
    if (in.calibrations > 0) r.observed = static_cast<double>(in.in_tolerance) / in.calibrations;
    if (in.calibrations < std::max(1, in.minimum_calibrations)) {
        r.decision = Decision::too_few;
        return r;
    }
    const Range range = reliability_range(in.calibrations, in.in_tolerance, in.confidence);
    r.lower = range.lower;
    r.upper = range.upper;
    if (in.target >= r.lower && in.target <= r.upper) {
        r.decision = Decision::keep;
        return r;
    }
    r.decision = in.target > r.upper ? Decision::shorten : Decision::lengthen;
    double reliability = r.observed;
    if (in.in_tolerance == in.calibrations) reliability = r.lower;
    if (in.in_tolerance == 0) reliability = r.upper;
    r.model_days = in.interval_days * std::log(in.target) / std::log(reliability);
    double days = std::clamp(r.model_days, in.interval_days * in.shortest_change, in.interval_days * in.longest_change);
    days = std::clamp(days, in.minimum_days, in.maximum_days);
    r.bounded = days != r.model_days;
    r.interval_days = std::max(1L, static_cast<long>(std::floor(days + 0.5)));
    return r;
}

}  // namespace intervals
