#include "instruments/settings.h"

#include <charconv>
#include <cmath>

namespace instruments {

namespace {

SettingsResult refuse(int line, const std::string& why) {
    return SettingsResult{std::nullopt, "line " + std::to_string(line) + ": " + why};
}

bool seconds(std::string_view s, double* v) {
    if (s.empty() || s.size() > 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
    const std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), *v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(*v);
}

// A number between two bounds, for the line named.
bool number_in(std::string_view value, double low, double high, double* v) {
    return seconds(value, v) && *v >= low && *v <= high;
}

std::string number_text(double v) {
    char t[32];
    const std::to_chars_result r = std::to_chars(t, t + sizeof t, v, std::chars_format::fixed);
    return std::string(t, r.ptr);
}

}  // namespace

SettingsResult parse_calibrator_settings(std::string_view text) {
    CalibratorSettings s;
    bool uri = false, settle = false;
    // Each of the steady-saving lines at most once.
    bool autosave = false, readings = false, digits = false, timeout = false;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return refuse(number, "name=value expected");
        const std::string_view name = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        if (name == "uri") {
            if (uri) return refuse(number, "uri given twice");
            const UriResult r = parse_calibrator_uri(value);
            if (!r.address) return refuse(number, r.error);
            s.address = *r.address;
            uri = true;
        } else if (name == "settle") {
            if (settle) return refuse(number, "settle given twice");
            double v = 0;
            if (!seconds(value, &v) || v < 1 || v > 600) return refuse(number, "settle is 1 to 600 seconds");
            s.settle_timeout = v;
            settle = true;
        } else if (name == "autosave") {
            if (autosave) return refuse(number, "autosave given twice");
            if (value != "on" && value != "off") return refuse(number, "autosave is on or off");
            s.steady.enabled = value == "on";
            autosave = true;
        } else if (name == "steady_readings") {
            if (readings) return refuse(number, "steady_readings given twice");
            double v = 0;
            if (!number_in(value, 2, 20, &v) || v != static_cast<int>(v))
                return refuse(number, "steady_readings is a whole number from 2 to 20");
            s.steady.readings = static_cast<int>(v);
            readings = true;
        } else if (name == "steady_digits") {
            if (digits) return refuse(number, "steady_digits given twice");
            double v = 0;
            if (!number_in(value, 0, 100, &v)) return refuse(number, "steady_digits is 0 to 100");
            s.steady.digits = v;
            digits = true;
        } else if (name == "steady_timeout") {
            if (timeout) return refuse(number, "steady_timeout given twice");
            double v = 0;
            if (!number_in(value, 5, 600, &v)) return refuse(number, "steady_timeout is 5 to 600 seconds");
            s.steady.timeout = v;
            timeout = true;
        }
    }
    if (!uri) return SettingsResult{std::nullopt, "no uri line"};
    return SettingsResult{s, ""};
}

std::string format_calibrator_settings(const CalibratorSettings& s) {
    char t[32];
    const std::to_chars_result r = std::to_chars(t, t + sizeof t, s.settle_timeout, std::chars_format::fixed);
    return "# QX-TORV2 C calibrator\nuri=" + format_calibrator_uri(s.address) + "\nsettle=" + std::string(t, r.ptr) +
           "\nautosave=" + (s.steady.enabled ? "on" : "off") + "\nsteady_readings=" +
           std::to_string(s.steady.readings) + "\nsteady_digits=" + number_text(s.steady.digits) +
           "\nsteady_timeout=" + number_text(s.steady.timeout) + "\n";
}

}  // namespace instruments
