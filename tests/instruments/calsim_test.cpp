// The simulated calibrator itself: its answers and error queue, and its
// output carried to the simulated meter's inputs as a cable would.
#include <gtest/gtest.h>

#include "instruments/calibrator.h"
#include "sim/calsim.h"
#include "sim/sim_meter.h"

#include <optional>
#include <string>

namespace {

TEST(CalibrateurSimule, RefusedCommandsGoToItsErrorQueueAndLeaveTheOutput) {
    CalibratorSim sim;
    ASSERT_FALSE(sim.execute("OUT 1.9 V"));
    ASSERT_FALSE(sim.execute("OPER"));
    const struct {
        const char* line;
        const char* error;
    } kRefused[] = {
        {"OUT 1.9 VOLTS", "-131,\"Invalid suffix\""},
        {"OUT ONE V", "-102,\"Syntax error\""},
        {"OUT 2000 V", "-222,\"Data out of range\""},
        {"OUT 490 OHM, 400 HZ", "-221,\"Settings conflict\""},
        {"OUT 1 V, 400 KHZ", "-102,\"Syntax error\""},
        {"DUTY 0", "-222,\"Data out of range\""},
        {"FREQ 400", "-113,\"Undefined header\""},
    };
    for (const auto& r : kRefused) {
        SCOPED_TRACE(r.line);
        EXPECT_FALSE(sim.execute(r.line));
        EXPECT_EQ(sim.execute("ERR?"), std::optional<std::string>(r.error));
        EXPECT_EQ(sim.execute("ERR?"), std::optional<std::string>("0,\"No error\""));
        const CalsimOutput o = sim.output();
        EXPECT_TRUE(o.operating);
        EXPECT_DOUBLE_EQ(o.value, 1.9);
        EXPECT_EQ(o.unit, "V");
    }
    EXPECT_EQ(sim.execute("OUT?"), std::optional<std::string>("1.9000E+00,V,0.0000E+00"));
    ASSERT_FALSE(sim.execute("*RST"));
    EXPECT_EQ(sim.execute("OPER?"), std::optional<std::string>("0"));
}

TEST(CalibrateurSimule, ItsOutputReachesTheSimulatedMetersInputs) {
    sim_reset();
    int controle = 0;
    ASSERT_EQ(sim_control_listen(0, &controle), 0);
    CalibratorSim sim;
    int port = 0;
    ASSERT_EQ(sim.listen_tcp(0, &port), 0);
    std::string e;
    ASSERT_EQ(sim.couple_meter("127.0.0.1", controle, &e), 0) << e;
    EXPECT_EQ(sim_signal().quantity, SIM_OPEN) << "standby at the start";
    auto cal = instruments::make_calibrator(
        *instruments::parse_calibrator_uri("tcp:127.0.0.1:" + std::to_string(port)).address, 2.0, &e);
    ASSERT_TRUE(cal);

    using instruments::Quantity;
    const struct {
        const char* what;
        instruments::SetPoint point;
        SimQuantity quantity;
        double value, frequency, duty;
        int terminals;
    } kCable[] = {
        {"AC volts", {Quantity::Voltage, 0.4, 400}, SIM_VOLT, 0.4, 400, 50, SIM_TERM_V},
        {"square wave", {Quantity::Voltage, 1.0, 1000, 30}, SIM_VOLT, 1.0, 1000, 30, SIM_TERM_V},
        {"milliamperes", {Quantity::Current, 4.9e-3}, SIM_AMPERE, 4.9e-3, 0, 50, SIM_TERM_MA},
        {"10 A", {Quantity::Current, 9.9}, SIM_AMPERE, 9.9, 0, 50, SIM_TERM_10A},
        {"capacitance", {Quantity::Capacitance, 490e-9}, SIM_FARAD, 490e-9, 0, 50, SIM_TERM_V},
        {"temperature", {Quantity::Temperature, 100.0}, SIM_CELSIUS, 100.0, 0, 50, SIM_TERM_V},
        {"short", {Quantity::Short}, SIM_SHORT, 0, 0, 50, SIM_TERM_V},
        {"nothing connected", {Quantity::Open}, SIM_OPEN, 0, 0, 50, SIM_TERM_V},
    };
    for (const auto& k : kCable) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(cal->apply(k.point, &e)) << e;
        const SimSignal s = sim_signal();
        EXPECT_EQ(s.quantity, k.quantity);
        if (k.quantity == SIM_OPEN || k.quantity == SIM_SHORT) continue;
        EXPECT_NEAR(s.value, k.value, 1e-9 * k.value);
        EXPECT_DOUBLE_EQ(s.frequency, k.frequency);
        EXPECT_DOUBLE_EQ(s.duty, k.duty);
        EXPECT_EQ(s.terminals, k.terminals);
    }
    ASSERT_TRUE(cal->apply({Quantity::Resistance, 4.9e3}, &e)) << e;
    EXPECT_EQ(sim_signal().quantity, SIM_OHM);
    ASSERT_TRUE(cal->standby(&e)) << e;
    EXPECT_EQ(sim_signal().quantity, SIM_OPEN) << "standby leaves the inputs open";
    sim.stop();
    sim_control_stop();
    sim_reset();
}

}  // namespace
