// Pieces shared by the texts of the adjustment report, the measurement
// report and the verification statement: blanks, labelled lines, the common
// header of the two reports, the date, the numbers and the diagnostic page.
// Texts are Windows-1252, one byte per character, so lengths are byte counts.
#pragma once

#include <cstddef>
#include <string>

struct pt_mesure;

// n blanks, none when n is zero or negative.
std::string rapport_blancs(int n);
// Length of a text, a null text being empty.
int rapport_longueur(const char* texte);
// Text of a fixed-size field, up to its NUL or its end if it has none.
std::string rapport_champ(const char* champ, std::size_t taille);
template <std::size_t N> std::string rapport_champ(const char (&champ)[N]) {
    return rapport_champ(champ, N);
}
// n copies of a character.
std::string rapport_ligne(char c, int n);

// Today's date: DD-MM-YYYY in French, MM-DD-YYYY in the other languages.
std::string rapport_date();

// Header of both reports: title, rule of `soulignes` underscores, the
// information fields, the reference instruments and the comment, closed by
// the end of the first page.
std::string rapport_en_tete(const char* const titre[], int soulignes, const char* nom_appareil);

// Reference instrument n (1 to 3) of the information panel: its fields.
struct rapport_instrument {
    const char* type;
    const char* numero;
    const char* ajuste_le;
    const char* intervalle;
};
rapport_instrument rapport_instrument_ref(int n);

// Diagnostic page of a meter to repair: at most 50 rows of calib_pb.
std::string rapport_diagnostic();

// Five-digit text of a value written "%f".
std::string rapport_cinq_digits(float valeur);
// |100 x ecart / ((max - min) / 2)| with two decimals, all in single
// precision; "-----" when the tolerance is zero (or the quotient is not a
// number), so a report never shows "inf" or "nan".
std::string rapport_pourcentage(float ecart, float limite_min, float limite_max);

// Label of a row of the point table, "" outside it.
std::string rapport_libelle_ligne(int ligne);
// Label of the point-table row of a list point, "" for a function or range
// outside the correspondence table.
std::string rapport_libelle_point(const pt_mesure& point);

// calib_repertoire_pv = the directory of the path (cut at its last "\" or
// "/"), at most 128 characters; empty when the path has no directory.
void rapport_repertoire_pv(const char* path);
// The print temporary file of the reports and the statement.
constexpr const char* FICHIER_IMPRESSION = "torvtemp.tmp";
// Where a run's own files go (its record, the copy of the meter's words)
// and where its reports are offered: the folder of the last report the
// technician chose, never the program's directory just because a report was
// printed through the temporary file, and a folder that exists (the
// program's writable one) when the folder kept in the settings does not.
std::string rapport_dossier_releves();
// The name a report's file dialog offers: the run's stem, the kind of the
// report ("measurement-report") and its extension (".drv"), in the folder
// above: SERIAL_YYYY-MM-DD_HHMMSS_measurement-report.drv.
std::string rapport_nom_propose(const char* genre, const char* extension);
// Writes a report whole; on failure shows "Saving failed." and returns -1,
// leaving the previous file as it was.
int rapport_ecrire(const char* path, const std::string& texte);
