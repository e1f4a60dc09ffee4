// The certificate of a run from its record: a small record of a combined run
// (a point out then in, an overload, a point not measured, one passed over,
// the line test) and the laboratory's settings give the certificate's
// number, results, standards, conditions and rule; records of another
// format, or of runs that cannot be certified, say why.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

#include <functional>
#include <map>
#include <string>

#include "certificate/record.h"
#include "certificate_fixture.h"

namespace {

using json = nlohmann::json;

json point(const char* function, const char* range, const char* unit, double value, const char* text,
           double lower, double upper, double u, double tur, const char* zone, bool low = false) {
    return json{{"label", " 500 mVDC(+) "}, {"function", function}, {"range", range}, {"unit", unit},
                {"value", value},          {"frequency", nullptr}, {"status", "measured"},
                {"reading", std::stod(text)}, {"reading_text", text}, {"overload", false},
                {"limits", {lower, upper}}, {"verdict", "in band"}, {"line_test_stages", nullptr},
                {"uncertainty", {{"expanded", u}, {"tur", tur}, {"zone", zone}, {"low_tur", low}}}};
}

json phase(const char* name, json points) {
    return json{{"phase", name}, {"completed", true}, {"points", std::move(points)}};
}

// A combined run of four points and the line test, as the program writes it.
json record() {
    json before = json::array({
        point("VDC", "500 mV", "mV", 490, " 490.31", 489.735, 490.265, 0.0084, 31.5, "fail"),
        point("Ohm", "5 kOhm", "kOhm", 4.9, " 4.9011", 4.8964, 4.9036, 0.00014, 25.9, "conditional pass"),
        point("VDC", "500 mV", "mV", 0, " 000.00", -0.02, 0.02, 0.0058, 3.4, "pass", true),
    });
    before[0]["verdict"] = "out of tolerance";
    json over = point("VAC", "50 V", "V", 49, " 49.000", 48.823, 49.177, 0.012, 14.7, "fail");
    over["reading"] = nullptr;
    over["reading_text"] = " .OL ";
    over["overload"] = true;
    over["frequency"] = 30000;
    before.push_back(over);
    json skipped = point("Temperature", "\xC2\xB0" "C pt100", "\xC2\xB0" "C", 100, " 100.00", 99, 101, 0.039, 25.6, "pass");
    skipped["status"] = "skipped";
    before.push_back(skipped);
    before.push_back(json{{"label", " Line Test "}, {"function", "Test Line"}, {"range", "Vac AutoRange"},
                          {"unit", nullptr}, {"value", nullptr}, {"frequency", 5000}, {"status", "measured"},
                          {"reading", nullptr}, {"reading_text", nullptr}, {"limits", nullptr},
                          {"verdict", "failed"}, {"line_test_stages", json::array()}, {"uncertainty", nullptr}});
    json after = before;
    after[0]["reading"] = 490.02;
    after[0]["reading_text"] = " 490.02";
    after[0]["uncertainty"]["zone"] = "pass";
    after[1]["status"] = "not measured";
    after[3] = point("VAC", "50 V", "V", 49, " 49.020", 48.823, 49.177, 0.012, 14.7, "pass");
    after[3]["frequency"] = 30000;
    after[5]["verdict"] = "passed";
    return json{
        {"format", "qxtorv2-run-record"},
        {"format_version", 2},
        {"run_id", "3f2a9c1b-0d4e-4a5b-9c6d-7e8f90a1b2c3"},
        {"procedure", "verification and adjustment"},
        {"started", "2025-07-14T09:30:00+02:00"},
        {"language", "fr"},
        {"meter", {{"model", "TORV II"}, {"serial_number", "SN-4711"}}},
        {"information",
         {{"calibration_center", "Banc Nord"},
          {"town", "Lille"},
          {"department", "Métrologie"},
          {"operator", "J. Martin"},
          {"customer", "Hydro Vosges"},
          {"file_number", "D-2025-118"},
          {"temperature", "23 +/- 1"},
          {"humidity", "45 %"},
          {"instruments",
           {{{"type", "QX-TORV2 SIM"}, {"number", "SIM-000001"}, {"adjusted_on", ""}, {"interval", ""}},
            {{"type", "PRT 100"}, {"number", "P-77"}, {"adjusted_on", "15/03/2025"}, {"interval", "1 an"}},
            {{"type", ""}, {"number", ""}, {"adjusted_on", ""}, {"interval", ""}}}},
          {"comments", "Fusible 10 A remplacé."}}},
        {"decision", {{"rule", "guarded"}, {"minimum_tur", 4}, {"laboratory_term", {{"name", "Cordons"}}}}},
        {"standard_overrides", json::array({{{"model", "PRT 100"}, {"serial", "P-77"}, {"due", "2025-03-15"},
                                             {"by", "C. Dumont"}, {"reason", "remplacement en commande"}}})},
        {"adjustment", {{"rows", json::array({{{"row", 1}, {"result", "adjusted"}}})}}},
        {"verifications", json::array({phase("first verification", before), phase("second verification", after)})},
        {"statements", json::array({{{"phase", "first verification"}}, {{"phase", "second verification"}}})},
    };
}

const std::map<std::string, std::string> laboratoire = {
    {"laboratory.name", "Laboratoire de Métrologie du Nord"},
    {"laboratory.address1", "12 rue des Mesures"},
    {"certificate.number_prefix", "QX-"},
    {"standard-cal.model", "qx-torv2  sim"},
    {"standard-cal.description", "Calibrateur multifonction"},
    {"standard-cal.certificate", "CAL-2025-0042"},
    {"standard-cal.due", "2026-03-31"},
    // Another serial number: not this calibrator's entry.
    {"standard-other.model", "QX-TORV2 SIM"},
    {"standard-other.serial", "SIM-999"},
    {"standard-other.certificate", "WRONG"},
};

cert::Certificate made(const json& r, const std::map<std::string, std::string>& lab = laboratoire) {
    const cert::FromRecord f = cert::certificate_from_record(r.dump(), lab, cert::Language::french, {2025, 7, 16});
    if (!f.certificate) throw std::runtime_error(f.error);
    return *f.certificate;
}

}  // namespace

TEST(CertificateOfARecord, TheRunsResultsAsItsRecordHoldsThem) {
    const cert::Certificate c = made(record());
    EXPECT_EQ(c.number, "QX-20250714-3F2A9C1B");
    EXPECT_EQ(c.laboratory.name, "Laboratoire de Métrologie du Nord");
    EXPECT_EQ(c.customer.name, "Hydro Vosges");
    EXPECT_EQ(c.customer.address, std::vector<std::string>{"Dossier n° D-2025-118"});
    EXPECT_EQ(c.item.model, "TORV II");
    EXPECT_EQ(c.item.serial, "SN-4711");
    EXPECT_EQ(c.calibration_date.day, 14);
    EXPECT_EQ(c.issue_date.day, 16);
    EXPECT_EQ(c.rule, unc::Rule::guarded);
    EXPECT_TRUE(c.adjusted);
    EXPECT_EQ(c.authorised_by, "J. Martin") << "the operator, when the laboratory names nobody";
    EXPECT_NE(c.remarks.find("Fusible 10 A remplacé."), std::string::npos);
    EXPECT_NE(c.remarks.find("L'étalon PRT 100 (n° P-77) a été utilisé après son échéance du 2025-03-15, sur "
                             "décision de C. Dumont : remplacement en commande"),
              std::string::npos)
        << c.remarks;

    // Before: the skipped point left out; after: the point not measured kept as such.
    ASSERT_EQ(c.before.size(), 5u);
    ASSERT_EQ(c.after.size(), 5u);
    const cert::Point& out = c.before[0];
    EXPECT_EQ(out.function, "VDC 500 mV");
    EXPECT_EQ(out.unit, "mV");
    EXPECT_EQ(out.decimals, 2);
    EXPECT_DOUBLE_EQ(*out.reading, 490.31);
    EXPECT_DOUBLE_EQ(*out.expanded, 0.0084);
    EXPECT_EQ(out.zone, unc::Zone::fail);
    EXPECT_EQ(c.before[1].unit, "k\xCE\xA9");
    EXPECT_EQ(c.before[1].decimals, 4);
    EXPECT_EQ(c.before[1].zone, unc::Zone::conditional_pass);
    EXPECT_TRUE(c.before[2].low_tur);
    // The overload: no figure, out; its frequency kept.
    EXPECT_TRUE(c.before[3].reading && std::isnan(*c.before[3].reading));
    EXPECT_EQ(c.before[3].zone, unc::Zone::fail);
    EXPECT_EQ(c.before[3].frequency, 30000);
    EXPECT_EQ(c.before[3].decimals, 3) << "from the same point of the other phase";
    // The line test: a check that failed, then passed.
    EXPECT_TRUE(c.before[4].check);
    EXPECT_EQ(c.before[4].function, "Line Test");
    EXPECT_EQ(c.before[4].zone, unc::Zone::fail);
    EXPECT_EQ(c.after[4].zone, unc::Zone::pass);
    EXPECT_FALSE(c.after[1].reading) << "not measured";
    EXPECT_EQ(c.after[1].decimals, 4);
    EXPECT_EQ(cert::certificate_conformity(c), unc::Conformity::conforms);

    // Standards: the register's entry of that model (and no other serial); the
    // due date of the second from its last calibration and interval.
    ASSERT_EQ(c.standards.size(), 2u);
    EXPECT_EQ(c.standards[0].description, "Calibrateur multifonction");
    EXPECT_EQ(c.standards[0].certificate, "CAL-2025-0042");
    EXPECT_EQ(c.standards[0].due.year, 2026);
    EXPECT_EQ(c.standards[0].due.month, 3);
    EXPECT_EQ(c.standards[0].due.day, 31);
    EXPECT_EQ(c.standards[1].model, "PRT 100");
    EXPECT_EQ(c.standards[1].certificate, "");
    EXPECT_EQ(c.standards[1].due.year, 2026);
    EXPECT_EQ(c.standards[1].due.month, 3);
    EXPECT_EQ(c.standards[1].due.day, 15);
}

TEST(CertificateOfARecord, ConditionsAndDueDatesAsTheyWereNoted) {
    const struct {
        const char* temperature;
        double t, tu;
        const char* as_given;
    } conditions[] = {
        {"23", 23, 0, ""},          {"23,1 \xC2\xB0" "C", 23.1, 0, ""}, {"23 +/- 1", 23, 1, ""},
        {"22.5 \xC2\xB1 0.5", 22.5, 0.5, ""}, {"", 0, 0, "—"}, {"ambiante", 0, 0, "ambiante"},
        {"20 to 25", 0, 0, "20 to 25"},
    };
    for (const auto& c : conditions) {
        json r = record();
        r["information"]["temperature"] = c.temperature;
        const cert::Certificate k = made(r);
        EXPECT_EQ(k.conditions.temperature_as_given, c.as_given) << c.temperature;
        EXPECT_DOUBLE_EQ(k.conditions.temperature, c.t) << c.temperature;
        EXPECT_DOUBLE_EQ(k.conditions.temperature_u, c.tu) << c.temperature;
    }
    const struct {
        const char* language;
        const char* on;
        const char* interval;
        int year, month, day;  // year 0: unknown
    } dues[] = {
        {"fr", "15/03/2025", "1 an", 2026, 3, 15},   {"fr", "31/08/2024", "6 mois", 2025, 2, 28},
        {"en", "03/15/2025", "12 months", 2026, 3, 15}, {"fr", "2024-01-31", "1", 2024, 2, 29},
        {"fr", "15/03/2025", "", 0, 0, 0},           {"fr", "31/02/2025", "1 an", 0, 0, 0},
        {"fr", "15/03/2025", "yearly", 0, 0, 0},
    };
    for (const auto& d : dues) {
        json r = record();
        r["language"] = d.language;
        r["information"]["instruments"][1]["adjusted_on"] = d.on;
        r["information"]["instruments"][1]["interval"] = d.interval;
        const cert::Date due = made(r).standards[1].due;
        EXPECT_EQ(due.year, d.year) << d.on << " + " << d.interval;
        EXPECT_EQ(due.month, d.month) << d.on << " + " << d.interval;
        EXPECT_EQ(due.day, d.day) << d.on << " + " << d.interval;
    }
}

TEST(CertificateOfARecord, RecordsThatGiveNoCertificateSayWhy) {
    using Change = std::function<void(json&)>;
    const struct {
        const char* what;
        Change change;
        const char* certificate_error;  // nullptr: a certificate is made
        const char* not_certifiable;    // nullptr: it may be issued
    } cases[] = {
        {"as written", [](json&) {}, nullptr, nullptr},
        {"another version", [](json& r) { r["format_version"] = 1; }, "format version 1", "format version 1"},
        {"another file", [](json& r) { r["format"] = "something"; }, "not a run record", "not a run record"},
        {"an adjustment alone", [](json& r) { r["verifications"] = json::array(); }, "verified nothing",
         "verified nothing"},
        {"cancelled in the second verification", [](json& r) { r["verifications"][1]["completed"] = false; },
         nullptr, "not completed"},
        {"no statement", [](json& r) { r["statements"] = json::array(); }, nullptr, "no statement"},
        {"nothing measured",
         [](json& r) {
             for (json& p : r["verifications"]) for (json& x : p["points"]) x["status"] = "not measured";
         },
         "verified nothing", "no point was measured"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json r = record();
        c.change(r);
        const cert::FromRecord f = cert::certificate_from_record(r.dump(), laboratoire, cert::Language::english, {2025, 7, 16});
        EXPECT_EQ(f.certificate.has_value(), c.certificate_error == nullptr);
        if (c.certificate_error) {
            EXPECT_NE(f.error.find(c.certificate_error), std::string::npos) << f.error;
        }
        const auto why = cert::record_not_certifiable(r.dump());
        EXPECT_EQ(why.has_value(), c.not_certifiable != nullptr);
        if (c.not_certifiable && why) {
            EXPECT_NE(why->find(c.not_certifiable), std::string::npos) << *why;
        }
    }
    EXPECT_FALSE(cert::certificate_from_record("{ not json", laboratoire, cert::Language::english, {}).certificate);
}

// Written whole, the number on every page: the customer's copy of the record's certificate.
TEST(CertificateOfARecord, IssuedFromTheRecordInFrench) {
    const std::string dir = QX_BIN_DIR "/../tests/certificate";
    QDir().mkpath(QString::fromStdString(dir));
    const std::string pdf = dir + "/record_fr.pdf";
    json r = record();
    // The thermometer's certificate in the register: nothing the certificate must state is missing.
    auto lab = laboratoire;
    lab["standard-prt.model"] = "PRT 100";
    lab["standard-prt.certificate"] = "TEMP-2025-0311";
    const cert::Issued i =
        cert::issue_record_certificate(r.dump(), lab, cert::record_language(r.dump()), {2025, 7, 16}, pdf);
    ASSERT_TRUE(i.written) << i.error;
    EXPECT_EQ(i.number, "QX-20250714-3F2A9C1B");
    EXPECT_EQ(i.signature, cert::SignOutcome::not_configured);
    const fixture::Output text = fixture::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    ASSERT_EQ(text.code, 0);
    const QString all = text.text;
    EXPECT_EQ(all.count(QStringLiteral("Certificat n° QX-20250714-3F2A9C1B")), i.pages + 1) << "every page, and the title";
    EXPECT_TRUE(all.contains(QStringLiteral("Température 23,0 ± 1,0 °C, humidité relative 45 %")));
    // The overload, the line test and the point not measured, as a customer reads them.
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("VAC 50 V, 30 kHz +49,000 V +OL +48,823 +49,177 +0,012 +14,7 +Non conforme"))));
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Line Test +— +— +— +— +— +— +— +Non conforme"))));
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Ohm 5 kOhm +4,9000 k\u03A9 +— +4,8964 +4,9036 +— +— +Non mesuré"))));
    EXPECT_TRUE(all.contains(QStringLiteral("CAL-2025-0042")));
    EXPECT_TRUE(all.simplified().contains(QStringLiteral("Elle comprend aussi la contribution propre au laboratoire « Cordons »")));
}
