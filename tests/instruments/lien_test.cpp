// The driver against the simulated calibrator over a socket and a
// pseudo-terminal, directly and through a GPIB adapter: the bytes of each
// kind of point, the calibrator's own error texts, silence, slow settling
// and a dropped link, and the output left where the calibrator says.
#include "calibrateur_fixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace instruments;

namespace {

struct PointSurLeFil {
    const char* what;
    SetPoint point;
    std::vector<std::string> lignes;  // without the adapter's framing
    CalsimOutput sortie;
};

const PointSurLeFil kPoints[] = {
    {"DC volts", {Quantity::Voltage, 1.9f},
     {"STBY", "OUT 1.9 V", "ERR?", "OPER", "*OPC?", "OPER?", "OUT?"}, {true, 1.9f, "V", 0, 50}},
    {"AC with frequency", {Quantity::Voltage, 490.0f, 400},
     {"STBY", "OUT 490 V, 400 HZ", "ERR?", "OPER", "*OPC?", "OPER?", "OUT?"}, {true, 490, "V", 400, 50}},
    {"duty cycle", {Quantity::Voltage, 1.0, 1000, 30},
     {"STBY", "OUT 1 V, 1000 HZ", "DUTY 30", "ERR?", "OPER", "*OPC?", "OPER?", "OUT?"}, {true, 1, "V", 1000, 30}},
    {"zero point, short", {Quantity::Short},
     {"STBY", "OUT 0 OHM", "ERR?", "OPER", "*OPC?", "OPER?", "OUT?"}, {true, 0, "OHM", 0, 50}},
    {"10 A", {Quantity::Current, 9.9f},
     {"STBY", "OUT 9.9 A", "ERR?", "OPER", "*OPC?", "OPER?", "OUT?"}, {true, 9.9f, "A", 0, 50}},
    {"zero point, nothing connected", {Quantity::Open}, {"STBY", "ERR?", "*OPC?", "OPER?"}, {false, 0, "OHM", 0, 50}},
};

bool gpib(Lien l) { return l == Lien::GpibTcp || l == Lien::GpibPty; }

// What the adapter receives for those lines: each query followed by "++read eoi".
std::vector<std::string> trame(const std::vector<std::string>& lignes, bool adaptateur) {
    std::vector<std::string> out;
    for (const std::string& l : lignes) {
        out.push_back(l);
        if (adaptateur && l.back() == '?') out.push_back("++read eoi");
    }
    return out;
}

size_t combien(const std::vector<std::string>& c, const std::string& l) {
    return static_cast<size_t>(std::count(c.begin(), c.end(), l));
}

TEST_P(CalibrateurSurLien, EachKindOfPointGoesOutAsItsBytes) {
    std::string e;
    Identity id;
    ASSERT_TRUE(cal->identify(&id, &e)) << e;
    EXPECT_EQ(id.model, "CAL-5000");
    EXPECT_EQ(id.serial, "SN-0042");
    std::vector<std::string> debut = {"*IDN?", "*CLS"};
    if (gpib(GetParam())) debut = {"++auto 0", "++addr 4", "*IDN?", "++read eoi", "*CLS"};
    ASSERT_TRUE(sim.wait_lines(debut.size(), 2.0));
    EXPECT_EQ(sim.commands(), debut);

    for (const PointSurLeFil& p : kPoints) {
        SCOPED_TRACE(p.what);
        sim.clear_log();
        ASSERT_TRUE(cal->apply(p.point, &e)) << e;
        std::string octets;
        for (const std::string& l : trame(p.lignes, gpib(GetParam()))) octets += l + eol;
        EXPECT_EQ(sim.received_bytes(), octets);
        const CalsimOutput o = sim.output();
        EXPECT_EQ(o.operating, p.sortie.operating);
        EXPECT_EQ(cal->output().operating, p.sortie.operating);
        if (!p.sortie.operating) continue;
        // The set-point is a single; the calibrator puts out the seven digits it was sent.
        EXPECT_NEAR(o.value, p.sortie.value, 1e-6 * std::fabs(p.sortie.value));
        EXPECT_EQ(o.unit, p.sortie.unit);
        EXPECT_EQ(o.frequency, p.sortie.frequency);
        EXPECT_EQ(o.duty, p.sortie.duty);
    }
    EXPECT_EQ(cal->describe_output(), "nothing connected, standby");
    ASSERT_TRUE(cal->apply({Quantity::Voltage, 1.9, 400}, &e)) << e;
    EXPECT_EQ(cal->describe_output(), "1.9000 V, 400 Hz, operating");
    sim.clear_log();
    ASSERT_TRUE(cal->standby(&e)) << e;
    EXPECT_EQ(sim.commands(), trame({"STBY", "OPER?"}, gpib(GetParam())));
    EXPECT_FALSE(sim.output().operating);
    EXPECT_EQ(cal->describe_output(), "standby");
}

TEST_P(CalibrateurSurLien, AnErrorOnOutStopsThePointWithTheCalibratorsText) {
    std::string e;
    sim.fail_nth_out(1, -222, "Data out of range");
    EXPECT_FALSE(cal->apply({Quantity::Voltage, 1.9f}, &e));
    EXPECT_EQ(e, "Data out of range (error -222 after OUT 1.9 V)");
    // The output went to standby first and was never switched on.
    EXPECT_FALSE(sim.output().operating);
    EXPECT_EQ(combien(sim.commands(), "OPER"), 0u);
    // The queue was emptied: the retry goes through.
    ASSERT_TRUE(cal->apply({Quantity::Voltage, 1.9f}, &e)) << e;
    EXPECT_TRUE(sim.output().operating);
}

TEST_P(CalibrateurSurLien, SilenceIsATimeOutThatNamesTheQuery) {
    std::string e;
    ASSERT_TRUE(cal->apply({Quantity::Voltage, 4.9f}, &e)) << e;
    sim.set_silence(-1);
    EXPECT_FALSE(cal->apply({Quantity::Voltage, 49.0f}, &e));
    EXPECT_EQ(e.rfind("no answer to ERR? within 0.3 s", 0), 0u) << e;
    EXPECT_FALSE(cal->standby(&e)) << "a silent calibrator cannot be put in standby";
    sim.set_silence(0);
    ASSERT_TRUE(cal->standby(&e)) << e;
    EXPECT_FALSE(sim.output().operating);
}

TEST_P(CalibrateurSurLien, ALateAnswerIsNeverTakenForAnother) {
    std::string e;
    // Settling longer than the driver waits: *OPC? goes unanswered, then its
    // "1" comes while the next point is being set.
    sim.set_settling(0.8);
    EXPECT_FALSE(cal->apply({Quantity::Voltage, 1.9f}, &e));
    EXPECT_EQ(e.rfind("no answer to *OPC? within 0.5 s", 0), 0u) << e;
    sim.set_settling(0.0);
    sim.clear_log();
    ASSERT_TRUE(cal->apply({Quantity::Current, 4.9e-3}, &e)) << e;
    EXPECT_EQ(combien(sim.commands(), "*IDN?"), 1u) << "back in step first";
    const CalsimOutput o = sim.output();
    EXPECT_TRUE(o.operating);
    EXPECT_EQ(o.unit, "A");
}

INSTANTIATE_TEST_SUITE_P(Liens, CalibrateurSurLien, ::testing::Values(Lien::Tcp, Lien::Pty, Lien::GpibTcp, Lien::GpibPty),
                         [](const ::testing::TestParamInfo<Lien>& i) { return std::string(nom_lien(i.param)); });

// ---------------------------------------------------------------- network only

TEST(CalibrateurReseau, ADroppedConnectionIsAnErrorAndTheNextCallReconnects) {
    CalibratorSim sim;
    int port = 0;
    ASSERT_EQ(sim.listen_tcp(0, &port), 0);
    std::string e;
    auto cal = make_calibrator(*parse_calibrator_uri("tcp:127.0.0.1:" + std::to_string(port) + "?timeout=0.5").address,
                               1.0, &e);
    ASSERT_TRUE(cal);
    ASSERT_TRUE(cal->apply({Quantity::Voltage, 490.0f}, &e)) << e;
    // The link goes at the OUT of the next point: nothing after it is taken.
    sim.set_drop(2);
    EXPECT_FALSE(cal->apply({Quantity::Voltage, 49.0f}, &e));
    EXPECT_NE(e.find("closed the connection"), std::string::npos) << e;
    EXPECT_FALSE(sim.output().operating) << "STBY went through before the link dropped";
    EXPECT_NEAR(sim.output().value, 490.0, 1e-9) << "the dropped OUT was not taken";
    ASSERT_TRUE(cal->standby(&e)) << e;
    const std::vector<std::string> c = sim.commands();
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[c.size() - 2], "STBY");
    EXPECT_EQ(c.back(), "OPER?");
}

TEST(CalibrateurReseau, NobodyListeningIsAnErrorThatNamesTheAddress) {
    CalibratorSim sim;
    int port = 0;
    ASSERT_EQ(sim.listen_tcp(0, &port), 0);
    sim.stop();
    std::string e;
    auto cal = make_calibrator(*parse_calibrator_uri("tcp:127.0.0.1:" + std::to_string(port)).address, 1.0, &e);
    ASSERT_TRUE(cal);
    Identity id;
    EXPECT_FALSE(cal->identify(&id, &e));
    EXPECT_NE(e.find("cannot connect to 127.0.0.1:" + std::to_string(port)), std::string::npos) << e;
}

TEST(CalibrateurGpib, AnInstrumentAtAnotherAddressDoesNotAnswer) {
    CalibratorSim sim;
    sim.set_gpib_address(4);
    int port = 0;
    ASSERT_EQ(sim.listen_tcp(0, &port), 0);
    std::string e;
    auto cal = make_calibrator(
        *parse_calibrator_uri("gpib-tcp:127.0.0.1:" + std::to_string(port) + "?addr=5&timeout=0.2").address, 1.0, &e);
    ASSERT_TRUE(cal);
    Identity id;
    EXPECT_FALSE(cal->identify(&id, &e));
    EXPECT_NE(e.find("no answer to *IDN?"), std::string::npos) << e;
    EXPECT_NE(e.find("GPIB address 5"), std::string::npos) << e;
}

}  // namespace
