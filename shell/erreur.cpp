// Error display: the error table popup.
#include "shell/erreur.h"

#include "shell/fenetres.h"
#include "shell/messages.h"

void calib_affiche_erreur(int entry) {
    attente_off();
    if (entry < 0 || entry >= NB_MESS_ERR) return;
    MessagePopup(T(titre_mess_err), calib_mess_err[4 * entry + calib_langue % NB_LANGUES]);
}
