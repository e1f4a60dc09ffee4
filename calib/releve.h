// The run record: every procedure leaves, beside its reports, a
// machine-readable file (JSON, UTF-8, written atomically) with the meter's
// identification, the procedure information, the words of the meter before
// and those written, every adjustment row and every verification point with
// its result, and the statement's verdict. A laboratory system can import
// it; the reports themselves stay as they are.
#pragma once

#include <string>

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
// is written once, into the report directory. Nothing without a start.
void releve_fin(const char* issue);
// The record's text as it stands (tests).
std::string releve_json();
// The file last written, "" when none.
extern char releve_fichier[260];
