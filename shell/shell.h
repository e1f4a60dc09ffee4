// Application shell: start-up, main window, menus and toolbar, settings,
// language switching, errors, help and About box.
#pragma once

#include "runtime/rt_ui.h"
#include "shell/messages.h"

#include <string>

// ---------------------------------------------------------------- main
constexpr int NB_FENETRES = 15;
extern int tab_fenetre[NB_FENETRES];     // panel handle by resource id (1..12)
extern ToolbarType gToolbar;
extern int nb_item_toolbar;              // items the dimming walks (16)
extern int provenance_cf_menu_imprimer;  // 1 while File > Print runs

// Start-up and event loop; returns when the program ends.
int qx_main(int argc, char* argv[]);
// Registers every callback of the shell by name (before panels are loaded).
void shell_register_callbacks();
// Loads the panels, builds the toolbar, reads the settings (steps 1-8 of the
// start-up, without the splash wait and without the event loop). Returns 0,
// or -1 when the resource file is missing (after the fatal popup).
int shell_demarrage(bool splash);

void cf_menu_quitte(int menuBar, int menuItem, void* callbackData, int panel);
int cf_quitte(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_panel_principal(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
int desactive_menu(int dim);
int desactive_toolbar(int dim);
void attente_on(const char* text);
void attente_off();
void set_attente_pourc(int percent);
int init_rs232(int model, int variant, int init);

// ---------------------------------------------------------------- options
void cf_menu_configuration(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_com(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_langue(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_pv(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_mesures(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_constat(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_initialisation(int menuBar, int menuItem, void* callbackData, int panel);

// ---------------------------------------------------------------- langue
void calib_change_langue(int langue);
void calib_change_langue_menu(int langue);
void calib_change_langue_panel(int langue);
void maj_langue_toolbar(ToolbarType toolbar);
// Serial number shown in the procedure panel's title line (information field).
void calib_maj_titre_calib();

// ---------------------------------------------------------------- config (settings)
constexpr int TAILLE_CHEMIN = 260;
constexpr int TAILLE_TEXTE = 128;
constexpr int MAX_CAR_TEXTE = 125;   // characters kept of an information text
constexpr int MAX_CAR_CHEMIN = 128;  // characters kept of a path read from the file
constexpr int MAX_CAR_COPIE_CHEMIN = 245;

extern short calib_flag_config;
extern short calib_port;
extern short calib_flag_pv;
extern short flag_rapport_verif;
extern short flag_constat_verif;
extern char calib_fichier_etalon[TAILLE_CHEMIN];
extern char calib_repertoire_etalon[TAILLE_CHEMIN];
extern char calib_repertoire_pv[TAILLE_CHEMIN];
extern char calib_ste_calib[TAILLE_TEXTE], calib_ste_client[TAILLE_TEXTE],
    calib_num_dossier[TAILLE_TEXTE], calib_num_multimetre[TAILLE_TEXTE], calib_ville[TAILLE_TEXTE],
    calib_service[TAILLE_TEXTE], calib_operateur[TAILLE_TEXTE], calib_temperature[TAILLE_TEXTE],
    calib_humidite[TAILLE_TEXTE], calib_periodicite[TAILLE_TEXTE], calib_calibrateur1[TAILLE_TEXTE],
    calib_calibrateur2[TAILLE_TEXTE], calib_calibrateur3[TAILLE_TEXTE],
    calib_calib1_num[TAILLE_TEXTE], calib_calib2_num[TAILLE_TEXTE], calib_calib3_num[TAILLE_TEXTE],
    calib_calib1_valid[TAILLE_TEXTE], calib_calib2_valid[TAILLE_TEXTE],
    calib_calib3_valid[TAILLE_TEXTE], calib_calib1_interval[TAILLE_TEXTE],
    calib_calib2_interval[TAILLE_TEXTE], calib_calib3_interval[TAILLE_TEXTE],
    calib_commentaire[TAILLE_TEXTE];
extern int calib_seuil;

// Start-up copies ("snapshot").
extern short calib_old_langue, calib_old_port, calib_old_flag_pv, old_flag_rapport_verif,
    old_flag_constat_verif;
extern char calib_old_fichier_etalon[TAILLE_CHEMIN];
extern char calib_old_repertoire_etalon[256];
extern char calib_old_repertoire_pv[TAILLE_CHEMIN];
extern char calib_old_ste_calib[TAILLE_TEXTE], calib_old_ste_client[TAILLE_TEXTE],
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
extern int calib_old_seuil;

// Maker's web address, opened from the About box (file qx_torv2.url beside
// the program, one line; a built-in address otherwise).
extern char calib_adresse_web[TAILLE_CHEMIN];

void calib_lecture_config();
int calib_ecriture_config();
void calib_charge_valeur_defaut();
// Takes the snapshot / puts it back (Quit with "Save settings on exit" unticked).
void calib_sauve_config_initiale();
void calib_restaure_config_initiale();
int precision(const char* text);

// ---------------------------------------------------------------- erreur
void calib_affiche_erreur(int entry);
void calib_affiche_erreur_fatale(const char* step, int code);
// Text composed by the last fatal error ("step : code"), empty when none.
extern char calib_texte_erreur_fatale[256];

// ---------------------------------------------------------------- aide
extern int calib_flag_aide;
void calib_affiche_aide(int entry);
void cf_menu_aide(int menuBar, int menuItem, void* callbackData, int panel);
int cf_button_aide_non(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
int cf_button_aide_quitter(int panel, int control, int event, void* callbackData,
                           int eventData1, int eventData2);
void cf_menu_a_propos_de(int menuBar, int menuItem, void* callbackData, int panel);
int Presentation(int panel, int control, int event, void* callbackData, int eventData1,
                 int eventData2);
// Right-click help for the controls whose callbacks no module registered.
void aide_enregistrer_controles();
// Shows the help entry on a right click; true when it did (the callback then returns -1).
bool aide_clic_droit(int event, int entry);
