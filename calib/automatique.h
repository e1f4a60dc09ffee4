// The hands-off bench: the procedures' one door to the pace library
// (pacing/pacing.h).
//
// When the point's standard comes from the calibrator on a link
// (calibrateur.h), the program itself takes the reading once it is steady
// (the calibrator's completion and the procedure's waits first, then N
// successive readings within a band of digits of the range's resolution),
// saves it as the action button does, and goes on as Next does. It stops
// only where a person must act: the rotary switch, a change of leads, the
// high-voltage confirmation, a failure, the statement and the file names.
// A point whose reading does not settle within the time-out is left to the
// technician, with a message saying so; the Pause button (one key: it holds
// the keyboard while the program goes on) hands every point to him until he
// resumes. Without a calibrator on a link, or with the option off, the
// procedures run by hand as they always have.
//
// The same door keeps the connection set-ups (the leads as the technician
// last placed them): the high-voltage confirmation is asked once per set-up,
// or at every point when the laboratory's settings say so
// ([bench] high_voltage_confirmation = every_point in laboratory.ini).
//
// And the time left: each point's duration by kind, the time the points
// ahead will take at that pace, the run's progress over its phases.
#pragma once

#include "instruments/settings.h"

#include <string>

struct pt_mesure;
struct consigne_calibrateur;

// ---------------------------------------------------------------- settings
// The settings in force (Options > Calibrator, the calibrator settings file).
void calib_auto_regler(const instruments::SteadySaving& reglages);
const instruments::SteadySaving& calib_auto_reglages();

// ---------------------------------------------------------------- the procedure
// A procedure starts (before the information panel): nothing paused, the
// leads not yet confirmed, the laboratory's setting read.
void calib_auto_debut_procedure();
// The program sets this procedure's standards itself: a calibrator on a
// link, not gone on by hand after a failure. Prompts to apply or switch off
// a standard are then not shown.
bool calib_auto_etalons_pilotes();
// The program saves the current point's readings itself: the above, the
// option on, not paused, the point not left to the technician.
bool calib_auto_en_marche();

// The hands-off flow for the phase's ends and questions: the above
// without a point of its own (not paused).
bool calib_auto_mains_libres();

// The current point's instruction when the program sets its standard: what
// the calibrator puts out, and who saves the reading; `aide` is the
// sentence of the hand flow ("When measurement is stable, click on Save.").
std::string calib_auto_instruction(const consigne_calibrateur& c, const char* aide);

// ---------------------------------------------------------------- readings
// A series of readings starts: a point shown, or the readings after an
// adjustment.
void calib_auto_debut_serie();
enum auto_suite {
    AUTO_ATTENDRE,  // not yet steady
    AUTO_AGIR,      // steady: the program acts now
    AUTO_DELAI,     // not steady within the time-out: the point is the technician's now
};
// A reading of the loop: its text (as shown) and value; `presente` false on
// an overload.
auto_suite calib_auto_lecture(bool presente, double valeur, const char* texte);
// The line test: the meter's two indications.
auto_suite calib_auto_indications(int bruit, int crete);
// The point is left to the technician, with why (a text of the catalogue,
// in the program's language) added to the instruction, and the keyboard on
// the button it asks for.
void calib_auto_laisser_point(const std::string& pourquoi, int bouton);
// Why a point that did not settle is left (the time-out and the button to press).
std::string calib_auto_texte_delai(const char* bouton);

// The program presses a button of the panel itself (the action or Next):
// the point's readings are then saved by the program.
int calib_auto_presser(int control);
// True while that press runs.
bool calib_auto_geste_en_cours();
// The technician pressed a button of the point himself: the point is his.
void calib_auto_prise_en_main();
// The keyboard to the button the instruction asks for, or to Pause while
// the program goes on.
void calib_auto_focus(int control);
// Points saved by the program in this run (the benchmark's floor counts
// the wait after each).
int calib_auto_nombre_actions();

// ---------------------------------------------------------------- the Pause button
// Shows or hides the Pause button and its state line for the point shown,
// and gives the keyboard to Pause while the program goes on.
void calib_auto_afficher();
int cf_button_calib_auto(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
bool calib_auto_en_pause();

// ---------------------------------------------------------------- connection set-ups
// The leads change (a connection message, the end of a phase): the next
// high voltage is confirmed again.
void calib_montage_nouveau();
// The set-up has been confirmed for high voltages (always false when the
// laboratory wants a confirmation at every point).
bool calib_montage_confirme();
void calib_montage_confirmer();
// A connection message is up whose Next confirms the set-up (it announced
// the high voltage of its points); Next then calls calib_montage_suite.
void calib_montage_annonce(bool haute_tension);
void calib_montage_suite();
// A connection message waits for Next (the leads are being moved).
bool calib_montage_en_attente();
// Connection set-ups of this procedure: the first, and one at each change
// of leads (the demonstration's and the benchmark's counts).
int calib_montage_nombre();

// ---------------------------------------------------------------- time left
// A point is shown (its duration starts), and the point is passed.
void calib_temps_point_montre();
void calib_temps_point_passe();
// The text of the time the points ahead in this phase will take, "" while
// nothing is known; and the run's progress over its phases: points passed
// and the run's points.
std::string calib_temps_restant();
void calib_progression_procedure(int* fait, int* total);

// ---------------------------------------------------------------- the run record
struct calib_auto_bilan {
    bool pilote = false;         // a calibrator on a link put out the standards
    bool actif = false;          // and the option was on
    instruments::SteadySaving reglages;
    bool confirmation_chaque_point = false;
    int enregistres = 0;         // points saved by the program
    int laisses = 0;             // points left to the technician (time-out, a reading not acted on)
    int pauses = 0;              // presses of Pause
    int montages = 0;            // connection set-ups
};
calib_auto_bilan calib_auto_bilan_procedure();

void calib_auto_register_callbacks();
