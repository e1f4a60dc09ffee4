// Reverse traceability's plain functions: the error as written, its value at
// a point, a point judged again.
#include "records/traceability.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace records {

namespace {

std::string_view trimmed(std::string_view t) {
    const auto a = t.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    return t.substr(a, t.find_last_not_of(" \t") - a + 1);
}

// A number at the start of a text (an optional sign, digits, a point, an
// exponent), whatever the locale; the rest after it.
std::optional<double> leading_number(std::string_view t, std::string_view* rest) {
    bool minus = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        minus = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.')) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    *rest = t.substr(static_cast<size_t>(r.ptr - t.data()));
    return minus ? -v : v;
}

struct Base {
    const char* written;
    const char* si;
    double factor;
};
// The units of the readings and of an error; the prefixes they may take.
const Base kBases[] = {
    {"V", "V", 1},        {"A", "A", 1},        {"Ohm", "Ohm", 1},   {"ohm", "Ohm", 1},
    {"\xCE\xA9", "Ohm", 1}, {"F", "F", 1},      {"Hz", "Hz", 1},     {"\xC2\xB0" "C", "\xC2\xB0" "C", 1},
    {"C", "\xC2\xB0" "C", 1}, {"\xC2\xB0" "F", "\xC2\xB0" "C", 5.0 / 9.0},
};
const std::pair<const char*, double> kPrefixes[] = {
    {"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6}, {"\xC2\xB5", 1e-6}, {"\xCE\xBC", 1e-6},
    {"m", 1e-3},  {"k", 1e3},  {"M", 1e6},  {"G", 1e9},
};

std::optional<UnitScale> base_of(std::string_view u) {
    for (const Base& b : kBases)
        if (u == b.written) return UnitScale{b.si, b.factor};
    return std::nullopt;
}

bool same_text_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<UnitScale> unit_scale(std::string_view unit) {
    unit = trimmed(unit);
    if (const auto b = base_of(unit)) return b;
    for (const auto& [p, f] : kPrefixes) {
        const std::string_view prefix(p);
        if (unit.size() <= prefix.size() || unit.substr(0, prefix.size()) != prefix) continue;
        if (auto b = base_of(unit.substr(prefix.size()))) {
            b->factor *= f;
            return b;
        }
    }
    return std::nullopt;
}

StandardErrorParse parse_standard_error(std::string_view text) {
    StandardErrorParse out;
    const std::string_view t = trimmed(text);
    std::string_view rest;
    const auto n = leading_number(t, &rest);
    if (!n) {
        out.problem = "an error is a number with ppm, % or its unit (300ppm, -0.03%, 30uV)";
        return out;
    }
    rest = trimmed(rest);
    StandardError e;
    e.text = std::string(t);
    if (same_text_ignoring_case(rest, "ppm") || rest == "%") {
        e.relative = true;
        e.ppm = rest == "%" ? *n * 1e4 : *n;
    } else if (rest.empty()) {
        out.problem = "an error needs ppm, % or its unit after the number (300ppm, 30uV)";
        return out;
    } else if (const auto u = unit_scale(rest)) {
        e.relative = false;
        e.value = *n * u->factor;
        e.unit = u->si;
    } else {
        out.problem = "\"" + std::string(rest) + "\" is not ppm, % or a unit of V, A, Ohm, F, Hz or \xC2\xB0" "C";
        return out;
    }
    out.error = e;
    return out;
}

std::optional<double> error_at_point(const StandardError& e, double value, std::string_view unit) {
    if (e.relative) return e.ppm * value / 1e6;
    const auto u = unit_scale(unit);
    if (!u || u->si != e.unit) return std::nullopt;
    return e.value / u->factor;
}

unc::Zone judge(const RunRule& rule, double reading, double lower, double upper, double expanded) {
    return unc::decide(rule.rule, reading, lower, upper, expanded, rule.minimum_tur, rule.pass_needs_minimum_tur).zone;
}

Rejudged rejudge(const RunRule& rule, double reading, double lower, double upper, double expanded, double error) {
    Rejudged r;
    r.reading = reading + error;
    r.expanded = unc::round_two_digits(std::max(0.0, expanded) + std::fabs(error), rule.rounding);
    r.zone = judge(rule, r.reading, lower, upper, r.expanded);
    return r;
}

std::optional<unc::Zone> zone_of_name(std::string_view name) {
    for (const unc::Zone z : {unc::Zone::pass, unc::Zone::conditional_pass, unc::Zone::conditional_fail, unc::Zone::fail})
        if (unc::zone_name(z) == name) return z;
    return std::nullopt;
}

}  // namespace records
