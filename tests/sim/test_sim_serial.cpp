// The simulated meter through the program's own serial layer, under the
// test clock: answers must come well within the scaled time-outs.
#include "sim_link.h"

#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"

namespace {

struct StopMeter {
    ~StopMeter() {
        CloseCom(4);
        sim_stop();
    }
};

TEST(SimSerial, ProgramSerialLayerTalksToTheMeter) {
    StopMeter stop;
    sim_reset();
    sim_set_pacing(false);
    std::string device;
    ASSERT_EQ(sim_start(&device), 0);
    rt_set_com_device(4, device);
    ASSERT_EQ(OpenComConfig(4, "", 2400, NO_PARITY, 8, 1, 512, 512), 0);
    ASSERT_GE(ComWrtByte(4, 27), 0);
    ASSERT_EQ(SetComTime(4, 1.0), 0);

    struct Case { std::string command; int length; std::string answer; };
    const Case cases[] = {
        {"103<\r", 5, "0001\r"},
        {"35\r", 15, "1610010101" "9120\r"},
        {"003<0002\r", 1, "\x06"},
        {"35\r", 15, "2610010101" "9120\r"},
    };
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            FlushInQ(4);
            ASSERT_EQ(ComWrt(4, c.command.data(), static_cast<int>(c.command.size())),
                      static_cast<int>(c.command.size()));
            std::string buffer(static_cast<size_t>(c.length), '\0');
            int n = ComRd(4, buffer.data(), c.length);
            EXPECT_EQ(buffer.substr(0, n > 0 ? static_cast<size_t>(n) : 0), c.answer) << c.command;
        }
        sim_set_model(1);
    }
    EXPECT_EQ(CloseCom(4), 0);
    // Reopened by the next procedure: the device still answers.
    ASSERT_EQ(OpenComConfig(4, "", 2400, NO_PARITY, 8, 1, 512, 512), 0);
    ASSERT_EQ(ComWrt(4, "35\r", 3), 3);
    char status[15];
    EXPECT_EQ(ComRd(4, status, 15), 15);
}

}  // namespace
