// D-SI units and the forms of its numbers.
#include "dcc/dcc.h"

#include <array>
#include <charconv>
#include <cmath>

namespace dcc {

namespace {

struct UnitRow {
    std::string_view unit;  // as the meter or the certificate names it (UTF-8)
    std::string_view dsi;
};

// Every unit of the meter's ranges, in both the meter's spelling and the
// certificate's (Ohm and the Greek capital omega, the micro sign and mu).
constexpr std::array<UnitRow, 22> units = {{
    {"V", "\\volt"},
    {"mV", "\\milli\\volt"},
    {"A", "\\ampere"},
    {"mA", "\\milli\\ampere"},
    {"\xC2\xB5" "A", "\\micro\\ampere"},
    {"\xCE\xBC" "A", "\\micro\\ampere"},
    {"Ohm", "\\ohm"},
    {"kOhm", "\\kilo\\ohm"},
    {"MOhm", "\\mega\\ohm"},
    {"\xCE\xA9", "\\ohm"},
    {"k\xCE\xA9", "\\kilo\\ohm"},
    {"M\xCE\xA9", "\\mega\\ohm"},
    {"nF", "\\nano\\farad"},
    {"\xC2\xB5" "F", "\\micro\\farad"},
    {"\xCE\xBC" "F", "\\micro\\farad"},
    {"mF", "\\milli\\farad"},
    {"F", "\\farad"},
    {"Hz", "\\hertz"},
    {"kHz", "\\kilo\\hertz"},
    {"\xC2\xB0" "C", "\\degreecelsius"},
    {"%", "\\percent"},
    {"K", "\\kelvin"},
}};

bool digit(char c) { return c >= '0' && c <= '9'; }

// Digits from `at`, moving past them; how many.
size_t digits(std::string_view t, size_t& at) {
    const size_t from = at;
    while (at < t.size() && digit(t[at])) ++at;
    return at - from;
}

}  // namespace

std::optional<std::string> dsi_unit(std::string_view unit) {
    for (const UnitRow& r : units)
        if (r.unit == unit) return std::string(r.dsi);
    return std::nullopt;
}

bool dsi_number(std::string_view t, NumberForm form) {
    size_t at = 0;
    if (at < t.size() && (t[at] == '+' || (t[at] == '-' && form == NumberForm::decimal))) ++at;
    if (form == NumberForm::coverage_factor) {
        // [1-9]\d*(\.\d*)?
        if (at >= t.size() || t[at] < '1' || t[at] > '9') return false;
        digits(t, at);
        if (at < t.size() && t[at] == '.') {
            ++at;
            digits(t, at);
        }
        return at == t.size();
    }
    // (\d*\.\d+)|(\d+\.\d*)|(\d+\.?), then ([Ee][-+]?\d+)?
    size_t mantissa = digits(t, at);
    if (at < t.size() && t[at] == '.') {
        ++at;
        mantissa += digits(t, at);
    }
    if (mantissa == 0) return false;
    if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
        ++at;
        if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
        if (digits(t, at) == 0) return false;
    }
    return at == t.size();
}

std::string shortest(double v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace dcc
