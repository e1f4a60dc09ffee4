// Dialects: every kind of standard becomes the commands of the default
// calibrator; what an instrument cannot put out is refused before anything
// is sent; the technician's wording of a set-point.
#include <gtest/gtest.h>

#include "instruments/profile.h"

#include <cmath>
#include <vector>

using namespace instruments;

namespace {

struct Case {
    const char* what;
    SetPoint point;
    std::vector<std::string> lines;
    bool operate;
};

// Values as the procedures compute them: singles times the range's unit.
const Case kCases[] = {
    {"DC volts", {Quantity::Voltage, 1.9f * 1.0}, {"OUT 1.9 V"}, true},
    {"DC millivolts", {Quantity::Voltage, 190.0f * 1e-3}, {"OUT 190 MV"}, true},
    {"negative DC", {Quantity::Voltage, -100.0f * 1e-3}, {"OUT -100 MV"}, true},
    {"1000 V", {Quantity::Voltage, 990.0f}, {"OUT 990 V"}, true},
    {"AC with its frequency", {Quantity::Voltage, 490.0f, 400}, {"OUT 490 V, 400 HZ"}, true},
    {"AC millivolts at 30 kHz", {Quantity::Voltage, 400.0f * 1e-3, 30000}, {"OUT 400 MV, 30000 HZ"}, true},
    {"microamperes", {Quantity::Current, 490.0f * 1e-6}, {"OUT 490 UA"}, true},
    {"milliamperes", {Quantity::Current, 4.9f * 1e-3}, {"OUT 4.9 MA"}, true},
    {"10 A range", {Quantity::Current, 9.9f}, {"OUT 9.9 A"}, true},
    {"AC current", {Quantity::Current, 49.0f * 1e-3, 400}, {"OUT 49 MA, 400 HZ"}, true},
    {"ohms", {Quantity::Resistance, 490.0f}, {"OUT 490 OHM"}, true},
    {"kilohms", {Quantity::Resistance, 4.9f * 1e3}, {"OUT 4.9 KOHM"}, true},
    {"megohms", {Quantity::Resistance, 49.0f * 1e6}, {"OUT 49 MOHM"}, true},
    {"nanofarads", {Quantity::Capacitance, 490.0f * 1e-9}, {"OUT 490 NF"}, true},
    {"microfarads", {Quantity::Capacitance, 4.9f * 1e-6}, {"OUT 4.9 UF"}, true},
    {"temperature", {Quantity::Temperature, 100.0}, {"OUT 100 CEL"}, true},
    {"temperature below zero", {Quantity::Temperature, -50.0}, {"OUT -50 CEL"}, true},
    {"duty cycle", {Quantity::Voltage, 1.0, 1000, 30.0f}, {"OUT 1 V, 1000 HZ", "DUTY 30"}, true},
    {"zero point, short circuit", {Quantity::Short}, {"OUT 0 OHM"}, true},
    {"zero point, nothing connected", {Quantity::Open}, {}, false},
    {"standby", {Quantity::Off}, {}, false},
};

TEST(CalibratorProfile, EachKindOfStandardBecomesItsCommands) {
    const Profile* p = find_profile("");
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "multifunction");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const ComposeResult r = compose(*p, c.point);
        ASSERT_TRUE(r.commands) << r.error;
        EXPECT_EQ(r.commands->lines, c.lines);
        EXPECT_EQ(r.commands->operate, c.operate);
    }
}

TEST(CalibratorProfile, WhatTheInstrumentCannotPutOutIsRefused) {
    const Profile& full = *find_profile("multifunction");
    const Profile& compact = *find_profile("compact");
    const struct {
        const Profile& profile;
        SetPoint point;
        const char* reason;
    } kRefused[] = {
        {full, {Quantity::Voltage, 1500.0}, "outside this calibrator's range"},
        {full, {Quantity::Voltage, -1500.0}, "outside this calibrator's range"},
        {full, {Quantity::Current, 25.0}, "outside this calibrator's range"},
        {full, {Quantity::Resistance, -1.0}, "outside this calibrator's range"},
        {full, {Quantity::Temperature, 1200.0}, "outside this calibrator's range"},
        {full, {Quantity::Voltage, 1.0, 1e6}, "frequency range"},
        {full, {Quantity::Resistance, 490.0, 400}, "no alternating resistance output"},
        {full, {Quantity::Voltage, 1.0, 1000, 100.0}, "duty cycle of 100 %"},
        {full, {Quantity::Voltage, std::nan("")}, "not a number"},
        {compact, {Quantity::Voltage, 490.0}, "outside this calibrator's range (compact)"},
        {compact, {Quantity::Capacitance, 490e-9}, "no capacitance output"},
        {compact, {Quantity::Voltage, 1.0, 1000, 30.0}, "duty cycle"},
    };
    for (const auto& k : kRefused) {
        SCOPED_TRACE(k.reason);
        const ComposeResult r = compose(k.profile, k.point);
        EXPECT_FALSE(r.commands);
        EXPECT_NE(r.error.find(k.reason), std::string::npos) << r.error;
    }
    // Another dialect, another short circuit.
    const ComposeResult s = compose(compact, SetPoint{Quantity::Short});
    ASSERT_TRUE(s.commands);
    EXPECT_EQ(s.commands->lines, std::vector<std::string>{"OUT 0 V"});
    EXPECT_EQ(find_profile("nonesuch"), nullptr);
}

TEST(CalibratorProfile, SetPointsInTheTechniciansWords) {
    const struct {
        SetPoint point;
        const char* words;
    } kWords[] = {
        {{Quantity::Voltage, 1.9, 400}, "1.9000 V, 400 Hz"},
        {{Quantity::Voltage, 0.49}, "490.00 mV"},
        {{Quantity::Voltage, 1000.0}, "1000.0 V"},
        {{Quantity::Voltage, -0.1}, "-100.00 mV"},
        {{Quantity::Current, 4.9e-6}, "4.9000 \xB5" "A"},
        {{Quantity::Resistance, 4.9e3}, "4.9000 kohm"},
        {{Quantity::Capacitance, 490e-9}, "490.00 nF"},
        {{Quantity::Temperature, 100.0}, "100.00 \xB0" "C"},
        {{Quantity::Voltage, 1.0, 1000, 30.0}, "1.0000 V, 1000 Hz, 30 %"},
        {{Quantity::Short}, "short circuit"},
        {{Quantity::Open}, "nothing connected"},
    };
    for (const auto& w : kWords) EXPECT_EQ(describe(w.point), w.words);
    EXPECT_DOUBLE_EQ(voltage_of({Quantity::Voltage, -490.0}), 490.0);
    EXPECT_DOUBLE_EQ(voltage_of({Quantity::Current, 9.9}), 0.0);
}

}  // namespace
