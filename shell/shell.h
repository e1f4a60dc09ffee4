// The application: start-up, the main window's Quit, the Options and
// Documents commands, language switching and the settings file. It wires
// the procedures, the driver and the common services together; nothing
// below it includes this header.
#pragma once

#include "calib/liaison.h"
#include "runtime/rt_ui.h"
#include "shell/aide.h"
#include "shell/erreur.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"

#include <string>
#include <vector>

// ---------------------------------------------------------------- main
// Start-up and event loop; returns when the program ends.
int qx_main(int argc, char* argv[]);
// Registers every callback of the program by name (before panels are loaded).
void shell_register_callbacks();
// Loads the panels, builds the toolbar, reads the settings (steps 1-8 of the
// start-up, without the splash wait and without the event loop). Returns 0,
// or -1 when the resource file is missing (after the fatal popup).
int shell_demarrage(bool splash);
// SIGTERM, SIGINT, SIGHUP (and Windows' console and session events) from
// now on: the calibrator to standby at once, then the run under way ended as
// its Cancel ends it, its record written and handed on, what qx_main
// started stopped, exit 128 + the signal (runtime/rt_signal.h).
void shell_installer_signaux();

void cf_menu_quitte(int menuBar, int menuItem, void* callbackData, int panel);
int cf_quitte(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_panel_principal(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);

// The unattended demonstration on the simulated bench ("adjustment",
// "verification" or "combined"), reports into the folder; 0 when it passed.
int demo_executer(const std::string& dossier, const std::string& quoi);
// Its popup responder, installed before the start-up (which may ask too).
void demo_preparer();

// ---------------------------------------------------------------- options
void cf_menu_configuration(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_com(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_langue(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_pv(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_mesures(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_constat(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_initialisation(int menuBar, int menuItem, void* callbackData, int panel);

// ---------------------------------------------------------------- Options > Records (registre_options.cpp)
void cf_menu_registre(int menuBar, int menuItem, void* callbackData, int panel);
int cf_panel_registre(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_registre_genre(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_registre_champ(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_button_registre_parcourir(int panel, int control, int event, void* callbackData, int eventData1,
                                 int eventData2);
int cf_button_registre_essayer(int panel, int control, int event, void* callbackData, int eventData1,
                               int eventData2);
int cf_button_registre_ok(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_button_registre_abandon(int panel, int control, int event, void* callbackData, int eventData1,
                               int eventData2);
void registre_options_register_callbacks();
// Texts of the records database's panels and controls in the current language.
void registre_change_langue();

// ---------------------------------------------------------------- langue
void calib_change_langue(int langue);
void calib_change_langue_menu(int langue);
void calib_change_langue_panel(int langue);
// A panel made on first use (rt_load_panel_on_use) takes the texts of the language in force.
void calib_langue_panel_charge(int panel);
void maj_langue_toolbar(ToolbarType toolbar);
// Serial number shown in the procedure panel's title line (information field).
void calib_maj_titre_calib();

// ---------------------------------------------------------------- config (settings file)
// The language asked for on the command line (-1: none), set before
// start-up: the settings file's own messages are in it, and it replaces the
// file's language after the reading, as if chosen in the Language menu.
void calib_langue_demandee(int langue);
// Reads qx_torv2.ini. A first start writes the defaults: silently where the
// program is installed (a new user, nothing is wrong), with the message of
// a missing file beside a copied program; a file that is there but cannot
// be read, or is damaged, is always said.
void calib_lecture_config();
// Says once, at start-up, what is wrong in the program's small settings
// files (records.ini, qx_torv2.ports, qx_torv2.calibrator when this run
// reads it, laboratory.ini): each file, line, why and what is done instead,
// in one message and on standard error. Returns how many problems.
int calib_annoncer_problemes_reglages(bool calibrateur_du_fichier);
// The settings file's text: the six leading integers as read (nb_entiers
// fewer than six when the file is damaged), then lines 4 to 30 cut to what
// each field keeps (fewer when the file ends early).
struct config_lue {
    int nb_entiers = 0;
    long long entiers[6] = {};
    std::vector<std::string> lignes;
};
config_lue calib_config_decoder(const std::string& texte);
// The leading integer of the threshold line; false when it holds none. A
// number outside 0-100 gives the default 70.
bool calib_seuil_decoder(const std::string& ligne, int* seuil);
// A decoded file into the settings: the integers read (one outside 0-255
// takes its default), and, when all six were read, the paths, the texts
// (missing lines empty) and the threshold. false when fewer than six were
// read; the caller then loads the defaults.
bool calib_config_appliquer(const config_lue& c);
std::string calib_config_encoder();
int calib_ecriture_config();
void calib_charge_valeur_defaut();
// Takes the snapshot / puts it back (Quit with "Save settings on exit" unticked).
void calib_sauve_config_initiale();
void calib_restaure_config_initiale();
