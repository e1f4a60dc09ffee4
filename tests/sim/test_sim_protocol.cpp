// The simulated meter's answers on the wire, byte for byte.
#include "sim_link.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

TEST_F(SimLink, StatusLongAndShortCarryTheFrontPanel) {
    // Factory meter: model 1, switch 6 (volts DC, automatic range 5 V with
    // open inputs), high resolution on, battery value 9120.
    EXPECT_EQ(ask("35", 15), "1610010101" "9120\r");
    sim_set_version(1);
    EXPECT_EQ(ask("35", 15, 100), "1610010101\r");

    sim_set_version(0);
    sim_set_model(13);
    sim_set_fuse(1, true);
    sim_set_battery_low(true);
    sim_set_battery(734);
    sim_set_switch(9);  // 10 A: configuration 16, range 5
    EXPECT_EQ(ask("35", 15), "=910050" "0" "0" ";" "0734\r");
}

TEST_F(SimLink, StatusFlagsFollowTheToggles) {
    struct Case { const char* command; int byte; char expected; };
    const Case cases[] = {
        {"233", 6, '8'},  // relative, bit 3 of byte 6
        {"235", 6, ':'},  // memory on top of it: bits 1 and 3
        {"232", 6, ';'},  // capture: bit 0
        {"231", 6, '<'},  // monitoring clears memory and capture: bits 2 and 3
        {"233", 6, '0'},  // relative off clears monitoring too
        {"236", 7, '5'},  // zoom: bit 2 (ranging bit 0 already set)
        {"248", 7, '7'},  // uncorrected readings: bit 1
        {"246", 8, '1'},  // input impedance
        {"245", 8, '3'},  // rejection
        {"23=", 8, '7'},  // sensor type
        {"239", 8, '?'},  // temperature unit
        {"247", 9, '0'},  // high resolution off
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(command(c.command)) << c.command;
        std::string status = ask("35", 15);
        ASSERT_EQ(status.size(), 15u);
        EXPECT_EQ(status[static_cast<size_t>(c.byte)], c.expected) << "after " << c.command;
    }
}

TEST_F(SimLink, ConfigurationAndRangeCommands) {
    struct Case { const char* command; int config; int range; bool autorange; };
    const Case cases[] = {
        {"214", 20, 1, true},   // AC volts
        {"24:3", 20, 3, false}, // fixed range 3
        {"24::", 20, 1, true},  // automatic again (open inputs: 5 V)
        {"20>", 14, 5, true},   // resistance, open inputs: last range
        {"20?", 15, 0, true},   // capacitance
        {"218", 24, 0, true},   // dB
        {"229", 41, 0, true},   // frequency
        {"22<", 44, 0, true},   // duty cycle +
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(command(c.command)) << c.command;
        SimState s = sim_state();
        EXPECT_EQ(s.config, c.config) << c.command;
        EXPECT_EQ(s.range, c.range) << c.command;
        EXPECT_EQ(s.autorange, c.autorange) << c.command;
    }
    // The status reports the configuration as two nibbles.
    ASSERT_TRUE(command("22="));
    EXPECT_EQ(ask("35", 15).substr(2, 2), "2=");
}

TEST_F(SimLink, CurrentPositionsReportTheVoltageCode) {
    // The driver subtracts 16 at switch positions 8 to 13.
    sim_set_switch(9);
    ASSERT_TRUE(command("212"));
    std::string s = ask("35", 15);
    EXPECT_EQ(s.substr(1, 3), "912");
}

TEST_F(SimLink, EepromWriteThenReadRoundTrip) {
    // Initialisation of a model 2 variant 0: word 60 <- 000a.
    std::string ack = ask("00" + wire_address(60) + wire_hex("000a"), 1);
    ASSERT_EQ(ack.size(), 1u);
    EXPECT_EQ(sim_eeprom(60), 0x000A);
    EXPECT_EQ(ask("10" + wire_address(60), 5), "000:\r");
    EXPECT_EQ(ask("35", 15)[0], ':');  // the status carries the new model code

    sim_set_eeprom_text(59, "AA00");
    EXPECT_EQ(ask("10" + wire_address(59), 5), "::00\r");
    sim_set_eeprom(63, 0xBEEF);
    EXPECT_EQ(ask("10" + wire_address(63), 5), ";>>?\r");
}

TEST_F(SimLink, MalformedCommandsGetNoAnswerAndChangeNothing) {
    const char* const bad[] = {
        "10@0",                 // address character out of the nibble set
        "1040",                 // address 64
        "003<000g",             // data character out of the nibble set
        "99",                   // unknown
        "2",                    // truncated selection
    };
    for (const char* c : bad) EXPECT_EQ(ask(c, 5, 50), "") << c;
    EXPECT_EQ(sim_eeprom(60), 1);
    // The next good command is understood: nothing was left half-parsed.
    EXPECT_EQ(ask("10" + wire_address(60), 5), "0001\r");
}

TEST_F(SimLink, EscapeAbandonsAPartialCommand) {
    send("10");
    send("\x1b");
    EXPECT_EQ(ask("35", 15).size(), 15u);
    std::vector<std::string> expected = {"10", "\x1b", "35"};
    EXPECT_EQ(sim_log_commands(), expected);
}

TEST_F(SimLink, ReferenceResistanceAndClockLandInTheirWords) {
    ASSERT_TRUE(command("23;0521"));  // 1250, least significant digit first
    EXPECT_EQ(sim_eeprom(55), 0x1250);
    EXPECT_EQ(sim_state().ohm_value, 1250);
    ASSERT_TRUE(command("23<" "53421"));  // 12435: 1 h 24 min 35 s
    EXPECT_EQ(sim_eeprom(53), 0x2435);
    EXPECT_EQ(sim_eeprom(54), 0x0001);
    ASSERT_TRUE(command("371"));
    EXPECT_EQ(sim_state().lcd, 1);
}

TEST_F(SimLink, MeasurementFramesShowDigitsAndUnit) {
    sim_set_range_error(SIM_R_5V, 1.0, 0.0);
    sim_set_range_error(SIM_R_500MV, 1.0, 0.0);
    sim_set_range_error(SIM_R_500MV_NEG, 1.0, 0.0);
    sim_apply(SIM_VOLT, 1.9);
    EXPECT_EQ(ask("30", 16), " 1.9000 VDC    \r");
    sim_set_switch(5);
    sim_apply(SIM_VOLT, -0.00025);
    EXPECT_EQ(ask("30", 16), "-000.25mVDC    \r");
    // Normal resolution: four digits, the first digit place left blank.
    ASSERT_TRUE(command("247"));
    sim_apply(SIM_VOLT, -0.0123);
    EXPECT_EQ(ask("30", 16), "- 012.3mVDC    \r");
    // Overflow: the digit places show X.
    sim_apply(SIM_VOLT, 0.6);
    EXPECT_EQ(ask("31", 16), "  XXX.XmVDC    \r");
}

TEST_F(SimLink, OverflowFramesOfEveryLayoutAreRecognisable) {
    // The driver takes byte 5 = X, or byte 5 = "." with byte 4 = X.
    sim_set_switch(6);
    ASSERT_TRUE(command("24:4"));
    sim_apply(SIM_VOLT, 2000.0);
    std::string f = reading();
    ASSERT_EQ(f.size(), 15u);
    EXPECT_EQ(f.substr(0, 7), " XXXX.X");
    sim_set_switch(0);
    sim_apply(SIM_OPEN, 0);
    f = reading();
    ASSERT_EQ(f.size(), 15u);
    EXPECT_TRUE(f[5] == 'X' || (f[5] == '.' && f[4] == 'X')) << f;
    EXPECT_EQ(f.substr(7, 8), "MOHM    ");
}

TEST_F(SimLink, AutomaticRangeFollowsTheInput) {
    sim_set_switch(0);
    struct Case { double ohms; int range; const char* unit; };
    const Case cases[] = {{100, 0, " OHM    "}, {4900, 1, "kOHM    "}, {49e3, 2, "kOHM    "},
                          {490e3, 3, "kOHM    "}, {4.9e6, 4, "MOHM    "}, {30e6, 5, "MOHM    "}};
    for (const Case& c : cases) {
        sim_apply(SIM_OHM, c.ohms);
        std::string f = reading();
        ASSERT_EQ(f.size(), 15u) << c.ohms;
        EXPECT_EQ(f.substr(7), c.unit) << c.ohms;
        EXPECT_EQ(ask("35", 15)[5], '0' + c.range) << c.ohms;
    }
}

TEST_F(SimLink, SecondaryFrameCarriesDigitsRangeAndConfiguration) {
    sim_set_range_error(SIM_R_5V, 1.0, 0.0);
    sim_apply(SIM_VOLT, -1.2346);
    // 12346 least significant first, range 1 + 8 (negative), fifth digit flag,
    // switch 6, configuration 16 low nibble first.
    EXPECT_EQ(ask("380", 11), "64321" "9" "1" "6" "01\r");
    ASSERT_TRUE(command("247"));  // four digits
    EXPECT_EQ(ask("382", 11), "53210" "9" "0" "6" "01\r");
}

TEST_F(SimLink, RelativeReferenceFromTheWire) {
    sim_set_range_error(SIM_R_5V, 1.0, 0.0);
    sim_apply(SIM_VOLT, 1.5);
    // 1.23456 V in high resolution at range 1: digits 5 4 3 2 1 then k = 1.
    ASSERT_TRUE(command("23:543211"));
    EXPECT_TRUE(sim_state().flags.rel);
    EXPECT_NEAR(sim_state().reference, 1.2345, 1e-9);
    EXPECT_EQ(reading().substr(0, 7), " 0.2655");
    // Toggling relative off and on takes the present reading as reference.
    ASSERT_TRUE(command("233"));
    ASSERT_TRUE(command("233"));
    EXPECT_EQ(reading().substr(0, 7), " 0.0000");
}

TEST_F(SimLink, MemoryHoldsTheDisplay) {
    sim_set_range_error(SIM_R_5V, 1.0, 0.0);
    sim_apply(SIM_VOLT, 1.0);
    ASSERT_TRUE(command("235"));
    EXPECT_EQ(reading().substr(0, 7), " 1.0000");
    sim_apply(SIM_VOLT, 2.0);
    EXPECT_EQ(reading().substr(0, 7), " 1.0000");
    ASSERT_TRUE(command("235"));
    EXPECT_EQ(reading().substr(0, 7), " 2.0000");
}

TEST_F(SimLink, FunctionsWithoutAdjustmentShowTheSignal) {
    sim_set_switch(4);
    SimSignal s;
    s.quantity = SIM_VOLT;
    s.value = 0.7746;  // 1 mW into the 600 ohm of word 55
    s.frequency = 400;
    s.duty = 25;
    sim_apply(s);
    struct Case { const char* select; const char* frame; };
    const Case cases[] = {
        {"229", " 400.00 HZ     "},
        {"22<", " 25.000 %+     "},
        {"22=", " 75.000 %-     "},
        {"218", " 000.00 dB     "},
        {"219", " 000.77 VACTL  "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(command(c.select));
        EXPECT_EQ(reading(), c.frame) << c.select;
    }
}

TEST_F(SimLink, TurningTheSwitchSelectsItsFunction) {
    struct Case { int position; int config; int range; const char* unit; };
    const Case cases[] = {
        {0, 14, 5, "MOHM    "}, {1, 15, 0, "nF      "}, {4, 20, 1, " VAC    "}, {5, 16, 0, "mVDC    "},
        {6, 16, 1, " VDC    "}, {8, 16, 0, "uADC    "}, {9, 16, 5, " ADC    "}, {11, 16, 2, "mADC    "},
    };
    for (const Case& c : cases) {
        sim_set_switch(c.position);
        SimState s = sim_state();
        EXPECT_EQ(s.config, c.config) << c.position;
        EXPECT_EQ(s.range, c.range) << c.position;
        std::string f = reading();
        ASSERT_EQ(f.size(), 15u);
        EXPECT_EQ(f.substr(7), c.unit) << c.position;
    }
}

TEST_F(SimLink, CurrentNeedsItsTerminalsAndFuse) {
    sim_set_range_error(SIM_R_5MA, 1.0, 0.0);
    sim_set_switch(8);
    ASSERT_TRUE(command("24:1"));
    SimSignal s;
    s.quantity = SIM_AMPERE;
    s.value = 0.0049;
    s.terminals = SIM_TERM_MA;
    sim_apply(s);
    EXPECT_EQ(reading().substr(0, 7), " 4.9000");
    s.terminals = SIM_TERM_10A;  // lead in the wrong terminal
    sim_apply(s);
    EXPECT_EQ(reading().substr(0, 7), " 0.0000");
    s.terminals = SIM_TERM_MA;
    sim_apply(s);
    sim_set_fuse(1, true);
    EXPECT_EQ(reading().substr(0, 7), " 0.0000");
}

TEST_F(SimLink, ContinuousModeSendsFramesUntilEscape) {
    sim_set_continuous_period(0.01);
    rt_pty_discard_input(line_);
    send("33\r");
    std::string frames = read(48, 2000);
    ASSERT_EQ(frames.size(), 48u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(frames[16 * i + 15], '\r');
    send("\x1b");
    ASSERT_TRUE(sim_wait_commands(2, 2.0));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    rt_pty_discard_input(line_);
    EXPECT_EQ(read(16, 100), "");
    EXPECT_FALSE(sim_state().continuous);
}

TEST_F(SimLink, LogRecordsTheExactTraffic) {
    sim_clear_log();
    ask("35", 15);
    ask("10" + wire_address(60), 5);
    ask("233", 1);
    std::vector<std::string> commands = {"35", "10" + wire_address(60), "233"};
    EXPECT_EQ(sim_log_commands(), commands);
    EXPECT_EQ(sim_log_received(), "35\r10" + wire_address(60) + "\r233\r");
    EXPECT_EQ(sim_log_sent(), "1610010101" "9120\r" "0001\r" "\x06");
    std::vector<SimLogEntry> log = sim_log();
    ASSERT_EQ(log.size(), 6u);
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].direction, i % 2 ? 's' : 'r');
        if (i) {
            EXPECT_GE(log[i].time, log[i - 1].time);
        }
    }
}

TEST_F(SimLink, PacingTakesTheTimeOfA2400BaudLine) {
    sim_set_pacing(true);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ask("35", 15, 2000).size(), 15u);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(seconds, 15 * 10.0 / 2400.0 * 0.95);

    sim_set_pacing(false);
    t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(ask("35", 15, 2000).size(), 15u);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(seconds, 15 * 10.0 / 2400.0);
}

TEST_F(SimLink, TheDeviceSurvivesTheProgramClosingAndReopeningIt) {
    rt_pty_close(line_);
    line_ = rt_pty_open_device(device_);
    ASSERT_GT(line_, 0);
    EXPECT_EQ(ask("35", 15).size(), 15u);
}

}  // namespace
