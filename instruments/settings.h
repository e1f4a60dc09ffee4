// The calibrator settings file (qx_torv2.calibrator beside the program's
// other settings): which calibrator the bench drives, in the syntax of the
// program's small settings files (inifile/inifile.h: "key = value" lines,
// '#' comments, problems named with their line):
//
//   # QX-TORV2 C calibrator
//   uri = tcp:192.168.0.20:5025?profile=multifunction
//   settle = 30
//   autosave = on
//   steady_readings = 3
//   steady_digits = 1
//   steady_timeout = 30
//
// The keys are the table kCalibratorKeys in settings.cpp: uri, the address
// of uri.h (required: without a good one no calibrator is driven); settle,
// the seconds the calibrator may take to settle (*OPC?), 1 to 600, 30 when
// left out or refused. The other keys say what the procedures do with the
// readings of a point whose standard the calibrator puts out: autosave (on
// or off, on when left out) saves the reading once steady_readings
// successive readings (2 to 20, 3) lie within steady_digits digits of the
// range's resolution (0 to 100, 1), and gives up after steady_timeout
// seconds (5 to 600, 30).
#pragma once

#include "inifile/inifile.h"
#include "instruments/uri.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace instruments {

// Steady readings saved without a person (see above).
struct SteadySaving {
    bool enabled = true;
    int readings = 3;
    double digits = 1.0;
    double timeout = 30.0;

    bool operator==(const SteadySaving&) const = default;
};

struct CalibratorSettings {
    CalibratorAddress address;
    double settle_timeout = 30.0;
    SteadySaving steady;

    bool operator==(const CalibratorSettings&) const = default;
};

struct SettingsResult {
    std::optional<CalibratorSettings> settings;  // none without a usable uri
    std::string error;                           // then why, with its line
    std::vector<ini::Problem> problems;          // every line at fault, the settings read or not
};

SettingsResult parse_calibrator_settings(std::string_view text);
// The file's text: parse_calibrator_settings reads it back the same.
std::string format_calibrator_settings(const CalibratorSettings& settings);

}  // namespace instruments
