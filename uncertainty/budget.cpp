// The uncertainty budget of a point and how its U is written.
#include "uncertainty/parsing.h"
#include "uncertainty/uncertainty.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace unc {

namespace {

const double sqrt3 = std::sqrt(3.0);

double divisor_of(Distribution d, double coverage) { return d == Distribution::rectangular ? sqrt3 : coverage; }

bool finite(double v) { return std::isfinite(v); }

// A figure in a message: plain decimals ("1000000", "0.49") where they stay short.
std::string figure_text(double v) {
    const double a = std::fabs(v);
    if (a != 0 && (a >= 1e15 || a < 1e-12)) return detail::shortest(v);
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buffer, ptr) : detail::shortest(v);
}

}  // namespace

double standard_deviation(std::span<const double> values) {
    if (values.size() < 2) return 0;
    double mean = 0;
    for (double v : values) mean += v;
    mean /= static_cast<double>(values.size());
    double sum = 0;
    for (double v : values) sum += (v - mean) * (v - mean);
    return std::sqrt(sum / static_cast<double>(values.size() - 1));
}

std::string_view rounding_key(Rounding r) { return r == Rounding::up ? "up" : "nearest"; }

std::optional<Budget> point_budget(const AccuracyTable& table, const PointInput& point, const LabTerm* lab,
                                   std::string* why, Rounding rounding) {
    auto refuse = [&](std::string reason) -> std::optional<Budget> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (!(finite(point.unit) && point.unit > 0)) return refuse("the unit of the readings is not a size above 0");
    if (!(finite(point.resolution) && point.resolution >= 0)) return refuse("the resolution is not a size at or above 0");
    if (!(finite(point.lower) && finite(point.upper) && point.lower <= point.upper))
        return refuse("the tolerance limits are not finite or are the wrong way round");
    if (!finite(point.standard_value) || !finite(point.frequency)) return refuse("the applied value is not finite");
    for (double r : point.readings)
        if (!finite(r)) return refuse("a reading is not finite");

    const AccuracyRow* row = accuracy_row(table, point.quantity, point.standard_value, point.frequency);
    if (!row) {
        std::string what = std::string(quantity_keyword(point.quantity)) + " " + figure_text(point.standard_value) +
                           " " + std::string(quantity_unit(point.quantity));
        if (quantity_is_ac(point.quantity)) what += " at " + figure_text(point.frequency) + " Hz";
        return refuse("no row of the table of " + table.model + " holds " + what);
    }

    Budget b;
    Contribution ref;
    ref.source = Source::reference_standard;
    ref.name = table.model;
    ref.distribution = row->distribution;
    ref.figure = accuracy_limit(*row, point.standard_value) / point.unit;
    ref.divisor = divisor_of(row->distribution, row->coverage);
    b.contributions.push_back(ref);

    if (point.resolution > 0) {
        Contribution res;
        res.source = Source::resolution;
        res.distribution = Distribution::rectangular;
        res.figure = point.resolution / 2;
        res.divisor = sqrt3;
        b.contributions.push_back(res);
    }
    if (point.readings.size() >= 2) {
        Contribution rep;
        rep.source = Source::repeatability;
        rep.distribution = Distribution::normal;
        rep.figure = standard_deviation(point.readings);
        rep.divisor = 1;
        rep.degrees_of_freedom = static_cast<double>(point.readings.size() - 1);
        b.contributions.push_back(rep);
    }
    if (lab) {
        Contribution l;
        l.source = Source::laboratory;
        l.name = lab->name;
        l.distribution = lab->distribution;
        l.figure = lab->ppm * std::fabs(point.standard_value) / 1e6 / point.unit + lab->digits * point.resolution;
        l.divisor = divisor_of(lab->distribution, 1.0);
        b.contributions.push_back(l);
    }

    double sum = 0;
    for (Contribution& c : b.contributions) {
        c.standard = c.figure / c.divisor;
        sum += c.standard * c.standard;
    }
    b.combined = std::sqrt(sum);
    b.effective_dof = effective_degrees_of_freedom(b.contributions);
    b.coverage = coverage_for_degrees_of_freedom(b.effective_dof);
    b.expanded = round_two_digits(b.coverage * b.combined, rounding);
    b.half_tolerance = (point.upper - point.lower) / 2;
    b.tur = b.expanded > 0 ? b.half_tolerance / b.expanded : std::numeric_limits<double>::infinity();
    return b;
}

namespace {

// The power of ten of the first significant digit of u (> 0), checked
// against the product so that log10's last bit cannot move it.
int leading_exponent(double u) {
    int e = static_cast<int>(std::floor(std::log10(u)));
    if (detail::power_of_ten(e) > u) --e;
    else if (detail::power_of_ten(e + 1) <= u) ++e;
    return e;
}

// u x 10^n, by a division for negative n so that decimal values stay nearest.
double times_ten_to(double u, int n) {
    return n < 0 ? u / detail::power_of_ten(-n) : u * detail::power_of_ten(n);
}

}  // namespace

double round_two_digits(double u, Rounding rounding) {
    if (!(u > 0) || !std::isfinite(u)) return u;
    const int e = leading_exponent(u);
    // Two digits: the mantissa between 10 and 99.
    const double scaled = times_ten_to(u, 1 - e);
    double mantissa = std::round(scaled);
    // Up: a value already of two digits (0.0012 scaled is 12.000000000000002)
    // is not raised by the last bit of its scaling.
    if (rounding == Rounding::up && scaled - mantissa > 1e-9 * scaled) mantissa = std::ceil(scaled);
    return times_ten_to(mantissa, e - 1);
}

std::string format_two_digits(double u) {
    const double r = round_two_digits(u);
    if (!(r > 0) || !std::isfinite(r)) return r == 0 ? "0" : figure_text(r);
    const int e = leading_exponent(r);
    const int decimals = e >= 1 ? 0 : 1 - e;
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, r, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, ptr) : figure_text(r);
}

double resolution_of_text(std::string_view display) {
    size_t i = 0;
    while (i < display.size() && !(display[i] >= '0' && display[i] <= '9')) ++i;
    if (i == display.size()) return 0;
    while (i < display.size() && display[i] >= '0' && display[i] <= '9') ++i;
    if (i == display.size() || display[i] != '.') return 1;
    int decimals = 0;
    for (++i; i < display.size() && display[i] >= '0' && display[i] <= '9'; ++i) ++decimals;
    return detail::power_of_ten(-decimals);
}

}  // namespace unc
