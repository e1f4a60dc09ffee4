// The certificate offered at the end of a procedure (see certificat.h).
#include "calib/certificat.h"

#include "calib/incertitude.h"
#include "certificate/record.h"
#include "dcc/dcc.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_certificat.h"
#include "shell/messages_saisie.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::string cp1252(const std::string& utf8) { return rt_to_cp1252(QString::fromUtf8(utf8.c_str())); }

void dire(const char* format, const std::string& a, const std::string& b = {}) {
    std::string t(a.size() + b.size() + 1024, '\0');
    std::snprintf(t.data(), t.size(), format, a.c_str(), b.c_str());
    t.resize(std::char_traits<char>::length(t.c_str()));
    MessagePopup(T(msg_cert_titre), t.c_str());
}

bool oui(const std::map<std::string, std::string>& reglages, const char* cle, bool defaut) {
    const auto o = reglages.find(cle);
    if (o == reglages.end()) return defaut;
    return !(o->second == "no" || o->second == "0" || o->second == "non");
}

// After the PDF: its Digital Calibration Certificate, the PDF inside,
// proposed beside it under the same name.
void proposer_dcc(const std::string& texte_releve, const std::map<std::string, std::string>& reglages,
                  const cert::Certificate& c, cert::Language langue, cert::Date jour, const std::string& pdf) {
    if (!oui(reglages, "certificate.dcc", true)) return;
    // What a DCC needs more than the PDF (the laboratory's country) is said, not asked.
    if (const std::vector<std::string> manque = dcc::dcc_lacks(c, langue); !manque.empty()) {
        std::string liste;
        for (const std::string& m : manque) liste += (liste.empty() ? "" : "; ") + m;
        dire(TS(msg_dcc_echec), cp1252(liste));
        return;
    }
    if (GenericMessagePopup(T(msg_cert_titre), TS(msg_dcc_question), T(msg_calib_oui), T(msg_calib_non), "", 1, 1,
                            2) != 1)
        return;
    const size_t coupure = pdf.find_last_of("\\/");
    const std::string dossier = coupure == std::string::npos ? std::string() : pdf.substr(0, coupure);
    std::string nom = coupure == std::string::npos ? pdf : pdf.substr(coupure + 1);
    if (const size_t point = nom.rfind('.'); point != std::string::npos) nom.erase(point);
    nom += ".xml";
    std::string chemin;
    const int r = FileSelectPopup(dossier.c_str(), nom.c_str(), "*.xml", TS(msg_dcc_nom_fichier), VAL_SAVE_BUTTON, 0,
                                  0, 1, 1, &chemin);
    if (r == VAL_NO_FILE_SELECTED || chemin.empty()) return;
    const dcc::Issued fait = dcc::issue_record_dcc(texte_releve, reglages, langue, jour, chemin, true, pdf);
    if (!fait.written) dire(TS(msg_dcc_echec), cp1252(fait.error));
}

}  // namespace

void certificat_proposer(const std::string& chemin_releve, const std::string& texte_releve) {
    const incertitude_procedure& run = incertitude_procedure_courante();
    if (!run.fichier_laboratoire) return;
    const auto& reglages = run.reglages.other;
    if (!oui(reglages, "certificate.offer", true)) return;
    if (cert::record_not_certifiable(texte_releve)) return;
    const RtDateTime maintenant = rt_now_local();
    const cert::Date jour{maintenant.year, maintenant.month, maintenant.day};
    const cert::Language langue = calib_langue == 0 ? cert::Language::french : cert::Language::english;
    const cert::FromRecord f = cert::certificate_from_record(texte_releve, reglages, langue, jour);
    if (!f.certificate) return;
    attente_off();

    // What a certificate must state and this run did not note is said
    // before anything is made: a draft at most, when the laboratory allows it.
    const std::vector<cert::Missing> manque = cert::missing_elements(*f.certificate);
    const bool brouillon = !manque.empty();
    if (brouillon) {
        const std::string liste = cp1252(cert::describe(manque, *f.certificate, langue));
        if (!cert::drafts_allowed(reglages)) {
            dire(TS(msg_cert_incomplet), liste);
            return;
        }
        std::string question(liste.size() + 1024, '\0');
        std::snprintf(question.data(), question.size(), TS(msg_cert_brouillon_question), liste.c_str());
        question.resize(std::char_traits<char>::length(question.c_str()));
        if (GenericMessagePopup(T(msg_cert_titre), question.c_str(), T(msg_calib_oui), T(msg_calib_non), "", 1, 1,
                                2) != 1)
            return;
    } else if (GenericMessagePopup(T(msg_cert_titre), TQ(msg_cert_question), T(msg_calib_oui), T(msg_calib_non), "",
                                   1, 1, 2) != 1) {
        return;
    }

    // Beside the record, of the same name (a draft's marked so).
    const size_t coupure = chemin_releve.find_last_of("\\/");
    const std::string dossier = coupure == std::string::npos ? std::string() : chemin_releve.substr(0, coupure);
    std::string nom = coupure == std::string::npos ? chemin_releve : chemin_releve.substr(coupure + 1);
    if (const size_t point = nom.rfind('.'); point != std::string::npos) nom.erase(point);
    if (brouillon) nom += TS(msg_cert_suffixe_brouillon);
    nom += ".pdf";
    std::string chemin;
    const int r = FileSelectPopup(dossier.c_str(), nom.c_str(), "*.pdf", T(msg_cert_nom_fichier), VAL_SAVE_BUTTON, 0, 0,
                                  1, 1, &chemin);
    if (r == VAL_NO_FILE_SELECTED || chemin.empty()) return;

    const cert::Issued fait = cert::issue_record_certificate(texte_releve, reglages, langue, jour, chemin);
    if (!fait.written) {
        dire(T(msg_cert_echec), cp1252(fait.error));
        return;
    }
    if (fait.signature == cert::SignOutcome::failed)
        dire(T(msg_cert_signature_echec), rt_to_cp1252(rt_chemin_vers_qt(chemin)), cp1252(fait.signature_error));
    proposer_dcc(texte_releve, reglages, *f.certificate, langue, jour, chemin);
}

std::string certificat_numero(const std::string& texte_releve) {
    if (cert::record_not_certifiable(texte_releve)) return {};
    std::vector<std::string> problemes;
    const auto sections = cert::laboratory_sections(rt_fichier_programme("laboratory.ini"), false, &problemes);
    const RtDateTime maintenant = rt_now_local();
    const cert::FromRecord f =
        cert::certificate_from_record(texte_releve, sections ? *sections : std::map<std::string, std::string>{},
                                      cert::record_language(texte_releve),
                                      {maintenant.year, maintenant.month, maintenant.day});
    return f.certificate ? f.certificate->number : std::string();
}
