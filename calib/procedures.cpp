// Wiring of the procedure modules: the point table's functions and every
// callback the panels name.
#include "calib/calib.h"

#include "calib/constat.h"
#include "calib/convert.h"
#include "calib/etalon.h"
#include "calib/liste.h"
#include "calib/modif.h"
#include "reports/impr.h"
#include "reports/infos.h"
#include "runtime/rt_ui.h"

void procedures_register_callbacks() {
    calib_etalon_lier(calib_fonctions_ajustage, calib_fonctions_mesure);
    etalon_register_callbacks();
    liste_register_callbacks();
    modif_register_callbacks();
    constat_register_callbacks();
    infos_register_callbacks();
    impr_register_callbacks();
    RegisterMenuCallback("cf_menu_ajustage", cf_menu_ajustage);
    RegisterMenuCallback("cf_menu_verification", cf_menu_verification);
    RegisterMenuCallback("cf_menu_verifajust", cf_menu_verifajust);
    RegisterCtrlCallback("cf_button_calib_action", cf_button_calib_action);
    RegisterCtrlCallback("cf_button_calib_suite", cf_button_calib_suite);
    RegisterCtrlCallback("cf_button_calib_reprise", cf_button_calib_reprise);
    RegisterCtrlCallback("cf_button_calib_abandon", cf_button_calib_abandon);
    RegisterCtrlCallback("cf_panel_calib", cf_panel_calib);
}
