#include "instruments/transport.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QTcpSocket>

#include <cstdio>

namespace instruments {

namespace {

std::string seconds(double t) {
    char s[32];
    std::snprintf(s, sizeof s, "%.1f s", t);
    return s;
}

int milliseconds(double t) { return t <= 0 ? 0 : static_cast<int>(t * 1000.0 + 0.5); }

}  // namespace

bool Transport::query(const std::string& line, std::string* answer, double timeout, std::string* error) {
    discard_input();
    if (!send(line, error)) return false;
    if (read_line(answer, timeout, error)) return true;
    if (error && error->rfind("no answer", 0) == 0)
        *error = "no answer to " + line + " within " + seconds(timeout) + " (" + describe() + ")";
    return false;
}

// ---------------------------------------------------------------- line transport

void LineTransport::fail(std::string* error, const std::string& why) {
    if (error) *error = why + " (" + describe() + ")";
    close();
}

bool LineTransport::send(const std::string& line, std::string* error) {
    std::string why;
    if (!is_open() && !open(error)) return false;
    if (!alive(&why)) {
        fail(error, why);
        return false;
    }
    const std::string bytes = line + eol_;
    QIODevice* d = device();
    if (d->write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        fail(error, "the command could not be sent: " + d->errorString().toStdString());
        return false;
    }
    QElapsedTimer t;
    t.start();
    while (d->bytesToWrite() > 0) {
        if (!d->waitForBytesWritten(200) && !alive(&why)) {
            fail(error, why);
            return false;
        }
        if (t.elapsed() > 3000) {
            fail(error, "the link takes no more bytes");
            return false;
        }
    }
    return true;
}

bool LineTransport::read_line(std::string* line, double timeout, std::string* error) {
    if (!is_open()) {
        if (error) *error = "the link is closed (" + describe() + ")";
        return false;
    }
    QIODevice* d = device();
    QElapsedTimer t;
    t.start();
    for (;;) {
        const size_t lf = pending_.find('\n');
        if (lf != std::string::npos) {
            std::string l = pending_.substr(0, lf);
            pending_.erase(0, lf + 1);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (line) *line = l;
            return true;
        }
        // A calibrator that talks without end is not answering.
        if (pending_.size() > 4096) {
            pending_.clear();
            fail(error, "an answer without end");
            return false;
        }
        const QByteArray got = d->readAll();
        if (!got.isEmpty()) {
            pending_.append(got.constData(), static_cast<size_t>(got.size()));
            continue;
        }
        std::string why;
        if (!alive(&why)) {
            fail(error, why);
            return false;
        }
        const qint64 left = milliseconds(timeout) - t.elapsed();
        if (left <= 0) {
            if (error) *error = "no answer within " + seconds(timeout) + " (" + describe() + ")";
            return false;
        }
        d->waitForReadyRead(static_cast<int>(std::min<qint64>(left, 100)));
    }
}

void LineTransport::discard_input() {
    pending_.clear();
    if (is_open()) device()->readAll();
}

// ---------------------------------------------------------------- serial

SerialTransport::SerialTransport(std::string port, int baud, std::string eol)
    : LineTransport(std::move(eol)), port_(std::move(port)), baud_(baud) {}
SerialTransport::~SerialTransport() { close(); }

bool SerialTransport::open(std::string* error) {
    if (is_open()) return true;
    serial_ = std::make_unique<QSerialPort>();
    serial_->setPortName(QString::fromLocal8Bit(port_.c_str()));
    if (!serial_->open(QIODevice::ReadWrite)) {
        const std::string why = serial_->errorString().toStdString();
        serial_.reset();
        if (error) *error = "cannot open " + port_ + ": " + why;
        return false;
    }
    if (!serial_->setBaudRate(baud_) || !serial_->setDataBits(QSerialPort::Data8) ||
        !serial_->setParity(QSerialPort::NoParity) || !serial_->setStopBits(QSerialPort::OneStop) ||
        !serial_->setFlowControl(QSerialPort::NoFlowControl)) {
        const std::string why = serial_->errorString().toStdString();
        serial_.reset();
        if (error) *error = "cannot set up " + port_ + ": " + why;
        return false;
    }
    serial_->clear();
    return true;
}

void SerialTransport::close() {
    if (serial_) serial_->close();
    serial_.reset();
}

bool SerialTransport::is_open() const { return serial_ && serial_->isOpen(); }
std::string SerialTransport::describe() const { return "serial " + port_ + " " + std::to_string(baud_) + " baud"; }
QIODevice* SerialTransport::device() const { return serial_.get(); }

bool SerialTransport::alive(std::string* error) const {
    if (!is_open()) {
        if (error) *error = "the port is closed";
        return false;
    }
    const QSerialPort::SerialPortError e = serial_->error();
    if (e == QSerialPort::ResourceError || e == QSerialPort::DeviceNotFoundError ||
        e == QSerialPort::PermissionError) {
        if (error) *error = "the port failed: " + serial_->errorString().toStdString();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- network

TcpTransport::TcpTransport(std::string host, int port, std::string eol, double connect_timeout)
    : LineTransport(std::move(eol)), host_(std::move(host)), port_(port), connect_timeout_(connect_timeout) {}
TcpTransport::~TcpTransport() { close(); }

bool TcpTransport::open(std::string* error) {
    if (is_open()) return true;
    socket_ = std::make_unique<QTcpSocket>();
    socket_->connectToHost(QString::fromStdString(host_), static_cast<quint16>(port_));
    if (!socket_->waitForConnected(milliseconds(connect_timeout_))) {
        const std::string why = socket_->errorString().toStdString();
        socket_.reset();
        if (error) *error = "cannot connect to " + host_ + ":" + std::to_string(port_) + ": " + why;
        return false;
    }
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return true;
}

void TcpTransport::close() {
    if (socket_) socket_->abort();
    socket_.reset();
}

bool TcpTransport::is_open() const { return socket_ && socket_->state() == QAbstractSocket::ConnectedState; }
std::string TcpTransport::describe() const { return "tcp " + host_ + ":" + std::to_string(port_); }
QIODevice* TcpTransport::device() const { return socket_.get(); }

bool TcpTransport::alive(std::string* error) const {
    if (!is_open()) {
        if (error) *error = "the calibrator closed the connection";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- GPIB adapter

GpibAdapter::GpibAdapter(std::unique_ptr<Transport> link, int address)
    : link_(std::move(link)), address_(address) {}

bool GpibAdapter::open(std::string* error) {
    if (link_->is_open() && addressed_) return true;
    addressed_ = false;
    if (!link_->open(error)) return false;
    // The adapter reads from the instrument only when told to.
    if (!link_->send("++auto 0", error) || !link_->send("++addr " + std::to_string(address_), error)) return false;
    addressed_ = true;
    return true;
}

void GpibAdapter::close() {
    addressed_ = false;
    link_->close();
}

bool GpibAdapter::is_open() const { return addressed_ && link_->is_open(); }

bool GpibAdapter::send(const std::string& line, std::string* error) {
    if (!open(error)) return false;
    return link_->send(line, error);
}

bool GpibAdapter::read_line(std::string* line, double timeout, std::string* error) {
    if (!open(error)) return false;
    if (!link_->send("++read eoi", error)) return false;
    return link_->read_line(line, timeout, error);
}

bool GpibAdapter::read_pending(std::string* line, double timeout, std::string* error) {
    return link_->read_line(line, timeout, error);
}

void GpibAdapter::discard_input() { link_->discard_input(); }

bool GpibAdapter::query(const std::string& line, std::string* answer, double timeout, std::string* error) {
    discard_input();
    if (!send(line, error)) return false;
    if (read_line(answer, timeout, error)) return true;
    if (error && error->rfind("no answer", 0) == 0)
        *error = "no answer to " + line + " within " + seconds(timeout) + " (" + describe() + ")";
    return false;
}

std::string GpibAdapter::describe() const {
    return "GPIB address " + std::to_string(address_) + " through " + link_->describe();
}

std::unique_ptr<Transport> make_transport(const CalibratorAddress& a) {
    switch (a.kind) {
    case TransportKind::None: return nullptr;
    case TransportKind::Serial: return std::make_unique<SerialTransport>(a.device, a.baud, a.eol);
    case TransportKind::Tcp: return std::make_unique<TcpTransport>(a.device, a.tcp_port, a.eol);
    case TransportKind::GpibSerial:
        return std::make_unique<GpibAdapter>(std::make_unique<SerialTransport>(a.device, a.baud, a.eol),
                                             a.gpib_address);
    case TransportKind::GpibTcp:
        return std::make_unique<GpibAdapter>(std::make_unique<TcpTransport>(a.device, a.tcp_port, a.eol),
                                             a.gpib_address);
    }
    return nullptr;
}

}  // namespace instruments
