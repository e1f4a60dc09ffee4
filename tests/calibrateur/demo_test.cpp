// The demonstration as a newcomer runs it against the simulated calibrator:
// the program itself with --calibrator, its simulated meter's inputs set
// only by the calibrator's cable, the operator turning the switch and
// pressing the buttons; a calibrator error answered with Cancel fails it.
#include <gtest/gtest.h>

#include "runtime/rt_pty.h"
#include "sim/calsim.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <regex>
#include <string>

namespace {

// A port nobody listens on just now, for the program's simulated meter.
int port_libre() {
    int port = 0;
    const int h = rt_loopback_listen(0, &port);
    if (h > 0) rt_loopback_close(h);
    return h > 0 ? port : 0;
}

struct Demo {
    int code = -1;
    std::string sortie;
};

Demo lancer(const QString& dossier, int port_metre, int port_calibrateur) {
    QProcess p;
    p.setProgram(QStringLiteral(QX_BIN_DIR "/qxtorv2c"));
    p.setArguments({"--simulate", "--simulate-port", QString::number(port_metre), "--calibrator",
                    "tcp:127.0.0.1:" + QString::number(port_calibrateur), "--demo", dossier, "combined",
                    "--language", "en"});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start();
    Demo d;
    if (!p.waitForFinished(120000)) {
        p.kill();
        return d;
    }
    d.code = p.exitCode();
    d.sortie = QString::fromUtf8(p.readAllStandardOutput()).toStdString();
    return d;
}

TEST(DemonstrationCalibrateur, CombinedProcedureWithEveryStandardFromTheCalibrator) {
    const int metre = port_libre();
    ASSERT_GT(metre, 0);
    CalibratorSim cal;
    cal.set_settling(0.0);
    int port = 0;
    ASSERT_EQ(cal.listen_tcp(0, &port), 0);
    // The meter starts with the program: the cable connects at the first output.
    cal.couple_meter("127.0.0.1", metre, nullptr);
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const Demo r = lancer(d.path(), metre, port);
    ASSERT_EQ(r.code, 0) << r.sortie;
    EXPECT_NE(r.sortie.find("Statement: the meter must be adjusted"), std::string::npos) << "the first verification fails";
    EXPECT_NE(r.sortie.find("Result: passed"), std::string::npos);
    EXPECT_NE(r.sortie.find("-> Switch the output on"), std::string::npos) << "the high voltages were confirmed";
    // Hands-off: the operator's hands counted, the leads confirmed no more
    // than once each time he placed them, and no more than ten other hands.
    std::smatch m, k;
    ASSERT_TRUE(std::regex_search(r.sortie, m,
                                  std::regex(R"(Hands-on actions: (\d+) \(switch turns (\d+), connection confirmations (\d+), other (\d+)\))")))
        << r.sortie;
    ASSERT_TRUE(std::regex_search(r.sortie, k, std::regex(R"(Connection set-ups: (\d+))"))) << r.sortie;
    const int total = std::stoi(m[1]), commutateur = std::stoi(m[2]), branchements = std::stoi(m[3]),
              autres = std::stoi(m[4]);
    EXPECT_EQ(total, commutateur + branchements + autres);
    EXPECT_GT(commutateur, 0) << "the operator turns the switch";
    EXPECT_LE(autres, 10);
    EXPECT_GT(branchements, 0);
    EXPECT_LE(branchements, std::stoi(k[1]));
    // The readings came from the calibrator's output: its cable told the meter every change.
    size_t cable = 0;
    for (const CalsimLogEntry& e : cal.log()) cable += e.direction == 'm' && e.line.rfind("apply ", 0) == 0;
    EXPECT_GT(cable, 100u);
    const std::vector<std::string> c = cal.commands();
    ASSERT_FALSE(c.empty());
    const auto stby = std::find(c.rbegin(), c.rend(), "STBY");
    const auto oper = std::find(c.rbegin(), c.rend(), "OPER");
    EXPECT_TRUE(stby != c.rend() && stby < oper) << "standby at the end";
    EXPECT_FALSE(cal.output().operating);
}

TEST(DemonstrationCalibrateur, ACalibratorErrorIsAnsweredWithCancelAndFailsTheDemonstration) {
    const int metre = port_libre();
    ASSERT_GT(metre, 0);
    QProcess calsim;
    calsim.setProgram(QStringLiteral(QX_BIN_DIR "/qxtorv2-calsim"));
    calsim.setArguments({"--tcp", "0", "--meter", "127.0.0.1:" + QString::number(metre), "--settle", "0",
                         "--fault", "out-error 12 -222 Data out of range"});
    calsim.start();
    ASSERT_TRUE(calsim.waitForStarted(5000));
    std::string debut;
    while (debut.find("calibrator tcp 127.0.0.1:") == std::string::npos && calsim.waitForReadyRead(5000))
        debut += calsim.readAll().toStdString();
    const size_t at = debut.find("calibrator tcp 127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << debut;
    const int port = std::stoi(debut.substr(at + 25));
    QTemporaryDir d;
    const Demo r = lancer(d.path(), metre, port);
    calsim.write("status\n");
    calsim.waitForBytesWritten(1000);
    std::string journal = debut;
    while (journal.find("\nstandby ") == std::string::npos && journal.find("\noperating ") == std::string::npos &&
           calsim.waitForReadyRead(3000))
        journal += calsim.readAll().toStdString();
    calsim.write("quit\n");
    calsim.waitForFinished(5000);
    EXPECT_NE(r.code, 0) << r.sortie;
    EXPECT_NE(r.sortie.find("Data out of range (error -222 after OUT"), std::string::npos) << r.sortie;
    EXPECT_NE(r.sortie.find("-> Cancel the procedure"), std::string::npos) << r.sortie;
    EXPECT_NE(r.sortie.find("Result: FAILED"), std::string::npos);
    // The tool logs what it received; its last state is standby.
    EXPECT_NE(journal.find(" r OUT "), std::string::npos) << journal;
    EXPECT_NE(journal.find("\nstandby "), std::string::npos) << journal;
}

}  // namespace
