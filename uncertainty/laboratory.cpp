// The laboratory settings file: the decision rule, the minimum TUR, the
// lab-wide contribution, and the sections other libraries read.
#include "uncertainty/parsing.h"
#include "uncertainty/uncertainty.h"

#include <algorithm>

namespace unc {

using detail::trim;

namespace {

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::optional<bool> yes_no(std::string_view v) {
    const std::string l = lower_ascii(v);
    if (l == "yes" || l == "true" || l == "1") return true;
    if (l == "no" || l == "false" || l == "0") return false;
    return std::nullopt;
}

bool plain_name(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

}  // namespace

SettingsParse parse_laboratory_settings(std::string_view bytes) {
    SettingsParse out;
    LaboratorySettings& s = out.settings;
    auto error = [&](int line, std::string message) { out.errors.push_back({line, std::move(message)}); };
    std::string section;
    std::map<std::string, int> seen;  // "section.key" -> line
    LabTerm term;
    bool term_given = false, term_named = false;

    const auto lines = detail::split_lines(bytes);
    for (size_t n = 0; n < lines.size(); ++n) {
        const int line = static_cast<int>(n) + 1;
        const std::string_view text = trim(lines[n]);
        if (text.empty() || text[0] == '#' || text[0] == ';') continue;
        if (text[0] == '[') {
            if (text.back() != ']') {
                error(line, "a section header ends with ]");
                section.clear();
                continue;
            }
            section = lower_ascii(trim(text.substr(1, text.size() - 2)));
            if (!plain_name(section)) {
                error(line, "a section name is made of letters, digits, _ and -");
                section.clear();
            }
            continue;
        }
        const size_t eq = text.find('=');
        if (eq == std::string_view::npos) {
            error(line, "expected key = value");
            continue;
        }
        const std::string key = lower_ascii(trim(text.substr(0, eq)));
        const std::string_view value = trim(text.substr(eq + 1));
        if (section.empty()) {
            error(line, "key outside a section ([decision], [uncertainty], ...)");
            continue;
        }
        if (!plain_name(key)) {
            error(line, "a key is made of letters, digits, _ and -");
            continue;
        }
        const std::string full = section + "." + key;
        if (const auto earlier = seen.find(full); earlier != seen.end()) {
            error(line, key + " is already given on line " + std::to_string(earlier->second));
            continue;
        }
        seen[full] = line;

        if (section == "decision") {
            if (key == "rule") {
                if (const auto r = rule_from_key(value)) s.rule = *r;
                else error(line, "unknown rule '" + std::string(value) + "' (simple, guarded, method6 or rss)");
            } else if (key == "minimum_tur") {
                const auto v = detail::number(value);
                if (v && *v > 0) s.minimum_tur = *v;
                else error(line, "minimum_tur is a number above 0");
            } else if (key == "pass_needs_minimum_tur") {
                if (const auto b = yes_no(value)) s.pass_needs_minimum_tur = *b;
                else error(line, "pass_needs_minimum_tur is yes or no");
            } else {
                error(line, "unknown key " + key + " in [decision] (rule, minimum_tur, pass_needs_minimum_tur)");
            }
        } else if (section == "uncertainty") {
            if (key == "rounding") {
                if (value == "nearest" || value == "up") s.rounding = value == "up" ? Rounding::up : Rounding::nearest;
                else error(line, "rounding is nearest or up");
            } else if (key == "term") {
                if (value.empty()) error(line, "term is the name of the lab-wide contribution");
                else {
                    term.name = std::string(value);
                    term_given = term_named = true;
                }
            } else if (key == "term_ppm" || key == "term_digits") {
                const auto v = detail::number(value);
                if (v && *v >= 0) {
                    (key == "term_ppm" ? term.ppm : term.digits) = *v;
                    term_given = true;
                } else {
                    error(line, key + " is a number at or above 0");
                }
            } else if (key == "term_distribution") {
                if (value == "rectangular" || value == "normal") {
                    term.distribution = value == "normal" ? Distribution::normal : Distribution::rectangular;
                    term_given = true;
                } else {
                    error(line, "term_distribution is rectangular or normal");
                }
            } else {
                error(line, "unknown key " + key +
                                " in [uncertainty] (rounding, term, term_ppm, term_digits, term_distribution)");
            }
        } else {
            s.other[full] = std::string(value);
        }
    }
    if (term_given && !term_named) error(0, "the lab-wide contribution has no name (term = ... in [uncertainty])");
    else if (term_named) s.term = term;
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
