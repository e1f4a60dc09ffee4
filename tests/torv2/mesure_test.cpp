// Readings: measurement frames, secondary frames, requests of every type and
// the continuous mode, against a scripted peer (exact frames) and the
// simulated meter; the exact status frames are checked here too.
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>

#include "pty_peer.h"
#include "runtime/rt_util.h"
#include "torv2_fixture.h"

namespace {
// A long status of model 1 at switch 6, configuration 16, range 1.
const char kStatus[] = "1610010000" "9120\r";

// Fixture that plays the meter with fixed answers. A test stores the next frame through the
// answer_ methods, and the peer's script returns it for the matching command, so the driver can be
// given exact and malformed bytes.
class Torv2Peer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string device;
        // The skip leaves SetUp at once and the test body does not run, but TearDown still does.
        if (!peer_start(&device)) GTEST_SKIP() << "no pseudo-terminal on this system";
        rt_set_com_device(1, device);
        rt_set_wait_scale(0.1);
        calib_langue = 1;
        torv2_touche_echap = nullptr;
        popups_.clear();
        // The responder records the popup and answers with button 2, so a failing request ends
        // with its error code after one popup instead of waiting for an operator.
        rt_set_popup_responder([this](const PopupRequest& r) {
            popups_.push_back(r);
            PopupAnswer a;
            a.button = 2;
            return a;
        });
        // The script has to be in place before torv2_init, which already asks words and a status.
        // Commands with no entry here, such as "33" and the escape, get an empty string.
        peer_set_script([this](const std::string& c) -> std::string {
            std::lock_guard<std::mutex> lock(mutex_);
            if (c.size() == 4 && c.compare(0, 2, "10") == 0) return word_;
            if (c == "35") return status_;
            if (c == "30" || c == "31") return frame_;
            if (c.size() == 3 && c.compare(0, 2, "38") == 0) return secondary_;
            return std::string();
        });
        ASSERT_EQ(torv2_init(1, 0, 0, 0), 0);
        // Drops the requests of the identification, so the tests compare their own commands only.
        peer_clear();
    }
    void TearDown() override {
        torv2_touche_echap = nullptr;
        // The port is closed while the peer still exists. The check is needed because TearDown
        // also runs after a SetUp that stopped before the port was open.
        if (torv2_port != 0) torv2_close();
        peer_stop();
        // The responder captures this, so it must not outlive the fixture object.
        rt_set_popup_responder(nullptr);
        rt_set_com_device(1, "");
    }
    void answer_frames(const std::string& frame) {
        std::lock_guard<std::mutex> lock(mutex_);
        frame_ = frame;
    }
    void answer_status(const std::string& frame) {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = frame;
    }
    void answer_secondary(const std::string& frame) {
        std::lock_guard<std::mutex> lock(mutex_);
        secondary_ = frame;
    }
    static std::vector<std::string> commands() {
        // A command that gets no answer may still be on its way when the driver returns; the short
        // sleep lets the peer record it before the list is copied.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return peer_commands();
    }

    void answer_words(const std::string& frame) {
        std::lock_guard<std::mutex> lock(mutex_);
        word_ = frame;
    }

    // Held both by the script and by the answer_ methods, since a test changes the frames while
    // the peer is running.
    std::mutex mutex_;
    // One answer serves every word, so word 60 reads as model 1, which agrees with the leading '1'
    // of kStatus. Another value would make the status fail with 223.
    std::string word_ = "0001\r";
    std::string frame_;
    std::string secondary_;
    std::string status_ = kStatus;
    std::vector<PopupRequest> popups_;
};

// One measurement frame and what it must decode to: the first seven characters are the display
// text and the last eight the unit, whose first character is the scale prefix or a blank.
struct FrameCase {
    const char* frame;  // 15 characters, the carriage return is added
    float value;
    const char* display;
    const char* unit;
};

// Secondary frame: value digits as written (most significant first), range
// character, flag character, voltage/current digit and configuration code.
std::string secondary(const char* digits, char range, char flag, char kind, int config) {
    std::string s(digits);
    // The meter sends the least significant digit first and the low nibble of the configuration
    // before the high one. "12345" with range '1', flag '0', kind '0' and configuration 16 becomes
    // "5432110001" and the carriage return, eleven bytes.
    std::string f(s.rbegin(), s.rend());
    f += range;
    f += flag;
    f += kind;
    f += torv2_quartet(config & 15);
    f += torv2_quartet(config >> 4);
    return f + '\r';
}
}  // namespace

// Byte 10 tells a short status from a long one; only the first 11 bytes are
// asked again when they do not come.
TEST_F(Torv2Peer, StatusFrameLengthAndEnd) {
    struct Case {
        const char* name;
        std::string frame;
        int result;
        int version;  // -1: the failed status leaves it as it was
        int sbat;     // the previous status carried 9120
        // Three requests mean that the attempts were used up on missing bytes. A complete frame
        // with wrong contents, 303 or 223, is not asked again.
        size_t requests;
    };
    const Case cases[] = {
        {"long", "1610010000" "4321\r", 0, 0, 4321, 1},
        {"short_keeps_the_battery", "1610010000\r", 0, 1, 9120, 1},
        {"long_ending_with_line_feed", "1610010000" "4321\n", 303, -1, 9120, 1},
        // the rest of a long status is part of the attempt: asked again
        {"long_cut_short", "1610010000" "43", 240, -1, 9120, 3},
        {"short_without_its_carriage_return", "1610010000\n", 240, -1, 9120, 3},
        // only nibble characters in bytes 0 to 9, decimal digits in the battery
        {"flag_byte_not_a_nibble", "161001!000" "4321\r", 303, -1, 9120, 1},
        {"switch_byte_not_a_nibble", "1@10010000\r", 303, -1, 9120, 1},
        {"battery_not_decimal", "1610010000" "43:1\r", 303, -1, 9120, 1},
        {"another_model", "2610010000" "4321\r", 223, -1, 9120, 1},
        {"first_part_missing", "1610", 240, -1, 9120, 3},
    };
    // The cut frames wait for their time-out; each attempt's answer must come
    // within it even on a loaded machine, or it arrives in the next attempt.
    rt_set_wait_scale(0.1);
    for (const Case& c : cases) {
        // A good status first puts the battery back to 9120, so a case that must keep the value
        // has a known one to keep.
        answer_status(kStatus);
        ASSERT_EQ(torv2_status(), 0);
        // No frame here gives version 7, so it can remain only if the failed status stored
        // nothing.
        torv2_version = 7;
        peer_clear();
        popups_.clear();
        answer_status(c.frame);
        EXPECT_EQ(torv2_status(), c.result) << c.name;
        EXPECT_EQ(torv2_err, c.result) << c.name;
        if (c.version >= 0) {
            EXPECT_EQ(torv2_version, c.version) << c.name;
        } else {
            EXPECT_EQ(torv2_version, 7) << c.name << ": a failed status stores nothing";
        }
        EXPECT_EQ(torv2_sbat, c.sbat) << c.name;
        EXPECT_EQ(commands(), std::vector<std::string>(c.requests, "35")) << c.name;
        // The popup comes once, after the third attempt.
        EXPECT_EQ(popups_.size(), c.requests == 3 ? 1u : 0u) << c.name;
    }
}

// The value is the number times the factor of the prefix, in the base unit: "- 1.234mVDC" gives
// -1.234 * 1e-3 = -0.001234. The display text keeps its blanks, so " 45.67 " has one at the end
// and its unit begins with 'M'.
TEST_F(Torv2Peer, MeasurementFramesGiveValueDisplayAndUnit) {
    const FrameCase cases[] = {
        {"- 1.234mVDC    ", -0.001234f, "- 1.234", "mVDC    "},
        {" 12.345 VDC    ", 12.345f, " 12.345", " VDC    "},
        {"-12.345 VAC    ", -12.345f, "-12.345", " VAC    "},
        {"+ 1.234 VDC    ", 1.234f, "+ 1.234", " VDC    "},
        {" 1.2345kOHM    ", 1234.5f, " 1.2345", "kOHM    "},
        {" 45.67 MOHM    ", 45.67e6f, " 45.67 ", "MOHM    "},
        {"  123.4nF      ", 123.4e-9f, "  123.4", "nF      "},
        {" 4.5678uF      ", 4.5678e-6f, " 4.5678", "uF      "},
        {" 0.0123 AAC    ", 0.0123f, " 0.0123", " AAC    "},
        {"  0.000 VDC    ", 0.0f, "  0.000", " VDC    "},
        {"- 0.000mVDC    ", 0.0f, "- 0.000", "mVDC    "},
    };
    for (const FrameCase& c : cases) {
        // Catches a miscounted row in the table, which would otherwise look like a decoding error.
        ASSERT_EQ(std::strlen(c.frame), 15u);
        answer_frames(std::string(c.frame) + '\r');
        ASSERT_EQ(torv2_data(3), 0) << c.frame;
        EXPECT_FLOAT_EQ(torv2_dmeasure, c.value) << c.frame;
        if (c.value == 0.0f) {
            // Plus and minus zero compare equal, so the comparison above cannot tell them apart;
            // the sign bit has to be looked at.
            EXPECT_FALSE(std::signbit(torv2_dmeasure)) << c.frame << ": zero is stored as plus zero";
        }
        EXPECT_STREQ(torv2_smeasure, c.display) << c.frame;
        EXPECT_STREQ(torv2_unit, c.unit) << c.frame;
    }
    // The factor of the last frame remains in the global, here the milli of "- 0.000mVDC".
    EXPECT_FLOAT_EQ(torv2_coef, 1e-3f);
    EXPECT_EQ(commands(), std::vector<std::string>(std::size(cases), "30"));
}

TEST_F(Torv2Peer, FrameWhoseNumberCannotBeReadIsNoReading) {
    // Only the fixed decimal form the meter writes is a number: no exponent,
    // no infinity, no sign away from byte 0, no control byte in the unit.
    for (const char* frame : {" 1.2?4  VDC    ", "        VDC    ", " abcdef VDC    ", "12.3 4  VDC    ",
                              "    inf VDC    ", "    nan VDC    ", "    1e3 VDC    ", "  1.2e3 VDC    ",
                              " -1.234 VDC    ", "1234.56 VDC    ", " 1..234 VDC    ", "      . VDC    ",
                              " 12.345 V\x01" "C    ", " 12.345 VDC\0   "}) {
        // The bytes are copied by count because one frame contains a zero byte, at which a string
        // built from the plain pointer would end.
        const std::string bytes(frame, frame + 15);
        popups_.clear();
        peer_clear();
        torv2_dmeasure = 5.0f;
        answer_frames(bytes + '\r');
        // torv2_data repeats the request and reports 240 after three unusable answers, whereas
        // torv2_decode below takes one frame and gives its own code, 303.
        EXPECT_EQ(torv2_data(3), 240) << frame;
        EXPECT_EQ(commands(), std::vector<std::string>(3, "30")) << frame;
        EXPECT_EQ(popups_.size(), 1u) << frame;
        EXPECT_STREQ(torv2_smeasure, "") << frame;
        EXPECT_EQ(torv2_dmeasure, 5.0f) << frame << ": the last good reading is not overwritten";
        peer_clear();
        // The frame is sent without a request, as torv2_decode only reads what comes in.
        peer_send(bytes + '\r');
        EXPECT_EQ(torv2_decode(), 303) << frame;
    }
}

// An 'X' in the number field marks the overflow, wherever it stands. The result is 0, so a caller
// has to look at the unit to tell an overflow from a real reading of zero.
TEST_F(Torv2Peer, OverflowFramesAreASuccess) {
    for (const char* frame : {"  0.0X  VDC    ", "  .OX.  VAC    "}) {
        // A value other than zero first, so the zero expected below must have been stored by this
        // frame.
        torv2_dmeasure = 5.0f;
        answer_frames(std::string(frame) + '\r');
        EXPECT_EQ(torv2_data(3), 0) << frame;
        EXPECT_EQ(torv2_dmeasure, 0.0f);
        EXPECT_STREQ(torv2_smeasure, " ");
        EXPECT_STREQ(torv2_unit, "OVERFLOW    ");
    }
}

TEST_F(Torv2Peer, FrameEndingWithLineFeedIsReportedAs240AfterTheRetries) {
    answer_frames("- 1.234mVDC    \n");
    EXPECT_EQ(torv2_data(3), 240);
    EXPECT_EQ(commands(), std::vector<std::string>(3, "30"));
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].title, "Attention!");
    EXPECT_STREQ(torv2_smeasure, "") << "no reading: the display text is empty";

    peer_clear();
    // With no byte to read the result is 240; a frame with the wrong last byte gives 303 instead.
    EXPECT_EQ(torv2_decode(), 240) << "nothing waiting";
    answer_frames("- 1.234mVDC    \n");
    peer_send("- 1.234mVDC    \n");
    EXPECT_EQ(torv2_decode(), 303);
}

// The five digits form an integer that is scaled by configuration, range, flag and kind. Range '1'
// at configuration 16 gives 12345 * 1e-3 = 12.345 V. Range '9' is 8 + 1, the same scale with a
// minus sign, and flag '1' divides by ten, giving 1.2345.
TEST_F(Torv2Peer, SecondaryFramesAreScaledAndGetTheirUnit) {
    struct Case {
        std::string frame;
        int degre;
        float value;
        const char* unit;
        // The text is in the unit shown and has six decimals, while the value is in the base unit:
        // 1.2345 V at range '0' is displayed as 1234.500000 with mVDC.
        const char* display;  // nullptr: not checked
    };
    const Case cases[] = {
        {secondary("12345", '1', '0', '0', 16), 0, 12.345f, " VDC        ", "12.345000"},
        {secondary("12345", '0', '0', '0', 16), 0, 1.2345f, "mVDC        ", "1234.500000"},
        {secondary("12345", '0', '0', '7', 16), 0, 1234.5e-6f, "uADC        ", nullptr},
        {secondary("12345", '5', '0', '9', 16), 0, 123.45f, " ADC        ", nullptr},
        {secondary("12345", '3', '0', '8', 16), 0, 1.2345f, "mADC        ", nullptr},
        {secondary("12345", '2', '0', '0', 20), 0, 123.45f, " VAC        ", nullptr},
        {secondary("12345", '0', '0', '0', 20), 0, 1.2345f, "mVAC        ", nullptr},
        {secondary("12345", '3', '0', '8', 22), 0, 1.2345f, "mAAC+DC     ", nullptr},
        {secondary("12345", '4', '0', '0', 22), 0, 12345.0f, " VAC+DC     ", nullptr},
        {secondary("12345", '9', '0', '0', 16), 0, -12.345f, " VDC        ", "-12.345000"},
        {secondary("12345", '1', '1', '0', 16), 0, 1.2345f, " VDC        ", "1.234500"},
        {secondary("00000", '9', '0', '0', 16), 0, 0.0f, " VDC        ", "0.000000"},
        {secondary("12345", '1', '0', '0', 10), 0, 1234.5f, " C          ", nullptr},
        {secondary("12345", '1', '0', '0', 10), 1, 1234.5f, " F          ", nullptr},
        {secondary("12345", '3', '0', '0', 11), 0, 1234.5f, " OHM        ", nullptr},
        {secondary("12345", '2', '0', '0', 13), 0, 12.345f, " VD         ", nullptr},
        {secondary("12345", '4', '0', '0', 14), 0, 12.345e6f, "MOHM        ", nullptr},
        {secondary("12345", '2', '0', '0', 14), 0, 123.45e3f, "kOHM        ", nullptr},
        {secondary("12345", '0', '0', '0', 14), 0, 1234.5f, " OHM        ", nullptr},
        {secondary("12345", '0', '0', '0', 15), 0, 123.45e-9f, "nF          ", nullptr},
        {secondary("12345", '5', '0', '0', 15), 0, 12345e-6f, "uF          ", nullptr},
        {secondary("12345", '6', '0', '0', 15), 0, 123.45e-3f, "mF          ", nullptr},
        {secondary("12345", '0', '0', '0', 24), 0, 1234.5f, " dB         ", nullptr},
        {secondary("12345", '0', '0', '0', 25), 0, 1234.5f, " VACTL      ", nullptr},
        {secondary("12345", '4', '0', '0', 26), 0, 123450.0f, " VA         ", nullptr},
        {secondary("12345", '0', '0', '0', 26), 0, 12.345f, " VA         ", nullptr},
        {secondary("12345", '4', '0', '0', 41), 0, 123.45e3f, "kHZ         ", nullptr},
        {secondary("12345", '1', '0', '0', 41), 0, 123.45f, " HZ         ", nullptr},
        {secondary("12345", '0', '0', '0', 42), 0, 1.2345f, "ms+         ", nullptr},
        {secondary("12345", '1', '0', '0', 43), 0, 12.345f, " s-         ", nullptr},
        {secondary("12345", '0', '0', '0', 44), 0, 123.45f, " %+         ", nullptr},
        {secondary("12345", '7', '0', '0', 45), 0, 123.45f, " %-         ", nullptr},
        // no scale for this range: the value as sent
        {secondary("12345", '6', '0', '0', 16), 0, 12345.0f, " VDC        ", nullptr},
        // no unit for this configuration: a blank one, never the previous
        {secondary("12345", '1', '0', '0', 30), 0, 12345.0f, "            ", nullptr},
    };
    for (const Case& c : cases) {
        answer_secondary(c.frame);
        // The choice between C and F for configuration 10 comes from this global. It is set by
        // hand because a secondary request asks no status that would refresh it.
        torv2_degre = c.degre;
        ASSERT_EQ(torv2_data(1), 0) << c.frame;
        // Secondary units are padded to twelve characters, so a shorter one leaves nothing of the
        // unit before it.
        EXPECT_EQ(std::strlen(torv2_unit), 12u);
        EXPECT_STREQ(torv2_unit, c.unit) << c.frame;
        EXPECT_FLOAT_EQ(torv2_dmeasure, c.value) << c.frame;
        if (c.display) {
            EXPECT_STREQ(torv2_smeasure, c.display) << c.frame;
        }
    }
    const auto sent = commands();
    ASSERT_FALSE(sent.empty());
    // The argument of torv2_data becomes the last digit of the command: 1 gives "381".
    EXPECT_EQ(sent.front(), "381");
}

TEST_F(Torv2Peer, SecondaryOverflowAndBadFrames) {
    // Flag '8' marks the overflow, which is reported as for measurement frames: result 0, value 0
    // and the OVERFLOW unit.
    answer_secondary(secondary("12345", '1', '8', '0', 16));
    ASSERT_EQ(torv2_data(0), 0);
    EXPECT_EQ(torv2_dmeasure, 0.0f);
    EXPECT_STREQ(torv2_unit, "OVERFLOW    ");

    std::string no_cr = secondary("12345", '1', '0', '0', 16);
    no_cr.back() = '\n';
    answer_secondary(no_cr);
    EXPECT_EQ(torv2_data(2), 303);
    // Four bytes instead of eleven: the rest does not come and the time-out gives 240, without a
    // second request.
    answer_secondary("123\r");
    EXPECT_EQ(torv2_data(2), 240);
    EXPECT_TRUE(popups_.empty()) << "secondary frames are asked once";
    EXPECT_EQ(commands(), (std::vector<std::string>{"380", "382", "382"}));
}

// Every byte of a secondary frame is a digit of its kind: decimal for the
// value, a nibble character for the others.
TEST_F(Torv2Peer, SecondaryFrameWithAByteOfTheWrongKindIsRefused) {
    const std::string good = secondary("12345", '1', '0', '0', 16);
    struct Case {
        size_t position;
        char byte;
    };
    // Bytes 0 to 4 are value digits, 5 the range, 6 the flag, 7 the kind, 8 and 9 the
    // configuration. '/' and '@' lie directly below '0' and above '?', the two ends of the nibble
    // characters, and 0xFF is negative where char is signed.
    const Case cases[] = {{0, 'a'}, {2, ' '}, {4, '-'}, {5, '@'}, {6, 'X'}, {7, '\xff'}, {8, '/'}, {9, 'G'}};
    for (const Case& c : cases) {
        std::string frame = good;
        frame[c.position] = c.byte;
        torv2_dmeasure = 5.0f;
        // Marker text: a refused frame must leave value and unit as they were, so both are
        // checked.
        CopyString(torv2_unit, "kept");
        answer_secondary(frame);
        EXPECT_EQ(torv2_data(0), 303) << "byte " << c.position;
        EXPECT_EQ(torv2_dmeasure, 5.0f) << "byte " << c.position;
        EXPECT_STREQ(torv2_unit, "kept") << "byte " << c.position;
    }
    // The unaltered frame is accepted afterwards, so the refusals came from the changed byte and
    // left nothing behind.
    answer_secondary(good);
    EXPECT_EQ(torv2_data(0), 0);
    EXPECT_FLOAT_EQ(torv2_dmeasure, 12.345f);
}

// A word holds the sixteen nibble characters only; anything else is refused
// where it is read, not later when it would be written back.
TEST_F(Torv2Peer, EepromWordWithAByteOutsideTheNibbleCharactersIs303) {
    // On the line the digit A is ':', so the letters 'A' and 'a' are refused although they are
    // valid hexadecimal.
    for (const char* word : {"12@4\r", "12A4\r", "1 34\r", "/000\r", "000a\r"}) {
        std::strcpy(torv2_code_eeprom, "BEEF");
        answer_words(word);
        EXPECT_EQ(torv2_read_eeprom(5, 0), 303) << word;
        EXPECT_EQ(torv2_read_eeprom(5, 1), 303) << word;
        EXPECT_STREQ(torv2_code_eeprom, "BEEF") << word;
        EXPECT_EQ(torv2_verif_eeprom(), 303) << word;
    }
    EXPECT_TRUE(popups_.empty());
    answer_words("0:?9\r");
    // The four characters stand for 0, 10, 15 and 9, hence "0AF9".
    ASSERT_EQ(torv2_read_eeprom(5, 0), 0);
    EXPECT_STREQ(torv2_code_eeprom, "0AF9");
}

// A command that cannot be written is 230, retried without asking the
// operator, not a silent meter (240 and a popup).
TEST_F(Torv2Peer, CommandThatCannotBeWrittenIs230) {
    peer_stop();  // the line goes away under an open port
    EXPECT_EQ(torv2_status(), 230);
    EXPECT_EQ(torv2_data(3), 230);
    // The length includes the carriage return, which is part of the command.
    EXPECT_EQ(torv2_send("371\r", 4), 230);
    EXPECT_EQ(torv2_read_eeprom(3, 1), 230);
    EXPECT_TRUE(popups_.empty());
}

TEST_F(Torv2Peer, TriggeredReadingRestoresTheOrdinaryTimeOut) {
    answer_frames(" 12.345 VDC    \r");
    ASSERT_EQ(torv2_data(4), 0);
    EXPECT_FLOAT_EQ(torv2_dmeasure, 12.345f);
    // The time-out is reported unscaled: it reads 1.0 although the fixture sets a wait scale of
    // 0.1.
    EXPECT_EQ(torv2_delai_courant(), 1.0);
    // A triggered reading asks the status first and then sends "31", to which the script gives the
    // same frame as to "30".
    EXPECT_EQ(commands(), (std::vector<std::string>{"35", "31"}));
}

// torv2_data(5) only starts the mode and sets the long time-out; the frames are then fetched one
// by one with torv2_repet until the escape hook returns 1.
TEST_F(Torv2Peer, ContinuousModeReadsFramesUntilEscape) {
    ASSERT_EQ(torv2_data(5), 0);
    EXPECT_EQ(commands(), (std::vector<std::string>{"35", "33"}));
    EXPECT_EQ(torv2_delai_courant(), 40000.0);

    // This frame is sent before torv2_repet is called; the next one arrives while it waits.
    peer_send(" 1.0000 VDC    \r");
    ASSERT_EQ(torv2_repet(), 0);
    EXPECT_FLOAT_EQ(torv2_dmeasure, 1.0f);

    // A frame that comes while the driver waits.
    std::thread late([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        peer_send(" 2.0000 VDC    \r");
    });
    // An assertion that left the test here would destroy the thread before its join and end the
    // whole program, so the result is only expected.
    EXPECT_EQ(torv2_repet(), 0);
    late.join();
    EXPECT_FLOAT_EQ(torv2_dmeasure, 2.0f);
    EXPECT_EQ(torv2_derniere_reponse, " 2.0000 VDC    \r") << "the last frame only, however many came";

    peer_clear();
    // With the hook at 1, torv2_repet sends the escape, returns 0 and puts the ordinary time-out
    // back.
    torv2_touche_echap = [] { return 1; };
    EXPECT_EQ(torv2_repet(), 0);
    EXPECT_EQ(commands(), std::vector<std::string>{"\x1b"});
    EXPECT_EQ(torv2_delai_courant(), 1.0);
}

// The same requests against the simulated meter.
TEST_F(Torv2Sim, ReadingFollowsTheMetersDisplay) {
    sim_set_switch(6);
    sim_apply(SIM_VOLT, 1.5);
    open_meter();
    ASSERT_EQ(torv2_data(3), 0);
    const std::string display = sim_display();
    // The driver's two texts are compared with the simulated display itself, split after seven
    // characters, so no digits need to be fixed here.
    EXPECT_EQ(std::string(torv2_smeasure), display.substr(0, 7));
    EXPECT_EQ(std::string(torv2_unit), display.substr(7, 8));
    EXPECT_NEAR(torv2_dmeasure, 1.5, 0.05);
    EXPECT_EQ(commands(), std::vector<std::string>{"30"});
}

TEST_F(Torv2Sim, ContinuousModeWithTheSimulatedMeter) {
    sim_set_switch(6);
    sim_apply(SIM_VOLT, 2.5);
    // A short period keeps the three readings below from taking long.
    sim_set_continuous_period(0.01);
    open_meter();
    ASSERT_EQ(torv2_data(5), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(torv2_repet(), 0);
        EXPECT_NEAR(torv2_dmeasure, 2.5, 0.1);
    }
    torv2_touche_echap = [] { return 1; };
    EXPECT_EQ(torv2_repet(), 0);
    torv2_touche_echap = nullptr;
    // The three commands are "35", "33" and the escape. The escape is not answered by a frame, so
    // the test waits until the meter has taken it before looking at its state.
    ASSERT_TRUE(sim_wait_commands(3, 1.0));
    EXPECT_FALSE(sim_state().continuous);
    EXPECT_EQ(commands().back(), "\x1b");
}
