// Before a point is measured: the leads in the right terminals, the rotary
// switch in the right position; and the groups of P_CALIB controls that the
// procedure panels switch on and off together.
#include "calib/calib.h"
#include "calib/automatique.h"
#include "calib/calibrateur.h"

#include "calib/liaison.h"
#include "calib/liste.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_ui.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_banc.h"
#include "shell/messages_saisie.h"
#include "torv2/torv2.h"

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>

namespace {

int panel_calib() { return tab_fenetre[P_CALIB]; }

// ---------------------------------------------------------------- control groups

// The line test's three columns: frames, titles, indications.
constexpr int kLigneTest[] = {
    P_CALIB_NP_AVANT,       P_CALIB_NP_APRES,       P_CALIB_NP_IDEAL,
    P_CALIB_TL_TITRE_AVANT, P_CALIB_TL_TITRE_APRES, P_CALIB_TL_TITRE_IDEAL,
    P_CALIB_NOISE_AVANT,    P_CALIB_NOISE_APRES,    P_CALIB_NOISE_IDEAL,
    P_CALIB_PEAK_AVANT,     P_CALIB_PEAK_APRES,     P_CALIB_PEAK_IDEAL,
};
// The saved column of the line test.
constexpr int kLigneTestEnregistree[] = {
    P_CALIB_NP_APRES, P_CALIB_TL_TITRE_APRES, P_CALIB_NOISE_APRES, P_CALIB_PEAK_APRES,
};
// The measurement group, without the action button.
constexpr int kMesure[] = {
    P_CALIB_MESURE_AVANT, P_CALIB_MESURE_APRES, P_CALIB_JAUGE,
    P_CALIB_JAUGE_MIN,    P_CALIB_JAUGE_MAX,    P_CALIB_VALEUR_INJECTEE,
};

// Top of the action button: adjustment layout, verification layout, line test.
constexpr int HAUT_ACTION_AJUSTAGE = 115;
constexpr int HAUT_ACTION_VERIFICATION = 222;
constexpr int HAUT_ACTION_LIGNE_TEST = 122;

void griser(int control, int k) { SetCtrlAttribute(panel_calib(), control, ATTR_DIMMED, k); }
void griser(std::span<const int> controls, int k) {
    for (int c : controls) griser(c, k);
}
void griser(std::initializer_list<int> controls, int k) {
    griser(std::span<const int>(controls.begin(), controls.size()), k);
}
void montrer(int control, int visible) { SetCtrlAttribute(panel_calib(), control, ATTR_VISIBLE, visible); }
void montrer(std::span<const int> controls, int visible) {
    for (int c : controls) montrer(c, visible);
}
void montrer(std::initializer_list<int> controls, int visible) {
    montrer(std::span<const int>(controls.begin(), controls.size()), visible);
}

// ---------------------------------------------------------------- connection

struct connexion_def {
    int douilles[4];                // V/Ohm, COM, uA/mA, 10 A
    message_groupe ajustage;        // adjustment phase
    message_groupe premier_point;   // verification, first point of the list
    message_groupe autre_point;     // verification, the others
};

// By connection: 0 V/Ohm and COM, 1 uA/mA and COM, 2 10 A and COM, 3 inputs free.
const connexion_def kConnexions[] = {
    {{1, 1, 0, 0}, msg_connexion_volt1, msg_connexion_volt1, msg_connexion_volt},
    {{0, 1, 1, 0}, msg_connexion_mampere, msg_connexion_mampere1, msg_connexion_mampere},
    {{0, 1, 0, 1}, msg_connexion_ampere, msg_connexion_ampere1, msg_connexion_ampere},
    {{0, 0, 0, 0}, msg_connexion_nulle, msg_connexion_nulle1, msg_connexion_nulle},
};
constexpr int kDouilles[] = {P_CALIB_DOUILLE_1, P_CALIB_DOUILLE_2, P_CALIB_DOUILLE_3, P_CALIB_DOUILLE_4};

// The connection the current point needs; -1 when the row is unknown.
int connexion_demandee() {
    if (!calib_phase_ajustage()) return connexion;
    if (calib_indice < 0 || calib_indice >= NB_POINTS_ETALON) return -1;
    return calib_etalon[calib_indice].connexion;
}

// ---------------------------------------------------------------- switch

// The closing of the link resets torv2_err: the code is kept first.
int statut_ou_fatale() {
    if (torv2_status() == 0) return 0;
    const int code = torv2_err;
    calib_affiche_erreur_fatale("torv2_status()", code);
    return code;
}

bool commutateur_en_place() {
    return torv2_commut == calib_commut_code_modele(calib_indice, torv2_point);
}

// ---------------------------------------------------------------- the switch by its label

// The positions as printed on the meter: 1 to 5 the same on every model,
// 7 to 10 those the procedure panel writes for the model (its captions).
const char* const kPositionsFixes[] = {"", "VAC", "mV", "VDC", "ohm", "nF, Diode"};
constexpr int kLegendes[] = {P_CALIB_POSITION_4, P_CALIB_POSITION_3, P_CALIB_POSITION_2, P_CALIB_POSITION_1};

std::string libelle_position(int position) {
    std::string l;
    if (position >= 1 && position <= 5) l = kPositionsFixes[position];
    else if (position >= 7 && position <= 10) GetCtrlVal(panel_calib(), kLegendes[position - 7], &l);
    const size_t a = l.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : l.substr(a, l.find_last_not_of(' ') - a + 1);
}

std::string texte_commutateur() {
    std::string t = T(msg_calib_commut_not_ok);
    // The number the picture shows, which is the one printed on the meter.
    const int position = calib_commut_image_modele(calib_indice, torv2_point);
    const std::string libelle = libelle_position(position);
    char p[160];
    if (!libelle.empty()) std::snprintf(p, sizeof p, TS(msg_commut_position), position, libelle.c_str());
    else std::snprintf(p, sizeof p, TS(msg_commut_position_seule), position);
    t += std::string("\n") + p;
    return t;
}

// ---------------------------------------------------------------- the leads a set-up carries

// The highest voltage the calibrator will put out on the leads of connection
// n, from the current point to the next change of leads (the inputs left
// free by the program's standby do not change them). Its set-point in *haut.
double tension_du_montage(int n, consigne_calibrateur* haut) {
    double max = 0.0;
    auto voir = [&](const consigne_calibrateur& c) {
        const double v = instruments::voltage_of(point_instrument(c));
        if (v > max) {
            max = v;
            *haut = c;
        }
    };
    if (calib_phase_ajustage()) {
        for (int i = std::max(0, calib_indice); i < NB_POINTS_AJUSTAGE; ++i) {
            if (!calib_etalon[i].actif || calib_ligne_sautee_par_regle(i)) continue;
            const int k = calib_etalon[i].connexion;
            if (k == 3) continue;
            if (k != n) break;
            voir(consigne_ajustage(i));
        }
        return max;
    }
    for (const pt_mesure* q = pt_mesure_courante; q; q = q->suivant) {
        const int k = verif_connexion_du_point(*q);
        if (k == 3) continue;
        if (k != n) break;
        const int ligne = t_correspond_c_v[std::clamp(static_cast<int>(q->fonction), 0, NB_FONCTIONS_LISTE - 1)]
                                          [std::clamp(static_cast<int>(q->gamme), 0, NB_GAMMES_LISTE - 1)];
        for (int etape = 0; etape < (ligne == LIGNE_TEST_LIGNE ? 3 : 1); ++etape) voir(consigne_verification(*q, ligne, etape));
    }
    return max;
}

// ---------------------------------------------------------------- the switch turned while the panel waits

std::string g_message_commut;  // the instruction the switch's message covers
// The program's standby has freed the inputs for points that want them
// free; the leads stayed where they were.
bool g_entrees_liberees = false;
int g_de_suite = 0;

void fin_attente_commutateur() {
    griser({P_CALIB_ABANDON, P_CALIB_REPRISE, P_CALIB_AUX, P_CALIB_MESURE_AVANT}, 0);
    montrer(P_CALIB_COMMUT_ALERTE, 0);
    SetCtrlVal(panel_calib(), P_CALIB_MESSAGE, g_message_commut);
    DisplayPanel(panel_calib());
}

// Asks the meter at the pace of the status exchange, the panel live
// (Cancel and Escape work); once two answers in a row report the
// position, the point is shown again.
int boucle_commutateur(int, int, int event, void*, int, int) {
    if (event != EVENT_IDLE) return 0;
    if (const int e = statut_ou_fatale()) {
        InstallMainCallback(nullptr, nullptr, 0);
        return e;
    }
    g_de_suite = commutateur_en_place() ? g_de_suite + 1 : 0;
    if (g_de_suite < 2) return 0;
    InstallMainCallback(nullptr, nullptr, 0);
    fin_attente_commutateur();
    if (!calib_phase_ajustage()) return verif_verification_panel();
    const int r = calib_calibration_panel();
    return r == FIN_AJUSTAGE ? calib_fin_ajustage() : r;
}

}  // namespace

int test_position_connexion() {
    const int n = connexion_demandee();
    const bool pilote = calib_auto_etalons_pilotes();
    if (pilote && n == 3 && n != calib_connexion) {
        // Inputs free: the program's standby frees them, the leads stay where they are.
        if (!g_entrees_liberees) calibrateur_attente();
        g_entrees_liberees = true;
    } else if (n >= 0 && n < static_cast<int>(std::size(kConnexions)) && n != calib_connexion) {
        const connexion_def& c = kConnexions[n];
        // Nothing on the leads while they are moved.
        calibrateur_attente();
        griser(P_CALIB_REPRISE, 1);
        for (int i = 0; i < 4; ++i) SetCtrlVal(panel_calib(), kDouilles[i], c.douilles[i]);
        const bool verification = !calib_phase_ajustage();
        const bool premier = pt_mesure_courante != nullptr && pt_mesure_courante == liste_courante;
        message_groupe m = !verification ? c.ajustage : premier ? c.premier_point : c.autre_point;
        calib_montage_nouveau();
        if (pilote) {
            // Only what a hand must do: the leads. Their Next also confirms
            // the high voltages the set-up will carry, said here.
            std::string texte = TS(msg_auto_connexion[n]);
            consigne_calibrateur haut;
            const calibrateur* cal = calib_calibrateur_courant();
            const double seuil = cal ? cal->confirmer_au_dessus : 0.0;
            const bool haute = seuil > 0 && tension_du_montage(n, &haut) > seuil;
            if (haute) {
                char h[512];
                std::snprintf(h, sizeof h, TS(msg_auto_montage_haute_tension),
                              instruments::describe(point_instrument(haut)).c_str());
                texte += std::string("\n") + h;
            }
            calib_montage_annonce(haute);
            SetCtrlVal(panel_calib(), P_CALIB_MESSAGE, texte.c_str());
        } else {
            calib_montage_annonce(false);
            SetCtrlVal(panel_calib(), P_CALIB_MESSAGE, T(m));
        }
        // A verification lets Next go on without a saved measurement.
        if (verification) appuis_enregistrer = 1;
        calib_connexion = static_cast<unsigned char>(n);
        flag_traitement = 0;
    }
    if (n != 3) g_entrees_liberees = false;
    desactive_droit(1);
    griser(P_CALIB_SUITE, 0);
    // The message waits for Next: the keyboard's focus is there, not on Cancel.
    if (flag_traitement == 0) {
        calib_auto_afficher();
        SetActiveCtrl(panel_calib(), P_CALIB_SUITE);
    }
    return 0;
}

int test_position_commut() {
    std::string message;
    GetCtrlVal(panel_calib(), P_CALIB_MESSAGE, &message);

    if (const int e = statut_ou_fatale()) return e;
    if (commutateur_en_place()) return 0;

    if (calib_indice == LIGNE_TEST_LIGNE) {
        droit_test_line_invisible(0);
        desactive_droit_test_line(1);
    } else {
        desactive_droit(1);
    }
    // Again waits for the switch; Cancel (and Escape) stay, the calibrator is off.
    griser(P_CALIB_REPRISE, 1);
    griser(P_CALIB_ABANDON, 0);
    montrer(P_CALIB_COMMUT_ALERTE, 1);
    SetCtrlVal(panel_calib(), P_CALIB_MESSAGE, texte_commutateur());
    DisplayPanel(panel_calib());
    // Nothing on the inputs while the switch goes through other functions.
    calibrateur_attente();
    // A bench that can turn the switch does it now; otherwise the operator does.
    calibrateur_commutateur(calib_commut_code_modele(calib_indice, torv2_point));
    g_message_commut = message;

    // A switch on its way through the position must not count: two answers
    // in a row must report it. A bench that turned it is answered at once;
    // a hand on the meter is waited for with the panel live.
    g_de_suite = 0;
    for (int k = 0; k < 2 && g_de_suite == k; ++k) {
        ProcessDrawEvents();
        if (const int e = statut_ou_fatale()) return e;
        g_de_suite = commutateur_en_place() ? g_de_suite + 1 : 0;
    }
    if (g_de_suite < 2) {
        SetIdleEventRate(100);
        InstallMainCallback(boucle_commutateur, nullptr, 1);
        SetActiveCtrl(panel_calib(), P_CALIB_ABANDON);
        return COMMUT_ATTENTE;
    }
    fin_attente_commutateur();
    return 1;
}

// ---------------------------------------------------------------- control groups

void desactive_droit(int k) {
    griser({P_CALIB_MESURE_AVANT, P_CALIB_ACTION, P_CALIB_SUITE}, k);
    // Hidden while it changes, so that it repaints at once.
    montrer(P_CALIB_MESURE_APRES, 0);
    griser(P_CALIB_MESURE_APRES, k);
    montrer(P_CALIB_MESURE_APRES, 1);
    griser({P_CALIB_JAUGE, P_CALIB_JAUGE_MIN, P_CALIB_JAUGE_MAX, P_CALIB_VALEUR_INJECTEE, P_CALIB_AUX}, k);
}

void desactive_droit_test_line(int k) {
    if (k == 0) {
        griser(kMesure, 0);
        montrer(kMesure, 0);
    }
    montrer(P_CALIB_TL_ECART, 0);
    griser(kLigneTest, k);
    griser(P_CALIB_AUX, k);
    montrer(P_CALIB_ACTION, 0);
}

void desactive_mesure_enregistree_test_line(int k) { griser(kLigneTestEnregistree, k); }

void droit_test_line_invisible(int k) {
    if (k == 1) {
        griser(kLigneTest, 0);
        montrer(kLigneTest, 0);
        griser(P_CALIB_TL_ECART, 0);
        montrer(P_CALIB_TL_ECART, 0);
        SetCtrlAttribute(panel_calib(), P_CALIB_ACTION, ATTR_TOP,
                         calib_phase_ajustage() ? HAUT_ACTION_AJUSTAGE : HAUT_ACTION_VERIFICATION);
        griser(kMesure, 1);
        griser(P_CALIB_ACTION, 1);
        montrer(kMesure, 1);
        montrer(P_CALIB_ACTION, 1);
    } else {
        griser(kMesure, 0);
        griser({P_CALIB_ACTION, P_CALIB_AUX}, 0);
        montrer(kMesure, 0);
        montrer({P_CALIB_ACTION, P_CALIB_AUX}, 0);
        montrer(P_CALIB_TL_ECART, 0);
        griser(kLigneTest, 1);
        montrer(kLigneTest, 1);
        SetCtrlAttribute(panel_calib(), P_CALIB_ACTION, ATTR_TOP, HAUT_ACTION_LIGNE_TEST);
    }
    griser(P_CALIB_AUX, 1);
    montrer(P_CALIB_AUX, 1);
    griser(P_CALIB_ACTION, 1);
}
