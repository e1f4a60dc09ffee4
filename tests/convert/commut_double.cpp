/*
 * Each call copies the wait panel's percentage and text into the shared record before taking the
 * next scripted answer, so both lists grow by one entry per call even after the script runs out.
 */
#include "commut_double.h"

#include "calib/rms.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_ui.h"
#include "shell/fenetres.h"

CommutDouble commut_double;

int test_position_commut() {
    ++commut_double.appels;
    int pourcent = -1;
    std::string texte;
    GetCtrlVal(tab_fenetre[P_ATTENTE], P_ATTENTE_POURCENT, &pourcent);
    GetCtrlVal(tab_fenetre[P_ATTENTE], P_ATTENTE_MESSAGE, &texte);
    commut_double.progression.push_back(pourcent);
    commut_double.messages.push_back(texte);
    if (commut_double.reponses.empty()) return 0;
    const int r = commut_double.reponses.front();
    commut_double.reponses.pop_front();
    return r;
}
