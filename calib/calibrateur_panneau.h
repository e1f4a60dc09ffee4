// Options > Calibrator: the panel P_CALIBRATEUR where the technician names
// the calibrator the bench drives (link, port or host, GPIB address,
// dialect), tests it with *IDN? and keeps the choice in the calibrator
// settings file.
#pragma once

#include <string>

void cf_menu_calibrateur(int menuBar, int menuItem, void* callbackData, int panel);
int cf_calibrateur_champ(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int cf_button_calibrateur_tester(int panel, int control, int event, void* callbackData, int eventData1,
                                 int eventData2);
int cf_button_calibrateur_ok(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
int cf_button_calibrateur_abandon(int panel, int control, int event, void* callbackData, int eventData1,
                                  int eventData2);
void calibrateur_register_callbacks();
// The menu item and the panel in the current language.
void calibrateur_change_langue();
// The address the panel's fields make ("tcp:192.168.0.20:5025"), as
// parse_calibrator_uri reads it.
std::string calibrateur_uri_du_panneau();
