// Pieces shared by the three report texts.
#include "reports/rapport_texte.h"

#include "calib/releve.h"

#include <QFileInfo>

#include "calib/calib_pb.h"
#include "calib/liste.h"
#include "calib/table.h"
#include "reports/impr.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "shell/erreur.h"
#include "shell/messages.h"
#include "shell/reglages.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace {

// The language whose texts T() gives.
int langue() { return calib_langue >= 0 && calib_langue < NB_LANGUES ? calib_langue : 0; }
bool anglais() { return langue() == 1; }
// English text of a group, repeated beside the label in the other languages.
const char* E(const char* const groupe[NB_LANGUES]) { return groupe[1]; }

// " label" padded to 21, "(English)" padded to 20 outside English, the value.
std::string ligne_libellee(const char* const groupe[NB_LANGUES], const std::string& valeur) {
    std::string s = std::string(" ") + T(groupe) + rapport_blancs(21 - rapport_longueur(T(groupe)));
    if (!anglais())
        s += std::string("(") + E(groupe) + ")" + rapport_blancs(20 - rapport_longueur(E(groupe)));
    return s + ":    " + valeur + "\n";
}

// The same for a line of a reference instrument, indented by four.
std::string ligne_instrument(const char* const groupe[NB_LANGUES], const std::string& valeur) {
    std::string s = std::string("    ") + T(groupe) + rapport_blancs(23 - rapport_longueur(T(groupe)));
    if (!anglais())
        s += std::string("(") + E(groupe) + ")" + rapport_blancs(18 - rapport_longueur(E(groupe)));
    return s + ":    " + valeur + "\n";
}

}  // namespace

std::string rapport_blancs(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

int rapport_longueur(const char* texte) { return texte ? static_cast<int>(std::strlen(texte)) : 0; }

std::string rapport_champ(const char* champ, std::size_t taille) {
    if (!champ) return {};
    const void* fin = std::memchr(champ, '\0', taille);
    return std::string(champ, fin ? static_cast<const char*>(fin) - champ : taille);
}

std::string rapport_ligne(char c, int n) { return n > 0 ? std::string(static_cast<size_t>(n), c) : std::string(); }

std::string rapport_date() {
    const std::string d = DateStr();  // MM-DD-YYYY
    if (langue() != 0 || d.size() != 10) return d;
    return d.substr(3, 2) + "-" + d.substr(0, 2) + "-" + d.substr(6, 4);
}

std::string rapport_en_tete(const char* const titre[], int soulignes, const char* nom_appareil) {
    std::string t;
    if (anglais()) t += rapport_blancs(29) + E(titre) + "\n";
    else t += rapport_blancs(21) + T(titre) + "/" + E(titre) + "\n";
    t += rapport_ligne('_', soulignes) + "\n\n\n";

    t += ligne_libellee(msg_infos_ste_calib, rapport_champ(calib_ste_calib));
    t += ligne_libellee(msg_infos_ville, rapport_champ(calib_ville));
    t += ligne_libellee(msg_infos_service, rapport_champ(calib_service));
    t += ligne_libellee(msg_infos_operateur, rapport_champ(calib_operateur));
    t += "\n\n";
    t += ligne_libellee(msg_infos_ste_client, rapport_champ(calib_ste_client));
    t += ligne_libellee(msg_infos_num_dossier, rapport_champ(calib_num_dossier));
    t += "\n\n";
    t += ligne_libellee(msg_infos_mod_multimetre, nom_appareil ? nom_appareil : "");
    t += ligne_libellee(msg_infos_num_multimetre, rapport_champ(calib_num_multimetre));
    t += ligne_libellee(msg_verif_date, rapport_date());
    t += ligne_libellee(msg_infos_periodicite, rapport_champ(calib_periodicite));
    t += "\n\n";
    t += ligne_libellee(msg_infos_temperature, rapport_champ(calib_temperature));
    t += ligne_libellee(msg_infos_humidite, rapport_champ(calib_humidite));
    t += "\n\n\n";

    for (int n = 1; n <= 3; ++n) {
        const rapport_instrument i = rapport_instrument_ref(n);
        t += std::string(" ") + T(msg_instrument_ref) + " " + std::to_string(n) +
             rapport_blancs(24 - rapport_longueur(T(msg_instrument_ref)));
        if (anglais()) t += "\n";
        else t += std::string("(") + E(msg_instrument_ref) + " " + std::to_string(n) + ")\n";
        t += ligne_instrument(msg_infos_modele, rapport_champ(i.type, TAILLE_TEXTE));
        t += ligne_instrument(msg_infos_calib1_num, rapport_champ(i.numero, TAILLE_TEXTE));
        t += ligne_instrument(msg_infos_calib1_valid, rapport_champ(i.ajuste_le, TAILLE_TEXTE));
        t += ligne_instrument(msg_infos_calib1_interval, rapport_champ(i.intervalle, TAILLE_TEXTE));
        t += n < 3 ? "\n" : "\n\n\n";
    }

    t += std::string(" ") + T(msg_infos_commentaire);
    if (anglais()) t += ":\n";
    else t += std::string(" (") + E(msg_infos_commentaire) + ") :\n";
    t += "     " + rapport_champ(calib_commentaire) + "\n";
    t += "\n\f";
    return t;
}

rapport_instrument rapport_instrument_ref(int n) {
    switch (n) {
    case 1: return {calib_calibrateur1, calib_calib1_num, calib_calib1_valid, calib_calib1_interval};
    case 2: return {calib_calibrateur2, calib_calib2_num, calib_calib2_valid, calib_calib2_interval};
    default: return {calib_calibrateur3, calib_calib3_num, calib_calib3_valid, calib_calib3_interval};
    }
}

std::string rapport_diagnostic() {
    std::string t = rapport_blancs(25) + T(msg_calib_pb3) + "\n";
    t += rapport_ligne('_', 75) + "\n\n\n";
    t += std::string(T(msg_calib_pb1)) + " : \n";
    const calib_pb_noeud* n = calib_pb;
    for (int compteur = 5; n && compteur < 55; n = n->next, ++compteur)
        t += rapport_blancs(15) + rapport_libelle_ligne(n->row) + "\n";
    t += n ? "     ...\n" : "\n";
    t += std::string(T(msg_calib_pb2)) + "\n";
    t += "\n\f";
    return t;
}

std::string rapport_cinq_digits(float valeur) { return cinq_digits(texte_f(valeur)); }

std::string rapport_pourcentage(float ecart, float limite_min, float limite_max) {
    const float demi = (limite_max - limite_min) / 2;
    const float p = std::fabs(100 * ecart / demi);
    if (demi == 0 || !std::isfinite(p)) return "-----";
    return deux_chiffres_apres_virgule(texte_f(p));
}

std::string rapport_libelle_ligne(int ligne) {
    if (ligne < 0 || ligne >= NB_POINTS_ETALON) return {};
    return rapport_champ(calib_etalon[ligne].libelle);
}

std::string rapport_libelle_point(const pt_mesure& point) {
    if (point.fonction < 0 || point.fonction >= NB_FONCTIONS_LISTE || point.gamme < 0 ||
        point.gamme >= NB_GAMMES_LISTE)
        return {};
    return rapport_libelle_ligne(t_correspond_c_v[point.fonction][point.gamme]);
}

namespace {
// Printing a report through the temporary file moves the reports' default
// folder to the program's directory; the run's own files stay in the folder
// the technician had chosen, as long as that move is what is in force.
struct deplacement_impression {
    std::string avant;  // the folder before the move
    std::string apres;  // the folder the move set
};
std::optional<deplacement_impression> g_impression;
}  // namespace

void rapport_repertoire_pv(const char* path) {
    const std::string p = path ? path : "";
    const size_t coupure = p.find_last_of("\\/");
    std::string repertoire = coupure == std::string::npos ? std::string() : p.substr(0, coupure);
    if (repertoire.size() > static_cast<size_t>(MAX_CAR_CHEMIN)) repertoire.resize(MAX_CAR_CHEMIN);
    const std::string nom = coupure == std::string::npos ? p : p.substr(coupure + 1);
    if (nom != FICHIER_IMPRESSION) {
        g_impression.reset();
    } else {
        const std::string avant = g_impression && g_impression->apres == calib_repertoire_pv
                                      ? g_impression->avant
                                      : std::string(calib_repertoire_pv);
        g_impression = deplacement_impression{avant, repertoire};
    }
    CopyString(calib_repertoire_pv, repertoire.c_str());
}

std::string rapport_dossier_releves() {
    const std::string d = g_impression && g_impression->apres == calib_repertoire_pv ? g_impression->avant
                                                                                     : std::string(calib_repertoire_pv);
    // A settings file copied from another machine keeps a folder this one may not have.
    if (d.empty() || !QFileInfo(rt_chemin_vers_qt(d)).isDir()) return rt_dossier_ecriture();
    return d;
}

std::string rapport_nom_propose(const char* genre, const char* extension) {
    return MakePathname(rapport_dossier_releves(), releve_radical() + "_" + (genre ? genre : "") + (extension ? extension : ""));
}

int rapport_ecrire(const char* path, const std::string& texte) {
    if (!path || !*path || rt_ecrire_fichier(path, texte, RT_ECRITURE_TEXTE) != 0) {
        calib_affiche_erreur(10);
        return -1;
    }
    return 0;
}
