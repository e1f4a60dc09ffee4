// qxtorv2-sim: a simulated TORV II meter on a pseudo-terminal. Prints the
// device to give the program, then reads control commands on its standard
// input (and on a loopback TCP port with --port).
#include "sim_meter.h"

#include "runtime/rt_cli.h"

#include <QCommandLineParser>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    QStringList liste;
    for (int i = 0; i < argc; ++i) liste << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated TORV II meter on a pseudo-terminal: prints the device to give the program\n"
        "(QXTORV2_COM1=DEVICE), then reads control commands on standard input (help lists them)."));
    const QCommandLineOption opt_port(QStringLiteral("port"),
                                      QStringLiteral("Also serve the control commands on 127.0.0.1:N (0: any free port)."),
                                      QStringLiteral("N"));
    const QCommandLineOption opt_model(QStringLiteral("model"),
                                       QStringLiteral("Model code of the meter, 0 to 15 (default 1; 6, 7, 14 and 15 "
                                                      "are no TORV II model, as a meter that cannot be identified)."),
                                       QStringLiteral("N"));
    const QCommandLineOption opt_short(QStringLiteral("short-status"), QStringLiteral("Answer the status with 11 bytes."));
    const QCommandLineOption opt_pacing(QStringLiteral("no-pacing"),
                                        QStringLiteral("Answer at once instead of at 2400 baud."));
    parser.addOptions({opt_port, opt_model, opt_short, opt_pacing});
    if (const std::optional<int> fin = rt_cli_parse(parser, liste)) return *fin;
    if (!parser.positionalArguments().isEmpty())
        return rt_cli_usage_error(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    int port = -1;
    int model = -1;
    if (!rt_cli_read_integer(parser, QStringLiteral("port"), 0, 65535, &port) ||
        !rt_cli_read_integer(parser, QStringLiteral("model"), 0, 15, &model))
        return 2;
    const bool short_status = parser.isSet(opt_short);
    const bool pacing = !parser.isSet(opt_pacing);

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
