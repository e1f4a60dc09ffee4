// A verification point on the procedure panel: whether the meter has the
// function, the tolerance of the model at the point's frequency or
// temperature, what to connect and apply, the meter set up, and the live
// reading coloured against the limits and the adjustment threshold band.
#include "calib/automatique.h"
#include "calib/calib_interne.h"
#include "calib/calibrateur.h"
#include "calib/incertitude.h"
#include "calib/liaison.h"
#include "calib/releve.h"
#include "reports/impr.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_util.h"
#include "shell/messages.h"
#include "shell/messages_banc.h"
#include "shell/messages_saisie.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>

namespace {

const char* texte(message_groupe g) { return g ? T(g) : ""; }

bool entre(int ligne, int a, int b) { return ligne >= a && ligne <= b; }

// Rows of the functions some meters lack, by model column.
bool disponible(int ligne, int j) {
    const bool j0 = j == 0, j3 = j == 3;
    switch (ligne) {
    case 21: case 22: case 45: case 50: case 55: case 60: return !j0;
    case 133: return torv2_benchtop == 0 && !j0 && !j3;
    case 134: return !j0;
    default: break;
    }
    if (ligne == 76 || entre(ligne, 81, 90)) return !j0 && !j3;
    if (entre(ligne, 91, 94) || entre(ligne, 110, 113)) return !j3;
    if (entre(ligne, 95, 109) || entre(ligne, 114, 128)) return !j0 && !j3;
    if (entre(ligne, 129, 132)) return !j0 && j != 2 && !j3;
    return true;
}

// Where the connection and message, and where the tolerance, of a point come from.
enum source_tol { TOL_PROPRE, TOL_LIGNE, TOL_BANDES_9, TOL_BANDES_AC, TOL_TEMPERATURE, TOL_TEMP_ZERO };
struct regle_point {
    int connexion_de;      // row, or -1: connection 0 with the short-circuit message
    source_tol tolerance;
    int tolerance_de;      // row for TOL_LIGNE
};

regle_point regle_zero(int ligne) {
    if (ligne == 1 || ligne == 2) return {0, TOL_LIGNE, 0};
    if (entre(ligne, 4, 7)) return {3, TOL_PROPRE, ligne};
    if (ligne == 9) return {3, TOL_BANDES_9, ligne};
    if (entre(ligne, 11, 16)) return {-1, TOL_LIGNE, 10};
    if (ligne == 18 || entre(ligne, 66, 71)) return {17, TOL_LIGNE, 17};
    if (ligne == 20) return {19, TOL_LIGNE, 19};
    if (entre(ligne, 22, 26) || entre(ligne, 55, 64)) return {21, TOL_PROPRE, ligne};
    if (entre(ligne, 37, 39) || entre(ligne, 41, 43)) return {-1, TOL_BANDES_AC, ligne};
    if (ligne == 40 || ligne == 44) return {-1, TOL_PROPRE, ligne};
    if (entre(ligne, 129, 132)) return {ligne, TOL_TEMP_ZERO, ligne};
    return {ligne, TOL_PROPRE, ligne};
}

regle_point regle_valeur(int ligne) {
    if (ligne == 9) return {ligne, TOL_BANDES_9, ligne};
    if (entre(ligne, 37, 39) || entre(ligne, 41, 43)) return {ligne, TOL_BANDES_AC, ligne};
    if (entre(ligne, 129, 132)) return {ligne, TOL_TEMPERATURE, ligne};
    return {ligne, TOL_PROPRE, ligne};
}

struct tolerance {
    double p, d;
};

tolerance bandes_9(int j, int f) {
    const bool large = j == 0 || j == 4;
    if (f <= 1000) return {large ? 1.0 : 0.3, 0.3};
    if (f <= 4000) return {large ? 4.0 : 1.0, 0.3};
    return {large ? 4.0 : 5.0, 0.3};
}

tolerance bandes_ac(int ligne, int j, int f) {
    const double d = calib_etalon[ligne].tol_absolue[j];
    const bool large = j == 0 || j == 4;
    if (f <= 1000) return {large ? 1.0 : 0.3, d};
    if (f <= 10000) return {large ? 1.0 : 0.5, d};
    if (f <= 20000) return {large ? 2.0 : 1.0, d};
    if (f <= 30000) return {large ? 3.0 : 1.0, d};
    if (large) return {3.0, d};
    return {2.5, 5.0 * d / 3.0};
}

tolerance bandes_temperature(int ligne, int j, double v) {
    const double p = calib_etalon[ligne].tol_pourcent[j];
    if (ligne == 129 || ligne == 130) return {p, v <= -125.0 ? 1.0 : v <= 75.0 ? 0.5 : 1.0};
    return {p, v <= -193.0 ? 1.8 : v <= 167.0 ? 0.9 : 1.8};
}

void regler_point(int ligne, const pt_mesure& pm, int j) {
    const regle_point r = pm.valeur == 0.0f ? regle_zero(ligne) : regle_valeur(ligne);
    if (r.connexion_de < 0) {
        connexion = 0;
        input_msg = msg_calib_vi_court_circuit1;
    } else {
        connexion = calib_etalon[r.connexion_de].connexion;
        input_msg = calib_etalon[r.connexion_de].message;
    }
    tolerance t{calib_etalon[ligne].tol_pourcent[j], calib_etalon[ligne].tol_absolue[j]};
    switch (r.tolerance) {
    case TOL_PROPRE: break;
    case TOL_LIGNE:
        t = {calib_etalon[r.tolerance_de].tol_pourcent[j], calib_etalon[r.tolerance_de].tol_absolue[j]};
        break;
    case TOL_BANDES_9: t = bandes_9(j, pm.frequence); break;
    case TOL_BANDES_AC: t = bandes_ac(ligne, j, pm.frequence); break;
    case TOL_TEMPERATURE: t = bandes_temperature(ligne, j, pm.valeur); break;
    case TOL_TEMP_ZERO:
        t = {calib_etalon[ligne].tol_absolue[j], (ligne == 129 || ligne == 130) ? 0.5 : 0.9};
        break;
    }
    calib_p = static_cast<float>(t.p);
    calib_D = static_cast<float>(t.d);
}

std::string consigne(int ligne, const pt_mesure& pm, const std::string& valeur) {
    char t[2048];
    const char* app = T(msg_calib_val_injec);
    const char* msg = texte(input_msg);
    const char* v = valeur.c_str();
    if (pm.valeur == 0.0f) {
        if (entre(ligne, 27, 36) || entre(ligne, 45, 54)) Fmt(t, "%s<%s %s %s.\n", app, v, msg);
        else if (entre(ligne, 91, 109)) Fmt(t, "%s<%s %s %s %s %s.\n", app, T(msg_calib_val_signal), "+", v, msg);
        else if (entre(ligne, 110, 128)) Fmt(t, "%s<%s %s %s %s %s.\n", app, T(msg_calib_val_signal), "-", v, msg);
        else if (ligne == 129 || ligne == 131) Fmt(t, "%s<%s %s %s %s\n", app, v, msg, T(msg_calib_val_pt1000));
        else if (ligne == 130 || ligne == 132) Fmt(t, "%s<%s %s %s %s\n", app, v, msg, T(msg_calib_val_pt100));
        else Fmt(t, "%s<%s%s\n", msg, T(msg_calib_vi_verification));
        return t;
    }
    if (ligne == 9 || entre(ligne, 37, 44) || entre(ligne, 55, 64))
        Fmt(t, "%s<%s %s %s %i %s.\n", app, v, msg, static_cast<int>(pm.frequence), " Hz");
    else if (entre(ligne, 27, 36) || entre(ligne, 45, 54)) Fmt(t, "%s<%s %s %s.\n", app, v, msg);
    else if (entre(ligne, 72, 90))
        Fmt(t, "%s<%s %s %s %s %s %s.\n", app, T(msg_calib_freq), v, " Hz ", T(msg_calib_signal), msg);
    else if (entre(ligne, 91, 109)) Fmt(t, "%s<%s %s %s %s %s.\n", app, T(msg_calib_val_signal), "+", v, msg);
    else if (entre(ligne, 110, 128)) Fmt(t, "%s<%s %s %s %s %s.\n", app, T(msg_calib_val_signal), "-", v, msg);
    else if (ligne == 129 || ligne == 131) Fmt(t, "%s<%s %s %s %s.\n", app, v, msg, T(msg_calib_val_pt1000));
    else if (ligne == 130 || ligne == 132) Fmt(t, "%s<%s %s %s %s.\n", app, v, msg, T(msg_calib_val_pt100));
    else if (ligne == 134)
        Fmt(t, "%s<%s %s %s %s %d %s.\n", app, v, msg, T(msg_calib_avec_signal), static_cast<int>(pm.frequence), " Hz");
    else Fmt(t, "%s<%s %s %s.\n", app, v, msg);
    return std::string(t) + T(msg_calib_aide_verification);
}

struct etape_test_ligne {
    const char* valeur;
    int bruit, crete;
    bool bis;
    bool suite;
};
const etape_test_ligne t_test_ligne[3] = {
    {"15.000", 0, 0, false, true},
    {"30.000", 1, 0, false, false},
    {"100.00", 1, 1, true, false},
};

int passer_point(const char* message, const std::string& raison);
int passer_point_refuse(const point_etalon& ligne, int code);

int montrer_test_ligne() {
    const int p = panneau_calib();
    const etape_test_ligne& e = t_test_ligne[std::clamp(TL, 0, 2)];
    if (TL == 0) TL_ok = 1;
    message_calib("");
    droit_test_line_invisible(0);
    const std::pair<int, message_groupe> titres[] = {
        {P_CALIB_TL_TITRE_AVANT, msg_calib_testline_titre_avant},
        {P_CALIB_TL_TITRE_APRES, msg_calib_testline_titre_apres},
        {P_CALIB_TL_TITRE_IDEAL, msg_calib_testline_titre_ideal},
    };
    for (const auto& [c, g] : titres) {
        SetCtrlVal(p, c, T(g));
        int w = 0;
        GetCtrlAttribute(p, c, ATTR_WIDTH, &w);
        SetCtrlAttribute(p, c, ATTR_LEFT, 469 - w / 2);
    }
    griser(P_CALIB_SUITE, 1);
    noise_attendu = e.bruit;
    peak_attendu = e.crete;
    SetCtrlVal(p, P_CALIB_NOISE_IDEAL, noise_attendu);
    SetCtrlVal(p, P_CALIB_PEAK_IDEAL, peak_attendu);
    test_position_connexion();
    // Next stays available while a connection message waits for it.
    if (flag_traitement != 1) return 0;
    griser(P_CALIB_SUITE, 1);
    SetCtrlVal(p, P_CALIB_COMMUT, static_cast<int>(calib_commut_image_modele(calib_indice, torv2_point)));
    const int commut = test_position_commut();
    if (commut == COMMUT_ATTENTE) return 0;
    if (commut != 0 && commut != 1) return commut;
    char t[1024];
    Fmt(t, "%s<%s %s VAC %s %s.\n%s", T(msg_calib_val_injec), e.valeur, T(msg_calib_a),
        T(msg_calib_vi_test_line), T(msg_calib_aide_verification_test_line));
    if (calib_auto_etalons_pilotes() && pt_mesure_courante)
        message_calib(calib_auto_instruction(consigne_verification(*pt_mesure_courante, calib_indice, TL),
                                             T(msg_calib_aide_verification_test_line))
                          .c_str());
    else message_calib(t);
    if ((e.bis ? testlignebis() : testligne()) != 0) return 1;
    // The set-up answers 0 whatever the meter said: a model without the
    // line test has refused it all the same.
    if (torv2_err == TORV2_ERR_MODELE) return passer_point_refuse(calib_etalon[calib_indice], torv2_err);
    if (calibrateur_point_verification() != 0) return 1;
    griser(P_CALIB_SUITE, e.suite ? 0 : 1);
    desactive_droit_test_line(0);
    desactive_mesure_enregistree_test_line(1);
    griser(P_CALIB_AVANCEMENT, 0);
    griser(P_CALIB_AUX, 0);
    montrer(P_CALIB_ACTION, 0);
    griser(P_CALIB_ACTION, 0);
    montrer(P_CALIB_ACTION, 1);
    griser(P_CALIB_REPRISE, 1);
    griser(P_CALIB_ABANDON, 0);
    DisplayPanel(p);
    flag_active_calibration = 0;
    installer_boucle(ProcessLoopAvant, 3000);
    calib_auto_debut_serie();
    return 0;
}

}  // namespace

namespace {

// A point the meter cannot take: said once, counted as done, and Next
// pressed on the operator's behalf.
int passer_point(const char* message, const std::string& raison) {
    dispo = 0;
    verif_effectuee = 1;
    // Nothing to do about it: the hands-off bench says it on the panel and goes on.
    if (calib_auto_en_marche()) {
        char m[1200];
        std::snprintf(m, sizeof m, TS(msg_auto_point_passe), message);
        message_calib(m);
    } else {
        GenericMessagePopup(T(msg_attention_titre), message, T(msg_calib_ok), "", "", 1, 1, 1);
    }
    if (pt_mesure_courante) releve_point_ignore(pt_mesure_courante, raison.c_str());
    appuis_enregistrer = 1;
    cf_button_calib_suite(panneau_calib(), P_CALIB_SUITE, EVENT_COMMIT, nullptr, 0, 0);
    return 0;
}

// The record is in English whatever the program's language.
const char* msg_refus_anglais(message_groupe raison) { return raison[1]; }

// The meter itself refuses the set-up (a function its model lacks although
// the tolerance column has it, a combination it does not take): skipped
// once with the reason, instead of being shown again and again. Other
// failures are the link's.
int passer_point_refuse(const point_etalon& ligne, int code) {
    const message_groupe raison = code == TORV2_ERR_MODELE        ? msg_refus_modele
                                  : code == TORV2_ERR_COMBINAISON ? msg_refus_combinaison
                                                                  : nullptr;
    if (!raison) return 1;
    char t[1024];
    std::snprintf(t, sizeof t, T(msg_point_refuse), ligne.libelle, T(raison), code);
    return passer_point(t, std::string("the meter refused its set-up: ") + msg_refus_anglais(raison) + " (code " +
                               std::to_string(code) + ")");
}

}  // namespace

bool verif_disponible(int ligne, int j) { return disponible(ligne, j); }

int verif_connexion_du_point(const pt_mesure& pm) {
    const int f = std::clamp(static_cast<int>(pm.fonction), 0, NB_FONCTIONS_LISTE - 1);
    const int g = std::clamp(static_cast<int>(pm.gamme), 0, NB_GAMMES_LISTE - 1);
    const int ligne = t_correspond_c_v[f][g];
    const regle_point r = pm.valeur == 0.0f ? regle_zero(ligne) : regle_valeur(ligne);
    return r.connexion_de < 0 ? 0 : calib_etalon[r.connexion_de].connexion;
}
void verif_regler_point(int ligne, const pt_mesure& pm, int j) { regler_point(ligne, pm, j); }

bool ligne_cycle(int ligne) { return entre(ligne, 91, 128); }

// The verification's arithmetic, used where a point is shown and where it
// is saved: the half-width in double, kept as a float; the threshold band
// from it in double.
void limites_point_liste(pt_mesure* pm) {
    const int p = panneau_calib();
    if (ligne_cycle(calib_indice)) {
        pm->limite_min = 0.0f;
        pm->limite_max = 100.0f;
        seuil_min_calib = 0.0f;
        seuil_max_calib = 100.0f;
        SetCtrlVal(p, P_CALIB_VALEUR_INJECTEE, 50.0);
        return;
    }
    const double v = pm->valeur;
    const float t = static_cast<float>(std::fabs(v * calib_p) / 100.0 + calib_D);
    pm->limite_min = static_cast<float>(v - t);
    pm->limite_max = static_cast<float>(v + t);
    seuil_min_calib = static_cast<float>(v - t * (calib_seuil / 100.0));
    seuil_max_calib = static_cast<float>(v + t * (calib_seuil / 100.0));
    SetCtrlVal(p, P_CALIB_VALEUR_INJECTEE, v);
}

int verif_verification_panel() {
    const int p = panneau_calib();
    arreter_boucle();
    incertitude_nouveau_point();
    pt_mesure* pm = pt_mesure_courante;
    if (!pm) return 1;
    const int f = std::clamp(static_cast<int>(pm->fonction), 0, NB_FONCTIONS_LISTE - 1);
    const int g = std::clamp(static_cast<int>(pm->gamme), 0, NB_GAMMES_LISTE - 1);
    calib_indice = t_correspond_c_v[f][g];
    calib_temps_point_montre();
    effacer_point();
    if (calib_prec_1000vdc == 1) calib_prec_1000vdc = 0;
    else appuis_enregistrer = 0;
    const int j = colonne_modele();
    const point_etalon& ligne = calib_etalon[calib_indice];
    SetCtrlVal(p, P_CALIB_POINT, ligne.libelle);

    dispo = disponible(calib_indice, j) ? 1 : 0;
    if (dispo == 0) {
        char t[512];
        Fmt(t, "%s<%s %s %s", T(msg_dispo1), ligne.libelle, T(msg_dispo2));
        return passer_point(t, "function not available on this meter");
    }
    if (calib_indice == LIGNE_TEST_LIGNE) return montrer_test_ligne();

    regler_point(calib_indice, *pm, j);
    test_position_connexion();
    if (flag_traitement != 1) return 0;
    SetCtrlVal(p, P_CALIB_COMMUT, static_cast<int>(calib_commut_image_modele(calib_indice, torv2_point)));
    const int commut = test_position_commut();
    if (commut == COMMUT_ATTENTE) return 0;
    if (commut != 0 && commut != 1) return commut;
    const std::string valeur = cinq_digits(texte_f(pm->valeur));
    if (calib_auto_etalons_pilotes())
        message_calib(calib_auto_instruction(consigne_verification(*pm, calib_indice, TL), T(msg_calib_aide_verification)).c_str());
    else message_calib(consigne(calib_indice, *pm, valeur).c_str());
    if (!ligne.fonction_mesure) return 1;
    if (const int r = ligne.fonction_mesure(); r != 0) return passer_point_refuse(ligne, r);
    if (calibrateur_point_verification() != 0) return 1;
    DisplayPanel(p);
    if (calib_nb_decimal == -1) {
        const int r = premiere_lecture();
        if (r != 0) return r;
    }
    limites_point_liste(pm);
    SetCtrlAttribute(p, P_CALIB_JAUGE, ATTR_MIN_VALUE, static_cast<double>(pm->limite_min));
    SetCtrlAttribute(p, P_CALIB_JAUGE, ATTR_MAX_VALUE, static_cast<double>(pm->limite_max));
    SetCtrlVal(p, P_CALIB_JAUGE, static_cast<double>(pm->valeur));
    SetCtrlAttribute(p, P_CALIB_JAUGE, ATTR_PRECISION, std::max(0, calib_nb_decimal));
    SetCtrlAttribute(p, P_CALIB_VALEUR_INJECTEE, ATTR_PRECISION, std::max(0, calib_nb_decimal));
    for (int c : {P_CALIB_AVANCEMENT, P_CALIB_AUX, P_CALIB_MESURE_AVANT, P_CALIB_JAUGE, P_CALIB_JAUGE_MIN,
                  P_CALIB_JAUGE_MAX, P_CALIB_VALEUR_INJECTEE, P_CALIB_SUITE, P_CALIB_REPRISE, P_CALIB_ABANDON})
        griser(c, 0);
    // Nothing of the previous point stays on view: Save waits for this
    // point's first reading.
    griser(P_CALIB_ACTION, 1);
    effacer_lecture();
    griser(P_CALIB_MESURE_APRES, 1);
    // The keyboard starts on Next (its question has No for default); the
    // first reading brings it to Save, which the instruction asks for.
    calib_auto_focus(P_CALIB_SUITE);
    SetCtrlVal(p, P_CALIB_MESURE_APRES, " ");
    flag_active_calibration = 0;
    installer_boucle(ProcessLoopAvant, 1000);
    calib_auto_debut_serie();
    return 0;
}

// Green inside the threshold band, yellow inside the tolerance only, red
// outside it or on an overload.
void boucle_avant_verification() {
    const int p = panneau_calib();
    pt_mesure* pm = pt_mesure_courante;
    if (!pm) return;
    prendre_decimales();
    float v = torv2_dmeasure;
    const bool presente = lecture_presente();
    // The frequency rows keep the value the driver decoded.
    if (!entre(calib_indice, 72, 90) && presente && valeur_lecture(torv2_smeasure, &v)) torv2_dmeasure = v;
    v = torv2_dmeasure;
    int grise_avant = 1;
    GetCtrlAttribute(p, P_CALIB_ACTION, ATTR_DIMMED, &grise_avant);
    griser(P_CALIB_ACTION, 0);
    // Save can be pressed from the first reading on: the keyboard goes there.
    if (grise_avant) calib_auto_focus(P_CALIB_ACTION);
    const bool bande = presente && v >= seuil_min_calib && v <= seuil_max_calib;
    incertitude_lecture(presente, v,
                        bande ? VAL_GREEN : presente && v >= pm->limite_min && v <= pm->limite_max ? VAL_YELLOW : VAL_RED);
    if (bande) {
        SetCtrlVal(p, P_CALIB_JAUGE, static_cast<double>(v));
        ++flag_active_calibration;
        SetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, VAL_GREEN);
        SetCtrlVal(p, P_CALIB_MESURE_AVANT, torv2_smeasure);
        calib_auto_focus(P_CALIB_ACTION);
    } else {
        flag_active_calibration = 0;
        if (presente && v >= pm->limite_min && v <= pm->limite_max) {
            SetCtrlVal(p, P_CALIB_JAUGE, static_cast<double>(v));
            SetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, VAL_YELLOW);
            SetCtrlVal(p, P_CALIB_MESURE_AVANT, torv2_smeasure);
        } else {
            SetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, VAL_RED);
            if (!presente) {
                v = pm->valeur == 0.0f ? 100.0f : 20.0f * pm->valeur;
                torv2_dmeasure = v;
                SetCtrlVal(p, P_CALIB_JAUGE, static_cast<double>(v));
                SetCtrlVal(p, P_CALIB_MESURE_AVANT, " .OL ");
            } else {
                SetCtrlVal(p, P_CALIB_JAUGE, static_cast<double>(v));
                SetCtrlVal(p, P_CALIB_MESURE_AVANT, torv2_smeasure);
                griser(P_CALIB_ACTION, 0);
            }
        }
    }
    if (flag_active_calibration == 5) calib_auto_focus(P_CALIB_ACTION);
    switch (calib_auto_lecture(presente, v, torv2_smeasure)) {
    case AUTO_AGIR: calib_auto_presser(P_CALIB_ACTION); return;
    case AUTO_DELAI: calib_auto_laisser_point(calib_auto_texte_delai(T(msg_verif_action)), P_CALIB_ACTION); break;
    case AUTO_ATTENDRE: break;
    }
}

void boucle_apres_verification() {
    const int p = panneau_calib();
    pt_mesure* pm = pt_mesure_courante;
    if (!pm) return;
    // Saved by hand, then Resume: the program goes on.
    if (calib_auto_en_marche()) {
        calib_auto_presser(P_CALIB_SUITE);
        return;
    }
    const bool presente = lecture_presente();
    float v = 0.0f;
    if (presente && valeur_lecture(torv2_smeasure, &v)) torv2_dmeasure = v;
    v = torv2_dmeasure;
    SetCtrlVal(p, P_CALIB_JAUGE, static_cast<double>(v));
    message_calib(T(msg_calib_aide_suite));
    griser(P_CALIB_SUITE, 0);
    calib_auto_focus(P_CALIB_SUITE);
    if (presente && v >= seuil_min_calib && v <= seuil_max_calib) {
        ++flag_active_suite;
        SetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, VAL_GREEN);
        SetCtrlVal(p, P_CALIB_MESURE_AVANT, torv2_smeasure);
    } else {
        flag_active_suite = 0;
        const bool tolere = presente && v >= pm->limite_min && v <= pm->limite_max;
        SetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, tolere ? VAL_YELLOW : VAL_RED);
        SetCtrlVal(p, P_CALIB_MESURE_AVANT, presente ? torv2_smeasure : " .OL ");
    }
    if (flag_active_suite == 5) {
        griser(P_CALIB_SUITE, 0);
        calib_auto_focus(P_CALIB_SUITE);
    }
}

// The line test's indications against those expected at the stage (a
// failed status request is ignored: the next one will tell).
void boucle_test_ligne(bool apres) {
    const int p = panneau_calib();
    // Saved by hand, then Resume: the program goes on.
    if (apres && calib_auto_en_marche()) {
        calib_auto_presser(P_CALIB_SUITE);
        return;
    }
    torv2_status();
    SetCtrlVal(p, P_CALIB_NOISE_AVANT, torv2_zoom);
    SetCtrlVal(p, P_CALIB_PEAK_AVANT, torv2_bip);
    if (torv2_zoom == noise_attendu && torv2_bip == peak_attendu) {
        montrer(P_CALIB_TL_ECART, 0);
        ++flag_active_calibration;
        if (apres) {
            calib_auto_focus(P_CALIB_SUITE);
            message_calib(T(msg_calib_aide_suite));
        } else {
            calib_auto_focus(P_CALIB_ACTION);
        }
    } else {
        flag_active_calibration = 0;
        montrer(P_CALIB_TL_ECART, 1);
    }
    if (apres && flag_active_calibration == 5) {
        calib_auto_focus(P_CALIB_SUITE);
        message_calib(T(msg_calib_aide_suite));
    }
    if (apres) return;
    switch (calib_auto_indications(torv2_zoom, torv2_bip)) {
    case AUTO_AGIR: calib_auto_presser(P_CALIB_ACTION); return;
    case AUTO_DELAI: calib_auto_laisser_point(calib_auto_texte_delai(T(msg_verif_action)), P_CALIB_ACTION); break;
    case AUTO_ATTENDRE: break;
    }
}
