#include "runtime/rt_etats.h"

const RtCouleursEtat& rt_couleurs_etat(int etat) {
    static const RtCouleursEtat vert{QColor(0x2e, 0xa0, 0x43), QColor(0x1b, 0x6e, 0x2c), QColor(0xe0, 0xf3, 0xde)};
    static const RtCouleursEtat jaune{QColor(0xf2, 0xc0, 0x00), QColor(0x8a, 0x62, 0x00), QColor(0xfc, 0xf3, 0xcf)};
    static const RtCouleursEtat rouge{QColor(0xd9, 0x23, 0x23), QColor(0xb0, 0x10, 0x10), QColor(0xfa, 0xdf, 0xdf)};
    if (etat == RT_ETAT_VERT) return vert;
    if (etat == RT_ETAT_JAUNE) return jaune;
    return rouge;
}
