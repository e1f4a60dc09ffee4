// Dialects: how a standard becomes the commands of one kind of calibrator.
// A profile is a row of the table in profile.cpp; another calibrator's
// dialect is another row, not new code. For every quantity a row says
// which command sets it (with {value}, {unit}, {frequency} to fill in), the
// units it may be written in, the instrument's limits, and what stands for
// a short circuit of the meter's inputs and for nothing connected.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace instruments {

// What the meter's inputs are to receive.
enum class Quantity { Off, Short, Open, Voltage, Current, Resistance, Capacitance, Temperature };

struct SetPoint {
    Quantity quantity = Quantity::Off;
    double value = 0.0;      // SI units: V, A, ohm, F, degrees Celsius; RMS when frequency > 0
    double frequency = 0.0;  // Hz; 0 = DC
    double duty = 50.0;      // positive part of the period, percent (square waves)
};

struct Unit {
    const char* token;  // as the calibrator writes it: "MV"
    double scale;       // SI value of one of it: 1e-3
};

struct QuantityForm {
    Quantity quantity;
    bool ac;              // the form of an alternating output (frequency > 0)
    const char* command;  // null: the output in standby stands for it
    Unit units[4];        // largest first; a null token ends the list
    double min, max;      // limits of the value (magnitude for AC), SI
    double min_frequency, max_frequency;
};

struct Profile {
    const char* name;
    const char* description;
    QuantityForm forms[12];  // a form with quantity Off ends the list
    const char* duty;        // "DUTY {duty}", null when the calibrator has none
    double min_duty, max_duty;
    // Above this voltage (DC or RMS) the technician confirms the connections
    // before the output is switched on.
    double confirm_above_volts;
};

// The table. The first row is the default dialect.
const std::vector<Profile>& profiles();
// A row by name; the default for an empty name; null when there is none.
const Profile* find_profile(const std::string& name);

// What one set-point asks: the commands that set it (after STBY, before
// ERR?), and whether the output is then switched on.
struct Commands {
    std::vector<std::string> lines;
    bool operate = false;
};
struct ComposeResult {
    std::optional<Commands> commands;
    std::string error;  // why this calibrator cannot put it out
};
ComposeResult compose(const Profile& profile, const SetPoint& point);

// A set-point in words for the technician: "1.9000 V, 400 Hz", "short circuit".
// Five significant digits; the micro and degree signs are Windows-1252
// bytes, as every text the program shows.
std::string describe(const SetPoint& point);
// The highest voltage the set-point puts on the terminals (0 for currents,
// resistances...): what the confirmation above looks at.
double voltage_of(const SetPoint& point);

}  // namespace instruments
