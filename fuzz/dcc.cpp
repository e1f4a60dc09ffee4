// Run records to DCCs: the DCC of any bytes that give a certificate is made
// or refused with a reason, never both; one made is well-formed XML whose
// every number is of the D-SI's form, with a result for every point of the
// certificate, its identifier, the PDF given inside, and the same bytes
// twice.
#include <cstdint>
#include <string>

#include <QXmlStreamReader>

#include "certificate/record.h"
#include "dcc/dcc.h"
#include "fuzz_verif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::map<std::string, std::string> lab = {{"laboratory.country", "FR"},
                                                    {"standard-a.model", "QX-TORV2 SIM"},
                                                    {"standard-a.certificate", "CAL-1"},
                                                    {"standard-a.due", "2026-02-28"}};
    cert::FromRecord f = cert::certificate_from_record(text, lab, cert::Language::french, {2025, 1, 1});
    if (!f.certificate) return 0;
    cert::Certificate& c = *f.certificate;
    // What a certificate lacks makes it a draft here: the whole DCC is written.
    c.draft = !cert::missing_elements(c).empty();
    const dcc::Document pdf{QByteArray("%PDF-1.4\n%%EOF\n"), "x.pdf"};
    const dcc::Made m = dcc::make_dcc(c, cert::Language::french, pdf);
    QX_FUZZ_VERIF(m.xml.isEmpty() != m.error.empty());
    if (m.xml.isEmpty()) return 0;

    QXmlStreamReader r(m.xml);
    size_t results = 0;
    QString element, identifier;
    QByteArray document;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            element = r.name().toString();
            if (element == QLatin1String("result")) ++results;
        } else if (r.isCharacters() && !r.isWhitespace()) {
            const std::string t = r.text().toString().toStdString();
            if (element == QLatin1String("uncertainty"))
                QX_FUZZ_VERIF(dcc::dsi_number(t, dcc::NumberForm::uncertainty));
            else if (element == QLatin1String("coverageFactor"))
                QX_FUZZ_VERIF(dcc::dsi_number(t, dcc::NumberForm::coverage_factor));
            else if (element == QLatin1String("uniqueIdentifier"))
                identifier = r.text().toString();
            else if (element == QLatin1String("dataBase64"))
                document = QByteArray::fromBase64(r.text().toLatin1());
        }
        if (r.isStartElement() && r.namespaceUri() == QLatin1String("https://ptb.de/si") &&
            element == QLatin1String("value")) {
            const std::string t = r.readElementText().toStdString();
            QX_FUZZ_VERIF(dcc::dsi_number(t, dcc::NumberForm::decimal));
        }
    }
    QX_FUZZ_VERIF(!r.hasError());
    QX_FUZZ_VERIF(results == c.before.size() + c.after.size());
    QX_FUZZ_VERIF(identifier.toStdString() == dcc::dcc_identifier(c));
    QX_FUZZ_VERIF(document == pdf.pdf);
    QX_FUZZ_VERIF(dcc::make_dcc(c, cert::Language::french, pdf).xml == m.xml);
    return 0;
}
