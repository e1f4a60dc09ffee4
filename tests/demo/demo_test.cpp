// The unattended demonstration, run as a newcomer runs it: the program
// itself, on the simulated bench, its reports into a folder.
#include <gtest/gtest.h>

#include "common/disque_plein.h"
#include "common/schema_releve.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct Resultat {
    int code = -1;
    QString sortie;
};

Resultat lancer(const QString& dossier, const QString& quoi, const QStringList& options = {}) {
    QProcess p;
    p.setProgram(QStringLiteral(QX_BIN_DIR "/qxtorv2c"));
    p.setArguments(QStringList{"--demo", dossier, quoi} + options);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start();
    Resultat r;
    if (!p.waitForFinished(120000)) return r;
    r.code = p.exitCode();
    r.sortie = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

}  // namespace

TEST(Demonstration, CombinedProcedureFindsTheFaultsAdjustsAndPasses) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const Resultat r = lancer(d.path(), "combined");
    ASSERT_EQ(r.code, 0) << r.sortie.toStdString();
    EXPECT_TRUE(r.sortie.contains("Statement: the meter must be adjusted")) << "the first verification fails";
    EXPECT_TRUE(r.sortie.contains("Result: passed"));
    // By hand on the simulated bench, which turns the switch itself: every
    // Save and Next is the technician's.
    const QRegularExpressionMatch m =
        QRegularExpression(R"(Hands-on actions: (\d+) \(switch turns 0, connection confirmations (\d+), other (\d+)\))")
            .match(r.sortie);
    ASSERT_TRUE(m.hasMatch()) << r.sortie.toStdString();
    EXPECT_GT(m.captured(3).toInt(), 2 * 137) << "a Save and a Next at each point at least";
    QDir dir(d.path());
    for (const char* f : {"measurement-report.drv", "measurement-report-2.drv", "adjustment-report.dra",
                          "verification-statement.dcv", "verification-statement-2.dcv"})
        EXPECT_TRUE(dir.exists(f)) << f;
    const QStringList json = dir.entryList({"*.json"});
    ASSERT_EQ(json.size(), 1);
    QFile f(dir.filePath(json[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(o["outcome"].toString(), "completed");
    const QJsonArray constats = o["statements"].toArray();
    ASSERT_EQ(constats.size(), 2);
    EXPECT_FALSE(constats[0].toObject()["satisfies"].toBool());
    EXPECT_TRUE(constats[1].toObject()["satisfies"].toBool());
    EXPECT_EQ(schema_releves_dossier(d.path()), "");
}

TEST(Demonstration, AdjustmentEndsWithEveryPointInsideItsLimits) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const Resultat r = lancer(d.path(), "adjustment");
    ASSERT_EQ(r.code, 0) << r.sortie.toStdString();
    EXPECT_FALSE(r.sortie.contains("OUTSIDE"));
    EXPECT_EQ(r.sortie.count("  row "), 27);
    EXPECT_TRUE(QDir(d.path()).exists("adjustment-report.dra"));
    EXPECT_EQ(QDir(d.path()).entryList({"*.eeprom"}).size(), 1) << "the meter's words kept before the first write";
    EXPECT_EQ(schema_releves_dossier(d.path()), "");
}

TEST(Demonstration, UnknownProcedureIsRefused) {
    QTemporaryDir d;
    const Resultat r = lancer(d.path(), "calibration");
    EXPECT_EQ(r.code, 2);
}

// Each family of meters by its model code, in each language: a pass is
// earned by the reports and the verdict, and what a model cannot do is
// skipped once and said.
struct CasModele {
    const char* modele;
    const char* quoi;
    const char* langue;
    int lignes_ajustees;   // adjustment rows printed (-1: no adjustment)
    int points_refuses;    // points the meter refused, over all verifications
    const char* texte;     // a text the run shows in its language
};

class DemonstrationParModele : public ::testing::TestWithParam<CasModele> {};

TEST_P(DemonstrationParModele, PassesOnWhatWasDoneInTheProgramsLanguage) {
    const CasModele& c = GetParam();
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const Resultat r = lancer(d.path(), c.quoi, {"--model", c.modele, "--language", c.langue});
    ASSERT_EQ(r.code, 0) << r.sortie.toStdString();
    EXPECT_TRUE(r.sortie.contains("Result: passed"));
    if (c.lignes_ajustees >= 0) {
        EXPECT_EQ(r.sortie.count("  row "), c.lignes_ajustees) << r.sortie.toStdString();
    }
    // The refusal names the point and the meter's reason, once per point.
    EXPECT_EQ(r.sortie.count("(code 350)"), c.points_refuses) << r.sortie.toStdString();
    EXPECT_TRUE(r.sortie.contains(QString::fromUtf8(c.texte))) << c.texte;
    EXPECT_EQ(r.sortie.count("Do you confirm to run the next measurement point?"), 0);
    const QStringList rapports = QDir(d.path()).entryList({"*.dra", "*.drv", "*.dcv"});
    EXPECT_EQ(rapports.size(), std::string(c.quoi) == "combined" ? 5 : std::string(c.quoi) == "adjustment" ? 1 : 2);
    // The run records (the verification's own and that of the adjustment
    // preparing its meter) say which points were skipped, and why.
    const QStringList json = QDir(d.path()).entryList({"*.json"});
    ASSERT_EQ(json.size(), std::string(c.quoi) == "verification" ? 2 : 1);
    int refuses = 0;
    for (const QString& nom : json) {
        QFile f(QDir(d.path()).filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).object()["verifications"].toArray())
            for (const QJsonValue& p : v.toObject()["points"].toArray())
                if (p.toObject()["status"].toString() == "skipped" &&
                    p.toObject()["skip_reason"].toString().contains("the meter refused its set-up"))
                    ++refuses;
    }
    EXPECT_EQ(refuses, c.points_refuses);
}

INSTANTIATE_TEST_SUITE_P(
    Modeles, DemonstrationParModele,
    ::testing::Values(
        // No 500 uA range: rows 21 and 22 are left out by rule, not failed.
        CasModele{"0", "adjustment", "en", 25, 0, "Result: passed"},
        CasModele{"8", "verification", "fr", -1, 0, "Confirmez-vous le lancement de l'impression?"},
        // Temperature and the line test on the meter that has them.
        CasModele{"1", "combined", "fr", 27, 0, "Temperature      \xC2\xB0" "C pt1000"},
        // The tolerance column has temperature, the meter refuses it, and the
        // line test: three points skipped in each of the two verifications.
        CasModele{"4", "combined", "en", 27, 6, "refuses to be set up for the point  Temp \xC2\xB0" "C pt1000"},
        // Texts empty in German and Spanish: the questions are still told apart.
        CasModele{"1", "combined", "de", 27, 0, "-> Ja"},
        CasModele{"1", "combined", "es", 27, 0, "-> Si"}),
    [](const ::testing::TestParamInfo<CasModele>& i) {
        return std::string("Model") + i.param.modele + "_" + i.param.quoi + "_" + i.param.langue;
    });

TEST(Demonstration, FailsWhenItsReportsCannotBeWritten) {
    QX_DISQUE_PLEIN(disque, 64);
    ASSERT_TRUE(disque.remplir());
    const Resultat r = lancer(QString::fromStdString(disque.chemin()), "adjustment");
    EXPECT_EQ(r.code, 1) << r.sortie.toStdString();
    EXPECT_TRUE(r.sortie.contains("Result: FAILED"));
    EXPECT_FALSE(r.sortie.contains("Result: passed"));
}

TEST(Demonstration, BadOptionsAreRefused) {
    QTemporaryDir d;
    for (const QStringList& options : {QStringList{"--language", "it"}, QStringList{"--model", "7"},
                                       QStringList{"--model", "x"}}) {
        const Resultat r = lancer(d.path(), "adjustment", options);
        EXPECT_EQ(r.code, 2) << options.join(' ').toStdString();
    }
}

// With --records the demonstration writes its run where the program would:
// the records database named, read back by the records tool.
TEST(Demonstration, WithARecordsDatabaseTheRunLandsThere) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString base = "sqlite:" + d.filePath("records.sqlite");
    const Resultat r = lancer(d.path(), "verification", {"--records", base, "--language", "en"});
    ASSERT_EQ(r.code, 0) << r.sortie.toStdString();
    QProcess outil;
    outil.start(QStringLiteral(QX_BIN_DIR "/qxtorv2-records"), {"--records", base, "list", "--json"});
    ASSERT_TRUE(outil.waitForFinished(60000));
    ASSERT_EQ(outil.exitCode(), 0) << outil.readAllStandardError().toStdString();
    const QJsonArray runs = QJsonDocument::fromJson(outil.readAllStandardOutput()).array();
    // The adjustment that prepares the meter, then the verification.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].toObject()["procedure"].toString(), "verification");
    EXPECT_EQ(runs[1].toObject()["serial"].toString(), "DEMO-0001");
}
