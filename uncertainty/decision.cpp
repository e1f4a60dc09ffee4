// Decision rules: the acceptance limit of each rule, the zone of a reading
// and the risk taken by accepting it.
#include "uncertainty/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace unc {

double acceptance_simple(double t, double) { return t; }

double acceptance_guarded(double t, double u) { return t - u; }

double method6_multiplier(double tur) {
    if (std::isinf(tur)) return 0;
    const double m = 1.04 - std::exp(0.38 * std::log(tur) - 0.54);
    return std::max(0.0, m);
}

double acceptance_method6(double t, double u) {
    if (!(u > 0)) return t;
    return t - method6_multiplier(t / u) * u;
}

// T x sqrt(1 - 1/TUR^2) is sqrt(T^2 - U^2); nothing is accepted from TUR 1 down.
double acceptance_rss(double t, double u) {
    if (!(u > 0)) return t;
    return std::sqrt(std::max(0.0, t * t - u * u));
}

const std::array<RuleInfo, 4> rules = {{
    {Rule::simple, "simple", "simple acceptance", acceptance_simple},
    {Rule::guarded, "guarded", "guarded acceptance, w = U", acceptance_guarded},
    {Rule::method6, "method6", "TUR-dependent guard band (Z540.3 handbook, method 6)", acceptance_method6},
    {Rule::rss, "rss", "root-sum-square guard band", acceptance_rss},
}};

const RuleInfo& rule_info(Rule r) {
    for (const RuleInfo& i : rules)
        if (i.rule == r) return i;
    return rules[0];
}

std::optional<Rule> rule_from_key(std::string_view key) {
    for (const RuleInfo& i : rules)
        if (i.key == key) return i.rule;
    return std::nullopt;
}

std::string_view zone_name(Zone z) {
    switch (z) {
    case Zone::pass: return "pass";
    case Zone::conditional_pass: return "conditional pass";
    case Zone::conditional_fail: return "conditional fail";
    case Zone::fail: return "fail";
    }
    return "fail";
}

double probability_outside(double reading, double lower, double upper, double u) {
    if (!(u > 0)) return reading >= lower && reading <= upper ? 0.0 : 1.0;
    // Phi(z) = erfc(-z / sqrt 2) / 2, accurate in the tails.
    auto phi = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
    return std::min(1.0, phi((lower - reading) / u) + phi((reading - upper) / u));
}

bool pass_possible(double t, double expanded, double minimum_tur, bool pass_needs_minimum) {
    const double u = std::max(0.0, expanded);
    // Without an uncertainty nothing stands against a pass.
    if (!(u > 0)) return true;
    if (u >= t) return false;
    return !(pass_needs_minimum && t / u < minimum_tur);
}

Verdict decide(Rule rule, double reading, double lower, double upper, double expanded, double minimum_tur,
               bool pass_needs_minimum, double coverage) {
    Verdict v;
    const double t = (upper - lower) / 2;
    const double u = std::max(0.0, expanded);
    v.acceptance = rule_info(rule).acceptance(t, u);
    // Simple acceptance leaves the limits exactly where they are.
    v.guard = rule == Rule::simple ? 0.0 : std::max(0.0, t - v.acceptance);
    const double w = v.guard;
    if (reading >= lower && reading <= upper)
        v.zone = reading >= lower + w && reading <= upper - w ? Zone::pass : Zone::conditional_pass;
    else
        v.zone = reading >= lower - w && reading <= upper + w ? Zone::conditional_fail : Zone::fail;
    v.false_accept = probability_outside(reading, lower, upper, u / (coverage >= 1 ? coverage : coverage_k));
    const double tur = u > 0 ? t / u : std::numeric_limits<double>::infinity();
    v.low_tur = tur < minimum_tur;
    // U as large as the tolerance: the reading says nothing of conformity.
    if (v.zone == Zone::pass && !pass_possible(t, u, minimum_tur, pass_needs_minimum)) {
        v.zone = Zone::conditional_pass;
        v.pass_withheld = true;
    }
    return v;
}

Conformity conformity(std::span<const Zone> zones) {
    if (zones.empty()) return Conformity::undetermined;
    bool all_pass = true;
    for (Zone z : zones) {
        if (z == Zone::conditional_fail || z == Zone::fail) return Conformity::does_not_conform;
        if (z != Zone::pass) all_pass = false;
    }
    return all_pass ? Conformity::conforms : Conformity::undetermined;
}

}  // namespace unc
