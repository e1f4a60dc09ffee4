// Window table, dimming and the wait panel.
#include "shell/fenetres.h"

#include "resources/qx_torv2_ids.h"

#include <cstdlib>

int tab_fenetre[NB_FENETRES];
ToolbarType gToolbar = 0;
int nb_item_toolbar = 0;

namespace {

void centrer(int panel, int control, int largeurPanel) {
    int w = 0;
    GetCtrlAttribute(panel, control, ATTR_WIDTH, &w);
    SetCtrlAttribute(panel, control, ATTR_LEFT, static_cast<int>(std::abs(largeurPanel - w) / 2));
}

}  // namespace

int desactive_menu(int dim) {
    const int mb = GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]);
    for (int menu : {MENU_FICHIER, MENU_EXECUTER, MENU_DOCUMENTS, MENU_OPTIONS, MENU_AIDE})
        SetMenuBarAttribute(mb, menu, ATTR_DIMMED, dim);
    desactive_toolbar(dim);
    return 0;
}

int desactive_toolbar(int dim) {
    for (int i = 1; i <= nb_item_toolbar; ++i) Toolbar_DimItem(gToolbar, i, dim);
    return 0;
}

void attente_on(const char* text) {
    const int p = tab_fenetre[P_ATTENTE];
    SetWaitCursor(1);
    SetCtrlAttribute(p, P_ATTENTE_POURCENT, ATTR_VISIBLE, 0);
    if (text) SetCtrlVal(p, P_ATTENTE_MESSAGE, text);
    int largeur = 0;
    GetPanelAttribute(p, ATTR_WIDTH, &largeur);
    for (int c : {P_ATTENTE_MESSAGE, P_ATTENTE_PATIENTEZ, P_ATTENTE_POURCENT}) centrer(p, c, largeur);
    ProcessDrawEvents();
    DisplayPanel(p);
}

void set_attente_pourc(int percent) {
    const int p = tab_fenetre[P_ATTENTE];
    SetCtrlAttribute(p, P_ATTENTE_POURCENT, ATTR_VISIBLE, 1);
    SetCtrlVal(p, P_ATTENTE_POURCENT, percent);
}

void attente_off() {
    const int p = tab_fenetre[P_ATTENTE];
    SetWaitCursor(0);
    HidePanel(p);
    SetCtrlVal(p, P_ATTENTE_MESSAGE, "");
}
