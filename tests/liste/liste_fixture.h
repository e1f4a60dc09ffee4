// Shared set-up of the measurement point list tests: the program's panels,
// a scripted popup responder, a scratch directory, and lists emptied
// before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calib/liste.h"
#include "common/programme.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "runtime/rt_widgets.h"
#include "shell/aide.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"

// The four stored fields of a point, compared bit for bit (a value that is
// not a number must still compare).
struct Pt {
    int32_t fonction;
    int32_t gamme;
    float valeur;
    int32_t frequence;
    bool operator==(const Pt& o) const {
        return fonction == o.fonction && gamme == o.gamme &&
               std::memcmp(&valeur, &o.valeur, sizeof valeur) == 0 && frequence == o.frequence;
    }
};
inline std::ostream& operator<<(std::ostream& os, const Pt& p) {
    return os << "{" << p.fonction << ", " << p.gamme << ", " << p.valeur << ", " << p.frequence
              << "}";
}

inline std::vector<Pt> points(const pt_mesure* liste) {
    std::vector<Pt> v;
    for (; liste; liste = liste->suivant)
        v.push_back({liste->fonction, liste->gamme, liste->valeur, liste->frequence});
    return v;
}

inline std::vector<Pt> points(const std::vector<enregistrement_mes>& e) {
    std::vector<Pt> v;
    for (const auto& r : e) v.push_back({r.fonction, r.gamme, r.valeur, r.frequence});
    return v;
}

// The 16 bytes of a record as a program without the Windows quirk writes them.
inline std::string enregistrement(int32_t f, int32_t g, float v, int32_t fr) {
    std::string s(16, '\0');
    std::memcpy(&s[0], &f, 4);
    std::memcpy(&s[4], &g, 4);
    std::memcpy(&s[8], &v, 4);
    std::memcpy(&s[12], &fr, 4);
    return s;
}

inline std::string lire_octets(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void ecrire_octets(const std::string& chemin, const std::string& octets) {
    std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
    f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

class Liste : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        rt_set_project_dir(QX_BIN_DIR);
        ASSERT_EQ(charger_panneaux_programme(), 0) << "panels not loaded from " << QX_BIN_DIR;
        panel_ = tab_fenetre[P_INPUT_2];
        ASSERT_GT(panel_, 0);
        calib_langue = 1;
        calib_flag_aide = 0;
        calib_repertoire_etalon[0] = '\0';
        calib_old_repertoire_etalon[0] = '\0';
        verif_fichier_liste[0] = '\0';
        liste_init_demarrage();
        rt_set_popup_responder([this](const PopupRequest& r) {
            vus_.push_back(r);
            PopupAnswer a;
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
        // Closes an editor left open, which releases its editing record.
        if (panel_ > 0 && rt_panel_visible(panel_)) presser(P_INPUT_2_ABANDON);
        rt_set_popup_responder({});
        rt_set_ecriture_defaillante(-1);
        verif_liste_set_allocation_defaillante(-1);
        liste_init_demarrage();
        liberer_panneaux_programme();
        calib_repertoire_etalon[0] = '\0';
        calib_old_repertoire_etalon[0] = '\0';
        verif_fichier_liste[0] = '\0';
    }

    // ---------------------------------------------------------- scripted popups
    void fichier(const std::string& chemin, int resultat = VAL_EXISTING_FILE_SELECTED) {
        PopupAnswer a;
        a.button = resultat;
        a.path = chemin;
        reponses_.push_back(a);
    }
    int nb(PopupRequest::Kind k) const {
        int n = 0;
        for (const auto& r : vus_) n += r.kind == k;
        return n;
    }
    std::vector<PopupRequest> messages() const {
        std::vector<PopupRequest> m;
        for (const auto& r : vus_)
            if (r.kind != PopupRequest::FileSelect) m.push_back(r);
        return m;
    }
    // True when exactly one message was shown and it is error `entree`.
    bool seule_erreur(int entree) const {
        const auto m = messages();
        return m.size() == 1 && m[0].title == "Error!" &&
               m[0].text == calib_mess_err[4 * entree + 1];
    }

    std::string chemin(const char* nom) const { return dir_.path().toStdString() + "/" + nom; }
    std::string repertoire() const { return dir_.path().toStdString(); }

    // ---------------------------------------------------------- the operator
    void ouvrir_editeur() { cf_menu_pts_mesure(0, 0, nullptr, 0); }
    void presser(int bouton) { rt_send_event(panel_, bouton, EVENT_COMMIT); }
    void fonction(int f) {
        ASSERT_EQ(SetCtrlVal(panel_, P_INPUT_2_FONCTION, f), 0) << "function " << f;
        rt_send_event(panel_, P_INPUT_2_FONCTION, EVENT_VAL_CHANGED);
    }
    void gamme(int g) {
        ASSERT_EQ(SetCtrlVal(panel_, P_INPUT_2_GAMME, g), 0) << "range " << g;
        rt_send_event(panel_, P_INPUT_2_GAMME, EVENT_VAL_CHANGED);
    }
    void valeur(double v) {
        SetCtrlVal(panel_, P_INPUT_2_VALEUR, v);
        rt_send_event(panel_, P_INPUT_2_VALEUR, EVENT_VAL_CHANGED);
    }
    void frequence(int f) {
        SetCtrlVal(panel_, P_INPUT_2_FREQUENCE, f);
        rt_send_event(panel_, P_INPUT_2_FREQUENCE, EVENT_VAL_CHANGED);
    }
    void ligne(int index) {
        ASSERT_EQ(SetCtrlIndex(panel_, P_INPUT_2_LISTE, index), 0) << "line " << index;
        rt_send_event(panel_, P_INPUT_2_LISTE, EVENT_VAL_CHANGED);
    }
    // Function, range, value and frequency typed.
    void saisir(int f, int g, double v, int fr = -1) {
        fonction(f);
        gamme(g);
        valeur(v);
        if (fr >= 0) frequence(fr);
    }
    // The same, then Paste.
    void coller(int f, int g, double v, int fr = -1) {
        saisir(f, g, v, fr);
        presser(P_INPUT_2_COLLER);
    }

    // ---------------------------------------------------------- what is shown
    int grise(int id) const {
        int v = -1;
        GetCtrlAttribute(panel_, id, ATTR_DIMMED, &v);
        return v;
    }
    // A numeric field shows a value out of its limits in red.
    bool rouge(int id) const {
        auto* n = qobject_cast<QxNumeric*>(static_cast<QWidget*>(rt_control_widget(panel_, id)));
        return n && n->palette().color(QPalette::Text) == QColor(200, 0, 0);
    }
    int entier(int id) const {
        int v = -1;
        GetCtrlVal(panel_, id, &v);
        return v;
    }
    double reel(int id) const {
        double v = -1;
        GetCtrlVal(panel_, id, &v);
        return v;
    }
    int selection() const {
        int i = -2;
        GetCtrlIndex(panel_, P_INPUT_2_LISTE, &i);
        return i;
    }
    std::vector<std::string> lignes() const {
        int n = 0;
        GetNumListItems(panel_, P_INPUT_2_LISTE, &n);
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) {
            std::string s;
            GetLabelFromIndex(panel_, P_INPUT_2_LISTE, i, &s);
            v.push_back(s);
        }
        return v;
    }
    std::vector<std::string> chaines() const {
        std::vector<std::string> v;
        for (const pt_mesure* p = liste_courante; p; p = p->suivant) v.push_back(p->chaine);
        return v;
    }
    Pt edition() const {
        const pt_mesure* e = pt_mesure_courante;
        return e ? Pt{e->fonction, e->gamme, e->valeur, e->frequence} : Pt{-1, -1, 0, -1};
    }

    QTemporaryDir dir_;
    int panel_ = 0;
    std::vector<PopupRequest> vus_;
    std::deque<PopupAnswer> reponses_;
};
