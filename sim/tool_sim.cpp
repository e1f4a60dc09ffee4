// qxtorv2-sim: a simulated TORV II meter on a pseudo-terminal. Prints the
// device to give the program, then reads control commands on its standard
// input (and on a loopback TCP port with --port).
#include "sim_meter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

namespace {

void usage() {
    std::printf("usage: qxtorv2-sim [--port N] [--model N] [--short-status] [--no-pacing]\n"
                "  --port N        also serve the control commands on 127.0.0.1:N (0: any free port)\n"
                "  --model N       model code of the meter (default 1)\n"
                "  --short-status  answer the status with 11 bytes\n"
                "  --no-pacing     answer at once instead of at 2400 baud\n");
}

}  // namespace

int main(int argc, char** argv) {
    int port = -1;
    int model = -1;
    bool short_status = false;
    bool pacing = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--model") == 0 && i + 1 < argc) {
            model = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--short-status") == 0) {
            short_status = true;
        } else if (std::strcmp(argv[i], "--no-pacing") == 0) {
            pacing = false;
        } else {
            usage();
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }

    sim_reset();
    if (model >= 0) sim_set_model(model);
    if (short_status) sim_set_version(1);
    sim_set_pacing(pacing);
    std::string device;
    if (sim_start(&device) != 0) {
        std::fprintf(stderr, "qxtorv2-sim: no pseudo-terminal available on this system\n");
        return 1;
    }
    std::printf("device %s\n", device.c_str());
    if (port >= 0) {
        int used = 0;
        if (sim_control_listen(port, &used) != 0) {
            std::fprintf(stderr, "qxtorv2-sim: cannot listen on 127.0.0.1:%d\n", port);
            sim_stop();
            return 1;
        }
        std::printf("control 127.0.0.1:%d\n", used);
    }
    std::printf("Type help for the commands, quit to stop.\n");
    std::fflush(stdout);

    std::string line;
    bool eof = true;
    while (std::getline(std::cin, line)) {
        if (line == "quit" || line == "exit") {
            eof = false;
            break;
        }
        std::string reply;
        sim_control_execute(line, &reply);
        if (!reply.empty()) std::printf("%s\n", reply.c_str());
        std::fflush(stdout);
    }
    // Without a terminal on stdin, keep serving the TCP control channel.
    if (eof && port >= 0) {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    sim_stop();
    return 0;
}
