#include "instruments/uri.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

namespace instruments {

namespace {

struct Scheme {
    const char* name;
    TransportKind kind;
    int default_port;  // network kinds
};
const Scheme kSchemes[] = {
    {"serial", TransportKind::Serial, 0},
    {"tcp", TransportKind::Tcp, 5025},
    {"gpib-serial", TransportKind::GpibSerial, 0},
    {"gpib-tcp", TransportKind::GpibTcp, 1234},
};

struct Eol {
    const char* name;
    const char* bytes;
};
const Eol kEols[] = {{"crlf", "\r\n"}, {"lf", "\n"}, {"cr", "\r"}};

bool network(TransportKind k) { return k == TransportKind::Tcp || k == TransportKind::GpibTcp; }
bool gpib(TransportKind k) { return k == TransportKind::GpibSerial || k == TransportKind::GpibTcp; }

UriResult refuse(std::string why) { return UriResult{std::nullopt, std::move(why)}; }

bool digits(std::string_view s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int to_int(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

bool decimal(std::string_view s, double* v) {
    if (s.empty() || s.size() > 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
    const std::string t(s);
    char* end = nullptr;
    errno = 0;
    *v = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && errno == 0 && std::isfinite(*v);
}

// Nothing that would break the line it is written on or the shell.
bool plain(std::string_view s) {
    for (unsigned char c : s)
        if (c <= ' ' || c == 127 || c == '?' || c == '&' || c == '#') return false;
    return true;
}

bool host_chars(std::string_view s) {
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool ipv6_chars(std::string_view s) {
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' ||
                        c == '.';
        if (!ok) return false;
    }
    return s.find(':') != std::string_view::npos;
}

}  // namespace

std::string default_eol(TransportKind kind) { return network(kind) ? "\n" : "\r\n"; }

const char* transport_name(TransportKind kind) {
    for (const Scheme& s : kSchemes)
        if (s.kind == kind) return s.name;
    return "none";
}

UriResult parse_calibrator_uri(std::string_view uri) {
    while (!uri.empty() && (uri.back() == '\r' || uri.back() == '\n' || uri.back() == ' ')) uri.remove_suffix(1);
    while (!uri.empty() && uri.front() == ' ') uri.remove_prefix(1);
    if (uri == "none") return UriResult{CalibratorAddress{}, ""};
    const size_t colon = uri.find(':');
    if (colon == std::string_view::npos) return refuse("no kind of link before ':' (serial, tcp, gpib-serial, gpib-tcp or none)");
    const std::string_view scheme = uri.substr(0, colon);
    const Scheme* s = nullptr;
    for (const Scheme& k : kSchemes)
        if (scheme == k.name) s = &k;
    if (!s) return refuse("unknown kind of link \"" + std::string(scheme) + "\"");

    CalibratorAddress a;
    a.kind = s->kind;
    std::string_view rest = uri.substr(colon + 1);
    std::string_view query;
    if (const size_t q = rest.find('?'); q != std::string_view::npos) {
        query = rest.substr(q + 1);
        rest = rest.substr(0, q);
        if (query.empty()) return refuse("nothing after '?'");
    }

    if (network(a.kind)) {
        std::string_view host = rest, port;
        if (!rest.empty() && rest.front() == '[') {
            const size_t close = rest.find(']');
            if (close == std::string_view::npos) return refuse("an IPv6 address needs its closing ']'");
            host = rest.substr(1, close - 1);
            const std::string_view after = rest.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') return refuse("':' and a port expected after ']'");
                port = after.substr(1);
                if (port.empty()) return refuse("no port after ':'");
            }
            if (!ipv6_chars(host)) return refuse("\"" + std::string(host) + "\" is not an IPv6 address");
        } else {
            if (const size_t c = rest.rfind(':'); c != std::string_view::npos) {
                host = rest.substr(0, c);
                port = rest.substr(c + 1);
                if (port.empty()) return refuse("no port after ':'");
            }
            if (!host_chars(host)) return refuse("\"" + std::string(host) + "\" is not a host name or address");
        }
        if (host.empty()) return refuse("no host");
        a.device = std::string(host);
        a.tcp_port = s->default_port;
        if (!port.empty()) {
            if (!digits(port) || to_int(port) < 1 || to_int(port) > 65535)
                return refuse("the port is a number from 1 to 65535");
            a.tcp_port = to_int(port);
        }
    } else {
        if (rest.empty()) return refuse("no serial port");
        if (!plain(rest)) return refuse("the serial port holds a blank or a character it cannot have");
        a.device = std::string(rest);
    }

    std::set<std::string> seen;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (amp != std::string_view::npos && query.empty()) return refuse("nothing after '&'");
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == item.size())
            return refuse("parameters are written name=value");
        const std::string name(item.substr(0, eq));
        const std::string_view value = item.substr(eq + 1);
        if (!seen.insert(name).second) return refuse("parameter " + name + " given twice");
        if (name == "baud") {
            if (network(a.kind)) return refuse("baud belongs to a serial port");
            if (!digits(value) || to_int(value) < 300 || to_int(value) > 921600)
                return refuse("baud is a number from 300 to 921600");
            a.baud = to_int(value);
        } else if (name == "addr") {
            if (!gpib(a.kind)) return refuse("addr belongs to a GPIB adapter (gpib-serial, gpib-tcp)");
            if (!digits(value) || to_int(value) > 30) return refuse("addr is a GPIB address from 0 to 30");
            a.gpib_address = to_int(value);
        } else if (name == "eol") {
            const Eol* e = nullptr;
            for (const Eol& k : kEols)
                if (value == k.name) e = &k;
            if (!e) return refuse("eol is crlf, lf or cr");
            a.eol = e->bytes;
        } else if (name == "profile") {
            if (!host_chars(value)) return refuse("a profile name is letters, digits, '-', '_' and '.'");
            a.profile = std::string(value);
        } else if (name == "timeout") {
            double t = 0;
            if (!decimal(value, &t) || t < 0.05 || t > 60) return refuse("timeout is 0.05 to 60 seconds");
            a.timeout = t;
        } else {
            return refuse("unknown parameter " + name);
        }
    }
    if (gpib(a.kind) && a.gpib_address < 0) return refuse("a GPIB adapter needs the instrument's address: ?addr=N");
    if (a.eol.empty()) a.eol = default_eol(a.kind);
    return UriResult{a, ""};
}

std::string format_calibrator_uri(const CalibratorAddress& a) {
    if (a.kind == TransportKind::None) return "none";
    std::string out = std::string(transport_name(a.kind)) + ":";
    const bool net = network(a.kind);
    if (net) {
        out += a.device.find(':') != std::string::npos ? "[" + a.device + "]" : a.device;
        out += ":" + std::to_string(a.tcp_port);
    } else {
        out += a.device;
    }
    std::string q;
    auto add = [&](const std::string& p) { q += (q.empty() ? "?" : "&") + p; };
    if (!net && a.baud != 9600) add("baud=" + std::to_string(a.baud));
    if (gpib(a.kind)) add("addr=" + std::to_string(a.gpib_address));
    if (a.eol != default_eol(a.kind))
        for (const Eol& e : kEols)
            if (a.eol == e.bytes) add(std::string("eol=") + e.name);
    if (!a.profile.empty()) add("profile=" + a.profile);
    if (a.timeout != 2.0) {
        // The shortest text that reads back as the same number.
        char t[32];
        const std::to_chars_result r = std::to_chars(t, t + sizeof t, a.timeout, std::chars_format::fixed);
        add("timeout=" + std::string(t, r.ptr));
    }
    return out + q;
}

}  // namespace instruments
