#include "instruments/settings.h"

#include <charconv>

namespace instruments {

namespace {

struct Read : CalibratorSettings {
    bool uri = false;
    int refused_uri_line = 0;
};

std::string take_uri(const ini::Entry& e, Read& into) {
    const UriResult r = parse_calibrator_uri(e.value);
    if (!r.address) {
        into.refused_uri_line = e.line;
        return "uri: " + r.error;
    }
    into.address = *r.address;
    into.uri = true;
    return {};
}

std::string take_autosave(const ini::Entry& e, Read& into) {
    const int v = ini::detail::parse_yes_no(e.value);
    if (v < 0) return "autosave is on or off";
    into.steady.enabled = v == 1;
    return {};
}

std::string take_steady_readings(const ini::Entry& e, Read& into) {
    long long v = 0;
    if (!ini::detail::parse_integer(e.value, &v) || v < 2 || v > 20)
        return "steady_readings is a whole number from 2 to 20";
    into.steady.readings = static_cast<int>(v);
    return {};
}

// A number of the steady-saving figures, between its bounds.
ini::Take<Read> steady_number(double SteadySaving::*member, double low, double high, const char* why) {
    return [member, low, high, why](const ini::Entry& e, Read& into) -> std::string {
        double v = 0;
        if (!ini::detail::parse_number(e.value, &v) || v < low || v > high) return why;
        into.steady.*member = v;
        return {};
    };
}

// The keys of the file. A key added here is read from the next start (and
// written by format_calibrator_settings).
const ini::Key<Read> kCalibratorKeys[] = {
    // key     check, and where the value goes             what is done when it is refused or missing
    {"uri", take_uri, "no calibrator is driven", true},
    {"settle", ini::number<Read>(&Read::settle_timeout, 1, 600), "30 s is used"},
    {"autosave", take_autosave, "steady readings are saved by the program"},
    {"steady_readings", take_steady_readings, "3 readings are used"},
    {"steady_digits", steady_number(&SteadySaving::digits, 0, 100, "steady_digits is 0 to 100"), "1 digit is used"},
    {"steady_timeout", steady_number(&SteadySaving::timeout, 5, 600, "steady_timeout is 5 to 600 seconds"),
     "30 s is used"},
};

std::string number_text(double v) {
    char t[32];
    const std::to_chars_result r = std::to_chars(t, t + sizeof t, v, std::chars_format::fixed);
    return std::string(t, r.ptr);
}

}  // namespace

SettingsResult parse_calibrator_settings(std::string_view text) {
    Read read;
    SettingsResult r;
    r.problems = ini::read(text, kCalibratorKeys, read);
    if (!read.uri) {
        // The uri's own problem says why: its line, or that there is none.
        for (const ini::Problem& p : r.problems)
            if (p.line == read.refused_uri_line) r.error = ini::describe(p);
        return r;
    }
    r.settings = static_cast<const CalibratorSettings&>(read);
    return r;
}

std::string format_calibrator_settings(const CalibratorSettings& s) {
    return "# QX-TORV2 C calibrator\nuri=" + format_calibrator_uri(s.address) + "\nsettle=" +
           number_text(s.settle_timeout) + "\nautosave=" + (s.steady.enabled ? "on" : "off") +
           "\nsteady_readings=" + std::to_string(s.steady.readings) + "\nsteady_digits=" +
           number_text(s.steady.digits) + "\nsteady_timeout=" + number_text(s.steady.timeout) + "\n";
}

}  // namespace instruments
