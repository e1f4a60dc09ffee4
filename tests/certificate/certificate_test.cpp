// The calibration certificate of a combined run, in both languages, read
// back with pdftotext as a customer's software would: every required
// element, on every page what must be on every page, each result row whole
// once per table. The PDFs are left in build/tests/certificate for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <map>
#include <string>

#include "certificate/certificate.h"
#include "certificate_fixture.h"
#include "runtime/rt_fichier.h"

namespace {

const std::string out_dir = QX_BIN_DIR "/../tests/certificate";

using fixture::pages_of;

QString q(const std::string& s) { return QString::fromStdString(s); }

QString decimal(double v, int decimals, cert::Language l) {
    QString s = QString::number(v, 'f', decimals);
    if (l == cert::Language::french) s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

struct LanguageCase {
    cert::Language language;
    const char* file;
    const char* page_of;  // %1 %2
    const char* number;   // %1
    const char* before, *after;
    const char* relate_only;
    const char* statement;
    const char* rule;     // part of the rule's description
    std::map<unc::Zone, const char*> first_word;  // of the result column
    const char* tur_note;
    const char* column;  // a column heading of the results
};

const LanguageCase languages[] = {
    {cert::Language::english, "certificate_en.pdf", "Page %1 of %2", "Certificate No. %1",
     "Results before adjustment (as found)", "Results after adjustment (as left)",
     "The results relate only to the item calibrated.",
     "Statement: the item conforms to the stated tolerances at every point measured",
     "Guarded acceptance, guard band w = U",
     {{unc::Zone::pass, "Pass"}, {unc::Zone::conditional_pass, "Conditional"},
      {unc::Zone::conditional_fail, "Conditional"}, {unc::Zone::fail, "Fail"}},
     "* TUR below 4:1", "Reading"},
    {cert::Language::french, "certificate_fr.pdf", "Page %1 sur %2", "Certificat n° %1",
     "Résultats avant ajustage (état à réception)", "Résultats après ajustage (état à restitution)",
     "Les résultats ne se rapportent qu'à l'objet étalonné.",
     "Déclaration : l'instrument est conforme aux tolérances indiquées en tous les points mesurés",
     "Acceptation avec zone de garde w = U",
     {{unc::Zone::pass, "Conforme"}, {unc::Zone::conditional_pass, "Conforme"},
      {unc::Zone::conditional_fail, "Non"}, {unc::Zone::fail, "Non"}},
     "* TUR inférieur à 4:1", "Lecture"},
};

TEST(Certificate, ACombinedRunHoldsEveryRequiredElementInBothLanguages) {
    QDir().mkpath(q(out_dir));
    const cert::Certificate c = fixture::combined_run(unc::Rule::guarded);
    // The run the fixture makes: some points out before adjustment, every one in after.
    ASSERT_EQ(cert::certificate_conformity(c), unc::Conformity::conforms);
    int out_before = 0;
    for (const cert::Point& p : c.before) out_before += p.zone != unc::Zone::pass;
    ASSERT_GE(out_before, 3);

    for (const LanguageCase& l : languages) {
        SCOPED_TRACE(l.file);
        const std::string path = out_dir + "/" + l.file;
        std::string error;
        ASSERT_EQ(cert::write_certificate(c, l.language, path, &error), 0) << error;
        const QStringList pages = pages_of(path);
        ASSERT_GE(pages.size(), 3);
        const QString all = pages.join(QLatin1Char('\n'));

        // Every page: the laboratory, the number, page N of M, the statement on the item.
        for (int i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            EXPECT_TRUE(pages[i].contains(q(c.laboratory.name)));
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8(l.number).arg(q(c.number))));
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8(l.page_of).arg(i + 1).arg(pages.size())));
            EXPECT_TRUE(pages[i].contains(QString::fromUtf8(l.relate_only)));
            // A page with result rows shows the columns' headings again.
            if (pages[i].contains(QStringLiteral("VDC 500 mV")) || pages[i].contains(QStringLiteral("Ohm 5 kOhm"))) {
                EXPECT_TRUE(pages[i].contains(QString::fromUtf8(l.column)));
            }
        }
        // The first page identifies the item, the customer, the dates, the conditions, the signatory.
        const QString& first = pages[0];
        for (const std::string& s :
             {c.laboratory.address[0], c.laboratory.address[1], c.laboratory.accreditation, c.customer.name,
              c.customer.address[2], c.item.manufacturer, c.item.model, c.item.serial, c.item.identification,
              std::string("2024-05-03"), std::string("2024-05-06"), c.authorised_by, c.authorised_role})
            EXPECT_TRUE(first.contains(q(s))) << s;
        EXPECT_TRUE(first.contains(decimal(23.1, 1, l.language) + QStringLiteral(" ± ") + decimal(1.0, 1, l.language) +
                                   QStringLiteral(" °C")));
        EXPECT_TRUE(first.contains(QStringLiteral("46 ± 10 %")));
        // The method wraps: its first words and its last.
        EXPECT_TRUE(all.contains(QStringLiteral("Verification, adjustment and verification")));
        EXPECT_TRUE(all.contains(QStringLiteral("QX-P-07 rev. 3")));

        // Traceability: every standard with its certificate and due date.
        for (const cert::Standard& s : c.standards) {
            const int at = all.indexOf(q(s.certificate));
            ASSERT_GE(at, 0) << s.certificate;
            const QString line = all.mid(at, 60);
            EXPECT_TRUE(all.contains(q(s.serial)));
            EXPECT_TRUE(line.contains(QString::asprintf("%04d-%02d-%02d", s.due.year, s.due.month, s.due.day)));
        }

        // Both tables, each point on one line of its table with every column.
        const int before_at = all.indexOf(QString::fromUtf8(l.before));
        const int after_at = all.indexOf(QString::fromUtf8(l.after));
        ASSERT_GE(before_at, 0);
        ASSERT_GT(after_at, before_at);
        for (int table = 0; table < 2; ++table) {
            const std::vector<cert::Point>& points = table == 0 ? c.before : c.after;
            const int from = table == 0 ? before_at : after_at;
            const int to = table == 0 ? after_at : all.size();
            const QStringList rows = all.mid(from, to - from).split(QLatin1Char('\n'));
            for (const cert::Point& p : points) {
                QString label = q(p.function);
                if (p.frequency > 0)
                    label += p.frequency >= 1000 ? QStringLiteral(", %1 kHz").arg(p.frequency / 1000)
                                                 : QStringLiteral(", %1 Hz").arg(p.frequency);
                const QStringList cells = {decimal(p.nominal, p.decimals, l.language), q(p.unit),
                                           decimal(*p.reading, p.decimals, l.language),
                                           decimal(p.lower, p.decimals, l.language),
                                           decimal(p.upper, p.decimals, l.language)};
                QString u = q(unc::format_two_digits(*p.expanded));
                if (l.language == cert::Language::french) u.replace(QLatin1Char('.'), QLatin1Char(','));
                QString tur = decimal(p.tur, p.tur >= 100 ? 0 : 1, l.language);
                if (p.low_tur) tur += QLatin1Char('*');
                // The row as pdftotext lays it out: every cell in order, the result (its
                // first word: a long result may wrap onto a second line).
                const QString expected = QStringList({label, cells.join(QLatin1Char(' ')), u, tur,
                                                      QString::fromUtf8(l.first_word.at(p.zone))})
                                             .join(QLatin1Char(' '));
                int found = 0;
                for (const QString& row : rows) found += row.simplified().startsWith(expected);
                EXPECT_EQ(found, 1) << "table " << table << ": " << expected.toStdString();
            }
        }
        EXPECT_TRUE(all.contains(QString::fromUtf8(l.tur_note)));

        // The rule named and the statement it gives.
        EXPECT_TRUE(all.contains(QString::fromUtf8(l.rule)));
        EXPECT_TRUE(all.simplified().contains(QString::fromUtf8(l.statement)));
        EXPECT_TRUE(all.contains(QStringLiteral("k = 2")));

        // PDF/A-1b as Qt writes it: version 1.4 and its identification in the metadata.
        const fixture::Output info = fixture::run(QStringLiteral("pdfinfo"), {q(path)});
        EXPECT_TRUE(info.text.simplified().contains(QStringLiteral("PDF version: 1.4"))) << info.text.toStdString();
        EXPECT_TRUE(info.text.simplified().contains(QStringLiteral("Pages: %1").arg(pages.size())));
        std::string bytes;
        ASSERT_TRUE(rt_lire_fichier(path, &bytes));
        EXPECT_NE(bytes.find("pdfaid:part"), std::string::npos);
    }
}

TEST(Certificate, AVerificationAloneWithPointsNotMeasuredOrWithoutUncertainty) {
    cert::Certificate c = fixture::combined_run(unc::Rule::method6);
    c.before.assign(c.after.begin(), c.after.begin() + 4);
    c.after.clear();
    c.adjusted = false;
    c.before[1].reading.reset();   // not measured
    c.before[2].expanded.reset();  // no accuracy for its standard
    c.before[3].zone = unc::Zone::conditional_pass;
    ASSERT_EQ(cert::certificate_conformity(c), unc::Conformity::undetermined);
    const std::string path = out_dir + "/certificate_verification_en.pdf";
    QDir().mkpath(q(out_dir));
    std::string error;
    ASSERT_EQ(cert::write_certificate(c, cert::Language::english, path, &error), 0) << error;
    const QString all = pages_of(path).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Results (no adjustment)")));
    EXPECT_FALSE(all.contains(QStringLiteral("after adjustment")));
    // Not measured: no reading, no U, no TUR.
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("VDC 500 mV +300.00 mV +— +299.90 +300.10 +— +— +Not measured"))));
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("VDC 500 mV +100.00 mV +100.00 +99.95 +100.05 +— +— +Pass"))));
    EXPECT_TRUE(all.contains(QStringLiteral("—: no uncertainty stated")));
    EXPECT_TRUE(all.contains(QStringLiteral("TUR-dependent guard band (ANSI/NCSL Z540.3 handbook, method 6)")));
    EXPECT_TRUE(all.contains(QStringLiteral("Conditional pass: the reading lies within the tolerance")));
    EXPECT_TRUE(all.simplified().contains(QStringLiteral("Statement: conformity cannot be stated for the points marked Conditional pass")));
}

// A point of three readings 490.30, 490.31, 490.32 mV (s = 0.01 mV, nu = 2):
// u_c = 0.010849 mV, nu_eff = 2.77, k = 4.53, U = 0.049 mV, TUR 0.1425 / 0.049
// = 2.9. The results then state k and nu_eff of every point in columns of
// their own; the budget pages, asked for, show each contribution and u_c,
// nu_eff, k, U. A run without such a point keeps its heading U (k = 2) and
// has no budget pages unless asked.
TEST(Certificate, StudentsCoverageFactorAndTheBudgetPages) {
    const struct {
        cert::Language language;
        const char* file;
        const char* row;       // the point's results row
        const char* other;     // another row, k = 2
        const char* budgets;   // the heading of the pages
        const char* summary;
        const char* contributions[3];
    } cases[] = {
        {cert::Language::english, "certificate_budgets_en.pdf",
         "VDC 500 mV +490.00 +mV +490.31 +489.86 +490.14 +0.049 +4.53 +2 +2.9\\* +Fail",
         "VDC 500 mV +300.00 +mV +300.18 +299.90 +300.10 +0.0072 +2 +∞ +13.2 +Fail", "Uncertainty budgets",
         "u_c = 0.010849 · ν_eff = 2 · k = 4.53 · U = 0.049 mV",
         {"Reference standard \\(QX-TORV2 SIM\\) +normal +0.00788 +2.576 +0.0030592 +∞",
          "Resolution of the item +rectangular +0.005 +1.732 +0.0028868 +∞",
          "Repeatability of the readings +normal +0.01 +1 +0.010000 +2"}},
        {cert::Language::french, "certificate_budgets_fr.pdf",
         "VDC 500 mV +490,00 +mV +490,31 +489,86 +490,14 +0,049 +4,53 +2 +2,9\\* +Non",
         "VDC 500 mV +300,00 +mV +300,18 +299,90 +300,10 +0,0072 +2 +∞ +13,2 +Non", "Budgets d'incertitude",
         "u_c = 0,010849 · ν_eff = 2 · k = 4,53 · U = 0,049 mV",
         {"Étalon de référence \\(QX-TORV2 SIM\\) +normale +0,00788 +2,576 +0,0030592 +∞",
          "Résolution de l'instrument +rectangulaire +0,005 +1,732 +0,0028868 +∞",
          "Répétabilité des lectures +normale +0,01 +1 +0,010000 +2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        cert::Certificate k = fixture::combined_run(unc::Rule::guarded);
        const fixture::RunPoint& first = fixture::run_points()[0];
        k.before[0] = fixture::certificate_point(first, 490.31, unc::Rule::guarded, {490.30, 490.31, 490.32});
        ASSERT_TRUE(cert::student_coverage(k.before[0]));
        ASSERT_DOUBLE_EQ(k.before[0].coverage, 4.53);
        k.budget_page = true;
        const std::string path = fixture::out_path(c.file);
        std::string error;
        ASSERT_EQ(cert::write_certificate(k, c.language, path, &error), 0) << error;
        const QStringList pages = pages_of(path);
        const QString all = pages.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QRegularExpression(QString::fromUtf8(c.row)))) << c.row;
        EXPECT_TRUE(all.contains(QRegularExpression(QString::fromUtf8(c.other)))) << c.other;
        EXPECT_TRUE(all.contains(QStringLiteral("ν_eff")));
        EXPECT_FALSE(all.contains(QStringLiteral("U (k = 2)")));
        // The budgets on pages of their own, after the results.
        qsizetype first_budget = -1;
        for (qsizetype i = 0; i < pages.size() && first_budget < 0; ++i)
            if (pages[i].contains(QString::fromUtf8(c.budgets))) first_budget = i;
        ASSERT_GT(first_budget, 0);
        const QString budgets = pages.mid(first_budget).join(QLatin1Char('\n'));
        EXPECT_TRUE(budgets.contains(QString::fromUtf8(c.summary))) << c.summary;
        for (const char* row : c.contributions)
            EXPECT_TRUE(budgets.contains(QRegularExpression(QString::fromUtf8(row)))) << row;
        // Every point measured has its budget: its summary line, before and after.
        EXPECT_EQ(budgets.count(QStringLiteral(" · k = ")), static_cast<qsizetype>(k.before.size() + k.after.size()));
        // A point's contributions never start a page without their point.
        ASSERT_GT(pages.size() - first_budget, 2) << "budgets over several pages";
        for (qsizetype i = first_budget; i < pages.size(); ++i) {
            const QStringList lines = pages[i].split(QLatin1Char('\n'));
            qsizetype head = -1;
            for (qsizetype l = 0; l < lines.size() && head < 0; ++l)
                if (lines[l].trimmed().startsWith(QStringLiteral("Contribution"))) head = l;
            if (head < 0) continue;
            QString first;
            for (qsizetype l = head + 1; l < lines.size() && first.isEmpty(); ++l) first = lines[l].trimmed();
            EXPECT_FALSE(first.contains(QRegularExpression(QString::fromUtf8(c.contributions[0]).left(8))) ||
                         first.startsWith(QString::fromUtf8(c.contributions[1]).left(8)))
                << "page " << i + 1 << " starts with " << first.toStdString();
        }
    }

    // Without such a point, and unasked: k = 2 in the heading, no budget pages.
    const cert::Certificate plain = fixture::combined_run(unc::Rule::guarded);
    const std::string path = fixture::out_path("certificate_no_budgets_en.pdf");
    ASSERT_EQ(cert::write_certificate(plain, cert::Language::english, path), 0);
    const QString all = pages_of(path).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("U (k = 2)")));
    EXPECT_FALSE(all.contains(QStringLiteral("ν_eff")));
    EXPECT_FALSE(all.contains(QStringLiteral("Uncertainty budgets")));
}

TEST(Certificate, AFailedWriteLeavesThePreviousFile) {
    QDir().mkpath(q(out_dir));
    const std::string path = out_dir + "/certificate_previous.pdf";
    ASSERT_EQ(rt_ecrire_fichier(path, "previous", RT_ECRITURE_BINAIRE), 0);
    rt_set_ecriture_defaillante(1000);
    std::string error;
    const int r = cert::write_certificate(fixture::combined_run(unc::Rule::simple), cert::Language::english, path, &error);
    rt_set_ecriture_defaillante(-1);
    EXPECT_EQ(r, -1);
    EXPECT_NE(error.find(path), std::string::npos);
    std::string bytes;
    ASSERT_TRUE(rt_lire_fichier(path, &bytes));
    EXPECT_EQ(bytes, "previous");
}

TEST(Certificate, TheLaboratoryAndTheSignatureComeFromTheSettings) {
    const unc::SettingsParse p = unc::parse_laboratory_settings(
        "[laboratory]\nname = Lab Nord\naddress1 = 12 rue des Mesures\naddress3 = Lille\n"
        "accreditation = No. 2-0042\n[signature]\nnss_directory = /srv/nss\nnickname = lab\nreason = Issued\n");
    ASSERT_TRUE(p.errors.empty());
    const cert::Laboratory lab = cert::laboratory_from_settings(p.settings.other);
    EXPECT_EQ(lab.name, "Lab Nord");
    EXPECT_EQ(lab.address, (std::vector<std::string>{"12 rue des Mesures", "Lille"}));
    EXPECT_EQ(lab.accreditation, "No. 2-0042");
    const cert::SignatureSettings s = cert::signature_from_settings(p.settings.other);
    EXPECT_EQ(s.nss_directory, "/srv/nss");
    EXPECT_EQ(s.nickname, "lab");
    EXPECT_EQ(s.reason, "Issued");
}

}  // namespace
