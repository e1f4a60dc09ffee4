// The laboratory settings file: the decision rule, the minimum TUR, the
// lab-wide contribution, and the sections other libraries read.
#include "inifile/inifile.h"
#include "uncertainty/parsing.h"
#include "uncertainty/uncertainty.h"

namespace unc {

namespace {

// The settings as the lines give them; the lab-wide contribution is made of
// four keys and checked once they are all read.
struct Read {
    LaboratorySettings settings;
    LabTerm term;
    bool term_given = false, term_named = false;
};

std::string take_rule(const ini::Entry& e, Read& r) {
    const auto rule = rule_from_key(e.value);
    if (!rule) return "unknown rule '" + e.value + "' (simple, guarded, method6 or rss)";
    r.settings.rule = *rule;
    return {};
}

std::string take_minimum_tur(const ini::Entry& e, Read& r) {
    const auto v = detail::number(e.value);
    if (!v || *v <= 0) return "minimum_tur is a number above 0";
    r.settings.minimum_tur = *v;
    return {};
}

std::string take_pass_needs_minimum_tur(const ini::Entry& e, Read& r) {
    const int v = ini::detail::parse_yes_no(e.value);
    if (v < 0) return "pass_needs_minimum_tur is yes or no";
    r.settings.pass_needs_minimum_tur = v == 1;
    return {};
}

std::string take_rounding(const ini::Entry& e, Read& r) {
    if (e.value != "nearest" && e.value != "up") return "rounding is nearest or up";
    r.settings.rounding = e.value == "up" ? Rounding::up : Rounding::nearest;
    return {};
}

std::string take_term(const ini::Entry& e, Read& r) {
    if (e.value.empty()) return "term is the name of the lab-wide contribution";
    r.term.name = e.value;
    r.term_given = r.term_named = true;
    return {};
}

std::string take_term_number(const ini::Entry& e, Read& r) {
    const auto v = detail::number(e.value);
    if (!v || *v < 0) return e.name + " is a number at or above 0";
    (e.name == "term_ppm" ? r.term.ppm : r.term.digits) = *v;
    r.term_given = true;
    return {};
}

std::string take_term_distribution(const ini::Entry& e, Read& r) {
    if (e.value != "rectangular" && e.value != "normal") return "term_distribution is rectangular or normal";
    r.term.distribution = e.value == "normal" ? Distribution::normal : Distribution::rectangular;
    r.term_given = true;
    return {};
}

// How the bench confirms the leads before an output above 30 V (read by the
// procedures, kept with the other sections).
std::string take_high_voltage_confirmation(const ini::Entry& e, Read& r) {
    if (e.value != "every_point" && e.value != "once_per_set_up")
        return "high_voltage_confirmation is every_point or once_per_set_up";
    r.settings.other[e.section + "." + e.name] = e.value;
    return {};
}

std::string take_reliability_target(const ini::Entry& e, Read& r) {
    std::string v = e.value;
    if (!v.empty() && v.back() == '%') v = std::string(detail::trim(v.substr(0, v.size() - 1)));
    const auto t = detail::number(v);
    // 0.9 written for 90 % would aim at nothing: a target is at least half.
    if (!t || *t < 50 || *t >= 100) return "reliability_target is a percentage from 50 to below 100 (90 for 90 %)";
    r.settings.reliability_target = *t;
    return {};
}

// Sections this library does not read, for the libraries that do.
std::string keep_other(const ini::Entry& e, Read& r) {
    r.settings.other[e.section + "." + e.name] = e.value;
    return {};
}

// The keys of laboratory.ini. A key added here is read from the next
// procedure on (and written by encode_laboratory_settings).
const ini::Key<Read> kLaboratoryKeys[] = {
    // key                              check, and where the value goes   what is done when it is refused
    {"decision.rule", take_rule, "simple acceptance applies"},
    {"decision.minimum_tur", take_minimum_tur, "4 is used"},
    {"decision.pass_needs_minimum_tur", take_pass_needs_minimum_tur, "no is used"},
    {"uncertainty.rounding", take_rounding, "U is rounded to the nearest"},
    {"uncertainty.term", take_term, "no lab-wide contribution is added"},
    {"uncertainty.term_ppm", take_term_number, "0 is used"},
    {"uncertainty.term_digits", take_term_number, "0 is used"},
    {"uncertainty.term_distribution", take_term_distribution, "rectangular is used"},
    {"bench.high_voltage_confirmation", take_high_voltage_confirmation,
     "the confirmation is asked once per set-up of the leads"},
    {"intervals.reliability_target", take_reliability_target, "90 % is used"},
    {"*.*", keep_other, ""},
};

}  // namespace

SettingsParse parse_laboratory_settings(std::string_view bytes) {
    Read r;
    SettingsParse out;
    for (ini::Problem& p : ini::read(bytes, kLaboratoryKeys, r)) out.errors.push_back({p.line, std::move(p.message)});
    out.settings = std::move(r.settings);
    if (r.term_given && !r.term_named) out.errors.push_back({0, "the lab-wide contribution has no name (term = ... in [uncertainty])"});
    else if (r.term_named) out.settings.term = r.term;
    return out;
}

std::string encode_laboratory_settings(const LaboratorySettings& s) {
    std::string out = "[decision]\nrule = " + std::string(rule_info(s.rule).key) +
                      "\nminimum_tur = " + detail::shortest(s.minimum_tur) +
                      "\npass_needs_minimum_tur = " + (s.pass_needs_minimum_tur ? "yes" : "no") + "\n";
    out += "\n[uncertainty]\nrounding = " + std::string(rounding_key(s.rounding)) + "\n";
    if (s.term) {
        out += "term = " + s.term->name + "\nterm_ppm = " + detail::shortest(s.term->ppm) +
               "\nterm_digits = " + detail::shortest(s.term->digits) +
               "\nterm_distribution = " + std::string(distribution_name(s.term->distribution)) + "\n";
    }
    out += "\n[intervals]\nreliability_target = " + detail::shortest(s.reliability_target) + "\n";
    std::string section;
    for (const auto& [full, value] : s.other) {
        const size_t dot = full.find('.');
        const std::string sec = full.substr(0, dot);
        if (sec != section) {
            out += "\n[" + sec + "]\n";
            section = sec;
        }
        out += full.substr(dot + 1) + " = " + value + "\n";
    }
    return out;
}

}  // namespace unc
