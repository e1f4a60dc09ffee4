// Serial transport of the driver: range checks, retries and the link popup,
// answer frames, the closed link.
#include <cmath>
#include <cstring>
#include <functional>

#include "torv2_fixture.h"

// Checks the driver's error codes, its retry rule and the bytes it sends, at three depths. Plain
// calls cover the range and frame helpers; a simulated meter with injected faults covers whole
// exchanges, judged by return code, recorded commands, popups and elapsed Timer() time; a scripted
// lambda covers the attempt counter without a link. torv2_err is global and success does not
// always clear it, so tests preset it wherever a stale code could hide a result. With the
// simulated meter the order matters: open the link, set the wait scale, inject the fault, then
// call.
TEST(Torv2RangeCheck, BoundsAreIncludedAndTheCodeIsLeftOnlyOnFailure) {
    struct Case {
        int value, low, high, code;
        int result;
        int err_after;  // torv2_err afterwards (starts at 77)
    };
    // 77 is a marker no check produces: 6 against 0..5 with code -2 must return -1 and leave -2,
    // while 5 and 0, both on a bound, must return 0 and leave 77.
    const Case cases[] = {
        {5, 0, 5, -2, 0, 77}, {0, 0, 5, -2, 0, 77},   {6, 0, 5, -2, -1, -2},
        {-1, 0, 5, -3, -1, -3}, {-1, -1, 1, -5, 0, 77},
    };
    for (const Case& c : cases) {
        // Set again for each case, since a passing check leaves torv2_err alone and would
        // otherwise show the code of the failure before it.
        torv2_err = 77;
        EXPECT_EQ(torv2_invalid_integer_range(c.value, c.low, c.high, c.code), c.result) << c.value;
        EXPECT_EQ(torv2_err, c.err_after) << c.value;
    }
    torv2_err = 77;
    EXPECT_EQ(torv2_invalid_real_range(5000.0, -5000, 5000, -4), 0);
    EXPECT_EQ(torv2_err, 77);
    EXPECT_EQ(torv2_invalid_real_range(5000.001, -5000, 5000, -4), -1);
    EXPECT_EQ(torv2_err, -4);
    // Comparisons with NaN are false, so a check written as "below low or above high" would let it
    // through; it has to be refused like an outside value.
    EXPECT_EQ(torv2_invalid_real_range(std::nan(""), -5000, 5000, -6), -1);
    EXPECT_EQ(torv2_err, -6);
}

TEST(Torv2Verify, OnlyAFinalCarriageReturnPassesAndAnEarlierCodeStays) {
    torv2_err = 0;
    // The length counts the carriage return: four digits plus the final byte at index 4.
    EXPECT_EQ(torv2_verify("0001\r", 5), 0);
    EXPECT_EQ(torv2_verify("0001\n", 5), 303);
    // The same good frame now gives 303 because the result is the standing torv2_err, so a caller
    // has to clear it before verifying a new answer.
    EXPECT_EQ(torv2_verify("0001\r", 5), 303);  // not cleared
}

// Every exchange with the three-attempt scheme, against a meter that hears
// but never answers.
struct SilentCase {
    // Also becomes the suffix of the test name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::function<int()> call;
    const char* command;       // what is written at each attempt
    bool french;               // fixed French popup instead of the current language
    double timeout;            // read time-out of one attempt
    double virtual_seconds;    // pauses and time-outs of three attempts
};

// GoogleTest finds this overload through the parameter's type and prints the name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

// Real time given to one time-out: short when nothing is to come, long enough
// for the meter's answer otherwise.
void real_budget(double timeout, double seconds) { rt_set_wait_scale(seconds / timeout); }

class Torv2Silent : public Torv2Sim, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(Torv2Silent, ThreeAttemptsThenOnePopupAndCancelGives240WithTheLinkOpen) {
    const SilentCase& c = GetParam();
    open_meter();
    real_budget(c.timeout, 0.01);
    sim_set_fault(SIM_FAULT_NO_ANSWER);
    torv2_delai(2.0);  // left by an earlier exchange: each operation sets its own
    // Taken after opening and set-up, so that the difference holds just the pauses and time-outs
    // of the call.
    const double start = Timer();

    EXPECT_EQ(c.call(), 240);
    EXPECT_EQ(torv2_err, 240);
    EXPECT_NEAR(Timer() - start, c.virtual_seconds, 1e-6);
    EXPECT_EQ(commands(), std::vector<std::string>(3, c.command));
    // Giving up after Cancel must not close the port: the next operation can use the link without
    // a new opening.
    EXPECT_EQ(torv2_port, 1);
    // Fatal on mismatch, because the next line indexes the first popup.
    ASSERT_EQ(popups_.size(), 1u);
    const PopupRequest& p = popups_[0];
    EXPECT_EQ(p.kind, PopupRequest::Generic);
    if (c.french) {
        EXPECT_EQ(p.title, "Attention!");
        // \350 is the single byte of "è" in Windows-1252; a UTF-8 literal would have two bytes
        // there and not match.
        EXPECT_EQ(p.text, "Probl\350me de liaison");
        EXPECT_EQ(p.buttons[0], "Reprendre");
        EXPECT_EQ(p.buttons[1], "Abandonner");
    } else {
        EXPECT_EQ(p.title, msg_attention_titre[1]);
        EXPECT_EQ(p.text, msg_erreur_liaison[1]);
        EXPECT_EQ(p.buttons[0], msg_calib_reprise[1]);
        EXPECT_EQ(p.buttons[1], msg_calib_cancel[1]);
    }
    // The third button has no label, yet Escape returns 3, so closing the popup can be told from
    // Cancel, which is 2. Enter gives Again.
    EXPECT_EQ(p.buttons[2], "");
    EXPECT_EQ(p.activeButton, 1);
    EXPECT_EQ(p.enterButton, 1);
    EXPECT_EQ(p.escapeButton, 3);
}

TEST_P(Torv2Silent, AgainGivesTwoMoreAttemptsBeforeTheNextPopup) {
    const SilentCase& c = GetParam();
    open_meter();
    real_budget(c.timeout, 0.01);
    sim_set_fault(SIM_FAULT_NO_ANSWER);
    answers_ = {1, 1, 3};  // Again, Again, then closed with Escape

    EXPECT_EQ(c.call(), 240);
    EXPECT_EQ(popups_.size(), 3u);
    // Three attempts come before the first popup and two after each of the two Again answers: 3 +
    // 2 + 2 = 7.
    EXPECT_EQ(commands().size(), 7u);
}

TEST_P(Torv2Silent, AMeterThatAnswersAfterAgainSucceeds) {
    const SilentCase& c = GetParam();
    open_meter();
    // The fourth request is answered, so the real wait is five times longer than in the silent
    // tests to let that answer arrive.
    real_budget(c.timeout, 0.05);
    sim_set_fault(SIM_FAULT_NO_ANSWER, 3);  // the first three requests go unanswered
    answers_ = {1};

    EXPECT_EQ(c.call(), 0);
    // The 240 of the failed attempts must not survive the successful one.
    EXPECT_EQ(torv2_err, 0);
    EXPECT_EQ(popups_.size(), 1u);
    EXPECT_EQ(commands().size(), 4u);
}

// The send pauses once for its three attempts, 0.2 + 3 * 5.0 = 15.2 s, while the others pause
// before each one, 3 * (0.2 + 1.0) = 3.6 s. In "103:" the address 58 is 3 * 16 + 10, each half
// sent as '0' plus its value, so 10 becomes ':'. Commands are listed without their carriage
// return.
INSTANTIATE_TEST_SUITE_P(
    Exchanges, Torv2Silent,
    ::testing::Values(
        SilentCase{"send", [] { return torv2_send("371\r", 4); }, "371", false, 5.0, 0.2 + 3 * 5.0},
        SilentCase{"eeprom_read_with_retry", [] { return torv2_read_eeprom(58, 1); }, "103:", false, 1.0,
                   3 * (0.2 + 1.0)},
        SilentCase{"status", [] { return torv2_status(); }, "35", true, 1.0, 3 * (0.2 + 1.0)},
        SilentCase{"reading", [] { return torv2_data(3); }, "30", true, 1.0, 3 * (0.2 + 1.0)}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.name); });

TEST_F(Torv2Sim, SingleAttemptReadsNeverAskTheOperator) {
    open_meter();
    rt_set_wait_scale(0.01);
    sim_set_fault(SIM_FAULT_NO_ANSWER);
    for (const auto& call : {std::function<int()>([] { return torv2_read_eeprom(7, 0); }),
                             std::function<int()>([] { return torv2_data(0); })}) {
        torv2_delai(5.0);  // as torv2_send leaves it
        const double start = Timer();
        EXPECT_EQ(call(), 240);
        // If the 5.0 s left over were still in force, the difference would be 5.2 s instead of 1.2
        // s.
        EXPECT_NEAR(Timer() - start, 0.2 + 1.0, 1e-6) << "one attempt under its own time-out";
    }
    EXPECT_TRUE(popups_.empty());
    EXPECT_EQ(commands(), (std::vector<std::string>{"1007", "380"}));
}

TEST_F(Torv2Sim, EepromWordWithoutCarriageReturnIs303AndNotRetried) {
    open_meter();
    // A marker of the word's own length: a rejected answer must not reach the buffer that callers
    // read.
    strcpy(torv2_code_eeprom, "BEEF");
    for (int retry : {0, 1}) {
        sim_clear_log();
        // Just one answer is spoiled, so a retry would succeed and return 0; getting 303 after a
        // single command proves there was none, even with retry 1.
        sim_set_fault(SIM_FAULT_NO_CR, 1);
        EXPECT_EQ(torv2_read_eeprom(12, retry), 303) << "retry " << retry;
        EXPECT_EQ(commands().size(), 1u);
        EXPECT_STREQ(torv2_code_eeprom, "BEEF");
    }
    EXPECT_TRUE(popups_.empty());
}

TEST_F(Torv2Sim, IncompleteAnswerCountsAsNoAnswer) {
    open_meter();
    sim_set_fault(SIM_FAULT_SHORT_FRAME, 1);  // first status answer loses its second half
    EXPECT_EQ(torv2_status(), 0);
    // The half answer runs into the time-out and is retried like silence; the second request gets
    // a whole frame, hence two identical commands and a result of 0.
    EXPECT_EQ(commands(), (std::vector<std::string>{"35", "35"}));
}

TEST_F(Torv2Sim, AfterClosingEveryOperationGives232WithoutWritingAByte) {
    open_meter();
    ASSERT_EQ(torv2_close(), 0);
    EXPECT_EQ(torv2_port, 0);
    // Drops what opening and closing wrote, so the empty-log check at the end concerns the calls
    // below alone.
    sim_clear_log();

    // The entries with address 99 and with function 1 show the order of checks: the closed link is
    // reported before a bad argument, so they give 232 and not a range code.
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"close", [] { return torv2_close(); }},
        {"write_data", [] { return torv2_write_data("35\r", 3); }},
        {"send", [] { return torv2_send("371\r", 4); }},
        {"status", [] { return torv2_status(); }},
        {"read_eeprom", [] { return torv2_read_eeprom(1, 1); }},
        {"read_eeprom bad address", [] { return torv2_read_eeprom(99, 1); }},
        {"write_eeprom", [] { return torv2_write_eeprom(1, "0000"); }},
        {"verif_eeprom", [] { return torv2_verif_eeprom(); }},
        {"trans_eeprom", [] { return torv2_trans_eeprom(); }},
        {"init_eeprom", [] { return torv2_init_eeprom("0000"); }},
        {"voltage", [] { return torv2_voltage(0, 1, 0, 0.0, 0, 0, 0, 0); }},
        {"voltage bad function", [] { return torv2_voltage(1, 1, 0, 0.0, 0, 0, 0, 0); }},
        {"current", [] { return torv2_current(0, 1, 0, 0.0, 0, 0, 0); }},
        {"dB", [] { return torv2_dB(0, 0.0, 0, 0); }},
        {"testline", [] { return torv2_testline(0, 0.0, 0, 0); }},
        {"power", [] { return torv2_power(0, 0, 0); }},
        {"frequency", [] { return torv2_frequency(0, 0, 0, 0); }},
        {"cycle", [] { return torv2_cycle(0, 0, 0.0, 0, 0); }},
        {"pulse_count", [] { return torv2_pulse_count(0, 0); }},
        {"chrono", [] { return torv2_chrono(0, 0, 0); }},
        {"resistance", [] { return torv2_resistance(0, 0, 0.0, 0, 0, 0); }},
        {"continuity", [] { return torv2_continuity_test(0, 0.0, 0, 0, 0); }},
        {"capacitance", [] { return torv2_capacitance(0, 0, 0.0, 0, 0, 0); }},
        {"diode", [] { return torv2_diode(0, 0.0, 0, 0); }},
        {"temperature", [] { return torv2_temperature(0, 0, 0, 0.0, 0, 0); }},
        {"resolution", [] { return torv2_resolution(1); }},
        {"rejection", [] { return torv2_rejection(1); }},
        {"input_impedance", [] { return torv2_input_impedance(1); }},
        {"measurement_mode", [] { return torv2_measurement_mode(1); }},
        {"lcd", [] { return torv2_lcd(1); }},
        {"ref_ohm", [] { return torv2_ref_ohm(100); }},
        {"timer", [] { return torv2_timer("12345"); }},
        {"change_range", [] { return torv2_change_range(1); }},
        {"change_config", [] { return torv2_change_config(1, 1, 1, 1, 1); }},
        {"data 3", [] { return torv2_data(3); }},
        {"data 6", [] { return torv2_data(6); }},
        {"decode", [] { return torv2_decode(); }},
        {"repet", [] { return torv2_repet(); }},
    };
    for (const auto& [name, call] : calls) {
        // Without this, the 232 of the previous call could pass for the one expected from this
        // call.
        torv2_err = 0;
        EXPECT_EQ(call(), 232) << name;
        EXPECT_EQ(torv2_err, 232) << name;
    }
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(popups_.empty());
}

// The attempt counter on its own, with scripted attempt results: a failed
// write (230) is retried like a missing answer but never asks the operator.
TEST(Torv2Attempts, CounterRuleOfTheThreeAttemptScheme) {
    struct Case {
        const char* name;
        std::vector<int> results;  // what each attempt gives, in order
        std::vector<int> answers;  // popup buttons, in order (1 Again, 2 Cancel, 3 closed)
        int final_code;
        size_t attempts;
        size_t popups;
    };
    // In "again_then_unwritable" three 240s bring the popup, Again allows two more attempts, and
    // both give 230: five attempts, one popup, final code 230. What the last attempt gives decides
    // whether the operator is asked, not the failures before it.
    const Case cases[] = {
        {"silent_then_cancel", {240, 240, 240}, {2}, 240, 3, 1},
        {"silent_then_closed", {240, 240, 240}, {3}, 240, 3, 1},
        {"third_attempt_answered", {240, 240, 0}, {}, 0, 3, 0},
        {"unwritable_never_asks", {230, 230, 230}, {}, 230, 3, 0},
        {"unwritable_last_attempt_stops_with_230", {240, 240, 230}, {}, 230, 3, 0},
        {"silent_last_attempt_asks_after_writes_failed", {230, 230, 240}, {2}, 240, 3, 1},
        {"again_gives_two_more_attempts", {240, 240, 240, 240, 240}, {1, 2}, 240, 5, 2},
        {"again_then_answered", {240, 240, 240, 0}, {1}, 0, 4, 1},
        {"again_then_unwritable", {240, 240, 240, 230, 230}, {1}, 230, 5, 1},
        {"other_codes_are_not_retried", {303}, {}, 303, 1, 0},
    };
    for (const Case& c : cases) {
        size_t attempts = 0;
        size_t popups = 0;
        rt_set_popup_responder([&](const PopupRequest&) {
            PopupAnswer a;
            // Past the end of the script the answer is Cancel, so a counter that asks too often
            // ends with a wrong popup count instead of looping.
            a.button = popups < c.answers.size() ? c.answers[popups] : 2;
            ++popups;
            return a;
        });
        // Once the script is used up the lambda keeps counting and returns 240, so an extra
        // attempt shows in the count instead of reading past the vector.
        const int result = torv2_essais(
            [&]() { return attempts < c.results.size() ? c.results[attempts++] : (++attempts, 240); },
            TORV2_POPUP_LANGUE);
        // The responder holds references to this iteration's counters and must be removed before
        // they go out of scope.
        rt_set_popup_responder(nullptr);
        EXPECT_EQ(result, c.final_code) << c.name;
        EXPECT_EQ(torv2_err, c.final_code) << c.name;
        EXPECT_EQ(attempts, c.results.size()) << c.name;
        EXPECT_EQ(popups, c.popups) << c.name;
    }
}
