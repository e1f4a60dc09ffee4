// A simulated multifunction calibrator, for the tests and for running the
// bench program without an instrument (qxtorv2-calsim). It speaks the
// command language of the instruments library (*IDN?, *RST, *CLS, OUT,
// DUTY, OPER, STBY, OPER?, OUT?, *OPC?, ERR?) on a loopback TCP port or
// behind a pseudo-terminal, optionally as a GPIB instrument behind a "++"
// adapter; it keeps a log of every line, injects faults on request, and can
// carry its output to the simulated meter's control port, as a cable would.
//
// One object is one calibrator; it serves from a thread of its own. Every
// function may be called from any thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CalsimOutput {
    bool operating = false;
    double value = 0.0;       // SI units of the unit below
    std::string unit = "V";   // V, A, OHM, F, CEL
    double frequency = 0.0;   // Hz, 0 = DC
    double duty = 50.0;       // percent
};

struct CalsimLogEntry {
    double time;        // seconds since the calibrator started
    char direction;     // 'r' line received, 's' answer sent, 'i' line ignored (silence, other GPIB address),
                        // 'm' command to the meter, 'x' link dropped
    std::string line;   // without its line ending
};

class CalibratorSim {
public:
    explicit CalibratorSim(std::string identity = "QXSIM,CAL-5000,SN-0042,1.0");
    ~CalibratorSim();
    CalibratorSim(const CalibratorSim&) = delete;
    CalibratorSim& operator=(const CalibratorSim&) = delete;

    // Serves on 127.0.0.1:port (0: a free one), one client at a time.
    // 0 and the port in *actual, or -1.
    int listen_tcp(int port, int* actual);
    // Serves behind a new pseudo-terminal; link (when not empty) becomes a
    // symbolic link to its device. 0 and the device in *device, or -1.
    int open_pty(const std::string& link, std::string* device);
    // A GPIB instrument at this address behind a "++" adapter (-1: none, the default).
    void set_gpib_address(int address);
    // What ends the answers (LF by default).
    void set_answer_ending(const std::string& eol);
    // Carries the output to the simulated meter's control port at
    // host:port ("apply ...", "short", "open"). 0 when connected; -1 and
    // *error when nobody listens there yet: the calibrator then connects at
    // the next change of its output (the meter may start after it).
    int couple_meter(const std::string& host, int port, std::string* error);
    void stop();

    // ------------------------------------------------------------ faults
    // The nth OUT from now is refused with this error (the output stays as it was).
    void fail_nth_out(int n, int code = -222, const std::string& text = "Data out of range");
    // The next n lines are logged, neither executed nor answered (-1: until told otherwise; 0: off).
    void set_silence(int lines);
    // *OPC? answers this long after the last change of the output (0.05 s by default).
    void set_settling(double seconds);
    // The link is dropped at the nth line from now, which is not taken (TCP:
    // the connection is closed, the next one is served; pseudo-terminal:
    // what comes is lost until set_drop(0), as with a pulled cable). 0: off.
    void set_drop(int lines);
    // The control language of the tool's standard input:
    //   fault none | fault out-error N [CODE TEXT] | fault silence N | fault settle SECONDS | fault drop N
    //   status | log | log clear | help
    // Returns the reply.
    std::string control(const std::string& line);

    // ------------------------------------------------------------ state
    CalsimOutput output() const;
    std::vector<CalsimLogEntry> log() const;
    // The lines received and taken (not those ignored), in order.
    std::vector<std::string> commands() const;
    // Every byte received (as it came, line endings included) and sent on the link.
    std::string received_bytes() const;
    std::string sent_bytes() const;
    size_t out_count() const;  // OUT commands taken
    void clear_log();
    // Waits (real time) until n lines have been received since the last clear.
    bool wait_lines(size_t n, double timeout_seconds) const;
    // Called with every log entry as it comes, on the serving thread (the
    // tool prints them); null: none.
    void set_log_listener(std::function<void(const CalsimLogEntry&)> listener);

    // One line through the language, as the link would hand it: the answer,
    // if any. Used by the serving thread; tests call it directly too.
    std::optional<std::string> execute(const std::string& line);

    struct State;

private:
    std::unique_ptr<State> s_;
};

// One line of the log, as the tool prints it: "  12.3456 r OUT 1.9 V".
std::string calsim_log_line(const CalsimLogEntry& e);
