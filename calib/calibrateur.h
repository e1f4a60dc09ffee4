// A calibrator the program can drive, when one is attached: at each point it
// applies the standard the point asks for, and stands by at the switch-off
// pauses and at the end. With none attached (the default) the operator sets
// the calibrators by hand, as the procedures have always expected.
//
// The interface is small so that a driver for a real calibrator can fill it
// in later; today the only one is the simulated bench of --simulate.
#pragma once

#include "calib/liste.h"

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
    // Output off.
    int (*attente)();
    // The simulated bench can also turn the meter's rotary switch where the
    // point needs it (a real calibrator cannot: null).
    void (*commutateur)(int position);
};

// Attaches a calibrator (null: none).
void calib_calibrateur_installer(const calibrateur* c);
const calibrateur* calib_calibrateur_courant();

// What a point asks for: an adjustment row, a list point on its row (the
// line test by its stage).
consigne_calibrateur consigne_ajustage(int ligne);
consigne_calibrateur consigne_verification(const pt_mesure& point, int ligne, int etape_test_ligne);

// Called by the procedures; nothing happens without a calibrator.
void calibrateur_point_ajustage();
void calibrateur_point_verification();
void calibrateur_attente();
// The switch position the current point needs, when the bench can set it.
void calibrateur_commutateur(int position);
