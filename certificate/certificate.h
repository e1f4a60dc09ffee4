// The calibration certificate: a PDF a laboratory issues for one run.
//
// The caller fills a Certificate with everything the document shows (plain
// values, UTF-8 texts) and picks a language; this library lays it out on A4
// pages with Qt's PDF writer (PDF/A-1b) and writes the file whole or not at
// all. It knows nothing of the procedures: the verdict of a point and its
// uncertainty come in computed (see uncertainty/uncertainty.h);
// certificate/record.h fills one from a run record.
//
// Every page carries the laboratory, the certificate number, "page N of M"
// and the statement that the results relate only to the item calibrated.
// The first page identifies the item, the customer, the dates, the
// conditions, the method and the signatory; then come the reference
// standards, the results (before and after adjustment), and the decision
// rule with the conformity statement it gives. A results table runs over as
// many pages as it needs, cut between rows, its heading repeated.
//
// A certificate must state what ISO/IEC 17025 (7.8) requires of it: the
// customer, the location of calibration, the ambient conditions that bear
// on the results, and each reference standard's certificate number and due
// date. One that lacks any of them (missing_elements) is rendered only as a
// draft: "DRAFT – not a certificate" on every page, the missing elements
// listed on the first, no signature block; rendering it otherwise fails.
//
// Texts are laid out so that none reaches into its neighbour: they wrap
// within their column, between words or anywhere in a word too long for
// it; a text too long even then is cut with the mark "[…]". Bidirectional
// controls (U+202A..U+202E, U+2066..U+2069, LRM, RLM, ALM), which would
// reorder what a reader sees, and other control characters are shown as
// their code ("[U+202E]") instead of acting.
//
// A certificate may then be signed (PAdES-style, by `pdfsig` of
// poppler-utils) when the laboratory keeps a signing certificate in an NSS
// database; unconfigured, signing is skipped and says so.
//
// Rendering needs a QGuiApplication (fonts); the program and the tests have one.
#pragma once

#include "uncertainty/uncertainty.h"

#include <QByteArray>

#include <cmath>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cert {

enum class Language { french, english };

struct Date {
    int year = 0, month = 0, day = 0;  // printed as ISO 8601, 2024-05-03
};

struct Laboratory {
    std::string name;
    std::vector<std::string> address;  // one line each
    std::string accreditation;         // e.g. the accreditation body and number; "" for none
    std::string country;               // ISO 3166-1 alpha-2 ("FR"); "" unknown (not printed)
    std::string email;                 // "" for none (not printed)
};

struct Customer {
    std::string name;
    std::vector<std::string> address;
    std::string file_number;  // the laboratory's file of the job; "" for none
};

struct Item {
    std::string manufacturer;
    std::string model;
    std::string serial;
    std::string identification;  // the customer's asset number; "" for none
};

struct Conditions {
    double temperature = 0;    // degrees Celsius
    double temperature_u = 0;  // +/- band; 0: not printed
    double humidity = 0;       // % RH
    double humidity_u = 0;
    // Printed instead of the figures when not empty (conditions noted as
    // free text, "—" when none was noted).
    std::string temperature_as_given;
    std::string humidity_as_given;
};

// The figures of a point as the run record wrote them, digit for digit
// ("489.98", "0.0084"), beside the values below: the machine-readable
// certificate (dcc/dcc.h) copies them. Empty where the caller gave the
// values alone (or the record has none).
struct Recorded {
    std::string nominal, frequency, reading, lower, upper;
    std::string expanded, coverage, effective_dof, tur;
};

// One verification point as the results tables show it.
struct Point {
    std::string function;     // "VDC 500 mV": function and range, as the list names them
    std::string unit;         // unit of the values: "mV", "kOhm" (UTF-8, "µA", "°C")
    double nominal = 0;       // the value applied
    double frequency = 0;     // Hz, printed beside the function when above 0
    int decimals = 2;         // decimals of the nominal value, reading and limits
    std::optional<double> reading;   // none: the point was not measured; NaN: an overload
    double lower = 0, upper = 0;     // tolerance limits
    bool limits_known = true;        // false: none stated (a record's point not measured holds none)
    std::optional<double> expanded;  // U; none: no accuracy known for the standard
    double coverage = unc::coverage_k;  // k of U
    double effective_dof = INFINITY;    // nu_eff of u_c; infinite: k = 2
    double combined = NAN;              // u_c; NaN when not known
    // The budget behind U (the budget page shows it); empty when not known.
    std::vector<unc::Contribution> budget;
    double tur = 0;
    unc::Zone zone = unc::Zone::pass;
    bool low_tur = false;
    // A pass the TUR did not allow: U reaches the tolerance (or the TUR is
    // below the laboratory's minimum, when it asks so); printed as a
    // conditional pass with its mark.
    bool pass_withheld = false;
    // The probability that the true value lies outside the limits, given
    // the reading and U; NaN when not computed.
    double false_accept = NAN;
    // A functional check (the line test): no figures, only its result,
    // pass or fail by the zone.
    bool check = false;
    Recorded recorded;
};

struct Standard {
    std::string description;  // "Multifunction calibrator"
    std::string model;
    std::string serial;
    std::string certificate;  // number of its own calibration certificate; "" unknown
    Date due;                 // its next calibration; year 0: unknown
};

struct Certificate {
    Laboratory laboratory;
    std::string number;  // unique, printed on every page
    Customer customer;
    Item item;
    Date calibration_date;
    Date calibration_end;  // its last day, when the run went past midnight; year 0: the same day
    Date issue_date;
    std::string run_id;    // the run the results come from; "" unknown
    Conditions conditions;
    // Which conditions bear on the results, and must therefore be stated.
    bool temperature_required = true;
    bool humidity_required = true;
    std::string location;  // where the calibration was made
    std::string method;  // the procedure, as the laboratory names it
    // A verification alone fills `before` only (its results are those of the
    // item as found and as left); a verification, an adjustment and a second
    // verification fill both.
    std::vector<Point> before;
    std::vector<Point> after;
    bool adjusted = false;  // coefficients were written between the two
    unc::Rule rule = unc::Rule::simple;
    double minimum_tur = 4.0;
    bool pass_needs_minimum_tur = false;  // no pass below minimum_tur (see unc::decide)
    unc::Rounding rounding = unc::Rounding::nearest;  // how U was rounded
    std::vector<Standard> standards;
    std::string authorised_by;  // name
    std::string authorised_role;
    std::string remarks;        // optional free text
    std::string laboratory_term;  // name of the lab-wide uncertainty contribution; "" for none
    // A draft of a certificate that lacks required elements: marked on every
    // page, never signed.
    bool draft = false;
    // Pages at the end with the uncertainty budget of every point measured
    // (its contributions, their distributions, divisors, standard
    // uncertainties and degrees of freedom, then u_c, nu_eff, k and U).
    bool budget_page = false;
};

// Whether a point's U takes a k other than 2: finite degrees of freedom.
bool student_coverage(const Point& p);

// The conformity stated: from the last results (after adjustment when there
// are any), unc::conformity of their zones.
unc::Conformity certificate_conformity(const Certificate& c);

// The largest false-accept probability among the points stated as passing
// (before and after adjustment), and the point; none when no pass has one.
struct LargestRisk {
    double probability = 0;
    const Point* point = nullptr;
};
std::optional<LargestRisk> largest_false_accept(const Certificate& c);

// An element a certificate must state and this one lacks.
struct Missing {
    enum class What {
        customer,
        location,
        temperature,
        humidity,
        standards,             // no reference standard at all
        standard_certificate,  // of standard `standard`
        standard_due,
    } what = What::customer;
    int standard = -1;  // index in Certificate::standards
};
std::vector<Missing> missing_elements(const Certificate& c);
// "the customer", "the certificate number of reference standard 1 (QX-TORV2 SIM)".
std::string describe(const Missing& m, const Certificate& c, Language language);
// All of them, joined: "the customer; the location of calibration".
std::string describe(const std::vector<Missing>& m, const Certificate& c, Language language);

// The certificate's own texts that a machine-readable copy states too, as
// the certificate prints them (UTF-8).
enum class Passage {
    results_before,  // the titles of the results tables
    results_after,
    results_single,
    traceability,    // the reference standards' traceability
    rule,            // the decision rule of the certificate
    statement,       // the statement of conformity the rule gives
    uncertainty,     // how U was evaluated, with its k, lab term and rounding
    withheld,        // what a pass withheld by the TUR means
    not_measured,
    relate_only,     // the results relate only to the item calibrated
};
std::string passage(Passage p, const Certificate& c, Language language);
std::string zone_name(unc::Zone zone, Language language);

struct Rendered {
    QByteArray pdf;  // empty when painting failed
    int pages = 0;
    std::string error;
};
// Fails (no bytes, the missing elements in `error`) for a certificate that
// lacks a required element and is not a draft.
Rendered render_certificate(const Certificate& c, Language language);

// Renders and writes the file through rt_ecrire_fichier: 0, or -1 with the
// reason in *error (the previous file, if any, is left as it was).
int write_certificate(const Certificate& c, Language language, const std::string& path,
                      std::string* error = nullptr);

// ---------------------------------------------------------------- from the laboratory settings
// [laboratory] name, address1..address9, accreditation, country (ISO 3166-1
// alpha-2, upper-cased), email; [signature]
// nss_directory, nickname, reason (see unc::LaboratorySettings::other).
Laboratory laboratory_from_settings(const std::map<std::string, std::string>& other);

struct SignatureSettings {
    std::string nss_directory;  // NSS database holding the laboratory's certificate and key
    std::string nickname;       // the certificate's nickname in it
    std::string reason;         // optional, written into the signature
};
SignatureSettings signature_from_settings(const std::map<std::string, std::string>& other);

enum class SignOutcome { signed_ok, not_configured, failed };

// Signs the PDF at `path` in place: `pdfsig` (found on PATH, run directly
// with a fixed argument list, no shell) writes a signed copy into a
// temporary folder; its bytes replace the file through rt_ecrire_fichier
// once they are checked. Without a database and a nickname nothing is done
// (not_configured). The key must need no password: pdfsig takes one only on
// its command line, where other users of the machine could read it, so the
// database is to be protected by its file permissions instead. On failure
// the file is left as it was and *error says why.
SignOutcome sign_certificate(const std::string& path, const SignatureSettings& settings,
                             std::string* error = nullptr, int timeout_ms = 60000);

}  // namespace cert
