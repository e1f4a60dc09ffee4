// The program's start as a user meets it, the program itself in a folder
// of its own: standard error holds only what the program says, and an
// installed program's new user starts without a question.
#include <gtest/gtest.h>

#include "common/lecture_seule.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct Depart {
    bool fini = false;
    int code = -1;
    QString erreurs;
};

#ifdef _WIN32
const char* const kProgramme = "qxtorv2c.exe";
#else
const char* const kProgramme = "qxtorv2c";
#endif

// The program copied into a folder of its own, as a technician copies it.
void copier_programme(const QString& dossier) {
    for (const char* f : {kProgramme, "qx_torv2.uir"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/") + f, dossier + "/" + f)) << f;
    QDir(dossier).mkpath("toolbar");
    for (const QString& f : QDir(QStringLiteral(QX_BIN_DIR "/toolbar")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/toolbar/") + f, dossier + "/toolbar/" + f));
}

// Started until its main window's first frame (where the start-up mark ends
// it), without a session's runtime folder, as under cron or ssh.
Depart demarrer(const QString& dossier, const QString& maison, const QStringList& arguments = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "QXTORV2_COM1"}) env.remove(v);
    env.insert("HOME", maison);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QXTORV2_STARTUP_BENCH", "exit");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(dossier + "/" + kProgramme, arguments);
    Depart d;
    d.fini = p.waitForFinished(60000);  // a question nobody answers would keep it waiting
    if (!d.fini) {
        p.kill();
        p.waitForFinished();
    }
    d.code = p.exitCode();
    d.erreurs = QString::fromLocal8Bit(p.readAllStandardError());
    return d;
}

QStringList lignes(const QString& t) { return t.split('\n', Qt::SkipEmptyParts); }

}  // namespace

TEST(Demarrage, StandardErrorHoldsOnlyWhatTheProgramSays) {
    QTemporaryDir dossier, maison;
    ASSERT_TRUE(dossier.isValid() && maison.isValid());
    copier_programme(dossier.path());
    QFile ini(dossier.path() + "/qx_torv2.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("0 1 1 1\n1\n1\n\n\n/tmp\n");
    ini.close();
    const Depart d = demarrer(dossier.path(), maison.path());
    ASSERT_TRUE(d.fini) << d.erreurs.toStdString();
    EXPECT_EQ(d.code, 0);
    const QStringList l = lignes(d.erreurs);
    ASSERT_EQ(l.size(), 1) << d.erreurs.toStdString();
    EXPECT_TRUE(l[0].startsWith("startup-ready ")) << l[0].toStdString();

    // A settings file with a problem is said there too, with its file and line.
    QFile registre(dossier.path() + "/records.ini");
    ASSERT_TRUE(registre.open(QIODevice::WriteOnly));
    registre.write("locaton = sqlite:/srv/records.sqlite\n");
    registre.close();
    QTemporaryDir rapports;
    const Depart demo = demarrer(dossier.path(), maison.path(), {"--demo", rapports.path(), "verification"});
    ASSERT_TRUE(demo.fini);
    EXPECT_TRUE(demo.erreurs.contains(dossier.path() + "/records.ini, line 1: unknown key locaton (location, bench)"))
        << demo.erreurs.toStdString();
}

TEST(Demarrage, AnInstalledProgramsNewUserStartsWithoutAQuestion) {
    QTemporaryDir dossier, maison;
    ASSERT_TRUE(dossier.isValid() && maison.isValid());
    copier_programme(dossier.path());
    QX_LECTURE_SEULE(lecture_seule, QFile::encodeName(dossier.path()).toStdString());
    const Depart d = demarrer(dossier.path(), maison.path(), {"--language", "en"});
    ASSERT_TRUE(d.fini) << "the first start waited for an answer: " << d.erreurs.toStdString();
    EXPECT_EQ(d.code, 0);
    EXPECT_EQ(lignes(d.erreurs).size(), 1) << d.erreurs.toStdString();
    QFile ini(maison.path() + "/.local/share/qxtorv2c/qx_torv2.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly)) << "the defaults written in the user's folder";
    EXPECT_EQ(ini.readLine(), "0 0 1 1\n");
}
