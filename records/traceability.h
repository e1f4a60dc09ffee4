// Reverse traceability: when a reference standard comes back from its own
// calibration out of tolerance, which results it served are in doubt. The
// plain functions of it (the error given, what it is at a point, a point
// judged again); the database's side is Database::affected (records.h),
// the command `qxtorv2-records affected`.
//
// The error is the standard's as its calibration found it, read as the
// error of an indication: what the standard was set to (its nominal value)
// minus what its calibration found it gives. A calibrator found to give
// 300 ppm less than it is set to has an error of +300ppm. The meter under
// test was therefore given its point's value less that error: judged
// against what it really received, each reading is the reading plus the
// error at the point. As the moment the standard drifted is not known, the
// size of the error is also added to the point's U: the interval that is
// judged then holds the reading the run would have had with the standard
// anywhere between right and its error found. The point is judged again
// under the rule its run applied (the rule, its minimum TUR, whether a pass
// needs it, the rounding of U to two digits), through the uncertainty
// library's decision rules, and its zone compared with the one the run stated.
//
// The error is written:
//   300ppm, -300 ppm, 0.03%      of each point's value (every point)
//   30uV, -0.3mA, 2mOhm, 10pF    an amount with its unit: the points of that
//                                quantity only (V, A, Ohm, F, Hz, degrees C:
//                                "0.05C" or "0.05°C"; prefixes p n u µ m k M G)
#pragma once

#include "uncertainty/uncertainty.h"

#include <optional>
#include <string>
#include <string_view>

namespace records {

struct StandardError {
    bool relative = true;
    double ppm = 0;    // relative: of each point's value
    double value = 0;  // absolute: in the SI unit below
    std::string unit;  // absolute: "V", "A", "Ohm", "F", "Hz", "°C"
    std::string text;  // as it was written (trimmed)
};
struct StandardErrorParse {
    std::optional<StandardError> error;
    std::string problem;  // why the text is not an error (English)
};
// Plain function of its input.
StandardErrorParse parse_standard_error(std::string_view text);

// A unit of the readings as the records write them ("mV", "µA", "kOhm",
// "nF", "°C", "°F", "Hz"): its SI unit and the size of one of it there (a
// difference of 1 °F is 5/9 °C). Nothing for a unit this does not know.
struct UnitScale {
    std::string si;
    double factor = 1;
};
std::optional<UnitScale> unit_scale(std::string_view unit);

// The error at a point of nominal `value`, in the unit of its readings;
// nothing when it does not bear on the point (an amount of another
// quantity, a unit not known).
std::optional<double> error_at_point(const StandardError& e, double value, std::string_view unit);

// The rule a run applied (its record's decision; simple acceptance for a
// record without one).
struct RunRule {
    unc::Rule rule = unc::Rule::simple;
    double minimum_tur = 4.0;
    bool pass_needs_minimum_tur = false;
    unc::Rounding rounding = unc::Rounding::nearest;
};

// A reading against its limits with its U (0 when the run stated none),
// under the run's rule.
unc::Zone judge(const RunRule& rule, double reading, double lower, double upper, double expanded);

// A point judged again with the standard's error at it (reading units).
struct Rejudged {
    double reading = 0;   // the reading plus the error
    double expanded = 0;  // U plus the error's size, to two digits as the run rounds
    unc::Zone zone = unc::Zone::pass;
};
Rejudged rejudge(const RunRule& rule, double reading, double lower, double upper, double expanded, double error);

// The zone of its name ("pass", "conditional pass"...); nothing for another text.
std::optional<unc::Zone> zone_of_name(std::string_view name);
// What a statement of conformity says: "conforms", "does not conform",
// "undetermined"; "" for none.
std::string conformity_name(const std::optional<unc::Conformity>& c);

}  // namespace records
