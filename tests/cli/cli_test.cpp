// Every program's command line, run as a user runs it: the help and the
// version on standard output with exit status 0, a usage error on standard
// error with exit status 2 naming what is wrong, and nothing done (no file,
// no folder, no port) before the line is known to be right.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace {

struct Sortie {
    int code = -1;
    QString out, err;
    QStringList laisse;  // what the run left in its working folder
};

Sortie lancer(const QString& programme, const QStringList& arguments, int secondes = 30) {
    QTemporaryDir ici;
    Sortie s;
    if (!ici.isValid()) return s;
    QProcess p;
    p.setWorkingDirectory(ici.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", ici.path() + "/home");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QX_BIN_DIR "/") + programme, arguments);
    p.closeWriteChannel();
    if (!p.waitForFinished(secondes * 1000)) {
        p.kill();
        p.waitForFinished();
        s.err = QStringLiteral("(still running after %1 s) ").arg(secondes);
    } else if (p.exitStatus() == QProcess::NormalExit) {
        s.code = p.exitCode();
    }
    s.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    s.err += QString::fromLocal8Bit(p.readAllStandardError());
    s.laisse = QDir(ici.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    return s;
}

// Qt's own warnings on standard error (the run-time folder of a session
// without one) are not the program's words.
QString sans_avis_de_qt(QString err) {
    QStringList lignes = err.split('\n', Qt::SkipEmptyParts);
    lignes.removeIf([](const QString& l) { return l.startsWith("QStandardPaths: "); });
    return lignes.join('\n');
}

const char* const kProgrammes[] = {"qxtorv2c",      "qxtorv2-meter",        "qxtorv2-sim",
                                   "qxtorv2-calsim", "qxtorv2-shots",       "qxtorv2-bench_driver",
                                   "qxtorv2-bench_procedure"};

class ChaqueProgramme : public ::testing::TestWithParam<const char*> {};

TEST_P(ChaqueProgramme, HelpVersionAndAnUnknownOptionAnswerAlike) {
    const QString nom = QString::fromLatin1(GetParam());
    for (const char* aide : {"--help", "-h"}) {
        const Sortie s = lancer(nom, {aide});
        EXPECT_EQ(s.code, 0) << aide << " " << s.err.toStdString();
        EXPECT_TRUE(s.out.startsWith("Usage: " + nom + " [options]")) << s.out.toStdString();
        EXPECT_TRUE(s.out.contains("-v, --version")) << s.out.toStdString();
        EXPECT_EQ(sans_avis_de_qt(s.err), "") << aide;
        EXPECT_TRUE(s.laisse.isEmpty()) << aide << ": " << s.laisse.join(' ').toStdString();
    }
    for (const char* version : {"--version", "-v"}) {
        const Sortie s = lancer(nom, {version});
        EXPECT_EQ(s.code, 0) << version;
        EXPECT_EQ(s.out, nom + " " QX_VERSION "\n") << version;
        EXPECT_TRUE(s.laisse.isEmpty()) << version;
    }
    const Sortie s = lancer(nom, {"--frobnicate"});
    EXPECT_EQ(s.code, 2) << s.err.toStdString();
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(sans_avis_de_qt(s.err), nom + ": Unknown option 'frobnicate'. (see --help)");
    EXPECT_TRUE(s.laisse.isEmpty()) << s.laisse.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programmes, ChaqueProgramme, ::testing::ValuesIn(kProgrammes),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

// A value or a line that cannot be: refused with its reason, before the
// program does anything (a simulator that took it would listen for ever).
struct CasRefuse {
    const char* programme;
    QStringList arguments;
    const char* raison;  // part of the one line on standard error
};

class LigneRefusee : public ::testing::TestWithParam<CasRefuse> {};

TEST_P(LigneRefusee, IsAUsageErrorThatSaysWhy) {
    const CasRefuse& c = GetParam();
    const Sortie s = lancer(QString::fromLatin1(c.programme), c.arguments);
    const QString err = sans_avis_de_qt(s.err);
    EXPECT_EQ(s.code, 2) << s.err.toStdString();
    EXPECT_EQ(s.out, "");
    EXPECT_TRUE(err.startsWith(QString::fromLatin1(c.programme) + ": ")) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.raison))) << err.toStdString();
    EXPECT_TRUE(err.endsWith("(see --help)")) << err.toStdString();
    EXPECT_FALSE(err.contains('\n')) << "one line: " << err.toStdString();
    EXPECT_TRUE(s.laisse.isEmpty()) << s.laisse.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LigneRefusee,
    ::testing::Values(
        CasRefuse{"qxtorv2c", {"--model"}, "Missing value after '--model'"},
        CasRefuse{"qxtorv2c", {"--model", "abc"}, "--model takes a model code from 0 to 5 or 8 to 13, not 'abc'"},
        CasRefuse{"qxtorv2c", {"--model", "14"}, "not '14'"},
        CasRefuse{"qxtorv2c", {"--model", "7"}, "not '7'"},
        CasRefuse{"qxtorv2c", {"--language", "it"}, "--language takes fr, en, de or es, not 'it'"},
        CasRefuse{"qxtorv2c", {"--simulate", "--simulate-port", "70000"}, "--simulate-port takes a whole number from 1 to 65535"},
        CasRefuse{"qxtorv2c", {"--demo", "out"}, "--demo DIR takes one procedure after it"},
        CasRefuse{"qxtorv2c", {"--demo", "out", "calibration"}, "no procedure 'calibration'"},
        CasRefuse{"qxtorv2c", {"combined"}, "unexpected argument 'combined'"},
        CasRefuse{"qxtorv2c", {"--calibrator", "telnet:bench"}, "--calibrator telnet:bench: "},
        CasRefuse{"qxtorv2c", {"--records", "mysql://db"}, "--records: "},
        CasRefuse{"qxtorv2c", {"-platform"}, "Missing value after '-platform'"},
        CasRefuse{"qxtorv2-meter", {}, "PORT and COMMAND are needed"},
        CasRefuse{"qxtorv2-meter", {"COM1", "reset"}, "unknown command reset"},
        CasRefuse{"qxtorv2-meter", {"COM1", "eeprom-backup"}, "wrong number of arguments for eeprom-backup"},
        CasRefuse{"qxtorv2-sim", {"--model", "abc"}, "--model takes a whole number from 0 to 15, not 'abc'"},
        CasRefuse{"qxtorv2-sim", {"--port", "-1"}, "--port takes a whole number from 0 to 65535, not '-1'"},
        CasRefuse{"qxtorv2-sim", {"stray"}, "unexpected argument 'stray'"},
        CasRefuse{"qxtorv2-calsim", {"--tcp", "abc"}, "--tcp takes a whole number from 0 to 65535, not 'abc'"},
        CasRefuse{"qxtorv2-calsim", {}, "give either --tcp PORT or --pty LINK"},
        CasRefuse{"qxtorv2-calsim", {"--tcp", "0", "--pty", "link"}, "give either --tcp PORT or --pty LINK"},
        CasRefuse{"qxtorv2-calsim", {"--tcp", "0", "--meter", "5026"}, "--meter takes HOST:PORT"},
        CasRefuse{"qxtorv2-calsim", {"--tcp", "0", "--gpib", "31"}, "--gpib takes a whole number from 0 to 30"},
        CasRefuse{"qxtorv2-calsim", {"--tcp", "0", "--settle", "1,5"}, "--settle takes a number from 0 to 3600, not '1,5'"},
        CasRefuse{"qxtorv2-shots", {}, "OUTDIR is needed"},
        CasRefuse{"qxtorv2-shots", {"a", "b", "c"}, "unexpected argument 'c'"},
        CasRefuse{"qxtorv2-bench_driver", {"--readings", "0"}, "--readings takes a whole number from 1 to 100000"},
        CasRefuse{"qxtorv2-bench_procedure", {}, "one procedure is needed"},
        CasRefuse{"qxtorv2-bench_procedure", {"ajustage", "--lectures", "3"}, "--lectures takes 1 or 5, not '3'"},
        CasRefuse{"qxtorv2-bench_procedure", {"ajustage", "--settle", "x"}, "--settle takes a number"}),
    [](const ::testing::TestParamInfo<CasRefuse>& i) {
        std::string n = i.param.programme;
        for (char& c : n)
            if (c == '-') c = '_';
        return n + "_" + std::to_string(i.index);
    });

// The program with a window leaves Qt's own options to Qt: a demonstration
// with the platform and the style named runs to its end.
TEST(OptionsDeQt, AreAcceptedBesideTheProgramsOwn) {
    QTemporaryDir rapports;
    ASSERT_TRUE(rapports.isValid());
    const Sortie s = lancer("qxtorv2c", {"-platform", "offscreen", "-style=Fusion", "--demo", rapports.path(),
                                         "adjustment", "--language", "en"},
                            120);
    EXPECT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains("Result: passed")) << s.out.toStdString();
    EXPECT_TRUE(QDir(rapports.path()).exists("adjustment-report.dra"));
}

}  // namespace
