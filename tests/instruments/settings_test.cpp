// The calibrator settings file: what it holds, what is refused with its
// line, and the written text reading back the same.
#include <gtest/gtest.h>

#include "instruments/settings.h"

using namespace instruments;

namespace {

TEST(CalibratorSettingsFile, ReadsTheAddressAndTheSettlingTime) {
    const auto r = parse_calibrator_settings(
        "# QX-TORV2 C calibrator\r\n\r\nuri=gpib-tcp:10.0.0.7:1234?addr=4\r\nsettle=12.5\r\ncolour=blue\r\n");
    ASSERT_TRUE(r.settings) << r.error;
    EXPECT_EQ(r.settings->address.kind, TransportKind::GpibTcp);
    EXPECT_EQ(r.settings->address.gpib_address, 4);
    EXPECT_DOUBLE_EQ(r.settings->settle_timeout, 12.5);
    const auto plain = parse_calibrator_settings("uri=none");
    ASSERT_TRUE(plain.settings);
    EXPECT_EQ(plain.settings->address.kind, TransportKind::None);
    EXPECT_DOUBLE_EQ(plain.settings->settle_timeout, 30.0);
    // Steady readings are saved without a person unless the file says otherwise.
    EXPECT_EQ(plain.settings->steady, SteadySaving{});
    EXPECT_TRUE(plain.settings->steady.enabled);
}

TEST(CalibratorSettingsFile, ReadsHowSteadyReadingsAreSaved) {
    const auto r = parse_calibrator_settings(
        "uri=none\nautosave=off\nsteady_readings=5\nsteady_digits=0.5\nsteady_timeout=45\n");
    ASSERT_TRUE(r.settings) << r.error;
    EXPECT_FALSE(r.settings->steady.enabled);
    EXPECT_EQ(r.settings->steady.readings, 5);
    EXPECT_DOUBLE_EQ(r.settings->steady.digits, 0.5);
    EXPECT_DOUBLE_EQ(r.settings->steady.timeout, 45.0);
}

TEST(CalibratorSettingsFile, RefusedFilesNameTheLine) {
    const struct {
        const char* text;
        const char* reason;
    } kBad[] = {
        {"", "no uri line"},
        {"# nothing\n", "no uri line"},
        {"uri=tcp:\n", "line 1: no host"},
        {"uri=none\nuri=none\n", "line 2: uri given twice"},
        {"uri=none\nsettle\n", "line 2: name=value expected"},
        {"uri=none\nsettle=0.5\n", "1 to 600"},
        {"uri=none\nsettle=1e3\n", "1 to 600"},
        {"uri=none\nsettle=30\nsettle=40\n", "line 3: settle given twice"},
        {"uri=none\nautosave=yes\n", "line 2: autosave is on or off"},
        {"uri=none\nautosave=on\nautosave=off\n", "line 3: autosave given twice"},
        {"uri=none\nsteady_readings=1\n", "2 to 20"},
        {"uri=none\nsteady_readings=3.5\n", "whole number"},
        {"uri=none\nsteady_readings=21\n", "2 to 20"},
        {"uri=none\nsteady_digits=-1\n", "0 to 100"},
        {"uri=none\nsteady_digits=101\n", "0 to 100"},
        {"uri=none\nsteady_timeout=4\n", "5 to 600"},
        {"uri=none\nsteady_timeout=60\nsteady_timeout=60\n", "line 3: steady_timeout given twice"},
    };
    for (const auto& b : kBad) {
        SCOPED_TRACE(b.text);
        const auto r = parse_calibrator_settings(b.text);
        EXPECT_FALSE(r.settings);
        EXPECT_NE(r.error.find(b.reason), std::string::npos) << r.error;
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
