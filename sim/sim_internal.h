// State of the simulated meter and the pieces shared by its modules.
// Everything here is touched only with the meter's lock held.
#pragma once

#include "sim_meter.h"

#include <string>

struct SimMeter {
    unsigned short eeprom[64] = {};
    int version = 0;
    int commut = 6;
    int config = 16;
    int range = 1;
    bool autorange = true;
    int keyboard = 0;
    SimFlags flags;
    int sbat = 9120;
    double reference_si = 0.0;  // relative reference
    int ohm_value = 600;
    long clock = 0;
    int lcd = 0;
    bool continuous = false;
    SimSignal signal;
    double gain[SIM_R_COUNT] = {};
    double offset[SIM_R_COUNT] = {};
    int rms_best = -1;          // -1: the model's own
    double rms_per_code = 0.0;  // 0: the model's own
    bool held = false;          // memory: the reading frozen when it was switched on
    double held_si = 0.0;
    bool held_overflow = false;
    bool peak_valid = false;    // capture: largest reading since it was switched on
    double peak_si = 0.0;
    SimFault fault = SIM_FAULT_NONE;
    int fault_count = -1;
    int fault_model = -1;
    bool cable = true;
    bool pacing = true;
    double answer_delay = 0.0;
    double continuous_period = 0.5;
};

// One reading as the meter shows it.
struct SimReading {
    bool overflow = false;
    double value = 0.0;      // display units (what the digits say)
    int range = 0;           // range digit in use
    int digits = 5;          // 4 or 5 digits shown
    int decimals = 0;
    double si_factor = 1.0;  // display units to SI
    std::string unit;        // 8 characters, prefix first
};

// Measurement model (sim_model.cpp).
void sim_model_factory(SimMeter& m);            // EEPROM image, errors, state of a new meter
int sim_model_code(const SimMeter& m);          // model code of word 60, -1 when it is not one
int sim_model_range(const SimMeter& m);         // range digit the status reports
SimReading sim_model_read(SimMeter& m);         // relative, memory and capture applied
std::string sim_model_frame(const SimReading& r);                        // 15 characters, no CR
std::string sim_model_secondary(const SimMeter& m, const SimReading& r); // 10 characters, no CR
// "23:" + six characters: the relative reference, read for the active function.
bool sim_model_set_reference(SimMeter& m, const std::string& six);
// The function selected by turning the switch.
void sim_model_switch_defaults(SimMeter& m);
// Names of the ranges for the control channel ("500mV", "5V", ...).
const char* sim_model_range_name(SimRange r);
