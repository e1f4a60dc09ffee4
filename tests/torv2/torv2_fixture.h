// The driver against the simulated meter on a pseudo-terminal (port COM1),
// under the fake clock, with every popup recorded and answered by script.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "shell/messages.h"
#include "sim/sim_meter.h"
#include "torv2/torv2.h"

class Torv2Sim : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string device;
        if (sim_start(&device) == 0) {
            s_device = device;
        } else {
            s_device.clear();
        }
    }
    static void TearDownTestSuite() { sim_stop(); }

    void SetUp() override {
        if (s_device.empty()) GTEST_SKIP() << "no pseudo-terminal on this system";
        sim_reset();
        sim_set_pacing(false);
        rt_set_com_device(1, s_device);
        // Answers of the unpaced meter come within a few ms; 0.1 leaves them
        // 100 ms of real time per simulated second.
        rt_set_wait_scale(0.1);
        calib_langue = 1;
        popups_.clear();
        answers_.clear();
        rt_set_popup_responder([this](const PopupRequest& r) {
            popups_.push_back(r);
            PopupAnswer a;
            a.button = 2;  // "Cancel" unless a test scripted otherwise
            if (!answers_.empty()) {
                a.button = answers_.front();
                answers_.pop_front();
            }
            return a;
        });
    }

    void TearDown() override {
        if (torv2_port != 0) torv2_close();
        rt_set_popup_responder(nullptr);
        rt_set_wait_scale(0.02);
        sim_set_fault(SIM_FAULT_NONE);
    }

    // Opens and identifies the meter, then forgets the exchanges it took.
    void open_meter() {
        ASSERT_EQ(torv2_init(1, 0, 0, 0), 0) << "torv2_err " << torv2_err;
        sim_clear_log();
        popups_.clear();
    }

    // Commands received by the meter; the short real pause lets a byte that
    // should not have been sent reach the log.
    static std::vector<std::string> commands() {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return sim_log_commands();
    }

    static std::string s_device;
    std::vector<PopupRequest> popups_;
    std::deque<int> answers_;
};

inline std::string Torv2Sim::s_device;
