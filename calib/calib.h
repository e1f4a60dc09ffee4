// The procedures: adjustment, verification and the combined verification
// and adjustment, on the procedure panel P_CALIB. This header holds the
// state of the running procedure (one procedure at a time, on the interface
// thread) and the operations of the modules that share it:
//
//   calib.cpp          starting a procedure, the four buttons of P_CALIB
//   calib_fin.cpp      the end of each phase, its report, the hand-over
//                      between the phases of the combined procedure
//   calib_ajustage.cpp an adjustment point on the panel and its readings
//   calib_verif.cpp    a verification point on the panel and its readings
//   calib_commut.cpp   the rotary-switch and input-connection checks
//   calib_mesure.cpp   the meter set-up of each verification point
//
// The point lists (liste.h), the point value panel (modif.h), the verdict
// (constat.h), the information panel and the reports (reports/) have their
// own headers.
#pragma once

#include "calib/calib_pb.h"
#include "calib/table.h"

#include <string>

struct pt_mesure;

// ---------------------------------------------------------------- procedure and phase
// MODE: 0 adjustment, 1 verification, 2 verification and adjustment.
// SOUS_MODE (MODE 2): 3 first verification, 0 adjustment, 4 second verification.
extern int MODE;
extern int SOUS_MODE;
// True in an adjustment phase (MODE 0, or MODE 2 with SOUS_MODE 0).
bool calib_phase_ajustage();

// ---------------------------------------------------------------- driver state
extern int calib_indice;           // row of the point table of the current point
extern int calib_type;             // 1 while a range function prepares, 2 while it adjusts
extern int nb_calibration;         // adjustment points of the phase
extern int nb_calib_effectue;      // adjustment points passed
extern int nb_verification;        // points of liste_courante
extern int nb_verif_effectue;      // list points passed
extern int nb_verif;               // list points whose measurement was saved
extern int verif_effectuee;        // 1: the current list point was saved
extern int suite_action;           // adjustment end stage (0 / 1)
extern int action_suite;           // verification end stage (0 / 1)
extern int flag_traitement;        // 0 while a pause or a connection message waits for Next
extern int appuis_enregistrer;     // 1 once Save was pressed for the point (or Next may go on)
extern int calib_prec_1000vdc;     // 1 during a switch-off pause of a verification phase
extern int pb_ajust;               // 1: the current adjustment point proved impossible
extern int repare_provisoire, indice_pb_provisoire;
extern int repare, indice_pb;
extern int old_etalon[NB_POINTS_AJUSTAGE];  // combined procedure: actif before its adjustment
constexpr int NB_MOTS_SAUVES = 44;          // EEPROM words 0 to 43
extern char calib_data_eeprom[50][6];       // the words saved before an adjustment phase
extern unsigned char calib_old_500ua_offset, calib_old_500ua_pente;
extern int calib_nb_decimal;       // decimals shown; -1 = from the next reading
extern float seuil_min_calib, seuil_max_calib;  // threshold band of a verification point
extern int couleur, couleur_avant, couleur_apres;
extern int modif_present;          // 1 while P_MODIF is open
extern unsigned char calib_connexion;  // input connection shown for the previous point

// Line test (verification row 133).
extern int TL, TL_ok, TL_ok_p, noise_attendu, peak_attendu;
extern int dispo;                  // 1 when the meter has the point's function

// Verification point being shown.
extern int connexion;              // connection it needs (0 V/Ohm, 1 uA/mA, 2 10 A, 3 free)
extern message_groupe input_msg;   // text completing the operator's instruction
extern float calib_p;              // tolerance, percent of the value
extern float calib_D;              // tolerance, absolute

// Readings in tolerance in a row, before and after the action.
extern int flag_active_calibration;
extern int flag_active_suite;

// ---------------------------------------------------------------- rows and lines
constexpr int LIGNE_RMS = 8;          // RMS zero, adjustment row
constexpr int LIGNE_MVAC = 9;         // 500 mV AC+DC, adjustment row
constexpr int LIGNE_TEST_LIGNE = 133; // line test, verification row
constexpr int FIN_AJUSTAGE = -100;    // calib_calibration_panel: no active row left

// Before the program quits: a procedure under way is cancelled as its
// Cancel button would (the phase's question, the meter's words written
// back). False when the technician chose to go on with it.
bool calib_abandon_pour_quitter();
// The program is asked to stop (a signal), nobody to ask: the procedure
// under way ends as its Cancel ends it (an adjustment phase under way puts
// the meter's words back; one at its end stage keeps them), its record
// written with the outcome "interrupted: " and the cause, the link closed.
// True when a run was under way and its record was ended.
bool calib_interrompre(const std::string& cause);

// ---------------------------------------------------------------- menu commands and start
void cf_menu_ajustage(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_verification(int menuBar, int menuItem, void* callbackData, int panel);
void cf_menu_verifajust(int menuBar, int menuItem, void* callbackData, int panel);
// Opens the link, checks the fuses, shows the information panel.
void avant_infos();
// Lays P_CALIB out for the procedure and phase and shows the first point;
// 0, or non-zero when the link could not be re-opened.
int avant_P_CALIB();

// ---------------------------------------------------------------- P_CALIB callbacks
int cf_button_calib_action(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
int cf_button_calib_suite(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int cf_button_calib_reprise(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int cf_button_calib_abandon(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int cf_panel_calib(int panel, int control, int event, void* callbackData, int eventData1,
                   int eventData2);
// Cancel once confirmed (also when the technician cancels after a failure of
// the calibrator): output off, the meter's words put back in an adjustment
// phase, the procedure ended. 0, or the driver's code of a failed write.
int calib_abandon_confirme();

// ---------------------------------------------------------------- points on the panel
// Shows the current adjustment point: 0, FIN_AJUSTAGE, or an error code
// (1 when the range function failed).
int calib_calibration_panel();
// A row the phase leaves out by rule whatever the selection: the RMS zero
// unless the meter is of version 0 with row 9, the 500 uA rows on the
// meters without that range.
bool calib_ligne_sautee_par_regle(int ligne);
// Shows the current list point: 0, 1 when its set-up failed, else a driver code.
int verif_verification_panel();
// The input connection a list point needs (0 V/Ohm, 1 uA/mA, 2 10 A, 3 free).
int verif_connexion_du_point(const pt_mesure& point);
// Idle callbacks of both phases (1000 ms; 3000 ms on the line test).
int ProcessLoopAvant(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);
int ProcessLoopApres(int panel, int control, int event, void* callbackData, int eventData1,
                     int eventData2);

// ---------------------------------------------------------------- end of a phase
// No active adjustment row left: date stamp, link, end message.
int calib_fin_ajustage();
// Next once the adjustment end message is shown.
int calib_suite_fin_ajustage();
// Next on the last list point once saved.
int calib_fin_verification();
// Next once the verification end message is shown.
int calib_suite_fin_verification();
// After the statement (called by apres_CONSTAT): ends the procedure or
// starts the adjustment phase of the combined procedure.
int calib_apres_constat();

// ---------------------------------------------------------------- the words an adjustment may change
// Reads EEPROM words 0 to 43 into calib_data_eeprom under the wait panel
// "Reading configuration." with its progress. 0, or the driver's code after
// the procedure was ended ("torv2_read_eeprom (i)").
int calib_lire_mots_sauves();
// Saves the 44 words read before an adjustment phase (calib_data_eeprom)
// into a file of the report directory named after the serial number and
// the date, in the format of the meter tool's backups. 0; -1 after telling
// the operator, the procedure ended (nothing has been written to the meter).
int calib_sauvegarde_eeprom();
std::string calib_nom_sauvegarde();
extern char calib_fichier_sauvegarde[260];  // the last one written, "" when none

// ---------------------------------------------------------------- switch and connection checks
int test_position_connexion();
// 0 switch right, 1 it had to be turned (show the point again),
// COMMUT_ATTENTE the panel waits for the technician's hand on it (the point
// is shown again once it is right; the caller stops), else a driver code.
constexpr int COMMUT_ATTENTE = -200;
int test_position_commut();
void desactive_droit(int k);
void desactive_droit_test_line(int k);
void desactive_mesure_enregistree_test_line(int k);
void droit_test_line_invisible(int k);

// ---------------------------------------------------------------- meter set-up per row
// (voltage, current, resistance, capacitance, diode, continuity, frequency,
// cycle, temperature, testligne, db: see CALIB_FONCTIONS_MESURE in table.h)
int voltage();
int current();
int resistance();
int capacitance();
int diode();
int continuity();
int frequency();
int cycle();
int temperature();
int testligne();
int testlignebis();
int db();
// Set-up functions by number (entry 0 unused), for calib_etalon_lier.
extern const fonction_point calib_fonctions_mesure[NB_ID_MESURE];

// ---------------------------------------------------------------- wiring
// Binds the point table's functions and registers every callback of the
// procedures (editors, information panel, reports, statement) by name.
void procedures_register_callbacks();
