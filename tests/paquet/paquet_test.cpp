// The Debian package of a bench PC: made from this build tree as the README
// says, unpacked into a folder of the test as dpkg would install it, and the
// program run from there, unattended, with the program's directory refusing
// files as an installed one does and a home folder of its own.
#include <gtest/gtest.h>

#include "common/lecture_seule.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace {

struct Sortie {
    int code = -1;
    QString texte;
};

Sortie lancer(const QString& programme, const QStringList& arguments, int secondes,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(env);
    p.start(programme, arguments);
    Sortie s;
    if (!p.waitForFinished(secondes * 1000)) {
        p.kill();
        p.waitForFinished();
        s.texte = QStringLiteral("(did not end within %1 s) ").arg(secondes);
    }
    s.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.texte += QString::fromLocal8Bit(p.readAll());
    return s;
}

QString lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every file and link under a folder, relative to it.
QStringList contenu(const QString& dossier) {
    QStringList l;
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) l << QDir(dossier).relativeFilePath(it.next());
    l.sort();
    return l;
}

}  // namespace

TEST(Paquet, InstallsWhatABenchNeedsAndRunsFromAFolderItCannotWrite) {
#ifndef __linux__
    GTEST_SKIP() << "a Debian package is made on Linux";
#endif
    const Sortie fabrication =
        lancer(QStringLiteral(QX_CMAKE_COMMAND), {"--build", QX_BUILD_DIR, "--target", "package"}, 600);
    ASSERT_EQ(fabrication.code, 0) << fabrication.texte.toStdString();
    const QStringList debs = QDir(QStringLiteral(QX_BUILD_DIR "/package")).entryList({"qxtorv2c_" QX_VERSION "_*.deb"});
    ASSERT_EQ(debs.size(), 1) << debs.join(' ').toStdString();
    const QString deb = QStringLiteral(QX_BUILD_DIR "/package/") + debs[0];

    const Sortie champs = lancer("dpkg-deb", {"-f", deb, "Package", "Depends", "Recommends"}, 60);
    ASSERT_EQ(champs.code, 0) << champs.texte.toStdString();
    EXPECT_TRUE(champs.texte.contains("Package: qxtorv2c")) << champs.texte.toStdString();
    for (const char* d : {"libqt6serialport6", "libqt6widgets6", "libqt6printsupport6", "libqt6uitools6"})
        EXPECT_TRUE(champs.texte.contains(d)) << d << " in " << champs.texte.toStdString();
    EXPECT_TRUE(champs.texte.contains("Recommends: qt6-translations-l10n"));

    QTemporaryDir racine;
    ASSERT_TRUE(racine.isValid());
    const Sortie deballage = lancer("dpkg", {"-x", deb, racine.path()}, 120);
    ASSERT_EQ(deballage.code, 0) << deballage.texte.toStdString();
    const QString r = racine.path();
    const QString prog = r + "/usr/lib/qxtorv2c";
    for (const char* f : {"qxtorv2c", "qxtorv2-meter", "qxtorv2-sim", "qx_torv2.uir", "toolbar/stop.pcx",
                          "toolbar/run_va_2.pcx", "accuracy/qx-torv2-sim.acc"})
        EXPECT_TRUE(QFileInfo::exists(prog + "/" + f)) << f;
    // Nothing of a user's is shipped: the build tree's own settings stay there.
    EXPECT_FALSE(QFileInfo::exists(prog + "/qx_torv2.ini"));
    for (const char* lien : {"qxtorv2c", "qxtorv2-meter", "qxtorv2-sim"}) {
        const QFileInfo l(r + "/usr/bin/" + lien);
        EXPECT_TRUE(l.isSymLink()) << lien;
        EXPECT_EQ(l.canonicalFilePath(), QFileInfo(prog + "/" + lien).canonicalFilePath()) << lien;
    }
    const QString bureau = lire(r + "/usr/share/applications/qxtorv2c.desktop");
    EXPECT_TRUE(bureau.contains("\nExec=qxtorv2c\n")) << bureau.toStdString();
    EXPECT_TRUE(bureau.contains("\nIcon=qxtorv2c\n"));
    EXPECT_TRUE(lire(r + "/usr/share/icons/hicolor/scalable/apps/qxtorv2c.svg").startsWith("<?xml"));
    EXPECT_TRUE(lire(r + "/usr/share/doc/qxtorv2c/README.Debian").contains("usermod -aG dialout"));
    EXPECT_TRUE(QFileInfo::exists(r + "/usr/share/doc/qxtorv2c/README.md"));

    // Installed: the program's directory refuses files, the user has a home of his own.
    const QStringList installe = contenu(prog);
    QX_LECTURE_SEULE(lecture_seule, QFile::encodeName(prog).toStdString());
    QTemporaryDir maison, rapports;
    ASSERT_TRUE(maison.isValid() && rapports.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", maison.path());
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "QXTORV2_COM1"}) env.remove(v);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const Sortie demo =
        lancer(r + "/usr/bin/qxtorv2c", {"--simulate", "--demo", rapports.path(), "combined"}, 300, env);

    EXPECT_EQ(demo.code, 0) << demo.texte.toStdString();
    EXPECT_TRUE(demo.texte.contains("Result: passed")) << demo.texte.toStdString();
    const QDir sorties(rapports.path());
    for (const char* f : {"measurement-report.drv", "adjustment-report.dra", "verification-statement.dcv"})
        EXPECT_TRUE(sorties.exists(f)) << f;
    EXPECT_EQ(sorties.entryList({"*.json"}).size(), 1);
    // The settings went to the user's data folder; the program's directory is as installed.
    EXPECT_TRUE(QFileInfo::exists(maison.path() + "/.local/share/qxtorv2c/qx_torv2.ini"))
        << contenu(maison.path()).join(' ').toStdString();
    EXPECT_EQ(contenu(prog), installe);
}
