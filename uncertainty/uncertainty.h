// Measurement uncertainty of a verification point and the decision rule that
// turns a reading into a statement of conformity.
//
// A point is: a standard applied by a calibrator, one or more readings of the
// meter, and the tolerance limits the reading must lie within. This library
// says how well that reading is known (its uncertainty budget) and what a
// laboratory may state about it under the rule it chose. It knows nothing of
// the procedures, the meter or the panels: the caller hands it plain values.
//
// Three pieces of data come from files a laboratory edits, never from code:
//   - accuracy tables, one file per calibrator model (`*.acc`, in the folder
//     `accuracy/` beside the program): how well each output of the
//     calibrator is known, by quantity, range and frequency band;
//   - the laboratory settings (`laboratory.ini`): the decision rule, the
//     minimum test uncertainty ratio, an optional lab-wide contribution, how
//     U is rounded;
//   - nothing else: the meter's resolution and the readings come with the point.
// docs/uncertainty.md describes the file formats and works one budget by hand.
//
// Everything here is a plain function of its arguments; no state is kept.
// Values are doubles; a reading, its limits, its resolution and its
// uncertainty share one unit (the unit the meter shows, e.g. mV), while
// calibrator outputs and accuracy figures are in SI units (V, A, ohm, F,
// degrees Celsius, Hz).
#pragma once

#include <array>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace unc {

// ================================================================ quantities

// What a calibrator outputs. AC quantities are RMS values at a frequency.
enum class Quantity {
    dc_voltage,
    ac_voltage,
    dc_current,
    ac_current,
    resistance,
    capacitance,
    temperature,  // simulated sensor, degrees Celsius
    frequency,
};

// Keyword of the quantity in an accuracy table ("dcv", "acv", "dci", "aci",
// "ohm", "cap", "temp", "freq") and its SI unit as written there ("V", "A",
// "ohm", "F", "C", "Hz").
std::string_view quantity_keyword(Quantity q);
std::string_view quantity_unit(Quantity q);
std::optional<Quantity> quantity_from_keyword(std::string_view keyword);
// AC quantities take a frequency band in the table.
bool quantity_is_ac(Quantity q);

// How a contribution's figure becomes a standard uncertainty: a normal
// figure is divided by its coverage factor k, the half-width of a
// rectangular one by the square root of 3.
enum class Distribution { normal, rectangular };
std::string_view distribution_name(Distribution d);  // "normal", "rectangular"

// Coverage factor of a two-sided normal interval of that confidence, in
// percent: 95 gives 1.960, 95.45 gives 2.000, 99 gives 2.576. 0 outside
// (0, 100).
double coverage_factor(double confidence_percent);

// ================================================================ accuracy tables
//
// A table file is UTF-8 text, one statement a line, `#` starts a comment:
//
//   model QX-TORV2 SIM                    the model, as its identification shows it
//   title 1 year, 23 C +/- 5 C            optional, free text
//   confidence 99%                        figures below are at 99 %, normal
//   confidence k=2                        ... or normal with that coverage factor
//   confidence rectangular                ... or limits never exceeded
//   # quantity  range        band           ppm   floor
//   dcv         330mV        -              15    1uV
//   acv         3.3V         45Hz..10kHz    150   60uV
//   temp        -200C..0C    -              0     0.04C
//
// A row reads: accuracy = +/-(ppm x |output| / 1e6 + floor) for outputs
// within the range (a single value R means -R..R) and, for AC quantities,
// frequencies within the band (both bounds included; DC rows take "-"). The
// ppm field may also be written "15ppm" or "0.0015%". Values carry their
// unit, glued, with an optional prefix p n u (or the micro sign) m k M G:
// "330mV", "1.5kohm", "10kHz". Each row takes the confidence line last seen
// above it.
//
// When several rows hold an output, the narrowest range wins (a calibrator
// puts an output on its smallest range that holds it), then the first row
// of the file. Zero points (short circuit, open inputs) are looked up as an
// output of 0: the floor of the smallest range. The caller chooses the
// quantity: the procedures look up a point of an AC or AC+DC function as AC
// at the point's frequency, its zero included (calib/incertitude.h).

struct AccuracyRow {
    Quantity quantity = Quantity::dc_voltage;
    double range_low = 0;   // SI
    double range_high = 0;  // SI
    double band_low = 0;    // Hz; 0 and 0 on DC rows
    double band_high = 0;   // Hz
    double ppm = 0;         // of the output
    double floor = 0;       // SI
    Distribution distribution = Distribution::normal;
    double confidence = 0;  // percent, when the confidence line gave one; 0 otherwise
    double coverage = 0;    // k of a normal row (from the confidence or as given); sqrt(3) for rectangular
    int line = 0;           // line of the file
};

struct AccuracyTable {
    std::string model;
    std::string title;
    std::vector<AccuracyRow> rows;
};

// A problem of a file, with its line (0 when it concerns the whole file).
struct FileError {
    int line = 0;
    std::string message;  // English, names the field at fault
};
// "line 12: ..." or the message alone for line 0.
std::string describe(const FileError& e);

// The table of a file's bytes, or nothing and every error found. A table
// with any error is refused whole: a wrong figure is worse than none.
struct TableParse {
    std::optional<AccuracyTable> table;
    std::vector<FileError> errors;
};
TableParse parse_accuracy_table(std::string_view bytes);

// The canonical text of a table (SI units without prefixes, every number
// exact): parse_accuracy_table of it gives the same table (lines aside).
std::string encode_accuracy_table(const AccuracyTable& table);

// Every `*.acc` file of a folder, in file name order. A file with errors is
// left out and each of its errors is listed as "NAME: line N: ..."; so is a
// second file for a model already read.
struct TableFolder {
    std::vector<AccuracyTable> tables;
    std::vector<std::string> problems;
};
TableFolder load_accuracy_tables(const std::filesystem::path& folder);

// The table whose model appears in a calibrator's identification answer
// (e.g. "QX-TORV2,SIM,0,1.0" holds "QX-TORV2 SIM"): letters compared without
// case, commas and runs of blanks taken as one blank. The longest model
// that matches wins; null when none does.
const AccuracyTable* table_for_identity(std::span<const AccuracyTable> tables, std::string_view identity);

// The row that gives the accuracy of an output (value in SI, frequency in
// Hz, 0 for DC quantities); null when no row holds it.
const AccuracyRow* accuracy_row(const AccuracyTable& table, Quantity q, double value, double frequency);

// +/-(ppm x |value| / 1e6 + floor) of a row, in SI.
double accuracy_limit(const AccuracyRow& row, double value);

// ================================================================ uncertainty budget

// Where a contribution comes from.
enum class Source { reference_standard, resolution, repeatability, laboratory };

struct Contribution {
    Source source = Source::reference_standard;
    std::string name;        // the calibrator's model, the lab term's name; "" for the others
    Distribution distribution = Distribution::normal;
    double figure = 0;       // as stated: accuracy, half a digit, standard deviation, lab term
    double divisor = 1;      // k, sqrt(3) or 1
    double standard = 0;     // figure / divisor
    // Degrees of freedom of the standard uncertainty: n - 1 for the
    // repeatability of n readings (Type A), infinite for the others (Type B).
    double degrees_of_freedom = std::numeric_limits<double>::infinity();
};

// A lab-wide contribution (laboratory settings): ppm of the applied value
// plus a number of digits of the meter's resolution; `normal` figures are
// standard uncertainties (divisor 1), `rectangular` ones half-widths.
struct LabTerm {
    std::string name;
    double ppm = 0;
    double digits = 0;
    Distribution distribution = Distribution::rectangular;
};

struct PointInput {
    Quantity quantity = Quantity::dc_voltage;
    double standard_value = 0;  // the calibrator's output, SI (degrees Celsius for temperature)
    double frequency = 0;       // Hz; 0 for DC
    double unit = 1;            // SI size of one unit of the readings: 1e-3 for mV, 5/9 for degrees F
    double resolution = 0;      // one digit of the meter's range, in reading units
    std::vector<double> readings;  // every reading taken at the point, in reading units
    double lower = 0;           // tolerance limits, reading units
    double upper = 0;
};

// k of a budget whose degrees of freedom are infinite: every budget of a
// point read once, or read several times alike.
constexpr double coverage_k = 2.0;
// The coverage probability of k = 2 for a normal distribution, 95.45 %
// (erf(sqrt 2)): the one every U of this library is stated at.
constexpr double coverage_probability = 0.9544997361036416;

// How U is rounded to its two significant digits: to the nearest (halves
// away from zero), or up, so that the U printed never understates k x u_c.
enum class Rounding { nearest, up };
std::string_view rounding_key(Rounding r);  // "nearest", "up"

struct Budget {
    std::vector<Contribution> contributions;  // in the order of Source, those that apply
    double combined = 0;        // u_c, root sum of squares of the standard uncertainties
    // nu_eff of u_c (Welch-Satterthwaite); infinite when no Type A term counts.
    double effective_dof = std::numeric_limits<double>::infinity();
    double coverage = coverage_k;  // k: coverage_for_degrees_of_freedom(effective_dof)
    double expanded = 0;        // U = k x u_c rounded to two significant digits (see Rounding)
    double half_tolerance = 0;  // T = (upper - lower) / 2
    double tur = 0;             // T / U; infinity when U is 0
};

// The budget of a point: the reference standard (from the table), half a
// digit of resolution (rectangular), the standard deviation of the
// readings when there are two or more (normal, divisor 1, n - 1 degrees of
// freedom), and the lab term when given. Its k is 2 unless the readings
// leave finite effective degrees of freedom; then Student's t (below).
// Nothing, with the reason in *why, when the table has no row
// for the output or the input is not usable (no finite positive unit,
// negative resolution, limits the wrong way round).
std::optional<Budget> point_budget(const AccuracyTable& table, const PointInput& point, const LabTerm* lab,
                                   std::string* why = nullptr, Rounding rounding = Rounding::nearest);

// Sample standard deviation (n - 1); 0 below two values.
double standard_deviation(std::span<const double> values);

// ---------------------------------------------------------------- degrees of freedom
//
// A few readings know their scatter poorly: U = 2 u_c then covers less than
// 95.45 %. The effective degrees of freedom of u_c (Welch-Satterthwaite)
//   nu_eff = u_c^4 / sum(u_i^4 / nu_i)
// count only the terms with finite nu_i (the repeatability); a budget of
// Type B terms alone, or whose repeatability is 0, has nu_eff infinite and
// k = 2. Otherwise k is Student's t at 95.45 % for nu_eff truncated to the
// integer below (GUM G.4.1), to two decimals as the GUM's table G.2 prints
// it: nu_eff 2 gives k = 4.53, 4 gives 2.87, 10 gives 2.28.

// nu_eff of a budget's contributions; infinity when no term counts.
double effective_degrees_of_freedom(std::span<const Contribution> contributions);

// Student's t of nu degrees of freedom (nu >= 1, not necessarily whole) for
// a two-sided coverage probability p in (0, 1): P(|T| <= t) = p. An
// infinite nu gives the normal's quantile; NaN outside.
double student_t(double nu, double p);

// k for a budget of nu_eff degrees of freedom, as above: coverage_k for an
// infinite nu_eff, t_95.45(floor(nu_eff)) to two decimals otherwise (nu_eff
// below 1 is taken as 1).
double coverage_for_degrees_of_freedom(double effective_dof);

// U as a certificate prints it: two significant digits, halves away from
// zero; rounded up, any digit beyond the second raises the second (0.001038
// gives 0.0011), a value of two digits staying as it is.
double round_two_digits(double u, Rounding rounding = Rounding::nearest);
// Its text with exactly the digits kept: 0.0082, 0.10, 1.2, 12, 120. "0" for 0.
std::string format_two_digits(double u);

// One digit of a displayed reading: 0.01 for "490.02", 1 for "-12", 0 when
// the text holds no number.
double resolution_of_text(std::string_view display);

// ================================================================ decision rules
//
// T is the half-width of the tolerance band, U the expanded uncertainty. A
// rule gives the acceptance limit A (at most T): a reading passes when its
// error from the centre of the band is at most A. The guard band is w = T - A.
// The four zones, on either side of the band:
//   pass              |error| <= T - w
//   conditional pass  T - w < |error| <= T       (in tolerance, inside the guard band)
//   conditional fail  T < |error| <= T + w       (out of tolerance by less than the guard band)
//   fail              |error| > T + w
// With w = 0 (simple acceptance) only pass and fail remain: a reading within
// its limits passes, exactly as the program always decided.
//
// Under every rule, no pass is stated when U reaches or exceeds T (TUR 1 and
// below), nor below the minimum TUR when the laboratory asks for it: a
// reading in the pass zone is then a conditional pass, the zone from which
// no statement of conformity can be made (Verdict::pass_withheld says why).

enum class Rule {
    simple,   // w = 0
    guarded,  // w = U
    method6,  // Z540.3 handbook, method 6: w = M x U, M = 1.04 - exp(0.38 ln(TUR) - 0.54), never below 0
    rss,      // A = T x sqrt(1 - 1/TUR^2)
};

double acceptance_simple(double t, double u);
double acceptance_guarded(double t, double u);
double acceptance_method6(double t, double u);
double acceptance_rss(double t, double u);
// M of method 6 at a TUR (0 from TUR 4.59 up, and for an infinite TUR).
double method6_multiplier(double tur);

struct RuleInfo {
    Rule rule;
    std::string_view key;   // in the settings file
    std::string_view name;  // English name, for logs; certificates carry their own texts
    double (*acceptance)(double t, double u);
};
// The rules, in the order of Rule.
extern const std::array<RuleInfo, 4> rules;
const RuleInfo& rule_info(Rule r);
std::optional<Rule> rule_from_key(std::string_view key);

enum class Zone { pass, conditional_pass, conditional_fail, fail };
std::string_view zone_name(Zone z);  // "pass", "conditional pass", ...

struct Verdict {
    Zone zone = Zone::pass;
    double acceptance = 0;   // A, from the centre of the band
    double guard = 0;        // w = T - A (0 for simple acceptance)
    double false_accept = 0; // probability that the true value lies outside the limits, given the reading
    bool low_tur = false;    // TUR below the minimum
    bool pass_withheld = false;  // a reading in the pass zone, made a conditional pass by its TUR
};

// The verdict of a reading against [lower, upper] with expanded uncertainty
// U of coverage factor k (its standard uncertainty U / k gives the
// false-accept probability). The limits are compared as the program compares them
// (lower <= reading <= upper is in tolerance), the guard band added to or
// taken from them. No pass when U >= T, nor, when pass_needs_minimum, when
// the TUR is below minimum_tur (see above).
Verdict decide(Rule rule, double reading, double lower, double upper, double expanded, double minimum_tur = 4.0,
               bool pass_needs_minimum = false, double coverage = coverage_k);
// Whether a pass can be stated at all with U against a half-width T.
bool pass_possible(double t, double expanded, double minimum_tur = 4.0, bool pass_needs_minimum = false);

// Probability that a normal value of mean `reading` and standard deviation
// `u` lies outside [lower, upper]; for u = 0, 0 inside and 1 outside.
double probability_outside(double reading, double lower, double upper, double u);

// What a set of points allows a laboratory to state: every point passes,
// some point fails (conditional fail or fail), or neither (some point in
// the guard band on the inside, none out).
enum class Conformity { conforms, does_not_conform, undetermined };
Conformity conformity(std::span<const Zone> zones);

// ================================================================ laboratory settings
//
// laboratory.ini, in the syntax of the program's small settings files
// (inifile/inifile.h): UTF-8, `key = value` lines under `[section]` headers,
// `#` or `;` starts a comment line; the keys are the table kLaboratoryKeys
// of laboratory.cpp:
//
//   [decision]
//   rule = guarded          simple | guarded | method6 | rss
//   minimum_tur = 4
//   pass_needs_minimum_tur = no      yes: no pass below minimum_tur (always none at TUR 1 and below)
//   [uncertainty]
//   rounding = nearest               nearest | up: how U keeps its two digits
//   term = Leads and thermal EMF     optional lab-wide contribution
//   term_ppm = 2
//   term_digits = 0.5
//   term_distribution = rectangular  rectangular | normal
//   [intervals]
//   reliability_target = 90          percent in tolerance as found that calibration
//                                    intervals aim at (qxtorv2-records interval)
//
// Sections this library does not read (the laboratory's name for the
// certificate, the signature) are kept as they are in `other`, keyed
// "section.key", for the libraries that read them.

struct LaboratorySettings {
    Rule rule = Rule::simple;
    double minimum_tur = 4.0;
    bool pass_needs_minimum_tur = false;
    Rounding rounding = Rounding::nearest;
    std::optional<LabTerm> term;
    double reliability_target = 90;  // percent, from 50 to below 100
    std::map<std::string, std::string> other;
};

// The settings of a file's bytes; lines in error are listed and leave their
// value at its default (the caller reports them: a rule that could not be
// read must not pass for simple acceptance unnoticed).
struct SettingsParse {
    LaboratorySettings settings;
    std::vector<FileError> errors;
};
SettingsParse parse_laboratory_settings(std::string_view bytes);
// Text that parse_laboratory_settings reads back as the same settings.
std::string encode_laboratory_settings(const LaboratorySettings& settings);

}  // namespace unc
