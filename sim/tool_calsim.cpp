// qxtorv2-calsim: a simulated multifunction calibrator on a loopback TCP
// port or behind a pseudo-terminal, optionally wired to the simulated
// meter's control port. Prints where it listens, then every line it
// receives and sends; reads fault commands on its standard input.
#include "sim/calsim.h"

#include "runtime/rt_cli.h"

#include <QCommandLineParser>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

std::mutex g_print;
char g_link[4096];  // the pseudo-terminal's link, taken away when stopped by a signal

void on_signal(int) {
#ifndef _WIN32
    if (g_link[0]) ::unlink(g_link);
    ::_exit(0);
#else
    std::_Exit(0);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    QStringList liste;
    for (int i = 0; i < argc; ++i) liste << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated multifunction calibrator, on a loopback port (--tcp) or behind a pseudo-terminal (--pty).\n"
        "Prints where it listens, then every line it receives and sends. Standard input takes:\n"
        "  fault none | fault out-error N [CODE TEXT] | fault silence N |\n"
        "  fault settle SECONDS | fault drop N | status | log | log clear | quit"));
    const QCommandLineOption opt_tcp(QStringLiteral("tcp"), QStringLiteral("Listen on 127.0.0.1:PORT (0: any free port)."),
                                     QStringLiteral("PORT"));
    const QCommandLineOption opt_pty(QStringLiteral("pty"),
                                     QStringLiteral("Serve behind a pseudo-terminal, LINK a symbolic link to its device."),
                                     QStringLiteral("LINK"));
    const QCommandLineOption opt_meter(
        QStringLiteral("meter"),
        QStringLiteral("Carry the output to the simulated meter's control port (apply, short, open)."),
        QStringLiteral("HOST:PORT"));
    const QCommandLineOption opt_gpib(QStringLiteral("gpib"),
                                      QStringLiteral("Be a GPIB instrument at ADDR (0 to 30) behind a \"++\" adapter."),
                                      QStringLiteral("ADDR"));
    const QCommandLineOption opt_settle(QStringLiteral("settle"),
                                        QStringLiteral("Settling time before *OPC? answers (default 0.05 s)."),
                                        QStringLiteral("SECONDS"));
    const QCommandLineOption opt_idn(QStringLiteral("idn"), QStringLiteral("The answer to *IDN?."),
                                     QStringLiteral("MAKER,MODEL,SERIAL,VERSION"));
    const QCommandLineOption opt_fault(QStringLiteral("fault"),
                                       QStringLiteral("As the fault command of standard input, e.g. --fault \"out-error 3\" "
                                                      "(may be given more than once)."),
                                       QStringLiteral("SPEC"));
    const QCommandLineOption opt_quiet(QStringLiteral("quiet"), QStringLiteral("Do not print the lines received and sent."));
    parser.addOptions({opt_tcp, opt_pty, opt_meter, opt_gpib, opt_settle, opt_idn, opt_fault, opt_quiet});
    if (const std::optional<int> fin = rt_cli_parse(parser, liste)) return *fin;
    if (!parser.positionalArguments().isEmpty())
        return rt_cli_usage_error(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(opt_tcp) == parser.isSet(opt_pty))
        return rt_cli_usage_error(QStringLiteral("give either --tcp PORT or --pty LINK"));
    int tcp = -1;
    int gpib = -1;
    double settle = 0.05;
    if (!rt_cli_read_integer(parser, QStringLiteral("tcp"), 0, 65535, &tcp) ||
        !rt_cli_read_integer(parser, QStringLiteral("gpib"), 0, 30, &gpib) ||
        !rt_cli_read_real(parser, QStringLiteral("settle"), 0.0, 3600.0, &settle))
        return 2;
    const std::string pty = parser.value(opt_pty).toLocal8Bit().toStdString();
    const std::string meter = parser.value(opt_meter).toStdString();
    std::string meter_host;
    int meter_port = 0;
    if (!meter.empty()) {
        const size_t colon = meter.rfind(':');
        bool ok = false;
        meter_port = colon == std::string::npos ? 0 : QString::fromStdString(meter.substr(colon + 1)).toInt(&ok);
        if (!ok || colon == 0 || meter_port <= 0 || meter_port > 65535)
            return rt_cli_usage_error(
                QStringLiteral("--meter takes HOST:PORT, the port from 1 to 65535, not '%1'").arg(parser.value(opt_meter)));
        meter_host = meter.substr(0, colon);
    }
    const std::string idn = parser.isSet(opt_idn) ? parser.value(opt_idn).toStdString() : "QXSIM,CAL-5000,SN-0042,1.0";
    std::vector<std::string> faults;
    for (const QString& f : parser.values(opt_fault)) faults.push_back(f.toStdString());
    const bool quiet = parser.isSet(opt_quiet);

    CalibratorSim cal(idn);
    cal.set_settling(settle);
    cal.set_gpib_address(gpib);
    for (const std::string& f : faults) {
        const std::string r = cal.control("fault " + f);
        std::printf("%s\n", r.c_str());
    }
    if (!meter.empty()) {
        std::string error;
        if (cal.couple_meter(meter_host, meter_port, &error) != 0)
            std::printf("%s: connecting at the first change of the output\n", error.c_str());
    }
    if (!quiet)
        cal.set_log_listener([](const CalsimLogEntry& e) {
            std::lock_guard<std::mutex> g(g_print);
            std::printf("%s\n", calsim_log_line(e).c_str());
            std::fflush(stdout);
        });
    if (tcp >= 0) {
        int used = 0;
        if (cal.listen_tcp(tcp, &used) != 0) {
            std::fprintf(stderr, "qxtorv2-calsim: cannot listen on 127.0.0.1:%d\n", tcp);
            return 1;
        }
        std::printf("calibrator tcp 127.0.0.1:%d\n", used);
    } else {
        std::string device;
        if (cal.open_pty(pty, &device) != 0) {
            std::fprintf(stderr, "qxtorv2-calsim: no pseudo-terminal, or %s cannot be made\n", pty.c_str());
            return 1;
        }
        std::printf("calibrator pty %s (%s)\n", pty.c_str(), device.c_str());
    }
    if (!meter.empty()) std::printf("output carried to the meter at %s\n", meter.c_str());
    std::fflush(stdout);

    std::snprintf(g_link, sizeof g_link, "%s", pty.c_str());
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);
    std::string line;
    bool eof = true;
    while (std::getline(std::cin, line)) {
        if (line == "quit" || line == "exit") {
            eof = false;
            break;
        }
        const std::string reply = cal.control(line);
        std::lock_guard<std::mutex> g(g_print);
        if (!reply.empty()) std::printf("%s\n", reply.c_str());
        std::fflush(stdout);
    }
    // Without a terminal on its input it goes on serving until stopped.
    while (eof) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cal.stop();
    return 0;
}
