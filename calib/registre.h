// The program's seam onto the records database (records/records.h): where
// the database is, the run written at the end of every procedure once its
// record is on disk, and the records that could not be written then,
// imported at the next start.
//
// The location comes from --records for one run, else from the records
// settings file records.ini beside qx_torv2.ini (location=..., bench=...),
// else it is sqlite:records.sqlite in the program's folder.
#pragma once

#include <string>

// The records settings file and the list of records waiting for the database.
std::string registre_fichier_reglages();
std::string registre_fichier_attente();
// --records URI (kept for this run only; "" to go back to the settings).
void registre_forcer_emplacement(const std::string& uri);
// The location in force.
std::string registre_emplacement();
// The bench name written into the records ("" : the host name).
std::string registre_poste();
// Writes the records settings file; 0, or -1 with *erreur.
int registre_ecrire_reglages(const std::string& uri, const std::string& poste, std::string* erreur);
// At start-up: the records go to the database after their file, and those
// left waiting by an earlier run are written now (the technician is told
// when some still wait). Returns how many were written.
int registre_demarrage();
// Writes the records waiting; how many were written, *restants the others.
int registre_importer_en_attente(int* restants, std::string* raison);
// The record of a run just written (path and bytes) into the database, in
// one transaction; on failure the record waits and the technician is told.
// 0 written (or there already), 1 left waiting, -1 refused.
int registre_enregistrer(const std::string& chemin, const std::string& texte);
// Closes the connection kept between runs.
void registre_fermer();
