// Answer frames of the meter, decoded from their bytes alone.
#include "torv2_trames.h"

#include <charconv>
#include <cstring>
#include <string>

#include "torv2.h"

namespace {
// Checks and decodes the meter's answer frames, and codes a word for sending, from bytes alone: no
// port, no global. The torv2_analyse functions test length, final carriage return and characters,
// and return a result with err set when one of these is wrong. Measurement frames bring number and
// unit as text; secondary frames bring digits and codes, from which a scale table and a unit
// choice rebuild both. Four-bit values travel as the characters '0' to '?'.
constexpr char kFin = '\r';
constexpr const char* kDepassement = "OVERFLOW    ";

bool chiffre(char c) { return c >= '0' && c <= '9'; }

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

// Bounded copy into a fixed field, always terminated.
template <size_t N>
void copie(char (&cible)[N], const char* source, size_t n) {
    const size_t k = n < N - 1 ? n : N - 1;
    std::memcpy(cible, source, k);
    cible[k] = '\0';
}

// ---------------------------------------------------------------- secondary frames
constexpr double X = 0.0;  // no scale given for this range
// k_min and k_max are both included. The range digit is masked to 0 to 7 before it gets here, so
// it fits s.
struct EchelleSecondaire {
    int k_min, k_max;
    double s[8];  // by range digit R
};
// The code ranges do not overlap, so the order of rows is free. Code 16 with range 3 gives 0.1;
// code 12 has no row and gives 1.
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
std::string unite(int k, int r, int d, int degre) {
    // The first character must stay a prefix or a blank, because torv2_analyse_secondaire takes
    // the factor from it: "kOHM" gives 1000, " OHM" gives 1.
    switch (k) {
        case 10: return unite12(degre == 0 ? " C" : " F");
        case 11: return unite12(" OHM");
        case 13: return unite12(" VD");
        case 14: return unite12(r >= 4 && r <= 5 ? "MOHM" : r >= 1 && r <= 3 ? "kOHM" : r == 0 ? " OHM" : "");
        case 15: return unite12(r <= 1 ? "nF" : r <= 5 ? "uF" : r == 6 ? "mF" : "");
        case 16:
        case 20:
        case 22: {
            const std::string genre = k == 16 ? "DC" : k == 20 ? "AC" : "AC+DC";
            // Below 7 the unit is a voltage, from 7 on a current: code 20 with range 0 gives
            // "mVAC" when d is 2 and "uAAC" when it is 7.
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
}  // namespace

// The sixteen characters from '0' to '?' follow one another in ASCII, so ':' is 10 and '?' is 15.
int torv2_valeur_quartet(char c) { return (c >= '0' && c <= '?') ? c - '0' : -1; }

bool torv2_nombre_affiche(const char* sept, double* valeur) {
    // Byte 1 is the sign position when the sign stands apart from the digits.
    const char signe = sept[0];
    if (signe != ' ' && signe != '-' && signe != '+') return false;
    // "- 12.50" leaves "12.50" and gives -12.5; "-012.34" leaves "012.34". Blanks around the
    // digits are cut next, a blank between them is refused.
    const std::string corps = sept[1] == ' ' ? std::string(sept + 2, 5) : std::string(sept + 1, 6);

    const size_t debut = corps.find_first_not_of(' ');
    if (debut == std::string::npos) return false;
    const size_t fin = corps.find_last_not_of(' ') + 1;
    int chiffres = 0;
    int points = 0;
    for (size_t i = debut; i < fin; ++i) {
        if (chiffre(corps[i]))
            ++chiffres;
        else if (corps[i] == '.')
            ++points;
        else
            return false;
    }
    if (chiffres == 0 || points > 1) return false;

    double v = 0.0;
    // std::from_chars ignores the locale, so the point is the decimal separator everywhere; it
    // skips no leading blank, hence debut.
    const auto r = std::from_chars(corps.data() + debut, corps.data() + fin, v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != corps.data() + fin) return false;
    if (signe == '-') v = -v;
    *valeur = v == 0.0 ? 0.0 : v;  // no minus zero
    return true;
}

torv2_trame_mesure torv2_analyse_mesure(const char* octets, size_t n) {
    torv2_trame_mesure refus;
    refus.err = TORV2_ERR_TRAME;
    if (octets == nullptr || n != 16 || octets[15] != kFin) return refus;

    torv2_trame_mesure t;
    // Overflow is tested before the number, whose check would refuse the 'X'.
    if (octets[5] == 'X' || (octets[5] == '.' && octets[4] == 'X')) {
        t.depassement = 1;
        copie(t.affichage, " ", 1);
        copie(t.unite, kDepassement, 12);
        return t;
    }
    double nombre = 0.0;
    if (!torv2_nombre_affiche(octets, &nombre)) return refus;
    // The unit is shown as it came: printable characters only.
    for (int i = 7; i < 15; ++i)
        if (octets[i] < 0x20 || octets[i] > 0x7E) return refus;

    // Seven characters of number are followed by eight of unit, the first being the prefix: "
    // 012.34" with 'm' gives 0.01234 and coef 0.001, while affichage keeps the characters as sent.
    const double facteur = facteur_prefixe(octets[7]);
    t.valeur = static_cast<float>(nombre * facteur);
    t.coef = static_cast<float>(facteur);
    copie(t.affichage, octets, 7);
    copie(t.unite, octets + 7, 8);
    return t;
}

// Bytes 0 to 4 hold the digits, 5 the range and sign, 6 the flags, 7 the choice between voltage
// and current, 8 and 9 the configuration, 10 the carriage return.
torv2_trame_secondaire torv2_analyse_secondaire(const char* octets, size_t n, int degre) {
    torv2_trame_secondaire refus;
    refus.err = TORV2_ERR_TRAME;
    if (octets == nullptr || n != 11 || octets[10] != kFin) return refus;
    for (int i = 0; i < 5; ++i)
        if (!chiffre(octets[i])) return refus;
    for (int i = 5; i < 10; ++i)
        if (torv2_valeur_quartet(octets[i]) < 0) return refus;

    torv2_trame_secondaire t;
    // Low half first: '0' in byte 8 and '1' in byte 9 make 16.
    t.configuration = 16 * torv2_valeur_quartet(octets[9]) + torv2_valeur_quartet(octets[8]);
    const int octet_gamme = torv2_valeur_quartet(octets[5]);
    t.gamme = octet_gamme & 7;
    if (octets[6] > '7') {
        t.depassement = 1;
        copie(t.affichage, " ", 1);
        copie(t.unite, kDepassement, 12);
        return t;
    }
    double valeur = 0.0;
    // The digits come lowest first: "54321" is 12345. With configuration 16, range 0, byte 7 at
    // '0' and no flag set, the scale 0.1 makes 1234.5, the unit is "mVDC" and t.valeur becomes
    // 1.2345.
    for (int i = 4; i >= 0; --i) valeur = valeur * 10.0 + (octets[i] - '0');
    if (octet_gamme > 7) valeur = -valeur;
    if (torv2_valeur_quartet(octets[6]) & 1) valeur *= 0.1;
    valeur *= echelle(t.configuration, t.gamme);
    // Minus zero compares equal to zero and is replaced, or the text would show a sign.
    if (valeur == 0.0) valeur = 0.0;

    const std::string u = unite(t.configuration, t.gamme, torv2_valeur_quartet(octets[7]), degre);
    copie(t.unite, u.data(), u.size());
    char texte[32];
    const auto fin = std::to_chars(texte, texte + sizeof texte, valeur, std::chars_format::fixed, 6);
    std::string s(texte, fin.ptr);
    if (s.size() < 7) s.insert(0, 7 - s.size(), ' ');
    copie(t.affichage, s.data(), s.size());
    const double facteur = facteur_prefixe(t.unite[0]);
    t.coef = static_cast<float>(facteur);
    t.valeur = static_cast<float>(valeur * facteur);
    return t;
}

// The length decides the kind: 11 bytes or 15, the carriage return last in both. The long one adds
// four decimal digits.
torv2_trame_status torv2_analyse_status(const char* octets, size_t n) {
    torv2_trame_status refus;
    refus.err = TORV2_ERR_TRAME;
    if (octets == nullptr) return refus;
    const bool court = n == 11 && octets[10] == kFin;
    const bool long_ = n == 15 && octets[14] == kFin;
    if (!court && !long_) return refus;
    int q[10];
    for (int i = 0; i < 10; ++i)
        if ((q[i] = torv2_valeur_quartet(octets[i])) < 0) return refus;
    if (long_)
        for (int i = 10; i < 14; ++i)
            if (!chiffre(octets[i])) return refus;

    torv2_trame_status t;
    t.modele = q[0];
    t.commut = q[1];
    t.ctrl_config = 16 * q[2] + q[3];
    // For these positions 16 is taken off: '1' and '2' make 18, kept as 2.
    if (t.commut >= 8 && t.commut <= 13) t.ctrl_config -= 16;
    t.keyboard = q[4];
    t.range = q[5];
    // Four flags per character, lowest bit first: flag 6 is bit 2 of q[7].
    for (int b = 0; b < 16; ++b) t.drapeaux[b] = (q[6 + b / 4] >> (b % 4)) & 1;
    if (court) {
        t.version = 1;
    } else {
        t.version = 0;
        t.sbat = 1000 * (octets[10] - '0') + 100 * (octets[11] - '0') + 10 * (octets[12] - '0') +
                 (octets[13] - '0');
    }
    return t;
}

// "00:?" and a carriage return give the word "00AF".
torv2_trame_mot torv2_analyse_mot(const char* octets, size_t n) {
    torv2_trame_mot refus;
    refus.err = TORV2_ERR_TRAME;
    if (octets == nullptr || n != 5 || octets[4] != kFin) return refus;
    torv2_trame_mot t;
    for (int i = 0; i < 4; ++i) {
        const int v = torv2_valeur_quartet(octets[i]);
        if (v < 0) return refus;
        t.mot[i] = "0123456789ABCDEF"[v];
    }
    t.mot[4] = '\0';
    return t;
}

// Inverse of torv2_analyse_mot, for either letter case: 'c' or 'C' becomes '<'. The code is built
// aside, so nibbles is untouched on refusal, and a string that ends early is refused at its
// terminator.
bool torv2_code_mot(const char* quatre, char* nibbles) {
    char code[4];
    for (int i = 0; i < 4; ++i) {
        const char c = quatre[i];
        if (c >= '0' && c <= '9')
            code[i] = c;
        else if (c >= 'a' && c <= 'f')
            code[i] = static_cast<char>(':' + (c - 'a'));
        else if (c >= 'A' && c <= 'F')
            code[i] = static_cast<char>(':' + (c - 'A'));
        else
            return false;
    }
    std::memcpy(nibbles, code, 4);
    return true;
}
