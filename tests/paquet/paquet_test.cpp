// The Debian package of a bench PC: made from this build tree as the README
// says, checked as a Debian maintainer checks it (lintian, its fields, its
// configuration files), unpacked into a folder of the test as dpkg would
// install it, and the program run from there, unattended, as an ordinary
// user and as root, each with a home folder of its own: nothing may be
// written anywhere else.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#ifdef __linux__
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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
    p.closeWriteChannel();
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

// An empty file whose time marks a moment, for find -newer.
bool ecrire_repere(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly);
}

QString lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every file and link under a folder, relative to it, with its size and
// modification time: a file written over shows too.
QStringList contenu(const QString& dossier) {
    QStringList l;
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        l << QDir(dossier).relativeFilePath(f.filePath()) + QStringLiteral(" %1 %2").arg(f.size()).arg(
                 f.lastModified().toMSecsSinceEpoch());
    }
    l.sort();
    return l;
}

// What is in one listing and not the other, for a message.
std::string difference(const QStringList& avant, const QStringList& apres) {
    QStringList d;
    for (const QString& l : avant)
        if (!apres.contains(l)) d << "- " + l;
    for (const QString& l : apres)
        if (!avant.contains(l)) d << "+ " + l;
    return d.join('\n').toStdString();
}

// The programs the README tells a user to run (the benchmarks are the
// developers', run from the build tree).
QStringList programmes_du_readme() {
    std::set<QString> noms;
    const QRegularExpression mot(QStringLiteral("\\bqxtorv2(c|-[a-z_]+)\\b"));
    for (const QRegularExpressionMatch& m : mot.globalMatch(lire(QStringLiteral(QX_SOURCE_DIR "/README.md"))))
        if (!m.captured(0).startsWith(QLatin1String("qxtorv2-bench_"))) noms.insert(m.captured(0));
    return QStringList(noms.begin(), noms.end());
}

class Paquet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
#ifdef __linux__
        const Sortie fabrication = lancer(QStringLiteral(QX_CMAKE_COMMAND),
                                          {"--build", QX_BUILD_DIR, "--target", "package"}, 600);
        if (fabrication.code != 0) {
            erreur_ = new QString(QStringLiteral("the package was not made: ") + fabrication.texte);
            return;
        }
        const QStringList debs =
            QDir(QStringLiteral(QX_BUILD_DIR "/package")).entryList({"qxtorv2c_" QX_VERSION "_*.deb"});
        if (debs.size() != 1) {
            erreur_ = new QString(QStringLiteral("not one package: ") + debs.join(' '));
            return;
        }
        deb_ = new QString(QStringLiteral(QX_BUILD_DIR "/package/") + debs[0]);
        racine_ = new QTemporaryDir;
        const Sortie deballage = lancer("dpkg", {"-x", *deb_, racine_->path()}, 120);
        if (deballage.code != 0) erreur_ = new QString(QStringLiteral("dpkg -x: ") + deballage.texte);
#endif
    }
    static void TearDownTestSuite() {
        delete erreur_;
        delete deb_;
        delete racine_;
        erreur_ = deb_ = nullptr;
        racine_ = nullptr;
    }
    void SetUp() override {
#ifndef __linux__
        GTEST_SKIP() << "a Debian package is made on Linux";
#endif
        ASSERT_EQ(erreur_, nullptr) << erreur_->toStdString();
    }
    static QString deb() { return *deb_; }
    static QString r() { return racine_->path(); }
    static QString champ(const char* nom) {
        return lancer("dpkg-deb", {"-f", deb(), QString::fromLatin1(nom)}, 60).texte.trimmed();
    }

    static QString* erreur_;
    static QString* deb_;
    static QTemporaryDir* racine_;
};
QString* Paquet::erreur_ = nullptr;
QString* Paquet::deb_ = nullptr;
QTemporaryDir* Paquet::racine_ = nullptr;

}  // namespace

TEST_F(Paquet, LintianFindsNoErrorNoWarningAndAHardenedBuild) {
    const QString lintian = QStandardPaths::findExecutable("lintian");
    if (lintian.isEmpty()) GTEST_SKIP() << "lintian is not installed (tools/setup.sh installs it)";
    const Sortie s = lancer(lintian, {"-EvIL", "+pedantic", deb()}, 300);
    // Errors and warnings, and the hints of the faults a package once had
    // (hardening and layout only come as information or pedantry).
    const QStringList aussi{"hardening-", "executable-in-usr-lib", "no-manual-page", "no-changelog", "no-copyright"};
    QStringList signales;
    for (const QString& l : s.texte.split('\n'))
        if (l.startsWith("E: ") || l.startsWith("W: ") ||
            std::any_of(aussi.begin(), aussi.end(), [&](const QString& t) { return l.contains(": " + t); }))
            signales << l;
    EXPECT_EQ(signales.join('\n').toStdString(), "");
    EXPECT_EQ(s.code, 0) << s.texte.toStdString();
}

TEST_F(Paquet, FieldsNameWhatTheProgramNeedsAndAMaintainerThatCanBeWritten) {
    EXPECT_EQ(champ("Package"), "qxtorv2c");
    EXPECT_EQ(champ("Version"), QX_VERSION);
    // The libraries, and the driver of the default records database, which no library pulls in.
    const QStringList depends = champ("Depends").split(QStringLiteral(", "));
    for (const char* d : {"libqt6sql6-sqlite", "libqt6serialport6", "libqt6widgets6", "libqt6printsupport6",
                          "libqt6uitools6", "libqt6sql6 "})
        EXPECT_TRUE(std::any_of(depends.begin(), depends.end(),
                                [&](const QString& x) { return (x + ' ').startsWith(QLatin1String(d)); }))
            << d << " in " << depends.join(", ").toStdString();
    const QStringList recommends = champ("Recommends").split(QStringLiteral(", "));
    EXPECT_TRUE(recommends.contains("qt6-translations-l10n")) << recommends.join(", ").toStdString();
    EXPECT_TRUE(recommends.contains("libqt6sql6-psql")) << recommends.join(", ").toStdString();
    EXPECT_EQ(champ("Suggests"), "poppler-utils");
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^[^<>]+ <[^@<> ]+@([a-z0-9-]+\\.)+[a-z]{2,}>$")).match(champ("Maintainer"));
    ASSERT_TRUE(m.hasMatch()) << champ("Maintainer").toStdString();
    EXPECT_FALSE(champ("Maintainer").contains("localhost"));
}

// What a laboratory edits is a configuration file of the package, so that
// an upgrade does not replace it unasked; everything under etc/ is one.
TEST_F(Paquet, TheLaboratorysConfigurationIsInEtcAsConfigurationFiles) {
    QTemporaryDir controle;
    ASSERT_EQ(lancer("dpkg-deb", {"-e", deb(), controle.path() + "/c"}, 60).code, 0);
    QStringList conffiles = lire(controle.path() + "/c/conffiles").split('\n', Qt::SkipEmptyParts);
    conffiles.sort();
    QStringList sous_etc;
    QDirIterator it(r() + "/etc", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) sous_etc << "/" + QDir(r()).relativeFilePath(it.next());
    sous_etc.sort();
    EXPECT_EQ(conffiles.join(' ').toStdString(), sous_etc.join(' ').toStdString());
    for (const char* f : {"/etc/qxtorv2c/accuracy/qx-torv2-sim.acc", "/etc/qxtorv2c/accuracy/qxsim-cal-5000.acc",
                          "/etc/qxtorv2c/qx_torv2.ports"})
        EXPECT_TRUE(conffiles.contains(f)) << f;
    // The shipped ports file says how, and names no device.
    const QString ports = lire(r() + "/etc/qxtorv2c/qx_torv2.ports");
    for (const QString& l : ports.split('\n', Qt::SkipEmptyParts)) EXPECT_TRUE(l.startsWith('#')) << l.toStdString();
}

TEST_F(Paquet, EveryProgramTheReadmeNamesIsInstalledWithItsManualPage) {
    const QStringList noms = programmes_du_readme();
    for (const char* attendu : {"qxtorv2c", "qxtorv2-meter", "qxtorv2-sim", "qxtorv2-calsim", "qxtorv2-records",
                                "qxtorv2-certificate"})
        EXPECT_TRUE(noms.contains(attendu)) << attendu << " is in the README";
    for (const QString& nom : noms) {
        const QFileInfo exe(r() + "/usr/bin/" + nom);
        EXPECT_TRUE(exe.isFile() && !exe.isSymLink() && exe.isExecutable()) << nom.toStdString();
        const QString page = r() + "/usr/share/man/man1/" + nom + ".1.gz";
        ASSERT_TRUE(QFileInfo::exists(page)) << nom.toStdString();
        const Sortie texte = lancer("gzip", {"-dc", page}, 30);
        EXPECT_TRUE(texte.texte.contains(".SH NAME\n" + nom + " \\- "))
            << nom.toStdString();
        EXPECT_TRUE(texte.texte.contains(".SH DESCRIPTION")) << nom.toStdString();
    }
    // Every program in /usr/bin has its page; nothing runs from /usr/lib.
    for (const QString& nom : QDir(r() + "/usr/bin").entryList(QDir::Files))
        EXPECT_TRUE(QFileInfo::exists(r() + "/usr/share/man/man1/" + nom + ".1.gz")) << nom.toStdString();
    EXPECT_FALSE(QFileInfo::exists(r() + "/usr/lib"));

    // The program's own files, the run record's schema, the desktop entry.
    for (const char* f : {"qx_torv2.uir", "toolbar/stop.pcx", "toolbar/run_va_2.pcx", "run-record.schema.json"})
        EXPECT_TRUE(QFileInfo::exists(r() + "/usr/share/qxtorv2c/" + f)) << f;
    EXPECT_EQ(lire(r() + "/usr/share/qxtorv2c/run-record.schema.json"),
              lire(QStringLiteral(QX_SOURCE_DIR "/docs/run-record.schema.json")));
    const QString bureau = lire(r() + "/usr/share/applications/qxtorv2c.desktop");
    EXPECT_TRUE(bureau.contains("\nExec=qxtorv2c\n")) << bureau.toStdString();
    EXPECT_TRUE(bureau.contains("\nIcon=qxtorv2c\n"));
    EXPECT_TRUE(lire(r() + "/usr/share/icons/hicolor/scalable/apps/qxtorv2c.svg").startsWith("<?xml"));
}

TEST_F(Paquet, DocumentsItsLicenceChangelogAndTheRecordsDrivers) {
    const QString doc = r() + "/usr/share/doc/qxtorv2c/";
    const QString copyright = lire(doc + "copyright");
    EXPECT_TRUE(copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_TRUE(copyright.contains("\nLicense: GPL-3+\n"));
    EXPECT_TRUE(copyright.contains("/usr/share/common-licenses/GPL-3"));
    EXPECT_TRUE(lire(QStringLiteral(QX_SOURCE_DIR "/LICENSE")).contains("GNU GENERAL PUBLIC LICENSE\n"));
    // The newest entry is this version's.
    const Sortie changelog = lancer("gzip", {"-dc", doc + "changelog.gz"}, 30);
    EXPECT_TRUE(changelog.texte.startsWith("qxtorv2c (" QX_VERSION ") ")) << changelog.texte.toStdString();
    const QString readme = lire(doc + "README.Debian");
    for (const char* t : {"usermod -aG dialout", "libqt6sql6-sqlite", "libqt6sql6-psql", "/etc/qxtorv2c/records.ini",
                          "records.sqlite"})
        EXPECT_TRUE(readme.contains(t)) << t;
    EXPECT_TRUE(QFileInfo::exists(doc + "README.md"));
}

// Installed, the program works from its tree and writes only into the home
// of whoever runs it: an ordinary user in dialout (a user id of its own, so
// that whatever it leaves outside its home can be found), and root, whom
// nothing would stop.
TEST_F(Paquet, AnInstalledRunWritesNothingOutsideTheHomeOfWhoeverRunsIt) {
#ifdef __linux__
    const bool root = ::geteuid() == 0;
    // An ordinary user: as root, a user id nobody has; otherwise the one running.
    const uid_t utilisateur = root ? 64123 : ::geteuid();
    const group* dialout = ::getgrnam("dialout");
    ASSERT_EQ(::chmod(QFile::encodeName(r()).constData(), 0755), 0);  // others may come in
    const QStringList installe = contenu(r());

    struct Qui {
        const char* nom;
        bool en_root;
    };
    std::vector<Qui> qui{{"an ordinary user", false}};
    if (root) qui.push_back({"root", true});
    for (const Qui& q : qui) {
        SCOPED_TRACE(q.nom);
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
        const QString maison = base.path() + "/home";
        ASSERT_TRUE(QDir().mkpath(maison + "/run"));
        ASSERT_EQ(::chmod(QFile::encodeName(maison + "/run").constData(), 0700), 0);
        const uid_t uid = q.en_root ? 0 : utilisateur;
        if (root && !q.en_root) {
            for (const QString& d : {maison, maison + "/run"})
                ASSERT_EQ(::chown(QFile::encodeName(d).constData(), uid, uid), 0);
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "QXTORV2_COM1"}) env.remove(v);
        env.insert("HOME", maison);
        // A session's own folders, as a login gives them.
        env.insert("XDG_RUNTIME_DIR", maison + "/run");
        env.insert("TMPDIR", maison + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // What an earlier run killed half-way left behind is not this run's.
        const QString repere = base.path() + "/start";
        ASSERT_TRUE(ecrire_repere(repere));
        const QString programme = r() + "/usr/bin/qxtorv2c";
        const QStringList arguments{"--simulate", "--demo", maison + "/demo", "combined"};
        Sortie demo;
        if (root && !q.en_root) {
            QStringList comme{"--reuid=" + QString::number(uid), "--regid=" + QString::number(uid)};
            comme << (dialout ? "--groups=" + QString::number(dialout->gr_gid) : QStringLiteral("--clear-groups"));
            demo = lancer("setpriv", comme + QStringList{"--", programme} + arguments, 300, env);
        } else {
            demo = lancer(programme, arguments, 300, env);
        }
        EXPECT_EQ(demo.code, 0) << demo.texte.toStdString();
        EXPECT_TRUE(demo.texte.contains("Result: passed")) << demo.texte.toStdString();
        const QDir sorties(maison + "/demo");
        for (const char* f : {"measurement-report.drv", "adjustment-report.dra", "verification-statement.dcv"})
            EXPECT_TRUE(sorties.exists(f)) << f;
        EXPECT_EQ(sorties.entryList({"*.json"}).size(), 1);
        // The settings went to the user's data folder; the tree is as installed.
        EXPECT_TRUE(QFileInfo::exists(maison + "/.local/share/qxtorv2c/qx_torv2.ini"));
        EXPECT_EQ(difference(installe, contenu(r())), "");
        // Nothing of that user's anywhere a user may write outside his home.
        if (root && !q.en_root) {
            // Standard output alone: other tests' folders come and go meanwhile.
            QProcess find;
            find.start("find", {"/tmp", "/var/tmp", "/dev/shm", "-xdev", "-uid", QString::number(uid), "-newer", repere,
                                "-not", "-path", maison + "*"});
            ASSERT_TRUE(find.waitForFinished(120000));
            EXPECT_EQ(QString::fromLocal8Bit(find.readAllStandardOutput()).trimmed().toStdString(), "");
        }
    }
#endif
}
