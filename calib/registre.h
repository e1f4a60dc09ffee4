// The program's seam onto the records database (records/records.h): where
// the database is, the run written at the end of every procedure once its
// record is on disk, the records that could not be written then, imported
// at the next start, and what the panels ask of it (a location tested, a
// meter's history, its previous verdict, the register of standards).
//
// The location comes from --records for one run, else from the records
// settings file records.ini beside qx_torv2.ini (location=..., bench=...),
// else it is sqlite:records.sqlite in the program's folder.
#pragma once

#include "inifile/inifile.h"
#include "uncertainty/uncertainty.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The records settings file and the list of records waiting for the database
// (records/pending.h: each entry names its record by an absolute path and the
// database it is for, and leaves only once the run is committed there).
std::string registre_fichier_reglages();
// What records.ini holds (the syntax of inifile/inifile.h; keys: location,
// bench), with the problems of its lines. A location refused is kept as it
// is written, so that the runs wait for it rather than go elsewhere.
struct registre_reglages {
    std::string emplacement;  // location: "" the default database
    std::string poste;        // bench: "" the computer's name
};
registre_reglages registre_lire_reglages(std::string_view texte, std::vector<ini::Problem>* problemes = nullptr);
std::string registre_fichier_attente();
// --records URI (kept for this run only; "" to go back to the settings).
void registre_forcer_emplacement(const std::string& uri);
// The location in force.
std::string registre_emplacement();
// The bench name written into the records ("" : the host name).
std::string registre_poste();
// Writes the records settings file (UTF-8) and puts it in force at once (the
// location of --records gives way to it); 0, or -1 with *erreur.
int registre_ecrire_reglages(const std::string& uri, const std::string& poste, std::string* erreur);
// At start-up: the records go to the database after their file; the runs
// a stopped program left open are written and join the waiting list, and
// the records waiting are written now, each into its own database (the
// technician is told of runs left open, of records that still wait and of
// those that cannot be handed on). Returns how many were written.
int registre_demarrage();
// Writes the records waiting; how many were written, *restants those whose
// database did not answer, *problemes (when given) the entries that cannot
// be handed on (a record that cannot be read, or is refused, a line of the
// list that cannot be read), which stay in the list.
int registre_importer_en_attente(int* restants, std::string* raison, std::vector<std::string>* problemes);
int registre_importer_en_attente(int* restants, std::string* raison);
// The record of a run just written (path and bytes) into the database in
// force, in one transaction. Its entry is on the waiting list before the
// attempt and leaves it once the run is committed; on failure the record
// waits and the technician is told. 0 written (or there already), 1 left
// waiting, -1 refused (it stays on the list, with the reason).
int registre_enregistrer(const std::string& chemin, const std::string& texte);
// Closes the connections kept between runs.
void registre_fermer();

// ---------------------------------------------------------------- the run under way
// The record of the run under way is kept as a journal (records/journal.h)
// in runs-open beside the settings, rewritten after each step of the run,
// for the database in force (none while the program keeps none).
std::string registre_dossier_journaux();
void registre_journal_ouvrir(const std::string& run_id);
// The record as it stands (releve_instantane), its folder and stem.
void registre_journal_ecrire(const std::string& dossier, const std::string& radical, const std::string& texte);
// Its record is written and handed on: the journal leaves.
void registre_journal_fermer();
// The runs left open by a program that stopped without ending them: each
// record written where the run's files are (never over another run's file),
// with the outcome "interrupted", put on the waiting list of its database;
// then the calibrator attached goes to standby (the stopped program could
// not do it) and the technician is told. Returns how many
// (registre_demarrage calls it).
int registre_reprendre_ouverts();
// How many the start found.
int registre_passages_repris();
// Tells the technician of the runs found left open (registre_demarrage
// does, once they are handed to their database).
void registre_dire_repris();

// ---------------------------------------------------------------- for the panels
// What the panels ask of the database. Texts in and out are in the program's
// code page (Windows-1252), as the panels hold them; times are as the records
// keep them (ISO 8601 with the offset). Nothing here is asked while the
// program keeps no database (registre_actif: set at start-up, or by
// registre_forcer_emplacement).
bool registre_actif();

// A location in its parts, as Options > Records shows them.
struct registre_lieu {
    bool serveur = false;  // false: an SQLite file
    std::string fichier;
    std::string utilisateur, hote, base;
    int port = 5432;
    std::string parametres;  // after ? (sslmode=...), kept as they are
};
// The parts of a location: 0, or -1 and *erreur when the text is not one.
int registre_decomposer(const std::string& uri, registre_lieu* lieu, std::string* erreur);
// The location made of parts (the user and the database name
// percent-encoded, an IPv6 host in brackets).
std::string registre_composer(const registre_lieu& lieu);

// The schema version this program writes.
int registre_version_schema();
// A location looked at without changing it (the Test of Options > Records).
struct registre_sonde {
    bool existe = false;       // false: an SQLite file the first run will make
    int version = 0;           // of its schema, 0 when it has none yet
    long long passages = 0;
    long long etalons = 0;     // reference standards in use
};
// 0 and *s, or -1 and *erreur (the location is not one, or cannot be reached).
int registre_sonder(const std::string& uri, registre_sonde* s, std::string* erreur);

struct registre_passage {
    long long id = 0;
    std::string debut, procedure, verdict, operateur, poste;
};
struct registre_mesure {
    long long passage = 0;
    std::string debut;
    bool avec_ecart = false;  // false: no number (an overload)
    double ecart = 0.0;       // as found, percent of the tolerance (signed)
    std::string verdict;      // the point's, as the run decided it
};
struct registre_point {
    std::string fonction, gamme, unite;
    double valeur = 0.0;
    int frequence = -1;  // -1: none
    std::vector<registre_mesure> mesures;  // oldest first
};
// The runs of a meter and each point's as-found error over them, oldest
// first. 0, or -1 and *erreur.
int registre_historique(const std::string& serie, std::vector<registre_passage>* passages,
                        std::vector<registre_point>* points, std::string* erreur);
// The latest run of a meter that ended with a verdict (satisfies, does not
// satisfy, adjusted, repair needed): 1 and *p, 0 when there is none, -1 when
// the database is not kept or cannot be reached.
int registre_verdict_precedent(const std::string& serie, registre_passage* p);

// The register of reference standards.
struct registre_etalon {
    long long id = 0;
    std::string modele, numero, certificat, etalonne, echeance;  // dates YYYY-MM-DD
};
// Those in use; 0, or -1 and *erreur.
int registre_etalons(std::vector<registre_etalon>* etalons, std::string* erreur);
// The register's word on standards (model, number) used on a day
// (YYYY-MM-DD): for each, whether it knows it and whether it is past its due
// date. 0, or -1 and *erreur.
struct registre_controle {
    bool connu = false;
    bool echu = false;
    registre_etalon entree;
};
int registre_controler_etalons(const std::vector<std::pair<std::string, std::string>>& modele_numero,
                               const std::string& jour, std::vector<registre_controle>* controles,
                               std::string* erreur);
// An expired standard kept on the technician's word (qui), with the reason,
// into the audit log. 0, or -1 and *erreur.
int registre_derogation(const registre_etalon& e, const std::string& qui, const std::string& raison,
                        std::string* erreur);

// ---------------------------------------------------------------- a reference standard's runs
// Reverse traceability (records/records.h, Database::affected): the runs
// that used a standard in its calibration period and, with the error its
// own calibration found, the points whose zone it changes, the certificates
// and customers concerned. The query goes into the audit log under `qui`.
struct registre_concerne {
    long long id = 0;
    std::string debut, serie, client, certificat;  // certificat: "" when the run has none
    int juges = 0, changes = 0;
    std::optional<unc::Conformity> avant, apres;  // what the run could state of the meter
};
struct registre_change {
    long long passage = 0;
    std::string debut, serie, client, phase, fonction, gamme, unite;
    double valeur = 0.0;
    int frequence = -1;  // -1: none
    double limite_min = 0.0, limite_max = 0.0, lecture = 0.0, lecture_apres = 0.0, u = 0.0, u_apres = 0.0;
    unc::Zone avant = unc::Zone::pass, apres = unc::Zone::pass;
};
struct registre_etalon_passages {
    std::string depuis, jusqua;   // YYYY-MM-DD; jusqua "": up to now
    bool avec_erreur = false;
    std::vector<registre_concerne> passages;  // oldest first
    std::vector<registre_change> points;
    std::vector<std::string> clients;         // to tell, each once
};
// Whether a text is an error as the query takes it ("300ppm", "30uV"...).
bool registre_erreur_etalon_valide(const std::string& erreur);
// numero: the standard's number; depuis: "" (the register's latest
// calibration) or YYYY-MM-DD; erreur: "" (the runs alone) or a valid error.
// 0 and *r; 1 when the register knows no calibration of it and no day was
// given; -1 and *raison when the database is not kept, cannot be reached or
// refuses the query.
int registre_passages_etalon(const std::string& numero, const std::string& depuis, const std::string& erreur,
                             const std::string& qui, registre_etalon_passages* r, std::string* raison);
