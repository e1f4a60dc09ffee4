// Configuration commands: the exact exchanges with the meter for each
// operation, refused combinations, argument checks and reference values.
#include <functional>
#include <initializer_list>

#include "torv2_fixture.h"

namespace {
const std::string S = "35";  // status request

// Takes pointers to members, so a case names just the flags that are on; the others keep the value
// a new SimFlags has. flags({&SimFlags::rel}) switches on rel alone.
SimFlags flags(std::initializer_list<bool SimFlags::*> on) {
    SimFlags f;
    for (auto member : on) f.*member = true;
    return f;
}

struct ExchangeCase {
    // Also the name of the generated gtest case, so it may hold letters, digits and underscores
    // only and must be unique in kExchanges.
    const char* name;
    int model;
    // Switch position set before the meter is opened. Together with the model it decides which
    // operations are accepted: voltage range 0, for instance, needs position 5 and answers 351 at
    // position 6.
    int commut;
    // For voltage it is 16 plus the function number, so a call for function 0 sends no selection
    // at 16 but has to send 210 at 20.
    int config;  // as the meter reports it
    int range;
    // State of the toggles before the call. Option commands flip a state rather than set it, so
    // the driver compares the wanted state with this one and sends the command when they differ.
    // With mem and lrhd on, turning monitoring on for model 1 sends just 231, because that command
    // switches the other two off by itself.
    SimFlags meter_flags;
    // Stored unevaluated: the table is built before any test runs, and the call may only be made
    // once the meter has been opened.
    std::function<int()> call;
    // 0 or an error code, expected both as the return value and in torv2_err. In the cases below
    // 350 goes with a model that does not offer the request, 351 with a wrong switch position and
    // 352 with options or values that do not fit.
    int result;
    // Compared in full and in order, so an extra status request fails too. Each case refused with
    // 350 to 352 lists one status request and nothing else: the driver reads the meter, refuses,
    // and changes nothing.
    std::vector<std::string> sent;  // everything the meter receives, status requests included
};

// gtest finds this by argument-dependent lookup and prints the name in failures, where it would
// otherwise dump the bytes of the structure.
void PrintTo(const ExchangeCase& c, std::ostream* os) { *os << c.name; }

const SimFlags kNone{};
const SimFlags kResol = flags({&SimFlags::resol});

// Voltage references travel with the last digit first, followed by the range digit. 1.23456 on
// range 1 becomes 12345, sent as 23:543211; in normal resolution one digit fewer is kept, so 01234
// gives 23:432101. A negative reference adds 8 to the final digit, turning 1 into 9, as in
// 23:543219. Selection, range and reference go out in that order, then the option toggles. At
// switch 6 an explicit voltage range is sent even if it is already set; at switch 5 none is sent.
const ExchangeCase kExchanges[] = {
    // ---- voltage
    {"voltage_range0_needs_switch5", 1, 6, 16, 1, kNone,
     [] { return torv2_voltage(0, 0, 0, 0.0, 0, 0, 0, 0); }, 351, {S}},
    {"voltage_ac_at_switch4_only_range", 1, 4, 20, 1, kNone,
     [] { return torv2_voltage(4, 2, 0, 0.0, 0, 0, 0, 0); }, 0, {S, S, "24:2", S}},
    {"voltage_ac_refused_at_switch6", 1, 6, 20, 1, kNone,
     [] { return torv2_voltage(4, 2, 0, 0.0, 0, 0, 0, 0); }, 351, {S}},
    {"voltage_dc_refused_at_switch4", 1, 4, 20, 1, kNone,
     [] { return torv2_voltage(0, 1, 0, 0.0, 0, 0, 0, 0); }, 351, {S}},
    {"voltage_selects_then_range", 1, 6, 20, 2, kNone,
     [] { return torv2_voltage(0, 1, 0, 0.0, 0, 0, 0, 0); }, 0, {S, "210", S, "24:1", S}},
    {"voltage_automatic_range", 1, 6, 16, 1, kNone,
     [] { return torv2_voltage(0, -1, 0, 0.0, 0, 0, 0, 0); }, 0, {S, S, "24::", S}},
    {"voltage_automatic_peak_keeps_range", 1, 6, 16, 1, kNone,
     [] { return torv2_voltage(2, -1, 0, 0.0, 0, 0, 0, 0); }, 0, {S, "212", S}},
    {"voltage_switch5_never_sends_range", 1, 5, 16, 0, kNone,
     [] { return torv2_voltage(6, 0, 0, 0.0, 0, 0, 0, 0); }, 0, {S, "216", S}},
    {"voltage_monitoring_on_other_range", 1, 6, 16, 2, kNone,
     [] { return torv2_voltage(0, 1, 0, 0.0, 0, 0, 0, 1); }, 352, {S}},
    {"voltage_monitoring_on_same_range", 1, 6, 16, 1, kNone,
     [] { return torv2_voltage(0, 1, 0, 0.0, 0, 0, 0, 1); }, 0, {S, S, "24:1", S, "231"}},
    {"voltage_352_is_checked_before_351", 1, 6, 16, 1, kNone,
     [] { return torv2_voltage(2, 0, 0, 0.0, 0, 0, 0, 1); }, 352, {S}},
    {"voltage_negative_reference_peak_plus", 1, 6, 16, 1, kNone,
     [] { return torv2_voltage(2, 1, -1, -1.0, 0, 0, 0, 0); }, 352, {S}},
    {"voltage_positive_reference_peak_minus", 1, 6, 16, 1, kNone,
     [] { return torv2_voltage(3, 1, -1, 1.0, 0, 0, 0, 0); }, 352, {S}},
    {"voltage_peak_with_capture", 1, 6, 16, 1, kNone,
     [] { return torv2_voltage(3, 1, 0, 0.0, 0, 0, 1, 0); }, 352, {S}},
    {"voltage_reference_high_resolution", 1, 6, 16, 1, kResol,
     [] { return torv2_voltage(0, 1, -1, 1.23456, 0, 0, 0, 0); }, 0, {S, S, "24:1", "23:543211", S}},
    {"voltage_reference_normal_resolution", 1, 6, 16, 1, kNone,
     [] { return torv2_voltage(0, 1, -1, 1.23456, 0, 0, 0, 0); }, 0, {S, S, "24:1", "23:432101", S}},
    {"voltage_negative_reference_adds_8", 1, 6, 16, 1, kResol,
     [] { return torv2_voltage(0, 1, -1, -1.23456, 0, 0, 0, 0); }, 0, {S, S, "24:1", "23:543219", S}},
    {"voltage_reference_1000V", 1, 6, 16, 4, kResol,
     [] { return torv2_voltage(0, 4, -1, 1000.0, 0, 0, 0, 0); }, 0, {S, S, "24:4", "23:000014", S}},
    {"voltage_reference_at_switch5", 1, 5, 16, 0, kResol,
     [] { return torv2_voltage(0, 0, -1, 0.123456, 0, 0, 0, 0); }, 0, {S, "23:643210", S}},
    {"voltage_reference_too_big_at_switch5", 1, 5, 16, 0, kResol,
     [] { return torv2_voltage(0, 0, -1, 0.6, 0, 0, 0, 0); }, 352, {S}},
    // ---- current
    {"current_10A_range_away_from_switch9", 1, 12, 16, 3, kNone,
     [] { return torv2_current(0, 5, 0, 0.0, 0, 0, 0); }, 352, {S}},
    {"current_model8_range_of_another_switch", 8, 12, 16, 3, kNone,
     [] { return torv2_current(0, 1, 0, 0.0, 0, 0, 0); }, 350, {S}},
    {"current_model8_at_its_switch", 8, 12, 16, 3, kNone,
     [] { return torv2_current(0, 3, 0, 0.0, 0, 0, 0); }, 0, {S, S}},
    {"current_outside_current_positions", 1, 6, 16, 1, kNone,
     [] { return torv2_current(0, 1, 0, 0.0, 0, 0, 0); }, 351, {S}},
    {"current_switch8_sends_range", 1, 8, 16, 0, kNone,
     [] { return torv2_current(0, 1, 0, 0.0, 0, 0, 0); }, 0, {S, S, "24:1", S}},
    {"current_compares_the_function_code", 1, 8, 16, 1, kNone,
     [] { return torv2_current(4, 1, 0, 0.0, 0, 0, 0); }, 0, {S, "214", S, "24:1", S}},
    {"current_automatic_peak_keeps_range", 1, 8, 16, 1, kNone,
     [] { return torv2_current(2, -1, 0, 0.0, 0, 0, 0); }, 0, {S, "212", S}},
    {"current_negative_reference", 1, 8, 16, 1, kResol,
     [] { return torv2_current(0, 1, -1, -1.5, 0, 0, 0); }, 0, {S, S, "24:1", "23:000519", S}},
    {"current_reference_10A", 1, 9, 16, 5, kResol,
     [] { return torv2_current(0, 5, -1, 9900.0, 0, 0, 0); }, 0, {S, "23:0099 5", S}},
    {"current_reference_500mA_or_more_elsewhere", 1, 8, 16, 3, kResol,
     [] { return torv2_current(0, 3, -1, 600.0, 0, 0, 0); }, 352, {S}},
    // ---- dB, test line, power
    {"dB_model8", 8, 4, 20, 1, kNone, [] { return torv2_dB(0, 0.0, 0, 0); }, 350, {S}},
    {"dB_switch6", 1, 6, 16, 1, kNone, [] { return torv2_dB(0, 0.0, 0, 0); }, 351, {S}},
    {"dB_negative_reference", 1, 4, 20, 1, kResol,
     [] { return torv2_dB(-1, -12.34, 0, 0); }, 0, {S, "218", "23:4321 9", S}},
    {"dB_reference_normal_resolution", 1, 4, 20, 1, kNone,
     [] { return torv2_dB(-1, 5.5, 0, 0); }, 0, {S, "218", "23:55  01", S}},
    {"testline_model3", 3, 4, 20, 1, kNone, [] { return torv2_testline(0, 0.0, 0, 0); }, 350, {S}},
    {"testline_switch6", 2, 6, 16, 1, kNone, [] { return torv2_testline(0, 0.0, 0, 0); }, 351, {S}},
    {"testline_reference", 2, 4, 20, 1, kNone,
     [] { return torv2_testline(-1, 230.0, 0, 0); }, 0, {S, "219", "23:003203", S}},
    {"power_model1", 1, 6, 16, 1, kNone, [] { return torv2_power(0, 0, 0); }, 350, {S}},
    {"power_switch4", 2, 4, 20, 1, kNone, [] { return torv2_power(0, 0, 0); }, 351, {S}},
    {"power_relative_on", 2, 6, 16, 1, kNone, [] { return torv2_power(1, 0, 0); }, 0, {S, "21:", S, "233"}},
    // ---- cycle, pulses, chrono
    {"cycle_model3", 3, 4, 20, 1, kNone, [] { return torv2_cycle(0, 0, 0.0, 0, 0); }, 350, {S}},
    {"cycle_reference", 1, 4, 20, 1, kNone,
     [] { return torv2_cycle(1, -1, 25.5, 0, 0); }, 0, {S, "22=", "23:055200", S}},
    {"cycle_reference_100_has_no_layout", 1, 4, 20, 1, kNone,
     [] { return torv2_cycle(0, -1, 100.0, 0, 0); }, 352, {S}},
    {"cycle_model5_takes_no_reference", 5, 4, 20, 1, kNone,
     [] { return torv2_cycle(0, -1, 100.0, 0, 0); }, 0, {S, "22<", S}},
    {"pulse_count_always_selects", 2, 4, 46, 1, kNone,
     [] { return torv2_pulse_count(0, 0); }, 0, {S, "22>", S}},
    {"pulse_count_model1", 1, 4, 20, 1, kNone, [] { return torv2_pulse_count(0, 0); }, 350, {S}},
    {"pulse_count_switch0", 2, 0, 14, 1, kNone, [] { return torv2_pulse_count(1, 0); }, 351, {S}},
    {"chrono_already_selected", 2, 4, 42, 1, kNone, [] { return torv2_chrono(0, 0, 0); }, 0, {S, S}},
    {"chrono_selects_kind1", 2, 4, 42, 1, kNone, [] { return torv2_chrono(1, 0, 0); }, 0, {S, "22;", S}},
    // ---- resistance, continuity, capacitance, diode, temperature
    {"resistance_always_sends_range", 1, 0, 14, 2, kNone,
     [] { return torv2_resistance(2, 0, 0.0, 0, 0, 0); }, 0, {S, S, "24:2", S}},
    {"resistance_switch1", 1, 1, 15, 0, kNone,
     [] { return torv2_resistance(2, 0, 0.0, 0, 0, 0); }, 351, {S}},
    {"resistance_monitoring_on_other_range", 1, 0, 14, 2, kNone,
     [] { return torv2_resistance(1, 0, 0.0, 0, 0, 1); }, 352, {S}},
    {"resistance_reference", 1, 0, 14, 3, kResol,
     [] { return torv2_resistance(3, -1, 123.456, 0, 0, 0); }, 0, {S, S, "24:3", "23:543213", S}},
    {"resistance_zoom_model1", 1, 0, 14, 1, kNone,
     [] { return torv2_resistance(1, 0, 0.0, 1, 0, 0); }, 0, {S, S, "24:1", S, "236"}},
    {"resistance_zoom_not_on_model4", 4, 0, 14, 1, kNone,
     [] { return torv2_resistance(1, 0, 0.0, 1, 0, 0); }, 0, {S, S, "24:1", S}},
    {"continuity_selects", 1, 0, 14, 1, kNone,
     [] { return torv2_continuity_test(0, 0.0, 0, 0, 0); }, 0, {S, "20;", S}},
    {"continuity_reference", 1, 0, 11, 1, kResol,
     [] { return torv2_continuity_test(-1, 12.5, 0, 0, 0); }, 0, {S, "23:0521 0", S}},
    {"capacitance_always_sends_range", 1, 1, 15, 0, kNone,
     [] { return torv2_capacitance(0, 0, 0.0, 0, 0, 0); }, 0, {S, S, "24:0", S}},
    {"capacitance_reference", 1, 1, 15, 2, kNone,
     [] { return torv2_capacitance(2, -1, 1.5, 0, 0, 0); }, 0, {S, S, "24:2", "23:005102", S}},
    {"capacitance_switch0", 1, 0, 14, 1, kNone,
     [] { return torv2_capacitance(2, 0, 0.0, 0, 0, 0); }, 351, {S}},
    {"diode_reference", 1, 1, 15, 1, kNone,
     [] { return torv2_diode(-1, 1.9, 0, 0); }, 0, {S, "20=", "23:009101", S}},
    {"temperature_model2", 2, 3, 10, 1, kNone,
     [] { return torv2_temperature(0, 0, 0, 0.0, 0, 0); }, 350, {S}},
    {"temperature_switch4", 1, 4, 20, 1, kNone,
     [] { return torv2_temperature(0, 0, 0, 0.0, 0, 0); }, 351, {S}},
    {"temperature_unit_then_sensor", 1, 3, 10, 1, kNone,
     [] { return torv2_temperature(1, 1, 0, 0.0, 0, 0); }, 0, {S, "239", "23=", S}},
    {"temperature_reference_pt1000", 1, 3, 10, 1, kNone,
     [] { return torv2_temperature(0, 0, -1, 23.45, 0, 0); }, 0, {S, "23:432  0", S}},
    // ---- option toggles
    {"toggles_in_order", 1, 6, 16, 1, kNone,
     [] { return torv2_change_config(1, 1, 1, 1, 1); }, 0, {S, "233", "231", "235", "232", "236"}},
    {"relative_argument_minus1_never_toggles", 1, 6, 16, 1, flags({&SimFlags::rel}),
     [] { return torv2_change_config(-1, 0, 0, 0, 0); }, 0, {S}},
    {"relative_off", 1, 6, 16, 1, flags({&SimFlags::rel}),
     [] { return torv2_change_config(0, 0, 0, 0, 0); }, 0, {S, "233"}},
    {"monitoring_only_on_models_1_and_2", 4, 6, 16, 1, flags({&SimFlags::mem, &SimFlags::lrhd}),
     [] { return torv2_change_config(0, 1, 0, 0, 0); }, 0, {S, "235", "232"}},
    {"monitoring_switches_memory_and_capture_off", 1, 6, 16, 1, flags({&SimFlags::mem, &SimFlags::lrhd}),
     [] { return torv2_change_config(0, 1, 0, 0, 0); }, 0, {S, "231"}},
    {"zoom_kept_in_test_line", 1, 4, 25, 1, flags({&SimFlags::zoom}),
     [] { return torv2_change_config(0, 0, 0, 0, 0); }, 0, {S}},
    {"zoom_off_elsewhere", 1, 4, 20, 1, flags({&SimFlags::zoom}),
     [] { return torv2_change_config(0, 0, 0, 0, 0); }, 0, {S, "236"}},
    // ---- single settings
    {"resolution_on", 1, 6, 16, 1, kNone, [] { return torv2_resolution(1); }, 0, {S, "247"}},
    {"resolution_already_on", 1, 6, 16, 1, kResol, [] { return torv2_resolution(1); }, 0, {S}},
    {"rejection_on", 1, 6, 16, 1, kNone, [] { return torv2_rejection(1); }, 0, {S, "245"}},
    {"input_impedance_off", 1, 6, 16, 1, flags({&SimFlags::Ze}),
     [] { return torv2_input_impedance(0); }, 0, {S, "246"}},
    {"measurement_mode_uncorrected", 1, 6, 16, 1, kNone,
     [] { return torv2_measurement_mode(1); }, 0, {S, "248"}},
    {"lcd", 1, 6, 16, 1, kNone, [] { return torv2_lcd(1); }, 0, {"371"}},
    {"ref_ohm", 1, 6, 16, 1, kNone, [] { return torv2_ref_ohm(123); }, 0, {"23;3210"}},
    {"ref_ohm_already_known", 1, 6, 16, 1, kNone, [] { return torv2_ref_ohm(600); }, 0, {}},
    {"timer", 1, 6, 16, 1, kNone, [] { return torv2_timer("12345"); }, 0, {"23<54321"}},
    {"timer_leading_zeros", 1, 6, 16, 1, kNone, [] { return torv2_timer(" 5 "); }, 0, {"23<50000"}},
    {"change_range_automatic", 1, 6, 16, 1, kNone, [] { return torv2_change_range(-1); }, 0, {S, "24::"}},
    {"change_range_digit", 1, 6, 16, 1, kNone, [] { return torv2_change_range(7); }, 0, {S, "24:7"}},
};

class Torv2Exchange : public Torv2Sim, public ::testing::WithParamInterface<ExchangeCase> {};
}  // namespace

TEST_P(Torv2Exchange, SendsExactlyTheseCommands) {
    const ExchangeCase& c = GetParam();
    // The simulated meter is put into its state before it is opened, so the driver meets the
    // model, switch and flags of the case from its first exchange.
    sim_set_model(c.model);
    sim_set_switch(c.commut);
    sim_set_config(c.config, c.range);
    sim_set_flags(c.meter_flags);
    // The opening exchanges do not appear in the list compared below: ref_ohm_already_known
    // expects that list to be empty.
    open_meter();

    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(torv2_err, c.result);
    EXPECT_EQ(commands(), c.sent);
    // A refusal is reported through the code alone; even the 350 to 352 cases must open no popup.
    EXPECT_TRUE(popups_.empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, Torv2Exchange, ::testing::ValuesIn(kExchanges),
                         [](const ::testing::TestParamInfo<ExchangeCase>& info) {
                             // Replaces the running number gtest would give, so a single case can
                             // be picked with a filter such as *dB_switch6 and a failure names its
                             // case.
                             return std::string(info.param.name);
                         });

// Relative and zoom are switched by toggle commands. Sending them again for an unchanged set-up
// would turn both off, so the second identical call has to recognise the state and leave them out.
TEST_F(Torv2Sim, SameSetUpTwiceSendsOnlyStatusRequestsTheSecondTime) {
    sim_set_switch(6);
    open_meter();
    ASSERT_EQ(torv2_voltage(0, 2, 0, 0.0, 0, 0, 0, 0), 0);
    ASSERT_EQ(torv2_voltage(6, 3, 1, 0.0, 1, 0, 0, 0), 0);
    sim_clear_log();
    ASSERT_EQ(torv2_voltage(6, 3, 1, 0.0, 1, 0, 0, 0), 0);
    EXPECT_EQ(commands(), (std::vector<std::string>{S, S, "24:3", S}))
        << "the range is always given at switch 6";
    // 16 plus function 6: the meter still measures what the first of the two identical calls
    // selected.
    EXPECT_EQ(sim_state().config, 22);
    EXPECT_TRUE(sim_state().flags.rel);
    EXPECT_TRUE(sim_state().flags.zoom);
}

// torv2_type is the driver's own record of the mode and sim_state().flags.type is the meter's.
// They must move together, which means the record may change after an acknowledged toggle and not
// before.
TEST_F(Torv2Sim, MeasurementModeFollowsTheMeterOnlyWhenTheToggleWorked) {
    open_meter();
    torv2_type = 0;
    ASSERT_EQ(torv2_measurement_mode(1), 0);
    EXPECT_EQ(torv2_type, 1);
    EXPECT_TRUE(sim_state().flags.type);

    rt_set_wait_scale(0.02);
    sim_set_fault(SIM_FAULT_NO_ACK);
    // 240 is the answer when no acknowledgement comes. The record keeps 1, the last mode the meter
    // confirmed.
    EXPECT_EQ(torv2_measurement_mode(0), 240);
    EXPECT_EQ(torv2_type, 1);
}

// The driver skips a reference resistance or time it has already sent, so it must not remember one
// that was never acknowledged. Otherwise a retry with the same value would send nothing and the
// meter would keep its old setting.
TEST_F(Torv2Sim, UnacknowledgedReferenceResistanceIsSentAgainNextTime) {
    open_meter();
    rt_set_wait_scale(0.002);  // nothing is to come while the fault lasts
    sim_set_fault(SIM_FAULT_NO_ACK);
    EXPECT_EQ(torv2_ref_ohm(470), 240);
    EXPECT_EQ(torv2_timer("10203"), 240);
    sim_set_fault(SIM_FAULT_NONE);
    // Real replies are expected again, so the waits are made longer than during the fault; with
    // 0.002 an answer could arrive too late.
    rt_set_wait_scale(0.1);
    sim_clear_log();
    EXPECT_EQ(torv2_ref_ohm(470), 0);
    EXPECT_EQ(torv2_timer("10203"), 0);
    // The same values once more: now acknowledged, they are remembered and nothing is sent. Four
    // calls therefore leave two commands in the log.
    EXPECT_EQ(torv2_ref_ohm(470), 0);
    EXPECT_EQ(torv2_timer("10203"), 0);
    EXPECT_EQ(commands(), (std::vector<std::string>{"23;0740", "23<30201"}));
    EXPECT_EQ(sim_state().ohm_value, 470);
    // The clock reads as hours, minutes and seconds run together, so 10203 is 1 h 02 min 03 s.
    EXPECT_EQ(sim_state().clock, 10203);
}

// When several arguments are wrong the first one decides: voltage(1, 9, 9, ...) answers -1
// although each later argument is out of range too.
TEST_F(Torv2Sim, ArgumentsAreCheckedInOrderBeforeAnyExchange) {
    struct Case {
        const char* call;
        std::function<int()> fn;
        // Minus the position of the refused argument, counted from 1: a bad zoom in torv2_voltage,
        // its fifth argument, gives -5.
        int code;
    };
    // Some cases put a good limit value before a bad argument, which shows that the limit itself
    // is accepted: -5000 with zoom 2 gives -5 and not -4, while 5000.5 gives -4. For temperature a
    // tighter limit applies when -1 asks for a reference: with sensor 1, 600 is refused as a
    // reference but passes without one, and with sensor 0, 4999 passes where 5000 does not. Timer
    // digits are hours, minutes and seconds, so 6000 has 60 minutes and 160 has 60 seconds.
    const Case cases[] = {
        {"voltage(1,..)", [] { return torv2_voltage(1, 9, 9, 1e9, 9, 9, 9, 9); }, -1},
        {"voltage(5,..)", [] { return torv2_voltage(5, 0, 0, 0, 0, 0, 0, 0); }, -1},
        {"voltage(0,5,..)", [] { return torv2_voltage(0, 5, 9, 0, 0, 0, 0, 0); }, -2},
        {"voltage(0,-2,..)", [] { return torv2_voltage(0, -2, 0, 0, 0, 0, 0, 0); }, -2},
        {"voltage rel 2", [] { return torv2_voltage(0, 0, 2, 0, 0, 0, 0, 0); }, -3},
        {"voltage value", [] { return torv2_voltage(0, 0, 0, 5000.5, 9, 0, 0, 0); }, -4},
        {"voltage zoom", [] { return torv2_voltage(0, 0, 0, -5000, 2, 0, 0, 0); }, -5},
        {"voltage mem", [] { return torv2_voltage(0, 0, 0, 0, 0, -1, 0, 0); }, -6},
        {"voltage lrhd", [] { return torv2_voltage(0, 0, 0, 0, 0, 0, 2, 0); }, -7},
        {"voltage surv", [] { return torv2_voltage(0, 0, 0, 0, 0, 0, 0, 2); }, -8},
        {"current function", [] { return torv2_current(1, 6, 0, 0, 0, 0, 0); }, -1},
        {"current range 6", [] { return torv2_current(0, 6, 0, 0, 0, 0, 0); }, -2},
        {"current value", [] { return torv2_current(0, 5, 1, 50001, 0, 0, 0); }, -4},
        {"current surv", [] { return torv2_current(0, 5, 1, -50000, 0, 0, 5); }, -7},
        {"dB rel", [] { return torv2_dB(2, 0, 0, 0); }, -1},
        {"dB value", [] { return torv2_dB(0, 500.01, 0, 0); }, -2},
        {"dB surv", [] { return torv2_dB(0, -500, 2, 0); }, -3},
        {"dB mem", [] { return torv2_dB(0, 0, 0, 2); }, -4},
        {"testline value", [] { return torv2_testline(0, -0.01, 0, 0); }, -2},
        {"testline value high", [] { return torv2_testline(0, 600.5, 0, 0); }, -2},
        {"power mem", [] { return torv2_power(0, 2, 0); }, -2},
        {"power surv", [] { return torv2_power(0, 0, 2); }, -3},
        {"frequency zoom", [] { return torv2_frequency(-1, 2, 0, 0); }, -2},
        {"cycle kind", [] { return torv2_cycle(2, 0, 0, 0, 0); }, -1},
        {"cycle value", [] { return torv2_cycle(1, 0, 100.5, 0, 0); }, -3},
        {"pulse_count kind", [] { return torv2_pulse_count(2, 0); }, -1},
        {"pulse_count mem", [] { return torv2_pulse_count(0, 3); }, -2},
        {"chrono surv", [] { return torv2_chrono(0, 0, 2); }, -3},
        {"resistance range", [] { return torv2_resistance(6, 0, 0, 0, 0, 0); }, -1},
        {"resistance value", [] { return torv2_resistance(5, 0, 50001, 0, 0, 0); }, -3},
        {"continuity value", [] { return torv2_continuity_test(0, 501, 0, 0, 0); }, -2},
        {"capacitance range", [] { return torv2_capacitance(7, 0, 0, 0, 0, 0); }, -1},
        {"diode value", [] { return torv2_diode(0, 2.1, 0, 0); }, -2},
        {"temperature unit", [] { return torv2_temperature(2, 0, 0, 0, 0, 0); }, -1},
        {"temperature sensor", [] { return torv2_temperature(0, 2, 0, 0, 0, 0); }, -2},
        {"temperature rel", [] { return torv2_temperature(0, 0, -2, 0, 0, 0); }, -3},
        {"temperature negative", [] { return torv2_temperature(0, 0, 0, -1, 0, 0); }, -4},
        {"temperature pt100 reference 600", [] { return torv2_temperature(0, 1, -1, 600.0, 0, 0); }, -4},
        {"temperature pt100 reference 500", [] { return torv2_temperature(0, 1, -1, 500.0, 0, 0); }, -4},
        {"temperature pt1000 reference 5000", [] { return torv2_temperature(0, 0, -1, 5000.0, 0, 0); }, -4},
        {"temperature 600 without reference", [] { return torv2_temperature(0, 1, 0, 600.0, 2, 0); }, -5},
        {"temperature surv", [] { return torv2_temperature(0, 0, -1, 4999.0, 0, 2); }, -6},
        {"resolution", [] { return torv2_resolution(2); }, -1},
        {"rejection", [] { return torv2_rejection(-1); }, -1},
        {"input_impedance", [] { return torv2_input_impedance(3); }, -1},
        {"measurement_mode", [] { return torv2_measurement_mode(2); }, -1},
        {"lcd", [] { return torv2_lcd(2); }, -1},
        {"ref_ohm high", [] { return torv2_ref_ohm(10000); }, -1},
        {"ref_ohm negative", [] { return torv2_ref_ohm(-1); }, -1},
        {"timer 95960", [] { return torv2_timer("95960"); }, -1},
        {"timer minutes 60", [] { return torv2_timer("6000"); }, -1},
        {"timer seconds 60", [] { return torv2_timer("160"); }, -1},
        {"timer six digits", [] { return torv2_timer("012345"); }, -1},
        {"timer letters", [] { return torv2_timer("12a"); }, -1},
        {"timer sign", [] { return torv2_timer("-5"); }, -1},
        {"timer empty", [] { return torv2_timer(""); }, -1},
        {"timer null", [] { return torv2_timer(nullptr); }, -1},
        {"change_range 10", [] { return torv2_change_range(10); }, -1},
        {"change_range -2", [] { return torv2_change_range(-2); }, -1},
        {"data 6", [] { return torv2_data(6); }, -1},
        {"data -1", [] { return torv2_data(-1); }, -1},
    };
    // Opened first, so a negative answer comes from the argument check and not from a closed
    // connection.
    open_meter();
    for (const Case& c : cases) {
        // Cleared before each case: neighbouring cases often expect the same code, and a call that
        // failed to set torv2_err would otherwise pass on the old one.
        torv2_err = 0;
        EXPECT_EQ(c.fn(), c.code) << c.call;
        EXPECT_EQ(torv2_err, c.code) << c.call;
    }
    // One check after the loop covers all the cases: if a call had sent even a status request, the
    // log would show it.
    EXPECT_TRUE(commands().empty());
}

// Which switch positions allow frequency and duty cycle, by model.
TEST_F(Torv2Sim, FrequencyAndCycleSwitchRule) {
    struct Case {
        int model, commut;
        bool allowed;
    };
    // Models 0, 8 and 3 are refused at positions 5, 6 and 9, and models 1 and 2 at 0 and 1, while
    // 4, 5, 9 and 13 are accepted at the positions listed. Model 9 does not follow model 1 here:
    // position 0 is refused on 1 and allowed on 9.
    const Case cases[] = {
        {0, 4, true},  {0, 5, false}, {8, 6, false}, {3, 9, false}, {1, 5, true},
        {2, 9, true},  {1, 0, false}, {2, 1, false}, {4, 0, true},  {5, 3, true},
        {9, 0, true},  {13, 12, true},
    };
    for (const Case& c : cases) {
        // Each pass starts from a reset simulator and calls torv2_init itself, because the model
        // and switch must be in place before the driver connects. The reset comes first so that it
        // cannot wipe the settings made after it.
        sim_reset();
        sim_set_pacing(false);
        sim_set_model(c.model);
        sim_set_switch(c.commut);
        ASSERT_EQ(torv2_init(1, 0, 0, 0), 0);
        EXPECT_EQ(torv2_frequency(0, 0, 0, 0), c.allowed ? 0 : 351)
            << "model " << c.model << " switch " << c.commut;
        // Model 3 has no duty cycle and answers 350, as cycle_model3 shows, so the switch rule is
        // checked on it through frequency alone.
        if (c.model != 3) {
            EXPECT_EQ(torv2_cycle(0, 0, 0.0, 0, 0), c.allowed ? 0 : 351)
                << "model " << c.model << " switch " << c.commut;
        }
    }
}
