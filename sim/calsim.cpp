// The simulated calibrator: its language, its faults, its two links and
// its cable to the simulated meter.
#include "sim/calsim.h"

#include "runtime/rt_pty.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif
#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0  // systems without it must ignore SIGPIPE for a meter that left
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct UnitDef {
    const char* token;
    const char* unit;  // SI unit of the output
    double scale;
};
const UnitDef kUnits[] = {
    {"V", "V", 1},          {"MV", "V", 1e-3},      {"UV", "V", 1e-6},    {"A", "A", 1},
    {"MA", "A", 1e-3},      {"UA", "A", 1e-6},      {"OHM", "OHM", 1},    {"KOHM", "OHM", 1e3},
    {"MOHM", "OHM", 1e6},   {"F", "F", 1},          {"UF", "F", 1e-6},    {"NF", "F", 1e-9},
    {"PF", "F", 1e-12},     {"CEL", "CEL", 1},
};

// What the instrument can put out.
struct Limit {
    const char* unit;
    double low, high;
    double max_frequency;  // 0: no alternating form
};
const Limit kLimits[] = {
    {"V", -1020, 1020, 500e3}, {"A", -20.5, 20.5, 30e3}, {"OHM", 0, 1100e6, 0},
    {"F", 0.19e-9, 110e-3, 0}, {"CEL", -200, 850, 0},
};

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

bool number(const std::string& s, double* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    *v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(*v);
}

// "1.9 V", "1.9V", "400 HZ": the number and the word after it.
bool value_and_word(const std::string& text, double* v, std::string* word) {
    const std::string t = trim(text);
    size_t i = 0;
    while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.' || t[i] == '-' ||
                            t[i] == '+' || ((t[i] == 'E' || t[i] == 'e') && i + 1 < t.size() &&
                                            (std::isdigit(static_cast<unsigned char>(t[i + 1])) ||
                                             t[i + 1] == '-' || t[i + 1] == '+'))))
        ++i;
    if (!number(t.substr(0, i), v)) return false;
    *word = upper(trim(t.substr(i)));
    return !word->empty();
}

std::string sci(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.4E", v);
    return t;
}

#ifdef _WIN32
// The cable to the simulated meter needs POSIX sockets, as the meter does.
int connect_to(const std::string&, int) { return -1; }
bool read_socket_line(int, std::string*, int) { return false; }
bool send_socket(int, const std::string&) { return false; }
void close_socket(int) {}
#else
bool send_socket(int fd, const std::string& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}
void close_socket(int fd) { ::close(fd); }

// POSIX client socket to host:port; -1 when it cannot connect.
int connect_to(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

// One line from a socket within timeout_ms; false when none came.
bool read_socket_line(int fd, std::string* line, int timeout_ms) {
    line->clear();
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0) return false;
        char c;
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n <= 0) return false;
        if (c == '\n') return true;
        *line += c;
    }
}
#endif

}  // namespace

struct CalibratorSim::State {
    std::string identity;
    Clock::time_point start = Clock::now();

    mutable std::mutex m;
    mutable std::condition_variable changed;
    CalsimOutput out;
    std::deque<std::pair<int, std::string>> errors;
    Clock::time_point last_change = Clock::now();
    double settle = 0.05;
    int fail_out_in = 0;  // the OUT that fails, counted down; 0: none
    int fail_code = -222;
    std::string fail_text = "Data out of range";
    int silence = 0;
    int drop = 0;
    size_t outs = 0;
    std::vector<CalsimLogEntry> log;
    size_t lines_received = 0;
    std::string received, sent;
    std::function<void(const CalsimLogEntry&)> listener;

    // GPIB adapter
    int gpib_address = -1;
    int gpib_target = -1;
    bool gpib_auto = false;
    std::string gpib_pending;
    bool gpib_has_pending = false;

    std::string eol = "\n";

    // The cable to the meter: its control port, connected when first needed
    // (the meter may start after the calibrator).
    std::string meter_host;
    int meter_port = 0;
    int meter_fd = -1;
    std::string meter_last;

    bool meter_connect() {
        if (meter_fd >= 0) return true;
        if (meter_port <= 0) return false;
        const int fd = connect_to(meter_host, meter_port);
        std::string greeting;
        if (fd < 0 || !read_socket_line(fd, &greeting, 2000)) {
            if (fd >= 0) close_socket(fd);
            return false;
        }
        meter_fd = fd;
        return true;
    }

    // Links
    std::atomic<bool> stopping{false};
    std::thread server;
    int listen_handle = -1;
    int pty_handle = -1;
    std::string pty_link;

    double now() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

    void note(char direction, const std::string& line) {
        log.push_back(CalsimLogEntry{now(), direction, line});
        if (listener) listener(log.back());
        changed.notify_all();
    }

    void raw_in(const char* data, int n) {
        std::lock_guard<std::mutex> g(m);
        received.append(data, static_cast<size_t>(n));
    }

    void push_error(int code, const std::string& text) {
        if (errors.size() < 16) errors.emplace_back(code, text);
    }

    // The meter's inputs as the output leaves them, sent once per change.
    void carry() {
        if (meter_port <= 0) return;
        std::string c;
        if (!out.operating) {
            c = "open";
        } else if (out.value == 0.0 && out.frequency == 0.0 && (out.unit == "V" || out.unit == "OHM")) {
            c = "short";
        } else if (out.value == 0.0 && out.unit == "A") {
            c = "open";
        } else {
            static const struct { const char* from; const char* to; } kMeterUnits[] = {
                {"V", "V"}, {"A", "A"}, {"OHM", "ohm"}, {"F", "F"}, {"CEL", "C"}};
            const char* u = "V";
            for (const auto& k : kMeterUnits)
                if (out.unit == k.from) u = k.to;
            char t[160];
            std::snprintf(t, sizeof t, "apply %.9g %s", out.value, u);
            c = t;
            if (out.frequency > 0) {
                std::snprintf(t, sizeof t, " %.9g Hz", out.frequency);
                c += t;
                if (out.duty != 50.0) {
                    std::snprintf(t, sizeof t, " duty %.9g", out.duty);
                    c += t;
                }
            }
        }
        if (c == meter_last && meter_fd >= 0) return;
        note('m', c);
        if (!meter_connect()) {
            note('m', "(no meter's control port at " + meter_host + ":" + std::to_string(meter_port) + ")");
            return;
        }
        const std::string bytes = c + "\n";
        std::string reply;
        if (!send_socket(meter_fd, bytes) || !read_socket_line(meter_fd, &reply, 2000)) {
            note('m', "(the meter's control port does not answer)");
            close_socket(meter_fd);
            meter_fd = -1;
            return;
        }
        meter_last = c;
        note('m', "= " + reply);
    }

    void change() {
        last_change = Clock::now();
        carry();
    }

    std::optional<std::string> interpret(const std::string& raw, std::unique_lock<std::mutex>& lock);
};

std::optional<std::string> CalibratorSim::State::interpret(const std::string& raw,
                                                           std::unique_lock<std::mutex>& lock) {
    const std::string line = trim(raw);
    const std::string u = upper(line);
    if (u.empty()) return std::nullopt;
    if (u == "*IDN?") return identity;
    if (u == "*RST") {
        out = CalsimOutput{};
        errors.clear();
        change();
        return std::nullopt;
    }
    if (u == "*CLS") {
        errors.clear();
        return std::nullopt;
    }
    if (u == "OPER") {
        if (!out.operating) {
            out.operating = true;
            change();
        }
        return std::nullopt;
    }
    if (u == "STBY") {
        if (out.operating) {
            out.operating = false;
            change();
        }
        return std::nullopt;
    }
    if (u == "OPER?") return std::string(out.operating ? "1" : "0");
    if (u == "OUT?") return sci(out.value) + "," + out.unit + "," + sci(out.frequency);
    if (u == "ERR?") {
        if (errors.empty()) return std::string("0,\"No error\"");
        const auto e = errors.front();
        errors.pop_front();
        return std::to_string(e.first) + ",\"" + e.second + "\"";
    }
    if (u == "*OPC?") {
        // Settled once the settling time has passed since the last change.
        const auto ready = last_change + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settle));
        while (Clock::now() < ready && !stopping) {
            lock.unlock();
            std::this_thread::sleep_for(std::min<Clock::duration>(ready - Clock::now(), std::chrono::milliseconds(20)));
            lock.lock();
        }
        return std::string("1");
    }
    if (u.rfind("DUTY", 0) == 0 && (u.size() == 4 || std::isspace(static_cast<unsigned char>(u[4])))) {
        double d = 0;
        if (!number(trim(u.substr(4)), &d)) {
            push_error(-102, "Syntax error");
        } else if (d < 1 || d > 99) {
            push_error(-222, "Data out of range");
        } else if (d != out.duty) {
            out.duty = d;
            change();
        }
        return std::nullopt;
    }
    if (u.rfind("OUT", 0) == 0 && u.size() > 3 && std::isspace(static_cast<unsigned char>(u[3]))) {
        ++outs;
        if (fail_out_in > 0 && --fail_out_in == 0) {
            push_error(fail_code, fail_text);
            return std::nullopt;
        }
        const std::string args = u.substr(4);
        const size_t comma = args.find(',');
        double v = 0, f = 0;
        std::string word, fword;
        if (!value_and_word(args.substr(0, comma), &v, &word) ||
            (comma != std::string::npos && (!value_and_word(args.substr(comma + 1), &f, &fword) || fword != "HZ"))) {
            push_error(-102, "Syntax error");
            return std::nullopt;
        }
        const UnitDef* unit = nullptr;
        for (const UnitDef& k : kUnits)
            if (word == k.token) unit = &k;
        if (!unit) {
            push_error(-131, "Invalid suffix");
            return std::nullopt;
        }
        const double si = v * unit->scale;
        const Limit* lim = nullptr;
        for (const Limit& l : kLimits)
            if (std::strcmp(l.unit, unit->unit) == 0) lim = &l;
        if (f > 0 && (!lim || lim->max_frequency == 0)) {
            push_error(-221, "Settings conflict");
            return std::nullopt;
        }
        if (!lim || si < (f > 0 ? 0.0 : lim->low) || si > lim->high || f < 0 || f > lim->max_frequency) {
            push_error(-222, "Data out of range");
            return std::nullopt;
        }
        out.value = si;
        out.unit = unit->unit;
        out.frequency = f;
        if (f == 0) out.duty = 50.0;
        change();
        return std::nullopt;
    }
    push_error(-113, "Undefined header");
    return std::nullopt;
}

namespace {

enum class LinkKind { Tcp, Pty };

// Splits what comes into lines (CR, LF or both end one).
struct Splitter {
    std::string pending;
    template <typename F> void feed(const char* data, int n, F each) {
        for (int i = 0; i < n; ++i) {
            const char c = data[i];
            if (c == '\r' || c == '\n') {
                if (!pending.empty()) each(pending);
                pending.clear();
            } else if (pending.size() < 4096) {
                pending += c;
            }
        }
    }
};

}  // namespace

CalibratorSim::CalibratorSim(std::string identity) : s_(std::make_unique<State>()) { s_->identity = std::move(identity); }

CalibratorSim::~CalibratorSim() { stop(); }

namespace {

// Serves one link: lines in, answers out, faults on the way.
// write(bytes) sends; returns false when the link must be dropped.
template <typename Write> bool take_line(CalibratorSim::State& s, const std::string& line, Write write) {
    std::unique_lock<std::mutex> lock(s.m);
    ++s.lines_received;
    s.note('r', line);
    if (s.drop > 0 && --s.drop == 0) {
        s.note('x', "link dropped");
        return false;
    }
    if (s.silence != 0) {
        if (s.silence > 0) --s.silence;
        s.note('i', line);
        return true;
    }
    std::optional<std::string> answer;
    if (s.gpib_address >= 0) {
        const std::string u = upper(trim(line));
        if (u.rfind("++", 0) == 0) {
            std::istringstream in(u.substr(2));
            std::string word;
            in >> word;
            int n = 0;
            if (word == "ADDR" && (in >> n)) s.gpib_target = n;
            else if (word == "AUTO" && (in >> n)) s.gpib_auto = n != 0;
            else if (word == "VER") answer = std::string("GPIB-USB adapter version 6.0 (simulated)");
            else if (word == "READ" && s.gpib_target == s.gpib_address && s.gpib_has_pending) {
                answer = s.gpib_pending;
                s.gpib_has_pending = false;
            }
        } else if (s.gpib_target != s.gpib_address) {
            s.note('i', line);
            return true;
        } else {
            std::optional<std::string> a = s.interpret(line, lock);
            if (a) {
                if (s.gpib_auto) answer = a;
                else {
                    s.gpib_pending = *a;
                    s.gpib_has_pending = true;
                }
            }
        }
    } else {
        answer = s.interpret(line, lock);
    }
    if (answer) {
        const std::string bytes = *answer + s.eol;
        s.sent += bytes;
        s.note('s', *answer);
        lock.unlock();
        write(bytes);
    }
    return true;
}

}  // namespace

int CalibratorSim::listen_tcp(int port, int* actual) {
    int used = 0;
    const int h = rt_loopback_listen(port, &used);
    if (h < 0) return -1;
    if (actual) *actual = used;
    s_->listen_handle = h;
    State* s = s_.get();
    s->server = std::thread([s] {
        while (!s->stopping) {
            const int client = rt_loopback_accept(s->listen_handle, 100);
            if (client <= 0) continue;
            Splitter split;
            bool open = true;
            char buffer[512];
            while (open && !s->stopping) {
                const int n = rt_loopback_read(client, buffer, sizeof buffer, 50);
                if (n < 0) break;
                s->raw_in(buffer, n);
                split.feed(buffer, n, [&](const std::string& line) {
                    if (!open) return;
                    open = take_line(*s, line, [&](const std::string& bytes) {
                        rt_loopback_write(client, bytes.data(), static_cast<int>(bytes.size()));
                    });
                });
            }
            rt_loopback_close(client);
        }
    });
    return 0;
}

int CalibratorSim::open_pty(const std::string& link, std::string* device) {
    std::string slave;
    const int h = rt_pty_open(&slave);
    if (h < 0) return -1;
    if (!link.empty()) {
        std::error_code e;
        std::filesystem::remove(link, e);
        std::filesystem::create_symlink(slave, link, e);
        if (e) {
            rt_pty_close(h);
            return -1;
        }
        s_->pty_link = link;
    }
    if (device) *device = slave;
    s_->pty_handle = h;
    State* s = s_.get();
    s->server = std::thread([s] {
        Splitter split;
        char buffer[512];
        while (!s->stopping) {
            const int n = rt_pty_read(s->pty_handle, buffer, sizeof buffer, 50);
            if (n <= 0) continue;
            bool deaf;
            {
                std::lock_guard<std::mutex> g(s->m);
                deaf = s->drop < 0;
            }
            // A pulled cable: the bytes are lost.
            if (deaf) continue;
            s->raw_in(buffer, n);
            split.feed(buffer, n, [&](const std::string& line) {
                if (!take_line(*s, line, [&](const std::string& bytes) {
                        rt_pty_write(s->pty_handle, bytes.data(), static_cast<int>(bytes.size()));
                    })) {
                    std::lock_guard<std::mutex> g(s->m);
                    s->drop = -1;
                }
            });
        }
    });
    return 0;
}

void CalibratorSim::set_gpib_address(int address) {
    std::lock_guard<std::mutex> g(s_->m);
    s_->gpib_address = address;
}

void CalibratorSim::set_answer_ending(const std::string& eol) {
    std::lock_guard<std::mutex> g(s_->m);
    s_->eol = eol;
}

int CalibratorSim::couple_meter(const std::string& host, int port, std::string* error) {
    std::lock_guard<std::mutex> g(s_->m);
    if (s_->meter_fd >= 0) close_socket(s_->meter_fd);
    s_->meter_fd = -1;
    s_->meter_host = host;
    s_->meter_port = port;
    s_->meter_last.clear();
    if (!s_->meter_connect()) {
        if (error) *error = "no simulated meter's control port at " + host + ":" + std::to_string(port) + " yet";
        return -1;
    }
    s_->carry();
    return 0;
}

void CalibratorSim::stop() {
    if (!s_) return;
    s_->stopping = true;
    if (s_->server.joinable()) s_->server.join();
    if (s_->listen_handle > 0) rt_loopback_close(s_->listen_handle);
    if (s_->pty_handle > 0) rt_pty_close(s_->pty_handle);
    s_->listen_handle = s_->pty_handle = -1;
    if (!s_->pty_link.empty()) {
        std::error_code e;
        std::filesystem::remove(s_->pty_link, e);
        s_->pty_link.clear();
    }
    if (s_->meter_fd >= 0) close_socket(s_->meter_fd);
    s_->meter_fd = -1;
}

void CalibratorSim::fail_nth_out(int n, int code, const std::string& text) {
    std::lock_guard<std::mutex> g(s_->m);
    s_->fail_out_in = n;
    s_->fail_code = code;
    s_->fail_text = text;
}

void CalibratorSim::set_silence(int lines) {
    std::lock_guard<std::mutex> g(s_->m);
    s_->silence = lines;
}

void CalibratorSim::set_settling(double seconds) {
    std::lock_guard<std::mutex> g(s_->m);
    s_->settle = seconds;
}

void CalibratorSim::set_drop(int lines) {
    std::lock_guard<std::mutex> g(s_->m);
    s_->drop = lines;
}

std::string CalibratorSim::control(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    if (w.empty()) return "";
    int n = 0;
    double d = 0;
    auto integer = [&](size_t i) { return i < w.size() && std::sscanf(w[i].c_str(), "%d", &n) == 1; };
    if (w[0] == "help")
        return "fault none | fault out-error N [CODE TEXT...] | fault silence N | fault settle SECONDS | "
               "fault drop N | status | log | log clear";
    if (w[0] == "fault" && w.size() >= 2) {
        if (w[1] == "none") {
            fail_nth_out(0);
            set_silence(0);
            set_drop(0);
            set_settling(0.05);
            return "no fault";
        }
        if (w[1] == "out-error" && integer(2) && n >= 1) {
            const int nth = n;
            int code = -222;
            std::string text = "Data out of range";
            if (integer(3)) {
                code = n;
                text.clear();
                for (size_t i = 4; i < w.size(); ++i) text += (text.empty() ? "" : " ") + w[i];
                if (text.empty()) text = "Execution error";
            }
            fail_nth_out(nth, code, text);
            return "OUT number " + std::to_string(nth) + " from now fails: " + std::to_string(code) + ",\"" + text + "\"";
        }
        if (w[1] == "silence" && integer(2)) {
            set_silence(n);
            return n == 0 ? "answering" : "silent for " + (n < 0 ? std::string("ever") : std::to_string(n) + " lines");
        }
        if (w[1] == "settle" && w.size() == 3 && number(w[2], &d) && d >= 0 && d <= 600) {
            set_settling(d);
            return "settling " + w[2] + " s";
        }
        if (w[1] == "drop" && integer(2) && n >= 0) {
            set_drop(n);
            return n == 0 ? "link kept" : "link dropped after " + std::to_string(n) + " lines";
        }
    }
    if (w[0] == "status") {
        const CalsimOutput o = output();
        char t[200];
        std::snprintf(t, sizeof t, "%s %s %s, %g Hz, duty %g %%", o.operating ? "operating" : "standby",
                      sci(o.value).c_str(), o.unit.c_str(), o.frequency, o.duty);
        return t;
    }
    if (w[0] == "log" && w.size() == 2 && w[1] == "clear") {
        clear_log();
        return "log cleared";
    }
    if (w[0] == "log" && w.size() == 1) {
        std::string out;
        for (const CalsimLogEntry& e : log()) out += calsim_log_line(e) + "\n";
        if (!out.empty()) out.pop_back();
        return out.empty() ? "log empty" : out;
    }
    return "unknown command (try help)";
}

CalsimOutput CalibratorSim::output() const {
    std::lock_guard<std::mutex> g(s_->m);
    return s_->out;
}

std::vector<CalsimLogEntry> CalibratorSim::log() const {
    std::lock_guard<std::mutex> g(s_->m);
    return s_->log;
}

std::vector<std::string> CalibratorSim::commands() const {
    std::lock_guard<std::mutex> g(s_->m);
    std::vector<std::string> c;
    for (size_t i = 0; i < s_->log.size(); ++i) {
        const CalsimLogEntry& e = s_->log[i];
        // A line received and then ignored does not count.
        const bool ignored = i + 1 < s_->log.size() && s_->log[i + 1].direction == 'i';
        if (e.direction == 'r' && !ignored) c.push_back(e.line);
    }
    return c;
}

std::string CalibratorSim::received_bytes() const {
    std::lock_guard<std::mutex> g(s_->m);
    return s_->received;
}

std::string CalibratorSim::sent_bytes() const {
    std::lock_guard<std::mutex> g(s_->m);
    return s_->sent;
}

size_t CalibratorSim::out_count() const {
    std::lock_guard<std::mutex> g(s_->m);
    return s_->outs;
}

void CalibratorSim::clear_log() {
    std::lock_guard<std::mutex> g(s_->m);
    s_->log.clear();
    s_->received.clear();
    s_->sent.clear();
    s_->lines_received = 0;
}

bool CalibratorSim::wait_lines(size_t n, double timeout_seconds) const {
    std::unique_lock<std::mutex> lock(s_->m);
    return s_->changed.wait_for(lock, std::chrono::duration<double>(timeout_seconds),
                                [&] { return s_->lines_received >= n; });
}

void CalibratorSim::set_log_listener(std::function<void(const CalsimLogEntry&)> listener) {
    std::lock_guard<std::mutex> g(s_->m);
    s_->listener = std::move(listener);
}

std::optional<std::string> CalibratorSim::execute(const std::string& line) {
    std::unique_lock<std::mutex> lock(s_->m);
    return s_->interpret(line, lock);
}

std::string calsim_log_line(const CalsimLogEntry& e) {
    char t[32];
    std::snprintf(t, sizeof t, "%10.4f %c ", e.time, e.direction);
    return t + e.line;
}
