// A meter's history from the records database: File > History (P_HISTORIQUE),
// its runs and the drift of each point's as-found error against its
// tolerance, and the previous verdict shown on the statement panel; in the
// same window, a reference standard's runs and what the error found at its
// calibration does to their points. The database is reached through
// calib/registre.h only.
#pragma once

#include <string>

// File > History: the window for the serial number of the information panel.
void cf_menu_historique(int menuBar, int menuItem, void* callbackData, int panel);
int cf_panel_historique(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_historique_serie(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_button_historique_afficher(int panel, int control, int event, void* callbackData, int eventData1,
                                  int eventData2);
int cf_historique_points(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_historique_graphe(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_button_historique_fermer(int panel, int control, int event, void* callbackData, int eventData1,
                                int eventData2);
void historique_register_callbacks();

int cf_historique_etalons(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_historique_etalon(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_button_historique_concernes(int panel, int control, int event, void* callbackData, int eventData1,
                                   int eventData2);

// The window shows the runs of this serial number (program's code page).
void historique_afficher(const std::string& serie);
// Or the runs a reference standard served (its number), from a day
// (YYYY-MM-DD, "" the register's latest calibration of it) and, with the
// error its calibration found ("300ppm", "" none), the points whose zone
// it changes and the customers to tell. The query goes into the audit log
// under the operator's name.
void historique_etalon_afficher(const std::string& numero, const std::string& depuis, const std::string& erreur);

// The statement panel: the meter's previous verdict and its date on the
// label beside OK (top: the buttons' top), hidden when the records hold
// none or are not kept.
void constat_precedent_afficher(int haut);

// Texts of what the records keep, in the program's language: a time as the
// records write it (ISO 8601) as a date, with the time of day or not; a
// procedure and a verdict (run or point) by their stored names, the stored
// text itself when it is none the program names.
std::string historique_date(const std::string& iso, bool avec_heure);
std::string historique_procedure(const std::string& procedure);
std::string historique_verdict(const std::string& verdict);
