// Adjustment points file: any bytes give at most 27 rows, those the C
// library's "%d %f" reads from a plain decimal text; the rows taken from a
// file are written as 27 lines "actif value" with six decimals, and read
// back as the same selection and the same values to six decimals; a file
// written from what was read back is written again byte for byte.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "calib/etalon.h"
#include "calib/table.h"
#include "fuzz_verif.h"

namespace {

struct ligne_connue {
    int actif;
    float etalon;
};
// Rows 0-26 as the program starts, put back before each input, so that the
// rows an input leaves alone are known.
struct etat_depart {
    ligne_connue lignes[NB_POINTS_AJUSTAGE];
    etat_depart() {
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) lignes[i] = {calib_etalon[i].actif, calib_etalon[i].etalon};
    }
};
const ligne_connue* etat_initial() {
    static const etat_depart e;
    return e.lignes;
}

void prendre(const std::vector<ligne_etalon>& lignes) {
    for (size_t i = 0; i < lignes.size(); ++i) {
        calib_etalon[i].actif = lignes[i].actif;
        calib_etalon[i].etalon = lignes[i].etalon;
    }
}

bool chiffres(const std::string& s, size_t debut, size_t fin) {
    if (debut >= fin) return false;
    for (size_t i = debut; i < fin; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// One line as written: an integer, a blank, a value with a point and six
// decimals (or a value that is not finite), a blank, the line end.
bool ligne_ecrite(const std::string& l) {
    if (l.size() < 4 || l.compare(l.size() - 2, 2, " \n") != 0) return false;
    const size_t blanc = l.find(' ');
    const size_t debut_entier = l[0] == '-' ? 1 : 0;
    if (!chiffres(l, debut_entier, blanc)) return false;
    std::string v = l.substr(blanc + 1, l.size() - 2 - blanc - 1);
    if (v == "nan" || v == "-nan" || v == "inf" || v == "-inf") return true;
    if (!v.empty() && v[0] == '-') v.erase(0, 1);
    const size_t point = v.find('.');
    return point != std::string::npos && chiffres(v, 0, point) && v.size() - point - 1 == 6 &&
           chiffres(v, point + 1, v.size());
}

// Text that the C library reads as the file's reader should: decimal
// numbers only (the reader takes no hexadecimal, and no inf or nan the way
// the C library's are spelt), integers within an int.
bool texte_decimal_simple(const std::string& t) {
    size_t chiffres_de_suite = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            if (++chiffres_de_suite > 9) return false;
            continue;
        }
        chiffres_de_suite = 0;
        if (!std::strchr("+-.eE \t\n\r\v\f", c) || c == '\0') return false;
    }
    return true;
}

std::vector<ligne_etalon> lecture_c(const std::string& t) {
    std::vector<ligne_etalon> lignes;
    const char* p = t.c_str();
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        ligne_etalon e;
        int lus = 0;
        if (std::sscanf(p, "%d %f%n", &e.actif, &e.etalon, &lus) != 2) break;
        lignes.push_back(e);
        p += lus;
    }
    return lignes;
}

bool meme_valeur_six_decimales(float ecrit, float relu) {
    if (std::isnan(ecrit)) return std::isnan(relu);
    if (std::isinf(ecrit)) return relu == ecrit;
    // Rounded to six decimals, then to the nearest single.
    const double ecart = std::fabs(static_cast<double>(relu) - static_cast<double>(ecrit));
    return ecart <= 5e-7 + std::fabs(static_cast<double>(ecrit)) * std::ldexp(1.0, -23);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texte(reinterpret_cast<const char*>(data), size);
    const std::vector<ligne_etalon> lues = calib_etalon_decoder(texte);
    QX_FUZZ_VERIF(lues.size() <= static_cast<size_t>(NB_POINTS_AJUSTAGE));
    if (texte_decimal_simple(texte)) {
        const std::vector<ligne_etalon> c = lecture_c(texte);
        QX_FUZZ_VERIF(c.size() == lues.size());
        for (size_t i = 0; i < c.size() && i < lues.size(); ++i) {
            QX_FUZZ_VERIF(c[i].actif == lues[i].actif);
            QX_FUZZ_VERIF(std::memcmp(&c[i].etalon, &lues[i].etalon, sizeof(float)) == 0);
        }
    }

    const ligne_connue* depart = etat_initial();
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        calib_etalon[i].actif = depart[i].actif;
        calib_etalon[i].etalon = depart[i].etalon;
    }
    prendre(lues);

    const std::string ecrit = calib_etalon_encoder();
    size_t debut = 0, n = 0;
    while (debut < ecrit.size()) {
        const size_t fin = ecrit.find('\n', debut);
        QX_FUZZ_VERIF(fin != std::string::npos);
        QX_FUZZ_VERIF(ligne_ecrite(ecrit.substr(debut, fin + 1 - debut)));
        debut = fin + 1;
        ++n;
    }
    QX_FUZZ_VERIF(n == static_cast<size_t>(NB_POINTS_AJUSTAGE));

    const std::vector<ligne_etalon> relues = calib_etalon_decoder(ecrit);
    QX_FUZZ_VERIF(relues.size() == static_cast<size_t>(NB_POINTS_AJUSTAGE));
    for (size_t i = 0; i < relues.size(); ++i) {
        QX_FUZZ_VERIF(relues[i].actif == calib_etalon[i].actif);
        QX_FUZZ_VERIF(meme_valeur_six_decimales(calib_etalon[i].etalon, relues[i].etalon));
        // The rows the input did not reach kept their values.
        if (i >= lues.size()) {
            QX_FUZZ_VERIF(calib_etalon[i].actif == depart[i].actif);
            QX_FUZZ_VERIF(calib_etalon[i].etalon == depart[i].etalon);
        }
    }

    // Read back once, the values are those of six decimals: writing them
    // and reading them again changes nothing more.
    prendre(relues);
    const std::string reecrit = calib_etalon_encoder();
    prendre(calib_etalon_decoder(reecrit));
    QX_FUZZ_VERIF(calib_etalon_encoder() == reecrit);
    return 0;
}
