// The calibrator on a link that the bench drives (instruments library),
// attached to the procedures' seam (calibrateur.h), and its settings file
// qx_torv2.calibrator beside the program's settings. qx_torv2.ini is not
// touched: other programs read it.
#pragma once

#include "instruments/settings.h"

#include <string>

// Attaches the calibrator the settings name ("none": none, the technician
// sets the standards). 0, or -1 and *erreur (nothing attached then). The
// link is opened at its first use.
int calibrateur_installer(const instruments::CalibratorSettings& reglages, std::string* erreur);
// The same from an address line (--calibrator), settling time by default.
int calibrateur_installer_uri(const std::string& uri, std::string* erreur);
// The settings in force (those last installed).
const instruments::CalibratorSettings& calibrateur_reglages();

// The settings file in force: the one Options > Calibrator saved (beside
// the user's settings, rt_dossier_ecriture), else the laboratory's.
std::string calibrateur_chemin_reglages();
// Where Options > Calibrator saves.
std::string calibrateur_chemin_enregistrement();
// Reads the settings file and attaches what it names. 0 when attached, 1
// when there is no file (nothing attached), -2 and *erreur when it names no
// usable calibrator (its lines at fault are said at start-up with those of
// the other settings files), -1 and *erreur when the calibrator it names
// cannot be attached.
int calibrateur_lire_reglages(std::string* erreur);
// Writes the settings file whole through the atomic helper. 0, or -1.
int calibrateur_ecrire_reglages(const instruments::CalibratorSettings& reglages);

// *IDN? on a calibrator the settings name, without attaching it (the Test
// button). 0 and the answer, or -1 and why.
int calibrateur_tester(const instruments::CalibratorSettings& reglages, std::string* reponse);
