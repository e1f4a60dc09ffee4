// The certificate of a run, from its run record: the JSON file every
// procedure leaves (layout in docs/run-record.schema.json, format version 2)
// turned into a cert::Certificate, then laid out, written and signed.
//
// What a record holds goes on the certificate as the run decided it: the
// readings before and after adjustment, U with its k and nu_eff (an older
// record's: k = 2, infinite), its budget, the TUR and the zone of every
// point, the decision rule of the run and its minimum TUR. Its figures are
// also kept as the record wrote them (cert::Recorded), digit for digit. What a
// record does not hold comes from the laboratory settings (laboratory.ini,
// the sections qxunc leaves in unc::LaboratorySettings::other):
//
//   [laboratory]   name, address1..address9, accreditation, country, email
//                  (see certificate.h; the country, ISO 3166-1, for a DCC);
//                  without a name, the calibration centre, town and department
//                  of the procedure information stand for it
//   [certificate]  number_prefix  put before the number (default none)
//                  authorised_by, authorised_role  (default: the operator)
//                  manufacturer   of the meters verified (default none)
//                  method         replaces the method the procedure gives
//                  location       where the calibration is made, when the
//                                 procedure information names no calibration
//                                 centre, department or town
//                  conditions     those that bear on the results and must be
//                                 stated: "temperature, humidity" (default),
//                                 "temperature", "humidity" or "none"
//                  drafts         yes: a certificate lacking a required
//                                 element is issued as a draft (default no:
//                                 it is not issued at all)
//                  budget_page    yes: pages with the uncertainty budget of
//                                 every point end the certificate (default no)
//                  dcc            no: the end of a procedure does not offer
//                                 the DCC beside the PDF (dcc/dcc.h)
//   [standard-NAME] one section per reference standard of the laboratory:
//                  model, serial (optional), description, certificate, due
//                  (YYYY-MM-DD); it completes the reference instrument of the
//                  procedure information with that model (and serial number)
//   [signature]    see certificate.h
//
// The certificate number is the prefix, the date of the run and the first
// eight digits of its run id ("QX-20250714-3F2A9C1B"): the same record
// always gives the same number, two runs never the same.
#pragma once

#include "certificate/certificate.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cert {

// The certificate a record gives, or why it gives none (a record that does
// not parse, of another format or version, or of a run that verified
// nothing). English reasons.
struct FromRecord {
    std::optional<Certificate> certificate;
    std::string error;
};
FromRecord certificate_from_record(std::string_view record_json, const std::map<std::string, std::string>& laboratory,
                                   Language language, Date issue);

// Whether a run ended in a way a certificate may be issued for: every
// verification phase it started completed, at least one point measured, a
// statement confirmed. Nothing when it may; else why not.
std::optional<std::string> record_not_certifiable(std::string_view record_json);

// The certificate of a record written to `pdf_path` (whole or not at all)
// and, when the laboratory has a signing key ([signature]), signed. One that
// lacks a required element (cert::missing_elements) is not written, unless
// the laboratory allows drafts: then it is written as a draft, unsigned.
// An existing file at `pdf_path` is replaced only when `replace` is true.
// Without a language, the record's own (see record_language).
struct Issued {
    bool written = false;
    std::string error;                // why nothing was written
    std::string number;               // the certificate's number
    bool draft = false;               // what was written is a draft
    std::vector<std::string> missing; // the required elements it lacks (English)
    int pages = 0;
    SignOutcome signature = SignOutcome::not_configured;
    std::string signature_error;      // when signing failed (the file stays, unsigned)
};
Issued issue_record_certificate(std::string_view record_json, const std::map<std::string, std::string>& laboratory,
                                std::optional<Language> language, Date issue, const std::string& pdf_path,
                                bool replace = true);

// Whether the laboratory's settings allow a draft ([certificate] drafts).
bool drafts_allowed(const std::map<std::string, std::string>& laboratory);

// The record's own language as a certificate's: French for "fr", English otherwise.
Language record_language(std::string_view record_json);

// The sections of a laboratory settings file (laboratory.ini) that a
// certificate reads, its lines in error in *problems (English). Nothing when
// the file cannot be read; an empty map when it does not exist and
// `required` is false (a bench without settings still gets a certificate).
std::optional<std::map<std::string, std::string>> laboratory_sections(const std::string& path, bool required,
                                                                      std::vector<std::string>* problems);

}  // namespace cert
