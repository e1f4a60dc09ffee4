// The run record: every procedure leaves, beside its reports, a
// machine-readable file (JSON, UTF-8, written once and never over another
// run's file) with the meter's identification, the procedure information,
// the words of the meter before and those written, every adjustment row and
// every verification point with what the program decided for it, both
// statements of a combined run, the repair verdict, and the names of the
// files the run wrote. Its layout is published in docs/run-record.schema.json;
// the records database imports it whole.
//
// The procedures tell the record what they decide at the moment they decide
// it (releve_point_*): the record never works a verdict out again.
#pragma once

#include <string>
#include <vector>

struct pt_mesure;

// Version of the record's layout; a reader refuses a newer one.
constexpr int RELEVE_FORMAT_VERSION = 2;

// A procedure starts (information panel confirmed).
void releve_debut();
// Writes an EEPROM word as the procedures do, and notes it (row calib_indice).
int calib_ecrire_mot(int adresse, const char* mot);

// The adjustment action on the current row (calib_indice) is over:
// `impossible` is the program's finding (reading outside the window, or a
// coefficient the word cannot carry). Takes the moment, the reading text and
// the window.
void releve_point_ajuste(bool impossible);
// A verification point saved: its limits and threshold band as they stand
// (limites_point_liste), the reading, and whether the judgement found the
// reading inside the band.
void releve_point_enregistre(const pt_mesure* point, bool dans_bande);
// A stage of the line test saved: the indications read and those expected.
void releve_test_ligne_etape(const pt_mesure* point, int etape, int bruit, int crete, int bruit_attendu,
                             int crete_attendu);
// A point of the list passed over without a measurement, and why (a
// function the meter lacks, a point that cannot be set up...). The reason is
// text in the program's code page.
void releve_point_ignore(const pt_mesure* point, const char* raison);
// A reference standard used past its due date, kept in the run on the
// technician's word (who, and why).
void releve_derogation_etalon(const char* modele, const char* numero, const char* echeance, const char* qui,
                              const char* raison);

// End of an adjustment phase: the rows, the words before, the repair verdict.
void releve_ajustage_termine();
// End of a verification phase: the list points with their results.
void releve_verification_terminee();
// The verdict confirmed on the statement panel (one per verification phase).
void releve_constat();
// A report written by the run: "adjustment report", "measurement report" or
// "verification statement", and its path (the print file is not kept).
void releve_fichier_rapport(const char* genre, const char* chemin);

// How a run ends: the outcome its record says, one text each (the record's
// own words, in English; docs/run-record.schema.json lists them). Those
// with a detail take it after ": " (the failed exchange, the signal).
enum issue_releve {
    ISSUE_TERMINEE,              // "completed"
    ISSUE_AJUSTAGE_INUTILE,      // "completed: no adjustment needed"
    ISSUE_ANNULEE,               // "cancelled"
    ISSUE_RIEN_A_AJUSTER,        // "nothing to adjust"
    ISSUE_AUCUN_AJUSTAGE,        // "no adjustment done"
    ISSUE_AUCUN_POINT,           // "no verification point"
    ISSUE_AUCUNE_VERIFICATION,   // "no verification done"
    ISSUE_REPARATION,            // "adjustment refused: repair needed"
    ISSUE_SANS_TRACABILITE,      // "aborted: no traceability"
    ISSUE_AJUSTAGE_DECLINE,      // "adjustment declined"
    ISSUE_MOTS_NON_SAUVES,       // "aborted: the meter's words could not be saved"
    ISSUE_ABANDON,               // "aborted": a point that could not be set up
    ISSUE_LIAISON,               // "link failure: " and the failed exchange
    ISSUE_SIGNAL,                // "interrupted: " and the signal (SIGTERM...)
    ISSUE_LAISSEE_OUVERTE,       // "interrupted": found open at the next start
};
struct texte_issue {
    issue_releve issue;
    const char* texte;
    bool detail;  // the text is followed by ": " and a detail
};
extern const texte_issue t_issues_releve[];
// The outcome's text, with its detail where it takes one.
std::string releve_texte_issue(issue_releve issue, const std::string& detail = {});

// The procedure is over (completed, cancelled, link failure...): the record
// is written once, beside the run's other files; the technician is told
// when it cannot be. Nothing without a start. Until then the record is kept
// as a journal (calib/registre.h), rewritten after every step, which the
// next start finds when the program stopped without ending the run.
void releve_fin(issue_releve issue, const std::string& detail = {});
// A run is under way (between releve_debut and releve_fin).
bool releve_ouvert();
// The words written from now on are outside a point (the words put back).
void releve_mots_hors_point(bool hors_point);
// Called once the record is on disk (path), to hand it on (the records
// database). None by default.
void releve_apres_ecriture(void (*suite)(const std::string& chemin, const std::string& texte));

// The stem shared by the run's files (SERIAL_YYYY-MM-DD_HHMMSS, numbered
// -2, -3... when another run's file already has it).
std::string releve_radical();
// Writes a file of the run, stem + extension, in the run files' folder
// (rapport_dossier_releves), never replacing another file. 0 and the path
// in *chemin; -1 when it could not be written (*chemin: the name tried).
int releve_ecrire_fichier(const char* extension, const std::string& octets, int mode, std::string* chemin);
// The saved words put back at an adjustment row found impossible.
void releve_mots_remis(int ligne, const std::vector<int>& adresses);
// The name of the bench written into the records (default: the host name).
void releve_definir_poste(const std::string& nom);
// The record's text as it stands (tests).
std::string releve_json();
// The record as it would be if the run stopped now: ended now, the phase
// under way in it, outcome "interrupted" (the journal's record).
std::string releve_instantane();
// The file last written, "" when none.
extern char releve_fichier[260];
