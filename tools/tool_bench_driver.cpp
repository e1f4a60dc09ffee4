// qxtorv2-bench_driver: times the driver against the simulated meter answering
// at 2400 baud, and compares each run with its floor: the 0.2 s pause before
// every command plus 10 bits a byte at 2400 baud for the command and its
// answer. A benchmark, not a test: it prints the ratios and fails only when
// the driver itself fails.
//
//   qxtorv2-bench_driver [--readings N]
#include <clocale>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/rt_cli.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "sim/sim_meter.h"
#include "torv2/torv2.h"

namespace {
constexpr double kPause = 0.2;
constexpr double kByte = 10.0 / 2400.0;

// The pseudo-terminal carries the program's commands at once: only the
// meter's answers are paced, so the time can fall below the floor. The second
// ratio, against the pauses and the answers alone, shows the driver's own cost.
void report(const char* what, double seconds, double floor, double answers_floor) {
    std::printf("%-26s %8.3f s   floor %8.3f s   ratio %.4f   (answers only: %.4f)\n", what,
                seconds, floor, seconds / floor, seconds / answers_floor);
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Qt takes the user's locale; files, the meter and the simulator always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the driver against the simulated meter answering at 2400 baud, beside the floor of each\n"
        "exchange (the pause before every command and the bytes on the wire)."));
    const QCommandLineOption opt_readings(QStringLiteral("readings"),
                                          QStringLiteral("Readings to time (1 to 100000, default 100)."), QStringLiteral("N"));
    parser.addOption(opt_readings);
    if (const std::optional<int> fin = rt_cli_parse(parser, QCoreApplication::arguments())) return *fin;
    if (!parser.positionalArguments().isEmpty())
        return rt_cli_usage_error(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    int readings = 100;
    if (!rt_cli_read_integer(parser, QStringLiteral("readings"), 1, 100000, &readings)) return 2;

    rt_set_popup_responder([](const PopupRequest& r) {
        std::fprintf(stderr, "popup: %s\n", r.text.c_str());
        PopupAnswer a;
        a.button = r.escapeButton;
        return a;
    });
    sim_reset();
    sim_set_pacing(true);
    sim_set_switch(6);
    sim_apply(SIM_VOLT, 1.5);
    std::string device;
    if (sim_start(&device) != 0) {
        std::fprintf(stderr, "qxtorv2-bench_driver: no pseudo-terminal on this system\n");
        return 1;
    }
    rt_set_com_device(1, device);
    if (torv2_init(1, 0, 0, 0) != 0) {
        std::fprintf(stderr, "qxtorv2-bench_driver: torv2_init failed (%d)\n", torv2_err);
        sim_stop();
        return 1;
    }

    int failed = 0;
    double start = Timer();
    for (int i = 0; i < readings && !failed; ++i) failed = torv2_data(3);
    const double reading_time = Timer() - start;
    const double reading_floor = readings * (kPause + (3 + 16) * kByte);

    start = Timer();
    if (!failed) failed = torv2_verif_eeprom();
    const double eeprom_time = Timer() - start;
    const double eeprom_floor = 64 * (kPause + (5 + 5) * kByte);

    torv2_close();
    sim_stop();
    if (failed) {
        std::fprintf(stderr, "qxtorv2-bench_driver: driver error %d\n", failed);
        return 1;
    }
    char what[64];
    std::snprintf(what, sizeof what, "%d readings (type 3)", readings);
    report(what, reading_time, reading_floor, readings * (kPause + 16 * kByte));
    report("EEPROM read (64 words)", eeprom_time, eeprom_floor, 64 * (kPause + 5 * kByte));
    return 0;
}
