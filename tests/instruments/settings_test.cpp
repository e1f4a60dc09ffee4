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
    EXPECT_EQ(ini::describe(r.problems[0]), "line 5: unknown key colour (uri, settle); the line is ignored");
    const auto plain = parse_calibrator_settings("uri=none");
    ASSERT_TRUE(plain.settings);
    EXPECT_EQ(plain.settings->address.kind, TransportKind::None);
    EXPECT_DOUBLE_EQ(plain.settings->settle_timeout, 30.0);
    EXPECT_TRUE(plain.problems.empty());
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
        const std::string text = format_calibrator_settings(s);
        const auto back = parse_calibrator_settings(text);
        ASSERT_TRUE(back.settings) << text << back.error;
        EXPECT_EQ(*back.settings, s) << text;
    }
}

}  // namespace
