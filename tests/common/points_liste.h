// A measurement point list made by a test: the chain of points, in order.
#pragma once

#include "calib/liste.h"

#include <vector>

struct PointListe {
    int fonction, gamme;
    float valeur;
    int frequence;
};

// A new chain of these points (released by verif_liste_liberer); with
// `lignes`, each point's display line as the editor makes it.
template <typename Point>
pt_mesure* chaine_de_points(const std::vector<Point>& points, bool lignes) {
    pt_mesure* tete = nullptr;
    pt_mesure** suite = &tete;
    for (const Point& p : points) {
        auto* m = new pt_mesure{};
        m->fonction = p.fonction;
        m->gamme = p.gamme;
        m->valeur = p.valeur;
        m->frequence = p.frequence;
        if (lignes) creer_chaine(m);
        *suite = m;
        suite = &m->suivant;
    }
    return tete;
}
