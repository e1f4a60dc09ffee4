// The certificate offered at the end of a procedure (see certificat.h).
#include "calib/certificat.h"

#include "calib/incertitude.h"
#include "certificate/record.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_certificat.h"

#include <cstdio>
#include <string>

namespace {

std::string cp1252(const std::string& utf8) { return rt_to_cp1252(QString::fromUtf8(utf8.c_str())); }

void dire(const char* format, const std::string& a, const std::string& b = {}) {
    std::string t(a.size() + b.size() + 1024, '\0');
    std::snprintf(t.data(), t.size(), format, a.c_str(), b.c_str());
    t.resize(std::char_traits<char>::length(t.c_str()));
    MessagePopup(T(msg_cert_titre), t.c_str());
}

}  // namespace

void certificat_proposer(const std::string& chemin_releve, const std::string& texte_releve) {
    const incertitude_procedure& run = incertitude_procedure_courante();
    if (!run.fichier_laboratoire) return;
    const auto& reglages = run.reglages.other;
    if (const auto o = reglages.find("certificate.offer"); o != reglages.end() && (o->second == "no" || o->second == "0"))
        return;
    if (cert::record_not_certifiable(texte_releve)) return;
    attente_off();
    if (GenericMessagePopup(T(msg_cert_titre), TQ(msg_cert_question), T(msg_calib_oui), T(msg_calib_non), "", 1, 1, 2) !=
        1)
        return;

    // Beside the record, of the same name.
    const size_t coupure = chemin_releve.find_last_of("\\/");
    const std::string dossier = coupure == std::string::npos ? std::string() : chemin_releve.substr(0, coupure);
    std::string nom = coupure == std::string::npos ? chemin_releve : chemin_releve.substr(coupure + 1);
    if (const size_t point = nom.rfind('.'); point != std::string::npos) nom.erase(point);
    nom += ".pdf";
    std::string chemin;
    const int r = FileSelectPopup(dossier.c_str(), nom.c_str(), "*.pdf", T(msg_cert_nom_fichier), VAL_SAVE_BUTTON, 0, 0,
                                  1, 1, &chemin);
    if (r == VAL_NO_FILE_SELECTED || chemin.empty()) return;

    const RtDateTime maintenant = rt_now_local();
    const cert::Language langue = calib_langue == 0 ? cert::Language::french : cert::Language::english;
    const cert::Issued fait = cert::issue_record_certificate(texte_releve, reglages, langue,
                                                             {maintenant.year, maintenant.month, maintenant.day}, chemin);
    if (!fait.written) {
        dire(T(msg_cert_echec), cp1252(fait.error));
        return;
    }
    if (fait.signature == cert::SignOutcome::failed)
        dire(T(msg_cert_signature_echec), rt_to_cp1252(rt_chemin_vers_qt(chemin)), cp1252(fait.signature_error));
}
