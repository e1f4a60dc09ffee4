// Adjustment points editor (panel P_INPUT) and the adjustment points file.
//
// The editor works straight on `actif` and `etalon` of rows 0-26 of the
// point table; `actif_sauve` / `etalon_sauve` keep the state at opening so
// that Cancel can put it back.
#pragma once

#include <string>
#include <vector>

// 1 = rows 0-26 hold choices not yet saved to a file. Also set by the
// point value modification during a run.
extern int calib_flag_modif_etalon;

// Table -> panel: value fields, then the toggles (calib_etalon_init_actif).
void calib_etalon_init();
// Toggles from `actif`; a value field is dimmed while its row is off.
void calib_etalon_init_actif();
// Panel -> table (row 8 is never touched).
void calib_etalon_lecture_panel();

// Adjustment points file: 27 lines "actif etalon". Numbers always use a
// decimal point, whatever the locale.
// Writes rows 0-26; 0, or -1 when the file cannot be written.
int calib_etalon_sauve(const char* chemin);
// Reads rows 0-26 in order; a row that cannot be read keeps its values and
// so do all the rows after it. 0, or -1 when the file cannot be opened.
int calib_etalon_charge(const char* chemin);

// The file's text: the pairs "actif etalon" read in order, up to the first
// that cannot be read (at most 27). A number too large or too small for a
// float reads as infinity or zero, as the C library reads it.
struct ligne_etalon {
    int actif = 0;
    float etalon = 0.0f;
};
std::vector<ligne_etalon> calib_etalon_decoder(const std::string& texte);
// The text written for rows 0-26.
std::string calib_etalon_encoder();

// Offers to save unsaved changes: 0 to go on, -1 when the operator cancelled.
int calib_test_sauve_etalon();

// Callbacks.
void cf_menu_etalon(int menuBar, int menuItem, void* callbackData, int panel);
int cf_panel_input(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
int cf_input_actif(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
int cf_input_value(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
int cf_button_input_defaut(int panel, int control, int event, void* callbackData,
                           int eventData1, int eventData2);
int cf_button_input_charger(int panel, int control, int event, void* callbackData,
                            int eventData1, int eventData2);
int cf_button_input_enregistrer(int panel, int control, int event, void* callbackData,
                                int eventData1, int eventData2);
int cf_button_input_ok(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
int cf_button_input_abandon(int panel, int control, int event, void* callbackData,
                            int eventData1, int eventData2);

// Registers the callbacks above by name; called before the panels are loaded.
void etalon_register_callbacks();
