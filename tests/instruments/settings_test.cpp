// The calibrator settings file: what it holds, what is refused with its
// line, and the written text reading back the same.
#include <gtest/gtest.h>

#include "instruments/settings.h"

using namespace instruments;

namespace {

TEST(CalibratorSettingsFile, ReadsTheAddressAndTheSettlingTime) {
    const auto r = parse_calibrator_settings(
        "# QX-TORV2 C calibrator\r\n\r\nuri = gpib-tcp:10.0.0.7:1234?addr=4\r\nSettle=12.5\r\ncolour=blue\r\n");
    ASSERT_TRUE(r.settings) << r.error;
    EXPECT_EQ(r.settings->address.kind, TransportKind::GpibTcp);
    EXPECT_EQ(r.settings->address.gpib_address, 4);
    EXPECT_DOUBLE_EQ(r.settings->settle_timeout, 12.5);
    ASSERT_EQ(r.problems.size(), 1u) << "a key nobody knows is said, not silently dropped";
    EXPECT_EQ(ini::describe(r.problems[0]), "line 5: unknown key colour (uri, settle, autosave, steady_readings, steady_digits, steady_timeout); "
              "the line is ignored");
    const auto plain = parse_calibrator_settings("uri=none");
    ASSERT_TRUE(plain.settings);
    EXPECT_EQ(plain.settings->address.kind, TransportKind::None);
    EXPECT_DOUBLE_EQ(plain.settings->settle_timeout, 30.0);
    EXPECT_TRUE(plain.problems.empty());
    // Steady readings are saved without a person unless the file says otherwise.
    EXPECT_EQ(plain.settings->steady, SteadySaving{});
    EXPECT_TRUE(plain.settings->steady.enabled);
}

TEST(CalibratorSettingsFile, ReadsHowSteadyReadingsAreSaved) {
    const auto r = parse_calibrator_settings(
        "uri=none\nautosave = off\nsteady_readings=5\nsteady_digits=0.5\nsteady_timeout=45\n");
    ASSERT_TRUE(r.settings) << r.error;
    EXPECT_FALSE(r.settings->steady.enabled);
    EXPECT_EQ(r.settings->steady.readings, 5);
    EXPECT_DOUBLE_EQ(r.settings->steady.digits, 0.5);
    EXPECT_DOUBLE_EQ(r.settings->steady.timeout, 45.0);
    EXPECT_TRUE(r.problems.empty());
}

// Without a usable uri there is no calibrator; any other line at fault is
// named and the rest of the file still holds.
TEST(CalibratorSettingsFile, ProblemsNameTheLineAndWhatIsDoneInstead) {
    const struct {
        const char* text;
        bool usable;
        double settle;
        const char* problem;  // the one problem, described
    } kCases[] = {
        {"", false, 0, "no uri line; no calibrator is driven"},
        {"# nothing\n", false, 0, "no uri line; no calibrator is driven"},
        {"uri=tcp:\n", false, 0, "line 1: uri: no host"},
        {"uri=none\nuri=tcp:\n", true, 30, "line 2: uri is already given on line 1; this line is ignored"},
        {"uri=none\nsettle\n", true, 30, "line 2: expected key = value; the line is ignored"},
        {"uri=none\nsettle=0.5\n", true, 30, "line 2: settle is a number from 1 to 600; 30 s is used"},
        {"uri=none\nsettle=1e3\n", true, 30, "line 2: settle is a number from 1 to 600"},
        {"uri=none\nsettle=30,5\n", true, 30, "line 2: settle is a number from 1 to 600"},
        {"uri=none\nsettle=20\nsettle=40\n", true, 20, "line 3: settle is already given on line 2"},
        {"uri=none\nautosave=maybe\n", true, 30, "line 2: autosave is on or off; steady readings are saved"},
        {"uri=none\nautosave=on\nautosave=off\n", true, 30, "line 3: autosave is already given on line 2"},
        {"uri=none\nsteady_readings=1\n", true, 30, "line 2: steady_readings is a whole number from 2 to 20"},
        {"uri=none\nsteady_readings=3.5\n", true, 30, "line 2: steady_readings is a whole number from 2 to 20"},
        {"uri=none\nsteady_readings=21\n", true, 30, "line 2: steady_readings is a whole number from 2 to 20"},
        {"uri=none\nsteady_digits=-1\n", true, 30, "line 2: steady_digits is 0 to 100; 1 digit is used"},
        {"uri=none\nsteady_digits=101\n", true, 30, "line 2: steady_digits is 0 to 100"},
        {"uri=none\nsteady_timeout=4\n", true, 30, "line 2: steady_timeout is 5 to 600 seconds; 30 s is used"},
        {"uri=none\nsteady_timeout=60\nsteady_timeout=60\n", true, 30, "line 3: steady_timeout is already given"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const auto r = parse_calibrator_settings(c.text);
        ASSERT_EQ(r.settings.has_value(), c.usable);
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_EQ(ini::describe(r.problems[0]).rfind(c.problem, 0), 0u) << ini::describe(r.problems[0]);
        if (c.usable) EXPECT_DOUBLE_EQ(r.settings->settle_timeout, c.settle);
        else EXPECT_EQ(r.error, ini::describe(r.problems[0])) << "the reason there is no calibrator";
    }
}

TEST(CalibratorSettingsFile, WrittenTextReadsBackTheSame) {
    for (const char* uri : {"none", "serial:/dev/ttyUSB0?baud=19200&eol=lf", "tcp:[::1]:5025?timeout=0.25",
                            "gpib-serial:COM4?addr=22&profile=compact"}) {
        CalibratorSettings s;
        s.address = *parse_calibrator_uri(uri).address;
        s.settle_timeout = 7.25;
        s.steady = SteadySaving{false, 7, 2.5, 12.5};
        const std::string text = format_calibrator_settings(s);
        const auto back = parse_calibrator_settings(text);
        ASSERT_TRUE(back.settings) << text << back.error;
        EXPECT_EQ(*back.settings, s) << text;
    }
}

}  // namespace
