// Error display: the error table popup and the end of a procedure after a
// failed exchange with the meter.
#include "shell/shell.h"

#include "resources/qx_torv2_ids.h"
#include "runtime/rt_util.h"
#include "torv2/torv2.h"

char calib_texte_erreur_fatale[256];

void calib_affiche_erreur(int entry) {
    attente_off();
    if (entry < 0 || entry >= NB_MESS_ERR) return;
    MessagePopup(T(titre_mess_err), calib_mess_err[4 * entry + calib_langue % NB_LANGUES]);
}

void calib_affiche_erreur_fatale(const char* step, int code) {
    Fmt(calib_texte_erreur_fatale, "%s<%s : %d", step ? step : "", code);
    attente_off();
    set_attente_pourc(100);
    HidePanel(tab_fenetre[P_CALIB]);
    desactive_menu(0);
    // Closing succeeds and would clear the code that callers go on to return.
    const int erreur = torv2_err;
    torv2_close();
    torv2_err = erreur;
    // Once everything is closed, tell the operator which exchange failed, so
    // the procedure is not seen to vanish without a reason.
    MessagePopup(T(msg_err_fatal_titre), calib_texte_erreur_fatale);
}
