// The links a calibrator is reached by: an RS-232 port, a raw network
// socket, or a GPIB adapter that takes "++" commands over either. Every
// call blocks the calling thread for at most its time-out and says why it
// failed, in words for the technician. A link that failed is closed; the
// next call opens it again.
//
// Lines: a command goes out with the link's line ending (CR LF on serial,
// LF on the network, unless told otherwise); an answer is read up to its LF
// (a CR before it is dropped).
#pragma once

#include "instruments/uri.h"

#include <memory>
#include <string>

class QIODevice;
class QSerialPort;
class QTcpSocket;

namespace instruments {

class Transport {
public:
    virtual ~Transport() = default;
    // Opens the link (nothing to do when it is open). false and *error when it cannot be.
    virtual bool open(std::string* error) = 0;
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    // One command line.
    virtual bool send(const std::string& line, std::string* error) = 0;
    // One answer line within timeout seconds.
    virtual bool read_line(std::string* line, double timeout, std::string* error) = 0;
    // The next line already on its way, without asking for one (a GPIB
    // adapter is not told to read again): what comes after a late answer.
    virtual bool read_pending(std::string* line, double timeout, std::string* error) {
        return read_line(line, timeout, error);
    }
    // Drops what came and was not read (an answer that came too late).
    virtual void discard_input() = 0;
    // A query and its answer: late answers of earlier queries are dropped first.
    virtual bool query(const std::string& line, std::string* answer, double timeout, std::string* error);
    // "tcp 192.168.0.20:5025", for messages.
    virtual std::string describe() const = 0;
};

// A link over a Qt device, read line by line.
class LineTransport : public Transport {
public:
    bool send(const std::string& line, std::string* error) override;
    bool read_line(std::string* line, double timeout, std::string* error) override;
    void discard_input() override;

protected:
    explicit LineTransport(std::string eol) : eol_(std::move(eol)) {}
    virtual QIODevice* device() const = 0;
    // False with *error once the link is gone (cable, peer closed, device error).
    virtual bool alive(std::string* error) const = 0;
    void fail(std::string* error, const std::string& why);

private:
    std::string eol_;
    std::string pending_;  // bytes read past the last line
};

class SerialTransport : public LineTransport {
public:
    SerialTransport(std::string port, int baud, std::string eol = "\r\n");
    ~SerialTransport() override;
    bool open(std::string* error) override;
    void close() override;
    bool is_open() const override;
    std::string describe() const override;

protected:
    QIODevice* device() const override;
    bool alive(std::string* error) const override;

private:
    std::string port_;
    int baud_;
    std::unique_ptr<QSerialPort> serial_;
};

class TcpTransport : public LineTransport {
public:
    TcpTransport(std::string host, int port, std::string eol = "\n", double connect_timeout = 3.0);
    ~TcpTransport() override;
    bool open(std::string* error) override;
    void close() override;
    bool is_open() const override;
    std::string describe() const override;

protected:
    QIODevice* device() const override;
    bool alive(std::string* error) const override;

private:
    std::string host_;
    int port_;
    double connect_timeout_;
    std::unique_ptr<QTcpSocket> socket_;
};

// A GPIB instrument behind an adapter of the "++" kind: on opening the
// adapter is told "++auto 0" (it reads only when asked) and "++addr N";
// a query is the line followed by "++read eoi", then the answer.
class GpibAdapter : public Transport {
public:
    GpibAdapter(std::unique_ptr<Transport> link, int address);
    bool open(std::string* error) override;
    void close() override;
    bool is_open() const override;
    bool send(const std::string& line, std::string* error) override;
    bool read_line(std::string* line, double timeout, std::string* error) override;
    bool read_pending(std::string* line, double timeout, std::string* error) override;
    void discard_input() override;
    bool query(const std::string& line, std::string* answer, double timeout, std::string* error) override;
    std::string describe() const override;

private:
    std::unique_ptr<Transport> link_;
    int address_;
    bool addressed_ = false;
};

// The link an address asks for (null for "none").
std::unique_ptr<Transport> make_transport(const CalibratorAddress& address);

}  // namespace instruments
