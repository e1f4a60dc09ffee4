// Texts of the hands-off bench: the readings the program saves by itself,
// the Pause button, what the procedure panel says when the program sets the
// standard, the time left, the default list offered on the information
// panel, the register's word on an instrument, the switch position by its
// label. Windows-1252; German and Spanish empty (TS shows the English).
#pragma once

#include "shell/messages.h"

// The instruction when the calibrator puts out the standard (%s: what it puts out).
extern const char* const msg_auto_etalon[NB_LANGUES];
// Who saves: the program (%d readings, %s digits).
extern const char* const msg_auto_enregistre[NB_LANGUES];
// The Pause button and its state line.
extern const char* const msg_auto_pause[NB_LANGUES];
extern const char* const msg_auto_reprendre[NB_LANGUES];
extern const char* const msg_auto_etat_lectures[NB_LANGUES];  // %d of %d
extern const char* const msg_auto_etat_pause[NB_LANGUES];
extern const char* const msg_auto_etat_main[NB_LANGUES];
// A point left to the technician: not steady within %d s (%s: the button to press).
extern const char* const msg_auto_delai[NB_LANGUES];
// A steady reading the program does not act on.
extern const char* const msg_auto_hors_fenetre[NB_LANGUES];
extern const char* const msg_auto_hors_limites[NB_LANGUES];
// A point the meter lacks, said on the panel instead of a box (%s: the Parts' notice).
extern const char* const msg_auto_point_passe[NB_LANGUES];
// The leads to move when the program sets the standards (by connection: V/Ohm, uA mA, 10 A).
extern const char* const msg_auto_connexion[3][NB_LANGUES];
// The high voltage a connection set-up will carry (%s), confirmed by Next.
extern const char* const msg_auto_montage_haute_tension[NB_LANGUES];
// The switch position by its label (%d: its number, %s: as printed on the meter).
extern const char* const msg_commut_position[NB_LANGUES];
extern const char* const msg_commut_position_seule[NB_LANGUES];  // without a label
// Next without Save.
extern const char* const msg_point_non_enregistre[NB_LANGUES];
// The run's progress over its phases (%d of %d).
extern const char* const msg_deroulement_procedure[NB_LANGUES];
// The information panel without a list: the default list is offered (%d points).
extern const char* const msg_infos_liste_defaut[NB_LANGUES];
// The register's word on an instrument of the information panel.
extern const char* const msg_infos_etalon_inconnu[NB_LANGUES];
extern const char* const msg_infos_etalon_inconnu_avis[NB_LANGUES];  // %d: the row, %s: model, %s: number
extern const char* const msg_infos_registre_item_garde[NB_LANGUES];   // %s number, %s model, %s due date
// Options > Calibrator.
extern const char* const msg_cal_auto[NB_LANGUES];
extern const char* const msg_cal_auto_lectures[NB_LANGUES];
extern const char* const msg_cal_auto_chiffres[NB_LANGUES];
extern const char* const msg_cal_auto_delai[NB_LANGUES];

// Every group above, to walk them (tests).
extern const MsgEntry msg_banc_catalogue[];
extern const int msg_banc_catalogue_count;
