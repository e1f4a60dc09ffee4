// A scripted serial peer on a pseudo-terminal, for byte-exact frames the
// simulated meter would never send. Each command the driver writes (bytes up
// to a carriage return, or a lone ESC) is logged and handed to a script that
// returns the bytes to answer (empty: no answer).
#pragma once

#include <functional>
#include <string>
#include <vector>

using PeerScript = std::function<std::string(const std::string& command)>;

// Opens a pseudo-terminal and serves it from a thread. False where there is
// none (Windows): the tests that need it are skipped.
bool peer_start(std::string* device);
void peer_stop();
void peer_set_script(PeerScript script);
// Commands received, without their carriage return.
std::vector<std::string> peer_commands();
void peer_clear();
// Sends bytes unasked (continuous mode).
void peer_send(const std::string& bytes);
// Waits (real time) until n commands have come; false after the time-out.
bool peer_wait_commands(size_t n, double seconds);
