// Settings values and the start-up copies.
#include "shell/reglages.h"

#include "resources/qx_torv2_ids.h"
#include "shell/erreur.h"
#include "shell/fenetres.h"
#include "shell/messages.h"

#include <cstring>

short calib_flag_config = 0;
// COM port number, counted from 1. Change it through calib_selection_port so that the menu
// checkmark follows.
short calib_port = 1;
short calib_flag_pv = 1;
short flag_rapport_verif = 1;
short flag_constat_verif = 1;
char calib_fichier_etalon[TAILLE_CHEMIN];
char calib_repertoire_etalon[TAILLE_CHEMIN];
char calib_repertoire_pv[TAILLE_CHEMIN];
char calib_ste_calib[TAILLE_TEXTE], calib_ste_client[TAILLE_TEXTE], calib_num_dossier[TAILLE_TEXTE],
    calib_num_multimetre[TAILLE_TEXTE], calib_ville[TAILLE_TEXTE], calib_service[TAILLE_TEXTE],
    calib_operateur[TAILLE_TEXTE], calib_temperature[TAILLE_TEXTE], calib_humidite[TAILLE_TEXTE],
    calib_periodicite[TAILLE_TEXTE], calib_calibrateur1[TAILLE_TEXTE],
    calib_calibrateur2[TAILLE_TEXTE], calib_calibrateur3[TAILLE_TEXTE],
    calib_calib1_num[TAILLE_TEXTE], calib_calib2_num[TAILLE_TEXTE], calib_calib3_num[TAILLE_TEXTE],
    calib_calib1_valid[TAILLE_TEXTE], calib_calib2_valid[TAILLE_TEXTE],
    calib_calib3_valid[TAILLE_TEXTE], calib_calib1_interval[TAILLE_TEXTE],
    calib_calib2_interval[TAILLE_TEXTE], calib_calib3_interval[TAILLE_TEXTE],
    calib_commentaire[TAILLE_TEXTE];
// Percentage of the tolerance, not a measured value: at 70, a point with a tolerance of 10 units
// has its adjustment threshold at 7.
int calib_seuil = 70;

// Second set of the settings, kept apart so that current values can be compared with or put back
// to the earlier ones. A setting added above needs its counterpart here; calib_flag_config has
// none.
short calib_old_langue, calib_old_port, calib_old_flag_pv, old_flag_rapport_verif,
    old_flag_constat_verif;
char calib_old_fichier_etalon[TAILLE_CHEMIN];
char calib_old_repertoire_etalon[256];
char calib_old_repertoire_pv[TAILLE_CHEMIN];
// Each text has the same TAILLE_TEXTE size as its current counterpart, so a whole text fits when
// copied either way.
char calib_old_ste_calib[TAILLE_TEXTE], calib_old_ste_client[TAILLE_TEXTE],
    calib_old_num_dossier[TAILLE_TEXTE], calib_old_num_multimetre[TAILLE_TEXTE],
    calib_old_ville[TAILLE_TEXTE], calib_old_service[TAILLE_TEXTE],
    calib_old_operateur[TAILLE_TEXTE], calib_old_temperature[TAILLE_TEXTE],
    calib_old_humidite[TAILLE_TEXTE], calib_old_periodicite[TAILLE_TEXTE],
    calib_old_calibrateur1[TAILLE_TEXTE], calib_old_calibrateur2[TAILLE_TEXTE],
    calib_old_calibrateur3[TAILLE_TEXTE], calib_old_calib1_num[TAILLE_TEXTE],
    calib_old_calib2_num[TAILLE_TEXTE], calib_old_calib3_num[TAILLE_TEXTE],
    calib_old_calib1_valid[TAILLE_TEXTE], calib_old_calib2_valid[TAILLE_TEXTE],
    calib_old_calib3_valid[TAILLE_TEXTE], calib_old_calib1_interval[TAILLE_TEXTE],
    calib_old_calib2_interval[TAILLE_TEXTE], calib_old_calib3_interval[TAILLE_TEXTE],
    calib_old_commentaire[TAILLE_TEXTE];
// Starts at the same 70 as calib_seuil, so the two agree until one of them is set.
int calib_old_seuil = 70;

// Records the port and makes the RS232 menu show it; nothing is opened here. The menu bar is found
// through the main panel, so that panel must already be loaded with its handle in tab_fenetre.
void calib_selection_port(int port) {
    calib_port = static_cast<short>(port);
    const int mb = GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]);
    // Clearing both items first removes the mark of the former port; with port 3 or 4 neither is
    // set again and the menu shows no choice.
    SetMenuBarAttribute(mb, MENU_OPTIONS_RS232_COM1, ATTR_CHECKED, 0);
    SetMenuBarAttribute(mb, MENU_OPTIONS_RS232_COM2, ATTR_CHECKED, 0);
    // COM3 and COM4 (from the settings file) have no menu item to tick.
    if (port == 1) SetMenuBarAttribute(mb, MENU_OPTIONS_RS232_COM1, ATTR_CHECKED, 1);
    if (port == 2) SetMenuBarAttribute(mb, MENU_OPTIONS_RS232_COM2, ATTR_CHECKED, 1);
}

// Number of decimals in a number written as text, found by counting what follows the first point:
// "10.00" gives 2, "5" and "5." give 0. Every character after the point counts, so a trailing
// space or unit would raise the result. Only a point is recognised, not a decimal comma; null
// gives 0.
int precision(const char* text) {
    if (!text) return 0;
    const char* point = std::strchr(text, '.');
    if (!point) return 0;
    return static_cast<int>(std::strlen(point + 1));
}

// True when the path holds neither a carriage return nor a line feed. Null is refused, an empty
// path passes; whether the file exists is not checked.
bool chemin_stockable(const char* chemin) {
    return chemin && std::strpbrk(chemin, "\r\n") == nullptr;
}

// Same test as chemin_stockable, but a refusal is also reported to the user, so callers only have
// to give up on false. A null path takes the refusal branch too.
bool chemin_accepte(const char* chemin) {
    if (chemin_stockable(chemin)) return true;
    // Runs before the popup because MessagePopup is modal: it returns only once the user has
    // closed it.
    attente_off();
    MessagePopup(T(titre_mess_err), T(msg_chemin_saut_ligne));
    return false;
}
