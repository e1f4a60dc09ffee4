// Windows has no pseudo-terminals: the simulated meter is not available there.
#include "rt_pty.h"

// Leaves slavePath empty, as a failed open does on POSIX, so no stale device name remains.
int rt_pty_open(std::string* slavePath) {
    if (slavePath) slavePath->clear();
    return -1;
}
int rt_pty_open_device(const std::string&) { return -1; }
int rt_pty_read(int, char*, int, int) { return -1; }
int rt_pty_read_all(int, char*, int, int) { return -1; }
int rt_pty_write(int, const char*, int) { return -1; }
// No handle is ever given out here, so there is nothing to discard or close.
void rt_pty_discard_input(int) {}
void rt_pty_close(int) {}

// Port 0 goes with the failure, as on POSIX.
int rt_loopback_listen(int, int* actualPort) {
    if (actualPort) *actualPort = 0;
    return -1;
}
int rt_loopback_accept(int, int) { return -1; }
int rt_loopback_connect(int) { return -1; }
int rt_loopback_read(int, char*, int, int) { return -1; }
int rt_loopback_write(int, const char*, int) { return -1; }
void rt_loopback_close(int) {}
