// Where the calibrator is, written as one line (the command line's
// --calibrator, the calibrator settings file):
//
//   none                                  no calibrator: the technician sets the standards
//   serial:/dev/ttyUSB0?baud=9600         RS-232 (COM3 on Windows); CR LF ends a line
//   tcp:HOST:PORT                         raw socket; PORT 5025 when left out; LF ends a line
//   gpib-serial:/dev/ttyUSB0?addr=4       a GPIB adapter on a serial port, instrument at address 4
//   gpib-tcp:HOST:1234?addr=4             a GPIB adapter on the network (port 1234 when left out)
//
// Parameters after "?", joined by "&": baud (serial kinds: 300 to 921600,
// 9600 by default), eol (crlf, lf or cr: what ends a command line), addr
// (GPIB kinds only, and required there: 0 to 30), profile (a dialect of
// profile.h), timeout (seconds to wait for an answer, 0.05 to 60). A host
// may be a name, an IPv4 address or an IPv6 address in brackets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace instruments {

enum class TransportKind { None, Serial, Tcp, GpibSerial, GpibTcp };

struct CalibratorAddress {
    TransportKind kind = TransportKind::None;
    std::string device;   // serial kinds: the port; network kinds: the host
    int tcp_port = 0;     // network kinds
    int baud = 9600;      // serial kinds
    std::string eol;      // "\r\n", "\n" or "\r"
    int gpib_address = -1;  // GPIB kinds
    std::string profile;  // empty: the default dialect
    double timeout = 2.0; // seconds

    bool operator==(const CalibratorAddress&) const = default;
};

struct UriResult {
    std::optional<CalibratorAddress> address;
    std::string error;  // why it was refused, for the technician
};

UriResult parse_calibrator_uri(std::string_view uri);
// The line that parse_calibrator_uri reads back into the same address
// (parameters at their defaults are left out).
std::string format_calibrator_uri(const CalibratorAddress& address);

// The line ending of a kind when the URI gives none.
std::string default_eol(TransportKind kind);
// "serial", "tcp", "gpib-serial", "gpib-tcp", "none".
const char* transport_name(TransportKind kind);

}  // namespace instruments
