// The two measurement loops: idle callbacks that read the meter once a
// second (three seconds on the line test) and colour the reading.
#include "calib/calib_interne.h"
#include "calib/convert.h"
#include "calib/liaison.h"
#include "resources/qx_torv2_ids.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

#include <cstring>
#include <limits>

int lire_boucle() {
    if (torv2_data(3) != 0) {
        const int code = torv2_err;
        arreter_boucle();
        calib_affiche_erreur_fatale("torv2_data (3)", code);
        return code;
    }
    // The meter may leave a blank between the sign and the digits.
    if (torv2_smeasure[0] == '-' && torv2_smeasure[1] == ' ') {
        torv2_smeasure[0] = ' ';
        torv2_smeasure[1] = '-';
    }
    return 0;
}

// The first reading of a phase gives the number of decimals shown. While
// the meter shows an overload the point is shown all the same, with Next
// available, and the measurement loop takes the decimals from the first
// reading that comes: the operator is never held in a wait he cannot leave.
int premiere_lecture() {
    const int p = panneau_calib();
    if (torv2_data(3) != 0) {
        const int code = torv2_err;
        calib_affiche_erreur_fatale("torv2_data (3)", code);
        return code;
    }
    if (lecture_presente()) {
        calib_nb_decimal = precision(torv2_smeasure);
        return 0;
    }
    SetCtrlVal(p, P_CALIB_MESURE_AVANT, " .OL ");
    SetCtrlAttribute(p, P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, VAL_RED);
    griser(P_CALIB_SUITE, 0);
    return 0;
}

void prendre_decimales() {
    if (calib_nb_decimal != -1 || !lecture_presente()) return;
    calib_nb_decimal = precision(torv2_smeasure);
    SetCtrlAttribute(panneau_calib(), P_CALIB_JAUGE, ATTR_PRECISION, calib_nb_decimal);
    SetCtrlAttribute(panneau_calib(), P_CALIB_VALEUR_INJECTEE, ATTR_PRECISION, calib_nb_decimal);
}

void effacer_lecture() {
    SetCtrlAttribute(panneau_calib(), P_CALIB_MESURE_AVANT, ATTR_TEXT_COLOR, VAL_BLACK);
    SetCtrlVal(panneau_calib(), P_CALIB_MESURE_AVANT, " ");
}

void effacer_point() {
    const int p = panneau_calib();
    effacer_lecture();
    SetCtrlAttribute(p, P_CALIB_MESURE_APRES, ATTR_TEXT_COLOR, VAL_BLACK);
    SetCtrlVal(p, P_CALIB_MESURE_APRES, " ");
    // Not a number: the gauge and the value to apply show nothing until the point sets them.
    const double rien = std::numeric_limits<double>::quiet_NaN();
    SetCtrlVal(p, P_CALIB_JAUGE, rien);
    SetCtrlVal(p, P_CALIB_VALEUR_INJECTEE, rien);
}

bool lecture_presente() { return std::strlen(torv2_smeasure) > 1; }

bool valeur_lecture(const char* texte, float* v) { return calib_lecture_nombre(texte, v); }

int ProcessLoopAvant(int, int, int event, void*, int, int) {
    if (event != EVENT_IDLE) return 0;
    if (calib_phase_ajustage()) {
        const int r = lire_boucle();
        if (r != 0) return r;
        boucle_avant_ajustage();
    } else if (calib_indice == LIGNE_TEST_LIGNE) {
        boucle_test_ligne(false);
    } else {
        const int r = lire_boucle();
        if (r != 0) return r;
        boucle_avant_verification();
    }
    return 0;
}

int ProcessLoopApres(int, int, int event, void*, int, int) {
    if (event != EVENT_IDLE) return 0;
    if (calib_phase_ajustage()) {
        // The reading after adjustment is shown as the meter sent it.
        if (torv2_data(3) != 0) {
            const int code = torv2_err;
            arreter_boucle();
            calib_affiche_erreur_fatale("torv2_data (3)", code);
            return code;
        }
        boucle_apres_ajustage();
    } else if (calib_indice == LIGNE_TEST_LIGNE) {
        boucle_test_ligne(true);
    } else {
        const int r = lire_boucle();
        if (r != 0) return r;
        boucle_apres_verification();
    }
    return 0;
}
