// The adjustment functions against the simulated meter on a pseudo-terminal
// (port COM1), under the fake clock, every popup recorded and answered
// ("Cancel" for the link popup). RmsTest also loads the program's panels in
// a program directory of its own, for the wait panel.
#pragma once

#include <gtest/gtest.h>

#include "common/suite_simulateur.h"
#include "calib/convert.h"
#include "calib/rms.h"
#include "calib/table.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "calib/liaison.h"
#include "common/programme.h"
#include "shell/messages.h"
#include "sim/sim_meter.h"
#include "torv2/torv2.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using Ecriture = std::pair<int, std::string>;  // address, word (upper-case hex)

class MeterTest : public SuiteSimulateur {
protected:

    void SetUp() override {
        if (s_device.empty()) GTEST_SKIP() << "no pseudo-terminal on this system";
        sim_reset();
        sim_set_pacing(false);
        haute_resolution();
        rt_set_com_device(1, s_device);
        rt_set_wait_scale(0.1);
        calib_langue = 1;
        popups.clear();
        rt_set_popup_responder([this](const PopupRequest& r) {
            popups.push_back(r);
            PopupAnswer a;
            a.button = 2;
            return a;
        });
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
            point_etalon& p = calib_etalon[i];
            p.mesure_avant = p.fenetre_min = p.fenetre_max = p.pente = 0.0f;
            std::strcpy(p.texte_coefficient, "");
        }
        residu_rms = 0.0f;
        pb_ajust = repare_provisoire = indice_pb_provisoire = 0;
        calib_texte_erreur_fatale[0] = '\0';
    }

    void TearDown() override {
        if (torv2_port != 0) torv2_close();
        rt_set_popup_responder(nullptr);
        rt_set_wait_scale(0.02);
        sim_set_fault(SIM_FAULT_NONE);
        sim_set_answer_delay(0.0);
    }

    // Adjustment readings are taken with the meter's five digits.
    static void haute_resolution() {
        SimFlags f = sim_state().flags;
        f.resol = true;
        sim_set_flags(f);
    }

    void ouvrir() {
        ASSERT_EQ(torv2_init(1, 0, 0, 0), 0) << "torv2_err " << torv2_err;
        sim_clear_log();
        popups.clear();
    }

    static std::vector<std::string> commandes() {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return sim_log_commands();
    }

    // EEPROM writes received since the log was last cleared, in order.
    static std::vector<Ecriture> ecritures() {
        std::vector<Ecriture> e;
        for (const std::string& c : commandes()) {
            if (c.size() != 8 || c.compare(0, 2, "00") != 0) continue;
            std::string mot;
            for (size_t i = 4; i < 8; ++i) mot += c[i] > '9' ? static_cast<char>('A' + (c[i] - ':')) : c[i];
            e.emplace_back((c[2] - '0') * 16 + (c[3] - '0'), mot);
        }
        return e;
    }

    // The next acknowledged command after the first n received ones goes
    // unacknowledged, as do all after it. The meter holds its answers back a
    // little until then, so that the fault is in place in time.
    static std::thread echec_apres(size_t n) {
        sim_clear_log();
        if (n == 0) {
            sim_set_fault(SIM_FAULT_NO_ACK);
            return std::thread([] {});
        }
        sim_set_answer_delay(0.02);
        return std::thread([n] {
            sim_wait_commands(n, 20.0);
            sim_set_fault(SIM_FAULT_NO_ACK);
            sim_set_answer_delay(0.0);
        });
    }

    int warnings() const {
        int n = 0;
        for (const PopupRequest& p : popups)
            if (p.text == T(msg_desactivation_pb) && p.title == T(msg_attention_titre)) ++n;
        return n;
    }

    std::vector<PopupRequest> popups;
};


// Writes of EEPROM word 35 (address "23" on the wire): one per code tried.
inline bool ecriture_mot35(const std::string& c) { return c.size() == 8 && c.compare(0, 4, "0023") == 0; }
inline size_t nb_ecritures_mot35(const std::vector<std::string>& c) {
    size_t n = 0;
    for (const std::string& x : c) n += ecriture_mot35(x);
    return n;
}

class RmsTest : public MeterTest {
protected:
    QTemporaryDir dir;

    // Actions run on the interface thread at each of its pauses: every
    // exchange with the meter begins with one, so an action sees the
    // commands received so far and acts before the next one is sent.
    std::unique_ptr<QTimer> minuterie;
    std::vector<std::function<void(const std::vector<std::string>&)>> actions;
    void a_chaque_pause(std::function<void(const std::vector<std::string>&)> f) {
        if (!minuterie) {
            minuterie = std::make_unique<QTimer>();
            minuterie->setInterval(0);
            QObject::connect(minuterie.get(), &QTimer::timeout, [this] {
                const std::vector<std::string> c = sim_log_commands();
                for (const auto& a : actions) a(c);
            });
        }
        actions.push_back(std::move(f));
        minuterie->start();
    }
    void sans_pauses() {
        if (minuterie) minuterie->stop();
        actions.clear();
    }

    // What the wait panel shows at each rotary-switch check of a reading:
    // noted at the first pause after the check's status request (the one
    // right after a code is written into word 35), before the reading goes on.
    struct Releve {
        size_t codes_ecrits;
        int pourcent;
        std::string message;
        bool visible;
    };
    std::vector<Releve> releves;
    void suivre_controles() {
        releves.clear();
        a_chaque_pause([this, note = size_t{0}](const std::vector<std::string>& c) mutable {
            const size_t n = c.size();
            if (n < 2 || n == note || c[n - 1] != "35" || !ecriture_mot35(c[n - 2])) return;
            note = n;
            Releve r{nb_ecritures_mot35(c), -1, "", attente_visible()};
            GetCtrlVal(tab_fenetre[P_ATTENTE], P_ATTENTE_POURCENT, &r.pourcent);
            GetCtrlVal(tab_fenetre[P_ATTENTE], P_ATTENTE_MESSAGE, &r.message);
            releves.push_back(r);
        });
    }

    void SetUp() override {
        MeterTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/qx_torv2.uir"), dir.path() + "/qx_torv2.uir"));
        QDir(dir.path()).mkpath("toolbar");
        for (const QString& f : QDir(QStringLiteral(QX_BIN_DIR "/toolbar")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(QX_BIN_DIR "/toolbar/") + f, dir.path() + "/toolbar/" + f);
        rt_set_project_dir(rt_chemin_de_qt(QDir::toNativeSeparators(dir.path())));
        ASSERT_EQ(charger_panneaux_programme(), 0);
        popups.clear();
        sim_set_switch(4);
        sim_apply(SIM_SHORT, 0.0);
        calib_indice = 8;
    }

    void TearDown() override {
        sans_pauses();
        MeterTest::TearDown();
        liberer_panneaux_programme();
    }

    // Codes written into word 35, in order.
    static std::vector<int> codes() {
        std::vector<int> c;
        for (const Ecriture& e : ecritures())
            if (e.first == 35) c.push_back(std::stoi(e.second, nullptr, 16));
        return c;
    }
    static std::vector<std::string> mots34() {
        std::vector<std::string> m;
        for (const Ecriture& e : ecritures())
            if (e.first == 34) m.push_back(e.second);
        return m;
    }
    int attente(int control) const {
        int v = -1;
        GetCtrlVal(tab_fenetre[P_ATTENTE], control, &v);
        return v;
    }
    bool attente_visible() const {
        int v = -1;
        GetPanelAttribute(tab_fenetre[P_ATTENTE], ATTR_VISIBLE, &v);
        return v != 0;
    }
};
