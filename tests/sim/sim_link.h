// A simulated meter on its pseudo-terminal and our end of the line, for the
// tests of the simulator.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "runtime/rt_pty.h"
#include "sim/sim_meter.h"

class SimLink : public ::testing::Test {
protected:
    void SetUp() override {
        sim_reset();
        sim_set_pacing(false);
        ASSERT_EQ(sim_start(&device_), 0);
        line_ = rt_pty_open_device(device_);
        ASSERT_GT(line_, 0) << device_;
    }
    void TearDown() override {
        rt_pty_close(line_);
        sim_stop();
        sim_reset();
    }

    // Sends a command (CR added) and reads up to n bytes of answer.
    std::string ask(const std::string& command, int n, int timeoutMs = 500) {
        rt_pty_discard_input(line_);
        send(command + "\r");
        return read(n, timeoutMs);
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(rt_pty_write(line_, bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    }
    std::string read(int n, int timeoutMs = 500) {
        std::string buffer(static_cast<size_t>(n), '\0');
        int got = rt_pty_read_all(line_, buffer.data(), n, timeoutMs);
        buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return buffer;
    }
    // An acknowledged command: true when the acknowledgement byte came.
    bool command(const std::string& c) { return ask(c, 1).size() == 1; }
    // The display text of "30" (15 characters without the CR), "" when no frame.
    std::string reading() {
        std::string f = ask("30", 16);
        if (f.size() != 16 || f.back() != '\r') return "";
        return f.substr(0, 15);
    }
    double value() {
        std::string f = reading();
        return f.empty() ? -1e30 : std::stod(f[1] == ' ' ? f.substr(0, 1) + f.substr(2, 5) : f.substr(0, 7));
    }

    std::string device_;
    int line_ = -1;
};

// Wire form of an EEPROM address or data: nibbles as "0" to "?".
inline std::string wire_hex(const std::string& hex) {
    std::string out;
    for (char c : hex) {
        int n = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
        out += static_cast<char>('0' + n);
    }
    return out;
}

inline std::string wire_address(int address) {
    std::string s;
    s += static_cast<char>('0' + address / 16);
    s += static_cast<char>('0' + address % 16);
    return s;
}
