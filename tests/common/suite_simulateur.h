// Test suites that talk to the simulated meter behind a pseudo-terminal:
// the meter starts once for the suite; s_device stays empty where the
// system has no pseudo-terminal, and the tests then skip.
#pragma once

#include <gtest/gtest.h>

#include "sim/sim_meter.h"

#include <string>

class SuiteSimulateur : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string device;
        s_device = sim_start(&device) == 0 ? device : std::string();
    }
    static void TearDownTestSuite() { sim_stop(); }

    static inline std::string s_device;
};
