// The point value panel P_MODIF: a new standard value for an adjustment
// point, or a new nominal value for a verification point, taken during a
// run after Again.
#pragma once

extern float MAX, MIN;  // limits of a verification value, set when the panel opens

struct limites_modif {
    float min;
    float max;
};
// Limits of a verification value by function and range: table A for the
// verification procedure (combinee false), table B for the combined one.
// {0, 0} for a code outside the tables.
limites_modif modif_limites(int fonction, int gamme, bool combinee);

// Opens P_MODIF on the current point (adjustment row calib_indice, or the
// current list point): value, limits, title; modif_present = 1.
void modif_ouvrir();

int cf_button_modif_ok(int panel, int control, int event, void* callbackData, int eventData1,
                       int eventData2);
int cf_modif_input(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
int cf_panel_modif(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
void modif_register_callbacks();
