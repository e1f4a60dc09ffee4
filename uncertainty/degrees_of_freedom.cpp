// The effective degrees of freedom of a budget and Student's t: the k of a
// U whose repeatability rests on a few readings.
#include "uncertainty/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace unc {

namespace {

constexpr double infinite = std::numeric_limits<double>::infinity();

// The continued fraction of the incomplete beta function (modified Lentz).
double beta_fraction(double a, double b, double x) {
    constexpr double tiny = 1e-300, epsilon = 1e-16;
    const double qab = a + b, qap = a + 1, qam = a - 1;
    double c = 1, d = 1 - qab * x / qap;
    if (std::fabs(d) < tiny) d = tiny;
    d = 1 / d;
    double h = d;
    for (int m = 1; m <= 1000; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < epsilon) break;
    }
    return h;
}

// The regularised incomplete beta function I_x(a, b), 0 <= x <= 1.
double incomplete_beta(double a, double b, double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) +
                                  b * std::log1p(-x));
    // The fraction converges fast on the side of the smaller x.
    if (x < (a + 1) / (a + b + 2)) return front * beta_fraction(a, b, x) / a;
    return 1 - front * beta_fraction(b, a, 1 - x) / b;
}

}  // namespace

double effective_degrees_of_freedom(std::span<const Contribution> contributions) {
    double variance = 0;
    for (const Contribution& c : contributions) variance += c.standard * c.standard;
    if (!(variance > 0) || !std::isfinite(variance)) return infinite;
    // 1 / sum((u_i / u_c)^4 / nu_i): no fourth power of a small u underflows.
    double sum = 0;
    for (const Contribution& c : contributions) {
        if (std::isinf(c.degrees_of_freedom) || c.standard == 0) continue;
        const double nu = c.degrees_of_freedom > 0 ? c.degrees_of_freedom : 1.0;
        const double share = c.standard * c.standard / variance;
        sum += share * share / nu;
    }
    return sum > 0 ? 1 / sum : infinite;
}

double student_t(double nu, double p) {
    if (!(p > 0 && p < 1) || !(nu >= 1)) return std::nan("");
    if (std::isinf(nu)) return coverage_factor(p * 100);
    // P(|T| > t) = I_x(nu / 2, 1 / 2) with x = nu / (nu + t^2), increasing
    // in x: the x of the tail 1 - p by bisection, then t.
    const double tail = 1 - p;
    double lo = 0, hi = 1;
    for (int i = 0; i < 200 && hi - lo > 0; ++i) {
        const double mid = (lo + hi) / 2;
        if (mid == lo || mid == hi) break;
        if (incomplete_beta(nu / 2, 0.5, mid) < tail) lo = mid;
        else hi = mid;
    }
    const double x = (lo + hi) / 2;
    return std::sqrt(nu * (1 - x) / x);
}

double coverage_for_degrees_of_freedom(double effective_dof) {
    if (std::isnan(effective_dof)) return coverage_k;
    if (std::isinf(effective_dof)) return coverage_k;
    const double nu = std::max(1.0, std::floor(effective_dof));
    return std::round(student_t(nu, coverage_probability) * 100) / 100;
}

}  // namespace unc
