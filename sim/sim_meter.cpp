// The simulated meter's serving thread, its command set and its API.
#include "sim_internal.h"
#include "rt_pty.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

constexpr char kCR = '\r';
constexpr char kESC = 27;
constexpr char kAck = 6;
constexpr size_t kMaxCommand = 64;   // longer input without CR is line noise
// Ten bits at 2400 baud make about 4.17 ms a byte, so a status answer of 15 bytes takes 62.5 ms to
// go out.
constexpr double kByteTime = 10.0 / 2400.0;

// It also covers g_initialised, g_commands, g_next_frame and g_start, which the helpers below use
// without locking. The mutex is not recursive, so a helper that runs under it must not take it
// again.
std::mutex g_lock;                    // guards g_meter, g_log, g_line
std::condition_variable g_logged;
SimMeter g_meter;
bool g_initialised = false;

std::vector<SimLogEntry> g_log;
size_t g_commands = 0;                // commands received since the log was cleared
std::string g_line;                   // command being received

// Taken before g_lock when both are needed, as in sim_start. The serving thread takes g_lock but
// not this one, so it can be joined while this lock is held.
std::mutex g_life_lock;               // guards starting and stopping
std::thread g_thread;
std::atomic<bool> g_stop{false};
std::atomic<bool> g_running{false};
int g_pty = -1;
std::string g_device;
std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
std::chrono::steady_clock::time_point g_next_frame;


// Call with g_lock held. The first use of the meter builds its state and later calls return at
// once; sim_reset clears the flag to force a rebuild.
void ensure_initialised() {
    if (g_initialised) return;
    g_initialised = true;
    g_meter = SimMeter{};
    sim_model_factory(g_meter);
    sim_model_switch_defaults(g_meter);
    g_meter.flags.resol = true;  // the meter starts in high resolution (5 digits)
}

double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

constexpr size_t kLogLimit = 200000;  // entries; a long session forgets its oldest half

void log_entry(char direction, const std::string& bytes) {
    // Dropping 100000 entries in one go spreads the cost of shifting the vector over many appends.
    // g_commands is not reduced here, so sim_wait_commands still counts the forgotten commands.
    if (g_log.size() >= kLogLimit) g_log.erase(g_log.begin(), g_log.begin() + kLogLimit / 2);
    g_log.push_back(SimLogEntry{now_seconds(), direction, bytes});
    // An ESC counts as a command, and so does a partial line logged before it: "3" followed by ESC
    // adds two.
    if (direction == 'r') ++g_commands;
    g_logged.notify_all();
}

// ---------------------------------------------------------------- wire encoding

char nibble_char(int n) { return static_cast<char>('0' + (n & 15)); }

// Characters "0" to "?" carry 0 to 15; -1 for anything else.
int nibble_value(char c) { return (c >= '0' && c <= '?') ? c - '0' : -1; }

// Most significant nibble first, in the "0" to "?" alphabet and not in ordinary hex: 0x00A1
// becomes "00:1", because 10 is sent as ":".
std::string word_chars(unsigned short w) {
    std::string s(4, '0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = nibble_char(w >> (12 - 4 * i));
    return s;
}

// ---------------------------------------------------------------- faults

bool fault_active(SimFault f) { return g_meter.fault == f; }

// To be called once per command or frame hit. With a count of 2 the first call leaves 1 and the
// second clears the fault; a count of -1 fails the first test and so lasts until another fault is
// set.
void fault_used() {
    if (g_meter.fault_count > 0 && --g_meter.fault_count == 0) {
        g_meter.fault = SIM_FAULT_NONE;
        g_meter.fault_count = -1;
    }
}

// Without an explicit fault model, bit 3 of the own code is flipped, so 1 gives 9 and 8 gives 0.
// When word 60 holds no valid code there is nothing to flip and 1 is used.
int other_model() {
    if (g_meter.fault_model >= 0) return g_meter.fault_model;
    int own = sim_model_code(g_meter);
    return own < 0 ? 1 : own ^ 8;
}

// An answer frame (ending with its CR) as the faults leave it.
std::string damaged(std::string frame) {
    switch (g_meter.fault) {
    case SIM_FAULT_NO_CR:
        // The terminator is replaced, not removed, so the frame keeps its length and a reader that
        // waits for the carriage return runs into its time-out.
        frame.back() = '\n';
        fault_used();
        break;
    case SIM_FAULT_GARBAGE: {
        // The generator keeps its state between frames, so successive frames differ while a new
        // process repeats the same sequence. A noise byte can take the value of a carriage return
        // too.
        static unsigned seed = 12345;
        // Stops one short of the end, which leaves the closing carriage return in place.
        for (size_t i = 0; i + 1 < frame.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            frame[i] = static_cast<char>((seed >> 16) & 0xFF);
        }
        fault_used();
        break;
    }
    case SIM_FAULT_SHORT_FRAME:
        // Half is rounded down, so a 15-byte status is cut to 7 bytes and loses its carriage
        // return. At least one byte remains.
        frame.resize(frame.size() / 2 > 0 ? frame.size() / 2 : 1);
        fault_used();
        break;
    default:
        break;
    }
    return frame;
}

// ---------------------------------------------------------------- answers

constexpr int kConfigTestLigne = 25;
constexpr double kBruitTestLigne = 20.0;  // volts RMS
constexpr double kCreteTestLigne = 60.0;

// Builds 10 characters of state, four battery digits when version is 0, and the carriage return:
// 15 bytes, or 11 for the short form. Calling it can use up one hit of the other-model fault, so
// it should run once per answer sent.
std::string status_frame() {
    const SimMeter& m = g_meter;
    int model = m.eeprom[60] & 15;
    if (fault_active(SIM_FAULT_OTHER_MODEL)) {
        model = other_model();
        fault_used();
    }
    const SimFlags& f = m.flags;
    // b0 has weight 1 and b3 weight 8, so the order of the arguments is the bit order on the wire.
    // With the third and fourth set the sum is 12 and the character is "<".
    auto bits = [](bool b0, bool b1, bool b2, bool b3) {
        return static_cast<char>('0' + (b0 ? 1 : 0) + (b1 ? 2 : 0) + (b2 ? 4 : 0) + (b3 ? 8 : 0));
    };
    std::string s;
    s += nibble_char(model);
    s += nibble_char(m.commut);
    // The configuration code travels as two nibbles, high one first: 25 is sent as "1" then "9".
    s += nibble_char(m.config >> 4);
    s += nibble_char(m.config);
    s += nibble_char(m.keyboard);
    s += nibble_char(sim_model_range(m));
    s += bits(f.lrhd, f.mem, f.surv, f.rel);
    // On the line test the two bits are the noise and peak indications of
    // the alternating voltage on the line.
    bool zoom = f.zoom, bip = f.bip;
    // Code 25 is what the command "219" selects. The stored flags stay untouched and are replaced
    // in the answer alone: 30 V alternating sets zoom, 60 V or more sets both, and a direct
    // voltage sets neither.
    if (m.config == kConfigTestLigne) {
        const bool ac = m.signal.quantity == SIM_VOLT && m.signal.frequency > 0.0;
        zoom = ac && m.signal.value >= kBruitTestLigne;
        bip = ac && m.signal.value >= kCreteTestLigne;
    }
    s += bits(f.ranging, f.type, zoom, bip);
    s += bits(f.Ze, f.reject, f.sensorpt, f.degre);
    s += bits(f.resol, f.fuse1, f.fuse2, f.batt);
    if (m.version == 0) {
        char digits[8];
        // The remainder keeps the field at four digits and the zero padding keeps the frame length
        // fixed: 75 is sent as "0075".
        std::snprintf(digits, sizeof digits, "%04d", m.sbat % 10000);
        s += digits;
    }
    s += kCR;
    return s;
}

std::string measurement_frame() {
    SimReading r = sim_model_read(g_meter);
    // A side effect that the next status answer reports. The product converts the display value to
    // SI, so the limit of 40 does not depend on the range: 0.035 with a factor of 1000 is 35 and
    // sets the flag. An overflow does not count as a low value.
    g_meter.flags.bip = g_meter.config == 11 && !r.overflow && r.value * r.si_factor < 40.0;
    return sim_model_frame(r) + kCR;
}

// The frozen reading and the captured peak go together with their flags; otherwise a value taken
// under the previous function could reappear when the option is switched on again.
void clear_options(SimMeter& m) {
    m.flags.rel = m.flags.mem = m.flags.lrhd = m.flags.surv = m.flags.zoom = false;
    m.held = false;
    m.peak_valid = false;
}

// Digits sent least significant first, as a number.
bool reversed_number(const std::string& digits, long* value) {
    long v = 0;
    // Reads from the last character back, so "0060" gives 600. The index is tested before it is
    // decremented, which lets an unsigned counter stop at zero. On a bad character the caller's
    // value is left as it was.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] < '0' || digits[i] > '9') return false;
        v = v * 10 + (digits[i] - '0');
    }
    *value = v;
    return true;
}

// Packs the four lowest decimal digits, one per nibble, units in the lowest: 600 becomes 0x0600.
// Higher digits are dropped, and the value must not be negative.
unsigned short bcd(long value) {
    unsigned short w = 0;
    for (int i = 0; i < 4; ++i) {
        w = static_cast<unsigned short>(w | ((value % 10) << (4 * i)));
        value /= 10;
    }
    return w;
}

// Commands acknowledged by one byte. Returns false for a command the meter
// does not know (no answer then).
bool acknowledged_command(const std::string& c) {
    SimMeter& m = g_meter;
    // "00", two address characters and four data characters, high nibble first: "003<0001" writes
    // 0x0001 to word 60, since 3 * 16 + 12 is 60. The word is stored after the last character has
    // passed, so a malformed command leaves the EEPROM unchanged.
    if (c.size() == 8 && c.compare(0, 2, "00") == 0) {
        int hi = nibble_value(c[2]), lo = nibble_value(c[3]);
        if (hi < 0 || lo < 0 || hi * 16 + lo > 63) return false;
        unsigned short w = 0;
        for (int i = 4; i < 8; ++i) {
            int n = nibble_value(c[static_cast<size_t>(i)]);
            if (n < 0) return false;
            w = static_cast<unsigned short>((w << 4) | n);
        }
        m.eeprom[hi * 16 + lo] = w;
        return true;
    }
    if (c.size() == 3 && (c[1] == '0' || c[1] == '1' || c[1] == '2') && c[0] == '2') {
        int code = 16 * (c[1] - '0') + nibble_value(c[2]);
        if (nibble_value(c[2]) < 0) return false;
        // Selecting the function already in use is acknowledged but keeps relative mode, memory
        // and the other options; a real change clears them.
        if (code != m.config) {
            m.config = code;
            clear_options(m);
        }
        return true;
    }
    if (c.size() == 3 && c.compare(0, 2, "23") == 0) {
        // These commands toggle, so a sender that repeats one after a lost acknowledgement turns
        // its option back. The status answer tells which state the meter is in.
        switch (c[2]) {
        case '1': m.flags.surv = !m.flags.surv; m.flags.mem = m.flags.lrhd = false; m.held = false; return true;
        case '2': m.flags.lrhd = !m.flags.lrhd; m.peak_valid = false; return true;
        case '3': {
            bool on = !m.flags.rel;
            if (on) {
                // The meter takes the present reading as its reference.
                m.flags.rel = false;
                // The options that alter a reading must be off before sim_model_read is called, or
                // the reference would be taken from a relative, frozen or captured value instead
                // of the input.
                m.held = false;
                m.flags.mem = m.flags.lrhd = false;
                SimReading r = sim_model_read(m);
                // The reference is kept in SI: a display of 250 with a factor of 0.001 is stored
                // as 0.25. An overflow has no usable value, so the reference becomes 0.
                m.reference_si = r.overflow ? 0.0 : r.value * r.si_factor;
            }
            m.flags.rel = on;
            m.flags.surv = m.flags.mem = m.flags.lrhd = false;
            m.held = false;
            return true;
        }
        case '5': m.flags.mem = !m.flags.mem; m.held = false; return true;
        case '6': m.flags.zoom = !m.flags.zoom; return true;
        case '9': m.flags.degre = !m.flags.degre; return true;
        case '=': m.flags.sensorpt = !m.flags.sensorpt; return true;
        default: return false;
        }
    }
    if (c.size() == 9 && c.compare(0, 3, "23:") == 0) {
        // A refused reference returns before the flags are touched, so the options stay as they
        // were.
        if (!sim_model_set_reference(m, c.substr(3))) return false;
        m.flags.rel = true;
        m.flags.surv = m.flags.mem = m.flags.lrhd = false;
        m.held = false;
        return true;
    }
    // Four digits, units first: "23;0060" sets 600 and stores 0x0600 in word 55.
    if (c.size() == 7 && c.compare(0, 3, "23;") == 0) {
        long v;
        if (!reversed_number(c.substr(3), &v)) return false;
        m.ohm_value = static_cast<int>(v);
        m.eeprom[55] = bcd(v);
        return true;
    }
    // Five digits, units first. For 1:23:45 the clock value is 12345 and arrives as "54321"; word
    // 53 then holds 0x2345 and word 54 the hour digit 1.
    if (c.size() == 8 && c.compare(0, 3, "23<") == 0) {
        long v;
        if (!reversed_number(c.substr(3), &v)) return false;
        m.clock = v;
        m.eeprom[53] = bcd(v % 10000);
        m.eeprom[54] = static_cast<unsigned short>((v / 10000) % 10);
        return true;
    }
    if (c.size() == 4 && c.compare(0, 3, "24:") == 0) {
        if (c[3] == ':') {
            m.autorange = true;
        } else if (c[3] >= '0' && c[3] <= '9') {
            m.autorange = false;
            m.range = c[3] - '0';
        } else {
            return false;
        }
        // The status sends the flag, not autorange, so the two have to change together;
        // sim_set_config does the same.
        m.flags.ranging = m.autorange;
        return true;
    }
    if (c.size() == 3 && c.compare(0, 2, "24") == 0) {
        switch (c[2]) {
        case '5': m.flags.reject = !m.flags.reject; return true;
        case '6': m.flags.Ze = !m.flags.Ze; return true;
        case '7': m.flags.resol = !m.flags.resol; return true;
        case '8': m.flags.type = !m.flags.type; return true;
        default: return false;
        }
    }
    if (c.size() == 3 && c.compare(0, 2, "37") == 0 && (c[2] == '0' || c[2] == '1')) {
        m.lcd = c[2] - '0';
        return true;
    }
    return false;
}

// Commands answered by a frame. Returns false when c is not one of them.
bool frame_command(const std::string& c, std::string* answer) {
    SimMeter& m = g_meter;
    if (c == "35") {
        *answer = status_frame();
        return true;
    }
    // "10" and two address characters: "103<" reads word 60. An address above 63 is refused here
    // and by acknowledged_command as well, so it gets no answer.
    if (c.size() == 4 && c.compare(0, 2, "10") == 0) {
        int hi = nibble_value(c[2]), lo = nibble_value(c[3]);
        if (hi < 0 || lo < 0 || hi * 16 + lo > 63) return false;
        *answer = word_chars(m.eeprom[hi * 16 + lo]) + kCR;
        return true;
    }
    if (c == "30" || c == "31") {
        *answer = measurement_frame();
        return true;
    }
    // The three digits 0 to 2 get the same answer. Unlike "30" and "31", this reading does not
    // update the bip flag.
    if (c.size() == 3 && c.compare(0, 2, "38") == 0 && c[2] >= '0' && c[2] <= '2') {
        SimReading r = sim_model_read(m);
        *answer = sim_model_secondary(m, r) + kCR;
        return true;
    }
    return false;
}

// One command (without its CR): what goes back on the wire.
std::string execute(const std::string& c) {
    // Tested before the command is looked at, so "33" and unknown commands are swallowed too and
    // count as hits.
    if (fault_active(SIM_FAULT_NO_ANSWER)) {
        fault_used();
        return std::string();
    }
    if (c == "33") {
        g_meter.continuous = true;
        // Due at once: serve checks for a due frame after receive returns, so the first one leaves
        // in the same pass. The command itself gets no acknowledgement.
        g_next_frame = std::chrono::steady_clock::now();
        return std::string();
    }
    std::string answer;
    if (frame_command(c, &answer)) return damaged(answer);
    bool lose_ack = fault_active(SIM_FAULT_NO_ACK);
    if (lose_ack) {
        // Only a command that would have been acknowledged is lost.
        SimMeter saved = g_meter;
        bool known = acknowledged_command(c);
        // The command was run on the live meter just to learn whether it is known, and the copy
        // undoes its effects. The restore must come before fault_used, or it would bring back the
        // old fault count and the fault would not wear off.
        g_meter = saved;
        if (known) {
            fault_used();
            return std::string();
        }
        return std::string();
    }
    if (acknowledged_command(c)) return std::string(1, kAck);
    return std::string();
}

// Feeds received bytes to the parser; collects what to send back.
void receive(const char* data, int n, std::string* out) {
    // Answers are collected in out and sent by the caller once the lock is free, because a paced
    // transmission would otherwise block the front panel functions for its whole length.
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_meter.cable) {
        log_entry('x', std::string(data, static_cast<size_t>(n)));
        return;
    }
    for (int i = 0; i < n; ++i) {
        char b = data[i];
        // ESC takes effect at once, even in the middle of a command. What had arrived of that
        // command is logged but not executed.
        if (b == kESC) {
            if (!g_line.empty()) log_entry('r', g_line);
            g_line.clear();
            log_entry('r', std::string(1, kESC));
            g_meter.continuous = false;
            continue;
        }
        // g_line outlives the call, so a command split over several reads is put together here. It
        // includes the carriage return for the log; execute gets it without.
        g_line += b;
        if (b == kCR) {
            std::string command = g_line.substr(0, g_line.size() - 1);
            log_entry('r', g_line);
            g_line.clear();
            std::string answer = execute(command);
            if (!answer.empty()) {
                log_entry('s', answer);
                *out += answer;
            }
        } else if (g_line.size() > kMaxCommand) {
            log_entry('r', g_line);
            g_line.clear();
        }
    }
}

void send(const std::string& bytes) {
    // g_pty is read without a lock: it is set before the serving thread starts and changed again
    // after that thread has been joined.
    if (bytes.empty() || g_pty < 0) return;
    double delay;
    bool pacing;
    {
        // The settings are copied so that the lock is not held through the sleeps below. A change
        // made during a transmission applies from the next one.
        std::lock_guard<std::mutex> guard(g_lock);
        delay = g_meter.answer_delay;
        pacing = g_meter.pacing;
    }
    if (delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    if (!pacing) {
        rt_pty_write(g_pty, bytes.data(), static_cast<int>(bytes.size()));
        return;
    }
    auto t = std::chrono::steady_clock::now();
    for (char b : bytes) {
        // Each byte is timed from the previous deadline and not from the moment of waking, so late
        // wake-ups do not add up over a frame.
        t += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kByteTime));
        std::this_thread::sleep_until(t);
        rt_pty_write(g_pty, &b, 1);
    }
}

void serve() {
    char buffer[256];
    while (!g_stop) {
        int n = rt_pty_read(g_pty, buffer, sizeof buffer, 5);
        std::string out;
        if (n > 0) receive(buffer, n, &out);
        else if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        {
            std::lock_guard<std::mutex> guard(g_lock);
            auto now = std::chrono::steady_clock::now();
            if (g_meter.continuous && g_meter.cable && now >= g_next_frame) {
                // Counted from now and not from the missed deadline, so a long transmission delays
                // the following frames instead of causing a burst of overdue ones.
                g_next_frame = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(g_meter.continuous_period));
                std::string frame = damaged(measurement_frame());
                log_entry('s', frame);
                out += frame;
            }
        }
        send(out);
    }
}

// Call with g_life_lock held and g_lock free, since the thread being joined may be waiting for
// g_lock. The pseudo-terminal is closed after the join because the thread uses it until its last
// pass.
void stop_meter() {
    if (!g_running) return;
    g_stop = true;
    if (g_thread.joinable()) g_thread.join();
    rt_pty_close(g_pty);
    g_pty = -1;
    g_device.clear();
    g_running = false;
}

// A meter still running when the process ends is stopped before its thread
// object goes away.
struct StopAtExit {
    // This object is defined after the other globals of the file and is therefore destroyed before
    // them, while the locks and g_thread still exist. Destroying a thread object that is still
    // joinable would terminate the process.
    ~StopAtExit() {
        std::lock_guard<std::mutex> life(g_life_lock);
        stop_meter();
    }
} g_stop_at_exit;

}  // namespace

// ---------------------------------------------------------------- life cycle

int sim_start(std::string* devicePath) {
    sim_control_stop();
    std::lock_guard<std::mutex> life(g_life_lock);
    stop_meter();
    std::string path;
    // Opened before any meter state is changed: on failure the previous meter is already stopped,
    // but its settings and log remain.
    int pty = rt_pty_open(&path);
    if (pty < 0) {
        if (devicePath) devicePath->clear();
        return -1;
    }
    {
        std::lock_guard<std::mutex> guard(g_lock);
        ensure_initialised();
        // The EEPROM, switch and options carry over from an earlier run, but half a command or a
        // continuous mode belonged to the old connection and is dropped. Restarting the clock
        // makes new log times count from here; older entries keep theirs.
        g_line.clear();
        g_meter.continuous = false;
        g_start = std::chrono::steady_clock::now();
    }
    g_pty = pty;
    g_device = path;
    // The stop flag and g_pty have to be set before the thread is created, because serve reads
    // both straight away.
    g_stop = false;
    g_running = true;
    g_thread = std::thread(serve);
    if (devicePath) *devicePath = path;
    return 0;
}

void sim_stop() {
    sim_control_stop();
    std::lock_guard<std::mutex> life(g_life_lock);
    stop_meter();
}

bool sim_running() { return g_running; }

std::string sim_device_path() {
    std::lock_guard<std::mutex> life(g_life_lock);
    return g_running ? g_device : std::string();
}

void sim_reset() {
    std::lock_guard<std::mutex> guard(g_lock);
    // Works on a running meter too: the thread and the pseudo-terminal stay, while the pacing,
    // delay, cable and fault settings go back to their defaults with the rest of the state.
    g_initialised = false;
    ensure_initialised();
    g_line.clear();
    g_log.clear();
    g_commands = 0;
}

// ---------------------------------------------------------------- front panel

namespace {
// Builds the meter on first use, so the panel and inputs can be set before sim_start. The function
// passed in runs with g_lock held and must not call another sim_ function that locks it, or it
// would deadlock.
template <typename F> void with_meter(F f) {
    std::lock_guard<std::mutex> guard(g_lock);
    ensure_initialised();
    f(g_meter);
}
}  // namespace

void sim_set_model(int code) {
    with_meter([&](SimMeter& m) { m.eeprom[60] = static_cast<unsigned short>(code & 0xFFFF); });
}

int sim_model() {
    int code = 0;
    with_meter([&](SimMeter& m) { code = sim_model_code(m); });
    return code;
}

void sim_set_benchtop(bool on) {
    with_meter([&](SimMeter& m) { m.eeprom[59] = on ? 0xAA00 : 0x0000; });
}

void sim_set_version(int version) {
    with_meter([&](SimMeter& m) { m.version = version ? 1 : 0; });
}

void sim_set_switch(int position) {
    with_meter([&](SimMeter& m) {
        // Positions wrap to four bits, so 18 means 2. Setting the present position again does
        // nothing, which keeps the options and the selected function.
        int p = position & 15;
        if (p == m.commut) return;
        // sim_model_switch_defaults is given nothing but the meter, so the new position must be
        // stored before the call.
        m.commut = p;
        sim_model_switch_defaults(m);
        clear_options(m);
    });
}

int sim_switch() {
    int p = 0;
    with_meter([&](SimMeter& m) { p = m.commut; });
    return p;
}

void sim_set_fuse(int fuse, bool blown) {
    with_meter([&](SimMeter& m) {
        if (fuse == 1) m.flags.fuse1 = blown;
        if (fuse == 2) m.flags.fuse2 = blown;
    });
}

void sim_set_battery(int value) {
    // Negative values become 0 and larger ones lose their upper digits: 12000 is stored as 2000.
    with_meter([&](SimMeter& m) { m.sbat = value < 0 ? 0 : value % 10000; });
}

void sim_set_battery_low(bool low) {
    with_meter([&](SimMeter& m) { m.flags.batt = low; });
}

void sim_set_keyboard(int digit) {
    with_meter([&](SimMeter& m) { m.keyboard = digit & 15; });
}

// The fields are copied under one lock, so they belong to the same moment even while commands are
// arriving.
SimState sim_state() {
    SimState s;
    with_meter([&](SimMeter& m) {
        s.model = sim_model_code(m);
        s.version = m.version;
        s.commut = m.commut;
        s.config = m.config;
        s.range = sim_model_range(m);
        s.autorange = m.autorange;
        s.keyboard = m.keyboard;
        s.flags = m.flags;
        s.sbat = m.sbat;
        s.ohm_value = m.ohm_value;
        s.clock = m.clock;
        s.lcd = m.lcd;
        s.continuous = m.continuous;
        s.cable_plugged = m.cable;
        s.reference = m.reference_si;
    });
    return s;
}

// Unlike the wire commands, this keeps relative mode, memory and capture when the code changes. A
// negative range switches to automatic and leaves the last manual digit stored.
void sim_set_config(int code, int range) {
    with_meter([&](SimMeter& m) {
        m.config = code;
        m.autorange = range < 0;
        if (range >= 0) m.range = range;
        m.flags.ranging = m.autorange;
    });
}

void sim_set_flags(const SimFlags& flags) {
    with_meter([&](SimMeter& m) {
        m.flags = flags;
        m.held = false;
        m.peak_valid = false;
    });
}

// ---------------------------------------------------------------- inputs

void sim_apply(const SimSignal& signal) {
    with_meter([&](SimMeter& m) { m.signal = signal; });
}

void sim_apply(SimQuantity quantity, double value, double frequency) {
    SimSignal s;
    s.quantity = quantity;
    s.value = value;
    s.frequency = frequency;
    s.terminals = SIM_TERM_V;
    // Exactly 0.5 A in either direction stays on the mA terminals; 0.6 or -0.6 goes to the 10 A
    // ones.
    if (quantity == SIM_AMPERE) s.terminals = (value > 0.5 || value < -0.5) ? SIM_TERM_10A : SIM_TERM_MA;
    if (quantity == SIM_OPEN) s.terminals = SIM_TERM_NONE;
    sim_apply(s);
}

SimSignal sim_signal() {
    SimSignal s;
    with_meter([&](SimMeter& m) { s = m.signal; });
    return s;
}

std::string sim_display() {
    std::string d;
    // The text comes straight from the model: it is not logged, and a pending frame fault neither
    // changes it nor is used up by it.
    with_meter([&](SimMeter& m) { d = sim_model_frame(sim_model_read(m)); });
    return d;
}

void sim_set_range_error(SimRange range, double gain, double offset) {
    // The range indexes two arrays of SIM_R_COUNT elements, so any other number is ignored.
    if (range < 0 || range >= SIM_R_COUNT) return;
    with_meter([&](SimMeter& m) {
        m.gain[range] = gain;
        m.offset[range] = offset;
    });
}

void sim_set_rms_zero(int best_code, double counts_per_code) {
    with_meter([&](SimMeter& m) {
        m.rms_best = best_code;
        m.rms_per_code = counts_per_code;
    });
}

// ---------------------------------------------------------------- EEPROM

unsigned short sim_eeprom(int address) {
    unsigned short w = 0;
    // An address outside 0 to 63 reads as 0, which a caller cannot tell from a word that holds 0.
    if (address < 0 || address > 63) return 0;
    with_meter([&](SimMeter& m) { w = m.eeprom[address]; });
    return w;
}

void sim_set_eeprom(int address, unsigned short value) {
    if (address < 0 || address > 63) return;
    with_meter([&](SimMeter& m) { m.eeprom[address] = value; });
}

std::string sim_eeprom_text(int address) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(sim_eeprom(address)));
    return text;
}

bool sim_set_eeprom_text(int address, const std::string& hex) {
    if (address < 0 || address > 63 || hex.size() != 4) return false;
    unsigned v = 0;
    // The four characters are checked before the word is written, so a bad digit leaves the EEPROM
    // unchanged. Lower-case digits are accepted: "00a1" stores 0x00A1.
    for (char c : hex) {
        int n;
        if (c >= '0' && c <= '9') n = c - '0';
        else if (c >= 'A' && c <= 'F') n = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') n = c - 'a' + 10;
        else return false;
        v = v * 16 + static_cast<unsigned>(n);
    }
    sim_set_eeprom(address, static_cast<unsigned short>(v));
    return true;
}

// ---------------------------------------------------------------- faults and link

void sim_set_fault(SimFault fault, int count) {
    with_meter([&](SimMeter& m) {
        // A count of 0 means no hits at all and clears the fault.
        m.fault = count == 0 ? SIM_FAULT_NONE : fault;
        m.fault_count = fault == SIM_FAULT_NONE ? -1 : count;
    });
}

SimFault sim_fault() {
    SimFault f = SIM_FAULT_NONE;
    with_meter([&](SimMeter& m) { f = m.fault; });
    return f;
}

void sim_set_fault_model(int code) {
    with_meter([&](SimMeter& m) { m.fault_model = code; });
}

void sim_set_cable(bool plugged) {
    with_meter([&](SimMeter& m) {
        // Repeating the present state must not disturb a command in progress. On a real change the
        // partial command is dropped, and continuous mode, once stopped by unplugging, has to be
        // requested again with "33".
        if (m.cable == plugged) return;
        m.cable = plugged;
        g_line.clear();
        if (!plugged) m.continuous = false;
    });
}

void sim_set_pacing(bool on) {
    with_meter([&](SimMeter& m) { m.pacing = on; });
}

bool sim_pacing() {
    bool on = false;
    with_meter([&](SimMeter& m) { on = m.pacing; });
    return on;
}

void sim_set_answer_delay(double seconds) {
    with_meter([&](SimMeter& m) { m.answer_delay = seconds > 0 ? seconds : 0.0; });
}

void sim_set_continuous_period(double seconds) {
    // The floor of 1 ms also catches zero and negative periods, which would make a frame due on
    // every pass of the serving loop.
    with_meter([&](SimMeter& m) { m.continuous_period = seconds > 0.001 ? seconds : 0.001; });
}

// ---------------------------------------------------------------- wire log

std::vector<SimLogEntry> sim_log() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_log;
}

std::vector<std::string> sim_log_commands() {
    std::lock_guard<std::mutex> guard(g_lock);
    std::vector<std::string> out;
    for (const SimLogEntry& e : g_log) {
        if (e.direction != 'r') continue;
        std::string c = e.bytes;
        // A line cut off by ESC or discarded for its length was logged without a carriage return,
        // so the last character is removed after a check.
        if (!c.empty() && c.back() == kCR) c.pop_back();
        out.push_back(c);
    }
    return out;
}

namespace {
std::string joined(char direction) {
    std::lock_guard<std::mutex> guard(g_lock);
    std::string out;
    for (const SimLogEntry& e : g_log)
        if (e.direction == direction) out += e.bytes;
    return out;
}
}  // namespace

std::string sim_log_received() { return joined('r'); }
// Answers are logged before they are transmitted, so with pacing or a delay this can include bytes
// that have not left yet.
std::string sim_log_sent() { return joined('s'); }

void sim_clear_log() {
    std::lock_guard<std::mutex> guard(g_lock);
    g_log.clear();
    g_commands = 0;
}

bool sim_wait_commands(size_t n, double timeout_seconds) {
    std::unique_lock<std::mutex> lock(g_lock);
    // The count runs from the last clear and not from this call, so it returns at once if n
    // commands are already in. Waiting releases g_lock, which lets the serving thread go on;
    // receive holds that lock through its whole chunk, so a counted command has also been
    // executed, though its answer may still be on the way.
    return g_logged.wait_for(lock, std::chrono::duration<double>(timeout_seconds), [&] { return g_commands >= n; });
}
