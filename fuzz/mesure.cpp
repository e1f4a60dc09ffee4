// Measurement frames: a reading taken is finite, of the display's fixed
// decimal form, worth exactly its digits times the prefix factor, and shown
// as it came; a refused frame yields nothing and changes no global.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz_verif.h"
#include "torv2/torv2.h"
#include "torv2/torv2_trames.h"

namespace {
// The display's number by another road than the decoder's: sign in byte 0,
// then in bytes 1 to 6 blanks, a run of digits with at most one point, blanks.
bool forme_fixe(const char* o, double* valeur) {
    if (o[0] != ' ' && o[0] != '-' && o[0] != '+') return false;
    int etat = 0;  // 0 blanks before, 1 in the number, 2 blanks after
    long long mantisse = 0;
    int chiffres = 0, decimales = 0, points = 0;
    for (int i = 1; i < 7; ++i) {
        const char c = o[i];
        if (c == ' ') {
            if (etat == 1) etat = 2;
            continue;
        }
        if (etat == 2) return false;
        etat = 1;
        if (c == '.') {
            if (++points > 1) return false;
        } else if (c >= '0' && c <= '9') {
            mantisse = mantisse * 10 + (c - '0');
            ++chiffres;
            if (points) ++decimales;
        } else {
            return false;
        }
    }
    if (chiffres == 0) return false;
    static const double puissances[] = {1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6};
    double v = static_cast<double>(mantisse) / puissances[decimales];
    if (o[0] == '-') v = -v;
    *valeur = v == 0.0 ? 0.0 : v;
    return true;
}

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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* o = reinterpret_cast<const char*>(data);
    const torv2_trame_mesure t = torv2_analyse_mesure(o, size);
    QX_FUZZ_VERIF(t.err == 0 || t.err == TORV2_ERR_TRAME);
    if (t.err) {
        QX_FUZZ_VERIF(t.valeur == 0.0f && t.coef == 0.0f && t.depassement == 0);
        QX_FUZZ_VERIF(t.affichage[0] == '\0' && t.unite[0] == '\0');
    } else {
        QX_FUZZ_VERIF(size == 16 && o[15] == '\r');
        const bool depassement = o[5] == 'X' || (o[5] == '.' && o[4] == 'X');
        QX_FUZZ_VERIF(t.depassement == (depassement ? 1 : 0));
        if (depassement) {
            QX_FUZZ_VERIF(t.valeur == 0.0f && std::strcmp(t.affichage, " ") == 0);
            QX_FUZZ_VERIF(std::strcmp(t.unite, "OVERFLOW    ") == 0);
        } else {
            double nombre = 0.0;
            QX_FUZZ_VERIF(forme_fixe(o, &nombre));
            QX_FUZZ_VERIF(std::isfinite(t.valeur));
            QX_FUZZ_VERIF(t.coef == static_cast<float>(facteur(o[7])));
            QX_FUZZ_VERIF(t.valeur == static_cast<float>(nombre * facteur(o[7])));
            QX_FUZZ_VERIF(!(t.valeur == 0.0f && std::signbit(t.valeur)));
            QX_FUZZ_VERIF(std::strlen(t.affichage) == 7 && std::memcmp(t.affichage, o, 7) == 0);
            QX_FUZZ_VERIF(std::strlen(t.unite) == 8 && std::memcmp(t.unite, o + 7, 8) == 0);
            for (int i = 7; i < 15; ++i) QX_FUZZ_VERIF(o[i] >= 0x20 && o[i] <= 0x7E);
        }
    }
    // Whatever is refused by the decoder is refused by the fixed form too,
    // except for the unit and the frame's length and end.
    if (t.err && size == 16 && o[15] == '\r' && !(o[5] == 'X' || (o[5] == '.' && o[4] == 'X'))) {
        double nombre = 0.0;
        bool unite_lisible = true;
        for (int i = 7; i < 15; ++i) unite_lisible = unite_lisible && o[i] >= 0x20 && o[i] <= 0x7E;
        QX_FUZZ_VERIF(!(forme_fixe(o, &nombre) && unite_lisible));
    }

    // The storing caller: everything or nothing.
    torv2_dmeasure = -7.0f;
    torv2_coef = -3.0f;
    std::strcpy(torv2_smeasure, "avant");
    std::strcpy(torv2_unit, "avant");
    QX_FUZZ_VERIF(torv2_prend_mesure(o, size) == t.err);
    if (t.err) {
        QX_FUZZ_VERIF(torv2_dmeasure == -7.0f && torv2_coef == -3.0f);
        QX_FUZZ_VERIF(std::strcmp(torv2_smeasure, "avant") == 0 && std::strcmp(torv2_unit, "avant") == 0);
    } else {
        QX_FUZZ_VERIF(torv2_dmeasure == t.valeur);
        QX_FUZZ_VERIF(torv2_coef == (t.depassement ? -3.0f : t.coef));
        QX_FUZZ_VERIF(std::strcmp(torv2_smeasure, t.affichage) == 0);
        QX_FUZZ_VERIF(std::strcmp(torv2_unit, t.unite) == 0);
    }
    return 0;
}
