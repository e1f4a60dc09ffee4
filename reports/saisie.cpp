// Typed texts held to what the files can keep.
#include "reports/saisie.h"

#include "runtime/rt_saisie.h"
#include "runtime/rt_ui.h"
#include "shell/messages_saisie.h"

#include <cstdio>

namespace {

std::string caractere_nomme(const RtCaractereRefuse& r) {
    char texte[320];
    const auto code = static_cast<unsigned>(r.code);
    if (r.code == U'\n' || r.code == U'\r' || r.code == 0x2028 || r.code == 0x2029 || r.code == 0x85)
        return TS(msg_saisie_saut_ligne);
    if (r.code == U'\t') return TS(msg_saisie_tabulation);
    if (r.bidi) {
        const char* nom = "";
        for (int i = 0; i < msg_saisie_nb_noms_bidi; ++i)
            if (msg_saisie_noms_bidi[i].code == r.code) nom = TS(msg_saisie_noms_bidi[i].noms);
        std::snprintf(texte, sizeof texte, TS(msg_saisie_bidi), nom, code);
        return texte;
    }
    std::snprintf(texte, sizeof texte, r.controle ? TS(msg_saisie_controle) : TS(msg_saisie_hors_page), code);
    return texte;
}

}  // namespace

std::string saisie_libelle(const char* libelle) {
    std::string t = libelle ? libelle : "";
    while (!t.empty() && (t.back() == ' ' || t.back() == ':')) t.pop_back();
    return t;
}

bool saisie_texte_valide(int panel, int control, const std::string& libelle) {
    const RtCaractereRefuse r = rt_caractere_refuse(panel, control);
    if (!r.refuse()) return true;
    char message[1024];
    std::snprintf(message, sizeof message, TS(msg_saisie_caractere), libelle.c_str(), caractere_nomme(r).c_str(),
                  r.position + 1);
    MessagePopup(TS(msg_saisie_titre), message);
    SetActiveCtrl(panel, control);
    return false;
}
