/*
 * Runs the far end of a serial line on a pseudo-terminal's master side while the code under test
 * opens the slave by the name peer_start returns. A thread splits incoming bytes into commands,
 * logs them and writes back what the script answers. One mutex guards the script, the log and the
 * unfinished command, since tests touch them while the thread runs. Start empties the log but
 * keeps the script, which may be set before or after.
 */
#include "pty_peer.h"

#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {
std::mutex g_mutex;
PeerScript g_script;
std::vector<std::string> g_commands;
std::string g_partial;
int g_master = -1;
int g_slave = -1;  // kept open so the master never sees a hang-up
std::thread g_thread;
std::atomic<bool> g_run{false};

void write_all(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(g_master, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

void serve() {
    char buffer[256];
    while (g_run) {
        pollfd p{g_master, POLLIN, 0};
        // The 10 ms limit bounds how long a quiet line keeps the thread from seeing g_run turn
        // false, and so how long peer_stop blocks.
        if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
        const ssize_t n = ::read(g_master, buffer, sizeof buffer);
        if (n <= 0) continue;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            std::string command;
            bool complete = false;
            PeerScript script;
            {
                std::lock_guard<std::mutex> lock(g_mutex);
                // ESC stands alone only between commands; after "ab" it is kept as an ordinary
                // byte until the carriage return.
                if (c == 27 && g_partial.empty()) {
                    command = "\x1b";
                    complete = true;
                } else if (c == '\r') {
                    command = g_partial;
                    g_partial.clear();
                    complete = true;
                } else {
                    g_partial += c;
                }
                if (complete) {
                    g_commands.push_back(command);
                    script = g_script;
                }
            }
            // The script runs on its own copy with the mutex released, so it may itself call
            // peer_commands or peer_set_script without deadlock.
            if (complete && script) write_all(script(command));
        }
    }
}
}  // namespace

bool peer_start(std::string* device) {
    peer_stop();
    g_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (g_master < 0) return false;
    if (::grantpt(g_master) != 0 || ::unlockpt(g_master) != 0) {
        ::close(g_master);
        g_master = -1;
        return false;
    }
    const char* name = ::ptsname(g_master);
    if (!name) return false;
    *device = name;
    g_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (g_slave >= 0) {
        // Raw mode stops the terminal from echoing answers back to the master, where they would be
        // logged as commands, and from changing carriage returns into line feeds.
        termios t{};
        ::tcgetattr(g_slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(g_slave, TCSANOW, &t);
    }
    peer_clear();
    g_run = true;
    g_thread = std::thread(serve);
    return true;
}

void peer_stop() {
    if (g_thread.joinable()) {
        // The thread must have ended before the descriptors close, because it polls and reads
        // g_master without a lock.
        g_run = false;
        g_thread.join();
    }
    if (g_slave >= 0) ::close(g_slave);
    if (g_master >= 0) ::close(g_master);
    g_slave = g_master = -1;
}

void peer_set_script(PeerScript script) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_script = std::move(script);
}

std::vector<std::string> peer_commands() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_commands;
}

void peer_clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_commands.clear();
    g_partial.clear();
}

void peer_send(const std::string& bytes) { write_all(bytes); }

bool peer_wait_commands(size_t n, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // The count runs from the last peer_clear and is tested before the time, so commands
        // already logged succeed even with a zero time-out.
        if (peer_commands().size() >= n) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

#else  // no pseudo-terminals

bool peer_start(std::string*) { return false; }
void peer_stop() {}
void peer_set_script(PeerScript) {}
std::vector<std::string> peer_commands() { return {}; }
void peer_clear() {}
void peer_send(const std::string&) {}
bool peer_wait_commands(size_t, double) { return false; }

#endif
