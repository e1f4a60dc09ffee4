#include "instruments/answers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace instruments {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::vector<std::string_view> fields(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == ',') {
            out.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    return out;
}

// A whole field as a finite number (no hexadecimal, no infinity, no NaN).
std::optional<double> number(std::string_view s) {
    if (s.empty() || s.size() > 64) return std::nullopt;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
            return std::nullopt;
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool printable(std::string_view s) {
    for (unsigned char c : s)
        if (c < 32 || c == 127) return false;
    return true;
}

}  // namespace

std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<Identity> parse_idn(std::string_view answer) {
    const std::string_view a = trim(answer);
    if (!printable(a)) return std::nullopt;
    const std::vector<std::string_view> f = fields(a);
    if (f.size() != 4 || f[0].empty() || f[1].empty()) return std::nullopt;
    return Identity{std::string(f[0]), std::string(f[1]), std::string(f[2]), std::string(f[3])};
}

std::optional<ErrorEntry> parse_err(std::string_view answer) {
    const std::string_view a = trim(answer);
    const size_t comma = a.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view code_text = trim(a.substr(0, comma));
    if (code_text.empty() || code_text.size() > 6) return std::nullopt;
    size_t i = code_text[0] == '-' || code_text[0] == '+' ? 1 : 0;
    if (i == code_text.size()) return std::nullopt;
    int code = 0;
    for (; i < code_text.size(); ++i) {
        if (code_text[i] < '0' || code_text[i] > '9') return std::nullopt;
        code = code * 10 + (code_text[i] - '0');
    }
    if (code_text[0] == '-') code = -code;
    const std::string_view rest = trim(a.substr(comma + 1));
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return std::nullopt;
    std::string text;
    for (size_t k = 1; k + 1 < rest.size(); ++k) {
        if (rest[k] == '"') {
            // Only a doubled quote may stand inside.
            if (k + 2 >= rest.size() || rest[k + 1] != '"') return std::nullopt;
            ++k;
        }
        text += rest[k];
    }
    if (!printable(text)) return std::nullopt;
    return ErrorEntry{code, text};
}

std::optional<OutputReadback> parse_out(std::string_view answer) {
    const std::vector<std::string_view> f = fields(trim(answer));
    if (f.size() != 3) return std::nullopt;
    const std::optional<double> v = number(f[0]);
    const std::optional<double> hz = number(f[2]);
    if (!v || !hz || *hz < 0) return std::nullopt;
    std::string unit;
    for (char c : f[1]) unit += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    static const char* const kUnits[] = {"V", "A", "OHM", "F", "CEL"};
    bool known = false;
    for (const char* u : kUnits) known = known || unit == u;
    if (!known) return std::nullopt;
    return OutputReadback{*v, unit, *hz};
}

std::optional<bool> parse_oper(std::string_view answer) {
    const std::string_view a = trim(answer);
    if (a == "1") return true;
    if (a == "0") return false;
    return std::nullopt;
}

bool parse_opc(std::string_view answer) { return trim(answer) == "1"; }

}  // namespace instruments
