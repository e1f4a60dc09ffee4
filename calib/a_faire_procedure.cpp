// Placeholders while the procedure driver is being written; removed with it.
#include "calib/calib.h"
#include "calib/constat.h"
#include "shell/aide.h"

// Holds the verdict and dependency tables beside driver functions that start no procedure. Most
// steps that would lead to another panel report -1, and the callbacks leave the shared state
// unchanged. The four buttons and the panel still pass their event to aide_clic_droit, so
// right-click help is reachable.
int jugement[NB_JUGEMENTS];
int jugement_provisoire[NB_JUGEMENTS];
// The starting verdict has entry 0 set and the six others clear.
const int jugement_0[NB_JUGEMENTS] = {1, 0, 0, 0, 0, 0, 0};
int tab_verif_calib[NB_POINTS_AJUSTAGE];
int tab_verif_calib_provisoire[NB_POINTS_AJUSTAGE];
char message_autre[TAILLE_MESSAGE_AUTRE];
int tracabilite = 0;

void cf_menu_ajustage(int, int, void*, int) {}
void cf_menu_verification(int, int, void*, int) {}
void cf_menu_verifajust(int, int, void*, int) {}
void avant_infos() {}
int avant_P_CALIB() { return -1; }
// Returns -1 when aide_clic_droit reports that it took the event, and 0 for anything else, a
// normal click included. The three buttons below differ by their help topic.
int cf_button_calib_action(int, int, int event, void*, int, int) { return aide_clic_droit(event, 71) ? -1 : 0; }
int cf_button_calib_suite(int, int, int event, void*, int, int) { return aide_clic_droit(event, 73) ? -1 : 0; }
int cf_button_calib_reprise(int, int, int event, void*, int, int) { return aide_clic_droit(event, 75) ? -1 : 0; }
int cf_button_calib_abandon(int, int, int event, void*, int, int) { return aide_clic_droit(event, 77) ? -1 : 0; }
// The result of the help call is dropped, so the panel returns 0 even after a right click.
int cf_panel_calib(int, int, int event, void*, int, int) {
    aide_clic_droit(event, 51);
    return 0;
}
int calib_calibration_panel() { return -1; }
int verif_verification_panel() { return -1; }
int ProcessLoopAvant(int, int, int, void*, int, int) { return 0; }
int ProcessLoopApres(int, int, int, void*, int, int) { return 0; }
int calib_fin_ajustage() { return -1; }
int calib_suite_fin_ajustage() { return -1; }
int calib_fin_verification() { return -1; }
int calib_suite_fin_verification() { return -1; }
int calib_apres_constat() { return -1; }
int apres_CONSTAT() { return -1; }
int cf_check_constat_recalibre(int, int, int, void*, int, int) { return 0; }
int cf_check_constat_repare(int, int, int, void*, int, int) { return 0; }
int cf_check_constat_declasse(int, int, int, void*, int, int) { return 0; }
int cf_check_constat_reforme(int, int, int, void*, int, int) { return 0; }
int cf_check_constat_autre(int, int, int, void*, int, int) { return 0; }
int cf_constat_autre_texte(int, int, int, void*, int, int) { return 0; }
int cf_button_constat_ok(int, int, int, void*, int, int) { return 0; }
int cf_button_constat_abandon(int, int, int, void*, int, int) { return 0; }
int cf_panel_constat(int, int, int, void*, int, int) { return 0; }
void constat_register_callbacks() {}
