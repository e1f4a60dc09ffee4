// Calibrator addresses: what each kind of link reads into, what is refused
// and why, and the written form reading back the same.
#include <gtest/gtest.h>

#include "instruments/uri.h"

using instruments::CalibratorAddress;
using instruments::TransportKind;
using instruments::format_calibrator_uri;
using instruments::parse_calibrator_uri;

namespace {

struct Good {
    const char* uri;
    TransportKind kind;
    const char* device;
    int tcp_port, baud, gpib;
    const char* eol;
    const char* profile;
    double timeout;
};

const Good kGood[] = {
    {"none", TransportKind::None, "", 0, 9600, -1, "", "", 2.0},
    {"serial:/dev/ttyUSB0?baud=9600", TransportKind::Serial, "/dev/ttyUSB0", 0, 9600, -1, "\r\n", "", 2.0},
    {"serial:COM3", TransportKind::Serial, "COM3", 0, 9600, -1, "\r\n", "", 2.0},
    {"serial:/dev/ttyS1?baud=115200&eol=lf", TransportKind::Serial, "/dev/ttyS1", 0, 115200, -1, "\n", "", 2.0},
    {"tcp:192.168.0.20:5025", TransportKind::Tcp, "192.168.0.20", 5025, 9600, -1, "\n", "", 2.0},
    {"tcp:cal5500.lab.example", TransportKind::Tcp, "cal5500.lab.example", 5025, 9600, -1, "\n", "", 2.0},
    {"tcp:[::1]:6000?timeout=0.5", TransportKind::Tcp, "::1", 6000, 9600, -1, "\n", "", 0.5},
    {"tcp:[fe80::1]", TransportKind::Tcp, "fe80::1", 5025, 9600, -1, "\n", "", 2.0},
    {"gpib-serial:/dev/ttyUSB0?addr=4", TransportKind::GpibSerial, "/dev/ttyUSB0", 0, 9600, 4, "\r\n", "", 2.0},
    {"gpib-tcp:10.0.0.7:1234?addr=4", TransportKind::GpibTcp, "10.0.0.7", 1234, 9600, 4, "\n", "", 2.0},
    {"gpib-tcp:10.0.0.7?addr=30&profile=compact&eol=crlf", TransportKind::GpibTcp, "10.0.0.7", 1234, 9600, 30,
     "\r\n", "compact", 2.0},
    {"  tcp:localhost:5025\r\n", TransportKind::Tcp, "localhost", 5025, 9600, -1, "\n", "", 2.0},
};

TEST(CalibratorUri, EachKindOfLinkReadsIntoItsAddressAndBack) {
    for (const Good& g : kGood) {
        SCOPED_TRACE(g.uri);
        const auto r = parse_calibrator_uri(g.uri);
        ASSERT_TRUE(r.address) << r.error;
        const CalibratorAddress& a = *r.address;
        EXPECT_EQ(a.kind, g.kind);
        EXPECT_EQ(a.device, g.device);
        EXPECT_EQ(a.tcp_port, g.tcp_port);
        EXPECT_EQ(a.baud, g.baud);
        EXPECT_EQ(a.gpib_address, g.gpib);
        if (g.kind != TransportKind::None) {
            EXPECT_EQ(a.eol, g.eol);
        }
        EXPECT_EQ(a.profile, g.profile);
        EXPECT_DOUBLE_EQ(a.timeout, g.timeout);
        const auto again = parse_calibrator_uri(format_calibrator_uri(a));
        ASSERT_TRUE(again.address) << format_calibrator_uri(a) << ": " << again.error;
        EXPECT_EQ(*again.address, a) << format_calibrator_uri(a);
    }
}

TEST(CalibratorUri, RefusedAddressesSayWhy) {
    const struct {
        const char* uri;
        const char* reason;
    } kBad[] = {
        {"", "no kind of link"},
        {"usb:/dev/ttyUSB0", "unknown kind of link"},
        {"serial:", "no serial port"},
        {"serial:/dev/tty USB0", "blank"},
        {"serial:/dev/ttyUSB0?baud=110", "300 to 921600"},
        {"serial:/dev/ttyUSB0?baud=9600&baud=19200", "given twice"},
        {"serial:/dev/ttyUSB0?addr=4", "belongs to a GPIB adapter"},
        {"serial:/dev/ttyUSB0?", "nothing after '?'"},
        {"serial:/dev/ttyUSB0?baud=9600&", "nothing after '&'"},
        {"serial:/dev/ttyUSB0?parity", "name=value"},
        {"serial:/dev/ttyUSB0?eol=crcr", "crlf, lf or cr"},
        {"tcp:", "no host"},
        {"tcp:host:0", "1 to 65535"},
        {"tcp:host:70000", "1 to 65535"},
        {"tcp:host:50x", "1 to 65535"},
        {"tcp:host:", "no port"},
        {"tcp:ho st:5025", "not a host"},
        {"tcp:[::1", "closing ']'"},
        {"tcp:[zz]:5025", "not an IPv6 address"},
        {"tcp:host?baud=9600", "belongs to a serial port"},
        {"tcp:host?timeout=0", "0.05 to 60"},
        {"tcp:host?colour=red", "unknown parameter colour"},
        {"gpib-serial:/dev/ttyUSB0", "needs the instrument's address"},
        {"gpib-tcp:host:1234?addr=31", "0 to 30"},
        {"gpib-tcp:host:1234?addr=-1", "0 to 30"},
    };
    for (const auto& b : kBad) {
        SCOPED_TRACE(b.uri);
        const auto r = parse_calibrator_uri(b.uri);
        EXPECT_FALSE(r.address);
        EXPECT_NE(r.error.find(b.reason), std::string::npos) << r.error;
    }
}

}  // namespace
