// Shared set-up of the adjustment points editor tests: the real P_INPUT
// panel, a scripted popup responder, a scratch directory, and the point
// table put back as it was after each test.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "calib/etalon.h"
#include "calib/table.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/messages.h"
#include "shell/aide.h"
#include "shell/fenetres.h"
#include "shell/reglages.h"

// Tests derived from EditeurEtalon run the real editor code against the global table calib_etalon.
// SetUp snapshots that table, loads the panels, resets the shared globals and installs a responder
// that answers popups from a queue. A test queues its answers first, then acts on the panel,
// because the responder takes an answer at the moment a popup asks for one. Results are read back
// from the table, the controls, the scratch files and the recorded requests. TearDown then removes
// the responder and restores the table.
struct EtatLigne {
    int actif, actif_sauve;
    float etalon, etalon_sauve;
};
using EtatTable = std::array<EtatLigne, NB_POINTS_AJUSTAGE>;

inline EtatTable etat_table() {
    EtatTable e{};
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i)
        e[i] = {calib_etalon[i].actif, calib_etalon[i].actif_sauve, calib_etalon[i].etalon,
                calib_etalon[i].etalon_sauve};
    return e;
}

// Restores the _sauve fields along with the working ones, so a backup made by one test cannot
// reach the next.
inline void poser_table(const EtatTable& e) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        calib_etalon[i].actif = e[i].actif;
        calib_etalon[i].actif_sauve = e[i].actif_sauve;
        calib_etalon[i].etalon = e[i].etalon;
        calib_etalon[i].etalon_sauve = e[i].etalon_sauve;
    }
}

inline std::vector<int> actifs() {
    std::vector<int> v;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) v.push_back(calib_etalon[i].actif);
    return v;
}

inline std::vector<float> etalons() {
    std::vector<float> v;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) v.push_back(calib_etalon[i].etalon);
    return v;
}

// Whole text of a file (text mode), empty when it cannot be read.
inline std::string lire_texte(const std::string& chemin) {
    // A file that cannot be opened and an empty file both give "", so a test that must tell them
    // apart needs another check.
    std::unique_ptr<std::FILE, RtFileCloser> f(rt_fopen(chemin, "r"));
    std::string s;
    if (!f) return s;
    char buf[1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) s.append(buf, n);
    return s;
}

inline void ecrire_texte(const std::string& chemin, const std::string& texte) {
    std::unique_ptr<std::FILE, RtFileCloser> f(rt_fopen(chemin, "w"));
    // A failed ASSERT returns from this helper, not from the calling test, which goes on.
    ASSERT_TRUE(f) << chemin;
    std::fputs(texte.c_str(), f.get());
}

class EditeurEtalon : public ::testing::Test {
protected:
    // The static is filled on the first call and never refreshed, so the first call must come
    // before a test changes the table.
    static EtatTable& initiale() {
        static EtatTable e = etat_table();
        return e;
    }

    void SetUp() override {
        // Called for its side effect: the first SetUp takes the snapshot here.
        initiale();
        ASSERT_TRUE(dir_.isValid());
        rt_set_project_dir(QX_BIN_DIR);
        etalon_register_callbacks();
        RegisterCtrlCallback("cf_button_aide_quitter", cf_button_aide_quitter);
        panel_ = LoadPanel(0, "qx_torv2.uir", P_INPUT);
        ASSERT_GT(panel_, 0) << "P_INPUT not loaded from " << QX_BIN_DIR;
        tab_fenetre[P_INPUT] = panel_;
        aide_ = LoadPanel(0, "qx_torv2.uir", P_AIDE_TEXTE);
        // The help panel is optional: a failed load is stored as 0 and does not stop the test.
        tab_fenetre[P_AIDE_TEXTE] = aide_ > 0 ? aide_ : 0;

        calib_langue = 1;
        calib_flag_aide = 0;
        calib_flag_modif_etalon = 0;
        calib_fichier_etalon[0] = '\0';
        calib_repertoire_etalon[0] = '\0';
        calib_old_repertoire_etalon[0] = '\0';

        // The lambda captures this, so it must be removed before the fixture is destroyed;
        // TearDown does that first.
        rt_set_popup_responder([this](const PopupRequest& r) {
            vus_.push_back(r);
            PopupAnswer a;
            // A popup without a scripted answer is treated as cancelled: no file chosen, or the
            // request's escape button.
            if (reponses_.empty()) {
                a.button = r.kind == PopupRequest::FileSelect ? VAL_NO_FILE_SELECTED : r.escapeButton;
                return a;
            }
            a = reponses_.front();
            reponses_.pop_front();
            return a;
        });
    }

    void TearDown() override {
        rt_set_popup_responder({});
        rt_reset_ui();
        tab_fenetre[P_INPUT] = 0;
        tab_fenetre[P_AIDE_TEXTE] = 0;
        poser_table(initiale());
        calib_flag_modif_etalon = 0;
        calib_flag_aide = 0;
        calib_fichier_etalon[0] = '\0';
        calib_repertoire_etalon[0] = '\0';
        calib_old_repertoire_etalon[0] = '\0';
    }

    // Scripted answers, in order.
    void bouton(int n) {
        PopupAnswer a;
        a.button = n;
        reponses_.push_back(a);
    }
    void fichier(const std::string& chemin, int resultat = VAL_EXISTING_FILE_SELECTED) {
        PopupAnswer a;
        a.button = resultat;
        a.path = chemin;
        reponses_.push_back(a);
    }
    void ok_message() { bouton(1); }

    std::string chemin(const char* nom) const {
        return dir_.path().toStdString() + "/" + nom;
    }
    std::string repertoire() const { return dir_.path().toStdString(); }

    // The operator clicks a toggle: it changes state, then its callback runs.
    void cliquer(int bascule) {
        // click() does nothing on a disabled button, so such a toggle keeps its state and runs no
        // callback.
        auto* b = static_cast<QAbstractButton*>(rt_control_widget(panel_, bascule));
        ASSERT_NE(b, nullptr) << "toggle " << bascule;
        b->click();
    }
    // The operator types a value into a field.
    void saisir(int champ, double v) {
        // The value is set before the events are sent, so a callback reading the field finds the
        // new one.
        SetCtrlVal(panel_, champ, v);
        rt_send_event(panel_, champ, EVENT_VAL_CHANGED);
        rt_send_event(panel_, champ, EVENT_COMMIT);
    }
    int bascule(int id) const {
        // The -1 remains if the call stores nothing, which keeps a failed read distinct from off
        // (0) and on (1).
        int v = -1;
        GetCtrlVal(panel_, id, &v);
        return v;
    }
    double valeur(int id) const {
        double v = -1;
        GetCtrlVal(panel_, id, &v);
        return v;
    }
    int grise(int id) const {
        int v = -1;
        GetCtrlAttribute(panel_, id, ATTR_DIMMED, &v);
        return v;
    }
    void presser(int bouton_id) { rt_send_event(panel_, bouton_id, EVENT_COMMIT); }
    void ouvrir_editeur() { cf_menu_etalon(0, 0, nullptr, 0); }

    int nb(PopupRequest::Kind k) const {
        int n = 0;
        for (const auto& r : vus_) n += r.kind == k;
        return n;
    }

    QTemporaryDir dir_;
    int panel_ = 0;
    int aide_ = 0;
    std::vector<PopupRequest> vus_;
    std::deque<PopupAnswer> reponses_;
};
