// Pseudo-terminals and loopback sockets on POSIX systems.
#include "rt_pty.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0  // systems without it must ignore SIGPIPE for a peer that left
#endif

namespace {

// One slot of the handle table. A slot whose fd is below 0 is free and can be taken again by
// add_entry.
struct Entry {
    int fd = -1;
    int extra = -1;  // the slave side kept open by rt_pty_open
};

// Guards g_entries, and the ptsname call in rt_pty_open. It is held for table look-ups, not while
// waiting for I/O, so one thread blocked in a read does not hold up the others.
std::mutex g_lock;
std::vector<Entry> g_entries;

// Takes the first free slot, or grows the table, and returns the index plus one, so that 0 is
// never a handle and rt_loopback_accept can use it for "none came". Numbers are reused: after
// handle 1 is closed, the next open gets 1 again, so a closed handle must not be kept.
int add_entry(int fd, int extra) {
    std::lock_guard<std::mutex> guard(g_lock);
    for (size_t i = 0; i < g_entries.size(); ++i) {
        if (g_entries[i].fd < 0) {
            g_entries[i] = Entry{fd, extra};
            return static_cast<int>(i) + 1;
        }
    }
    g_entries.push_back(Entry{fd, extra});
    return static_cast<int>(g_entries.size());
}

// Gives -1 for a number out of range and for a closed slot alike; read_fd and write_fd turn that
// into their own -1.
int fd_of(int handle) {
    std::lock_guard<std::mutex> guard(g_lock);
    if (handle < 1 || handle > static_cast<int>(g_entries.size())) return -1;
    return g_entries[handle - 1].fd;
}

// The slot is emptied under the lock before the descriptors are closed, so a second close of the
// same handle finds -1 and closes nothing.
void close_entry(int handle) {
    Entry e;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (handle < 1 || handle > static_cast<int>(g_entries.size())) return;
        e = g_entries[handle - 1];
        g_entries[handle - 1] = Entry{};
    }
    if (e.fd >= 0) ::close(e.fd);
    if (e.extra >= 0) ::close(e.extra);
}

bool make_raw(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    // With both at 0 a read returns at once with whatever is there; the waiting is left to poll.
    // They are set after cfmakeraw, which may set them itself.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B2400);
    cfsetospeed(&t, B2400);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

void set_nonblocking(int fd) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Waits for the given poll event; 1 ready, 0 time-out, -1 error or hang-up.
int wait_for(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        // A negative time-out becomes 0, because poll would take it as "wait for ever".
        int r = ::poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) return 0;
        // Tested before the hang-up flags: when data and a hang-up are reported together, the data
        // is still read first.
        if (p.revents & events) return 1;
        return -1;  // POLLERR, POLLHUP or POLLNVAL without data
    }
}

// Waits once, then does one successful read, so the result may be shorter than size. Returns 0
// only when nothing came in time.
int read_fd(int fd, char* buffer, int size, int timeoutMs) {
    if (fd < 0 || size <= 0) return -1;
    int w = wait_for(fd, POLLIN, timeoutMs);
    if (w <= 0) return w;
    for (;;) {
        ssize_t n = ::read(fd, buffer, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        // On a socket, 0 bytes after poll reported it ready means the peer has closed. That
        // becomes -1, since 0 already stands for a time-out.
        if (n <= 0) return -1;
        return static_cast<int>(n);
    }
}

// Repeats until everything is out: if 6 of 10 bytes are taken, the next turn sends 4 from buffer +
// 6. Each time the line is full it waits up to a second for room, then gives up with -1, even when
// part has gone out.
int write_fd(int fd, const char* buffer, int count, bool socket) {
    if (fd < 0 || count < 0) return -1;
    int done = 0;
    while (done < count) {
        // send works on sockets only, and its flag turns a departed peer into an error instead of
        // a SIGPIPE that would end the process. Terminals need write.
        ssize_t n = socket ? ::send(fd, buffer + done, static_cast<size_t>(count - done), MSG_NOSIGNAL)
                           : ::write(fd, buffer + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (wait_for(fd, POLLOUT, 1000) <= 0) return -1;
            continue;
        }
        if (n <= 0) return -1;
        done += static_cast<int>(n);
    }
    return count;
}

}  // namespace

// ---------------------------------------------------------------- pseudo-terminals

int rt_pty_open(std::string* slavePath) {
    if (slavePath) slavePath->clear();
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) return -1;
    std::string name;
    // Both calls must succeed before the slave side can be opened.
    if (::grantpt(master) == 0 && ::unlockpt(master) == 0) {
        std::lock_guard<std::mutex> guard(g_lock);  // ptsname keeps its answer in a static buffer
        const char* n = ::ptsname(master);
        if (n) name = n;
    }
    if (name.empty()) {
        ::close(master);
        return -1;
    }
    // O_NOCTTY keeps the device from becoming this process's controlling terminal.
    int slave = ::open(name.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0 || !make_raw(slave)) {
        if (slave >= 0) ::close(slave);
        ::close(master);
        return -1;
    }
    make_raw(master);
    // Without this a write to a full line would block, and write_fd could not apply its time
    // limit.
    set_nonblocking(master);
    if (slavePath) *slavePath = name;
    // The slave descriptor goes into the entry: rt_pty_write needs it to empty a full line, and
    // rt_pty_close closes it with the master.
    return add_entry(master, slave);
}

int rt_pty_open_device(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a carrier and stays in force for later reads and
    // writes.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    if (!make_raw(fd)) {
        ::close(fd);
        return -1;
    }
    return add_entry(fd, -1);
}

int rt_pty_read(int handle, char* buffer, int size, int timeoutMs) {
    return read_fd(fd_of(handle), buffer, size, timeoutMs);
}

int rt_pty_read_all(int handle, char* buffer, int count, int timeoutMs) {
    int fd = fd_of(handle);
    if (fd < 0) return -1;
    // The end is fixed once, so all the pieces share one time-out: with 100 ms, if the first bytes
    // come after 30 ms, the next wait lasts at most 70.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int got = 0;
    while (got < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        // Exactly 0 left still allows one poll, so a time-out of 0 can pick up bytes already
        // waiting.
        if (left < 0) break;
        int n = read_fd(fd, buffer + got, count - got, static_cast<int>(left));
        // Bytes already received are handed over rather than lost to the error.
        if (n < 0) return got > 0 ? got : -1;
        if (n == 0) break;
        got += n;
    }
    return got;
}

int rt_pty_write(int handle, const char* buffer, int count) {
    int r = write_fd(fd_of(handle), buffer, count, false);
    if (r >= 0) return r;
    // The other side has not read for a long time and the line is full:
    // like a UART overrun, what it left unread is lost.
    int slave = -1;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (handle >= 1 && handle <= static_cast<int>(g_entries.size())) slave = g_entries[handle - 1].extra;
    }
    // Handles from rt_pty_open_device have no slave side, so their failure is final.
    if (slave < 0) return r;
    tcflush(slave, TCIFLUSH);
    return write_fd(fd_of(handle), buffer, count, false);
}

void rt_pty_discard_input(int handle) {
    int fd = fd_of(handle);
    if (fd < 0) return;
    tcflush(fd, TCIFLUSH);
    char junk[256];
    // A time-out of 0 takes only what is already there and ends the loop on an empty line or an
    // error.
    while (read_fd(fd, junk, sizeof junk, 0) > 0) {
    }
}

void rt_pty_close(int handle) { close_entry(handle); }

// ---------------------------------------------------------------- loopback socket

int rt_loopback_listen(int port, int* actualPort) {
    if (actualPort) *actualPort = 0;
    if (port < 0 || port > 65535) return -1;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    // Bound to the loopback address, so other machines cannot connect.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    // With port 0 the system picks the port at bind; it has to be read back to be known.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0 && actualPort) *actualPort = ntohs(a.sin_port);
    // A connection can vanish between poll and accept; a blocking listener would then hang in
    // accept.
    set_nonblocking(fd);
    return add_entry(fd, -1);
}

int rt_loopback_accept(int listenHandle, int timeoutMs) {
    int fd = fd_of(listenHandle);
    if (fd < 0) return -1;
    int w = wait_for(fd, POLLIN, timeoutMs);
    if (w <= 0) return w;
    int c = ::accept(fd, nullptr, nullptr);
    // These cases mean there is no connection to take just now, so they count as a time-out.
    if (c < 0) return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
    set_nonblocking(c);
    return add_entry(c, -1);
}

int rt_loopback_connect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    // Set after connect, which therefore blocks until the connection stands or fails.
    set_nonblocking(fd);
    return add_entry(fd, -1);
}

int rt_loopback_read(int handle, char* buffer, int size, int timeoutMs) {
    return read_fd(fd_of(handle), buffer, size, timeoutMs);
}

int rt_loopback_write(int handle, const char* buffer, int count) {
    return write_fd(fd_of(handle), buffer, count, true);
}

void rt_loopback_close(int handle) { close_entry(handle); }
