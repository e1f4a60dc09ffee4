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
#include "record_fixture.h"
#include "runtime/rt_fichier.h"

namespace {

using json = nlohmann::json;
using record_fixture::laboratoire;
using record_fixture::point;
using record_fixture::record;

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
    EXPECT_EQ(c.customer.file_number, "D-2025-118");
    EXPECT_TRUE(c.customer.address.empty());
    EXPECT_EQ(c.run_id, "3f2a9c1b-0d4e-4a5b-9c6d-7e8f90a1b2c3");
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
    EXPECT_FALSE(c.after[1].limits_known);
    EXPECT_TRUE(c.before[1].limits_known);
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

// The figures of a point as the record wrote them, every digit kept (a
// trailing zero, an exponent), beside their values; an older record's U is
// k = 2 of infinite degrees of freedom.
TEST(CertificateOfARecord, FiguresKeepTheDigitsTheRecordWroteThemWith) {
    json r = record();
    json& u = r["verifications"][0]["points"][0]["uncertainty"];
    u["coverage_factor"] = 4.53;
    u["effective_degrees_of_freedom"] = 2.7702858;
    u["combined"] = 0.010848599;
    u["contributions"] = json::array(
        {{{"source", "reference standard"}, {"name", "QX-TORV2 SIM"}, {"distribution", "normal"}, {"figure", 0.00788},
          {"divisor", 2.5758293}, {"standard_uncertainty", 0.0030592089}, {"degrees_of_freedom", nullptr}},
         {{"source", "repeatability"}, {"name", nullptr}, {"distribution", "normal"}, {"figure", 0.01},
          {"divisor", 1.0}, {"standard_uncertainty", 0.01}, {"degrees_of_freedom", 2}},
         {{"source", "a source of another program"}}});
    std::string text = r.dump();
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"reading\":490.31", "\"reading\":490.310"}, {"\"expanded\":0.0084", "\"expanded\":8.4E-3"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    const cert::FromRecord f = cert::certificate_from_record(text, laboratoire, cert::Language::english, {2025, 7, 16});
    ASSERT_TRUE(f.certificate) << f.error;
    const cert::Point& p = f.certificate->before[0];
    EXPECT_EQ(p.recorded.reading, "490.310");
    EXPECT_DOUBLE_EQ(*p.reading, 490.31);
    EXPECT_EQ(p.recorded.expanded, "8.4E-3");
    EXPECT_DOUBLE_EQ(*p.expanded, 0.0084);
    EXPECT_EQ(p.recorded.nominal, "490.0");
    EXPECT_EQ(p.recorded.lower, "489.735");
    EXPECT_EQ(p.recorded.upper, "490.265");
    EXPECT_EQ(p.recorded.coverage, "4.53");
    EXPECT_DOUBLE_EQ(p.coverage, 4.53);
    EXPECT_EQ(p.recorded.effective_dof, "2.7702858");
    EXPECT_TRUE(cert::student_coverage(p));
    EXPECT_DOUBLE_EQ(p.combined, 0.010848599);
    ASSERT_EQ(p.budget.size(), 2u) << "a source it does not know is left out";
    EXPECT_EQ(p.budget[0].source, unc::Source::reference_standard);
    EXPECT_EQ(p.budget[0].name, "QX-TORV2 SIM");
    EXPECT_TRUE(std::isinf(p.budget[0].degrees_of_freedom));
    EXPECT_EQ(p.budget[1].source, unc::Source::repeatability);
    EXPECT_DOUBLE_EQ(p.budget[1].degrees_of_freedom, 2);
    // The overload has no reading to copy; the line test no figures at all.
    EXPECT_EQ(f.certificate->before[3].recorded.reading, "");
    EXPECT_EQ(f.certificate->before[3].recorded.frequency, "30000");
    EXPECT_EQ(f.certificate->before[4].recorded.nominal, "");
    // The fixture's other points hold no k: an older record's, 2 of infinite degrees of freedom.
    const cert::Point& older = f.certificate->before[1];
    EXPECT_EQ(older.coverage, 2.0);
    EXPECT_TRUE(std::isinf(older.effective_dof));
    EXPECT_FALSE(cert::student_coverage(older));
    EXPECT_EQ(older.recorded.coverage, "");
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
    // No limits are made up for it: the record holds none.
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Ohm 5 kOhm +4,9000 k\u03A9 +— +— +— +— +— +Non mesuré"))));
    EXPECT_TRUE(all.contains(QStringLiteral("CAL-2025-0042")));
    EXPECT_TRUE(all.simplified().contains(QStringLiteral("Elle comprend aussi la contribution propre au laboratoire « Cordons »")));
}

// What the run's rule decided, as far as the record says it, and what a
// certificate states of a record that says less: a pass at TUR 1 or below,
// or below a minimum the laboratory made a condition, is withheld.
TEST(CertificateOfARecord, PassesTheRecordsTurDoesNotAllowAreWithheld) {
    using Change = std::function<void(json&)>;
    // The third point before adjustment: VDC 0 mV, limits -0.02..0.02 (T = 0.02), a pass.
    const struct {
        const char* what;
        Change change;
        unc::Zone zone;
        bool withheld;
    } cases[] = {
        {"as recorded, TUR 3.4", [](json&) {}, unc::Zone::pass, false},
        {"U = T: an older program's pass",
         [](json& r) { r["verifications"][0]["points"][2]["uncertainty"]["expanded"] = 0.02; },
         unc::Zone::conditional_pass, true},
        {"TUR 0.73", [](json& r) { r["verifications"][0]["points"][2]["uncertainty"]["expanded"] = 0.0274; },
         unc::Zone::conditional_pass, true},
        {"the minimum a condition of a pass",
         [](json& r) { r["decision"]["pass_needs_minimum_tur"] = true; }, unc::Zone::conditional_pass, true},
        {"withheld by the run",
         [](json& r) {
             auto& u = r["verifications"][0]["points"][2]["uncertainty"];
             u["zone"] = "conditional pass";
             u["pass_withheld"] = true;
         },
         unc::Zone::conditional_pass, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json r = record();
        c.change(r);
        const cert::Certificate k = made(r);
        EXPECT_EQ(k.before[2].zone, c.zone);
        EXPECT_EQ(k.before[2].pass_withheld, c.withheld);
    }
}

TEST(CertificateOfARecord, RiskRoundingAndTheDigitsOfAnOverload) {
    json r = record();
    r["verifications"][0]["points"][2]["uncertainty"]["false_accept_probability"] = 0.0006;
    r["decision"]["rounding"] = "up";
    cert::Certificate c = made(r);
    EXPECT_DOUBLE_EQ(c.before[2].false_accept, 0.0006);
    EXPECT_TRUE(std::isnan(c.before[0].false_accept)) << "not recorded";
    EXPECT_EQ(c.rounding, unc::Rounding::up);
    EXPECT_EQ(made(record()).rounding, unc::Rounding::nearest) << "a record without it";

    // An overload shows no digits: the same point of the other phase gives them
    // (3), else another reading of its range in the run, else its limits.
    const struct {
        const char* what;
        std::function<void(json&)> change;
        int decimals;
    } cases[] = {
        {"the other phase", [](json&) {}, 3},
        {"its range elsewhere",
         [](json& r) {
             r["verifications"][1]["points"][3] = r["verifications"][0]["points"][3];  // an overload both times
             json other = point("VAC", "50 V", "V", 20, " 20.01", 19.91, 20.09, 0.01, 9, "pass");
             r["verifications"][1]["points"].push_back(other);
         },
         2},
        {"its limits",
         [](json& r) {
             r["verifications"][1]["points"][3] = r["verifications"][0]["points"][3];
             r["verifications"][0]["points"][3]["limits"] = {48.8235, 49.1765};
         },
         4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        json rr = record();
        k.change(rr);
        EXPECT_EQ(made(rr).before[3].decimals, k.decimals);
    }
}

TEST(CertificateOfARecord, WhereAndUnderWhichConditions) {
    const struct {
        const char* what;
        std::function<void(json&)> record;
        std::map<std::string, std::string> settings;
        const char* location;
        const char* missing;  // the first element missing; "" for none
    } cases[] = {
        {"the procedure information", [](json&) {}, {}, "Banc Nord, Métrologie, Lille", "the certificate number"},
        {"the laboratory's place",
         [](json& r) {
             for (const char* k : {"calibration_center", "department", "town"}) r["information"][k] = "";
         },
         {{"certificate.location", "Salle 3, 12 rue des Mesures, Lille"}}, "Salle 3, 12 rue des Mesures, Lille",
         "the certificate number"},
        {"nowhere",
         [](json& r) {
             for (const char* k : {"calibration_center", "department", "town"}) r["information"][k] = " ";
         },
         {}, "", "the location of calibration"},
        {"no humidity noted", [](json& r) { r["information"]["humidity"] = ""; }, {}, "Banc Nord, Métrologie, Lille",
         "the relative humidity"},
        {"no humidity, where only the temperature bears", [](json& r) { r["information"]["humidity"] = ""; },
         {{"certificate.conditions", "temperature"}}, "Banc Nord, Métrologie, Lille", "the certificate number"},
        {"no conditions where none bear",
         [](json& r) {
             r["information"]["humidity"] = "";
             r["information"]["temperature"] = "";
         },
         {{"certificate.conditions", "none"}}, "Banc Nord, Métrologie, Lille", "the certificate number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json r = record();
        c.record(r);
        auto lab = laboratoire;
        for (const auto& [k, v] : c.settings) lab[k] = v;
        const cert::Certificate k = made(r, lab);
        EXPECT_EQ(k.location, c.location);
        const auto missing = cert::missing_elements(k);
        ASSERT_FALSE(missing.empty()) << "the thermometer's certificate number is never there";
        EXPECT_EQ(cert::describe(missing[0], k, cert::Language::english).rfind(c.missing, 0), 0u)
            << cert::describe(missing, k, cert::Language::english);
    }
}

// Lacking its customer and a standard's certificate number, a record gives
// nothing, or a draft where the laboratory allows drafts, unsigned even with
// a signing key; an existing file stays unless it may be replaced.
TEST(CertificateOfARecord, AnIncompleteRunIsADraftOnlyWhereDraftsAreAllowed) {
    json r = record();
    r["information"]["customer"] = "";
    const std::string pdf = fixture::out_path("record_draft.pdf");
    std::filesystem::remove(pdf);
    const std::vector<std::string> missing = {"the customer",
                                              "the certificate number of reference standard 2 (PRT 100)"};

    cert::Issued i = cert::issue_record_certificate(r.dump(), laboratoire, cert::Language::english, {2025, 7, 16}, pdf);
    EXPECT_FALSE(i.written);
    EXPECT_FALSE(i.draft);
    EXPECT_EQ(i.missing, missing);
    EXPECT_NE(i.error.find("the certificate lacks the customer; the certificate number"), std::string::npos) << i.error;
    EXPECT_NE(i.error.find("drafts = yes"), std::string::npos) << i.error;
    EXPECT_FALSE(std::filesystem::exists(pdf));

    auto lab = laboratoire;
    lab["certificate.drafts"] = "yes";
    lab["signature.nss_directory"] = "/nonexistent/nss";
    lab["signature.nickname"] = "lab";
    i = cert::issue_record_certificate(r.dump(), lab, cert::Language::english, {2025, 7, 16}, pdf);
    ASSERT_TRUE(i.written) << i.error;
    EXPECT_TRUE(i.draft);
    EXPECT_EQ(i.missing, missing);
    EXPECT_EQ(i.signature, cert::SignOutcome::not_configured) << "never signed: " << i.signature_error;
    const QStringList pages = fixture::pages_of(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), i.pages);
    for (const QString& page : pages) EXPECT_TRUE(page.contains(QStringLiteral("DRAFT – not a certificate")));

    // Not to be replaced: the draft stays as it is.
    std::string before, after;
    ASSERT_TRUE(rt_lire_fichier(pdf, &before));
    r["information"]["customer"] = "Hydro Vosges";
    lab["standard-prt.model"] = "PRT 100";
    lab["standard-prt.certificate"] = "TEMP-2025-0311";
    lab.erase("signature.nss_directory");
    i = cert::issue_record_certificate(r.dump(), lab, cert::Language::english, {2025, 7, 16}, pdf, false);
    EXPECT_FALSE(i.written);
    EXPECT_NE(i.error.find("exists already"), std::string::npos) << i.error;
    ASSERT_TRUE(rt_lire_fichier(pdf, &after));
    EXPECT_EQ(after, before);
    // Replaced when it may be: the complete certificate.
    i = cert::issue_record_certificate(r.dump(), lab, cert::Language::english, {2025, 7, 16}, pdf, true);
    ASSERT_TRUE(i.written) << i.error;
    EXPECT_FALSE(i.draft);
    EXPECT_TRUE(i.missing.empty());
    EXPECT_FALSE(fixture::pages_of(pdf).join(QLatin1Char('\n')).contains(QStringLiteral("DRAFT")));
}
