// What a certificate must state, what it states of conformity and of the
// risk taken by its passes.
#include "certificate/certificate.h"
#include "certificate/texts.h"

#include <cmath>
#include <cstdio>

namespace cert {

namespace {

using detail::Text;

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A field left blank, or filled with a dash to say nothing was noted.
bool blank(const std::string& s) {
    const std::string t = trimmed(s);
    return t.empty() || t == "-" || t == "--" || t == "\xE2\x80\x94" || t == "?";
}

std::string fill(std::string t, const std::string& a, const std::string& b = {}) {
    for (const auto& [mark, value] : {std::pair<std::string, const std::string&>{"%1", a}, {"%2", b}})
        if (const size_t at = t.find(mark); at != std::string::npos) t.replace(at, mark.size(), value);
    return t;
}

}  // namespace

unc::Conformity certificate_conformity(const Certificate& c) {
    std::vector<unc::Zone> zones;
    for (const Point& p : c.after.empty() ? c.before : c.after)
        if (p.reading) zones.push_back(p.zone);
    return unc::conformity(zones);
}

bool student_coverage(const Point& p) {
    return !p.check && p.reading && p.expanded && (std::isfinite(p.effective_dof) || p.coverage != unc::coverage_k);
}

std::string zone_name(unc::Zone zone, Language language) { return detail::zone_text(zone, language); }

namespace {

Text statement_of(const Certificate& c) {
    switch (certificate_conformity(c)) {
    case unc::Conformity::conforms: return Text::conforms;
    case unc::Conformity::does_not_conform: return Text::does_not_conform;
    case unc::Conformity::undetermined: break;
    }
    for (const Point& p : c.after.empty() ? c.before : c.after)
        if (p.reading) return Text::undetermined;
    return Text::no_results;
}

std::string uncertainty_of(const Certificate& c, Language language) {
    bool student = false;
    for (const auto* list : {&c.before, &c.after})
        for (const Point& p : *list) student = student || student_coverage(p);
    std::string u = detail::text(student ? Text::uncertainty_student : Text::uncertainty, language);
    if (!c.laboratory_term.empty()) u += " " + fill(detail::text(Text::uncertainty_term, language), c.laboratory_term);
    u += " ";
    u += detail::text(c.rounding == unc::Rounding::up ? Text::rounded_up : Text::rounded_nearest, language);
    return u;
}

}  // namespace

std::string passage(Passage p, const Certificate& c, Language language) {
    switch (p) {
    case Passage::results_before: return detail::text(Text::results_before, language);
    case Passage::results_after: return detail::text(Text::results_after, language);
    case Passage::results_single: return detail::text(Text::results_single, language);
    case Passage::traceability: return detail::text(Text::traceability, language);
    case Passage::rule: return detail::rule_text(c.rule, language);
    case Passage::statement: return detail::text(statement_of(c), language);
    case Passage::uncertainty: return uncertainty_of(c, language);
    case Passage::withheld: {
        // The minimum as the certificate prints it: 4, 2.5 (2,5 in French).
        char minimum[32];
        std::snprintf(minimum, sizeof minimum, "%.*f", c.minimum_tur == std::floor(c.minimum_tur) ? 0 : 1,
                      c.minimum_tur);
        if (language == Language::french)
            for (char* ch = minimum; *ch; ++ch)
                if (*ch == '.') *ch = ',';
        return fill(detail::text(Text::withheld_note, language),
                    c.pass_needs_minimum_tur ? fill(detail::text(Text::withheld_minimum, language), minimum) : "");
    }
    case Passage::not_measured: return detail::text(Text::not_measured, language);
    case Passage::relate_only: return detail::text(Text::relate_only, language);
    }
    return {};
}

std::optional<LargestRisk> largest_false_accept(const Certificate& c) {
    std::optional<LargestRisk> out;
    for (const auto* list : {&c.before, &c.after})
        for (const Point& p : *list) {
            if (p.check || !p.reading || std::isnan(*p.reading) || p.zone != unc::Zone::pass || !p.expanded ||
                !std::isfinite(p.false_accept))
                continue;
            if (!out || p.false_accept > out->probability) out = LargestRisk{p.false_accept, &p};
        }
    return out;
}

std::vector<Missing> missing_elements(const Certificate& c) {
    using W = Missing::What;
    std::vector<Missing> out;
    if (blank(c.customer.name)) out.push_back({W::customer});
    if (blank(c.location)) out.push_back({W::location});
    // Figures are a statement; a text is one unless it says nothing.
    if (c.temperature_required && !c.conditions.temperature_as_given.empty() &&
        blank(c.conditions.temperature_as_given))
        out.push_back({W::temperature});
    if (c.humidity_required && !c.conditions.humidity_as_given.empty() && blank(c.conditions.humidity_as_given))
        out.push_back({W::humidity});
    if (c.standards.empty()) out.push_back({W::standards});
    for (size_t i = 0; i < c.standards.size(); ++i) {
        const int n = static_cast<int>(i);
        if (blank(c.standards[i].certificate)) out.push_back({W::standard_certificate, n});
        if (c.standards[i].due.year == 0) out.push_back({W::standard_due, n});
    }
    return out;
}

std::string describe(const Missing& m, const Certificate& c, Language language) {
    using W = Missing::What;
    const auto t = [language](Text k) { return std::string(detail::text(k, language)); };
    auto standard = [&](Text k) {
        const bool known = m.standard >= 0 && static_cast<size_t>(m.standard) < c.standards.size();
        const std::string model = known ? trimmed(c.standards[static_cast<size_t>(m.standard)].model) : std::string();
        return fill(t(k), std::to_string(m.standard + 1), model.empty() ? "\xE2\x80\x94" : model);
    };
    switch (m.what) {
    case W::customer: return t(Text::missing_customer);
    case W::location: return t(Text::missing_location);
    case W::temperature: return t(Text::missing_temperature);
    case W::humidity: return t(Text::missing_humidity);
    case W::standards: return t(Text::missing_standards);
    case W::standard_certificate: return standard(Text::missing_standard_certificate);
    case W::standard_due: return standard(Text::missing_standard_due);
    }
    return {};
}

std::string describe(const std::vector<Missing>& missing, const Certificate& c, Language language) {
    const char* const between = language == Language::french ? " ; " : "; ";
    std::string out;
    for (const Missing& m : missing) out += (out.empty() ? "" : between) + describe(m, c, language);
    return out;
}

}  // namespace cert
