// The calibration certificate of the run, offered at the end of a procedure
// that verified, once its record is on disk: the technician is asked, names
// the PDF (beside the record, of the same name), and the certificate is made
// from the record (certificate/record.h) in the program's language, signed
// when the laboratory has a key.
//
// Only a laboratory that keeps a laboratory.ini is asked ([certificate]
// offer = no turns the question off); a run that was cancelled, failed, or
// measured nothing is not certified. A run whose certificate would lack what
// a certificate must state (cert::missing_elements) is told what it lacks;
// a draft is offered instead when the laboratory allows drafts.
//
// Once the PDF is written, its Digital Calibration Certificate (dcc/dcc.h,
// the PDF inside) is offered beside it under the same name with ".xml"
// ([certificate] dcc = no turns the question off); one that would lack what
// a DCC needs more (the laboratory's country) is said so, not offered.
#pragma once

#include <string>

// Called with the record's path and text once it is written.
void certificat_proposer(const std::string& chemin_releve, const std::string& texte_releve);

// The number a run's certificate bears (its record's text, UTF-8), with the
// laboratory's settings as they are now; "" for a run that can have none.
std::string certificat_numero(const std::string& texte_releve);
