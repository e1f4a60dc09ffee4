// Help: the help-cursor mode of the menu commands, the help texts shown on
// a right click, the general help panel, and the About box.
#pragma once

#include "shell/reglages.h"

extern int calib_flag_aide;  // 1: menu commands show their help and do nothing else

// Shows help entry `entry` in the help text panel, in the current language.
void calib_affiche_aide(int entry);
// Shows the help entry on a right click; true when it did (the callback then returns -1).
bool aide_clic_droit(int event, int entry);

void cf_menu_aide(int menuBar, int menuItem, void* callbackData, int panel);
int cf_button_aide_non(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
int cf_button_aide_quitter(int panel, int control, int event, void* callbackData,
                           int eventData1, int eventData2);
void cf_menu_a_propos_de(int menuBar, int menuItem, void* callbackData, int panel);
int Presentation(int panel, int control, int event, void* callbackData, int eventData1,
                 int eventData2);

// Maker's web address, opened from the About box (file qx_torv2.url beside
// the program, one line; a built-in address otherwise).
extern char calib_adresse_web[TAILLE_CHEMIN];
