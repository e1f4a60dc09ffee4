// Readings: requests, measurement frames, secondary frames and the
// continuous mode.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "runtime/rt_serial.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "torv2.h"

float torv2_dmeasure = 0.0f;
char torv2_smeasure[20] = "";
char torv2_unit[20] = "";
float torv2_coef = 1.0f;

namespace {
constexpr double kDelaiLecture = 1.0;
constexpr double kDelaiContinu = 40000.0;
constexpr double kScrutation = 0.1;  // how often the continuous wait looks at the keyboard
constexpr int kEsc = 27;
constexpr const char* kDepassement = "OVERFLOW    ";

double facteur_prefixe(char c) {
    switch (c) {
        case 'n': return 1e-9;
        case 'u': return 1e-6;
        case 'm': return 1e-3;
        case 'k': return 1e3;
        case 'M': return 1e6;
        default: return 1.0;
    }
}

void depassement() {
    torv2_dmeasure = 0.0f;
    CopyString(torv2_smeasure, " ");
    CopyString(torv2_unit, kDepassement);
}

// The meter always writes a decimal point: parse without the C locale, which
// the interface may have set to a decimal comma.
// The displayed number; false when the text is not a number (blanks around
// it allowed), so that a damaged frame is never taken for a reading of zero.
bool lire_nombre(const std::string& texte, double* valeur) {
    size_t i = texte.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    if (texte[i] == '+') ++i;
    double v = 0.0;
    const char* fin = texte.data() + texte.size();
    const auto r = std::from_chars(texte.data() + i, fin, v);
    if (r.ec != std::errc()) return false;
    for (const char* p = r.ptr; p < fin; ++p)
        if (*p != ' ') return false;
    *valeur = v == 0.0 ? 0.0 : v;  // no minus zero
    return true;
}

// ---------------------------------------------------------------- secondary frames
constexpr double X = 0.0;  // no scale given for this range
struct EchelleSecondaire {
    int k_min, k_max;
    double s[8];  // by range digit R
};
const EchelleSecondaire kEchelles[] = {
    {10, 10, {X, 0.1, X, X, X, X, X, X}},
    {11, 11, {0.1, X, X, 0.1, X, X, X, X}},
    {13, 13, {0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001}},
    {14, 14, {0.1, 0.001, 0.01, 0.1, 0.001, 0.01, X, X}},
    {15, 15, {0.01, 0.1, 0.001, 0.01, 0.1, 1, 0.01, X}},
    {16, 22, {0.1, 0.001, 0.01, 0.1, 1, 0.01, X, X}},
    {24, 25, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}},
    {26, 26, {0.001, 0.01, 0.1, 1, 10, X, X, X}},
    {41, 41, {0.001, 0.01, 0.1, 0.001, 0.01, 0.1, X, X}},
    {42, 43, {0.1, 0.001, 0.01, X, X, X, X, X}},
    {44, 45, {0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01}},
};

// A range without a scale keeps the value as the meter sent it.
double echelle(int k, int r) {
    if (r < 0 || r > 7) return 1.0;
    for (const auto& e : kEchelles)
        if (k >= e.k_min && k <= e.k_max) return e.s[r] == X ? 1.0 : e.s[r];
    return 1.0;
}

// Unit texts are 12 characters, prefix character first.
std::string unite12(const std::string& texte) {
    std::string s = texte;
    s.resize(12, ' ');
    return s;
}

// A code without a unit gets a blank one (factor 1), never the unit of an
// earlier reading.
std::string unite(int k, int r, int d) {
    switch (k) {
        case 10: return unite12(torv2_degre == 0 ? " C" : " F");
        case 11: return unite12(" OHM");
        case 13: return unite12(" VD");
        case 14: return unite12(r >= 4 && r <= 5 ? "MOHM" : r >= 1 && r <= 3 ? "kOHM" : r == 0 ? " OHM" : "");
        case 15: return unite12(r <= 1 ? "nF" : r <= 5 ? "uF" : r == 6 ? "mF" : "");
        case 16:
        case 20:
        case 22: {
            const std::string genre = k == 16 ? "DC" : k == 20 ? "AC" : "AC+DC";
            if (d < 7) return unite12((r == 0 ? "mV" : " V") + genre);
            return unite12((r == 0 ? "uA" : r == 5 ? " A" : "mA") + genre);
        }
        case 24: return unite12(" dB");
        case 25: return unite12(" VACTL");
        case 26: return unite12(" VA");
        case 41: return unite12(r >= 3 ? "kHZ" : " HZ");
        case 42: return unite12(r == 0 ? "ms+" : " s+");
        case 43: return unite12(r == 0 ? "ms-" : " s-");
        case 44: return unite12(" %+");
        case 45: return unite12(" %-");
        default: return unite12("");
    }
}

void decode_secondaire(const char* t) {
    if (t[6] > '7') {
        depassement();
        return;
    }
    double valeur = 0.0;
    for (int i = 4; i >= 0; --i) valeur = valeur * 10.0 + (t[i] - '0');
    int r = t[5] - '0';
    if (t[5] > '7') {
        valeur = -valeur;
        r = t[5] - 8 - '0';
    }
    if (static_cast<unsigned char>(t[6]) & 1) valeur *= 0.1;
    const int k = 16 * (t[9] - '0') + (t[8] - '0');
    valeur *= echelle(k, r);
    if (valeur == 0.0) valeur = 0.0;

    CopyString(torv2_unit, unite(k, r, t[7] - '0').c_str());
    char texte[32];
    const auto fin = std::to_chars(texte, texte + sizeof texte - 1, valeur,
                                   std::chars_format::fixed, 6);
    std::string s(texte, fin.ptr);
    if (s.size() < 7) s.insert(0, 7 - s.size(), ' ');
    CopyString(torv2_smeasure, s.c_str());
    const double facteur = facteur_prefixe(torv2_unit[0]);
    torv2_coef = static_cast<float>(facteur);
    torv2_dmeasure = static_cast<float>(valeur * facteur);
}

int lecture_secondaire(int type) {
    torv2_delai(kDelaiLecture);
    const char commande[4] = {'3', '8', static_cast<char>('0' + type), '\r'};
    if (torv2_write_data(commande, 4)) return torv2_err;
    char trame[12] = {};
    if (ComRd(torv2_port, trame, 11) != 11) {
        torv2_err = 240;
        return torv2_err;
    }
    if (torv2_verify(trame, 11)) return torv2_err;
    decode_secondaire(trame);
    return torv2_err;
}

// One request and its frame under the three-attempt scheme; a frame that
// cannot be decoded counts as no answer.
int lecture_trame(const char* commande) {
    return torv2_essais(
        [&]() {
            if (torv2_write_data(commande, 3)) return torv2_err;
            return torv2_decode() == 0 ? 0 : 240;
        },
        TORV2_POPUP_FRANCAIS);
}
}  // namespace

int torv2_decode(void) {
    if (torv2_device_closed()) return torv2_err;
    torv2_smeasure[0] = '\0';
    torv2_err = 0;
    char trame[17] = {};
    if (ComRd(torv2_port, trame, 16) != 16) {
        torv2_err = 240;
        return torv2_err;
    }
    if (torv2_verify(trame, 16)) return torv2_err;

    if (trame[5] == 'X' || (trame[5] == '.' && trame[4] == 'X')) {
        depassement();
        return torv2_err;
    }
    // Byte 1 is the sign position when the sign stands apart from the digits.
    const std::string nombre = trame[1] == ' ' ? std::string(1, trame[0]) + std::string(trame + 2, 5)
                                               : std::string(trame, 7);
    double valeur = 0.0;
    if (!lire_nombre(nombre, &valeur)) {
        torv2_err = 303;
        return torv2_err;
    }
    std::memcpy(torv2_smeasure, trame, 7);
    torv2_smeasure[7] = '\0';
    const double facteur = facteur_prefixe(trame[7]);
    torv2_coef = static_cast<float>(facteur);
    torv2_dmeasure = static_cast<float>(valeur * facteur);
    std::memcpy(torv2_unit, trame + 7, 8);
    torv2_unit[8] = '\0';
    return torv2_err;
}

int torv2_data(int type) {
    if (torv2_device_closed()) return torv2_err;
    if (torv2_invalid_integer_range(type, 0, 5, -1)) return torv2_err;
    switch (type) {
        case 0:
        case 1:
        case 2: return lecture_secondaire(type);
        case 3:
            torv2_delai(kDelaiLecture);
            torv2_err = 0;
            return lecture_trame("30\r");
        case 4:
            if (torv2_status()) return torv2_err;
            torv2_delai(kDelaiContinu);
            lecture_trame("31\r");
            // Back to the ordinary time-out whatever the outcome, so that no
            // later read inherits the long wait.
            torv2_delai(kDelaiLecture);
            return torv2_err;
        default:
            if (torv2_status()) return torv2_err;
            torv2_delai(kDelaiContinu);
            return torv2_write_data("33\r", 3);
    }
}

int torv2_repet(void) {
    if (torv2_device_closed()) return torv2_err;
    const double fin = Timer() + torv2_delai_courant();
    for (;;) {
        const int en_attente = GetInQLen(torv2_port);
        if (en_attente != 0) break;  // bytes waiting, or a port error the read will report
        if (torv2_touche_echap && torv2_touche_echap()) {
            ComWrtByte(torv2_port, kEsc);
            torv2_delai(kDelaiLecture);
            torv2_err = 0;
            return torv2_err;
        }
        const double reste = fin - Timer();
        if (reste <= 0) break;
        if (rt_com_wait_input(torv2_port, std::min(reste, kScrutation)) < 0) break;
    }
    return torv2_decode();
}
