// Plain parsers of the records library: locations, intervals, serial numbers.
#include "records/records.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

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

namespace {

// What a location may pass to the server's client library, and how a value is checked.
struct Parameter {
    const char* name;
    bool (*valid)(const std::string& value);
    const char* expected;
};

bool any_value(const std::string& v) { return !v.empty(); }
bool ssl_mode(const std::string& v) {
    for (const char* m : {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"})
        if (v == m) return true;
    return false;
}
bool seconds(const std::string& v) {
    int n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return !v.empty() && r.ec == std::errc() && r.ptr == v.data() + v.size() && n >= 1 && n <= 3600;
}

constexpr Parameter kParameters[] = {
    {"sslmode", ssl_mode, "disable, allow, prefer, require, verify-ca or verify-full"},
    {"sslrootcert", any_value, "a file"},
    {"sslcert", any_value, "a file"},
    {"sslkey", any_value, "a file"},
    {"application_name", any_value, "a name"},
    {"connect_timeout", seconds, "a number of seconds from 1 to 3600"},
    {"options", any_value, "server options"},
};

const char* const kNoPassword =
    "no password in a records location: put it in the PostgreSQL password file (~/.pgpass or PGPASSFILE) "
    "or in PGPASSWORD";

// A part of the text fit to be repeated in a message: short, plain letters.
std::string shown_name(std::string_view s) {
    if (s.empty() || s.size() > 32) return {};
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != '+') return {};
    return std::string(s);
}

std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

// What describe() writes of a part: unreserved characters as they are, the others %XX.
std::string encoded(const std::string& s, const char* also_plain = "") {
    static const char* hex = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || (c && std::strchr(also_plain, c))) {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}

bool has_control(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c == '\0'; });
}

}  // namespace

const std::vector<std::string>& location_parameters() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Parameter& p : kParameters) n.push_back(p.name);
        return n;
    }();
    return names;
}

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
        if (has_control(path)) {
            r.error = "the path of an SQLite database holds a NUL character";
            return r;
        }
        Location l;
        l.kind = Location::Kind::sqlite;
        l.path = path;
        r.location = l;
        return r;
    }
    // The text is not repeated: a mistyped scheme may be followed by a password.
    const auto sep = t.find("://");
    const std::string scheme = sep == std::string::npos ? std::string() : t.substr(0, sep);
    std::string lower = scheme;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != "postgresql" && lower != "postgres") {
        const std::string name = shown_name(sep == std::string::npos ? t.substr(0, t.find(':')) : scheme);
        r.error = "a records location begins with sqlite: or postgresql://" +
                  (name.empty() ? std::string() : " (this one begins with \"" + name + ":\")");
        return r;
    }
    if (QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())).toUtf8().toStdString() != t) {
        r.error = "a postgresql:// location is UTF-8 text";
        return r;
    }
    // The user part as written: a colon in it is a password, however encoded.
    const std::string rest = t.substr(sep + 3);
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    const auto at = authority.rfind('@');
    if (at != std::string::npos) {
        std::string user_part = authority.substr(0, at), decoded;
        if (user_part.find(':') != std::string::npos || !decode(user_part, &decoded) ||
            decoded.find(':') != std::string::npos) {
            r.error = kNoPassword;
            return r;
        }
    }
    const QUrl url(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())), QUrl::StrictMode);
    if (!url.isValid()) {
        r.error = "the postgresql:// location is not a valid address (a character of a part that must be written %XX?)";
        return r;
    }
    if (!url.password().isEmpty()) {
        r.error = kNoPassword;
        return r;
    }
    if (url.hasFragment()) {
        r.error = "a postgresql:// location has no # part";
        return r;
    }
    Location l;
    l.kind = Location::Kind::postgresql;
    l.user = utf8(url.userName(QUrl::FullyDecoded));
    l.host = utf8(url.host(QUrl::FullyDecoded));
    if (l.host.empty()) l.host = "localhost";
    const int port = url.port(5432);
    if (port < 1 || port > 65535) {
        r.error = "the port is a number from 1 to 65535";
        return r;
    }
    l.port = port;
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith('/')) path.remove(0, 1);
    l.database = utf8(path);
    if (l.database.empty()) {
        r.error = "postgresql://USER@HOST:PORT/DB needs the database name after the /";
        return r;
    }
    if (has_control(l.user) || has_control(l.host) || has_control(l.database)) {
        r.error = "a part of the location holds a NUL character";
        return r;
    }
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto& [key, value] : items) {
        const std::string k = utf8(key), v = utf8(value);
        if (k == "password" || k == "sslpassword") {
            r.error = kNoPassword;
            return r;
        }
        const Parameter* known = nullptr;
        for (const Parameter& p : kParameters)
            if (k == p.name) known = &p;
        if (!known) {
            // Not repeated: a mistyped name may be a password.
            r.error = "a parameter after ? is not one a records location takes (sslmode, sslrootcert, sslcert, "
                      "sslkey, application_name, connect_timeout, options)";
            return r;
        }
        for (const auto& [other, unused] : l.parameters)
            if (other == k) {
                r.error = "the parameter " + k + " is given twice";
                return r;
            }
        // The connection's options are separated by semicolons: a value cannot hold one.
        if (!known->valid(v) || v.find(';') != std::string::npos || has_control(v)) {
            r.error = "the parameter " + k + " takes " + known->expected + " (without a semicolon)";
            return r;
        }
        l.parameters.emplace_back(k, v);
    }
    r.location = l;
    return r;
}

std::string describe(const Location& l) {
    // sqlite://PATH is read as sqlite:PATH: a path beginning // keeps its own.
    if (l.kind == Location::Kind::sqlite) return (starts_with(l.path, "//") ? "sqlite://" : "sqlite:") + l.path;
    std::string host = l.host;
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    else host = encoded(host);
    std::string t = "postgresql://" + (l.user.empty() ? std::string() : encoded(l.user) + "@") + host + ":" +
                    std::to_string(l.port) + "/" + encoded(l.database);
    char sep = '?';
    for (const auto& [k, v] : l.parameters) {
        t += sep + encoded(k) + "=" + encoded(v, "/");
        sep = '&';
    }
    return t;
}

std::string utc_of(const std::string& t) {
    const QDateTime d = QDateTime::fromString(QString::fromStdString(t), Qt::ISODate);
    if (!d.isValid() || t.size() < 20) return {};
    return d.toUTC().toString("yyyy-MM-ddTHH:mm:ssZ").toStdString();
}

std::string printable(std::string_view t) {
    static const char* hex = "0123456789abcdef";
    std::string r;
    r.reserve(t.size());
    size_t i = 0;
    while (i < t.size()) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) {
            if (c == '\n') r += "\\n";
            else if (c == '\r') r += "\\r";
            else if (c == '\t') r += "\\t";
            else if (c < 0x20 || c == 0x7f) r += std::string("\\x") + hex[c >> 4] + hex[c & 15];
            else r += static_cast<char>(c);
            ++i;
            continue;
        }
        // One UTF-8 sequence, checked; its code point.
        const int n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        char32_t u = n == 4 ? c & 7 : n == 3 ? c & 15 : c & 31;
        bool ok = n > 0 && i + n <= t.size();
        for (int k = 1; ok && k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(t[i + k]);
            ok = (d & 0xC0) == 0x80;
            u = (u << 6) | (d & 0x3F);
        }
        ok = ok && !(n == 3 && (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))) && !(n == 4 && (u < 0x10000 || u > 0x10FFFF));
        if (!ok) {
            r += std::string("\\x") + hex[c >> 4] + hex[c & 15];
            ++i;
            continue;
        }
        const bool control = (u >= 0x80 && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F ||
                             (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x2028 ||
                             u == 0x2029;
        if (control) {
            char e[12];
            std::snprintf(e, sizeof e, "\\u%04x", static_cast<unsigned>(u));
            r += e;
        } else {
            r.append(t.substr(i, static_cast<size_t>(n)));
        }
        i += static_cast<size_t>(n);
    }
    return r;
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
