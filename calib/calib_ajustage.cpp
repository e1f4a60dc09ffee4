// An adjustment point on the procedure panel: what to apply, the meter set
// up by the row's range function, and the readings before and after the
// adjustment.
#include "calib/automatique.h"
#include "calib/calib_interne.h"
#include "calib/calibrateur.h"
#include "calib/convert.h"
#include "calib/liaison.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_banc.h"
#include "shell/messages_saisie.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

#include <algorithm>
#include <cstring>

namespace {

// A point may carry no message group. An empty string then stands in, so that the %s fields of the
// instruction always get a string.
const char* texte(message_groupe g) { return g ? T(g) : ""; }

// Row 8, the RMS zero, is run only on meters of version 0 and only with row 9.
bool a_sauter(int ligne) {
    if (calib_etalon[ligne].actif == 0) return true;
    return ligne == LIGNE_RMS && (torv2_version != 0 || calib_etalon[LIGNE_MVAC].actif == 0);
}

bool sans_500ua(int modele) { return modele == 0 || modele == 8; }

// The meters without the 500 uA range: the notice, then rows 21 and 22 are
// left out for the phase (their selection comes back at the end).
void retirer_500ua() {
    calib_old_500ua_offset = static_cast<unsigned char>(calib_etalon[21].actif);
    calib_old_500ua_pente = static_cast<unsigned char>(calib_etalon[22].actif);
    nb_calibration -= calib_etalon[21].actif + calib_etalon[22].actif;
    calib_etalon[21].actif = 0;
    calib_etalon[22].actif = 0;
    char t[512];
    Fmt(t, "%s<%s %s %s", T(msg_dispo1), calib_etalon[22].libelle, T(msg_dispo2));
    // Nothing to do about it: the hands-off bench says it on the panel and goes on.
    if (calib_auto_en_marche()) {
        char m[640];
        std::snprintf(m, sizeof m, TS(msg_auto_point_passe), t);
        message_calib(m);
        return;
    }
    GenericMessagePopup(T(msg_attention_titre), t, T(msg_calib_ok), "", "", 1, 1, 1);
}


}  // namespace

bool calib_ligne_sautee_par_regle(int ligne) {
    if (ligne == LIGNE_RMS) return torv2_version != 0 || calib_etalon[LIGNE_MVAC].actif == 0;
    return (ligne == 21 || ligne == 22) && sans_500ua(torv2_point);
}

void jauge_limites(const point_etalon& pt) {
    const int p = panneau_calib();
    SetCtrlAttribute(p, P_CALIB_JAUGE, ATTR_MIN_VALUE, static_cast<double>(pt.limite_min));
    SetCtrlAttribute(p, P_CALIB_JAUGE, ATTR_MAX_VALUE, static_cast<double>(pt.limite_max));
    SetCtrlVal(p, P_CALIB_JAUGE, static_cast<double>(pt.etalon));
    // calib_nb_decimal is still -1 when the meter has shown nothing but an overload. Zero decimals
    // serve until prendre_decimales sets the precision of both controls from the first real
    // reading.
    SetCtrlAttribute(p, P_CALIB_JAUGE, ATTR_PRECISION, std::max(0, calib_nb_decimal));
    SetCtrlAttribute(p, P_CALIB_VALEUR_INJECTEE, ATTR_PRECISION, std::max(0, calib_nb_decimal));
    SetCtrlVal(p, P_CALIB_VALEUR_INJECTEE, static_cast<double>(pt.etalon));
}

int calib_calibration_panel() {
    const int p = panneau_calib();
    arreter_boucle();
    pb_ajust = 0;
    for (;;) {
        while (calib_indice < NB_POINTS_AJUSTAGE && a_sauter(calib_indice)) ++calib_indice;
        if (calib_indice >= NB_POINTS_AJUSTAGE) return FIN_AJUSTAGE;
        // The 500 uA points cannot be set up on these meters: the driver
        // refuses the range at their switch position.
        if (calib_indice == 21 && sans_500ua(torv2_point)) {
            retirer_500ua();
            continue;
        }
        break;
    }
    calib_temps_point_montre();
    message_calib("");
    effacer_point();
    point_etalon& pt = calib_etalon[calib_indice];
    SetCtrlVal(p, P_CALIB_POINT, pt.libelle);
    test_position_connexion();
    if (flag_traitement != 1) return 0;
    SetCtrlVal(p, P_CALIB_COMMUT, static_cast<int>(calib_commut_image_modele(calib_indice, torv2_point)));
    const int commut = test_position_commut();
    if (commut == COMMUT_ATTENTE) return 0;
    if (commut != 0 && commut != 1) return commut;

    char consigne[1024];
    if (calib_auto_etalons_pilotes())
        CopyString(consigne, calib_auto_instruction(consigne_ajustage(calib_indice), T(msg_calib_aide_ajustage)).c_str());
    else if (pt.avec_valeur == 0)
        Fmt(consigne, "%s<%s%s\n", texte(pt.message), T(msg_calib_vi_ajustage));
    else if (calib_indice == LIGNE_MVAC)
        Fmt(consigne, "%s<%s %f%s%s.\n%s", T(msg_calib_val_injec), static_cast<double>(pt.etalon),
            texte(pt.message), T(msg_calib_vi_400hz), T(msg_calib_aide_ajustage));
    else
        Fmt(consigne, "%s<%s %f%s.\n%s", T(msg_calib_val_injec), static_cast<double>(pt.etalon),
            texte(pt.message), T(msg_calib_aide_ajustage));
    message_calib(consigne);

    if (calib_indice == LIGNE_RMS) {
        if (calibrateur_point_ajustage() != 0) return 1;
        desactive_droit(1);
        griser(P_CALIB_ACTION, 0);
        calib_auto_focus(P_CALIB_ACTION);
        // The calibrator short-circuits the inputs: no reading to wait for.
        if (calib_auto_en_marche()) return calib_auto_presser(P_CALIB_ACTION);
        return 0;
    }

    calib_type = 1;
    if (torv2_measurement_mode(1) != 0) {
        const int code = torv2_err;
        calib_affiche_erreur_fatale("torv2_measurement_mode (1)", code);
        return code;
    }
    if (!pt.fonction_ajustage || pt.fonction_ajustage() != 0) return 1;
    // Once the meter is on its range, the standard may be applied.
    if (calibrateur_point_ajustage() != 0) return 1;
    DisplayPanel(p);
    effacer_lecture();

    if (calib_nb_decimal == -1) {
        const int r = premiere_lecture();
        if (r != 0) return r;
    }

    for (int c : {P_CALIB_AVANCEMENT, P_CALIB_AUX, P_CALIB_MESURE_AVANT, P_CALIB_REPRISE, P_CALIB_SUITE})
        griser(c, 0);
    for (int c : {P_CALIB_JAUGE, P_CALIB_MESURE_APRES, P_CALIB_JAUGE_MIN, P_CALIB_JAUGE_MAX,
                  P_CALIB_VALEUR_INJECTEE, P_CALIB_ACTION})
        griser(c, 1);
    SetActiveCtrl(p, P_CALIB_REPRISE);

    calib_limites_etalon(calib_indice, torv2_point);
    jauge_limites(pt);
    flag_active_calibration = 0;
    installer_boucle(ProcessLoopAvant, 1000);
    SetCtrlVal(p, P_CALIB_MESURE_APRES, "");
    calib_auto_debut_serie();
    return 0;
}

// Green: inside the tolerance; yellow: outside it, but the adjustment can
// bring it in (inside the window); red: it cannot. The Adjustment button
// takes the keyboard once it can be pressed, and again after five readings
// in a row inside the tolerance. Steady readings inside the window are
// adjusted by the program itself on the hands-off bench.
void boucle_avant_ajustage() {
    const int p = panneau_calib();
    const point_etalon& pt = calib_etalon[calib_indice];
    int grise_avant = 1;
    GetCtrlAttribute(p, P_CALIB_ACTION, ATTR_DIMMED, &grise_avant);
    prendre_decimales();
    float v = 0.0f;
    const bool presente = lecture_presente() && valeur_lecture(torv2_smeasure, &v);
    if (presente) torv2_dmeasure = v;
    const bool dans_fenetre = presente && v <= pt.fenetre_max && v >= pt.fenetre_min;
    if (presente && v >= pt.limite_min && v <= pt.limite_max) {
        ++flag_active_calibration;
        SetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, VAL_GREEN);
        SetCtrlVal(p, P_CALIB_MESURE_AVANT, torv2_smeasure);
        griser(P_CALIB_ACTION, 0);
    } else {
        flag_active_calibration = 0;
        SetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, VAL_RED);
        if (!presente) {
            SetCtrlVal(p, P_CALIB_MESURE_AVANT, " .OL ");
            griser(P_CALIB_ACTION, 1);
            ProcessDrawEvents();
        } else {
            griser(P_CALIB_ACTION, 0);
            // Outside the tolerance: yellow while the adjustment can bring it
            // in (inside the window), red where it cannot.
            SetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, dans_fenetre ? VAL_YELLOW : VAL_RED);
            SetCtrlVal(p, P_CALIB_MESURE_AVANT, torv2_smeasure);
        }
    }
    int grise_apres = 1;
    GetCtrlAttribute(p, P_CALIB_ACTION, ATTR_DIMMED, &grise_apres);
    // The instruction asks for Adjustment: the keyboard goes there once it can be pressed.
    if ((grise_avant && !grise_apres) || flag_active_calibration == 5) {
        griser(P_CALIB_ACTION, 0);
        calib_auto_focus(P_CALIB_ACTION);
    }
    switch (calib_auto_lecture(presente, v, torv2_smeasure)) {
    case AUTO_AGIR:
        if (dans_fenetre) {
            calib_auto_presser(P_CALIB_ACTION);
            return;
        }
        calib_auto_laisser_point(TS(msg_auto_hors_fenetre), P_CALIB_ACTION);
        break;
    case AUTO_DELAI: calib_auto_laisser_point(calib_auto_texte_delai(T(msg_calib_action)), P_CALIB_ACTION); break;
    case AUTO_ATTENDRE: break;
    }
}

void boucle_apres_ajustage() {
    const int p = panneau_calib();
    const point_etalon& pt = calib_etalon[calib_indice];
    SetCtrlVal(p, P_CALIB_MESURE_APRES, torv2_smeasure);
    if (torv2_smeasure[0] == '-' && torv2_smeasure[1] == ' ') {
        torv2_smeasure[0] = ' ';
        torv2_smeasure[1] = '-';
    }
    float v = 0.0f;
    const bool presente = lecture_presente() && valeur_lecture(torv2_smeasure, &v);
    if (presente) torv2_dmeasure = v;
    const bool dans_limites = presente && v >= pt.limite_min && v <= pt.limite_max;
    if (dans_limites) {
        SetCtrlVal(p, P_CALIB_JAUGE, static_cast<double>(v));
        SetCtrlAttribute(p, P_CALIB_MESURE_APRES, ATTR_TEXT_COLOR, VAL_GREEN);
        ++flag_active_suite;
    } else {
        flag_active_suite = 0;
        SetCtrlAttribute(p, P_CALIB_MESURE_APRES, ATTR_TEXT_COLOR, VAL_RED);
        if (!presente) {
            SetCtrlVal(p, P_CALIB_MESURE_APRES, " .OL ");
            // Off the scale.
            SetCtrlVal(p, P_CALIB_JAUGE, pt.etalon == 0.0f ? 100.0 : 20.0 * pt.etalon);
        }
        char t[1024];
        if (pt.avec_valeur == 0)
            Fmt(t, "%s<%s%s", texte(pt.message2), T(msg_calib_aide_reprise));
        else
            Fmt(t, "%s<%s %f %s.\n%s.", T(msg_calib_val_injec), static_cast<double>(pt.etalon),
                texte(pt.message), T(msg_calib_aide_reprise));
        message_calib(t);
        if (presente) {
            SetCtrlVal(p, P_CALIB_JAUGE, static_cast<double>(v));
            griser(P_CALIB_SUITE, 0);
        }
    }
    if (flag_active_suite == 5) {
        message_calib(T(msg_calib_aide_suite));
        griser(P_CALIB_SUITE, 0);
        calib_auto_focus(P_CALIB_SUITE);
    } else if (!dans_limites) {
        // The instruction now asks for Again: the keyboard follows it, unless
        // the technician has taken it to Cancel.
        const int f = GetActiveCtrl(p);
        if (f != P_CALIB_ABANDON && f != P_CALIB_REPRISE) calib_auto_focus(P_CALIB_REPRISE);
    }
    switch (calib_auto_lecture(presente, v, torv2_smeasure)) {
    case AUTO_AGIR:
        if (dans_limites) {
            calib_auto_presser(P_CALIB_SUITE);
            return;
        }
        calib_auto_laisser_point(TS(msg_auto_hors_limites), P_CALIB_REPRISE);
        break;
    case AUTO_DELAI: calib_auto_laisser_point(calib_auto_texte_delai(T(msg_calib_suite)), P_CALIB_SUITE); break;
    case AUTO_ATTENDRE: break;
    }
}
