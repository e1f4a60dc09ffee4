// The procedure panels of the program (real resource file) with the
// simulated meter on a pseudo-terminal (COM1), under the fake clock, every
// popup recorded and answered with its escape button ("Cancel" for the link
// popup, "No" for a question).
#pragma once

#include "common/points_liste.h"

#include <gtest/gtest.h>

#include "common/suite_simulateur.h"
#include "calib/registre.h"
#include "calib/calib.h"
#include "calib/convert.h"
#include "calib/etalon.h"
#include "calib/liaison.h"
#include "calib/liste.h"
#include "calib/modif.h"
#include "common/programme.h"
#include "reports/infos.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "sim/sim_meter.h"
#include "torv2/torv2.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A point of a measurement list: function, range, value, frequency.
class ControlesTest : public SuiteSimulateur {
protected:
    struct EtatLigne {
        int actif, actif_sauve;
        float etalon;
        unsigned char ajuste;
    };


    void SetUp() override {
        if (s_device.empty()) GTEST_SKIP() << "no pseudo-terminal on this system";
        sim_reset();
        sim_set_pacing(false);
        rt_set_com_device(1, s_device);
        rt_set_wait_scale(0.1);
        rt_set_project_dir(QX_BIN_DIR);
        // Files the procedures write (the copy of the meter's words) go to a folder of the test.
        ASSERT_TRUE(dossier.isValid());
        CopyString(calib_repertoire_pv, QFile::encodeName(dossier.path()).constData());
        ASSERT_EQ(charger_panneaux_programme(), 0) << "resource file not found in " << QX_BIN_DIR;
        // The main window shown and active, so that the focus can be seen.
        DisplayPanel(tab_fenetre[P_PRINCIPAL]);
        if (auto* w = static_cast<QWidget*>(rt_panel_widget(tab_fenetre[P_PRINCIPAL]))) {
            w->activateWindow();
            QCoreApplication::processEvents();
        }
        calib_langue = 1;
        calib_port = 1;
        calib_flag_aide = 0;
        popups.clear();
        rt_set_popup_responder([this](const PopupRequest& r) {
            popups.push_back(r);
            PopupAnswer a;
            a.button = r.escapeButton;
            return a;
        });
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i)
            lignes[i] = {calib_etalon[i].actif, calib_etalon[i].actif_sauve, calib_etalon[i].etalon,
                         calib_etalon[i].ajuste};
        MODE = 1;
        SOUS_MODE = 0;
        calib_indice = 0;
        calib_connexion = 0;
        connexion = 0;
        flag_traitement = 1;
        appuis_enregistrer = 0;
        modif_present = 0;
        calib_flag_modif_etalon = 0;
        calib_texte_erreur_fatale[0] = '\0';
        liste_courante = nullptr;
        pt_mesure_courante = nullptr;
    }

    void TearDown() override {
        if (IsSkipped()) return;
        // A run the test left open is not one for the program's next start.
        registre_journal_fermer();
        sans_pauses();
        if (torv2_port != 0) torv2_close();
        rt_set_popup_responder(nullptr);
        rt_set_wait_scale(0.02);
        sim_set_fault(SIM_FAULT_NONE);
        liberer_liste();
        liberer_panneaux_programme();
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
            calib_etalon[i].actif = lignes[i].actif;
            calib_etalon[i].actif_sauve = lignes[i].actif_sauve;
            calib_etalon[i].etalon = lignes[i].etalon;
            calib_etalon[i].ajuste = lignes[i].ajuste;
        }
        MODE = 0;
        SOUS_MODE = 0;
    }

    // ------------------------------------------------------------ meter
    void ouvrir() {
        ASSERT_EQ(torv2_init(1, 0, 0, 0), 0) << "torv2_err " << torv2_err;
        sim_clear_log();
        popups.clear();
    }
    static std::vector<std::string> commandes() {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return sim_log_commands();
    }
    static std::vector<std::string> sans_statut(const std::vector<std::string>& c) {
        std::vector<std::string> r;
        for (const std::string& x : c)
            if (x != "35") r.push_back(x);
        return r;
    }
    static int nb_statuts(const std::vector<std::string>& c) {
        int n = 0;
        for (const std::string& x : c) n += x == "35";
        return n;
    }

    // What happens at the meter while the program talks to it is done on
    // the interface thread at its pauses: every exchange begins with one
    // (the pause before each command), and the switch check repaints
    // between its status requests. An action run there with the commands
    // received so far acts before the next command is sent.
    void a_chaque_pause(std::function<void()> f) {
        if (!minuterie) {
            minuterie = std::make_unique<QTimer>();
            minuterie->setInterval(0);
            QObject::connect(minuterie.get(), &QTimer::timeout, [this] {
                for (const auto& a : actions) a();
            });
        }
        actions.push_back(std::move(f));
        minuterie->start();
    }
    void sans_pauses() {
        if (minuterie) minuterie->stop();
        actions.clear();
    }
    // The rotary switch as the operator turns it: position[k] for the
    // (k+1)-th command the meter receives, the last one from then on.
    void tourner(std::vector<int> positions) {
        ASSERT_FALSE(positions.empty());
        sim_set_switch(positions[0]);
        a_chaque_pause([positions] {
            const size_t n = std::min(sim_log_commands().size(), positions.size() - 1);
            if (sim_switch() != positions[n]) sim_set_switch(positions[n]);
        });
    }
    // From the (n+1)-th command on, the meter does not answer.
    void muet_apres(size_t n) {
        if (n == 0) {
            sim_set_fault(SIM_FAULT_NO_ANSWER);
            return;
        }
        a_chaque_pause([n] {
            if (sim_fault() == SIM_FAULT_NONE && sim_log_commands().size() >= n) sim_set_fault(SIM_FAULT_NO_ANSWER);
        });
    }

    // ------------------------------------------------------------ list
    void creer_liste(const std::vector<PointListe>& points) {
        liberer_liste();
        liste_courante = chaine_de_points(points, false);
        pt_mesure_courante = liste_courante;
    }
    static void liberer_liste() {
        while (liste_courante) {
            pt_mesure* s = liste_courante->suivant;
            delete liste_courante;
            liste_courante = s;
        }
        pt_mesure_courante = nullptr;
    }

    // ------------------------------------------------------------ panels
    static int calib() { return tab_fenetre[P_CALIB]; }
    static int grise(int panel, int control) {
        int v = -1;
        GetCtrlAttribute(panel, control, ATTR_DIMMED, &v);
        return v;
    }
    static int visible(int panel, int control) {
        int v = -1;
        GetCtrlAttribute(panel, control, ATTR_VISIBLE, &v);
        return v;
    }
    static int entier(int panel, int control) {
        int v = -1;
        GetCtrlVal(panel, control, &v);
        return v;
    }
    static std::string texte(int panel, int control) {
        std::string t;
        GetCtrlVal(panel, control, &t);
        return t;
    }
    static std::array<int, 4> douilles() {
        return {entier(calib(), P_CALIB_DOUILLE_1), entier(calib(), P_CALIB_DOUILLE_2),
                entier(calib(), P_CALIB_DOUILLE_3), entier(calib(), P_CALIB_DOUILLE_4)};
    }
    // The help entry now in the help text panel.
    static std::string aide_affichee() { return texte(tab_fenetre[P_AIDE_TEXTE], P_AIDE_TEXTE_MESSAGE); }
    static std::string aide(int entree) { return calib_msg_aide[4 * entree + calib_langue]; }
    static int menu_executer_grise() {
        int d = -1;
        GetMenuBarAttribute(GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]), MENU_EXECUTER, ATTR_DIMMED, &d);
        return d;
    }

    int nb_popups(const std::string& titre) const {
        int n = 0;
        for (const PopupRequest& p : popups) n += p.title == titre;
        return n;
    }

    QTemporaryDir dossier;
    std::vector<PopupRequest> popups;
    std::array<EtatLigne, NB_POINTS_AJUSTAGE> lignes{};
    std::unique_ptr<QTimer> minuterie;
    std::vector<std::function<void()>> actions;
};

