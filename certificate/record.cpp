// A run record (JSON) turned into a certificate: plain functions of the
// record's text and the laboratory settings.
#include "certificate/record.h"
#include "certificate/texts.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_util.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

namespace cert {

namespace {

using json = nlohmann::json;
using detail::Text;

constexpr int record_version = 2;

// ---------------------------------------------------------------- the record's figures
//
// A record is read with its numbers kept as they were written ("489.98",
// "0.0084"), so that what is copied from it keeps every digit: each number
// of the document is held as a binary value of its text (JSON text has no
// binary values of its own), read as a double where a value is wanted.

constexpr std::uint8_t figure_subtype = 0x46;

json figure(const std::string& text) {
    return json::binary(json::binary_t::container_type(text.begin(), text.end()), figure_subtype);
}
bool is_figure(const json& v) { return v.is_binary(); }
std::string figure_text(const json& v) {
    if (!v.is_binary()) return {};
    const auto& b = v.get_binary();
    return std::string(b.begin(), b.end());
}
std::optional<double> figure_value(const json& v) {
    if (!v.is_binary()) return std::nullopt;
    const std::string t = figure_text(v);
    double d = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Builds the document as nlohmann's own parser does, numbers as figures; the
// later of two equal keys stands.
class FigureKeeper {
public:
    bool null() { return put(nullptr); }
    bool boolean(bool b) { return put(b); }
    bool number_integer(std::int64_t v) { return put(figure(std::to_string(v))); }
    bool number_unsigned(std::uint64_t v) { return put(figure(std::to_string(v))); }
    bool number_float(double, const std::string& text) { return put(figure(text)); }
    bool string(std::string& s) { return put(std::move(s)); }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(json::object()); }
    bool key(std::string& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        failed_ = true;
        return false;
    }
    json result() && { return failed_ ? json(json::value_t::discarded) : std::move(root_); }

private:
    // Only the innermost open container grows: the pointers to those around it stay good.
    json* place(json v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return &top.back();
        }
        json& slot = top[key_];
        slot = std::move(v);
        return &slot;
    }
    bool put(json v) {
        place(std::move(v));
        return true;
    }
    bool open(json v) {
        open_.push_back(place(std::move(v)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }
    json root_;
    std::vector<json*> open_;
    std::string key_;
    bool failed_ = false;
};

json parsed(std::string_view text) {
    FigureKeeper keeper;
    const bool ok = json::sax_parse(text.begin(), text.end(), &keeper, json::input_format_t::json, true, false);
    if (!ok) return json(json::value_t::discarded);
    return std::move(keeper).result();
}

const json& member(const json& o, const char* key) {
    static const json none;
    if (!o.is_object()) return none;
    const auto i = o.find(key);
    return i == o.end() ? none : *i;
}
std::string text_of(const json& o, const char* key) {
    const json& v = member(o, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}
std::optional<double> number_of(const json& o, const char* key) { return figure_value(member(o, key)); }
std::string figure_of(const json& o, const char* key) { return figure_text(member(o, key)); }

std::string setting(const std::map<std::string, std::string>& s, const std::string& key) {
    const auto i = s.find(key);
    return i == s.end() ? std::string() : i->second;
}

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Letters without case, runs of blanks and commas as one blank.
std::string normalised(const std::string& s) {
    std::string out;
    bool blank = false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == ',') {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// %1, %2... of a text replaced by the arguments.
std::string fill(std::string t, const std::vector<std::string>& args) {
    for (size_t i = args.size(); i > 0; --i) {
        const std::string mark = "%" + std::to_string(i);
        for (size_t at = t.find(mark); at != std::string::npos; at = t.find(mark, at + args[i - 1].size()))
            t.replace(at, mark.size(), args[i - 1]);
    }
    return t;
}

bool valid(const Date& d) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return d.year >= 1900 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= days[d.month - 1] && !(d.month == 2 && d.day == 29 && (d.year % 4 != 0 || (d.year % 100 == 0 && d.year % 400 != 0)));
}

// The leading whole number of a text at `at`, moving past it.
std::optional<int> whole(const std::string& s, size_t& at) {
    size_t i = at;
    int v = 0, n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 6) v = v * 10 + (s[i++] - '0'), ++n;
    if (n == 0) return std::nullopt;
    at = i;
    return v;
}

// "2025-07-14", or day, month and year (month, day and year when not
// day_first) separated by / - or . ; a two-digit year is of this century.
std::optional<Date> date_of(const std::string& text, bool day_first) {
    const std::string s = trim(text);
    size_t at = 0;
    const auto a = whole(s, at);
    if (!a || at >= s.size()) return std::nullopt;
    const char sep = s[at];
    if (sep != '/' && sep != '-' && sep != '.') return std::nullopt;
    const size_t first_len = at;
    ++at;
    const auto b = whole(s, at);
    if (!b || at >= s.size() || s[at] != sep) return std::nullopt;
    ++at;
    const size_t third_at = at;
    const auto c = whole(s, at);
    if (!c || at != s.size()) return std::nullopt;
    Date d;
    if (first_len == 4) {
        d = {*a, *b, *c};
    } else {
        const int year = at - third_at == 2 ? 2000 + *c : *c;
        d = day_first ? Date{year, *b, *a} : Date{year, *a, *b};
    }
    if (!valid(d)) return std::nullopt;
    return d;
}

// An interval as the procedure information notes it: "12 mois", "1 an",
// "24 months", "2 years", "12" (months).
std::optional<int> months_of(const std::string& text) {
    const std::string s = normalised(text);
    size_t at = 0;
    const auto n = whole(s, at);
    if (!n || *n <= 0 || *n > 1200) return std::nullopt;
    const std::string unit = trim(s.substr(at));
    if (unit.empty() || unit == "m" || unit == "mois" || unit == "month" || unit == "months") return *n;
    if (unit == "an" || unit == "ans" || unit == "year" || unit == "years" || unit == "a" || unit == "y") return 12 * *n;
    return std::nullopt;
}

Date add_months(Date d, int months) {
    const int m = d.month - 1 + months;
    d.year += m / 12;
    d.month = m % 12 + 1;
    while (!valid(d) && d.day > 28) --d.day;
    return d;
}

// A figure and its +/- band in a free text ("23", "23,1 °C", "23 +/- 1",
// "46 ± 10 %"); what follows the figures may only be a unit.
struct Figures {
    double value = 0, band = 0;
};
std::optional<double> decimal_at(const std::string& s, size_t& at) {
    size_t i = at;
    std::string digits;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) digits += s[i++];
    bool any = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
            any = true;
        } else if ((c == '.' || c == ',') && !point) {
            digits += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!any) return std::nullopt;
    at = i;
    return std::strtod(digits.c_str(), nullptr);
}
std::optional<Figures> figures_of(const std::string& text) {
    const std::string s = trim(text);
    size_t at = 0;
    const auto v = decimal_at(s, at);
    if (!v) return std::nullopt;
    Figures f{*v, 0};
    auto skip_blanks = [&] {
        while (at < s.size() && s[at] == ' ') ++at;
    };
    skip_blanks();
    for (const char* pm : {"+/-", "+-", "\xC2\xB1"}) {
        const std::string mark = pm;
        if (s.compare(at, mark.size(), mark) == 0) {
            at += mark.size();
            skip_blanks();
            const auto b = decimal_at(s, at);
            if (!b || *b < 0) return std::nullopt;
            f.band = *b;
            break;
        }
    }
    for (size_t i = at; i < s.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    return f;
}

// Decimals of a reading text; -1 when it holds no number.
int decimals_of(const std::string& text) {
    const size_t digit = text.find_first_of("0123456789");
    if (digit == std::string::npos) return -1;
    const size_t dot = text.find('.', digit);
    if (dot == std::string::npos) return 0;
    int n = 0;
    for (size_t i = dot + 1; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) ++n;
    return n;
}

// The meter's unit names as a certificate prints them.
std::string unit_of(const std::string& u) {
    if (u == "Ohm") return "\xCE\xA9";
    if (u == "kOhm") return "k\xCE\xA9";
    if (u == "MOhm") return "M\xCE\xA9";
    return u;
}

// The decimals that print a limit as it was stored (at most 6).
int decimals_of_limit(double v) {
    for (int d = 0; d < 6; ++d) {
        const double scale = std::pow(10.0, d);
        if (std::fabs(std::round(v * scale) / scale - v) <= 1e-9 * std::max(1.0, std::fabs(v))) return d;
    }
    return 6;
}

// What the run's rule needs to know of a point beyond its own figures.
struct RunDecision {
    double minimum_tur = 4.0;
    bool pass_needs_minimum_tur = false;
    // Decimals of the meter's display by function and range, from every
    // reading of the run: an overload's limits are printed as its range's.
    std::map<std::string, int> decimals;
};

std::string range_key(const json& p) { return text_of(p, "function") + '\x1f' + trim(text_of(p, "range")); }

unc::Zone zone_named(const std::string& z) {
    if (z == "pass") return unc::Zone::pass;
    if (z == "conditional pass") return unc::Zone::conditional_pass;
    if (z == "conditional fail") return unc::Zone::conditional_fail;
    return unc::Zone::fail;
}

// The contributions of a point's budget as the record lists them; those it
// does not name are left out.
std::vector<unc::Contribution> budget_of(const json& list) {
    static const std::pair<const char*, unc::Source> sources[] = {
        {"reference standard", unc::Source::reference_standard},
        {"resolution", unc::Source::resolution},
        {"repeatability", unc::Source::repeatability},
        {"laboratory", unc::Source::laboratory},
    };
    std::vector<unc::Contribution> out;
    if (!list.is_array()) return out;
    for (const json& c : list) {
        const std::string source = text_of(c, "source");
        const auto s = std::find_if(std::begin(sources), std::end(sources),
                                    [&](const auto& e) { return source == e.first; });
        if (s == std::end(sources)) continue;
        unc::Contribution k;
        k.source = s->second;
        k.name = text_of(c, "name");
        k.distribution =
            text_of(c, "distribution") == "rectangular" ? unc::Distribution::rectangular : unc::Distribution::normal;
        k.figure = number_of(c, "figure").value_or(NAN);
        k.divisor = number_of(c, "divisor").value_or(NAN);
        k.standard = number_of(c, "standard_uncertainty").value_or(NAN);
        if (const auto nu = number_of(c, "degrees_of_freedom"); nu && *nu > 0) k.degrees_of_freedom = *nu;
        out.push_back(std::move(k));
    }
    return out;
}

// A point of a verification phase as the results table shows it; nothing
// for a point passed over (a function the meter lacks).
std::optional<Point> point_of(const json& p, int decimals_elsewhere, const RunDecision& run) {
    const std::string status = text_of(p, "status");
    if (status == "skipped") return std::nullopt;
    Point out;
    const std::string function = text_of(p, "function"), range = trim(text_of(p, "range"));
    const bool check = member(p, "line_test_stages").is_array() || function == "Test Line";
    out.function = check ? trim(text_of(p, "label")) : range.empty() ? function : function + " " + range;
    out.unit = unit_of(text_of(p, "unit"));
    out.nominal = number_of(p, "value").value_or(0);
    // The frequency the operator chose (the line test's is fixed).
    if (!check) out.frequency = number_of(p, "frequency").value_or(0);
    const json& limits = member(p, "limits");
    const bool has_limits = limits.is_array() && limits.size() == 2 && figure_value(limits[0]) && figure_value(limits[1]);
    out.limits_known = has_limits;
    if (has_limits) {
        out.lower = *figure_value(limits[0]);
        out.upper = *figure_value(limits[1]);
        out.recorded.lower = figure_text(limits[0]);
        out.recorded.upper = figure_text(limits[1]);
    }
    out.recorded.nominal = figure_of(p, "value");
    if (!check) out.recorded.frequency = figure_of(p, "frequency");
    // An overload or a point not measured shows no digits of its own: the
    // same point of the other phase, then its range, then its limits say how many.
    int decimals = decimals_of(text_of(p, "reading_text"));
    if (decimals < 0) decimals = decimals_elsewhere;
    if (decimals < 0)
        if (const auto d = run.decimals.find(range_key(p)); d != run.decimals.end()) decimals = d->second;
    if (decimals < 0 && has_limits) decimals = std::max(decimals_of_limit(out.lower), decimals_of_limit(out.upper));
    out.decimals = decimals >= 0 ? decimals : 2;
    out.check = check;
    if (status != "measured") return out;  // printed as not measured
    const std::string verdict = text_of(p, "verdict");
    if (check) {
        out.reading = 1.0;
        out.zone = verdict == "passed" ? unc::Zone::pass : unc::Zone::fail;
        return out;
    }
    // An overload has no figure: the tolerance's edge is not a reading.
    const auto reading = number_of(p, "reading");
    out.reading = reading ? *reading : std::nan("");
    if (reading) out.recorded.reading = figure_of(p, "reading");
    const json& u = member(p, "uncertainty");
    if (u.is_object()) {
        if (const auto expanded = number_of(u, "expanded")) {
            out.expanded = *expanded;
            out.recorded.expanded = figure_of(u, "expanded");
        }
        // An older record's U is k = 2 of infinite degrees of freedom.
        if (const auto k = number_of(u, "coverage_factor"); k && *k >= 1) {
            out.coverage = *k;
            out.recorded.coverage = figure_of(u, "coverage_factor");
        }
        if (const auto nu = number_of(u, "effective_degrees_of_freedom"); nu && *nu >= 1) {
            out.effective_dof = *nu;
            out.recorded.effective_dof = figure_of(u, "effective_degrees_of_freedom");
        }
        out.combined = number_of(u, "combined").value_or(NAN);
        out.budget = budget_of(member(u, "contributions"));
        out.tur = number_of(u, "tur").value_or(INFINITY);
        if (is_figure(member(u, "tur"))) out.recorded.tur = figure_of(u, "tur");
        out.zone = zone_named(text_of(u, "zone"));
        out.low_tur = member(u, "low_tur").is_boolean() && member(u, "low_tur").get<bool>();
        out.pass_withheld = member(u, "pass_withheld").is_boolean() && member(u, "pass_withheld").get<bool>();
        out.false_accept = number_of(u, "false_accept_probability").value_or(NAN);
        // A record of a program that still passed points at TUR 1 and below
        // states no such pass on a certificate either.
        if (out.zone == unc::Zone::pass && out.expanded &&
            !unc::pass_possible((out.upper - out.lower) / 2, *out.expanded, run.minimum_tur,
                                run.pass_needs_minimum_tur)) {
            out.zone = unc::Zone::conditional_pass;
            out.pass_withheld = true;
        }
    } else {
        out.zone = verdict == "out of tolerance" ? unc::Zone::fail : unc::Zone::pass;
    }
    return out;
}

// Decimals of each point of a phase, by index.
std::vector<int> decimals_by_index(const json& phase) {
    std::vector<int> d;
    for (const json& p : member(phase, "points")) d.push_back(decimals_of(text_of(p, "reading_text")));
    return d;
}

std::vector<Point> points_of(const json& phase, const std::vector<int>& other, const RunDecision& run) {
    std::vector<Point> out;
    size_t i = 0;
    for (const json& p : member(phase, "points")) {
        const int elsewhere = i < other.size() ? other[i] : -1;
        if (auto pt = point_of(p, elsewhere, run)) out.push_back(std::move(*pt));
        ++i;
    }
    return out;
}

RunDecision run_decision(const json& r) {
    RunDecision d;
    const json& decision = member(r, "decision");
    d.minimum_tur = number_of(decision, "minimum_tur").value_or(4.0);
    d.pass_needs_minimum_tur =
        member(decision, "pass_needs_minimum_tur").is_boolean() && member(decision, "pass_needs_minimum_tur").get<bool>();
    for (const json& phase : member(r, "verifications"))
        for (const json& p : member(phase, "points"))
            if (const int n = decimals_of(text_of(p, "reading_text")); n >= 0) d.decimals.emplace(range_key(p), n);
    return d;
}

// Yes and no as a laboratory writes them.
bool yes(const std::string& v) {
    const std::string n = normalised(v);
    return n == "yes" || n == "true" || n == "1" || n == "oui";
}

bool measured_any(const json& phase) {
    for (const json& p : member(phase, "points"))
        if (text_of(p, "status") == "measured") return true;
    return false;
}

// The phases a certificate shows: the item as found (the first verification,
// or the only one) and as left (the second verification of a combined run).
struct Phases {
    const json* before = nullptr;
    const json* after = nullptr;
    bool measured() const { return (before && measured_any(*before)) || (after && measured_any(*after)); }
};
Phases phases_of(const json& r) {
    Phases p;
    for (const json& phase : member(r, "verifications")) {
        if (text_of(phase, "phase") == "second verification") {
            if (!p.after) p.after = &phase;
        } else if (!p.before) {
            p.before = &phase;
        }
    }
    if (!p.before) std::swap(p.before, p.after);
    return p;
}

// The reference instruments of the procedure information, completed by the
// laboratory's register of standards.
std::vector<Standard> standards_of(const json& information, const std::map<std::string, std::string>& lab,
                                   bool day_first) {
    struct Entry {
        std::string model, serial, description, certificate, due;
    };
    std::map<std::string, Entry> register_;
    for (const auto& [key, value] : lab) {
        const size_t dot = key.find('.');
        const std::string section = key.substr(0, dot);
        if (section.rfind("standard", 0) != 0 || dot == std::string::npos) continue;
        Entry& e = register_[section];
        const std::string k = key.substr(dot + 1);
        if (k == "model") e.model = value;
        else if (k == "serial") e.serial = value;
        else if (k == "description") e.description = value;
        else if (k == "certificate") e.certificate = value;
        else if (k == "due") e.due = value;
    }
    std::vector<Standard> out;
    for (const json& i : member(information, "instruments")) {
        Standard s;
        s.model = trim(text_of(i, "type"));
        s.serial = trim(text_of(i, "number"));
        if (s.model.empty()) continue;
        const Entry* found = nullptr;
        for (const auto& [section, e] : register_)
            if (normalised(e.model) == normalised(s.model) && (e.serial.empty() || normalised(e.serial) == normalised(s.serial)))
                if (!found || (found->serial.empty() && !e.serial.empty())) found = &e;
        if (found) {
            s.description = found->description;
            s.certificate = found->certificate;
            if (const auto d = date_of(found->due, true)) s.due = *d;
        }
        // Due from the date of its last calibration and its interval, when the register has none.
        if (s.due.year == 0) {
            const auto on = date_of(text_of(i, "adjusted_on"), day_first);
            const auto months = months_of(text_of(i, "interval"));
            if (on && months) s.due = add_months(*on, *months);
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Date part of an ISO time.
std::optional<Date> iso_date(const std::string& t) {
    if (t.size() < 10) return std::nullopt;
    return date_of(t.substr(0, 10), true);
}

std::optional<std::string> checked(const json& r) {
    if (!r.is_object()) return "the record is not a JSON object";
    if (text_of(r, "format") != "qxtorv2-run-record") return "the file is not a run record";
    const auto v = number_of(r, "format_version");
    if (!v || *v != record_version)
        return "run record format version " + (v ? std::to_string(static_cast<long long>(*v)) : std::string("?")) +
               " is not the one this program reads (" + std::to_string(record_version) + ")";
    return std::nullopt;
}


Language language_of(const json& r) { return text_of(r, "language") == "fr" ? Language::french : Language::english; }

}  // namespace

Language record_language(std::string_view record_json) {
    // Only the top level's "language" is kept: the points are read past, not built.
    const json::parser_callback_t top_language = [](int depth, json::parse_event_t event, json& value) {
        if (event == json::parse_event_t::key) return depth > 1 || value == "language";
        return depth <= 1 || event == json::parse_event_t::object_end || event == json::parse_event_t::array_end;
    };
    return language_of(json::parse(record_json.begin(), record_json.end(), top_language, false));
}

std::optional<std::string> record_not_certifiable(std::string_view record_json) {
    const json r = parsed(record_json);
    if (r.is_discarded()) return "the record is not valid JSON";
    if (auto e = checked(r)) return e;
    const json& phases = member(r, "verifications");
    if (!phases.is_array() || phases.empty()) return "the run verified nothing";
    for (const json& p : phases) {
        const json& completed = member(p, "completed");
        if (!completed.is_boolean() || !completed.get<bool>()) return "a verification of the run was not completed";
    }
    if (!phases_of(r).measured()) return "no point was measured";
    if (!member(r, "statements").is_array() || member(r, "statements").empty()) return "no statement was confirmed";
    return std::nullopt;
}

namespace {

FromRecord certificate_of(const json& r, const std::map<std::string, std::string>& lab, Language language, Date issue) {
    FromRecord out;
    if (r.is_discarded()) {
        out.error = "the record is not valid JSON";
        return out;
    }
    if (auto e = checked(r)) {
        out.error = *e;
        return out;
    }
    const Phases phases = phases_of(r);
    const json* before = phases.before;
    const json* after = phases.after;
    if (!phases.measured()) {
        out.error = "the run verified nothing";
        return out;
    }
    const auto t = [language](Text k) { return std::string(detail::text(k, language)); };
    const json& info = member(r, "information");
    const json& meter = member(r, "meter");
    const json& decision = member(r, "decision");
    const bool day_first = text_of(r, "language") == "fr";

    Certificate c;
    c.laboratory = laboratory_from_settings(lab);
    if (c.laboratory.name.empty()) {
        c.laboratory.name = trim(text_of(info, "calibration_center"));
        for (const char* k : {"department", "town"})
            if (const std::string v = trim(text_of(info, k)); !v.empty()) c.laboratory.address.push_back(v);
    }
    const std::string run_id = text_of(r, "run_id");
    const std::string started = text_of(r, "started");
    const auto run_date = iso_date(started);
    c.run_id = run_id;
    // A run that went past midnight ends on another day.
    if (const auto end = iso_date(text_of(r, "ended")); end && run_date &&
        std::tie(end->year, end->month, end->day) > std::tie(run_date->year, run_date->month, run_date->day))
        c.calibration_end = *end;
    c.budget_page = yes(setting(lab, "certificate.budget_page"));
    std::string id8 = run_id.substr(0, std::min<size_t>(8, run_id.size()));
    for (char& ch : id8) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    char day[16] = "";
    if (run_date) std::snprintf(day, sizeof day, "%04d%02d%02d", run_date->year, run_date->month, run_date->day);
    c.number = setting(lab, "certificate.number_prefix") + day + (id8.empty() ? "" : "-" + id8);

    c.customer.name = trim(text_of(info, "customer"));
    // Where: what the procedure information says of this run, else the laboratory's own place.
    for (const char* k : {"calibration_center", "department", "town"})
        if (const std::string v = trim(text_of(info, k)); !v.empty()) c.location += (c.location.empty() ? "" : ", ") + v;
    if (c.location.empty()) c.location = trim(setting(lab, "certificate.location"));
    if (const auto k = lab.find("certificate.conditions"); k != lab.end()) {
        const std::string v = normalised(k->second);
        c.temperature_required = v.find("temperature") != std::string::npos;
        c.humidity_required = v.find("humidity") != std::string::npos;
    }
    c.customer.file_number = trim(text_of(info, "file_number"));
    c.item.manufacturer = setting(lab, "certificate.manufacturer");
    c.item.model = text_of(meter, "model");
    c.item.serial = trim(text_of(meter, "serial_number"));
    if (run_date) c.calibration_date = *run_date;
    c.issue_date = issue;

    const std::string temperature = trim(text_of(info, "temperature"));
    if (const auto f = figures_of(temperature)) {
        c.conditions.temperature = f->value;
        c.conditions.temperature_u = f->band;
    } else {
        c.conditions.temperature_as_given = temperature.empty() ? "—" : temperature;
    }
    const std::string humidity = trim(text_of(info, "humidity"));
    if (const auto f = figures_of(humidity)) {
        c.conditions.humidity = f->value;
        c.conditions.humidity_u = f->band;
    } else {
        c.conditions.humidity_as_given = humidity.empty() ? "—" : humidity;
    }

    const bool combined = text_of(r, "procedure") == "verification and adjustment";
    const std::string procedure = t(combined ? Text::procedure_combined : Text::procedure_verification);
    c.method = setting(lab, "certificate.method");
    if (c.method.empty()) c.method = fill(t(combined ? Text::method_combined : Text::method_verification), {procedure});

    const RunDecision run = run_decision(r);
    const std::vector<int> before_decimals = decimals_by_index(*before);
    const std::vector<int> after_decimals = after ? decimals_by_index(*after) : std::vector<int>{};
    c.before = points_of(*before, after_decimals, run);
    if (after) c.after = points_of(*after, before_decimals, run);
    for (const json& row : member(member(r, "adjustment"), "rows"))
        c.adjusted = c.adjusted || text_of(row, "result") == "adjusted";

    const auto rule = unc::rule_from_key(text_of(decision, "rule"));
    c.rule = rule.value_or(unc::Rule::simple);
    c.minimum_tur = run.minimum_tur;
    c.pass_needs_minimum_tur = run.pass_needs_minimum_tur;
    c.rounding = text_of(decision, "rounding") == "up" ? unc::Rounding::up : unc::Rounding::nearest;
    c.laboratory_term = text_of(member(decision, "laboratory_term"), "name");
    c.standards = standards_of(info, lab, day_first);

    c.authorised_by = setting(lab, "certificate.authorised_by");
    if (c.authorised_by.empty()) c.authorised_by = trim(text_of(info, "operator"));
    c.authorised_role = setting(lab, "certificate.authorised_role");

    std::vector<std::string> remarks;
    if (const std::string comments = trim(text_of(info, "comments")); !comments.empty()) remarks.push_back(comments);
    for (const json& o : member(r, "standard_overrides"))
        remarks.push_back(fill(t(Text::standard_override), {text_of(o, "model"), text_of(o, "serial"),
                                                             text_of(o, "due"), text_of(o, "by"), text_of(o, "reason")}));
    for (const std::string& s : remarks) c.remarks += (c.remarks.empty() ? "" : "\n") + s;
    out.certificate = std::move(c);
    return out;
}

}  // namespace

FromRecord certificate_from_record(std::string_view record_json, const std::map<std::string, std::string>& lab,
                                   Language language, Date issue) {
    return certificate_of(parsed(record_json), lab, language, issue);
}

bool drafts_allowed(const std::map<std::string, std::string>& lab) { return yes(setting(lab, "certificate.drafts")); }

Issued issue_record_certificate(std::string_view record_json, const std::map<std::string, std::string>& lab,
                                std::optional<Language> language, Date issue, const std::string& pdf_path,
                                bool replace) {
    Issued out;
    // Read once: a run's record is a few hundred kilobytes.
    const json r = parsed(record_json);
    const Language lang = language.value_or(language_of(r));
    FromRecord f = certificate_of(r, lab, lang, issue);
    if (!f.certificate) {
        out.error = f.error;
        return out;
    }
    out.number = f.certificate->number;
    const std::vector<Missing> missing = missing_elements(*f.certificate);
    for (const Missing& m : missing) out.missing.push_back(describe(m, *f.certificate, Language::english));
    if (!missing.empty()) {
        if (!drafts_allowed(lab)) {
            out.error = "the certificate lacks " + describe(missing, *f.certificate, Language::english) +
                        "; the laboratory's settings allow no draft ([certificate] drafts = yes)";
            return out;
        }
        f.certificate->draft = true;
        out.draft = true;
    }

    const Rendered rendered = render_certificate(*f.certificate, lang);
    if (rendered.pdf.isEmpty()) {
        out.error = rendered.error;
        return out;
    }
    const std::string bytes(rendered.pdf.constData(), static_cast<size_t>(rendered.pdf.size()));
    const int written = replace ? rt_ecrire_fichier(pdf_path, bytes, RT_ECRITURE_BINAIRE)
                                : rt_ecrire_fichier_nouveau(pdf_path, bytes, RT_ECRITURE_BINAIRE);
    if (written == RT_FICHIER_EXISTE) {
        out.error = pdf_path + " exists already";
        return out;
    }
    if (written != 0) {
        out.error = "the certificate could not be written to " + pdf_path;
        return out;
    }
    out.written = true;
    out.pages = rendered.pages;
    // A draft is never signed.
    if (out.draft) return out;
    out.signature = sign_certificate(pdf_path, signature_from_settings(lab), &out.signature_error);
    if (out.signature == SignOutcome::not_configured) out.signature_error.clear();
    return out;
}

std::optional<std::map<std::string, std::string>> laboratory_sections(const std::string& path, bool required,
                                                                      std::vector<std::string>* problems) {
    std::string bytes;
    if (!rt_lire_fichier(path, &bytes)) {
        if (required || rt_file_exists(path)) {
            if (problems) problems->push_back(path + " cannot be read");
            return std::nullopt;
        }
        return std::map<std::string, std::string>{};
    }
    unc::SettingsParse p = unc::parse_laboratory_settings(bytes);
    if (problems)
        for (const unc::FileError& e : p.errors) problems->push_back(path + ": " + unc::describe(e));
    return std::move(p.settings.other);
}

}  // namespace cert
