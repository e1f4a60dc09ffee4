// Benchmark of the records database (not a test): imports RUNS records of
// POINTS points spread over METERS meters, then times `history SERIAL`,
// `due` and the write of one more run as the program does it at the end of
// a procedure.
//   qxtorv2-bench_records --records URI [--runs 100000] [--points 55] [--meters 20000]
#include "records/records.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDate>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using ojson = nlohmann::ordered_json;
using clock_type = std::chrono::steady_clock;

double ms_since(clock_type::time_point t) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

// One record as the program writes it: a verification of the default
// list's size, readings scattered inside and around the tolerance.
std::string record(int meter, int run, int points, std::mt19937& rng) {
    std::normal_distribution<double> err(0.0, 0.4);
    const QDate day = QDate(2020, 1, 1).addDays((run * 7 + meter) % 2000);
    const std::string t = day.toString("yyyy-MM-dd").toStdString() + "T09:30:00+01:00";
    const std::string serial = "SN-" + std::to_string(meter);
    ojson pts = ojson::array();
    for (int i = 0; i < points; ++i) {
        const double v = 10.0 * (i % 11 + 1);
        const double r = v + err(rng);
        const bool in = std::abs(r - v) <= 0.7;
        pts.push_back(ojson{{"index", i}, {"row", 4 + i % 20}, {"label", " 5 VDC  "}, {"function", i % 2 ? "VDC" : "VAC"},
                            {"range", i % 3 ? "50 V" : "5 V"}, {"unit", "V"}, {"value", v},
                            {"frequency", i % 2 ? ojson(nullptr) : ojson(400)}, {"status", "measured"},
                            {"skip_reason", nullptr}, {"time", t}, {"reading", r},
                            {"reading_text", std::to_string(r).substr(0, 7)}, {"overload", false},
                            {"limits", {v - 1.0, v + 1.0}}, {"band", {v - 0.7, v + 0.7}}, {"in_band", in},
                            {"verdict", in ? "in band" : std::abs(r - v) <= 1 ? "in tolerance" : "out of tolerance"},
                            {"line_test_stages", nullptr}, {"uncertainty", nullptr}});
    }
    ojson instruments = ojson::array();
    for (int k = 0; k < 3; ++k)
        instruments.push_back(ojson{{"type", k ? "" : "CAL-5500"}, {"number", k ? "" : "C-1"},
                                    {"adjusted_on", ""}, {"interval", ""}});
    const ojson r{
        {"format", "qxtorv2-run-record"}, {"format_version", 1}, {"program", "QX-TORV2 C"},
        {"run_id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()}, {"bench", "bench-1"},
        {"procedure", "verification"}, {"started", t}, {"ended", t}, {"outcome", "completed"}, {"language", "en"},
        {"meter", {{"model", "TORV II"}, {"model_code", 1}, {"bench_top", false}, {"status_version", 0},
                   {"serial_number", serial}, {"last_adjustment", "01-02-2025"}}},
        {"information", {{"calibration_center", "Lab"}, {"town", "Lyon"}, {"department", "Metrology"},
                         {"operator", "Ana"}, {"customer", "ACME"}, {"file_number", "F-1"},
                         {"serial_number", serial}, {"adjustment_interval", "12 months"}, {"temperature", "23"},
                         {"humidity", "45"}, {"threshold_percent", 70}, {"instruments", instruments},
                         {"comments", ""}}},
        {"standard_overrides", ojson::array()}, {"eeprom_before", nullptr}, {"words_written", ojson::array()},
        {"adjustment", nullptr},
        {"verifications", {{{"phase", "verification"}, {"started", t}, {"ended", t}, {"completed", true},
                            {"threshold_percent", 70}, {"points", pts}}}},
        {"statements", {{{"phase", "verification"}, {"time", t}, {"satisfies", true}, {"does_not_satisfy", false},
                         {"to_be_adjusted", false}, {"to_be_repaired", false}, {"to_be_downgraded", false},
                         {"to_be_scrapped", false}, {"other", false}, {"other_text", nullptr}}}},
        {"files", {{"reports", ojson::array()}, {"eeprom_copy", nullptr}}},
    };
    return r.dump(2);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string uri;
    int runs = 100000, points = 55, meters = 20000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--records")) uri = argv[i + 1];
        else if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--points")) points = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--meters")) meters = std::atoi(argv[i + 1]);
    }
    if (uri.empty() || runs < 1 || points < 1 || meters < 1) {
        std::fprintf(stderr, "usage: qxtorv2-bench_records --records URI [--runs N] [--points N] [--meters N]\n");
        return 2;
    }
    const auto l = records::parse_location(uri);
    if (!l.location) {
        std::fprintf(stderr, "%s\n", l.error.c_str());
        return 2;
    }
    std::string error;
    auto db = records::Database::open(*l.location, &error);
    if (!db) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    std::mt19937 rng(17);
    std::vector<records::RunSummary> sn0;
    db->list({"SN-0", {}}, &sn0, &error);
    const int present = static_cast<int>(sn0.size());
    std::printf("records database %s, %d runs of %d points over %d meters\n", uri.c_str(), runs, points, meters);
    // Imports up to `runs` (a database already filled is reused).
    const auto t0 = clock_type::now();
    int imported = 0;
    double build_ms = 0;
    const int start = present > 0 ? runs : 0;
    for (int k = start; k < runs; ++k) {
        const auto tb = clock_type::now();
        const std::string r = record(k % meters, k / meters, points, rng);
        build_ms += ms_since(tb);
        const auto res = db->import_record(r, "bench");
        if (res.status != records::ImportResult::Status::imported) {
            std::fprintf(stderr, "run %d: %s\n", k, res.message.c_str());
            return 1;
        }
        ++imported;
        if (imported % 10000 == 0) {
            std::printf("  %d imported, %.0f runs/s\n", imported, imported / ((ms_since(t0) - build_ms) / 1000.0));
            std::fflush(stdout);
        }
    }
    if (imported)
        std::printf("import: %d runs in %.1f s, %.0f runs/s (record building left out)\n", imported,
                    (ms_since(t0) - build_ms) / 1000.0, imported / ((ms_since(t0) - build_ms) / 1000.0));

    std::vector<double> h, d, w;
    size_t hp = 0, dn = 0;
    for (int i = 0; i < 21; ++i) {
        const std::string serial = "SN-" + std::to_string((i * 7919) % meters);
        auto t = clock_type::now();
        std::vector<records::PointHistory> hv;
        db->history(serial, &hv, &error);
        hp = hv.size();
        h.push_back(ms_since(t));
        t = clock_type::now();
        std::vector<records::Due> dv;
        db->due(30, QDate(2025, 6, 1), &dv, &error);
        dn = dv.size();
        d.push_back(ms_since(t));
    }
    for (int i = 0; i < 21; ++i) {
        const std::string r = record((i * 31) % meters, runs / meters + 1 + i, points, rng);
        const auto t = clock_type::now();
        const auto res = db->import_record(r, "end of procedure");
        w.push_back(ms_since(t));
        if (res.status != records::ImportResult::Status::imported) {
            std::fprintf(stderr, "%s\n", res.message.c_str());
            return 1;
        }
    }
    std::printf("history SERIAL: median %.2f ms, worst %.2f ms (%zu points, ~%d runs each)\n", median(h),
                *std::max_element(h.begin(), h.end()), hp, runs / meters);
    std::printf("due --days 30:  median %.2f ms, worst %.2f ms (%zu meters due)\n", median(d),
                *std::max_element(d.begin(), d.end()), dn);
    std::printf("end-of-procedure write (one run of %d points, one transaction): median %.2f ms, worst %.2f ms\n",
                points, median(w), *std::max_element(w.begin(), w.end()));
    return 0;
}
