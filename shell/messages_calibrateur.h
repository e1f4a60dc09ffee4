// Texts of the calibrator the program drives: the Options > Calibrator
// panel, the state line of the procedure panel, the questions asked when
// the calibrator fails or is about to put out a high voltage. Windows-1252,
// four languages (German and Spanish empty, as for most of the catalogue).
#pragma once

#include "shell/messages.h"

// Menu item and panel.
extern const char* const msg_cal_menu[NB_LANGUES];
extern const char* const msg_cal_titre[NB_LANGUES];
extern const char* const msg_cal_liaison[NB_LANGUES];
extern const char* const msg_cal_liaisons[5][NB_LANGUES];  // none, serial, network, GPIB serial, GPIB network
extern const char* const msg_cal_port[NB_LANGUES];
extern const char* const msg_cal_vitesse[NB_LANGUES];
extern const char* const msg_cal_adresse_gpib[NB_LANGUES];
extern const char* const msg_cal_profil[NB_LANGUES];
extern const char* const msg_cal_uri[NB_LANGUES];
extern const char* const msg_cal_tester[NB_LANGUES];
extern const char* const msg_cal_reponse[NB_LANGUES];         // %s: what *IDN? answered
extern const char* const msg_cal_uri_refusee[NB_LANGUES];     // %s: why
extern const char* const msg_cal_aide[NB_LANGUES];            // help mode on the menu item
// The settings file (%s: its path, then why).
extern const char* const msg_cal_reglages_echec[NB_LANGUES];
extern const char* const msg_cal_reglages_illisibles[NB_LANGUES];

// State line of the procedure panel (%s: the output as the calibrator gives it).
extern const char* const msg_cal_etat[NB_LANGUES];
extern const char* const msg_cal_a_la_main_etat[NB_LANGUES];

// Failures and confirmations.
extern const char* const msg_cal_titre_erreur[NB_LANGUES];
extern const char* const msg_cal_erreur_point[NB_LANGUES];     // %s: the set-point, %s: why
extern const char* const msg_cal_erreur_ident[NB_LANGUES];     // %s: why
extern const char* const msg_cal_attente_echec[NB_LANGUES];    // %s: why
extern const char* const msg_cal_haute_tension[NB_LANGUES];    // %s: the set-point
extern const char* const msg_cal_reessayer[NB_LANGUES];
extern const char* const msg_cal_a_la_main[NB_LANGUES];
extern const char* const msg_cal_abandonner[NB_LANGUES];
extern const char* const msg_cal_sortie_en_marche[NB_LANGUES];

// Every group above, to walk them (tests).
struct MsgCalibrateur {
    const char* name;
    const char* const* texts;
};
extern const MsgCalibrateur msg_calibrateur_catalogue[];
extern const int msg_calibrateur_count;
