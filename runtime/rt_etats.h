// The three states of a reading against its tolerance, drawn alike by the
// band plot (rt_bandes.h) and the drift plot (rt_derive.h): inside the
// threshold band, inside the tolerance only, outside it.
#pragma once

#include <QColor>

enum { RT_ETAT_VERT = 0, RT_ETAT_JAUNE = 1, RT_ETAT_ROUGE = 2 };

struct RtCouleursEtat {
    QColor pleine;  // the marker
    QColor texte;   // text on white
    QColor fond;    // the zone of the axis that leads to that state
};
// An unknown state is drawn red: it must not pass for a good one.
const RtCouleursEtat& rt_couleurs_etat(int etat);
