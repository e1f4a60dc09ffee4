#include "inifile/inifile.h"

#include <charconv>
#include <cmath>
#include <map>

namespace ini {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool plain_name(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

bool control_character(std::string_view s) {
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f) return true;
    }
    return false;
}

// A row's key as section and name, in lower case.
std::pair<std::string, std::string> parts(std::string_view key) {
    const size_t dot = key.find('.');
    if (dot == std::string_view::npos) return {std::string(), lower(key)};
    return {lower(key.substr(0, dot)), lower(key.substr(dot + 1))};
}

std::string joined(const std::vector<std::string>& names, const char* before, const char* after) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + (before + n + after);
    return out;
}

}  // namespace

std::string describe(const Problem& p) {
    return p.line > 0 ? "line " + std::to_string(p.line) + ": " + p.message : p.message;
}

Lines split(std::string_view text) {
    Lines out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string section;
    bool section_refused = false;
    int number = 0;
    auto problem = [&](std::string message) { out.problems.push_back({number, std::move(message)}); };
    while (!text.empty()) {
        ++number;
        const size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trim(line);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (control_character(line)) {
            problem("a line holds a control character; it is ignored");
            continue;
        }
        if (line.front() == '[') {
            section_refused = true;
            if (line.back() != ']') {
                problem("a section header ends with ]; the lines up to the next section are ignored");
                continue;
            }
            const std::string_view name = trim(line.substr(1, line.size() - 2));
            if (!plain_name(name)) {
                problem("a section name is made of letters, digits, _ and -; the lines up to the next section are "
                        "ignored");
                continue;
            }
            section = lower(name);
            section_refused = false;
            continue;
        }
        if (section_refused) continue;  // said once, at its header
        const size_t eq = line.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : trim(line.substr(0, eq));
        if (key.empty()) {
            problem("expected key = value; the line is ignored");
            continue;
        }
        if (!plain_name(key)) {
            problem("a key is made of letters, digits, _ and -; the line is ignored");
            continue;
        }
        out.entries.push_back({number, section, lower(key), std::string(trim(line.substr(eq + 1)))});
    }
    return out;
}

std::vector<int> match(const std::vector<Entry>& entries, std::span<const Row> rows, std::vector<Problem>* problems) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<std::string> sections;  // named by a row, in the table's order
    bool plain_keys = false;            // rows outside any section
    for (const Row& r : rows) {
        keys.push_back(parts(r.key));
        const std::string& s = keys.back().first;
        if (s.empty()) plain_keys = true;
        else if (s != "*" && std::find(sections.begin(), sections.end(), s) == sections.end()) sections.push_back(s);
    }
    auto known_in = [&](const std::string& section) {
        std::vector<std::string> names;
        for (const auto& [s, n] : keys)
            if (s == section && n != "*") names.push_back(n);
        return names;
    };
    auto find = [&](const std::string& section, const std::string& name) {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i].first == section && keys[i].second == name) return static_cast<int>(i);
        return -1;
    };

    std::vector<int> to(entries.size(), -1);
    std::map<std::string, int> seen;  // "section.name" -> line
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const bool named_section =
            e.section.empty() || std::find(sections.begin(), sections.end(), e.section) != sections.end();
        int row = find(e.section, e.name);
        if (row < 0) row = find(e.section, "*");
        if (row < 0 && !named_section) row = find("*", "*");
        if (row < 0) {
            std::string why;
            if (e.section.empty() && !plain_keys)
                why = e.name + ": key outside a section (" + joined(sections, "[", "]") + ")";
            else if (!named_section)
                why = "unknown key " + e.name + " in [" + e.section + "]: no such section" +
                      (sections.empty() ? std::string() : " (" + joined(sections, "[", "]") + ")");
            else
                why = "unknown key " + e.name + (e.section.empty() ? "" : " in [" + e.section + "]") + " (" +
                      joined(known_in(e.section), "", "") + ")";
            problems->push_back({e.line, why + "; the line is ignored"});
            continue;
        }
        const std::string full = e.section.empty() ? e.name : e.section + "." + e.name;
        if (const auto earlier = seen.find(full); earlier != seen.end()) {
            problems->push_back({e.line, e.name + " is already given on line " + std::to_string(earlier->second) +
                                             "; this line is ignored"});
            continue;
        }
        seen[full] = e.line;
        to[i] = row;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].required) continue;
        const auto& [s, n] = keys[r];
        if (seen.count(s.empty() ? n : s + "." + n)) continue;
        std::string message = "no " + n + " line" + (s.empty() ? "" : " in [" + s + "]");
        if (!rows[r].instead.empty()) message += "; " + std::string(rows[r].instead);
        problems->push_back({0, message});
    }
    return to;
}

Problem refused(const Entry& entry, const std::string& why, std::string_view instead) {
    return {entry.line, instead.empty() ? why : why + "; " + std::string(instead)};
}

namespace detail {

bool parse_number(std::string_view s, double* v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+' || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+')) return false;
    const std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), *v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(*v);
}

bool parse_integer(std::string_view s, long long* v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    const std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), *v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string shortest(double v) {
    char t[32];
    const std::to_chars_result r = std::to_chars(t, t + sizeof t, v);
    return std::string(t, r.ptr);
}

int parse_yes_no(std::string_view s) {
    const std::string l = lower(s);
    for (const char* yes : {"yes", "true", "on", "1"})
        if (l == yes) return 1;
    for (const char* no : {"no", "false", "off", "0"})
        if (l == no) return 0;
    return -1;
}

}  // namespace detail

}  // namespace ini
