// The program's windows: panel handles by resource id, the toolbar, the
// dimming of menus and toolbar while a procedure or an editor runs, and the
// wait panel with its progress bar.
#pragma once

#include "runtime/rt_ui.h"

constexpr int NB_FENETRES = 16;
extern int tab_fenetre[NB_FENETRES];     // panel handle by resource id (1..15)
extern ToolbarType gToolbar;
extern int nb_item_toolbar;              // items the dimming walks (16)

// Dims (1) or enables (0) the five menus and every toolbar item; 0.
int desactive_menu(int dim);
int desactive_toolbar(int dim);

// Wait panel. A null text leaves the message as it is.
void attente_on(const char* text);
void attente_off();
void set_attente_pourc(int percent);
