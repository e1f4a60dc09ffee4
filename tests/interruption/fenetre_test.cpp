// A signal in the window: the program's own panels and popups in a child
// process under the offscreen platform, its meter the simulated one of this
// test (on a pseudo-terminal, so that its words can be read once the child
// is gone), qxtorv2-calsim on a link, a records database. The child runs a
// combined procedure up to a moment (a real modal dialog up, or the event
// loop running a reading loop) and is sent a signal there.
//
// The child is this test program again, running FenetreEnfant.Scenario
// (skipped unless QX_ENFANT_SCENARIO is set). The technician's hand on the
// rotary switch goes through a pipe: the child writes the position, this
// test turns its meter's switch.
#include "interruption/banc_processus.h"

#include "common/suite_simulateur.h"
#include "procedure/banc.h"

#include "calib/calibrateur_pilote.h"
#include "calib/registre.h"
#include "shell/messages_calibrateur.h"
#include "shell/shell.h"
#include "torv2/torv2_sauvegarde.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>

namespace {

std::string env(const char* nom) {
    const char* v = std::getenv(nom);
    return v ? v : "";
}

std::FILE* g_main_commutateur = nullptr;

// The technician's hand: the position to the test that holds the meter.
void tourner(int position) {
    if (!g_main_commutateur) return;
    std::fprintf(g_main_commutateur, "%d\n", position);
    std::fflush(g_main_commutateur);
}

// Says on standard output once a modal dialog is up (the parent then sends its signal).
void annoncer_modale(const char* quoi) {
    auto* t = new QTimer(qApp);
    t->setInterval(50);
    QObject::connect(t, &QTimer::timeout, [t, quoi] {
        if (!QApplication::activeModalWidget()) return;
        std::printf("ready %s\n", quoi);
        std::fflush(stdout);
        t->stop();
    });
    t->start();
}

}  // namespace

// ---------------------------------------------------------------- the child

class FenetreEnfant : public Banc {
protected:
    void SetUp() override {
        if (env("QX_ENFANT_SCENARIO").empty()) GTEST_SKIP() << "the child of FenetreSignal";
        Banc::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string dossier = env("QX_ENFANT_DOSSIER");
        rt_set_project_dir(dossier);
        // The high-voltage confirmation at every point, so that one is up
        // in the adjustment phase too (the leads stay as they were).
        if (env("QX_ENFANT_SCENARIO") == "confirmation")
            ASSERT_EQ(rt_ecrire_fichier(dossier + "/laboratory.ini", "[bench]\nhigh_voltage_confirmation = every_point\n"),
                      0);
        CopyString(calib_repertoire_pv, dossier.c_str());
        rt_set_com_device(1, env("QX_ENFANT_COM1"));
        std::string e;
        ASSERT_EQ(calibrateur_installer_uri(env("QX_ENFANT_CALIBRATEUR") + "?timeout=0.5", &e), 0) << e;
        g_main_commutateur = std::fopen(env("QX_ENFANT_COMMUTATEUR").c_str(), "w");
        ASSERT_TRUE(g_main_commutateur);
        calib_commutateur_operateur(tourner);
        registre_forcer_emplacement(env("QX_ENFANT_BASE"));
        registre_demarrage();
        shell_installer_signaux();
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
        DisplayPanel(tab_fenetre[P_PRINCIPAL]);
    }
};

TEST_F(FenetreEnfant, Scenario) {
    const std::string scenario = env("QX_ENFANT_SCENARIO");
    // 4.9 V and 490 V read 2 % high: both ranges to adjust.
    liste({{F_VDC, 3, 490.0f, 400}, {F_VDC, 1, 4.9f, 400}});
    rt_set_popup_responder([this, scenario](const PopupRequest& r) {
        const bool confirmation = r.kind == PopupRequest::Generic && r.buttons[0] == T(msg_cal_sortie_en_marche);
        // The technician has not answered yet: the dialog is on the screen.
        if (scenario == "confirmation" && confirmation && calib_phase_ajustage()) {
            annoncer_modale("confirmation");
            return rt_popup_qt(r);
        }
        if (scenario == "cancel" && r.text == T(msg_verif2_abandon)) {
            annoncer_modale("cancel");
            return rt_popup_qt(r);
        }
        PopupAnswer a = repondre(r);
        // The reports, and so the run's files, in the folder the parent reads.
        if (r.kind == PopupRequest::FileSelect && !a.path.empty())
            a.path = env("QX_ENFANT_DOSSIER") + "/" + QFileInfo(QString::fromStdString(a.path)).fileName().toStdString();
        return a;
    });
    demarrer(cf_menu_verifajust);
    if (scenario == "loop") {
        // The first point shown, its reading loop run by the event loop.
        ASSERT_TRUE(rt_installed_idle_callback());
        std::printf("ready loop\n");
        std::fflush(stdout);
        RunUserInterface();
        FAIL() << "the event loop ended without a signal";
    }
    verifier_phase();
    confirmer_constat();
    ASSERT_TRUE(MODE == 2 && SOUS_MODE == 0) << "the adjustment phase";
    ajuster_phase();
    ASSERT_EQ(SOUS_MODE, 4) << "the second verification";
    boucles(2);
    bouton(P_CALIB_ABANDON);
    FAIL() << "no signal came while the dialog was up";
}

// ---------------------------------------------------------------- the parent

namespace {

struct CasFenetre {
    const char* scenario;
    int signal;
    const char* nom;
    bool mots_remis;      // an adjustment under way: the saved words back in the meter
    bool ajustage_fini;   // the adjustment over: its words stay
};

}  // namespace

class FenetreSignal : public SuiteSimulateur, public ::testing::WithParamInterface<CasFenetre> {
protected:
    void SetUp() override {
        if (s_device.empty()) GTEST_SKIP() << "no pseudo-terminal on this system";
        ASSERT_TRUE(d.isValid());
        sim_reset();
        sim_set_pacing(false);
        SimFlags f = sim_state().flags;
        f.resol = true;
        sim_set_flags(f);
        sim_set_range_error(SIM_R_5V, 1.02, 0.0);
        sim_set_range_error(SIM_R_500V, 1.02, 0.0);
        ASSERT_EQ(sim_control_listen(0, &controle), 0);
        commutateur = d.filePath("switch").toStdString();
        ASSERT_EQ(::mkfifo(commutateur.c_str(), 0600), 0);
        // Open both ways: the child's open does not wait, nor does this one.
        fd = ::open(commutateur.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        main = std::thread([this] {
            std::string tampon;
            while (!fin) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                char b[64];
                const ssize_t n = ::read(fd, b, sizeof b);
                if (n <= 0) continue;
                tampon.append(b, static_cast<size_t>(n));
                for (size_t at; (at = tampon.find('\n')) != std::string::npos; tampon.erase(0, at + 1))
                    sim_set_switch(std::atoi(tampon.substr(0, at).c_str()));
            }
        });
    }
    void TearDown() override {
        if (IsSkipped()) return;
        fin = true;
        if (main.joinable()) main.join();
        if (fd >= 0) ::close(fd);
        sim_control_stop();
    }

    QTemporaryDir d;
    int controle = 0;
    std::string commutateur;
    int fd = -1;
    std::atomic<bool> fin{false};
    std::thread main;
};

TEST_P(FenetreSignal, EndsTheRunAsCancelWouldWithTheMeterAsTheRecordSays) {
    const CasFenetre& c = GetParam();
    Calsim cal(controle, 0.0);
    ASSERT_GT(cal.port(), 0);
    const QString dossier = d.filePath("runs");
    ASSERT_TRUE(QDir().mkpath(dossier));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/qx_torv2.uir"), dossier + "/qx_torv2.uir"));
    const QString base = "sqlite:" + d.filePath("records.sqlite");
    std::map<int, std::string> avant;
    for (int a = 0; a < 64; ++a) avant[a] = sim_eeprom_text(a);

    QProcess enfant;
    QProcessEnvironment e = environnement_hors_ecran();
    e.insert("QX_ENFANT_SCENARIO", c.scenario);
    e.insert("QX_ENFANT_DOSSIER", dossier);
    e.insert("QX_ENFANT_COM1", QString::fromStdString(s_device));
    e.insert("QX_ENFANT_CALIBRATEUR", cal.uri());
    e.insert("QX_ENFANT_COMMUTATEUR", QString::fromStdString(commutateur));
    e.insert("QX_ENFANT_BASE", base);
    // What the child leaves of its own (it ends without its destructors) goes with this test's folder.
    e.insert("TMPDIR", d.path());
    enfant.setProcessEnvironment(e);
    enfant.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=FenetreEnfant.Scenario"});
    QString sortie;
    ASSERT_TRUE(attendre_texte(enfant, QString("ready ") + c.scenario, &sortie, 120000)) << sortie.toStdString();
    // The child is in the dialog's (or the event loop's) hands: a reading or two first.
    QThread::msleep(c.scenario == std::string("loop") ? 2500 : 300);
    ::kill(static_cast<pid_t>(enfant.processId()), c.signal);
    const bool fini = enfant.waitForFinished(120000);
    sortie += QString::fromUtf8(enfant.readAllStandardOutput());
    const std::string erreurs = enfant.readAllStandardError().toStdString();
    if (!fini) enfant.kill();
    ASSERT_TRUE(fini) << sortie.toStdString() << erreurs;
    EXPECT_EQ(enfant.exitStatus(), QProcess::NormalExit) << erreurs;
    EXPECT_EQ(enfant.exitCode(), 128 + c.signal) << sortie.toStdString() << erreurs;
    EXPECT_NE(erreurs.find("the calibrator is in standby"), std::string::npos) << erreurs;

    // The calibrator: standby last, and it says so.
    const QStringList cmd = cal.commandes_sortie();
    ASSERT_FALSE(cmd.isEmpty());
    EXPECT_GT(cmd.lastIndexOf("STBY"), cmd.lastIndexOf("OPER")) << cal.journal().toStdString();
    EXPECT_TRUE(cal.etat().startsWith("standby"));

    // The record, and the meter's words as it says.
    const QStringList json = QDir(dossier).entryList({"*.json"}, QDir::Files);
    ASSERT_EQ(json.size(), 1) << erreurs;
    const QJsonObject r = lire_json(QDir(dossier).filePath(json[0]));
    EXPECT_EQ(r["outcome"].toString(), QString("interrupted: %1").arg(c.nom));
    EXPECT_EQ(schema_releves_dossier(dossier), "");
    std::map<int, std::string> attendu = avant;
    for (const QJsonValue& v : r["words_written"].toArray())
        attendu[v.toObject()["address"].toInt()] = v.toObject()["word"].toString().toStdString();
    std::map<int, std::string> metre;
    for (int a = 0; a < 64; ++a) metre[a] = sim_eeprom_text(a);
    EXPECT_EQ(metre, attendu) << "every word the meter holds is one the record says";
    if (c.mots_remis) {
        const QStringList copies = QDir(dossier).entryList({"*.eeprom"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        QFile f(QDir(dossier).filePath(copies[0]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const torv2_mots copie = torv2_sauvegarde_lit(f.readAll().toStdString()).mots;
        ASSERT_EQ(copie.size(), 44u);
        for (const auto& [a, mot] : copie) EXPECT_EQ(metre[a], mot) << "word " << a << " back as saved";
        EXPECT_NE(r["words_written"].toArray().size(), 44) << "the adjustment had written words";
    }
    if (c.ajustage_fini) {
        ASSERT_TRUE(r["adjustment"].isObject());
        bool ajuste = false;
        for (const QJsonValue& l : r["adjustment"].toObject()["rows"].toArray())
            ajuste = ajuste || l.toObject()["result"].toString() == "adjusted";
        EXPECT_TRUE(ajuste);
        EXPECT_NE(metre, avant) << "the adjusted words stay in the meter";
    }
    if (c.scenario == std::string("loop")) {
        EXPECT_EQ(metre, avant) << "nothing written in a verification";
        ASSERT_EQ(r["verifications"].toArray().size(), 1);
        EXPECT_FALSE(r["verifications"][0].toObject()["completed"].toBool());
    }
    EXPECT_EQ(passages_de(QStringLiteral(QX_BIN_DIR "/qxtorv2-records"), base, r["run_id"].toString()), 1);
    EXPECT_TRUE(QDir(dossier + "/runs-open").entryList({"*.journal"}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Moments, FenetreSignal,
    ::testing::Values(CasFenetre{"confirmation", SIGTERM, "SIGTERM", true, false},
                      CasFenetre{"loop", SIGINT, "SIGINT", false, false},
                      CasFenetre{"cancel", SIGHUP, "SIGHUP", false, true}),
    [](const ::testing::TestParamInfo<CasFenetre>& i) { return std::string(i.param.scenario); });
