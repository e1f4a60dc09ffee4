// The two measurement loops: idle callbacks that read the meter once a
// second (three seconds on the line test) and colour the reading.
#include "calib/calib_interne.h"
#include "calib/convert.h"
#include "calib/liaison.h"
#include "torv2/torv2.h"

#include <cstring>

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
