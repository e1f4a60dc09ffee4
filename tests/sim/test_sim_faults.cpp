// Faults of the simulated meter and of its cable, as the driver meets them.
#include "sim_link.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

// The tests talk to the meter over its serial line while a fault, a pulled cable or a delay is set
// through simulator calls, and compare what arrives with the normal answers. A fault stays active
// until it is cleared or its count runs out. Where silence is expected, ask gets a short time-out
// so that the wait stays brief. Effects on the meter are read directly from its state and log,
// because the line itself may be disturbed.
TEST_F(SimLink, FaultsDamageTheAnswersAsAnnounced) {
    // The normal answers must be fetched before the first fault is set, since they are the
    // reference for the damaged ones.
    const std::string status = ask("35", 15);
    const std::string word = ask("10" + wire_address(60), 5);
    ASSERT_EQ(status.size(), 15u);
    struct Case {
        SimFault fault;
        const char* command;
        int length;
        std::function<void(const std::string&, const std::string&)> check;  // (answer, normal answer)
    };
    // NO_CR swaps the final CR for a line feed, so the length stays the same. SHORT_FRAME sends
    // half the frame, rounded down: 7 of 15 bytes, 8 of 16.
    const Case cases[] = {
        {SIM_FAULT_NO_ANSWER, "35", 15, [](const std::string& a, const std::string&) { EXPECT_EQ(a, ""); }},
        {SIM_FAULT_NO_CR, "35", 15,
         [](const std::string& a, const std::string& n) { EXPECT_EQ(a, n.substr(0, 14) + "\n"); }},
        {SIM_FAULT_NO_CR, "103<", 5, [](const std::string& a, const std::string&) { EXPECT_EQ(a, "0001\n"); }},
        {SIM_FAULT_GARBAGE, "35", 15,
         [](const std::string& a, const std::string& n) {
             ASSERT_EQ(a.size(), 15u);
             EXPECT_EQ(a.back(), '\r');
             EXPECT_NE(a, n);
         }},
        {SIM_FAULT_SHORT_FRAME, "35", 15,
         [](const std::string& a, const std::string& n) { EXPECT_EQ(a, n.substr(0, 7)); }},
        {SIM_FAULT_SHORT_FRAME, "30", 16, [](const std::string& a, const std::string&) { EXPECT_EQ(a.size(), 8u); }},
        {SIM_FAULT_OTHER_MODEL, "35", 15,
         [](const std::string& a, const std::string& n) { EXPECT_EQ(a, "9" + n.substr(1)); }},
    };
    for (const Case& c : cases) {
        // The checks fail inside the table's lambdas, so the trace is needed to tell which case
        // was running.
        SCOPED_TRACE(std::string(c.command) + " under fault " + std::to_string(c.fault));
        sim_set_fault(c.fault);
        // The reading command "30" gets the word answer here too, which does no harm because its
        // check ignores the second argument.
        std::string normal = std::string(c.command) == "35" ? status : word;
        c.check(ask(c.command, c.length, 100), normal);
        sim_set_fault(SIM_FAULT_NONE);
    }
}

TEST_F(SimLink, UnansweredAndUnacknowledgedCommandsAreNotExecuted) {
    const SimFault faults[] = {SIM_FAULT_NO_ANSWER, SIM_FAULT_NO_ACK};
    for (SimFault f : faults) {
        sim_set_fault(f);
        EXPECT_EQ(ask("233", 1, 100), "") << f;
        EXPECT_EQ(ask("00" + wire_address(5) + "1234", 1, 100), "") << f;
        // "233" is a toggle, so this check belongs inside the loop: executed once under each
        // fault, it would be off again at the end.
        EXPECT_FALSE(sim_state().flags.rel) << f;
        EXPECT_EQ(sim_eeprom(5), 0) << f;
    }
    // A lost acknowledgement leaves the other answers alone.
    EXPECT_EQ(ask("35", 15).size(), 15u);
    sim_set_fault(SIM_FAULT_NONE);
    EXPECT_TRUE(command("233"));
    EXPECT_TRUE(sim_state().flags.rel);
}

TEST_F(SimLink, ACountedFaultClearsItself) {
    // Two lost answers, then the meter answers again: what a retry sees.
    sim_set_fault(SIM_FAULT_NO_ANSWER, 2);
    EXPECT_EQ(ask("35", 15, 100), "");
    EXPECT_EQ(ask("35", 15, 100), "");
    EXPECT_EQ(ask("35", 15).size(), 15u);
    EXPECT_EQ(sim_fault(), SIM_FAULT_NONE);

    sim_set_fault(SIM_FAULT_OTHER_MODEL, 1);
    sim_set_fault_model(3);
    // The chosen code 3 replaces the model digit for one answer; the next shows the factory model
    // 1 again.
    EXPECT_EQ(ask("35", 15)[0], '3');
    EXPECT_EQ(ask("35", 15)[0], '1');
}

TEST_F(SimLink, PulledCableDropsEverythingUntilPluggedAgain) {
    sim_clear_log();
    send("10");  // half a command on the line when the cable goes
    ASSERT_TRUE(sim_wait_commands(0, 0.1));
    // Gives the two bytes time to reach the meter. If they arrived after the cable was pulled,
    // they would be counted among the dropped bytes below.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    sim_set_cable(false);
    EXPECT_EQ(ask("35", 15, 100), "");
    EXPECT_EQ(ask("233", 1, 100), "");
    EXPECT_FALSE(sim_state().flags.rel);
    EXPECT_FALSE(sim_state().cable_plugged);
    std::string dropped;
    for (const SimLogEntry& e : sim_log()) {
        EXPECT_NE(e.direction, 's');
        // Bytes lost to the pulled cable are logged as 'x', and they are joined because they may
        // be spread over several entries.
        if (e.direction == 'x') dropped += e.bytes;
    }
    EXPECT_EQ(dropped, "35\r233\r");
    EXPECT_TRUE(sim_log_commands().empty());

    sim_set_cable(true);
    EXPECT_EQ(ask("35", 15).size(), 15u);  // the half command was forgotten
    std::vector<std::string> expected = {"35"};
    EXPECT_EQ(sim_log_commands(), expected);
}

TEST_F(SimLink, PulledCableStopsContinuousFrames) {
    sim_set_continuous_period(0.01);
    send("33\r");
    EXPECT_EQ(read(16, 1000).size(), 16u);
    sim_set_cable(false);
    // Lets a frame already under way arrive, so that the discard removes it and the last read can
    // see only new frames. At a 10 ms period, 100 ms would be ample for one.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    rt_pty_discard_input(line_);
    EXPECT_EQ(read(16, 100), "");
}

TEST_F(SimLink, AnswerDelayHoldsTheAnswerBack) {
    sim_set_answer_delay(0.2);
    EXPECT_EQ(ask("35", 15, 50), "");
    // Nothing is sent again here: the 15 bytes are the late answer to the first request, which
    // gave up after 50 ms of the 200 ms delay.
    EXPECT_EQ(read(15, 1000).size(), 15u);
}

}  // namespace
