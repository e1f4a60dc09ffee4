// What a certificate states, read back with pdftotext: a certificate lacking
// what it must state is a draft at most, marked on every page and never
// signed; the risk its passes took is the one computed for them; a pass its
// TUR withheld is marked and explained.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include "certificate/certificate.h"
#include "certificate_fixture.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

using Change = std::function<void(cert::Certificate&)>;

TEST(CertificateRequirements, WhatACertificateLacksIsNamed) {
    const struct {
        const char* what;
        Change change;
        const char* missing;  // "" when complete
    } cases[] = {
        {"complete", [](cert::Certificate&) {}, ""},
        {"no customer", [](cert::Certificate& c) { c.customer.name = " "; }, "the customer"},
        {"a dash for the customer", [](cert::Certificate& c) { c.customer.name = "—"; }, "the customer"},
        {"no location", [](cert::Certificate& c) { c.location.clear(); }, "the location of calibration"},
        {"temperature not noted", [](cert::Certificate& c) { c.conditions.temperature_as_given = "—"; },
         "the ambient temperature"},
        {"temperature noted as text", [](cert::Certificate& c) { c.conditions.temperature_as_given = "ambiante"; }, ""},
        {"humidity not noted", [](cert::Certificate& c) { c.conditions.humidity_as_given = "-"; },
         "the relative humidity"},
        {"humidity not noted where it does not bear",
         [](cert::Certificate& c) {
             c.conditions.humidity_as_given = "—";
             c.humidity_required = false;
         },
         ""},
        {"no standard", [](cert::Certificate& c) { c.standards.clear(); }, "the reference standards"},
        {"a standard without its certificate", [](cert::Certificate& c) { c.standards[1].certificate.clear(); },
         "the certificate number of reference standard 2 (PRT-100 ref.)"},
        {"a standard without its due date", [](cert::Certificate& c) { c.standards[0].due = {}; },
         "the due date of reference standard 1 (QX-TORV2 SIM)"},
        {"several",
         [](cert::Certificate& c) {
             c.customer.name.clear();
             c.location.clear();
             c.standards[0].certificate = "—";
         },
         "the customer; the location of calibration; the certificate number of reference standard 1 (QX-TORV2 SIM)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cert::Certificate k = fixture::combined_run(unc::Rule::simple);
        c.change(k);
        EXPECT_EQ(cert::describe(cert::missing_elements(k), k, cert::Language::english), c.missing);
        // Incomplete, it is not rendered as a certificate at all.
        const cert::Rendered r = cert::render_certificate(k, cert::Language::english);
        EXPECT_EQ(r.pdf.isEmpty(), *c.missing != '\0');
        if (*c.missing) {
            EXPECT_NE(r.error.find(c.missing), std::string::npos) << r.error;
        }
    }
    cert::Certificate k = fixture::combined_run(unc::Rule::simple);
    k.customer.name.clear();
    EXPECT_EQ(cert::describe(cert::missing_elements(k), k, cert::Language::french), "le client");
}

TEST(CertificateRequirements, ADraftIsMarkedOnEveryPageAndSignedByNobody) {
    const struct {
        cert::Language language;
        const char* file;
        const char* mark;
        const char* number;
        const char* lacks;
        const char* unsigned_;
        const char* title;
        const char* reproduce;  // the certificate's own footer, not a draft's
        const char* footer;
    } languages[] = {
        {cert::Language::english, "draft_en.pdf", "DRAFT – not a certificate", "Draft No. QX-2024-00137",
         "This draft cannot be issued as a certificate: it lacks the customer; the due date of reference standard 2 "
         "(PRT-100 ref.).",
         "Not signed: a draft is never signed.", "Calibration certificate", "shall not be reproduced",
         "This draft is not a certificate and shall not be used as one."},
        {cert::Language::french, "draft_fr.pdf", "PROJET – ce n'est pas un certificat", "Projet n° QX-2024-00137",
         "Ce projet ne peut pas être émis comme certificat : il y manque le client ; l'échéance de l'étalon de "
         "référence 2 (PRT-100 ref.).",
         "Non signé : un projet n'est jamais signé.", "Certificat d'étalonnage", "ne peut être reproduit",
         "Ce projet n'est pas un certificat et ne peut en tenir lieu."},
    };
    cert::Certificate c = fixture::combined_run(unc::Rule::guarded);
    c.customer.name.clear();
    c.standards[1].due = {};
    c.draft = true;
    for (const auto& l : languages) {
        SCOPED_TRACE(l.file);
        const std::string path = fixture::out_path(l.file);
        std::string error;
        ASSERT_EQ(cert::write_certificate(c, l.language, path, &error), 0) << error;
        const QStringList pages = fixture::pages_of(path);
        ASSERT_GE(pages.size(), 2);
        for (int i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8(l.mark)));
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8(l.number)));
            EXPECT_TRUE(pages[i].simplified().contains(QString::fromUtf8(l.footer)));
        }
        const QString first = pages[0].simplified();
        EXPECT_TRUE(first.contains(QString::fromUtf8(l.lacks))) << first.toStdString();
        EXPECT_TRUE(first.contains(QString::fromUtf8(l.unsigned_)));
        // Nothing on it claims to be a certificate or waits for a signature.
        const QString all = pages.join(QLatin1Char('\n'));
        EXPECT_FALSE(all.contains(QString::fromUtf8(l.title)));
        EXPECT_FALSE(all.contains(QStringLiteral("Signature")));
        EXPECT_FALSE(all.simplified().contains(QString::fromUtf8(l.reproduce)));
        EXPECT_FALSE(all.contains(q(c.authorised_by)));
    }
}

// A certificate of four points under the rule, band 9..11 V (T = 1) and
// U = 0.5 V, readings worked by hand: 10.45 passes under guarded acceptance
// (A = 0.5) with a risk of Phi(-(11 - 10.45) / 0.25) = Phi(-2.2) = 1.390 %;
// 10.00 passes with 2 Phi(-4) = 0.0063 %; 10.60 is a conditional pass with
// Phi(-1.6) = 5.5 %, and 11.20 a fail: neither is a pass.
cert::Certificate four_points(unc::Rule rule, std::vector<double> before, std::vector<double> after = {}) {
    cert::Certificate c = fixture::combined_run(rule);
    auto make = [rule](double reading) {
        cert::Point p;
        p.function = "VDC 50 V";
        p.unit = "V";
        p.nominal = 10;
        p.decimals = 2;
        p.reading = reading;
        p.lower = 9;
        p.upper = 11;
        p.expanded = 0.5;
        p.tur = 2;
        const unc::Verdict v = unc::decide(rule, reading, 9, 11, 0.5);
        p.zone = v.zone;
        p.false_accept = v.false_accept;
        p.pass_withheld = v.pass_withheld;
        return p;
    };
    c.before.clear();
    c.after.clear();
    for (double r : before) c.before.push_back(make(r));
    for (double r : after) c.after.push_back(make(r));
    c.adjusted = !after.empty();
    return c;
}

TEST(CertificateRisk, TheLargestFalseAcceptRiskOfThePassesIsPrinted) {
    const struct {
        const char* what;
        unc::Rule rule;
        std::vector<double> before, after;
        cert::Language language;
        const char* sentence;  // nullptr: none
    } cases[] = {
        {"guarded", unc::Rule::guarded, {10.45, 10.0, 10.6, 11.2}, {}, cert::Language::english,
         "the largest probability of a false acceptance (the true value outside its tolerance limits, given the "
         "reading and U) is 1.4 % (VDC 50 V)."},
        {"guarded, in French", unc::Rule::guarded, {10.45, 10.0}, {}, cert::Language::french,
         "la plus grande probabilité d'acceptation à tort (valeur vraie hors de ses limites de tolérance, compte tenu "
         "de la lecture et de U) est de 1,4 % (VDC 50 V)."},
        // Before and after adjustment: the phase named. 10.30 after: Phi(-2.8) = 0.26 %.
        {"the larger one before", unc::Rule::guarded, {10.45}, {10.0, 10.3}, cert::Language::english,
         "is 1.4 % (VDC 50 V, before adjustment)."},
        {"the larger one after", unc::Rule::guarded, {10.3}, {10.45}, cert::Language::english,
         "is 1.4 % (VDC 50 V, after adjustment)."},
        // Simple acceptance near its limit: Phi(-0.2) = 42.07 %, the shared risk printed as it is.
        {"simple", unc::Rule::simple, {10.95, 10.0}, {}, cert::Language::english, "is 42 % (VDC 50 V)."},
        // Only the centre: 2 Phi(-4) = 0.0063 %.
        {"small", unc::Rule::guarded, {10.0}, {}, cert::Language::english, "is 0.0063 % (VDC 50 V)."},
        {"no pass", unc::Rule::guarded, {10.6, 11.2}, {}, cert::Language::english, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cert::Certificate k = four_points(c.rule, c.before, c.after);
        const std::string path = fixture::out_path("risk.pdf");
        std::string error;
        ASSERT_EQ(cert::write_certificate(k, c.language, path, &error), 0) << error;
        const QString all = fixture::pages_of(path).join(QLatin1Char('\n')).simplified();
        if (c.sentence) {
            EXPECT_TRUE(all.contains(QString::fromUtf8(c.sentence))) << all.toStdString();
        } else {
            EXPECT_FALSE(all.contains(QStringLiteral("false acceptance")));
        }
        // No constant stands in for what was computed.
        EXPECT_FALSE(all.contains(QStringLiteral("2.3 %")));
        EXPECT_FALSE(all.contains(QStringLiteral("2,3 %")));
    }
}

// TUR 0.73 (U = 1.369863 V against T = 1 V): the reading on the nominal
// value used to pass under simple acceptance; it is a conditional pass,
// marked, and the statement says conformity cannot be stated.
TEST(CertificateRisk, APassTheTurWithheldIsMarkedAndExplained) {
    const struct {
        cert::Language language;
        bool needs_minimum;
        const char* result;
        const char* note;
        const char* statement;
    } cases[] = {
        {cert::Language::english, false, "Conditional pass †",
         "† No pass can be stated: U reaches or exceeds half the width of the tolerance (TUR 1:1 or below); the "
         "point is at best a conditional pass, from which no statement of conformity can be made.",
         "Statement: conformity cannot be stated for the points marked Conditional pass"},
        {cert::Language::english, true, "Conditional pass †",
         "(TUR 1:1 or below), or the TUR is below the laboratory's minimum of 4:1; the point is at best",
         "Statement: conformity cannot be stated"},
        {cert::Language::french, false, "Conforme sous réserve †",
         "† Aucune conformité ne peut être déclarée : U atteint ou dépasse la demi-largeur de la tolérance (TUR de "
         "1:1 ou moins) ; le point est au mieux conforme sous réserve",
         "Déclaration : la conformité ne peut être déclarée"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result + std::string(c.needs_minimum ? ", needing the minimum" : ""));
        cert::Certificate k = four_points(unc::Rule::simple, {10.0});
        cert::Point& p = k.before[0];
        p.expanded = 1 / 0.73;
        p.tur = 0.73;
        p.low_tur = true;
        const unc::Verdict v = unc::decide(unc::Rule::simple, 10.0, 9, 11, *p.expanded);
        ASSERT_TRUE(v.pass_withheld);
        p.zone = v.zone;
        p.pass_withheld = v.pass_withheld;
        k.pass_needs_minimum_tur = c.needs_minimum;
        ASSERT_EQ(cert::certificate_conformity(k), unc::Conformity::undetermined);
        const std::string path = fixture::out_path("withheld.pdf");
        std::string error;
        ASSERT_EQ(cert::write_certificate(k, c.language, path, &error), 0) << error;
        const QString all = fixture::pages_of(path).join(QLatin1Char('\n')).simplified();
        EXPECT_TRUE(all.contains(QStringLiteral("0.7* ").replace('.', c.language == cert::Language::french ? ',' : '.') +
                                 QString::fromUtf8(c.result)))
            << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.note))) << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.statement)));
        // Nothing passed: no risk of a pass to state.
        EXPECT_FALSE(all.contains(QStringLiteral("false acceptance")));
    }
}

}  // namespace
