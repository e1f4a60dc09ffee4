// The Digital Calibration Certificate (DCC): the calibration certificate of
// a run as XML that a customer's software reads, of the DCC schema 3.1.2
// (namespace https://ptb.de/dcc) with its quantities in the D-SI format
// 2.1.0 (https://ptb.de/si). The PDF certificate goes inside, as the DCC's
// human-readable document.
//
// It takes what a PDF certificate takes (cert::Certificate, certificate/
// certificate.h) or, the same way certificate/record.h does, a run record
// and the laboratory's settings, and gives the XML bytes, written whole or
// not at all. It knows nothing of the procedures and keeps no state.
//
// What goes where:
//   administrativeData
//     dccSoftware         this program and its version
//     coreData            the laboratory's country, the certificate's language
//                         (used and mandatory), its number as the unique
//                         identifier, the file number and the run as
//                         identifications, the first and last day of the run,
//                         performed in the laboratory
//     items               the meter: its name, manufacturer, model, serial
//                         number (issuer manufacturer), the customer's
//                         identification (issuer customer)
//     calibrationLaboratory  its accreditation as its code, name, e-mail,
//                         address lines and country
//     respPersons         who authorised it (the main signer; not of a draft)
//     customer            name, address lines
//     statements          a draft's own statement first (refType qx_draft,
//                         valid false, what it lacks); the location of
//                         calibration; traceability; the decision rule with
//                         the item's conformity; how U was evaluated; the
//                         remarks
//   measurementResults    one measurementResult a phase: before adjustment
//                         (as found) and after, or one of a verification alone;
//                         each with the method, the reference standards (their
//                         certificate number as the certificate's referral ID,
//                         their due date, model, serial number), the ambient
//                         conditions as influence conditions (status before or
//                         after adjustment in a combined run), then a result a
//                         point (see below)
//   document              the PDF, base64
//
// A point's result holds quantities named by their refType: the nominal
// value (basic_nominalValue), the frequency (qx_frequency), the reading
// (basic_measuredValue) with its expanded uncertainty (si:expandedUnc: U,
// its coverage factor k, the coverage probability 0.9545) and its
// conformity (measurementMetaData, refType basic_conformity: pass,
// conditionalPass, conditionalFail or fail, the zone of the run's rule; a
// pass the TUR withheld is a conditionalPass, never a pass), the tolerance
// limits (basic_toleranceLimitLower, basic_toleranceLimitUpper), the
// effective degrees of freedom of U (qx_effectiveDegreesOfFreedom, \one, or
// "infinite" as a noQuantity) and the TUR (qx_testUncertaintyRatio, \one).
// An overload's reading is a noQuantity "OL", a point not measured a
// noQuantity without conformity, the line test a noQuantity with its
// conformity. Units are D-SI's: \volt, \ampere, \ohm, \farad, \hertz,
// \degreecelsius, \percent with \milli, \micro, \nano, \kilo, \mega; a
// reading in degrees Fahrenheit is an si:hybrid of its value in degrees
// Celsius and as read ("|degreefahrenheit").
//
// Figures are the run record's, digit for digit (cert::Recorded), where a
// certificate holds them; a certificate filled by hand gives the shortest
// text of its doubles. A figure that is not a number of the D-SI's form (a
// U below 0, a k below 1) refuses the whole DCC, the point named.
//
// A DCC also needs the laboratory's country ([laboratory] country = FR in
// laboratory.ini), which the PDF does not print. One that lacks it, or a
// certificate that lacks what a certificate must state (cert::missing_elements),
// gets no DCC unless it is a draft; a draft's DCC says so in its first
// statement, its identifier ends with "-DRAFT", nobody signs it and an
// unknown country is "ZZ".
//
// Making a DCC from a record renders its PDF (a QGuiApplication is needed,
// as for the certificate), unless the PDF already written is given.
#pragma once

#include "certificate/certificate.h"

#include <QByteArray>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dcc {

// What a DCC must state and this certificate lacks, beyond what a PDF
// certificate must: "the laboratory's country ([laboratory] country, ISO 3166-1)".
std::vector<std::string> dcc_lacks(const cert::Certificate& c, cert::Language language);

// The DCC's unique identifier: the certificate's number, "-DRAFT" after it for a draft.
std::string dcc_identifier(const cert::Certificate& c);

// The PDF certificate inside: its bytes and the file name it goes by.
struct Document {
    QByteArray pdf;
    std::string file_name;  // "" : the certificate's number and ".pdf"
};

struct Made {
    QByteArray xml;     // empty on failure
    std::string error;  // English, why not
};
// The DCC of a certificate in its language. Fails for a certificate that
// lacks a required element (its own or the DCC's) and is not a draft, for
// an empty PDF, a figure that is not a number of the D-SI's form, or a unit
// that has no D-SI form.
Made make_dcc(const cert::Certificate& c, cert::Language language, const Document& document);

// The DCC of a run record, written to `xml_path` (whole or not at all; an
// existing file only when `replace`): the certificate the record gives
// (certificate/record.h), a draft where it lacks something and the
// laboratory allows drafts ([certificate] drafts = yes), else nothing. The
// PDF inside is the file at `pdf_path` when given (the certificate written
// for the run, signed or not), else rendered now. Without a language, the
// record's own.
struct Issued {
    bool written = false;
    std::string error;                 // why nothing was written
    std::string identifier;            // the DCC's unique identifier
    bool draft = false;
    std::vector<std::string> missing;  // what it lacks (English), the DCC's own included
};
Issued issue_record_dcc(std::string_view record_json, const std::map<std::string, std::string>& laboratory,
                        std::optional<cert::Language> language, cert::Date issue, const std::string& xml_path,
                        bool replace = true, const std::string& pdf_path = {});

// ---------------------------------------------------------------- pieces, for the tests and other writers

// The D-SI unit of a unit as the meter and the certificate name it ("mV",
// "k\u03A9", "kOhm", "\u00B5A", "\u00B0C", "%"): "\\milli\\volt"; nothing for one
// without (degrees Fahrenheit have none either: see above).
std::optional<std::string> dsi_unit(std::string_view unit);

// Whether a text is a number of the D-SI's form: a decimal (si:decimalType),
// an uncertainty (no sign but +), a coverage factor (at least 1, no exponent).
enum class NumberForm { decimal, uncertainty, coverage_factor };
bool dsi_number(std::string_view text, NumberForm form);

// The shortest text that reads back as the same double ("0.0084", "1e-06").
std::string shortest(double v);

}  // namespace dcc
