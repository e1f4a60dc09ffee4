// Serial services of the run-time layer: port to device mapping, time-outs on
// the run-time clock, a pseudo-terminal as a port.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include "pty_peer.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"

namespace {
// Overrides, environment variables and the project directory belong to the whole process, so they
// are cleared before and after each test; a leftover COM setting would otherwise decide another
// test's result.
class ComDeviceMapping : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Must be read before the next call replaces it, as TearDown puts this value back.
        saved_dir_ = GetProjectDir();
        rt_set_project_dir(dir_.path().toStdString());
        for (int p = 1; p <= 4; ++p) {
            rt_set_com_device(p, "");
            qunsetenv(("QXTORV2_COM" + std::to_string(p)).c_str());
        }
    }
    void TearDown() override {
        for (int p = 1; p <= 4; ++p) {
            rt_set_com_device(p, "");
            qunsetenv(("QXTORV2_COM" + std::to_string(p)).c_str());
        }
        rt_set_project_dir(saved_dir_);
    }
    // The file closes when f goes out of scope, so its text is on disk before the test asks for a
    // device.
    void write_ports_file(const char* text) {
        QFile f(dir_.filePath("qx_torv2.ports"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir_;
    std::string saved_dir_;
};
}  // namespace

TEST_F(ComDeviceMapping, OverrideThenEnvironmentThenPortsFileThenSystemDefault) {
    // COM1 has blanks around the equals sign, com2 is in lower case and COM3 has an empty value,
    // which counts as no entry. COM2 is also set in the environment, which must win over the file.
    write_ports_file("# bench 3\nCOM1 = /dev/ttyUSB0\ncom2=/dev/ttyUSB1\nCOM3=\n");
    qputenv("QXTORV2_COM2", "/dev/ttyACM7");
    rt_set_com_device(4, "/dev/pts/42");

    EXPECT_EQ(rt_com_device(1), "/dev/ttyUSB0");
    EXPECT_EQ(rt_com_device(2), "/dev/ttyACM7");
    EXPECT_EQ(rt_com_device(4), "/dev/pts/42");
#ifdef _WIN32
    EXPECT_EQ(rt_com_device(3), "COM3");
#else
    EXPECT_EQ(rt_com_device(3), "/dev/ttyS2");
#endif
    // An empty override removes the override. COM4 has no line in the file and no variable, so the
    // system default answers: /dev/ttyS3, since those names count from 0.
    rt_set_com_device(4, "");
#ifdef _WIN32
    EXPECT_EQ(rt_com_device(4), "COM4");
#else
    EXPECT_EQ(rt_com_device(4), "/dev/ttyS3");
#endif
}

TEST(SerialPort, BadPortsAndDevicesFailCleanly) {
    char buffer[4];
    // Ports 0 and 5 fail on their number, port 2 on its device; the two causes have different
    // codes.
    EXPECT_EQ(OpenComConfig(0, "", 2400, NO_PARITY, 8, 1, 512, 512), kRS_InvalidPortNum);
    EXPECT_EQ(OpenComConfig(5, "", 2400, NO_PARITY, 8, 1, 512, 512), kRS_InvalidPortNum);
    EXPECT_EQ(OpenComConfig(2, "/nonexistent/qx-tty", 2400, NO_PARITY, 8, 1, 512, 512),
              kRS_CannotOpenPort);
    EXPECT_EQ(GetRs232Err(), kRS_CannotOpenPort);
    // The failed open must leave port 2 closed, so later calls report that instead of working on a
    // half-opened port.
    EXPECT_EQ(ComRd(2, buffer, 4), kRS_PortNotOpen);
    EXPECT_EQ(ComWrt(2, "x", 1), kRS_PortNotOpen);
    EXPECT_EQ(CloseCom(2), kRS_PortNotOpen);
    EXPECT_EQ(SetComTime(2, 1.0), kRS_PortNotOpen);
}

class SerialOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here prevents the test body but not TearDown, which therefore has to cope with a
        // port that was not opened.
        if (!peer_start(&device_)) GTEST_SKIP() << "no pseudo-terminal on this system";
        rt_set_wait_scale(0.1);
        // Commands other than "ping" are logged but get no answer, which is how the tests provoke
        // a time-out.
        peer_set_script([](const std::string& c) { return c == "ping" ? std::string("pong\r") : std::string(); });
        ASSERT_EQ(OpenComConfig(3, device_.c_str(), 2400, NO_PARITY, 8, 1, 512, 512), 0)
            << "a pseudo-terminal has no modem lines, which must not stop it";
    }
    void TearDown() override {
        CloseCom(3);
        peer_stop();
        rt_set_wait_scale(0.02);
    }
    std::string device_;
};

TEST_F(SerialOverPty, ReadReturnsAsSoonAsTheBytesCameWithoutMovingTheClock) {
    ASSERT_EQ(SetComTime(3, 5.0), 0);
    ASSERT_EQ(ComWrt(3, "ping\r", 5), 5);
    const double start = Timer();
    char answer[8] = {};
    EXPECT_EQ(ComRd(3, answer, 5), 5);
    EXPECT_STREQ(answer, "pong\r");
    EXPECT_EQ(GetRs232Err(), 0);
    // Exact equality is meant: simulated time advances by waiting out a time-out, and this read
    // got its five bytes before that.
    EXPECT_EQ(Timer(), start);
    EXPECT_EQ(peer_commands(), std::vector<std::string>{"ping"});
}

TEST_F(SerialOverPty, TimeOutUnderTheFakeClockCostsAFractionAndMovesTheClockByAll) {
    ASSERT_TRUE(rt_fake_clock());
    // At 0.02 a 5 s time-out takes 0.1 s of real time. ComRd and ComRdByte both run into it, so
    // the clock moves by 10 s for about 0.2 s of waiting; the lower limit of 150 ms leaves room
    // for timer tolerance.
    rt_set_wait_scale(0.02);
    ASSERT_EQ(SetComTime(3, 5.0), 0);
    ASSERT_EQ(ComWrt(3, "silence\r", 8), 8);
    const double start = Timer();
    QElapsedTimer real;
    real.start();
    char answer[8];
    EXPECT_EQ(ComRd(3, answer, 5), 0);
    EXPECT_EQ(GetRs232Err(), kRS_TimeOutErr);
    EXPECT_LT(ComRdByte(3), 0);
    EXPECT_DOUBLE_EQ(Timer() - start, 10.0);
    EXPECT_GE(real.elapsed(), 150);  // 2 x 0.1 s of real waiting
    EXPECT_LT(real.elapsed(), 1500);
}

TEST_F(SerialOverPty, PartialAnswerIsReturnedWithATimeOut) {
    ASSERT_EQ(SetComTime(3, 1.0), 0);
    ASSERT_EQ(ComWrt(3, "ping\r", 5), 5);
    char answer[16] = {};
    // Ten bytes are asked for and five come: the count tells what is usable, the error tells that
    // the rest is missing.
    EXPECT_EQ(ComRd(3, answer, 10), 5);
    EXPECT_EQ(GetRs232Err(), kRS_TimeOutErr);
    EXPECT_STREQ(answer, "pong\r");
}

TEST_F(SerialOverPty, FlushingTheInputDropsWhatCameEarlier) {
    ASSERT_EQ(ComWrt(3, "ping\r", 5), 5);
    ASSERT_TRUE(peer_wait_commands(1, 1.0));
    // The peer logs a command before it writes the answer, so seeing the command does not yet mean
    // that "pong" has arrived; the pause covers that gap.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(GetInQLen(3), 5);
    EXPECT_EQ(FlushInQ(3), 0);
    EXPECT_EQ(GetInQLen(3), 0);
    // After the flush the wait must run out with 0; a 1 here would mean an old byte survived.
    EXPECT_EQ(rt_com_wait_input(3, 0.5), 0);
    peer_send("x");
    ASSERT_EQ(SetComTime(3, 1.0), 0);
    EXPECT_EQ(rt_com_wait_input(3, 1.0), 1);
    EXPECT_EQ(ComRdByte(3), 'x');
}

// The count returned is what reached the line, so that the driver can tell a
// command that never left (230) from a meter that stays silent (240).
TEST_F(SerialOverPty, WriteToADeviceThatWentAwayReportsWhatWasReallySent) {
    // A complete write first, so that the short one below can be blamed on the hang-up and not on
    // the set-up.
    ASSERT_EQ(ComWrt(3, "ping\r", 5), 5);
    ASSERT_TRUE(peer_wait_commands(1, 1.0));
    // TearDown calls this again, which does nothing more: the thread is joined and both
    // descriptors are -1.
    peer_stop();  // the other end hangs up
    const int sent = ComWrt(3, "ping\r", 5);
    EXPECT_LT(sent, 5);
    EXPECT_NE(GetRs232Err(), 0);
    EXPECT_LT(ComWrtByte(3, 27), 0);
    EXPECT_EQ(GetOutQLen(3), 0) << "nothing stale is left to go out with the next command";
}
