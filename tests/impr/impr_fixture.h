// Shared set-up of the report and printing tests: a program directory of
// its own with the real panels, a fixed date, the procedure information of
// one bench, a recording printer and a scripted popup responder. The point
// table, the list, the problem list and the verdict are put back after
// each test.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "calib/calib.h"
#include "calib/constat.h"
#include "calib/liste.h"
#include "common/programme.h"
#include "reports/impr.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/aide.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

// One print job as the printer received it, with the wait panel of that moment.
struct Travail {
    std::string texte;
    std::string attente;
    bool attente_visible = false;
};

class Impression : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/qx_torv2.uir"),
                                dir_.path() + "/qx_torv2.uir"));
        rt_set_project_dir(repertoire());
        ASSERT_EQ(charger_panneaux_programme(), 0);
        rt_set_fixed_datetime("2025-07-14 09:30:00");

        table_ = std::vector<point_etalon>(calib_etalon, calib_etalon + NB_POINTS_ETALON);
        langue_ = calib_langue;
        benchtop_ = torv2_benchtop;
        modele_ = torv2_point;
        calib_langue = 1;
        torv2_benchtop = 0;
        torv2_point = 1;
        MODE = 0;
        SOUS_MODE = 0;
        repare = 0;
        provenance_cf_menu_imprimer = 0;
        calib_flag_aide = 0;
        std::copy(jugement_0, jugement_0 + NB_JUGEMENTS, jugement);
        message_autre[0] = '\0';
        CopyString(calib_repertoire_pv, repertoire().c_str());
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].ajuste = 0;
        remplir_informations();

        rt_set_popup_responder([this](const PopupRequest& r) {
            popups_.push_back(r);
            if (pendant_popup_) pendant_popup_(r);
            PopupAnswer a;
            if (!reponses_.empty()) {
                a = reponses_.front();
                reponses_.pop_front();
                return a;
            }
            a.button = r.kind == PopupRequest::FileSelect ? VAL_NO_FILE_SELECTED
                       : r.kind == PopupRequest::Generic  ? r.escapeButton
                                                          : 1;
            return a;
        });
        rt_set_print_hook([this](const std::string&, const std::string& texte) {
            Travail t{texte, {}, rt_panel_visible(tab_fenetre[P_ATTENTE])};
            GetCtrlVal(tab_fenetre[P_ATTENTE], P_ATTENTE_MESSAGE, &t.attente);
            travaux_.push_back(t);
            return resultat_impression_;
        });
    }

    void TearDown() override {
        rt_set_print_hook({});
        rt_set_popup_responder({});
        rt_set_fixed_datetime("");
        rt_set_ecriture_defaillante(-1);
        liberer_liste();
        calib_pb_libere();
        std::copy(table_.begin(), table_.end(), calib_etalon);
        calib_langue = langue_;
        torv2_benchtop = benchtop_;
        torv2_point = modele_;
        MODE = 0;
        SOUS_MODE = 0;
        repare = 0;
        provenance_cf_menu_imprimer = 0;
        calib_flag_aide = 0;
        calib_repertoire_pv[0] = '\0';
        liberer_panneaux_programme();
        rt_set_project_dir("");
    }

    static void remplir_informations() {
        CopyString(calib_ste_calib, "Labo Metrologie Est");
        CopyString(calib_ville, "Nancy");
        CopyString(calib_service, "Electricite");
        CopyString(calib_operateur, "H\xE9l\xE8ne Roux");
        CopyString(calib_ste_client, "Atelier Martin");
        CopyString(calib_num_dossier, "D-2025-117");
        CopyString(calib_num_multimetre, "TV2-004512");
        CopyString(calib_periodicite, "12 months");
        CopyString(calib_temperature, "23 \xB0" "C");
        CopyString(calib_humidite, "45 %");
        CopyString(calib_calibrateur1, "Fluke 5520A");
        CopyString(calib_calib1_num, "5520-881");
        CopyString(calib_calib1_valid, "03-02-2025");
        CopyString(calib_calib1_interval, "1 year");
        CopyString(calib_calibrateur2, "Keithley 2002");
        CopyString(calib_calib2_num, "K2002-17");
        CopyString(calib_calib2_valid, "11-12-2024");
        CopyString(calib_calib2_interval, "1 year");
        for (char* champ : {calib_calibrateur3, calib_calib3_num, calib_calib3_valid,
                            calib_calib3_interval})
            champ[0] = '\0';
        CopyString(calib_commentaire, "Fuse 2 replaced before adjustment.");
    }

    // Appends a point to liste_courante.
    static void point(int fonction, int gamme, float valeur, int frequence, float mesure,
                      int mesuree, float limite_min = 0, float limite_max = 0) {
        auto* p = new pt_mesure{};
        p->fonction = fonction;
        p->gamme = gamme;
        p->valeur = valeur;
        p->frequence = frequence;
        p->mesure = mesure;
        p->mesuree = mesuree;
        p->limite_min = limite_min;
        p->limite_max = limite_max;
        pt_mesure** fin = &liste_courante;
        while (*fin) fin = &(*fin)->suivant;
        *fin = p;
    }
    static void liberer_liste() {
        while (liste_courante) {
            pt_mesure* suivant = liste_courante->suivant;
            delete liste_courante;
            liste_courante = suivant;
        }
        pt_mesure_courante = nullptr;
    }

    std::string repertoire() const { return dir_.path().toStdString(); }
    std::string chemin(const char* nom) const { return repertoire() + "/" + nom; }

    static std::string lire(const std::string& chemin) {
        std::string octets;
        EXPECT_TRUE(rt_lire_fichier(chemin, &octets)) << chemin;
        return octets;
    }
    static void ecrire(const std::string& chemin, const std::string& octets) {
        ASSERT_EQ(rt_ecrire_fichier(chemin, octets, RT_ECRITURE_BINAIRE), 0) << chemin;
    }
    // Expected file, written by hand from the layout.
    static std::string attendu(const char* nom) {
        return lire(std::string(QX_SOURCE_DIR "/tests/impr/attendu/") + nom);
    }
    // A report text as a text stream writes it on this system.
    static std::string en_fichier(std::string texte) {
#ifdef _WIN32
        for (size_t i = texte.find('\n'); i != std::string::npos; i = texte.find('\n', i + 2))
            texte.replace(i, 1, "\r\n");
#endif
        return texte;
    }

    void reponse(int bouton) {
        PopupAnswer a;
        a.button = bouton;
        reponses_.push_back(a);
    }
    void fichier_choisi(const std::string& chemin) {
        PopupAnswer a;
        a.button = rt_file_exists(chemin) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
        a.path = chemin;
        reponses_.push_back(a);
    }
    int nb_popups(PopupRequest::Kind k) const {
        return static_cast<int>(std::count_if(popups_.begin(), popups_.end(),
                                              [k](const PopupRequest& r) { return r.kind == k; }));
    }
    std::vector<std::string> textes_imprimes() const {
        std::vector<std::string> v;
        for (const Travail& t : travaux_) v.push_back(t.texte);
        return v;
    }

    QTemporaryDir dir_;
    std::vector<PopupRequest> popups_;
    std::deque<PopupAnswer> reponses_;
    std::function<void(const PopupRequest&)> pendant_popup_;
    std::vector<Travail> travaux_;
    int resultat_impression_ = 0;

private:
    std::vector<point_etalon> table_;
    short langue_ = 1;
    int benchtop_ = 0;
    int modele_ = 0;
};
