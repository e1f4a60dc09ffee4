// Number texts of the reports and lists, printing of a report page by page,
// File > Print, and the three report files.
#pragma once

#include "shell/reglages.h"

#include <cstddef>
#include <string>

// ---------------------------------------------------------------- number texts
constexpr std::size_t TAILLE_CHIFFRES = 64;  // room for any float written "%f"
// "%f" of a value: fixed notation, six decimals, a decimal point whatever
// the locale.
std::string texte_f(double valeur);
// Five significant digits, by truncation; a leading minus is not counted.
// destination holds at least `taille` bytes.
void cinq_digits(const char* source, char* destination, std::size_t taille = TAILLE_CHIFFRES);
// Exactly two decimals, by truncation.
void deux_chiffres_apres_virgule(const char* source, char* destination,
                                 std::size_t taille = TAILLE_CHIFFRES);
std::string cinq_digits(const std::string& source);
std::string deux_chiffres_apres_virgule(const std::string& source);

// ---------------------------------------------------------------- printing
extern int provenance_cf_menu_imprimer;  // 1 while File > Print runs
// The program's directory, where the page file of a print is collected.
extern char rep_qxtorv2[TAILLE_CHEMIN];
// The eleven text-print attributes set before every print.
void impr_reglages();
// Asks "Confirm hardcopy running ?" (unless from File > Print), then prints.
void imprimer(const char* path);
// Prints the file page by page, one job per page, at its form feeds; text
// after the last form feed is not printed. Without a printer, offers to
// write the pages left into one PDF file.
void impr_saut_page(const char* path);
// The name a PDF of the next print is offered under when it has no file of
// its own (a report printed from the temporary file): the run's stem and
// the report's kind, never the temporary file's name. Cleared by that print.
void impr_nom_pdf(const std::string& nom);
// The PDF name a report's file gives: its stem with its kind unless the
// stem says it ("rapport.dcv" -> "rapport_verification-statement.pdf").
std::string impr_nom_pdf_du_fichier(const char* path);
// File > Print: choose a report, view it, print it on request.
void cf_menu_imprimer(int menuBar, int menuItem, void* callbackData, int panel);

// ---------------------------------------------------------------- report files
// Each sets calib_repertoire_pv from the path and writes the whole file
// (atomically); 0, or -1 after the "Saving failed." error.
int fichier_rapport_calib(const char* path);
int fichier_rapport_verif(const char* path);
int fichier_constat_verif(const char* path);
// The texts of the three files, as written (tests, the run record).
std::string texte_rapport_calib();
std::string texte_rapport_verif();
std::string texte_constat_verif();

void impr_register_callbacks();
