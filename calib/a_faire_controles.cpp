// Placeholders while the switch checks, set-up functions, value panel and
// information panel are being written; removed with them.
#include "calib/calib.h"
#include "calib/modif.h"
#include "reports/infos.h"

// Each measurement function here reports -1 and the connection check reports 0, while the
// callbacks and set-up functions have no effect. calib_fonctions_mesure collects the measurement
// functions into a table indexed by measurement identifier, so a caller can run one without naming
// it.
int test_position_connexion() { return 0; }
void desactive_droit(int) {}
void desactive_droit_test_line(int) {}
void desactive_mesure_enregistree_test_line(int) {}
void droit_test_line_invisible(int) {}
int voltage() { return -1; }
int current() { return -1; }
int resistance() { return -1; }
int capacitance() { return -1; }
int diode() { return -1; }
int continuity() { return -1; }
int frequency() { return -1; }
int cycle() { return -1; }
int temperature() { return -1; }
int testligne() { return -1; }
int testlignebis() { return -1; }
int db() { return -1; }
#define QX_LIEN(id, fn) fn,
// Entry 0 is a null pointer, so an identifier of 0 must be tested before the call. The other
// entries follow the order of the CALIB_FONCTIONS_MESURE list.
const fonction_point calib_fonctions_mesure[NB_ID_MESURE] = {nullptr, CALIB_FONCTIONS_MESURE(QX_LIEN)};
#undef QX_LIEN

float MAX = 0.0f, MIN = 0.0f;
// Both limits are zero whatever the arguments.
limites_modif modif_limites(int, int, bool) { return {0.0f, 0.0f}; }
void modif_ouvrir() {}
int cf_button_modif_ok(int, int, int, void*, int, int) { return 0; }
int cf_modif_input(int, int, int, void*, int, int) { return 0; }
int cf_panel_modif(int, int, int, void*, int, int) { return 0; }
void modif_register_callbacks() {}

void infos_remplir_panel() {}
int cf_button_infos_ok(int, int, int, void*, int, int) { return 0; }
int cf_button_infos_abandon(int, int, int, void*, int, int) { return 0; }
int cf_panel_infos(int, int, int, void*, int, int) { return 0; }
void infos_register_callbacks() {}
