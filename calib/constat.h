// The verdict on the meter: seven flags built during a verification,
// confirmed on the statement panel P_CONSTAT, then written into the
// verification statement.
#pragma once

#include "calib/table.h"

constexpr int NB_JUGEMENTS = 7;
// [0] satisfies, [1] does not satisfy, [2] must be adjusted, [3] must be
// repaired, [4] must be downgraded, [5] must be scrapped, [6] other.
extern int jugement[NB_JUGEMENTS];
extern int jugement_provisoire[NB_JUGEMENTS];
extern const int jugement_0[NB_JUGEMENTS];
// Combined procedure: adjustment rows needed by the first verification.
extern int tab_verif_calib[NB_POINTS_AJUSTAGE];
extern int tab_verif_calib_provisoire[NB_POINTS_AJUSTAGE];
constexpr int TAILLE_MESSAGE_AUTRE = 60;
extern char message_autre[TAILLE_MESSAGE_AUTRE];
// 1 when the report of the phase exists on disk or on paper.
extern int tracabilite;

// Writes (or not) and prints the statement, then the end of the phase.
int apres_CONSTAT();

int cf_check_constat_recalibre(int panel, int control, int event, void* callbackData,
                               int eventData1, int eventData2);
int cf_check_constat_repare(int panel, int control, int event, void* callbackData,
                            int eventData1, int eventData2);
int cf_check_constat_declasse(int panel, int control, int event, void* callbackData,
                              int eventData1, int eventData2);
int cf_check_constat_reforme(int panel, int control, int event, void* callbackData,
                             int eventData1, int eventData2);
int cf_check_constat_autre(int panel, int control, int event, void* callbackData,
                           int eventData1, int eventData2);
int cf_constat_autre_texte(int panel, int control, int event, void* callbackData,
                           int eventData1, int eventData2);
int cf_button_constat_ok(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int cf_button_constat_abandon(int panel, int control, int event, void* callbackData,
                              int eventData1, int eventData2);
int cf_panel_constat(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);

// Fills the plot of P_CONSTAT from the points of liste_courante measured in
// this run, fitted to the panel's current height (call it once the layout
// is set).
void constat_graphe_remplir();
// Right click on the plot: the panel's help.
int cf_constat_graphe(int panel, int control, int event, void* callbackData, int eventData1,
                      int eventData2);
void constat_register_callbacks();
