// The run record: every procedure leaves, beside its reports, a
// machine-readable file (JSON, UTF-8, written atomically) with the meter's
// identification, the procedure information, the words of the meter before
// and those written, every adjustment row and every verification point with
// its result, and the statement's verdict. A laboratory system can import
// it; the reports themselves stay as they are.
#pragma once

#include <string>
#include <vector>

// A procedure starts (information panel confirmed).
void releve_debut();
// Writes an EEPROM word as the procedures do, and notes it (row calib_indice).
int calib_ecrire_mot(int adresse, const char* mot);
// End of an adjustment phase: the rows as the report shows them.
void releve_ajustage_termine();
// End of a verification phase: the list points with their results.
void releve_verification_terminee();
// The verdict confirmed on the statement panel.
void releve_constat();
// The procedure is over (completed, cancelled, link failure...): the record
// is written once, beside the run's other files; the technician is told
// when it cannot be. Nothing without a start.
void releve_fin(const char* issue);
// The stem shared by the run's files (SERIAL_YYYY-MM-DD_HHMMSS, numbered
// -2, -3... when another run's file already has it).
std::string releve_radical();
// Writes a file of the run, stem + extension, in the run files' folder
// (rapport_dossier_releves), never replacing another file. 0 and the path
// in *chemin; -1 when it could not be written (*chemin: the name tried).
int releve_ecrire_fichier(const char* extension, const std::string& octets, int mode, std::string* chemin);
// The saved words put back at an adjustment row found impossible.
void releve_mots_remis(int ligne, const std::vector<int>& adresses);
// The record's text as it stands (tests).
std::string releve_json();
// The file last written, "" when none.
extern char releve_fichier[260];
