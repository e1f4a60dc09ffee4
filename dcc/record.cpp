// The DCC of a run record, written to its file.
#include "dcc/dcc.h"

#include "certificate/record.h"
#include "runtime/rt_fichier.h"

namespace dcc {

Issued issue_record_dcc(std::string_view record_json, const std::map<std::string, std::string>& laboratory,
                        std::optional<cert::Language> language, cert::Date issue, const std::string& xml_path,
                        bool replace, const std::string& pdf_path) {
    Issued out;
    const cert::Language l = language.value_or(cert::record_language(record_json));
    cert::FromRecord f = cert::certificate_from_record(record_json, laboratory, l, issue);
    if (!f.certificate) {
        out.error = f.error;
        return out;
    }
    cert::Certificate& c = *f.certificate;
    for (const cert::Missing& m : cert::missing_elements(c)) out.missing.push_back(cert::describe(m, c, cert::Language::english));
    for (const std::string& m : dcc_lacks(c, cert::Language::english)) out.missing.push_back(m);
    if (!out.missing.empty()) {
        if (!cert::drafts_allowed(laboratory)) {
            std::string what;
            for (const std::string& m : out.missing) what += (what.empty() ? "" : "; ") + m;
            out.error = "the DCC lacks " + what + "; the laboratory's settings allow no draft ([certificate] drafts = yes)";
            return out;
        }
        c.draft = true;
        out.draft = true;
    }

    Document document;
    if (!pdf_path.empty()) {
        std::string bytes;
        if (!rt_lire_fichier(pdf_path, &bytes)) {
            out.error = pdf_path + " cannot be read";
            return out;
        }
        document.pdf = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        const size_t cut = pdf_path.find_last_of("\\/");
        document.file_name = cut == std::string::npos ? pdf_path : pdf_path.substr(cut + 1);
    } else {
        // The certificate as it would be written (a draft's marked so), unsigned.
        const cert::Rendered r = cert::render_certificate(c, l);
        if (r.pdf.isEmpty()) {
            out.error = r.error;
            return out;
        }
        document.pdf = r.pdf;
    }

    const Made made = make_dcc(c, l, document);
    if (made.xml.isEmpty()) {
        out.error = made.error;
        return out;
    }
    out.identifier = dcc_identifier(c);
    const std::string bytes(made.xml.constData(), static_cast<size_t>(made.xml.size()));
    const int written = replace ? rt_ecrire_fichier(xml_path, bytes, RT_ECRITURE_BINAIRE)
                                : rt_ecrire_fichier_nouveau(xml_path, bytes, RT_ECRITURE_BINAIRE);
    if (written == RT_FICHIER_EXISTE) {
        out.error = xml_path + " exists already";
        return out;
    }
    if (written != 0) {
        out.error = "the DCC could not be written to " + xml_path;
        return out;
    }
    out.written = true;
    return out;
}

}  // namespace dcc
