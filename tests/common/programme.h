// For the tests of the procedures: the program's panels loaded from the real
// resource file, as the application loads them, with the callbacks of the
// procedures and of the common help registered (the application's own menu
// commands are not part of these tests).
#pragma once

#include "calib/calib.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_ui.h"
#include "shell/aide.h"
#include "shell/fenetres.h"

// Loads the main window and its child panels into tab_fenetre from the
// resource file in the program's directory. 0, or -1 when it is missing.
inline int charger_panneaux_programme() {
    procedures_register_callbacks();
    RegisterCtrlCallback("cf_button_aide_quitter", cf_button_aide_quitter);
    RegisterCtrlCallback("cf_button_aide_non", cf_button_aide_non);
    for (int& h : tab_fenetre) h = 0;
    tab_fenetre[P_PRINCIPAL] = LoadPanel(0, "qx_torv2.uir", P_PRINCIPAL);
    if (tab_fenetre[P_PRINCIPAL] <= 0) return -1;
    for (int id : {P_INFOS, P_CALIB, P_ATTENTE, P_AIDE, P_AIDE_TEXTE, P_MODIF, P_CONSTAT, P_INPUT,
                   P_INPUT_2})
        tab_fenetre[id] = LoadPanel(tab_fenetre[P_PRINCIPAL], "qx_torv2.uir", id);
    SetPanelPos(tab_fenetre[P_CALIB], 20, 0);
    for (int id : {P_INFOS, P_INPUT, P_INPUT_2}) SetPanelPos(tab_fenetre[id], 66, 0);
    return 0;
}

inline void liberer_panneaux_programme() {
    rt_reset_ui();
    for (int& h : tab_fenetre) h = 0;
    gToolbar = 0;
    nb_item_toolbar = 0;
}
