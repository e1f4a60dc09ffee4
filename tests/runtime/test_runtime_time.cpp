// The run-time clock: fake-clock waits cost no real time.
#include <gtest/gtest.h>

#include "runtime/rt_time.h"

#include <chrono>
#include <cmath>

TEST(Clock, FakeDelayAdvancesVirtualTimeOnly) {
    ASSERT_TRUE(rt_fake_clock());
    const auto real0 = std::chrono::steady_clock::now();
    const double t0 = Timer();
    Delay(2.0);
    Delay(0.2);
    EXPECT_NEAR(Timer() - t0, 2.2, 1e-9);
    // Nothing to wait for: the clock does not move (a NaN would stop it for good).
    const double t1 = Timer();
    for (double nothing : {0.0, -1.0, std::nan("")}) Delay(nothing);
    EXPECT_EQ(Timer(), t1);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - real0).count(), 1.0);
}

TEST(Clock, FixedDateAndTimeFormats) {
    rt_set_fixed_datetime("2026-03-07 09:05:01");
    EXPECT_EQ(DateStr(), "03-07-2026");
    EXPECT_EQ(TimeStr(), "09:05:01");
    rt_set_fixed_datetime("");
    EXPECT_EQ(DateStr().size(), 10u);
}
