// Secondary frames: a frame taken has digits of their kind in every byte,
// a finite value whose scale is a power of ten of the digits sent, a display
// text that says the same, a 12-character unit whose prefix gave the factor;
// the temperature unit changes nothing but the unit of code 10.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz_verif.h"
#include "torv2/torv2.h"
#include "torv2/torv2_trames.h"

namespace {
double facteur(char c) {
    switch (c) {
        case 'n': return 1e-9;
        case 'u': return 1e-6;
        case 'm': return 1e-3;
        case 'k': return 1e3;
        case 'M': return 1e6;
        default: return 1.0;
    }
}

bool egaux(const torv2_trame_secondaire& a, const torv2_trame_secondaire& b) {
    return a.err == b.err && a.depassement == b.depassement && a.configuration == b.configuration &&
           a.gamme == b.gamme && std::strcmp(a.affichage, b.affichage) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* o = reinterpret_cast<const char*>(data);
    const torv2_trame_secondaire t = torv2_analyse_secondaire(o, size, 0);
    const torv2_trame_secondaire f = torv2_analyse_secondaire(o, size, 1);
    QX_FUZZ_VERIF(t.err == 0 || t.err == TORV2_ERR_TRAME);
    QX_FUZZ_VERIF(egaux(t, f));
    if (t.err) {
        QX_FUZZ_VERIF(t.valeur == 0.0f && t.affichage[0] == '\0' && t.unite[0] == '\0');
    } else {
        QX_FUZZ_VERIF(size == 11 && o[10] == '\r');
        long chiffres = 0;
        for (int i = 4; i >= 0; --i) {
            QX_FUZZ_VERIF(o[i] >= '0' && o[i] <= '9');
            chiffres = chiffres * 10 + (o[i] - '0');
        }
        for (int i = 5; i < 10; ++i) QX_FUZZ_VERIF(o[i] >= '0' && o[i] <= '?');
        QX_FUZZ_VERIF(t.configuration == 16 * (o[9] - '0') + (o[8] - '0'));
        QX_FUZZ_VERIF(t.depassement == (o[6] > '7' ? 1 : 0));
        QX_FUZZ_VERIF(std::strlen(t.unite) == 12);
        if (t.depassement) {
            QX_FUZZ_VERIF(t.valeur == 0.0f && std::strcmp(t.unite, "OVERFLOW    ") == 0);
        } else {
            QX_FUZZ_VERIF(std::isfinite(t.valeur));
            if (t.configuration != 10) QX_FUZZ_VERIF(std::strcmp(t.unite, f.unite) == 0);
            QX_FUZZ_VERIF(t.coef == static_cast<float>(facteur(t.unite[0])));
            // The display: 6 decimals, blanks before up to 7 characters, the scaled digits.
            const size_t n = std::strlen(t.affichage);
            QX_FUZZ_VERIF(n >= 8 && t.affichage[n - 7] == '.');
            const char* debut = t.affichage;
            while (*debut == ' ') ++debut;
            double affiche = 0.0;
            const auto r = std::from_chars(debut, t.affichage + n, affiche);
            QX_FUZZ_VERIF(r.ec == std::errc() && r.ptr == t.affichage + n);
            double envoye = static_cast<double>(chiffres);
            if (o[5] > '7') envoye = -envoye;
            if ((o[6] - '0') & 1) envoye *= 0.1;
            if (chiffres == 0) {
                QX_FUZZ_VERIF(affiche == 0.0 && !std::signbit(affiche) && t.valeur == 0.0f);
            } else {
                bool puissance = false;
                for (double s : {10.0, 1.0, 0.1, 0.01, 0.001})
                    puissance = puissance || std::fabs(affiche - envoye * s) <= 5.1e-7;
                QX_FUZZ_VERIF(puissance);
                QX_FUZZ_VERIF(std::fabs(t.valeur - affiche * t.coef) <=
                              1e-6 * std::fabs(affiche * t.coef) + 1e-6 * t.coef);
            }
        }
    }
    // The storing caller, with the meter's temperature unit as it stands.
    torv2_degre = 0;
    torv2_dmeasure = -7.0f;
    torv2_coef = -3.0f;
    std::strcpy(torv2_smeasure, "avant");
    std::strcpy(torv2_unit, "avant");
    QX_FUZZ_VERIF(torv2_prend_secondaire(o, size) == t.err);
    if (t.err) {
        QX_FUZZ_VERIF(torv2_dmeasure == -7.0f && torv2_coef == -3.0f);
        QX_FUZZ_VERIF(std::strcmp(torv2_smeasure, "avant") == 0 && std::strcmp(torv2_unit, "avant") == 0);
    } else {
        QX_FUZZ_VERIF(torv2_dmeasure == t.valeur && std::strcmp(torv2_unit, t.unite) == 0);
        QX_FUZZ_VERIF(std::strcmp(torv2_smeasure, t.affichage) == 0);
        QX_FUZZ_VERIF(torv2_coef == (t.depassement ? -3.0f : t.coef));
    }
    return 0;
}
