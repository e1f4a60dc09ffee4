// The adjustment report: header, one entry per adjustment row (the RMS zero
// excepted, it has no reading of its own), and the diagnostic page of a
// meter to repair.
#include "calib/calib.h"
#include "calib/releve.h"
#include "reports/impr.h"
#include "reports/rapport_texte.h"
#include "shell/messages.h"
#include "torv2/torv2.h"

namespace {

// Blanks then the text, so that it ends with its column.
std::string a_droite(int largeur, const std::string& texte) {
    return rapport_blancs(largeur - static_cast<int>(texte.size())) + texte;
}

std::string entree(const point_etalon& p) {
    const std::string libelle = rapport_champ(p.libelle);
    const std::string s = rapport_cinq_digits(p.etalon);
    std::string t = " " + libelle + a_droite(23 - static_cast<int>(libelle.size()), s);
    if (p.ajuste != 1) return t + rapport_blancs(12) + a_droite(17, T(msg_pv_non_etalonne)) + "\n\n";
    // A reading outside the window was never adjusted, though the action was taken.
    if (!(p.mesure_avant >= p.fenetre_min && p.mesure_avant <= p.fenetre_max))
        return t + rapport_blancs(12) + a_droite(17, T(msg_pv_imp_etalonne)) + "\n\n";
    const float demi = (p.limite_max - p.limite_min) / 2;
    const float ecart = p.mesure_apres - p.etalon;
    t += a_droite(12, rapport_cinq_digits(demi));
    t += a_droite(17, rapport_cinq_digits(ecart));
    t += a_droite(19, rapport_pourcentage(ecart, p.limite_min, p.limite_max));
    return t + "\n\n";
}

}  // namespace

std::string texte_rapport_calib() {
    // This report names the meter by its bench-top marker alone.
    std::string t = rapport_en_tete(msg_releve_ajustage_titre, 76, calib_nom_modele(torv2_benchtop, 0));
    t += std::string(T(msg_ajust_entete)) + "\n";
    if (calib_langue != 1) t += std::string(msg_ajust_entete_gb) + "\n";
    t += rapport_ligne('_', 75) + "\n\n";
    for (int r = 0; r < NB_POINTS_AJUSTAGE; ++r)
        if (r != LIGNE_RMS) t += entree(calib_etalon[r]);
    t += "\n\f";
    if (repare == 1) t += rapport_diagnostic();
    return t;
}

int fichier_rapport_calib(const char* path) {
    rapport_repertoire_pv(path);
    const int r = rapport_ecrire(path, texte_rapport_calib());
    if (r == 0) releve_fichier_rapport("adjustment report", path);
    return r;
}
