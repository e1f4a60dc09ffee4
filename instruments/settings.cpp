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

// The keys of the file. A key added here is read from the next start (and
// written by format_calibrator_settings).
const ini::Key<Read> kCalibratorKeys[] = {
    // key     check, and where the value goes             what is done when it is refused or missing
    {"uri", take_uri, "no calibrator is driven", true},
    {"settle", ini::number<Read>(&Read::settle_timeout, 1, 600), "30 s is used"},
};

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
    char t[32];
    const std::to_chars_result r = std::to_chars(t, t + sizeof t, s.settle_timeout, std::chars_format::fixed);
    return "# QX-TORV2 C calibrator\nuri=" + format_calibrator_uri(s.address) + "\nsettle=" + std::string(t, r.ptr) +
           "\n";
}

}  // namespace instruments
