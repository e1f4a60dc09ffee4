// Simulated TORV II meter: a meter in software behind a pseudo-terminal,
// served by its own thread. The program opens the device path like a serial
// port (2400 8N1); tests and the control channel drive the meter's front
// panel, inputs and faults through the functions below.
//
// There is one simulated meter per process. Its state lives on across
// sim_stop / sim_start; sim_reset puts it back in its factory state.
// Every function may be called from any thread.
#pragma once

#include <string>
#include <vector>

// ---------------------------------------------------------------- life cycle

// Starts the meter on a new pseudo-terminal and fills devicePath with the
// device the program opens (e.g. "/dev/pts/5"). A running meter is stopped
// first. Returns 0, or -1 when no pseudo-terminal can be had (Windows).
int sim_start(std::string* devicePath);
// Stops the serving thread and the control channel, closes the pseudo-terminal.
void sim_stop();
bool sim_running();
std::string sim_device_path();
// Factory state: EEPROM image, model 1, hand-held, long status, switch 6,
// fuses good, battery good, inputs open, no fault, cable plugged, default
// range errors, pacing on. Clears the log.
void sim_reset();

// ---------------------------------------------------------------- front panel

// Model code (0 to 5, 8 to 13): written into EEPROM word 60 as four hex
// digits; the status answer carries the model of word 60.
void sim_set_model(int code);
int sim_model();
void sim_set_benchtop(bool on);         // EEPROM word 59: "AA00" or "0000"
void sim_set_version(int version);      // 1: short status (11 bytes), 0: long (15 bytes)
// Rotary switch 0 to 15. Turning it selects the position's own function and
// range (as a real meter does), and clears relative mode, memory, capture,
// monitoring and zoom.
void sim_set_switch(int position);
int sim_switch();
void sim_set_fuse(int fuse, bool blown);  // fuse 1 or 2
void sim_set_battery(int value);          // battery value of the long status, 0 to 9999
void sim_set_battery_low(bool low);
void sim_set_keyboard(int digit);         // keyboard state digit of the status

// Option flags as the status reports them (bytes 6 to 9, bit 0 first).
struct SimFlags {
    bool lrhd = false, mem = false, surv = false, rel = false;
    bool ranging = false, type = false, zoom = false, bip = false;
    bool Ze = false, reject = false, sensorpt = false, degre = false;
    bool resol = false, fuse1 = false, fuse2 = false, batt = false;
};

// A copy of the meter's state, for checks.
struct SimState {
    int model = 0;            // model code read from word 60 (-1 when not hex)
    int version = 0;          // 1 short status, 0 long
    int commut = 0;           // rotary switch
    int config = 0;           // configuration code as selected ("21" + f gives 16 + f)
    int range = 0;            // range digit in use (chosen by the meter when automatic)
    bool autorange = false;   // "24::"
    int keyboard = 0;
    SimFlags flags;
    int sbat = 0;
    double reference = 0.0;   // relative reference, in display units of the range
    int ohm_value = 0;        // reference resistance ("23;")
    long clock = 0;           // clock H MM SS ("23<")
    int lcd = 0;              // "37" + digit
    bool continuous = false;  // "33" sent, not yet stopped by ESC
    bool cable_plugged = true;
};
SimState sim_state();
// Tests: set the configuration and range directly (range -1 = automatic).
void sim_set_config(int code, int range);
void sim_set_flags(const SimFlags& flags);  // fuse and battery flags included

// ---------------------------------------------------------------- inputs

enum SimQuantity {
    SIM_OPEN = 0,   // nothing connected
    SIM_SHORT,      // V/Ohm and COM short-circuited
    SIM_VOLT,       // value in volts (RMS when frequency > 0)
    SIM_AMPERE,     // amperes (RMS when frequency > 0)
    SIM_OHM,
    SIM_FARAD,
    SIM_CELSIUS,    // temperature at the sensor
    SIM_VA,         // apparent power (power function)
};
enum SimTerminals { SIM_TERM_V = 0, SIM_TERM_MA = 1, SIM_TERM_10A = 2, SIM_TERM_NONE = 3 };

struct SimSignal {
    SimQuantity quantity = SIM_OPEN;
    double value = 0.0;       // SI units (V, A, ohm, F, degrees C, VA)
    double frequency = 0.0;   // Hz; 0 = DC
    double dc = 0.0;          // DC component added to an AC signal (same unit)
    int terminals = SIM_TERM_V;
    double duty = 50.0;       // positive duty cycle in percent
};
void sim_apply(const SimSignal& signal);
// Terminals follow from the quantity: V/Ohm for everything but amperes;
// amperes go to uA/mA up to 0.5 A, to 10 A above.
void sim_apply(SimQuantity quantity, double value, double frequency = 0.0);
SimSignal sim_signal();

// The 15 characters that the meter would send now for "30" (display text of
// 7 characters and unit text of 8, without the carriage return).
std::string sim_display();

// ---------------------------------------------------------------- errors of the meter

// Ranges with their own error before adjustment.
enum SimRange {
    SIM_R_500MV = 0, SIM_R_500MV_NEG, SIM_R_5V, SIM_R_50V, SIM_R_500V, SIM_R_1000V,
    SIM_R_500UA, SIM_R_5MA, SIM_R_50MA, SIM_R_500MA, SIM_R_10A,
    SIM_R_500OHM, SIM_R_5KOHM, SIM_R_50KOHM, SIM_R_500KOHM, SIM_R_5MOHM, SIM_R_50MOHM,
    SIM_R_CAPA,     // capacitance converter (all capacitance ranges)
    SIM_R_DIODE,
    SIM_R_RMS,      // RMS converter: gain, and residue in counts as offset
    SIM_R_COUNT
};
// Uncorrected reading = gain x input + offset, the offset in display units of
// the range at high resolution (mV for 500 mV, V for 5 V, ohm for the
// resistance ranges (lead resistance, common to all), nF for capacitance
// (stray capacitance), counts for SIM_R_RMS). SIM_R_500MV_NEG: gain for
// negative inputs of the 500 mV range (its offset is that of SIM_R_500MV).
void sim_set_range_error(SimRange range, double gain, double offset);
// RMS converter zero: the trim code that cancels it and the zero error, in
// counts, per code of distance from it.
void sim_set_rms_zero(int best_code, double counts_per_code);

// ---------------------------------------------------------------- EEPROM

unsigned short sim_eeprom(int address);
void sim_set_eeprom(int address, unsigned short value);
std::string sim_eeprom_text(int address);                     // "00A1": 4 upper-case hex digits
bool sim_set_eeprom_text(int address, const std::string& hex); // false unless 4 hex digits

// ---------------------------------------------------------------- faults and link

enum SimFault {
    SIM_FAULT_NONE = 0,
    SIM_FAULT_NO_ANSWER,    // commands are received but neither executed nor answered
    SIM_FAULT_NO_ACK,       // acknowledged commands are neither executed nor acknowledged
    SIM_FAULT_NO_CR,        // answer frames end with a line feed instead of the carriage return
    SIM_FAULT_GARBAGE,      // answer frames carry noise (length and final carriage return kept)
    SIM_FAULT_SHORT_FRAME,  // answer frames lose their second half
    SIM_FAULT_OTHER_MODEL,  // the status reports another model code (sim_set_fault_model)
};
// count: how many commands (NO_ANSWER, NO_ACK) or frames (the others) the
// fault hits before it clears itself; -1 until another fault is set.
void sim_set_fault(SimFault fault, int count = -1);
SimFault sim_fault();
// Model code reported under SIM_FAULT_OTHER_MODEL; by default the meter's
// own code with bit 3 flipped (1 -> 9, 8 -> 0).
void sim_set_fault_model(int code);
// Cable pulled: every byte is dropped (logged as dropped), nothing is sent,
// continuous frames stop. Plugged again: a fresh start of the command parser.
void sim_set_cable(bool plugged);

// Answers go out at 2400 baud (10 bits a byte, real time) when pacing is on
// (the default). Tests under the fake clock turn it off: their time-outs are
// scaled down and the answers must come at once.
void sim_set_pacing(bool on);
bool sim_pacing();
// Extra time before each answer (seconds, real time); 0 by default.
void sim_set_answer_delay(double seconds);
// Interval between frames in continuous mode ("33"); 0.5 s by default.
void sim_set_continuous_period(double seconds);

// ---------------------------------------------------------------- wire log

struct SimLogEntry {
    double time;        // seconds since sim_start (real time)
    char direction;     // 'r' received by the meter, 's' sent by it, 'x' dropped (cable pulled)
    std::string bytes;  // one command (with its CR), one ESC, one answer or one dropped chunk
};
std::vector<SimLogEntry> sim_log();
// Received commands in order, without their carriage return; ESC as "\x1b".
std::vector<std::string> sim_log_commands();
std::string sim_log_received();  // every byte received, in order
std::string sim_log_sent();      // every byte sent, in order
void sim_clear_log();
// Waits (real time) until the meter has received n commands since the last
// clear of the log; false after timeout_seconds.
bool sim_wait_commands(size_t n, double timeout_seconds);

// ---------------------------------------------------------------- control channel

// One command line of the control protocol ("switch 6", "apply 1.9 V",
// "fuse 1 blown", "help", ...; see docs/simulator.md). Returns 0 and a reply
// text, or -1 and an error text for a line it does not understand.
int sim_control_execute(const std::string& line, std::string* reply);
// Serves the control protocol on 127.0.0.1:port (0 = a free port), one line
// per command, one reply per line. Fills the port used; returns 0 or -1.
int sim_control_listen(int port, int* actualPort);
void sim_control_stop();
