// The control channel: the interpreter shared by stdin, TCP and tests.
#include "sim_link.h"

#include <functional>

namespace {

// Each test gives one-line text commands to sim_control_execute and then checks the outcome
// through the simulator's own getters, so the interpreter is judged by the state it leaves and not
// just by its reply. That state is shared by the whole process, which is why the fixture resets it
// before and after every test. Most tests call the interpreter directly. The log test also starts
// the meter on a pseudo-terminal to create real traffic, and the last test sends its lines through
// a loopback socket.
class SimControl : public ::testing::Test {
protected:
    void SetUp() override { sim_reset(); }
    // The meter is stopped before the reset because the log test starts it and leaves the stopping
    // to this method.
    void TearDown() override {
        sim_stop();
        sim_reset();
    }
    // Returns the reply for further checks. A wrong status is reported with EXPECT, so the
    // remaining lines of a table still run; refused lines pass -1 as the expected status.
    std::string run(const std::string& line, int expected = 0) {
        std::string reply;
        EXPECT_EQ(sim_control_execute(line, &reply), expected) << line << " -> " << reply;
        return reply;
    }
};

TEST_F(SimControl, CommandsActOnTheMeter) {
    struct Case {
        const char* line;
        std::function<bool()> done;
    };
    // The cases run in order on one meter with no reset between them, so some undo an earlier one:
    // "fuse 2 ok" needs the blown fuse before it, and "cable plugged" needs the pulled cable.
    const Case cases[] = {
        {"switch 4", [] { return sim_switch() == 4; }},
        {"model 13", [] { return sim_eeprom(60) == 13 && sim_model() == 13; }},
        {"benchtop on", [] { return sim_eeprom_text(59) == "AA00"; }},
        {"version short", [] { return sim_state().version == 1; }},
        {"fuse 2 blown", [] { return sim_state().flags.fuse2 && !sim_state().flags.fuse1; }},
        {"fuse 2 ok", [] { return !sim_state().flags.fuse2; }},
        {"battery low", [] { return sim_state().flags.batt; }},
        {"battery 1234", [] { return sim_state().sbat == 1234; }},
        {"keyboard 3", [] { return sim_state().keyboard == 3; }},
        {"fault noack 2", [] { return sim_fault() == SIM_FAULT_NO_ACK; }},
        {"fault none", [] { return sim_fault() == SIM_FAULT_NONE; }},
        {"cable pulled", [] { return !sim_state().cable_plugged; }},
        {"cable plugged", [] { return sim_state().cable_plugged; }},
        {"eeprom 5 12ab", [] { return sim_eeprom(5) == 0x12AB; }},
        {"pacing off", [] { return !sim_pacing(); }},
        {"error 5V 1.5 0", [] {
             // The first case left the switch at 4, so volts DC has to be selected here. With
             // factor 1.5 and offset 0, an input of 2.0 V must read 3.0000.
             sim_set_switch(6);
             sim_apply(SIM_VOLT, 2.0);
             return sim_display().substr(0, 7) == " 3.0000";
         }},
    };
    for (const Case& c : cases) {
        run(c.line);
        EXPECT_TRUE(c.done()) << c.line;
    }
}

TEST_F(SimControl, ApplyReadsValuesUnitsFrequencyAndTerminals) {
    struct Case {
        const char* line;
        SimQuantity q;
        double value, frequency;
        int terminals;
    };
    // The micro sign literals are split before the A because a hex escape takes in every hex digit
    // that follows it, and A is one. Without an "on" clause the terminal follows from the signal:
    // 490 uA goes to the mA input and 9.9 A to the 10 A input.
    const Case cases[] = {
        {"apply 1.9 V", SIM_VOLT, 1.9, 0, SIM_TERM_V},
        {"apply 400 mV 400Hz", SIM_VOLT, 0.4, 400, SIM_TERM_V},
        {"apply 4.9 V 1 kHz", SIM_VOLT, 4.9, 1000, SIM_TERM_V},
        {"apply -490mV", SIM_VOLT, -0.49, 0, SIM_TERM_V},
        {"apply 490 \xC2\xB5" "A", SIM_AMPERE, 490e-6, 0, SIM_TERM_MA},  // UTF-8 micro sign
        {"apply 490 \xB5" "A", SIM_AMPERE, 490e-6, 0, SIM_TERM_MA},      // Windows-1252 micro sign
        {"apply 9.9 A", SIM_AMPERE, 9.9, 0, SIM_TERM_10A},
        {"apply 0.3 A on 10A", SIM_AMPERE, 0.3, 0, SIM_TERM_10A},
        {"apply 4.9kohm", SIM_OHM, 4900, 0, SIM_TERM_V},
        {"apply 4.9 MOhm", SIM_OHM, 4.9e6, 0, SIM_TERM_V},
        {"apply 490 nF", SIM_FARAD, 490e-9, 0, SIM_TERM_V},
        {"apply 25 C", SIM_CELSIUS, 25, 0, SIM_TERM_V},
        {"apply 1e-3 V", SIM_VOLT, 1e-3, 0, SIM_TERM_V},
        {"short", SIM_SHORT, 0, 0, SIM_TERM_V},
        {"apply open", SIM_OPEN, 0, 0, SIM_TERM_NONE},
    };
    for (const Case& c : cases) {
        run(c.line);
        SimSignal s = sim_signal();
        EXPECT_EQ(s.quantity, c.q) << c.line;
        // The tolerance absorbs the rounding of scaled units and is still far below the smallest
        // value other than zero, 490e-9.
        EXPECT_NEAR(s.value, c.value, 1e-12) << c.line;
        EXPECT_EQ(s.frequency, c.frequency) << c.line;
        EXPECT_EQ(s.terminals, c.terminals) << c.line;
    }
    // The duty cycle is kept in percent, so 25% is stored as 25.0 and not as 0.25.
    run("apply 1 V 50 Hz dc 0.5 duty 25%");
    SimSignal s = sim_signal();
    EXPECT_EQ(s.dc, 0.5);
    EXPECT_EQ(s.duty, 25.0);
}

TEST_F(SimControl, BadLinesAreRefusedAndChangeNothing) {
    // Known values are set first so that a refused line which still took effect would show up in
    // the checks after the loop.
    sim_set_switch(6);
    sim_apply(SIM_VOLT, 1.0);
    const char* const bad[] = {
        "frobnicate", "switch 16", "switch", "switch x", "fuse 3 blown", "fuse 1 broken", "apply 1.9",
        "apply 1.9 parsecs", "apply 1 V 50 Hz duty 120", "eeprom 64", "eeprom 1 12G4", "fault sometimes",
        "fault noack 0", "error 5V -1 0", "error 7V 1 0", "cable cut", "version medium",
    };
    for (const char* line : bad) {
        std::string reply = run(line, -1);
        EXPECT_FALSE(reply.empty()) << line;
    }
    EXPECT_EQ(sim_switch(), 6);
    // The two lines with 1.9 would show here if the number were stored before its unit was
    // checked.
    EXPECT_EQ(sim_signal().value, 1.0);
    // "eeprom 1 12G4" goes wrong only at its third digit, so a zero word shows that the leading 12
    // was not written.
    EXPECT_EQ(sim_eeprom(1), 0);
    EXPECT_EQ(sim_fault(), SIM_FAULT_NONE);
    EXPECT_TRUE(sim_state().cable_plugged);
}

TEST_F(SimControl, StatusAndReadShowTheDisplay) {
    run("switch 6");
    // Factor 1 and offset 0 make the display repeat the input digit for digit, which the exact
    // comparisons below rely on.
    run("error 5V 1 0");
    run("apply 1.9 V");
    EXPECT_EQ(run("read"), "[ 1.9000 VDC    ]");
    std::string status = run("status");
    EXPECT_NE(status.find("switch 6"), std::string::npos) << status;
    EXPECT_NE(status.find("1.9 V on V/Ohm"), std::string::npos) << status;
    EXPECT_NE(status.find("[ 1.9000 VDC    ]"), std::string::npos) << status;
    EXPECT_NE(run("help").find("cable pulled|plugged"), std::string::npos);
}

TEST_F(SimControl, LogShowsTheTrafficReadably) {
    std::string device;
    ASSERT_EQ(sim_start(&device), 0);
    sim_set_pacing(false);
    int line = rt_pty_open_device(device);
    ASSERT_GT(line, 0);
    rt_pty_write(line, "35\r", 3);
    char answer[15];
    // Waiting for all 15 bytes makes sure the meter has answered before the log is read.
    ASSERT_EQ(rt_pty_read_all(line, answer, 15, 500), 15);
    std::string log = run("log");
    EXPECT_NE(log.find(" r 35<CR>"), std::string::npos) << log;
    EXPECT_NE(log.find(" s 1610010101" "9120<CR>"), std::string::npos) << log;
    run("log clear");
    EXPECT_EQ(run("log"), "log empty");
    rt_pty_close(line);
}

TEST_F(SimControl, ServedOnALoopbackPort) {
    int port = 0;
    // Port 0 lets the system pick a free port, which comes back through the pointer.
    ASSERT_EQ(sim_control_listen(0, &port), 0);
    ASSERT_GT(port, 0);
    int c = rt_loopback_connect(port);
    ASSERT_GT(c, 0);
    // Collects bytes until a newline arrives, the connection fails or the time is used up, and
    // then returns what it has, possibly a partial line. Every read counts as 20 ms, even one that
    // returns sooner.
    auto read_line = [&](int timeoutMs) {
        std::string got;
        char b[256];
        for (int waited = 0; got.find('\n') == std::string::npos && waited < timeoutMs; waited += 20) {
            int n = rt_loopback_read(c, b, sizeof b, 20);
            if (n < 0) break;
            got.append(b, static_cast<size_t>(n));
        }
        return got;
    };
    // The greeting has to be read first, or it would be taken for the reply to the first command.
    EXPECT_NE(read_line(2000).find("simulated meter"), std::string::npos);
    // The command ends in CR LF while its reply ends in LF alone; sizeof minus 1 leaves out the
    // terminating zero.
    const char cmd[] = "switch 3\r\n";
    ASSERT_EQ(rt_loopback_write(c, cmd, sizeof cmd - 1), static_cast<int>(sizeof cmd - 1));
    EXPECT_EQ(read_line(2000), "switch 3\n");
    EXPECT_EQ(sim_switch(), 3);
    const char bad[] = "nonsense\n";
    rt_loopback_write(c, bad, sizeof bad - 1);
    EXPECT_NE(read_line(2000).find("unknown command"), std::string::npos);
    rt_loopback_close(c);
    sim_control_stop();
    // A refused connection shows that the port was really closed.
    EXPECT_LT(rt_loopback_connect(port), 0);
}

}  // namespace
