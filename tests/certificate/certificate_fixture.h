// A realistic combined run for the certificate tests: points of the built-in
// measurement list before and after adjustment, their uncertainty from the
// simulated calibrator's table, their verdict under a rule.
#pragma once

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "certificate/certificate.h"
#include "uncertainty/uncertainty.h"

namespace fixture {

// A tool of poppler-utils, openssl or NSS run to its end: its exit code
// (-1 when it crashed or hung) and what it printed.
struct Output {
    int code = -1;
    QString text;
};
inline Output run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    Output r;
    if (!p.waitForFinished(60000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.text = QString::fromUtf8(p.readAll());
    return r;
}

// The pages of a PDF as pdftotext gives them, columns kept on their lines.
inline QStringList pages_of(const std::string& pdf) {
    const Output r = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    if (r.code != 0) throw std::runtime_error("pdftotext failed on " + pdf + ": " + r.text.toStdString());
    QStringList pages = r.text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Where the tests leave their PDFs for a look (pdftoppm -png).
inline std::string out_path(const std::string& name) {
    const std::string dir = QX_BIN_DIR "/../tests/certificate";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

struct RunPoint {
    const char* function;
    const char* unit;
    unc::Quantity quantity;
    double nominal, unit_si, frequency;
    int decimals;
    double percent, absolute;  // the point table's tolerance, model column 2
    double before, after;      // readings
};

// Readings before adjustment drift (two VDC points out, one just out); after, all in.
inline const std::vector<RunPoint>& run_points() {
    using Q = unc::Quantity;
    static const std::vector<RunPoint> points = {
        {"VDC 500 mV", "mV", Q::dc_voltage, 490, 1e-3, 0, 2, 0.025, 0.02, 490.31, 490.02},
        {"VDC 500 mV", "mV", Q::dc_voltage, 300, 1e-3, 0, 2, 0.025, 0.02, 300.18, 300.01},
        {"VDC 500 mV", "mV", Q::dc_voltage, 100, 1e-3, 0, 2, 0.025, 0.02, 100.05, 100.00},
        {"VDC 500 mV", "mV", Q::dc_voltage, 0, 1e-3, 0, 2, 0.025, 0.02, 0.01, 0.00},
        {"VDC 500 mV", "mV", Q::dc_voltage, -100, 1e-3, 0, 2, 0.025, 0.02, -100.04, -100.01},
        {"VDC 500 mV", "mV", Q::dc_voltage, -490, 1e-3, 0, 2, 0.025, 0.02, -490.22, -490.03},
        {"VDC 5 V", "V", Q::dc_voltage, 4.9, 1, 0, 4, 0.025, 0.0002, 4.9011, 4.9002},
        {"VDC 50 V", "V", Q::dc_voltage, 49, 1, 0, 3, 0.025, 0.002, 49.009, 49.001},
        {"VDC 500 V", "V", Q::dc_voltage, 490, 1, 0, 2, 0.025, 0.02, 490.08, 490.01},
        {"VDC 750/1000 V", "V", Q::dc_voltage, 990, 1, 0, 1, 0.025, 0.2, 990.3, 990.1},
        {"VAC+DC 500 mV", "mV", Q::ac_voltage, 490, 1e-3, 400, 2, 0.3, 0.3, 490.90, 490.35},
        {"VAC+DC 5 V", "V", Q::ac_voltage, 4.9, 1, 400, 4, 0.3, 0.003, 4.9061, 4.9012},
        {"VAC+DC 5 V", "V", Q::ac_voltage, 4.9, 1, 30000, 4, 0.3, 0.003, 4.9102, 4.9031},
        {"VAC 50 V", "V", Q::ac_voltage, 49, 1, 400, 3, 0.3, 0.03, 49.061, 49.020},
        {"VAC 50 V", "V", Q::ac_voltage, 49, 1, 30000, 3, 0.3, 0.03, 49.152, 49.101},
        {"VAC 500 V", "V", Q::ac_voltage, 490, 1, 400, 2, 0.3, 0.3, 490.61, 490.22},
        {"VAC 750/1000 V", "V", Q::ac_voltage, 740, 1, 400, 1, 0.3, 3.0, 741.2, 740.4},
        {"IDC 500 \xC2\xB5" "A", "\xC2\xB5" "A", Q::dc_current, 490, 1e-6, 0, 2, 0.2, 0.05, 490.45, 490.12},
        {"IDC 5 mA", "mA", Q::dc_current, 4.9, 1e-3, 0, 4, 0.2, 0.0002, 4.9042, 4.9011},
        {"IDC 50 mA", "mA", Q::dc_current, 49, 1e-3, 0, 3, 0.05, 0.002, 49.012, 49.004},
        {"IDC 500 mA", "mA", Q::dc_current, 490, 1e-3, 0, 2, 0.2, 0.02, 490.32, 490.11},
        {"IDC 10 A", "A", Q::dc_current, 9.9, 1, 0, 3, 0.5, 0.005, 9.921, 9.903},
        {"IAC 500 \xC2\xB5" "A", "\xC2\xB5" "A", Q::ac_current, 490, 1e-6, 400, 2, 0.75, 0.3, 491.20, 490.40},
        {"IAC 10 A", "A", Q::ac_current, 9.9, 1, 400, 3, 1.0, 0.003, 9.950, 9.910},
        {"Ohm 500 Ohm", "\xCE\xA9", Q::resistance, 490, 1, 0, 2, 0.07, 0.05, 490.21, 490.05},
        {"Ohm 5 kOhm", "k\xCE\xA9", Q::resistance, 4.9, 1e3, 0, 4, 0.07, 0.0002, 4.9021, 4.9004},
        {"Ohm 50 kOhm", "k\xCE\xA9", Q::resistance, 49, 1e3, 0, 3, 0.07, 0.002, 49.018, 49.006},
        {"Ohm 500 kOhm", "k\xCE\xA9", Q::resistance, 490, 1e3, 0, 2, 0.07, 0.02, 490.15, 490.04},
        {"Ohm 5 MOhm", "M\xCE\xA9", Q::resistance, 4.9, 1e6, 0, 4, 0.3, 0.0002, 4.9062, 4.9011},
        {"Ohm 50 MOhm", "M\xCE\xA9", Q::resistance, 49, 1e6, 0, 3, 1.0, 0.002, 49.210, 49.050},
        {"Capacity 500 nF", "nF", Q::capacitance, 490, 1e-9, 0, 1, 1.0, 0.2, 493.1, 490.8},
        {"Diode", "V", Q::dc_voltage, 1.6, 1, 0, 4, 1.0, 0.02, 1.6120, 1.6031},
        {"Temperature \xC2\xB0" "C pt1000", "\xC2\xB0" "C", Q::temperature, 800, 1, 0, 2, 0, 0.1, 800.04, 800.02},
        {"Temperature \xC2\xB0" "C pt100", "\xC2\xB0" "C", Q::temperature, 100, 1, 0, 2, 0, 0.1, 100.06, 100.03},
    };
    return points;
}

inline const unc::AccuracyTable& simulated_calibrator() {
    static const unc::TableFolder folder = unc::load_accuracy_tables(std::filesystem::path(QX_BIN_DIR) / "accuracy");
    static const unc::AccuracyTable* t = unc::table_for_identity(folder.tables, "QX-TORV2 SIM");
    if (!t) throw std::runtime_error("no table for QX-TORV2 SIM beside the program");
    return *t;
}

// The point of a reading (the readings of its repeatability: the reading alone by default).
inline cert::Point certificate_point(const RunPoint& r, double reading, unc::Rule rule,
                                     std::vector<double> readings = {}) {
    cert::Point p;
    p.function = r.function;
    p.unit = r.unit;
    p.nominal = r.nominal;
    p.frequency = r.frequency;
    p.decimals = r.decimals;
    p.reading = reading;
    const double t = std::fabs(r.nominal) * r.percent / 100 + r.absolute;
    p.lower = r.nominal - t;
    p.upper = r.nominal + t;
    unc::PointInput in;
    in.quantity = r.quantity;
    in.standard_value = r.nominal * r.unit_si;
    in.frequency = r.frequency;
    in.unit = r.unit_si;
    in.resolution = std::pow(10.0, -r.decimals);
    in.readings = readings.empty() ? std::vector<double>{reading} : std::move(readings);
    in.lower = p.lower;
    in.upper = p.upper;
    const auto b = unc::point_budget(simulated_calibrator(), in, nullptr);
    if (!b) throw std::runtime_error(std::string("no budget for ") + r.function);
    p.expanded = b->expanded;
    p.coverage = b->coverage;
    p.effective_dof = b->effective_dof;
    p.combined = b->combined;
    p.budget = b->contributions;
    p.tur = b->tur;
    const unc::Verdict v = unc::decide(rule, reading, p.lower, p.upper, b->expanded, 4, false, b->coverage);
    p.zone = v.zone;
    p.low_tur = v.low_tur;
    p.pass_withheld = v.pass_withheld;
    p.false_accept = v.false_accept;
    return p;
}

inline cert::Certificate combined_run(unc::Rule rule) {
    cert::Certificate c;
    c.laboratory.name = "Laboratoire de Métrologie Électrique du Nord";
    c.laboratory.address = {"12 rue des Mesures", "59000 Lille, France"};
    c.laboratory.accreditation = "Accreditation No. 2-0042";
    c.number = "QX-2024-00137";
    c.customer.name = "Société Hydro-Électrique des Vosges";
    c.customer.address = {"Service maintenance", "3 avenue du Barrage", "88100 Saint-Dié-des-Vosges"};
    c.item = {"TORV", "TORV II 50000", "T2-118804", "SHEV-MET-0417"};
    c.calibration_date = {2024, 5, 3};
    c.issue_date = {2024, 5, 6};
    c.conditions = {23.1, 1.0, 46, 10, "", ""};
    c.location = "Laboratoire de Lille, salle 3";
    c.method = "Verification, adjustment and verification of a TORV II multimeter on the QX-TORV2 bench "
               "(procedure QX-P-07 rev. 3)";
    for (const RunPoint& r : run_points()) {
        c.before.push_back(certificate_point(r, r.before, rule));
        c.after.push_back(certificate_point(r, r.after, rule));
    }
    c.adjusted = true;
    c.rule = rule;
    c.minimum_tur = 4;
    c.standards = {
        {"Multifunction calibrator", "QX-TORV2 SIM", "SIM-000001", "CAL-2023-11873", {2024, 11, 30}},
        {"Platinum resistance thermometer", "PRT-100 ref.", "PRT-5521", "TEMP-2024-0311", {2025, 3, 14}},
    };
    c.authorised_by = "Claire Dumont";
    c.authorised_role = "Head of the electrical laboratory";
    return c;
}

}  // namespace fixture
