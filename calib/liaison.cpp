// Opening the link and ending a procedure on a failed exchange.
#include "calib/liaison.h"

#include "calib/calib.h"
#include "calib/calibrateur.h"
#include "calib/releve.h"

#include <cstdio>
#include <string>

#include "resources/qx_torv2_ids.h"
#include "runtime/rt_util.h"
#include "shell/erreur.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

char calib_texte_erreur_fatale[256];

int calib_mesures_corrigees() {
    if (torv2_measurement_mode(0) == 0) return 0;
    const int code = torv2_err;
    calib_affiche_erreur_fatale("torv2_measurement_mode (0)", code);
    return code;
}

void calib_affiche_erreur_fatale(const char* step, int code) {
    Fmt(calib_texte_erreur_fatale, "%s<%s : %d", step ? step : "", code);
    calibrateur_attente();
    // An adjustment leaves the meter reading uncorrected: one last try to
    // switch its corrections back on, without asking, before the link closes.
    if (calib_phase_ajustage() && torv2_port != 0 && torv2_type == 1) {
        const int erreur = torv2_err;
        torv2_une_tentative = 1;
        torv2_measurement_mode(0);
        torv2_une_tentative = 0;
        torv2_err = erreur;
    }
    releve_fin(ISSUE_LIAISON, calib_texte_erreur_fatale);
    attente_off();
    set_attente_pourc(100);
    HidePanel(tab_fenetre[P_CALIB]);
    desactive_menu(0);
    // Closing succeeds and would clear the code that callers go on to return.
    const int erreur = torv2_err;
    torv2_close();
    torv2_err = erreur;
    // Once everything is closed, tell the operator which exchange failed, so
    // the procedure is not seen to vanish without a reason; in an adjustment,
    // also where the meter's words are kept and how to put them back.
    std::string texte = calib_texte_erreur_fatale;
    if (calib_phase_ajustage() && calib_fichier_sauvegarde[0]) {
        const std::string outil = MakePathname(GetProjectDir(), "qxtorv2-meter");
        const std::string port = "COM" + std::to_string(calib_port);
        char aide[2048];
        std::snprintf(aide, sizeof aide, T(msg_restauration_eeprom), calib_fichier_sauvegarde, outil.c_str(),
                      port.c_str(), calib_fichier_sauvegarde);
        texte += std::string("\n\n") + aide;
    }
    MessagePopup(T(msg_err_fatal_titre), texte.c_str());
}

int init_rs232(int model, int variant, int init) {
    for (;;) {
        if (torv2_init(calib_port, model, variant, init) == 0) return 0;
        attente_off();
        if (torv2_err == TORV2_ERR_NON_IDENTIFIE) {
            calib_affiche_erreur(6);
            desactive_menu(0);
            return TORV2_ERR_NON_IDENTIFIE;
        }
        const int r = GenericMessagePopup(T(msg_com_titre), T(msg_com_msg), T(msg_com_com1), T(msg_com_com2),
                                          T(msg_calib_cancel), 1, 1, 3);
        if (r != 1 && r != 2) {
            desactive_menu(0);
            return -1;
        }
        calib_selection_port(r);
        attente_on(nullptr);
    }
}
