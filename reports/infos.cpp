// The procedure information panel P_INFOS: the operator confirms who
// calibrates what for whom, with which instruments; OK prepares the
// procedure (EEPROM backup for an adjustment, the point count for a
// verification) and starts it.
#include "reports/infos.h"

#include "reports/infos_registre.h"
#include "reports/saisie.h"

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
#include "shell/messages_banc.h"
#include "shell/messages_saisie.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int AIDE_PANEL_INFOS = 20;
constexpr int AIDE_INFOS_OK[] = {47, 48, 49};  // by MODE
constexpr int AIDE_INFOS_ABANDON = 50;

int panel_infos() { return tab_fenetre[P_INFOS]; }

// The fields in the order OK reads them; the threshold is the one without
// text. Each with its label (the column's and the instrument's row for the
// instruments), to name it when what was typed is refused.
struct champ {
    int control;
    char* texte;
    const char* const* libelle;
    int instrument;  // 1-3 for an instrument's field, else 0
};
const champ kChamps[] = {
    {P_INFOS_STE_CALIB, calib_ste_calib, msg_infos_ste_calib, 0},
    {P_INFOS_STE_CLIENT, calib_ste_client, msg_infos_ste_client, 0},
    {P_INFOS_NUM_MULTIMETRE, calib_num_multimetre, msg_infos_num_multimetre, 0},
    {P_INFOS_NUM_DOSSIER, calib_num_dossier, msg_infos_num_dossier, 0},
    {P_INFOS_VILLE, calib_ville, msg_infos_ville, 0},
    {P_INFOS_SERVICE, calib_service, msg_infos_service, 0},
    {P_INFOS_OPERATEUR, calib_operateur, msg_infos_operateur, 0},
    {P_INFOS_TEMPERATURE, calib_temperature, msg_infos_temperature, 0},
    {P_INFOS_HUMIDITE, calib_humidite, msg_infos_humidite, 0},
    {P_INFOS_SEUIL, nullptr, msg_infos_seuil, 0},
    {P_INFOS_PERIODICITE, calib_periodicite, msg_infos_periodicite, 0},
    {P_INFOS_CALIBRATEUR1, calib_calibrateur1, msg_infos_modele, 1},
    {P_INFOS_CALIBRATEUR2, calib_calibrateur2, msg_infos_modele, 2},
    {P_INFOS_CALIBRATEUR3, calib_calibrateur3, msg_infos_modele, 3},
    {P_INFOS_CALIB1_NUM, calib_calib1_num, msg_infos_calib1_num, 1},
    {P_INFOS_CALIB2_NUM, calib_calib2_num, msg_infos_calib1_num, 2},
    {P_INFOS_CALIB3_NUM, calib_calib3_num, msg_infos_calib1_num, 3},
    {P_INFOS_CALIB1_VALID, calib_calib1_valid, msg_infos_calib1_valid, 1},
    {P_INFOS_CALIB2_VALID, calib_calib2_valid, msg_infos_calib1_valid, 2},
    {P_INFOS_CALIB3_VALID, calib_calib3_valid, msg_infos_calib1_valid, 3},
    {P_INFOS_CALIB1_INTERVAL, calib_calib1_interval, msg_infos_calib1_interval, 1},
    {P_INFOS_CALIB2_INTERVAL, calib_calib2_interval, msg_infos_calib1_interval, 2},
    {P_INFOS_CALIB3_INTERVAL, calib_calib3_interval, msg_infos_calib1_interval, 3},
    {P_INFOS_COMMENTAIRE, calib_commentaire, msg_infos_commentaire, 0},
};

std::string libelle(const champ& c) {
    const std::string l = saisie_libelle(TS(c.libelle));
    if (c.instrument == 0) return l;
    char t[256];
    std::snprintf(t, sizeof t, TS(msg_saisie_instrument), l.c_str(), c.instrument);
    return t;
}

// The copy is bounded by the field: a control holding more cannot overrun it.
void lire_champs(bool avec_seuil) {
    for (const champ& c : kChamps) {
        if (c.texte) GetCtrlVal(panel_infos(), c.control, c.texte, TAILLE_TEXTE);
        else if (avec_seuil) GetCtrlVal(panel_infos(), c.control, &calib_seuil);
    }
}

// What was typed can go into the files, and names the meter: else the
// operator is told which field to correct and it gets the focus.
bool saisie_acceptee() {
    const int p = panel_infos();
    for (const champ& c : kChamps)
        if (c.texte && !saisie_texte_valide(p, c.control, libelle(c))) return false;
    std::string numero;
    GetCtrlVal(p, P_INFOS_NUM_MULTIMETRE, &numero);
    if (numero.find_first_not_of(' ') == std::string::npos) {
        char message[512];
        std::snprintf(message, sizeof message, TS(msg_saisie_num_serie),
                      saisie_libelle(TS(msg_infos_num_multimetre)).c_str());
        MessagePopup(TS(msg_saisie_titre), message);
        SetActiveCtrl(p, P_INFOS_NUM_MULTIMETRE);
        return false;
    }
    return infos_etalons_acceptes();
}

// The threshold field keeps what was typed (shown in red when it lies
// outside its limits) and says so beside it, instead of taking the nearest
// limit without a word. True when it lies within.
bool seuil_dans_les_limites(double* seuil, int* min, int* max) {
    const int p = panel_infos();
    double v = 0.0, mn = 0.0, mx = 0.0;
    GetCtrlVal(p, P_INFOS_SEUIL, &v);
    GetCtrlAttribute(p, P_INFOS_SEUIL, ATTR_MIN_VALUE, &mn);
    GetCtrlAttribute(p, P_INFOS_SEUIL, ATTR_MAX_VALUE, &mx);
    if (seuil) *seuil = v;
    if (min) *min = static_cast<int>(mn);
    if (max) *max = static_cast<int>(mx);
    const bool dedans = v >= mn && v <= mx;
    std::string avis;
    if (!dedans) {
        char t[160];
        std::snprintf(t, sizeof t, TS(msg_saisie_seuil_avis), static_cast<int>(mn), static_cast<int>(mx));
        avis = t;
    }
    SetCtrlVal(p, P_INFOS_SEUIL_AVIS, avis);
    return dedans;
}

int ok_ajustage() {
    if (!saisie_acceptee()) return 0;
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
    infos_derogations_au_releve();
    // The words Cancel writes back.
    if (const int code = calib_lire_mots_sauves()) return code;
    if (calib_sauvegarde_eeprom() != 0) {
        releve_fin(ISSUE_MOTS_NON_SAUVES);
        return -1;
    }
    return avant_P_CALIB();
}

int ok_verification() {
    // A threshold outside the field's range keeps the panel, and the old value.
    const int p = panel_infos();
    double seuil = 0.0;
    int min = 0, max = 0;
    if (!seuil_dans_les_limites(&seuil, &min, &max)) {
        char message[512];
        // Whole numbers only reach the field; the cast is within int.
        std::snprintf(message, sizeof message, TS(msg_saisie_seuil), min, max,
                      static_cast<int>(std::clamp(seuil, -1e9, 1e9)));
        MessagePopup(TS(msg_saisie_titre), message);
        SetActiveCtrl(p, P_INFOS_SEUIL);
        return 0;
    }
    if (!saisie_acceptee()) return 0;
    calib_seuil = static_cast<int>(seuil);
    lire_champs(false);
    HidePanel(p);
    // No list open: the default list the panel offered.
    if (!liste_courante) verif_liste_defaut();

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
    infos_derogations_au_releve();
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
    const int p = panel_infos();
    for (const champ& c : kChamps) {
        if (c.texte) SetCtrlVal(p, c.control, c.texte);
        else SetCtrlVal(p, c.control, calib_seuil);
    }
    SetCtrlAttribute(p, P_INFOS_SEUIL, ATTR_CHECK_RANGE, VAL_NOTIFY);
    seuil_dans_les_limites(nullptr, nullptr, nullptr);
    infos_registre_remplir();
    // Said before anything is typed: a verification without a list runs the default one.
    std::string avis;
    if (MODE != 0 && !liste_courante) {
        char t[512];
        std::snprintf(t, sizeof t, TS(msg_infos_liste_defaut), NB_VALEURS_DEFAUT);
        avis = t;
    }
    SetCtrlVal(p, P_INFOS_LISTE_AVIS, avis);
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
int cf_infos_seuil(int, int, int event, void*, int, int) {
    if (aide_clic_droit(event, 32)) return -1;
    if (event == EVENT_COMMIT) seuil_dans_les_limites(nullptr, nullptr, nullptr);
    return 0;
}
int cf_infos_instruments(int, int, int event, void*, int, int) { return aide_champ(event, 33); }
int cf_infos_calibrateur1(int, int control, int event, void*, int, int) {
    if (event == EVENT_VAL_CHANGED || event == EVENT_COMMIT) infos_registre_champ_modifie(control);
    return aide_champ(event, 34);
}
int cf_infos_calibrateur2(int, int control, int event, void*, int, int) {
    if (event == EVENT_VAL_CHANGED || event == EVENT_COMMIT) infos_registre_champ_modifie(control);
    return aide_champ(event, 35);
}
int cf_infos_calibrateur3(int, int control, int event, void*, int, int) {
    if (event == EVENT_VAL_CHANGED || event == EVENT_COMMIT) infos_registre_champ_modifie(control);
    return aide_champ(event, 36);
}
int cf_infos_calib1_num(int, int control, int event, void*, int, int) {
    if (event == EVENT_VAL_CHANGED || event == EVENT_COMMIT) infos_registre_champ_modifie(control);
    return aide_champ(event, 37);
}
int cf_infos_calib2_num(int, int control, int event, void*, int, int) {
    if (event == EVENT_VAL_CHANGED || event == EVENT_COMMIT) infos_registre_champ_modifie(control);
    return aide_champ(event, 38);
}
int cf_infos_calib3_num(int, int control, int event, void*, int, int) {
    if (event == EVENT_VAL_CHANGED || event == EVENT_COMMIT) infos_registre_champ_modifie(control);
    return aide_champ(event, 39);
}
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
    infos_registre_register_callbacks();
#define QX_ENREGISTRER(fn) RegisterCtrlCallback(#fn, fn);
    QX_INFOS_CHAMPS(QX_ENREGISTRER)
#undef QX_ENREGISTRER
}
