// The measurement report: header, then pages of the points measured in this
// run, in list order.
#include "calib/calib.h"
#include "calib/liste.h"
#include "calib/releve.h"
#include "reports/impr.h"
#include "reports/rapport_texte.h"
#include "shell/messages.h"
#include "torv2/torv2.h"

namespace {

// The page is full once its line counter reaches this.
constexpr int kFinPage = 58;

std::string a_droite(int largeur, const std::string& texte) {
    return rapport_blancs(largeur - static_cast<int>(texte.size())) + texte;
}

bool avec_frequence(int fonction) {
    return fonction == F_VAC || fonction == F_VACDC || fonction == F_IAC || fonction == F_IACDC ||
           fonction == F_CYCLE_P || fonction == F_CYCLE_M;
}

std::string entree(const pt_mesure& p) {
    const std::string libelle = rapport_libelle_point(p);
    const int l = static_cast<int>(libelle.size());
    if (p.fonction == F_TEST_LIGNE) {
        const char* r = p.mesure == 1.0f ? T(msg_testline_ok) : T(msg_testline_pb);
        return libelle + rapport_blancs(22 - l) + rapport_blancs(18) + a_droite(33, r) + "\n\n";
    }
    std::string t = libelle + a_droite(22 - l, rapport_cinq_digits(p.valeur));
    t += avec_frequence(p.fonction) ? a_droite(18, std::to_string(p.frequence)) : rapport_blancs(18);
    t += a_droite(15, rapport_cinq_digits(p.mesure));
    // A duty cycle has fixed limits 0 and 100: no percentage of a tolerance.
    if (p.fonction == F_CYCLE_P || p.fonction == F_CYCLE_M) return t + "\n\n";
    t += a_droite(18, rapport_pourcentage(p.mesure - p.valeur, p.limite_min, p.limite_max));
    return t + "\n\n";
}

}  // namespace

std::string texte_rapport_verif() {
    std::string t =
        rapport_en_tete(msg_releve_mesure_titre, 75, calib_nom_modele(torv2_benchtop, torv2_point));
    // The whole list, from its head: the run leaves its current point at the end.
    const pt_mesure* p = liste_courante;
    do {
        t += std::string(T(msg_verif_entete)) + "\n";
        int compteur = 3;
        if (calib_langue != 1) {
            t += std::string(msg_verif_entete_gb) + "\n";
            ++compteur;
        }
        t += rapport_ligne('_', 75) + "\n\n";
        // Two lines an entry; the counter may step over the limit, never past a page.
        for (; p && compteur < kFinPage; p = p->suivant) {
            if (p->mesuree != 1) continue;
            t += entree(*p);
            compteur += 2;
        }
        t += "\n\f";
        while (p && p->mesuree != 1) p = p->suivant;
    } while (p);
    return t;
}

int fichier_rapport_verif(const char* path) {
    rapport_repertoire_pv(path);
    const int r = rapport_ecrire(path, texte_rapport_verif());
    if (r == 0) releve_fichier_rapport("measurement report", path);
    pt_mesure_courante = nullptr;
    return r;
}
