// The plot of the statement panel: every point measured in this run placed
// inside its tolerance, worst first, so that what failed is seen before the
// operator confirms the verdict, with its expanded uncertainty as a bar and
// a mark where the TUR is below the laboratory's minimum. The line test and
// the duty cycles have no tolerance to be placed in: they show as passed or
// failed marks.
#include "calib/constat.h"

#include "calib/incertitude.h"
#include "calib/liste.h"
#include "reports/impr.h"
#include "reports/rapport_texte.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_bandes.h"
#include "runtime/rt_ui.h"
#include "shell/aide.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_certificat.h"
#include "shell/reglages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

// Space kept above and below the plot inside the panel.
constexpr int kMarge = 8;

bool avec_frequence(int fonction) {
    return fonction == F_VAC || fonction == F_VACDC || fonction == F_IAC || fonction == F_IACDC ||
           fonction == F_CYCLE_P || fonction == F_CYCLE_M;
}

std::string sans_blancs(const std::string& t) {
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// The row's label.
std::string libelle(const pt_mesure& pm) { return sans_blancs(rapport_libelle_point(pm)); }

// "400 Hz", "30 kHz", "1.5 kHz".
std::string texte_frequence(int hz) {
    if (hz < 1000) return std::to_string(hz) + " Hz";
    char t[32];
    std::snprintf(t, sizeof t, "%g kHz", hz / 1000.0);
    return t;
}

// What tells apart the points of one row, never cut on the plot: the value
// and, where the operator chose it, the frequency.
std::string complement(const pt_mesure& pm) {
    if (pm.fonction == F_TEST_LIGNE) return {};
    std::string t = rapport_cinq_digits(pm.valeur);
    if (avec_frequence(pm.fonction)) t += " " + texte_frequence(pm.frequence);
    return t;
}

std::string texte_nombre(double v, int decimales) {
    char t[64];
    std::snprintf(t, sizeof t, "%.*f", decimales, v);
    return t;
}

// The uncertainty of a point on the plot: its bar, its mark, its tooltip line.
void incertitude_plot(const pt_mesure& pm, RtBande& b) {
    const incertitude_point* r = incertitude_du_point(&pm);
    if (!r || !r->evalue) return;
    const double u = incertitude_pourcentage(*r);
    if (std::isfinite(u)) b.incertitude = u;
    b.marque_alerte = r->verdict.low_tur;
    std::string d;
    if (r->budget) {
        char t[128];
        std::snprintf(t, sizeof t, T(msg_inc_u),
                      incertitude_texte_u(*r, incertitude_nom_unite(pm.fonction, pm.gamme)).c_str(),
                      incertitude_texte_k(*r).c_str());
        d = t;
        const double tur = r->budget->tur;
        const std::string tt = std::isfinite(tur) ? texte_nombre(tur, tur >= 100 ? 0 : 1) : "-";
        const std::string m = texte_nombre(r->minimum_tur, r->minimum_tur == std::floor(r->minimum_tur) ? 0 : 1);
        if (r->verdict.low_tur) std::snprintf(t, sizeof t, T(msg_inc_graphe_tur), tt.c_str(), m.c_str());
        else std::snprintf(t, sizeof t, T(msg_inc_tur), tt.c_str());
        d += std::string("   ") + t;
    } else {
        d = T(msg_inc_sans_u);
    }
    b.detail = d + "   " + incertitude_texte_zone(r->verdict.zone);
}

// Signed, two decimals by truncation as in the measurement report; the
// integer part alone past 10000 % (an overload's stand-in value).
std::string texte_pourcentage(float p) {
    const std::string t = std::fabs(p) < 10000.0f ? deux_chiffres_apres_virgule(texte_f(p)) : cinq_digits(texte_f(p));
    return p > 0 ? "+" + t : t;
}

struct Point {
    RtBande bande;
    double gravite;  // within one state, the larger the worse
};

Point point_plot(const pt_mesure& pm, int seuil) {
    Point r;
    RtBande& b = r.bande;
    b.libelle = libelle(pm);
    b.complement = complement(pm);
    incertitude_plot(pm, b);
    const bool tolere = pm.mesure >= pm.limite_min && pm.mesure <= pm.limite_max;
    if (pm.fonction == F_TEST_LIGNE || pm.fonction == F_CYCLE_P || pm.fonction == F_CYCLE_M) {
        const bool reussi = pm.fonction == F_TEST_LIGNE ? pm.mesure == 1.0f : tolere;
        b.genre = RT_BANDE_MARQUE;
        b.etat = reussi ? RT_BANDE_VERT : RT_BANDE_ROUGE;
        b.texte = pm.fonction == F_TEST_LIGNE ? T(reussi ? msg_testline_ok : msg_testline_pb)
                                              : rapport_cinq_digits(pm.mesure);
        r.gravite = reussi ? -1.0 : std::numeric_limits<double>::infinity();
        return r;
    }
    // The measurement report's figure, in single precision as it is printed.
    const float ecart = pm.mesure - pm.valeur;
    const float demi = (pm.limite_max - pm.limite_min) / 2;
    const float pourcent = 100 * ecart / demi;
    if (demi == 0 || !std::isfinite(pourcent)) {
        // No tolerance to measure against (or no number read): on the
        // nominal line when the reading is exactly within the limits, else
        // off the axis on the side it went.
        b.texte = "-----";
        if (tolere) {
            b.position = 0.0;
            b.etat = RT_BANDE_VERT;
            r.gravite = 0.0;
        } else {
            b.position = std::isnan(ecart) ? std::numeric_limits<double>::quiet_NaN()
                                           : std::copysign(std::numeric_limits<double>::infinity(), ecart);
            b.etat = RT_BANDE_ROUGE;
            r.gravite = std::numeric_limits<double>::infinity();
        }
        return r;
    }
    b.position = pourcent;
    b.texte = texte_pourcentage(pourcent);
    // Outside the tolerance by the limits as saved; a band as wide as the
    // tolerance leaves nothing yellow.
    if (!tolere) b.etat = RT_BANDE_ROUGE;
    else if (seuil >= 100 || std::fabs(pourcent) <= static_cast<float>(seuil)) b.etat = RT_BANDE_VERT;
    else b.etat = RT_BANDE_JAUNE;
    r.gravite = std::fabs(pourcent);
    return r;
}

}  // namespace

void constat_graphe_remplir() {
    const int p = tab_fenetre[P_CONSTAT];
    std::vector<Point> points;
    for (const pt_mesure* pm = liste_courante; pm; pm = pm->suivant)
        if (pm->mesuree == 1) points.push_back(point_plot(*pm, calib_seuil));
    // Worst first: red, yellow, green, and the farthest out first in each;
    // equals keep the list order.
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) {
        if (a.bande.etat != b.bande.etat) return a.bande.etat > b.bande.etat;
        return a.gravite > b.gravite;
    });
    std::vector<RtBande> bandes;
    bandes.reserve(points.size());
    for (const Point& pt : points) bandes.push_back(pt.bande);

    // The plot takes the height the layout gave the panel.
    int hauteur = 0;
    if (GetPanelAttribute(p, ATTR_HEIGHT, &hauteur) == 0 && hauteur > 4 * kMarge) {
        SetCtrlAttribute(p, P_CONSTAT_GRAPHE, ATTR_TOP, kMarge);
        SetCtrlAttribute(p, P_CONSTAT_GRAPHE, ATTR_HEIGHT, hauteur - 2 * kMarge);
    }
    rt_bandes_definir(p, P_CONSTAT_GRAPHE, calib_seuil, bandes);

    // The legend says what the bars and the marks are, and the run's rule.
    RtBandesLegende legende;
    const incertitude_procedure& run = incertitude_procedure_courante();
    bool barres = false, alertes = false;
    for (const RtBande& b : bandes) {
        barres = barres || b.incertitude > 0;
        alertes = alertes || b.marque_alerte;
    }
    // "U (k = 2)" unless a point's few readings gave it Student's k (its tooltip says which).
    bool student = false;
    for (const pt_mesure* pm = liste_courante; pm; pm = pm->suivant)
        if (const incertitude_point* r = pm->mesuree == 1 ? incertitude_du_point(pm) : nullptr; r && r->budget)
            student = student || r->budget->coverage != unc::coverage_k;
    if (barres) legende.barre = T(student ? msg_inc_graphe_barre_k : msg_inc_graphe_barre);
    if (alertes) {
        const double m = run.reglages.minimum_tur;
        char t[128];
        std::snprintf(t, sizeof t, T(msg_inc_graphe_alerte),
                      texte_nombre(m, m == std::floor(m) ? 0 : 1).c_str());
        legende.alerte = t;
    }
    if (run.active) {
        char t[256];
        std::snprintf(t, sizeof t, T(msg_inc_graphe_regle), incertitude_texte_regle(run.reglages.rule));
        legende.fin = t;
    }
    rt_bandes_legende(p, P_CONSTAT_GRAPHE, legende);
}

int cf_constat_graphe(int, int, int event, void*, int, int) {
    if (aide_clic_droit(event, 112)) return -1;
    return 0;
}
