// The program stopped from outside, as real processes: the demonstration on
// the simulated bench driving qxtorv2-calsim, with a records database, sent
// each signal in the middle of its combined run; killed outright and started
// again; stopped at once by a bad option; left with a calibrator that falls
// silent and nobody to answer.
#include "interruption/banc_processus.h"

#include "common/schema_releve.h"
#include "torv2/torv2_sauvegarde.h"

#include <QThread>

#include <string>

namespace {

struct Enfant {
    QProcess p;
    QString sortie, erreurs;
    void lire() {
        sortie += QString::fromUtf8(p.readAllStandardOutput());
        erreurs += QString::fromUtf8(p.readAllStandardError());
    }
    bool finir(int ms = 120000) {
        const bool fini = p.waitForFinished(ms);
        lire();
        if (!fini) {
            p.kill();
            p.waitForFinished(5000);
        }
        return fini;
    }
};

// The demonstration of a combined run on the simulated bench, the
// calibrator on its link.
void demarrer_demo(Enfant& e, const ProgrammePrive& prog, int port_metre, const Calsim& cal, const QString& dossier,
                   const QString& base) {
    e.p.setProgram(prog.programme());
    e.p.setArguments({"--simulate", "--simulate-port", QString::number(port_metre), "--calibrator",
                      cal.uri() + "?timeout=0.5", "--records", base, "--language", "en", "--demo", dossier,
                      "combined"});
    e.p.setProcessEnvironment(environnement_hors_ecran());
    e.p.start();
}

// The run's one record in the folder.
QString releve_du_dossier(const QString& dossier) {
    const QStringList json = QDir(dossier).entryList({"*.json"}, QDir::Files);
    return json.size() == 1 ? QDir(dossier).filePath(json[0]) : QString();
}

// The words of the copy kept before the adjustment's first write.
torv2_mots copie_des_mots(const QString& dossier) {
    const QStringList c = QDir(dossier).entryList({"*.eeprom"}, QDir::Files);
    if (c.size() != 1) return {};
    QFile f(QDir(dossier).filePath(c[0]));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return torv2_sauvegarde_lit(f.readAll().toStdString()).mots;
}

// The calibrator's last output command was a standby and it says it stands by.
::testing::AssertionResult en_attente(Calsim& cal) {
    const QStringList c = cal.commandes_sortie();
    const int stby = static_cast<int>(c.lastIndexOf("STBY")), oper = static_cast<int>(c.lastIndexOf("OPER"));
    if (stby < 0) return ::testing::AssertionFailure() << "no STBY";
    if (oper > stby) return ::testing::AssertionFailure() << "OPER after the last STBY";
    const QString e = cal.etat();
    if (!e.startsWith("standby")) return ::testing::AssertionFailure() << "calibrator: " << e.toStdString();
    return ::testing::AssertionSuccess();
}

struct CasSignal {
    const char* nom;
    int signal;
    const char* attendre;  // the demonstration's line after which it is sent
    int lignes_apres;      // and so many lines more
    bool ajustage;         // the adjustment was under way
    int encore;            // the same signal sent again so many times at once
};

class SignalDemo : public ::testing::TestWithParam<CasSignal> {};

TEST_P(SignalDemo, TheCalibratorStandsByTheRunEndsAsCancelledAndIsRecordedOnce) {
    const CasSignal& c = GetParam();
    ProgrammePrive prog;
    ASSERT_TRUE(prog.ok());
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString base = "sqlite:" + d.filePath("records.sqlite");
    const int port_metre = port_libre();
    ASSERT_GT(port_metre, 0);
    // Each output settles for a while: the run is long enough to be caught in its middle.
    Calsim cal(port_metre, 0.1);
    ASSERT_GT(cal.port(), 0) << cal.journal().toStdString();
    Enfant e;
    demarrer_demo(e, prog, port_metre, cal, d.filePath("runs"), base);
    ASSERT_TRUE(e.p.waitForStarted(10000));
    ASSERT_TRUE(attendre_texte(e.p, c.attendre, &e.sortie)) << e.sortie.toStdString();
    while (e.sortie.mid(e.sortie.indexOf(c.attendre)).count('\n') < c.lignes_apres + 1) {
        ASSERT_TRUE(e.p.waitForReadyRead(30000)) << e.sortie.toStdString();
        e.lire();
    }
    ASSERT_EQ(e.p.state(), QProcess::Running) << "the run ended before the signal";
    ::kill(static_cast<pid_t>(e.p.processId()), c.signal);
    for (int i = 0; i < c.encore; ++i) {
        QThread::msleep(30);
        ::kill(static_cast<pid_t>(e.p.processId()), c.signal);
    }
    ASSERT_TRUE(e.finir()) << e.sortie.toStdString();
    const std::string sortie = (e.sortie + e.erreurs).toStdString();

    EXPECT_EQ(e.p.exitStatus(), QProcess::NormalExit) << sortie;
    EXPECT_EQ(e.p.exitCode(), 128 + c.signal) << sortie;
    EXPECT_TRUE(e.sortie.trimmed().endsWith(QString("Result: interrupted (%1)").arg(c.nom))) << sortie;
    EXPECT_TRUE(e.erreurs.contains("the calibrator is in standby")) << sortie;
    if (c.encore > 0) {
        EXPECT_TRUE(e.erreurs.contains(QString("%1 again").arg(c.nom))) << sortie;
    }
    EXPECT_TRUE(en_attente(cal)) << cal.journal().toStdString();

    const QString chemin = releve_du_dossier(d.filePath("runs"));
    ASSERT_FALSE(chemin.isEmpty()) << sortie;
    const QJsonObject r = lire_json(chemin);
    EXPECT_EQ(r["outcome"].toString(), QString("interrupted: %1").arg(c.nom));
    EXPECT_EQ(schema_releves_dossier(d.filePath("runs")), "");
    // The words put back are the copy's, each one written (outside any point).
    std::map<int, std::string> remis;
    int ecrits_aux_lignes = 0;
    for (const QJsonValue& v : r["words_written"].toArray()) {
        const QJsonObject m = v.toObject();
        if (m["row"].isNull() && m["address"].toInt() < 44) remis[m["address"].toInt()] = m["word"].toString().toStdString();
        else if (!m["row"].isNull()) ++ecrits_aux_lignes;
    }
    EXPECT_GT(ecrits_aux_lignes, 0) << "the adjustment had written words before the signal";
    if (c.ajustage) {
        const torv2_mots copie = copie_des_mots(d.filePath("runs"));
        ASSERT_EQ(copie.size(), 44u);
        const std::map<int, std::string> sauves(copie.begin(), copie.end());
        EXPECT_EQ(remis, sauves) << "the 44 saved words, back";
        EXPECT_TRUE(r["adjustment"].isObject()) << "the rows done so far";
    } else {
        EXPECT_TRUE(remis.empty()) << "the adjustment was over: its words stay";
        const QJsonArray v = r["verifications"].toArray();
        ASSERT_EQ(v.size(), 2);
        EXPECT_FALSE(v[1].toObject()["completed"].toBool());
    }
    // Once in the database, nothing left waiting, no journal left open.
    EXPECT_EQ(passages_de(prog.outil(), base, r["run_id"].toString()), 1);
    EXPECT_EQ(prog.liste_attente().trimmed(), "");
    EXPECT_TRUE(prog.journaux().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Signaux, SignalDemo,
    ::testing::Values(CasSignal{"SIGTERM", SIGTERM, "Adjustment\n", 5, true, 0},
                      // Ctrl-C pressed again and again: the standby and the words go on to their end.
                      CasSignal{"SIGINT", SIGINT, "Adjustment\n", 10, true, 3},
                      CasSignal{"SIGHUP", SIGHUP, "Second verification\n", 4, false, 0}),
    [](const ::testing::TestParamInfo<CasSignal>& i) { return std::string(i.param.nom); });

// Killed outright (nothing can be caught): the journal is what is left. The
// next start finds the run left open, puts the calibrator in standby, writes
// the record as interrupted and hands it to the database, once; a signal
// while it says so ends that start too.
TEST(Interruption, AKilledRunIsFoundAtTheNextStartAndRecordedOnce) {
    ProgrammePrive prog;
    ASSERT_TRUE(prog.ok());
    QTemporaryDir d;
    const QString base = "sqlite:" + d.filePath("records.sqlite");
    const int port_metre = port_libre();
    Calsim cal(port_metre, 0.1);
    ASSERT_GT(cal.port(), 0);
    Enfant e;
    demarrer_demo(e, prog, port_metre, cal, d.filePath("runs"), base);
    ASSERT_TRUE(attendre_texte(e.p, "  row  4 ", &e.sortie)) << e.sortie.toStdString();
    ::kill(static_cast<pid_t>(e.p.processId()), SIGKILL);
    e.finir();
    ASSERT_EQ(e.p.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(prog.journaux().size(), 1) << "the run as it stood, on the disk";
    EXPECT_TRUE(releve_du_dossier(d.filePath("runs")).isEmpty()) << "no record written by the killed program";
    const int stby_avant = static_cast<int>(cal.commandes_sortie().count("STBY"));

    // Started again, in its window.
    Enfant w;
    w.p.setProgram(prog.programme());
    w.p.setArguments({"--records", base, "--calibrator", cal.uri() + "?timeout=0.5", "--language", "en"});
    w.p.setProcessEnvironment(environnement_hors_ecran());
    w.p.start();
    ASSERT_TRUE(w.p.waitForStarted(10000));
    QElapsedTimer t;
    t.start();
    while (!w.erreurs.contains("is written to") && t.elapsed() < 60000 && w.p.state() == QProcess::Running) {
        w.p.waitForReadyRead(100);
        w.lire();
    }
    ASSERT_TRUE(w.erreurs.contains("a run left open")) << w.erreurs.toStdString();
    // The box that says so is up: the record is safe already.
    const QString chemin = releve_du_dossier(d.filePath("runs"));
    ASSERT_FALSE(chemin.isEmpty());
    const QJsonObject r = lire_json(chemin);
    EXPECT_EQ(r["outcome"].toString(), "interrupted");
    ASSERT_EQ(r["verifications"].toArray().size(), 1);
    EXPECT_TRUE(r["verifications"][0].toObject()["completed"].toBool()) << "the first verification, whole";
    EXPECT_TRUE(r["adjustment"].isObject()) << "the rows adjusted before the kill";
    EXPECT_FALSE(r["words_written"].toArray().isEmpty());
    EXPECT_EQ(schema_releves_dossier(d.filePath("runs")), "");
    for (int i = 0; i < 50 && passages_de(prog.outil(), base, r["run_id"].toString()) != 1; ++i) QThread::msleep(100);
    EXPECT_EQ(passages_de(prog.outil(), base, r["run_id"].toString()), 1);
    EXPECT_GT(cal.commandes_sortie().count("STBY"), stby_avant) << "the calibrator to standby at the start";
    EXPECT_TRUE(en_attente(cal));
    // A signal while the box waits for the technician.
    QThread::msleep(300);
    ::kill(static_cast<pid_t>(w.p.processId()), SIGTERM);
    ASSERT_TRUE(w.finir(30000));
    EXPECT_EQ(w.p.exitCode(), 128 + SIGTERM) << w.erreurs.toStdString();
    EXPECT_TRUE(prog.journaux().isEmpty());
    EXPECT_EQ(prog.liste_attente().trimmed(), "");

    // Once more: nothing left open, the run still once.
    Enfant encore;
    encore.p.setProgram(prog.programme());
    encore.p.setArguments({"--records", base, "--language", "en"});
    encore.p.setProcessEnvironment(environnement_hors_ecran());
    encore.p.start();
    ASSERT_TRUE(encore.p.waitForStarted(10000));
    QThread::msleep(1500);
    ::kill(static_cast<pid_t>(encore.p.processId()), SIGINT);
    ASSERT_TRUE(encore.finir(30000));
    EXPECT_EQ(encore.p.exitCode(), 128 + SIGINT);
    EXPECT_FALSE(encore.erreurs.contains("left open")) << encore.erreurs.toStdString();
    EXPECT_EQ(QDir(d.filePath("runs")).entryList({"*.json"}).size(), 1);
    EXPECT_EQ(passages_de(prog.outil(), base, r["run_id"].toString()), 1);
}

// A way out of the program before anything runs stops what it started: the
// usage error, not a crash of the simulated meter's threads.
TEST(Interruption, AnEarlyExitStopsWhatItStarted) {
    QTemporaryDir d;
    for (const QStringList& a : {QStringList{"--simulate", "--calibrator", "foo:bar"},
                                 QStringList{"--simulate", "--calibrator", "foo:bar", "--demo", d.path(), "combined"}})
        for (int essai = 0; essai < 3; ++essai) {
            QProcess p;
            p.setProcessEnvironment(environnement_hors_ecran());
            p.start(QStringLiteral(QX_BIN_DIR "/qxtorv2c"), a);
            ASSERT_TRUE(p.waitForFinished(30000));
            const std::string err = p.readAllStandardError().toStdString();
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << a.join(' ').toStdString() << "\n" << err;
            EXPECT_EQ(p.exitCode(), 2) << a.join(' ').toStdString() << "\n" << err;
            EXPECT_NE(err.find("--calibrator foo:bar"), std::string::npos) << err;
        }
}

// The calibrator falls silent in the middle of the demonstration: its
// failure is answered by Cancel, and at the end nobody is asked about the
// standby that went unanswered: the program says so and ends, its output whole.
TEST(Interruption, ASilentCalibratorLeavesNothingWaitingOnAPerson) {
    ProgrammePrive prog;
    ASSERT_TRUE(prog.ok());
    QTemporaryDir d;
    const int port_metre = port_libre();
    Calsim cal(port_metre, 0.05);
    ASSERT_GT(cal.port(), 0);
    Enfant e;
    e.p.setProgram(prog.programme());
    e.p.setArguments({"--simulate", "--simulate-port", QString::number(port_metre), "--calibrator",
                      cal.uri() + "?timeout=0.3", "--language", "en", "--demo", d.filePath("runs"), "combined"});
    e.p.setProcessEnvironment(environnement_hors_ecran());
    e.p.start();
    ASSERT_TRUE(attendre_texte(e.p, "  row  3 ", &e.sortie)) << e.sortie.toStdString();
    cal.commande("fault silence -1");
    ASSERT_TRUE(e.finir(120000)) << "the demonstration waits on somebody: " << e.sortie.toStdString();
    const std::string tout = (e.sortie + e.erreurs).toStdString();
    EXPECT_EQ(e.p.exitCode(), 1) << tout;
    EXPECT_TRUE(e.sortie.contains("-> Cancel the procedure")) << tout;
    EXPECT_TRUE(e.sortie.trimmed().endsWith("Result: FAILED")) << tout;
    EXPECT_TRUE(e.erreurs.contains("qxtorv2c: nobody to answer")) << tout;
    // The standby was tried before the link was let go: the calibrator heard it (and ignored it).
    EXPECT_TRUE(cal.journal().contains(" i STBY")) << cal.journal().toStdString();
    const QJsonObject r = lire_json(releve_du_dossier(d.filePath("runs")));
    EXPECT_EQ(r["outcome"].toString(), "cancelled");
}

}  // namespace
