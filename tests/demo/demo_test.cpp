// The unattended demonstration, run as a newcomer runs it: the program
// itself, on the simulated bench, its reports into a folder.
#include <gtest/gtest.h>

#include "common/schema_releve.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Resultat {
    int code = -1;
    QString sortie;
};

Resultat lancer(const QString& dossier, const QString& quoi) {
    QProcess p;
    p.setProgram(QStringLiteral(QX_BIN_DIR "/qxtorv2c"));
    p.setArguments({"--demo", dossier, quoi});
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
