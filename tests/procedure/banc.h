// A whole procedure as a technician runs it: the program's panels, the
// simulated meter behind a pseudo-terminal (COM1) with the simulated
// bench applying each point's standard and turning the switch, the fake
// clock, a recording printer, and a popup responder that answers as the
// technician would (the default button, report files named in a folder of
// the test).
#pragma once

#include <gtest/gtest.h>

#include "common/points_liste.h"
#include "common/suite_simulateur.h"
#include "calib/calib.h"
#include "calib/calibrateur.h"
#include "calib/constat.h"
#include "calib/convert.h"
#include "calib/etalon.h"
#include "calib/liaison.h"
#include "calib/liste.h"
#include "calib/releve.h"
#include "calib/modif.h"
#include "common/programme.h"
#include "common/schema_releve.h"
#include "reports/impr.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/aide.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "sim/banc_simule.h"
#include "sim/sim_meter.h"
#include "torv2/torv2.h"
#include "torv2/torv2_sauvegarde.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

class Banc : public SuiteSimulateur {
protected:
    // The current list, made of these points.
    static void liste(const std::vector<PointListe>& points) {
        verif_liste_liberer(&liste_courante);
        liste_courante = chaine_de_points(points, true);
    }

    // In a verification phase: Next where the panel waits for it (a pause,
    // a message, the end) or where the point has nothing to save (Save
    // waits for the point's first reading, and stays off on a point the
    // meter lacks). True when Next was pressed.
    static bool suite_sans_enregistrer() {
        if (action_suite != 1 && flag_traitement != 0) {
            if (grise(P_CALIB_ACTION) == 1) boucles(1);
            if (grise(P_CALIB_ACTION) != 1) return false;
        }
        bouton(P_CALIB_SUITE);
        return true;
    }

    void SetUp() override {
        if (s_device.empty()) GTEST_SKIP() << "no pseudo-terminal on this system";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/qx_torv2.uir"), dir.path() + "/qx_torv2.uir"));
        // The calibrators' accuracy tables beside the program, as installed.
        QDir(dir.path()).mkpath(QStringLiteral("accuracy"));
        for (const QString& t : QDir(QStringLiteral(QX_BIN_DIR "/accuracy")).entryList({"*.acc"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/accuracy/") + t, dir.path() + "/accuracy/" + t));
        rt_set_project_dir(repertoire());
        sim_reset();
        sim_set_pacing(false);
        // Readings of an adjustment with the meter's five digits.
        SimFlags f = sim_state().flags;
        f.resol = true;
        sim_set_flags(f);
        rt_set_com_device(1, s_device);
        rt_set_wait_scale(0.1);
        rt_set_fixed_datetime("2025-07-14 09:30:00");
        ASSERT_EQ(charger_panneaux_programme(), 0);
        calib_calibrateur_installer(&calibrateur_simule);
        table = std::vector<point_etalon>(calib_etalon, calib_etalon + NB_POINTS_ETALON);
        calib_langue = 1;
        calib_port = 1;
        calib_flag_aide = 0;
        calib_seuil = 70;
        calib_flag_pv = 1;
        flag_rapport_verif = 1;
        flag_constat_verif = 1;
        CopyString(calib_repertoire_pv, repertoire().c_str());
        CopyString(calib_num_multimetre, "SN-4711");
        message_autre[0] = '\0';
        calib_texte_erreur_fatale[0] = '\0';
        releve_fichier[0] = '\0';
        popups.clear();
        impressions.clear();
        rt_set_print_hook([this](const std::string&, const std::string& texte) {
            impressions.push_back(texte);
            return 0;
        });
        rt_set_popup_responder([this](const PopupRequest& r) { return repondre(r); });
    }

    void TearDown() override {
        if (IsSkipped()) return;
        EXPECT_EQ(schema_releves_dossier(dir.path(), hors_schema), "") << "run records against docs/run-record.schema.json";
        InstallMainCallback(nullptr, nullptr, 0);
        if (torv2_port != 0) torv2_close();
        calib_calibrateur_installer(nullptr);
        rt_set_popup_responder(nullptr);
        rt_set_print_hook(nullptr);
        rt_set_fixed_datetime("");
        rt_set_wait_scale(0.02);
        sim_set_fault(SIM_FAULT_NONE);
        sim_set_cable(true);
        verif_liste_liberer(&liste_courante);
        pt_mesure_courante = nullptr;
        calib_pb_libere();
        liberer_panneaux_programme();
        std::copy(table.begin(), table.end(), calib_etalon);
        MODE = SOUS_MODE = 0;
        repare = repare_provisoire = 0;
    }

    std::string repertoire() const { return QFile::encodeName(dir.path()).toStdString(); }
    std::string chemin(const std::string& nom) const { return repertoire() + "/" + nom; }

    // ------------------------------------------------------------ popups
    // Answers by text (first match), else: files named after their type in
    // the test's folder, questions with their default button.
    PopupAnswer repondre(const PopupRequest& r) {
        popups.push_back(r);
        PopupAnswer a;
        for (auto it = reponses.begin(); it != reponses.end(); ++it) {
            if (r.text.find(it->first) == std::string::npos && r.title.find(it->first) != 0) continue;
            a.button = it->second;
            return a;
        }
        if (r.kind == PopupRequest::FileSelect) {
            auto nom = fichiers.find(r.fileSpec);
            if (nom == fichiers.end() || nom->second.empty()) {
                a.button = VAL_NO_FILE_SELECTED;
                return a;
            }
            // A second report of the same kind gets a name of its own.
            std::string n = nom->second;
            const int k = ++nb_fichiers[r.fileSpec];
            if (k > 1) n.insert(n.find('.'), std::to_string(k));
            a.button = VAL_NEW_FILE_SELECTED;
            a.path = chemin(n);
            return a;
        }
        a.button = r.kind == PopupRequest::Generic ? r.enterButton : 1;
        return a;
    }
    bool vu(message_groupe g) const {
        for (const PopupRequest& p : popups)
            if (p.text == T(g)) return true;
        return false;
    }
    bool vu_texte(const std::string& t) const {
        for (const PopupRequest& p : popups)
            if (p.text.find(t) != std::string::npos) return true;
        return false;
    }

    // ------------------------------------------------------------ the panel
    static int calib() { return tab_fenetre[P_CALIB]; }
    static int grise(int control) {
        int v = -1;
        GetCtrlAttribute(calib(), control, ATTR_DIMMED, &v);
        return v;
    }
    static int couleur_lecture() {
        int v = -1;
        GetCtrlAttribute(calib(), P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, &v);
        return v;
    }
    static std::string texte(int panel, int control) {
        std::string t;
        GetCtrlVal(panel, control, &t);
        return t;
    }
    static bool procedure_ouverte() {
        return rt_panel_visible(calib()) || rt_panel_visible(tab_fenetre[P_CONSTAT]);
    }
    static int cliquer(int panel, int control) { return rt_send_event(panel, control, EVENT_COMMIT); }
    static int bouton(int control) { return cliquer(calib(), control); }
    // Idle events, as the event loop gives them once a second.
    static void boucles(int n) {
        for (int i = 0; i < n && rt_installed_idle_callback(); ++i) rt_step_idle();
    }

    // The main window on screen and active, so that the keyboard's focus
    // can be looked at (and keys sent where a technician would).
    static void fenetre_active() {
        DisplayPanel(tab_fenetre[P_PRINCIPAL]);
        auto* principal = static_cast<QWidget*>(rt_panel_widget(tab_fenetre[P_PRINCIPAL]));
        principal->activateWindow();
        QApplication::setActiveWindow(principal);
    }

    // ------------------------------------------------------------ procedures
    void demarrer(void (*menu)(int, int, void*, int)) {
        menu(0, 0, nullptr, 0);
        ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_INFOS])) << "information panel";
        cliquer(tab_fenetre[P_INFOS], P_INFOS_OK);
    }

    // An adjustment phase as the technician works it: waits for the reading,
    // Adjustment, a few readings after it, Next; Next through the pauses and
    // the end. Stops when the phase hands over or the procedure ends.
    void ajuster_phase() {
        for (int garde = 0; garde < 400 && procedure_ouverte() && calib_phase_ajustage(); ++garde) {
            if (suite_action == 1 || flag_traitement == 0 || calib_indice >= NB_POINTS_AJUSTAGE) {
                bouton(P_CALIB_SUITE);
                continue;
            }
            if (calib_indice == LIGNE_RMS) {
                bouton(P_CALIB_ACTION);
                continue;
            }
            const int ligne = calib_indice;
            boucles(3);
            avant[ligne] = calib_etalon[ligne].mesure_avant;
            bouton(P_CALIB_ACTION);
            boucles(3);
            apres_texte[ligne] = torv2_smeasure;
            bouton(P_CALIB_SUITE);
        }
    }

    // Adjusts the points before row `ligne`, and stops with it shown.
    void ajuster_phase_jusqua(int ligne) {
        for (int garde = 0; garde < 200 && procedure_ouverte() && calib_indice < ligne; ++garde) {
            if (suite_action == 1 || flag_traitement == 0) {
                bouton(P_CALIB_SUITE);
                continue;
            }
            if (calib_indice == LIGNE_RMS) {
                bouton(P_CALIB_ACTION);
                continue;
            }
            boucles(2);
            bouton(P_CALIB_ACTION);
            boucles(1);
            bouton(P_CALIB_SUITE);
        }
        while (procedure_ouverte() && flag_traitement == 0) bouton(P_CALIB_SUITE);
        boucles(1);
    }

    // A verification phase: Save once the reading is steady, Next; Next
    // through the pauses and the line-test stages.
    void verifier_phase() {
        for (int garde = 0; garde < 600 && rt_panel_visible(calib()) && !calib_phase_ajustage(); ++garde) {
            if (suite_sans_enregistrer()) continue;
            boucles(calib_indice == LIGNE_TEST_LIGNE ? 2 : 3);
            bouton(P_CALIB_ACTION);
            boucles(2);
            bouton(P_CALIB_SUITE);
        }
    }

    // The built-in list, through the editor as the operator makes it.
    static void liste_par_defaut() {
        cf_menu_pts_mesure(0, 0, nullptr, 0);
        cliquer(tab_fenetre[P_INPUT_2], P_INPUT_2_DEFAUT);
        cliquer(tab_fenetre[P_INPUT_2], P_INPUT_2_OK);
    }

    // The statement panel confirmed as it stands.
    static void confirmer_constat() {
        if (rt_panel_visible(tab_fenetre[P_CONSTAT])) cliquer(tab_fenetre[P_CONSTAT], P_CONSTAT_OK);
    }

    // Points of the current list that are out of their band, for messages.
    static std::string hors_bande() {
        std::string s;
        for (pt_mesure* p = liste_courante; p; p = p->suivant)
            if (p->mesuree && p->fonction != F_TEST_LIGNE && (p->mesure < p->limite_min || p->mesure > p->limite_max))
                s += std::string(calib_etalon[t_correspond_c_v[p->fonction][p->gamme]].libelle) + " " +
                     std::to_string(p->valeur) + " -> " + std::to_string(p->mesure) + "; ";
        return s;
    }

    // A run record, read as JSON (empty when it does not parse).
    static QJsonObject json(const std::string& chemin) {
        std::string t;
        rt_lire_fichier(chemin, &t);
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(QByteArray(t.data(), static_cast<qsizetype>(t.size())), &e);
        EXPECT_EQ(e.error, QJsonParseError::NoError) << e.errorString().toStdString();
        return d.object();
    }

    static std::string lire(const std::string& chemin) {
        std::string t;
        rt_lire_fichier(chemin, &t);
        return t;
    }

    QTemporaryDir dir;
    // Files of the test's folder that stand for another program's records.
    QStringList hors_schema;
    std::vector<point_etalon> table;
    std::vector<PopupRequest> popups;
    std::vector<std::pair<std::string, int>> reponses;
    std::map<std::string, std::string> fichiers{{"*.dra", "ajustage.dra"}, {"*.drv", "mesures.drv"},
                                                {"*.dcv", "constat.dcv"}};
    std::map<std::string, int> nb_fichiers;
    std::vector<std::string> impressions;
    std::map<int, float> avant;
    std::map<int, std::string> apres_texte;
};

