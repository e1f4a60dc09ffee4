// A calibrator the program can drive, when one is attached: at each point it
// applies the standard the point asks for, and stands by at every change of
// connections, at the switch-off pauses, on Cancel, after a failed exchange,
// at the end and at Quit. With none attached (the default) the operator sets
// the calibrators by hand, as the procedures have always expected.
//
// Two kinds fill the interface in: the simulated bench of --simulate
// (sim/banc_simule), which cannot fail, and a calibrator on a link
// (calib/calibrateur_pilote.h, over the instruments library). For the
// latter the procedures keep to these rules:
//   - no output above the calibrator's confirmation voltage (30 V) is
//     switched on before the technician has confirmed the connections it
//     goes out on (once per connection set-up, calib/automatique.h, or at
//     every point when the laboratory says so);
//   - an error or a silence of the calibrator stops the point with the
//     calibrator's own text and three choices: retry, go on by hand (the
//     procedure goes on as without a calibrator), cancel the procedure; no
//     reading is ever taken on an output the program is not sure of;
//   - the procedure panel says what the calibrator puts out;
//   - its identification fills the first reference instrument of the
//     information panel, which the technician can still edit.
#pragma once

#include "calib/liste.h"
#include "instruments/profile.h"

#include <string>

enum grandeur_calibrateur {
    CAL_ARRET = 0,       // output off (standby)
    CAL_COURT_CIRCUIT,   // V/Ohm and COM short-circuited
    CAL_OUVERT,          // nothing connected
    CAL_TENSION,         // volts (RMS when frequency > 0)
    CAL_COURANT,         // amperes (RMS when frequency > 0)
    CAL_RESISTANCE,      // ohms
    CAL_CAPACITE,        // farads
    CAL_TEMPERATURE,     // degrees Celsius at the sensor
};

struct consigne_calibrateur {
    grandeur_calibrateur grandeur = CAL_ARRET;
    double valeur = 0.0;             // SI units
    double frequence = 0.0;          // Hz; 0 = DC
    double rapport_cyclique = 50.0;  // positive duty cycle, percent
    int bornes = 0;                  // 0 V/Ohm-COM, 1 uA/mA-COM, 2 10 A-COM
};

struct calibrateur {
    const char* nom;
    // 0 when the calibrator answers; its identification in *identite.
    int (*identifier)(std::string* identite);
    // Output on with that standard; 0 or an error of the calibrator.
    int (*appliquer)(const consigne_calibrateur& consigne);
    // Output off; 0 or an error.
    int (*attente)();
    // The simulated bench can also turn the meter's rotary switch where the
    // point needs it (a real calibrator cannot: null).
    void (*commutateur)(int position);
    // What a calibrator on a link adds (null for the simulated bench):
    const char* (*erreur)();  // the last failure, in the calibrator's words when it gave any
    const char* (*sortie)();  // what it puts out, as it answered: "1.9000 V, 400 Hz, operating"
    int (*modele_numero)(std::string* modele, std::string* numero);  // 0 when it answered
    double confirmer_au_dessus;  // volts above which the connections are confirmed first
    void (*fermer)();            // the link let go
};

// Attaches a calibrator (null: none).
void calib_calibrateur_installer(const calibrateur* c);
const calibrateur* calib_calibrateur_courant();
// True when the attached calibrator is one on a link (the rules above apply).
bool calibrateur_pilote();

// What a point asks for: an adjustment row, a list point on its row (the
// line test by its stage).
consigne_calibrateur consigne_ajustage(int ligne);
consigne_calibrateur consigne_verification(const pt_mesure& point, int ligne, int etape_test_ligne);
// The same set-point in the instruments library's terms.
instruments::SetPoint point_instrument(const consigne_calibrateur& c);

// ---------------------------------------------------------------- called by the procedures
// Nothing happens without a calibrator.
//
// Before the information panel: standby, and the identification into the
// first reference instrument. 0 to go on; -1 when the technician cancelled
// after a failure (nothing else done).
int calibrateur_debut_procedure();
// The point's standard, once the meter is on its range. 0 to go on (the
// standard is out, or the technician goes on by hand); 1 when the
// technician cancelled the procedure after a failure: it has then been
// cancelled as by a confirmed Cancel, and the caller stops.
int calibrateur_point_ajustage();
int calibrateur_point_verification();
// Output off (a failure is told to the technician, who switches it off by hand).
void calibrateur_attente();
// The switch position the current point needs, when the bench can set it.
void calibrateur_commutateur(int position);
// Quit: output off (when a procedure of this run used the calibrator), link let go.
void calibrateur_fermer();
// The program is asked to stop (a signal): output off at once, even where
// the procedure went on by hand after a failure (when a procedure of this
// run used it), and nothing switched on again until the program ends. The
// outcome is written on standard error. 0 in standby (or nothing to do), -1
// when the calibrator did not confirm it.
int calibrateur_arret_urgence();
// A run was left open by a program that could not stand its calibrator by
// (killed, a crash, a power cut): the calibrator on a link to standby now,
// once, said on standard error. 0 in standby or none attached, -1 when it
// did not answer.
int calibrateur_attente_reprise();
// An unattended operator's hand on the meter's rotary switch (the
// demonstration, the benchmark), used when the calibrator cannot turn it.
void calib_commutateur_operateur(void (*tourner)(int position));
// The last procedure was cancelled from a calibrator failure.
bool calibrateur_abandon();
// This procedure goes on by hand after a failure of the calibrator.
bool calibrateur_a_la_main();
// The attached calibrator's identification ("MAKER MODEL,SERIAL" for one on
// a link, as it answered at the start of the procedure, without asking it
// again); "" when none answered.
std::string calibrateur_identite();
