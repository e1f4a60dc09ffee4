// The procedures' one door to the uncertainty library (uncertainty/uncertainty.h):
// the measurement uncertainty of each verification point and the verdict of
// the laboratory's decision rule, beside the program's own verdict.
//
// The program's verdict (the threshold band and the tolerance limits) still
// drives the procedure exactly as before; what is decided here is added to
// the run record, the procedure panel, the statement panel's plot and the
// certificate. A bench without laboratory.ini works under simple acceptance,
// whose verdict is the program's own, and is never asked anything.
//
// For a run: the laboratory settings (laboratory.ini in the program's
// directory) and the accuracy tables (accuracy/*.acc there) are read when a
// procedure that verifies starts; the calibrator's table is the one whose
// model appears in the identification of the calibrator attached, else in
// the type of the first reference instrument of the procedure information.
//
// For a point: the list point (function, range, value, frequency, limits),
// the readings taken at it before Save, and the saved reading's text (its
// last digit is the meter's resolution) give the budget and the verdict.
// A point of an RMS function (VAC, VAC+DC, IAC, IAC+DC) is looked up in the
// table as AC at its frequency, its zero (a short, an open output) included.
// The laboratory's settings also say how U is rounded and whether a pass
// needs the minimum TUR; none is ever stated where U reaches the tolerance.
#pragma once

#include "uncertainty/uncertainty.h"

#include <optional>
#include <string>
#include <vector>

struct pt_mesure;

// ---------------------------------------------------------------- plain functions

// The SI size of one unit of the readings of a function and range (1e-3 for
// a range shown in mV, 5/9 for degrees F); 0 outside the tables.
double incertitude_unite(int fonction, int gamme);
// The unit's name as the meter shows it ("mV", "\xB5A", "kOhm", Windows-1252);
// null for the line test and outside the tables.
const char* incertitude_nom_unite(int fonction, int gamme);

// What a list point asks of the calibrator, as a quantity of the accuracy
// tables, with its value and frequency in SI units; none for the points
// whose standard no table states (duty cycle, line test).
struct incertitude_etalon {
    unc::Quantity grandeur = unc::Quantity::dc_voltage;
    double valeur = 0.0;     // SI (degrees Celsius for temperature, Hz for frequency)
    double frequence = 0.0;  // Hz; 0 for DC quantities
};
std::optional<incertitude_etalon> incertitude_etalon_point(const pt_mesure& point);

// The budget's input of a saved point: its standard, the unit and the
// resolution of its reading text, the readings, its limits. None when the
// point's standard has no quantity (see above).
std::optional<unc::PointInput> incertitude_entree(const pt_mesure& point, const std::string& texte_lecture,
                                                  const std::vector<double>& lectures);

// What a verification point gives under the laboratory's rule.
struct incertitude_point {
    bool evalue = false;               // false: a functional check (line test), nothing decided
    std::optional<unc::Budget> budget;  // none: no accuracy known for its standard
    std::string sans_budget;            // why, in English, when there is none
    unc::Rule regle = unc::Rule::simple;
    double minimum_tur = 4.0;
    unc::Verdict verdict;               // with U = 0 when there is no budget (the limits alone)
    double acceptation_min = 0.0, acceptation_max = 0.0;  // the rule's acceptance limits, reading units
    std::vector<double> lectures;       // the readings the repeatability was taken from
};

// The verdict of a reading (NaN: an overload) against the point's limits
// under the settings, with the budget of the table when one is given.
incertitude_point incertitude_evaluer(const unc::AccuracyTable* table, const unc::LaboratorySettings& reglages,
                                      const pt_mesure& point, double lecture, const std::string& texte_lecture,
                                      const std::vector<double>& lectures);

// ---------------------------------------------------------------- the run

// How the run's accuracy table was found.
struct incertitude_procedure {
    bool active = false;               // a procedure that verifies is under way
    bool fichier_laboratoire = false;  // laboratory.ini exists
    std::string chemin_laboratoire;
    unc::LaboratorySettings reglages;
    std::vector<unc::AccuracyTable> tables;
    std::optional<unc::AccuracyTable> table;  // the calibrator's; none when no table matches
    std::string choisie_par;     // "calibrator identification", "reference instrument 1", ""
    std::string identification;  // the text the table was matched against (UTF-8)
    std::vector<std::string> problemes;  // English: settings lines, table files, no table found
};

// A procedure starts (the record's start): settings and tables read, the
// calibrator identified. When laboratory.ini exists and something is wrong
// with it or no table fits the calibrator, the technician is told once.
// Nothing is read for an adjustment alone.
void incertitude_debut();
const incertitude_procedure& incertitude_procedure_courante();

// A point is shown: its readings start again, the panel's mark is cleared.
void incertitude_nouveau_point();
// A reading of the loop before Save (valid or not, and the colour it was
// shown in): the readings of one steady colour are the point's series.
void incertitude_lecture(bool valide, double valeur, int couleur);
// Save: the point's budget and verdict from the reading saved
// (torv2_smeasure), kept for the record and the plot and shown on the panel.
const incertitude_point& incertitude_point_enregistre(const pt_mesure* point);
// What was decided for a point in this run; null when nothing was.
const incertitude_point* incertitude_du_point(const pt_mesure* point);

// ---------------------------------------------------------------- texts

// The percentage of the tolerance that U stands for at a point (100 U / T),
// NaN without a budget.
double incertitude_pourcentage(const incertitude_point& p);
// U as certificates print it with its unit, "0.018 mV"; "" without a budget.
std::string incertitude_texte_u(const incertitude_point& p, const char* unite);
// k of a point's U: "2", or Student's t with its two decimals ("4.53")
// where few readings leave finite degrees of freedom.
std::string incertitude_texte_k(const incertitude_point& p);
// The zone in the program's language (Windows-1252).
const char* incertitude_texte_zone(unc::Zone z);
// The rule's name in the program's language (Windows-1252).
const char* incertitude_texte_regle(unc::Rule r);
