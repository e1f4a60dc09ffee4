// The procedure information panel P_INFOS: the operator confirms who
// calibrates what for whom, with which instruments; OK prepares the
// procedure (EEPROM backup for an adjustment, the point count for a
// verification) and starts it.
#include "reports/infos.h"

#include "calib/calib.h"
#include "calib/releve.h"
#include "calib/liaison.h"
#include "calib/liste.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/aide.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

namespace {

constexpr int AIDE_PANEL_INFOS = 20;
constexpr int AIDE_INFOS_OK[] = {47, 48, 49};  // by MODE
constexpr int AIDE_INFOS_ABANDON = 50;

int panel_infos() { return tab_fenetre[P_INFOS]; }

// The fields in the order OK reads them; the threshold is the one without text.
struct champ {
    int control;
    char* texte;
};
const champ kChamps[] = {
    {P_INFOS_STE_CALIB, calib_ste_calib},
    {P_INFOS_STE_CLIENT, calib_ste_client},
    {P_INFOS_NUM_MULTIMETRE, calib_num_multimetre},
    {P_INFOS_NUM_DOSSIER, calib_num_dossier},
    {P_INFOS_VILLE, calib_ville},
    {P_INFOS_SERVICE, calib_service},
    {P_INFOS_OPERATEUR, calib_operateur},
    {P_INFOS_TEMPERATURE, calib_temperature},
    {P_INFOS_HUMIDITE, calib_humidite},
    {P_INFOS_SEUIL, nullptr},
    {P_INFOS_PERIODICITE, calib_periodicite},
    {P_INFOS_CALIBRATEUR1, calib_calibrateur1},
    {P_INFOS_CALIBRATEUR2, calib_calibrateur2},
    {P_INFOS_CALIBRATEUR3, calib_calibrateur3},
    {P_INFOS_CALIB1_NUM, calib_calib1_num},
    {P_INFOS_CALIB2_NUM, calib_calib2_num},
    {P_INFOS_CALIB3_NUM, calib_calib3_num},
    {P_INFOS_CALIB1_VALID, calib_calib1_valid},
    {P_INFOS_CALIB2_VALID, calib_calib2_valid},
    {P_INFOS_CALIB3_VALID, calib_calib3_valid},
    {P_INFOS_CALIB1_INTERVAL, calib_calib1_interval},
    {P_INFOS_CALIB2_INTERVAL, calib_calib2_interval},
    {P_INFOS_CALIB3_INTERVAL, calib_calib3_interval},
    {P_INFOS_COMMENTAIRE, calib_commentaire},
};

// The copy is bounded by the field: a control holding more cannot overrun it.
void lire_champs(bool avec_seuil) {
    for (const champ& c : kChamps) {
        if (c.texte) GetCtrlVal(panel_infos(), c.control, c.texte, TAILLE_TEXTE);
        else if (avec_seuil) GetCtrlVal(panel_infos(), c.control, &calib_seuil);
    }
}

int ok_ajustage() {
    lire_champs(true);
    HidePanel(panel_infos());
    attente_on(T(msg_attente_lecture_mem));

    calib_old_500ua_offset = static_cast<unsigned char>(calib_etalon[21].actif);
    calib_old_500ua_pente = static_cast<unsigned char>(calib_etalon[22].actif);
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        calib_etalon[i].ajuste = 0;
        calib_etalon[i].actif_sauve = calib_etalon[i].actif;
    }
    nb_calibration = infos_nb_calibration();
    nb_calib_effectue = 0;
    calib_indice = 0;
    suite_action = 0;
    calib_nb_decimal = -1;

    releve_debut();
    // The words Cancel writes back.
    if (const int code = calib_lire_mots_sauves()) return code;
    if (calib_sauvegarde_eeprom() != 0) {
        releve_fin("aborted: the meter's words could not be saved");
        return -1;
    }
    return avant_P_CALIB();
}

int ok_verification() {
    // A threshold outside the field's range keeps the panel, and the old value.
    const int p = panel_infos();
    int seuil = 0;
    double min = 0.0, max = 0.0;
    GetCtrlVal(p, P_INFOS_SEUIL, &seuil);
    GetCtrlAttribute(p, P_INFOS_SEUIL, ATTR_MIN_VALUE, &min);
    GetCtrlAttribute(p, P_INFOS_SEUIL, ATTR_MAX_VALUE, &max);
    if (seuil < min || seuil > max) {
        SetActiveCtrl(p, P_INFOS_SEUIL);
        return 0;
    }
    calib_seuil = seuil;
    lire_champs(false);
    HidePanel(p);

    nb_verification = 0;
    for (pt_mesure* point = liste_courante; point; point = point->suivant) {
        point->mesuree = 0;
        ++nb_verification;
    }
    if (nb_verification == 0) {
        GenericMessagePopup(T(msg_verif_titre), T(msg_nb_verif_msg), T(msg_calib_ok), "", "", 1, 1, 1);
        desactive_menu(0);
        // Nothing started: back to idle with the port free, as after Cancel.
        torv2_close();
        return -1;
    }
    action_suite = 0;
    calib_nb_decimal = -1;
    releve_debut();
    return avant_P_CALIB();
}

int aide_champ(int event, int entree) { return aide_clic_droit(event, entree) ? -1 : 0; }

}  // namespace

int infos_nb_calibration() {
    // Row 8, the RMS zero, runs only on a version-0 meter and with row 9.
    const bool sans_zero_rms = torv2_version != 0 || calib_etalon[LIGNE_MVAC].actif != 1;
    int n = 0;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        if (calib_etalon[i].actif != 1) continue;
        if (i == LIGNE_RMS && sans_zero_rms) continue;
        ++n;
    }
    return n;
}

void infos_remplir_panel() {
    for (const champ& c : kChamps) {
        if (c.texte) SetCtrlVal(panel_infos(), c.control, c.texte);
        else SetCtrlVal(panel_infos(), c.control, calib_seuil);
    }
}

int cf_button_infos_ok(int, int, int event, void*, int, int) {
    if (aide_clic_droit(event, AIDE_INFOS_OK[MODE == 1 ? 1 : MODE == 2 ? 2 : 0])) return -1;
    if (event != EVENT_COMMIT) return 0;
    return MODE == 0 ? ok_ajustage() : ok_verification();
}

int cf_button_infos_abandon(int, int, int event, void*, int, int) {
    if (aide_clic_droit(event, AIDE_INFOS_ABANDON)) return -1;
    if (event != EVENT_COMMIT) return 0;
    // What was typed is dropped: the panel shows the values in force.
    infos_remplir_panel();
    HidePanel(panel_infos());
    desactive_menu(0);
    torv2_close();
    return 0;
}

// The panel shows its help and lets the click go on.
int cf_panel_infos(int, int, int event, void*, int, int) {
    aide_clic_droit(event, AIDE_PANEL_INFOS);
    return 0;
}

int cf_infos_ste_calib(int, int, int event, void*, int, int) { return aide_champ(event, 21); }
int cf_infos_ste_client(int, int, int event, void*, int, int) { return aide_champ(event, 22); }
int cf_infos_ville(int, int, int event, void*, int, int) { return aide_champ(event, 23); }
int cf_infos_service(int, int, int event, void*, int, int) { return aide_champ(event, 24); }
int cf_infos_num_dossier(int, int, int event, void*, int, int) { return aide_champ(event, 25); }
int cf_infos_num_multimetre(int, int, int event, void*, int, int) { return aide_champ(event, 26); }
int cf_infos_operateur(int, int, int event, void*, int, int) { return aide_champ(event, 27); }
int cf_infos_periodicite(int, int, int event, void*, int, int) { return aide_champ(event, 28); }
int cf_infos_temperature(int, int, int event, void*, int, int) { return aide_champ(event, 29); }
int cf_infos_humidite(int, int, int event, void*, int, int) { return aide_champ(event, 30); }
int cf_infos_modele(int, int, int event, void*, int, int) { return aide_champ(event, 31); }
int cf_infos_seuil(int, int, int event, void*, int, int) { return aide_champ(event, 32); }
int cf_infos_instruments(int, int, int event, void*, int, int) { return aide_champ(event, 33); }
int cf_infos_calibrateur1(int, int, int event, void*, int, int) { return aide_champ(event, 34); }
int cf_infos_calibrateur2(int, int, int event, void*, int, int) { return aide_champ(event, 35); }
int cf_infos_calibrateur3(int, int, int event, void*, int, int) { return aide_champ(event, 36); }
int cf_infos_calib1_num(int, int, int event, void*, int, int) { return aide_champ(event, 37); }
int cf_infos_calib2_num(int, int, int event, void*, int, int) { return aide_champ(event, 38); }
int cf_infos_calib3_num(int, int, int event, void*, int, int) { return aide_champ(event, 39); }
int cf_infos_calib1_valid(int, int, int event, void*, int, int) { return aide_champ(event, 40); }
int cf_infos_calib2_valid(int, int, int event, void*, int, int) { return aide_champ(event, 41); }
int cf_infos_calib3_valid(int, int, int event, void*, int, int) { return aide_champ(event, 42); }
int cf_infos_calib1_interval(int, int, int event, void*, int, int) { return aide_champ(event, 43); }
int cf_infos_calib2_interval(int, int, int event, void*, int, int) { return aide_champ(event, 44); }
int cf_infos_calib3_interval(int, int, int event, void*, int, int) { return aide_champ(event, 45); }
int cf_infos_commentaires(int, int, int event, void*, int, int) { return aide_champ(event, 46); }

void infos_register_callbacks() {
    RegisterCtrlCallback("cf_button_infos_ok", cf_button_infos_ok);
    RegisterCtrlCallback("cf_button_infos_abandon", cf_button_infos_abandon);
    RegisterCtrlCallback("cf_panel_infos", cf_panel_infos);
#define QX_ENREGISTRER(fn) RegisterCtrlCallback(#fn, fn);
    QX_INFOS_CHAMPS(QX_ENREGISTRER)
#undef QX_ENREGISTRER
}
