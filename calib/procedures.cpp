// Wiring of the procedure modules: the point table's functions and every
// callback the panels name.
#include "calib/calib.h"
#include "calib/automatique.h"
#include "calib/calib_interne.h"
#include "calib/calibrateur_panneau.h"

#include "calib/constat.h"
#include "calib/convert.h"
#include "calib/etalon.h"
#include "calib/historique.h"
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
    calib_register_callbacks();
    historique_register_callbacks();
    calibrateur_register_callbacks();
    calib_auto_register_callbacks();
}
