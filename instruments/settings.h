// The calibrator settings file (qx_torv2.calibrator beside the program's
// other settings): which calibrator the bench drives. Lines "name=value";
// blank lines and lines beginning with '#' are ignored, a CR before the LF
// too, names nobody knows are skipped (a later version may add some):
//
//   # QX-TORV2 C calibrator
//   uri=tcp:192.168.0.20:5025?profile=multifunction
//   settle=30
//
// uri is the address of uri.h (required); settle the seconds the
// calibrator may take to settle (*OPC?), 1 to 600, 30 when left out.
#pragma once

#include "instruments/uri.h"

#include <optional>
#include <string>
#include <string_view>

namespace instruments {

struct CalibratorSettings {
    CalibratorAddress address;
    double settle_timeout = 30.0;

    bool operator==(const CalibratorSettings&) const = default;
};

struct SettingsResult {
    std::optional<CalibratorSettings> settings;
    std::string error;  // with the line number
};

SettingsResult parse_calibrator_settings(std::string_view text);
// The file's text: parse_calibrator_settings reads it back the same.
std::string format_calibrator_settings(const CalibratorSettings& settings);

}  // namespace instruments
