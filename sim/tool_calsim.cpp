// qxtorv2-calsim: a simulated multifunction calibrator on a loopback TCP
// port or behind a pseudo-terminal, optionally wired to the simulated
// meter's control port. Prints where it listens, then every line it
// receives and sends; reads fault commands on its standard input.
#include "sim/calsim.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

int usage(int code) {
    std::fprintf(code ? stderr : stdout,
                 "usage: qxtorv2-calsim --tcp PORT | --pty LINK [--meter HOST:PORT] [--gpib ADDR] [--settle SECONDS]\n"
                 "                      [--idn MAKER,MODEL,SERIAL,VERSION] [--fault SPEC]... [--quiet]\n"
                 "  --tcp PORT     listen on 127.0.0.1:PORT (0: any free port)\n"
                 "  --pty LINK     serve behind a pseudo-terminal, LINK a symbolic link to its device\n"
                 "  --meter H:P    carry the output to the simulated meter's control port (apply, short, open)\n"
                 "  --gpib ADDR    be a GPIB instrument at ADDR behind a \"++\" adapter\n"
                 "  --settle S     settling time before *OPC? answers (default 0.05 s)\n"
                 "  --fault SPEC   as the fault command below, e.g. --fault \"out-error 3\"\n"
                 "  --quiet        do not print the lines received and sent\n"
                 "Standard input: fault none | fault out-error N [CODE TEXT] | fault silence N |\n"
                 "                fault settle SECONDS | fault drop N | status | log | log clear | quit\n");
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    int tcp = -1;
    std::string pty, meter, idn = "QXSIM,CAL-5000,SN-0042,1.0";
    int gpib = -1;
    double settle = 0.05;
    bool quiet = false;
    std::vector<std::string> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--tcp" && more) tcp = std::atoi(argv[++i]);
        else if (a == "--pty" && more) pty = argv[++i];
        else if (a == "--meter" && more) meter = argv[++i];
        else if (a == "--gpib" && more) gpib = std::atoi(argv[++i]);
        else if (a == "--settle" && more) settle = std::atof(argv[++i]);
        else if (a == "--idn" && more) idn = argv[++i];
        else if (a == "--fault" && more) faults.push_back(argv[++i]);
        else if (a == "--quiet") quiet = true;
        else if (a == "--help") return usage(0);
        else return usage(2);
    }
    if ((tcp < 0) == pty.empty()) return usage(2);

    CalibratorSim cal(idn);
    cal.set_settling(settle);
    cal.set_gpib_address(gpib);
    for (const std::string& f : faults) {
        const std::string r = cal.control("fault " + f);
        std::printf("%s\n", r.c_str());
    }
    if (!meter.empty()) {
        const size_t colon = meter.rfind(':');
        std::string error;
        const int port = colon == std::string::npos ? 0 : std::atoi(meter.c_str() + colon + 1);
        if (port <= 0 || port > 65535) {
            std::fprintf(stderr, "qxtorv2-calsim: --meter HOST:PORT\n");
            return 2;
        }
        if (cal.couple_meter(meter.substr(0, colon), port, &error) != 0)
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
