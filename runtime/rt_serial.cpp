// Serial port services over QSerialPort, blocking on the calling thread.
// Waits follow the run-time clock: under the fake clock a time-out costs only
// a fraction of its real length and then moves the virtual clock by the
// whole of it.
#include "rt_serial.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "rt_time.h"
#include "rt_util.h"

namespace {
struct Port {
    std::unique_ptr<QSerialPort> sp;
    double timeout = 10.0;
};

Port g_ports[5];  // 1..4
int g_err = 0;
std::map<int, std::string> g_devices;  // rt_set_com_device

constexpr double kPumpInterval = 0.02;  // repaint the window this often while waiting
constexpr int kDrainMs = 2000;          // output drain on closing
constexpr qint64 kWriteMs = 1000;       // for the system to take a command

int fail(int code) {
    g_err = code;
    return code;
}

QSerialPort* open_port(int port) {
    if (port < 1 || port > 4) return nullptr;
    return g_ports[port].sp.get();
}

// Waits until done() holds or the time-out passes. Returns false on time-out
// and on a device that went away.
bool wait_for(QSerialPort& sp, double timeout, const std::function<bool()>& done) {
    if (done()) return true;
    const bool fake = rt_fake_clock();
    const double budget = std::max(0.0, fake ? timeout * rt_wait_scale() : timeout);
    QElapsedTimer real;
    real.start();
    const double start = Timer();
    for (;;) {
        const double elapsed = fake ? real.nsecsElapsed() * 1e-9 : Timer() - start;
        const double left = budget - elapsed;
        if (left <= 0) break;
        const int ms = std::max(1, static_cast<int>(std::ceil(std::min(left, kPumpInterval) * 1000)));
        sp.waitForReadyRead(ms);
        if (done()) return true;
        if (sp.error() == QSerialPort::ResourceError) {
            g_err = kRS_UnknownSysError;
            return false;
        }
        sp.clearError();
        rt_pump_draw_events();
        if (done()) return true;
    }
    if (fake) rt_advance_clock(timeout);
    g_err = kRS_TimeOutErr;
    return false;
}

// The keys of qx_torv2.ports, one a port. A key added here is read at the
// next opening of a port.
std::string prendre_port(int port, const ini::Entry& e, RtPortsFile& into) {
    if (e.value.empty()) return e.name + " names a device (a path or a port name)";
    into.devices[port] = e.value;
    return {};
}
const ini::Key<RtPortsFile> kPortKeys[] = {
    // key   check, and where the value goes                                     what is done when it is refused
    {"COM1", [](const ini::Entry& e, RtPortsFile& f) { return prendre_port(1, e, f); }, "the port's usual device is used"},
    {"COM2", [](const ini::Entry& e, RtPortsFile& f) { return prendre_port(2, e, f); }, "the port's usual device is used"},
    {"COM3", [](const ini::Entry& e, RtPortsFile& f) { return prendre_port(3, e, f); }, "the port's usual device is used"},
    {"COM4", [](const ini::Entry& e, RtPortsFile& f) { return prendre_port(4, e, f); }, "the port's usual device is used"},
};

}  // namespace

std::string rt_com_device(int port) {
    const auto it = g_devices.find(port);
    if (it != g_devices.end()) return it->second;
    char name[32];
    std::snprintf(name, sizeof name, "QXTORV2_COM%d", port);
    const QByteArray env = qgetenv(name);
    if (!env.isEmpty()) return env.toStdString();
    if (port >= 1 && port <= 4) {
        const std::string fromFile = rt_com_read_ports_file().devices[port];
        if (!fromFile.empty()) return fromFile;
    }
#ifdef _WIN32
    std::snprintf(name, sizeof name, "COM%d", port);
#else
    std::snprintf(name, sizeof name, "/dev/ttyS%d", port - 1);
#endif
    return name;
}

RtPortsFile rt_com_parse_ports(std::string_view text) {
    RtPortsFile f;
    f.problems = ini::read(text, kPortKeys, f);
    return f;
}

std::string rt_com_ports_path() { return rt_fichier_programme("qx_torv2.ports"); }

RtPortsFile rt_com_read_ports_file() {
    QFile file(rt_chemin_vers_qt(rt_com_ports_path()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return rt_com_parse_ports(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void rt_set_com_device(int port, const std::string& device) {
    if (device.empty())
        g_devices.erase(port);
    else
        g_devices[port] = device;
}

int OpenComConfig(int port, const char* deviceName, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int outputQueueSize) {
    if (port < 1 || port > 4) return fail(kRS_InvalidPortNum);
    if (open_port(port)) CloseCom(port);

    const std::string device =
        (deviceName && *deviceName) ? std::string(deviceName) : rt_com_device(port);
    auto sp = std::make_unique<QSerialPort>();
    sp->setPortName(QString::fromLocal8Bit(device.c_str()));
    if (!sp->open(QIODevice::ReadWrite)) return fail(kRS_CannotOpenPort);

    const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                            QSerialPort::EvenParity};
    const bool ok =
        sp->setBaudRate(static_cast<qint32>(baudRate)) &&
        sp->setDataBits(static_cast<QSerialPort::DataBits>(dataBits)) &&
        parity >= 0 && parity <= 2 && sp->setParity(parities[parity]) &&
        sp->setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
        sp->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        sp->close();
        return fail(kRS_CannotOpenPort);
    }
    // The meter's line interface draws its power from DTR and RTS. A
    // pseudo-terminal has no modem lines: the ioctl fails there, harmlessly.
    sp->setDataTerminalReady(true);
    sp->setRequestToSend(true);
    sp->clearError();

    (void)inputQueueSize;  // Qt's buffers grow as needed: nothing is lost
    (void)outputQueueSize;
    g_ports[port].sp = std::move(sp);
    g_ports[port].timeout = 10.0;
    g_err = kRS_NoErr;
    return 0;
}

int CloseCom(int port) {
    QSerialPort* sp = open_port(port);
    if (!sp) return fail(kRS_PortNotOpen);
    sp->flush();
    if (sp->bytesToWrite() > 0) sp->waitForBytesWritten(kDrainMs);
    sp->close();
    g_ports[port].sp.reset();
    g_err = kRS_NoErr;
    return 0;
}

int ComWrt(int port, const char* buffer, int count) {
    QSerialPort* sp = open_port(port);
    if (!sp) return fail(kRS_PortNotOpen);
    if (count <= 0) return g_err = kRS_NoErr;
    sp->clearError();
    const qint64 n = sp->write(buffer, count);
    if (n < 0) return fail(kRS_UnknownSysError);
    // Qt only queues: the count is what the system took. A line taking far
    // less than a command per second is as good as gone.
    QElapsedTimer real;
    real.start();
    sp->flush();
    while (sp->bytesToWrite() > 0) {
        const qint64 left = kWriteMs - real.elapsed();
        const QSerialPort::SerialPortError e = sp->error();
        if (left <= 0 || (e != QSerialPort::NoError && e != QSerialPort::TimeoutError)) break;
        sp->waitForBytesWritten(static_cast<int>(std::min<qint64>(left, 50)));
    }
    const qint64 stuck = std::min<qint64>(sp->bytesToWrite(), count);
    if (stuck > 0) {
        // The rest of a command must not go out later, in front of the next one.
        sp->clear(QSerialPort::Output);
        sp->clearError();
        g_err = kRS_UnknownSysError;
        return static_cast<int>(count - stuck);
    }
    sp->clearError();
    g_err = kRS_NoErr;
    return count;
}

int ComWrtByte(int port, int byte) {
    const char c = static_cast<char>(byte & 0xFF);
    const int n = ComWrt(port, &c, 1);
    return n == 1 ? 1 : (n < 0 ? n : fail(kRS_UnknownSysError));
}

int ComRd(int port, char* buffer, int count) {
    QSerialPort* sp = open_port(port);
    if (!sp) return fail(kRS_PortNotOpen);
    g_err = kRS_NoErr;
    if (count <= 0) return 0;
    int got = 0;
    const auto take = [&]() {
        const qint64 n = sp->read(buffer + got, count - got);
        if (n > 0) got += static_cast<int>(n);
        return got >= count;
    };
    if (wait_for(*sp, g_ports[port].timeout, take)) g_err = kRS_NoErr;
    return got;
}

int ComRdByte(int port) {
    char c = 0;
    const int n = ComRd(port, &c, 1);
    if (n < 0) return n;
    if (n == 0) return g_err ? g_err : fail(kRS_TimeOutErr);
    return static_cast<unsigned char>(c);
}

int rt_com_wait_input(int port, double seconds) {
    QSerialPort* sp = open_port(port);
    if (!sp) return fail(kRS_PortNotOpen);
    g_err = kRS_NoErr;
    if (wait_for(*sp, seconds, [&]() { return sp->bytesAvailable() > 0; })) g_err = kRS_NoErr;
    if (g_err == kRS_TimeOutErr) g_err = kRS_NoErr;  // nothing came: not an error here
    return g_err ? g_err : static_cast<int>(sp->bytesAvailable());
}

int FlushInQ(int port) {
    QSerialPort* sp = open_port(port);
    if (!sp) return fail(kRS_PortNotOpen);
    sp->clear(QSerialPort::Input);
    sp->clearError();
    return g_err = kRS_NoErr;
}

int FlushOutQ(int port) {
    QSerialPort* sp = open_port(port);
    if (!sp) return fail(kRS_PortNotOpen);
    // Only what was never handed to the system is dropped: bytes the system
    // holds are on their way (under the fake clock the pause before a command
    // takes no real time, and a command written just before would be lost).
    if (sp->bytesToWrite() > 0) sp->clear(QSerialPort::Output);
    sp->clearError();
    return g_err = kRS_NoErr;
}

int GetInQLen(int port) {
    QSerialPort* sp = open_port(port);
    if (!sp) return fail(kRS_PortNotOpen);
    if (sp->bytesAvailable() == 0) sp->waitForReadyRead(0);  // pick up what the system holds
    sp->clearError();
    g_err = kRS_NoErr;
    return static_cast<int>(sp->bytesAvailable());
}

int GetOutQLen(int port) {
    QSerialPort* sp = open_port(port);
    if (!sp) return fail(kRS_PortNotOpen);
    sp->flush();
    g_err = kRS_NoErr;
    return static_cast<int>(sp->bytesToWrite());
}

int SetComTime(int port, double seconds) {
    if (!open_port(port)) return fail(kRS_PortNotOpen);
    if (!(seconds >= 0)) return fail(kRS_UnknownSysError);
    g_ports[port].timeout = seconds;
    return g_err = kRS_NoErr;
}

int GetRs232Err() { return g_err; }
