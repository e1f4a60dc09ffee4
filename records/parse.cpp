// Plain parsers of the records library: locations, intervals, serial numbers.
#include "records/records.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace records {

namespace {

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string trim(std::string_view s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const auto b = s.find_last_not_of(" \t");
    return std::string(s.substr(a, b - a + 1));
}

// Percent-decoding of a URI part; false on a bad escape.
bool decode(std::string_view s, std::string* out) {
    out->clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            *out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        int v = 0;
        const auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
        if (r.ec != std::errc() || r.ptr != s.data() + i + 3) return false;
        *out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

// Units of an interval, in the program's languages.
struct IntervalUnit {
    const char* word;
    int months, days;
};
constexpr IntervalUnit kUnits[] = {
    {"d", 0, 1},        {"day", 0, 1},      {"days", 0, 1},     {"j", 0, 1},          {"jour", 0, 1},
    {"jours", 0, 1},    {"tag", 0, 1},      {"tage", 0, 1},     {"dia", 0, 1},        {"dias", 0, 1},
    {"w", 0, 7},        {"week", 0, 7},     {"weeks", 0, 7},    {"semaine", 0, 7},    {"semaines", 0, 7},
    {"woche", 0, 7},    {"wochen", 0, 7},   {"semana", 0, 7},   {"semanas", 0, 7},    {"m", 1, 0},
    {"mo", 1, 0},       {"month", 1, 0},    {"months", 1, 0},   {"mois", 1, 0},       {"monat", 1, 0},
    {"monate", 1, 0},   {"mes", 1, 0},      {"meses", 1, 0},    {"y", 12, 0},         {"yr", 12, 0},
    {"year", 12, 0},    {"years", 12, 0},   {"a", 12, 0},       {"an", 12, 0},        {"ans", 12, 0},
    {"annee", 12, 0},   {"annees", 12, 0},  {"jahr", 12, 0},    {"jahre", 12, 0},     {"ano", 12, 0},
    {"anos", 12, 0},
};

}  // namespace

LocationParse parse_location(std::string_view text) {
    LocationParse r;
    const std::string t = trim(text);
    if (starts_with(t, "sqlite:")) {
        std::string path = t.substr(7);
        if (starts_with(path, "//")) path = path.substr(2);  // sqlite:///abs/path
        if (path.empty()) {
            r.error = "sqlite: needs the path of the database file (sqlite:PATH)";
            return r;
        }
        Location l;
        l.kind = Location::Kind::sqlite;
        l.path = path;
        r.location = l;
        return r;
    }
    std::string_view rest;
    if (starts_with(t, "postgresql://")) rest = std::string_view(t).substr(13);
    else if (starts_with(t, "postgres://")) rest = std::string_view(t).substr(11);
    else {
        r.error = "a records location begins with sqlite: or postgresql:// (\"" + t + "\")";
        return r;
    }
    Location l;
    l.kind = Location::Kind::postgresql;
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos || slash + 1 >= rest.size()) {
        r.error = "postgresql://USER@HOST:PORT/DB needs the database name after the /";
        return r;
    }
    if (rest.find('?') != std::string_view::npos) {
        r.error = "postgresql:// locations take no parameters after ?";
        return r;
    }
    std::string_view authority = rest.substr(0, slash);
    if (!decode(rest.substr(slash + 1), &l.database) || l.database.empty()) {
        r.error = "the database name is not valid";
        return r;
    }
    const auto at = authority.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view user = authority.substr(0, at);
        if (user.find(':') != std::string_view::npos) {
            r.error = "no password in a records location: put it in the PostgreSQL password file "
                      "(~/.pgpass or PGPASSFILE) or in PGPASSWORD";
            return r;
        }
        if (!decode(user, &l.user)) {
            r.error = "the user name is not valid";
            return r;
        }
        authority = authority.substr(at + 1);
    }
    std::string_view host = authority;
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) {
            r.error = "an IPv6 host is written [ADDRESS]";
            return r;
        }
        l.host = std::string(host.substr(1, close - 1));
        host = host.substr(close + 1);
        if (!host.empty() && host.front() != ':') {
            r.error = "a port follows the host after a colon";
            return r;
        }
    } else {
        const auto colon = host.find(':');
        l.host = std::string(host.substr(0, colon));
        host = colon == std::string_view::npos ? std::string_view() : host.substr(colon);
    }
    if (!host.empty()) {
        const std::string_view p = host.substr(1);
        int port = 0;
        const auto e = std::from_chars(p.data(), p.data() + p.size(), port);
        if (p.empty() || e.ec != std::errc() || e.ptr != p.data() + p.size() || port < 1 || port > 65535) {
            r.error = "the port is a number from 1 to 65535";
            return r;
        }
        l.port = port;
    }
    if (l.host.empty()) l.host = "localhost";
    r.location = l;
    return r;
}

std::string describe(const Location& l) {
    if (l.kind == Location::Kind::sqlite) return "sqlite:" + l.path;
    return "postgresql://" + (l.user.empty() ? std::string() : l.user + "@") + l.host + ":" + std::to_string(l.port) +
           "/" + l.database;
}

std::optional<Interval> parse_interval(std::string_view text) {
    // Accents of the French words taken out first.
    QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toLower();
    q.replace(QChar(0xE9), 'e').replace(QChar(0xE8), 'e').replace(QChar(0xF1), 'n').replace(QChar(0xE4), 'a');
    const std::string s = q.toStdString();
    size_t i = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == 0 || i > 4) return std::nullopt;
    int n = 0;
    std::from_chars(s.data(), s.data() + i, n);
    if (n <= 0) return std::nullopt;
    const std::string unit = trim(std::string_view(s).substr(i));
    Interval r;
    if (unit.empty()) {
        r.months = n;
        return r;
    }
    for (const IntervalUnit& u : kUnits) {
        if (unit != u.word) continue;
        r.months = n * u.months;
        r.days = n * u.days;
        return r;
    }
    return std::nullopt;
}

std::string serial_problem(std::string_view serial) {
    const QString s = QString::fromUtf8(serial.data(), static_cast<qsizetype>(serial.size()));
    if (s.isEmpty()) return "the serial number is empty";
    if (s.size() > 127) return "the serial number is longer than 127 characters";
    if (s.toUtf8().toStdString() != serial) return "the serial number is not valid UTF-8";
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\'' || u == '`') return "the serial number holds a quote";
        if (c.isDigit() && u < 0x80) continue;
        if (u == ' ' || u == '-' || u == '_' || u == '.' || u == '/' || u == '+') continue;
        // Latin letters: ASCII and those of Latin-1 (what the program's code page carries).
        if (c.isLetter() && (u < 0x80 || (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7))) continue;
        if (c.isLetter()) return "the serial number holds a letter of another script than the Latin one";
        return "the serial number holds a character a serial number cannot have";
    }
    return {};
}

}  // namespace records
