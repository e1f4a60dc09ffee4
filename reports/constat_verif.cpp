// The verification statement, in the current language only: the page of
// the issuer and the meter, the page of the means, conditions and verdict,
// the list of the verifications made, and the diagnostic page.
#include "calib/calib.h"
#include "calib/constat.h"
#include "calib/liste.h"
#include "calib/releve.h"
#include "reports/impr.h"
#include "reports/rapport_texte.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

namespace {

// Every point of the list takes a line of the page, measured or not.
constexpr int kFinPage = 60;

std::string a_droite(int largeur, const std::string& texte) {
    return rapport_blancs(largeur - static_cast<int>(texte.size())) + texte;
}

// " label" padded to 23, then the value.
std::string ligne(const char* const groupe[NB_LANGUES], const std::string& valeur) {
    return std::string(" ") + T(groupe) + rapport_blancs(23 - rapport_longueur(T(groupe))) + ":    " +
           valeur + "\n";
}

std::string ligne_instrument(const char* const groupe[NB_LANGUES], const std::string& valeur) {
    return std::string("    ") + T(groupe) + rapport_blancs(23 - rapport_longueur(T(groupe))) +
           ":    " + valeur + "\n";
}

std::string page_1() {
    std::string t = rapport_blancs(25) + T(msg_constat_titre) + "\n";
    t += rapport_ligne('_', 75) + "\n\n\n";
    t += ligne(msg_infos_ste_calib, rapport_champ(calib_ste_calib));
    t += ligne(msg_infos_ville, rapport_champ(calib_ville));
    t += ligne(msg_infos_service, rapport_champ(calib_service));
    t += "\n\n";
    t += ligne(msg_delivre_client, rapport_champ(calib_ste_client));
    t += ligne(msg_infos_num_dossier, rapport_champ(calib_num_dossier));
    t += "\n\n";
    t += std::string(" ") + T(msg_instrument_verifie) + ":\n";
    t += ligne(msg_designation, T(msg_multi_numerique));
    t += ligne(msg_type, calib_nom_modele(torv2_benchtop, torv2_point));
    t += std::string(" ") + T(msg_constructeur) +
         rapport_blancs(23 - rapport_longueur(T(msg_constructeur))) + ":    ...............\n";
    t += ligne(msg_infos_num_multimetre, rapport_champ(calib_num_multimetre));
    t += "\n\n\n";
    t += rapport_blancs(13) + T(msg_constat_p1) + " :\n";
    t += rapport_blancs(20) + T(msg_constat_p2) + "\n";
    t += rapport_ligne('\n', 7);
    t += std::string(" ") + T(msg_verif_date) + rapport_blancs(23 - rapport_longueur(T(msg_verif_date))) +
         ":    " + rapport_date() + "\n\n";
    t += "\n";
    t += std::string(" ") + T(msg_nom_responsable) +
         rapport_blancs(23 - rapport_longueur(T(msg_nom_responsable))) +
         ": ........................\n\n";
    t += "\n";
    t += rapport_blancs(13) + T(msg_signature) + "\n";
    t += rapport_ligne('\n', 16);
    t += rapport_blancs(8) + T(msg_reproduction) + "\n\n";
    t += std::string(" ") + T(msg_fond1) + "\n";
    t += std::string("    ") + T(msg_fond12) + "\n";
    t += std::string(" ") + T(msg_fond2) + "\n";
    t += std::string("    ") + T(msg_fond22) + "\n";
    t += rapport_blancs(30) + "-page 1-\f";
    return t;
}

// A ticked entry shows its "x" in the margin.
std::string jugements() {
    std::string t;
    const bool coche[NB_JUGEMENTS] = {jugement[0] == 1, jugement[1] == 1, jugement[2] == 1,
                                      jugement[3] == 1, jugement[4] == 1, jugement[5] == 1,
                                      jugement[6] == 1};
    t += (coche[0] ? "    x    " : rapport_blancs(9)) + T(msg_satisfait) + "\n";
    t += rapport_blancs(38) + "|\n";
    t += (coche[1] ? "    x    " : rapport_blancs(9)) + T(msg_satisfait_pas) + "\n\n";
    const char* const* consequences[4] = {msg_recalibre, msg_repare, msg_declasse, msg_reforme};
    for (int i = 0; i < 4; ++i)
        t += (coche[2 + i] ? rapport_blancs(13) + "x    " : rapport_blancs(18)) + T(consequences[i]) +
             "\n\n";
    if (coche[6])
        t += std::string("    x    ") + T(msg_autre) + "\n" + rapport_blancs(11) +
             rapport_champ(message_autre) + "\n";
    else
        t += rapport_blancs(9) + T(msg_autre) + " :\n\n";
    t += "\n\n\n";
    return t;
}

std::string page_2() {
    std::string t = std::string(" ") + T(msg_procedure) + " :\n" + "\n\n";
    t += std::string(" ") + T(msg_methodes) + " :\n";
    t += std::string(" ") + T(msg_meth) + " .\n";
    t += "\n\n";
    t += std::string(" ") + T(msg_moyens) + " :\n";
    for (int n = 1; n <= 3; ++n) {
        const rapport_instrument i = rapport_instrument_ref(n);
        t += std::string(" ") + T(msg_instrument_ref) + " " + std::to_string(n) + "\n";
        t += ligne_instrument(msg_infos_modele, rapport_champ(i.type, TAILLE_TEXTE));
        t += ligne_instrument(msg_infos_calib1_num, rapport_champ(i.numero, TAILLE_TEXTE));
        t += ligne_instrument(msg_infos_calib1_valid, rapport_champ(i.ajuste_le, TAILLE_TEXTE));
        t += ligne_instrument(msg_infos_calib1_interval, rapport_champ(i.intervalle, TAILLE_TEXTE));
    }
    t += "\n\n";
    t += std::string(" ") + T(msg_conditions) + " :\n";
    t += ligne(msg_infos_temperature, rapport_champ(calib_temperature));
    t += ligne(msg_infos_humidite, rapport_champ(calib_humidite));
    t += "\n\n";
    t += std::string(" ") + T(msg_incertitude) + " :\n";
    for (const char* const* k : {msg_incertitude1, msg_incertitude2, msg_incertitude3})
        t += std::string(" ") + T(k) + "  \n";
    t += "\n\n";
    t += std::string(" ") + T(msg_jugement) + " : \n" + "\n";
    t += jugements();
    t += std::string(" ") + T(msg_infos_commentaire) + " :\n";
    t += "     " + rapport_champ(calib_commentaire) + "\n";
    t += rapport_blancs(30) + "-" + T(msg_constat_page) + " 2-\f";
    return t;
}

bool avec_frequence(int fonction) {
    return fonction == F_VAC || fonction == F_VACDC || fonction == F_IAC || fonction == F_IACDC ||
           fonction == F_CYCLE_P || fonction == F_CYCLE_M;
}

std::string liste_verifications() {
    std::string t = std::string(" ") + T(msg_parametres_verif1) + " :\n\n";
    // The whole list, from its head: the run leaves its current point at the end.
    const pt_mesure* p = liste_courante;
    int compteur = 4;
    do {
        t += std::string(" ") + T(msg_constat_entete) + "\n\n";
        for (; p && compteur < kFinPage; p = p->suivant) {
            ++compteur;
            if (p->mesuree != 1) continue;
            const std::string libelle = rapport_libelle_point(*p);
            t += " " + libelle +
                 a_droite(23 - static_cast<int>(libelle.size()), rapport_cinq_digits(p->valeur));
            if (avec_frequence(p->fonction)) t += a_droite(17, std::to_string(p->frequence));
            t += "\n";
        }
        t += "\n\f";
        compteur = 2;
    } while (p);
    return t;
}

}  // namespace

std::string texte_constat_verif() {
    std::string t = page_1() + page_2() + liste_verifications();
    if (repare == 1) t += rapport_diagnostic();
    return t;
}

int fichier_constat_verif(const char* path) {
    rapport_repertoire_pv(path);
    const int r = rapport_ecrire(path, texte_constat_verif());
    if (r == 0) releve_fichier_rapport("verification statement", path);
    pt_mesure_courante = nullptr;
    return r;
}
