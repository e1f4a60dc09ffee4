// The point value panel P_MODIF: after Again, the operator corrects the
// value instead of the standard, and the point starts again with it.
#include "calib/modif.h"

#include "calib/calib.h"
#include "calib/etalon.h"
#include "calib/liste.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_ui.h"
#include "shell/aide.h"
#include "shell/fenetres.h"
#include "shell/messages.h"

float MAX = 0.0f, MIN = 0.0f;

namespace {

constexpr int AIDE_PANEL_MODIF = 109;
constexpr int AIDE_MODIF_INPUT = 110;
constexpr int AIDE_MODIF_OK = 111;

int panel_modif() { return tab_fenetre[P_MODIF]; }

// ---------------------------------------------------------------- limits

constexpr limites_modif sym(float v) { return {-v, v}; }
constexpr limites_modif pos(float v) { return {0.0f, v}; }
constexpr limites_modif neg(float v) { return {-v, 0.0f}; }

struct limites_fonction {
    int nombre;  // ranges 0 to nombre - 1
    limites_modif gammes[NB_GAMMES_LISTE];
};

// Table A: the verification procedure.
constexpr limites_fonction A_VDC = {5, {sym(499.99f), sym(4.99f), sym(49.99f), sym(499.99f), sym(999.99f)}};
constexpr limites_fonction A_VDC_PKP = {5, {pos(499.99f), pos(4.99f), pos(49.99f), pos(499.99f), pos(999.99f)}};
constexpr limites_fonction A_VDC_PKM = {5, {neg(499.99f), neg(4.99f), neg(49.99f), neg(499.99f), neg(999.99f)}};
constexpr limites_fonction A_VAC = {4, {pos(4.99f), pos(49.99f), pos(499.99f), pos(999.99f)}};
constexpr limites_fonction A_IDC = {5, {sym(499.99f), sym(4.99f), sym(49.99f), sym(499.99f), sym(9.99f)}};
constexpr limites_fonction A_IDC_PKP = {5, {pos(499.99f), pos(4.99f), pos(49.99f), pos(499.99f), pos(9.99f)}};
constexpr limites_fonction A_IDC_PKM = {5, {neg(499.99f), neg(4.99f), neg(49.99f), neg(499.99f), neg(9.99f)}};
constexpr limites_fonction A_OHM = {6, {pos(499.99f), pos(4.99f), pos(49.99f), pos(499.99f), pos(999.99f), pos(49.99f)}};
constexpr limites_fonction A_CAPA = {7, {pos(49.99f), pos(499.9f), pos(4.99f), pos(49.99f), pos(499.9f), pos(4999.0f), pos(49.99f)}};
constexpr limites_fonction A_DIODE = {1, {pos(2.0f)}};

// Table B: the two verification phases of the combined procedure.
constexpr limites_fonction B_VDC = {5, {sym(499.99f), sym(5.0f), sym(49.999f), sym(499.99f), sym(999.99f)}};
constexpr limites_fonction B_VAC = {4, {sym(5.0f), sym(49.999f), sym(499.99f), sym(999.99f)}};
constexpr limites_fonction B_IDC = {5, {sym(499.99f), sym(5.0f), sym(49.999f), sym(499.99f), sym(10.0f)}};
constexpr limites_fonction B_OHM = {6, {pos(499.99f), pos(5.0f), pos(49.999f), pos(499.99f), pos(999.99f), pos(49.999f)}};
constexpr limites_fonction B_CAPA = {7, {sym(49.999f), sym(499.99f), sym(5.0f), sym(49.999f), sym(499.99f), sym(4999.0f), sym(49.999f)}};
constexpr limites_fonction B_DIODE = {1, {pos(1000.0f)}};

// The same in both tables.
constexpr limites_modif kFrequence = {0.62f, 500.0f};
constexpr limites_fonction FREQUENCE = {4, {kFrequence, kFrequence, kFrequence, kFrequence}};
constexpr limites_fonction CYCLE = {4, {pos(100.0f), pos(100.0f), pos(100.0f), pos(100.0f)}};
constexpr limites_modif kCelsius = {-200.0f, 800.0f};
constexpr limites_modif kFahrenheit = {-328.0f, 1472.0f};
constexpr limites_fonction TEMPERATURE = {4, {kCelsius, kCelsius, kFahrenheit, kFahrenheit}};
// The line test takes no value (Again starts it again).
constexpr limites_fonction AUCUNE = {0, {}};

// By function code (F_VDC ... F_TEST_LIGNE).
constexpr limites_fonction kTableA[NB_FONCTIONS_LISTE] = {
    A_VDC, A_VDC_PKP, A_VDC_PKM, A_VAC, A_VDC, A_IDC, A_IDC_PKP, A_IDC_PKM, A_IDC_PKP, A_IDC,
    A_OHM, A_CAPA, A_DIODE, FREQUENCE, CYCLE, CYCLE, TEMPERATURE, AUCUNE,
};
constexpr limites_fonction kTableB[NB_FONCTIONS_LISTE] = {
    B_VDC, B_VDC, B_VDC, B_VAC, B_VDC, B_IDC, B_IDC, B_IDC, B_IDC, B_IDC,
    B_OHM, B_CAPA, B_DIODE, FREQUENCE, CYCLE, CYCLE, TEMPERATURE, AUCUNE,
};

void ouvrir(float valeur, float min, float max, const char* titre) {
    const int p = panel_modif();
    // Limits first: the value must not be measured against the last point's.
    SetCtrlAttribute(p, P_MODIF_VALEUR, ATTR_MIN_VALUE, static_cast<double>(min));
    SetCtrlAttribute(p, P_MODIF_VALEUR, ATTR_MAX_VALUE, static_cast<double>(max));
    SetCtrlVal(p, P_MODIF_VALEUR, static_cast<double>(valeur));
    SetPanelAttribute(p, ATTR_TITLE, titre);
    modif_present = 1;
    DisplayPanel(p);
    SetActiveCtrl(p, P_MODIF_VALEUR);
}

bool ligne_ajustage_valide() { return calib_indice >= 0 && calib_indice < NB_POINTS_AJUSTAGE; }

}  // namespace

limites_modif modif_limites(int fonction, int gamme, bool combinee) {
    if (fonction < 0 || fonction >= NB_FONCTIONS_LISTE) return {0.0f, 0.0f};
    const limites_fonction& l = (combinee ? kTableB : kTableA)[fonction];
    if (gamme < 0 || gamme >= l.nombre) return {0.0f, 0.0f};
    return l.gammes[gamme];
}

void modif_ouvrir() {
    if (calib_phase_ajustage()) {
        if (!ligne_ajustage_valide()) return;
        const point_etalon& e = calib_etalon[calib_indice];
        ouvrir(e.etalon, e.etalon_min, e.etalon_max, T(msg_modif_etalon));
        return;
    }
    if (!pt_mesure_courante) return;
    const limites_modif l = modif_limites(pt_mesure_courante->fonction, pt_mesure_courante->gamme, MODE == 2);
    MIN = l.min;
    MAX = l.max;
    ouvrir(pt_mesure_courante->valeur, MIN, MAX, T(msg_modif_etalon_verif));
}

int cf_button_modif_ok(int panel, int control, int event, void*, int, int) {
    if (aide_clic_droit(event, AIDE_MODIF_OK)) return -1;
    if (event != EVENT_COMMIT) return 0;

    // Compared as floats: a limit is a float and the value equal to it passes.
    float v = 0.0f;
    GetCtrlVal(panel_modif(), P_MODIF_VALEUR, &v);
    const bool ajustage = calib_phase_ajustage();
    bool accepte = false;
    if (ajustage) {
        // Offered for saving even when the value is then refused.
        calib_flag_modif_etalon = 1;
        if (ligne_ajustage_valide()) {
            point_etalon& e = calib_etalon[calib_indice];
            if (MODE == 0) e.ajuste = 0;
            accepte = v >= e.etalon_min && v <= e.etalon_max;
            if (accepte) e.etalon = v;
        }
    } else if (pt_mesure_courante) {
        accepte = v >= MIN && v <= MAX;
        if (accepte) pt_mesure_courante->valeur = v;
    }
    if (!accepte) {
        SetActiveCtrl(panel_modif(), P_MODIF_VALEUR);
        return 0;
    }

    modif_present = 0;
    HidePanel(panel_modif());
    const int calib = tab_fenetre[P_CALIB];
    for (int c : {P_CALIB_AUX, P_CALIB_MESURE_AVANT, P_CALIB_ACTION, P_CALIB_ABANDON})
        SetCtrlAttribute(calib, c, ATTR_DIMMED, 0);
    SetActivePanel(calib);
    const int r = ajustage ? calib_calibration_panel() : verif_verification_panel();
    return r != 0 ? 1 : 0;
}

int cf_modif_input(int, int, int event, void*, int, int) {
    return aide_clic_droit(event, AIDE_MODIF_INPUT) ? -1 : 0;
}

// The panel shows its help and lets the click go on.
int cf_panel_modif(int, int, int event, void*, int, int) {
    aide_clic_droit(event, AIDE_PANEL_MODIF);
    return 0;
}

void modif_register_callbacks() {
    RegisterCtrlCallback("cf_button_modif_ok", cf_button_modif_ok);
    RegisterCtrlCallback("cf_modif_input", cf_modif_input);
    RegisterCtrlCallback("cf_panel_modif", cf_panel_modif);
}
