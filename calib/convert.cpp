// Range coefficients: what each adjustment row sets on the meter, the window
// its reading must fall in, and how its reading becomes coefficient words.
#include "calib/convert.h"

#include "calib/calib.h"
#include "calib/liaison.h"
#include "calib/releve.h"
#include "calib/rms.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/messages.h"
#include "torv2/torv2.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kZero = "0000";

void mot_vide(char* mot) {
    if (mot) mot[0] = '\0';
}

// Leading blanks, a sign, and the blank the meter leaves between its sign
// position and the digits.
const char* apres_signe(const char* p, bool* negatif) {
    while (*p == ' ' || *p == '\t') ++p;
    *negatif = false;
    if (*p == '+' || *p == '-') {
        *negatif = *p == '-';
        ++p;
        while (*p == ' ') ++p;
    }
    return p;
}

// A signed integer, scanning up to the first non-digit.
bool lire_entier(const char* texte, long long* n) {
    bool negatif = false;
    const char* p = apres_signe(texte, &negatif);
    const char* fin = p;
    while (*fin >= '0' && *fin <= '9') ++fin;
    if (fin == p) return false;
    long long v = 0;
    if (std::from_chars(p, fin, v).ec != std::errc()) return false;  // too many digits
    *n = negatif ? -v : v;
    return true;
}

std::string sans_point(const char* texte) {
    std::string s(texte ? texte : "");
    const size_t i = s.find('.');
    if (i != std::string::npos) s.erase(i, 1);
    return s;
}

// Integer part and decimals of a value written in fixed notation.
struct fixe {
    std::string entier;     // with its sign
    std::string decimales;
};
// Rounded as printf rounds, but always with a decimal point, whatever the
// locale the interface runs in.
bool ecrire_fixe(double v, int decimales, fixe* f) {
    if (!std::isfinite(v)) return false;
    char t[80];
    const auto r = std::to_chars(t, t + sizeof t - 1, v, std::chars_format::fixed, decimales);
    if (r.ec != std::errc()) return false;
    *r.ptr = '\0';
    // The point is looked for within the first ten characters only.
    const size_t n = static_cast<size_t>(r.ptr - t);
    const char* point = static_cast<const char*>(std::memchr(t, '.', n < 10 ? n : 10));
    if (!point) return false;
    f->entier.assign(t, static_cast<size_t>(point - t));
    f->decimales.assign(point + 1);
    return static_cast<int>(f->decimales.size()) == decimales;
}

}  // namespace

// ---------------------------------------------------------------- conversions

int mot_signe(long long valeur, char* mot) {
    const long long m = valeur < 0 ? -valeur : valeur;
    if (m > 7999) {
        mot_vide(mot);
        return -1;
    }
    std::snprintf(mot, TAILLE_MOT, "%04lld", m);
    if (valeur < 0) mot[0] = "89ABCDEF"[mot[0] - '0'];
    return 0;
}

int conversion_offset1(const char* lecture, char* mot) {
    long long n = 0;
    // n x 10 must stay within the word's 7999.
    if (!lire_entier(sans_point(lecture).c_str(), &n) || n > 799 || n < -799) {
        mot_vide(mot);
        return -1;
    }
    mot_signe(n * 10, mot);
    mot[3] = '0';
    mot[4] = '\0';
    return 0;
}

int conversion_offset2(const char* texte, char* mot) {
    long long n = 0;
    if (!lire_entier(sans_point(texte).c_str(), &n)) {
        mot_vide(mot);
        return -1;
    }
    return mot_signe(n, mot);
}

int conversion_pente1(float pente, char* mot) {
    const float d = pente - 1.0f;
    fixe f;
    // The first decimal is not stored: it has to be 0, as the integer part.
    if (!ecrire_fixe(d, 5, &f) || (f.entier != "0" && f.entier != "-0") || f.decimales[0] != '0') {
        mot_vide(mot);
        return -1;
    }
    const std::string texte = (d < 0 ? "-" : " ") + f.decimales.substr(1, 4);
    return conversion_offset2(texte.c_str(), mot);
}

int conversion_pente2(float pente, char* dixiemes, char* chiffres) {
    fixe f;
    // Below 1 the first decimal is 4 to 9, from 1 on it is 0 to 3: that is
    // how the meter tells the dropped integer part.
    const bool ok = ecrire_fixe(pente, 5, &f) &&
                    ((f.entier == "0" && f.decimales[0] >= '4') || (f.entier == "1" && f.decimales[0] <= '3'));
    if (!ok) {
        mot_vide(dixiemes);
        mot_vide(chiffres);
        return -1;
    }
    std::snprintf(dixiemes, TAILLE_MOT, "000%c", f.decimales[0]);
    std::snprintf(chiffres, TAILLE_MOT, "%s", f.decimales.substr(1, 4).c_str());
    return 0;
}

int conversion_pente3(float pente, char* mot) {
    fixe f;
    if (!ecrire_fixe(pente, 4, &f) || (f.entier != "0" && f.entier != "1")) {
        mot_vide(mot);
        return -1;
    }
    std::snprintf(mot, TAILLE_MOT, "%s", f.decimales.c_str());
    return 0;
}

bool calib_lecture_nombre(const char* texte, float* valeur) {
    if (!texte) return false;
    bool negatif = false;
    const char* p = apres_signe(texte, &negatif);
    const char* fin = p;
    while ((*fin >= '0' && *fin <= '9') || *fin == '.') ++fin;
    float v = 0.0f;
    const auto r = std::from_chars(p, fin, v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr == p) return false;
    *valeur = negatif ? -v : v;
    return true;
}

// ---------------------------------------------------------------- the rows

namespace {

enum reglage_kind { RG_AUCUN, RG_TENSION, RG_RESISTANCE, RG_CAPACITE, RG_DIODE, RG_COURANT };

// Coefficient from the reading: S the row's standard, m the reading, Z the
// zero reading of the row before, Z0 that of row 0, P1 / P14 the slopes of
// rows 1 / 14, R the RMS residue.
enum calcul_kind {
    CA_OFFSET1,     // reading text -> conversion_offset1
    CA_OFFSET2,     // reading text -> conversion_offset2
    CA_S_M_Z,       // S / (m - Z)
    CA_S_M,         // S / m
    CA_S_P1_M_Z0,   // S / (P1 x (m - Z0))
    CA_S_P1_M_R,    // S / (P1 x (m - R))
    CA_S_P14_M_Z,   // S x P14 / (m - Z)
};

enum conversion_kind {
    CV_OFFSET,              // the word from the reading text
    CV_PENTE1,              // conversion_pente1; the second word, if any, is "0000"
    CV_PENTE1_RECIPROQUE,   // conversion_pente1 of the slope, then of 1 / slope
    CV_PENTE2,              // digits word first, then tenths word
    CV_PENTE3,              // four decimals of a slope of 0.8 to 1.79995
    CV_PENTE3_DIODE,        // four decimals of a slope below 1
};

struct ecriture {
    int adresse;        // -1: none
    const char* texte;  // the call, as the fatal error names it
};

// Window: fixed single-precision bounds, or bounds from the standard S:
// [S x k / dmin + amin, S x k / dmax + amax], in double.
struct fenetre_def {
    bool fixe;
    float min, max;
    double k, dmin, amin, dmax, amax;
};
constexpr fenetre_def bornes(float min, float max) { return {true, min, max, 0, 0, 0, 0, 0}; }
constexpr fenetre_def selon_s(double k, double dmin, double amin, double dmax, double amax) {
    return {false, 0.0f, 0.0f, k, dmin, amin, dmax, amax};
}
// Slope point after its zero point, and slope point on its own.
constexpr fenetre_def kPenteZero = selon_s(1.0, 1.07999, -0.00799, 0.92001, 0.00799);
constexpr fenetre_def kPente = selon_s(1.0, 1.07999, 0.0, 0.92001, 0.0);
constexpr fenetre_def kPenteLarge = selon_s(1.0, 1.79999, 0.0, 0.8, 0.0);

struct ajustage_def {
    reglage_kind reglage;
    int fonction, gamme;
    const char* texte_reglage;
    fenetre_def fenetre;
    ecriture neutres[2];  // prepare: "0000" in this order
    calcul_kind calcul;
    conversion_kind conversion;
    ecriture coefficient;
    ecriture suite;       // after the coefficient
};

constexpr ecriture kAucune = {-1, nullptr};

// By adjustment function number. The error texts are the calls as the
// operator's error report has always named them.
const ajustage_def kAjustages[NB_ID_AJUSTAGE] = {
    /* AJ_AUCUNE */ {RG_AUCUN, 0, 0, nullptr, bornes(0, 0), {kAucune, kAucune}, CA_OFFSET1, CV_OFFSET, kAucune, kAucune},
    /* AJ_MVDC_OFFSET */
    {RG_TENSION, 0, 0, "torv2_voltage (0, 0, 0, 0, 0, 0, 0, 0)", bornes(-0.799f, 0.799f),
     {{33, "torv2_write_eeprom (33, 0000)"}, {5, "torv2_write_eeprom (5, 0000)"}},
     CA_OFFSET1, CV_OFFSET, {0, "torv2_write_eeprom (0, result)"}, kAucune},
    /* AJ_MVDC_PENTE1 */
    {RG_TENSION, 0, 0, "torv2_voltage (0, 0, 0, 0, 0, 0, 0, 0)", kPenteZero, {kAucune, kAucune},
     CA_S_M_Z, CV_PENTE1, {5, "torv2_write_eeprom (5, result)"}, kAucune},
    /* AJ_MVDC_PENTE2: S is negative, so the bounds swap */
    {RG_TENSION, 0, 0, "torv2_voltage (0, 0, 0, 0, 0, 0, 0, 0)", selon_s(1.0, 0.92001, 0.00799, 1.07999, -0.00799),
     {kAucune, kAucune}, CA_S_P1_M_Z0, CV_PENTE1, {33, "torv2_write_eeprom (33, result)"}, kAucune},
    /* AJ_5VDC_OFFSET */
    {RG_TENSION, 0, 1, "torv2_voltage (0, 1, 0, 0, 0, 0, 0, 0)", bornes(-0.00799f, 0.00799f),
     {{6, "torv2_write_eeprom (6, 0000)"}, kAucune}, CA_OFFSET1, CV_OFFSET, {1, "torv2_write_eeprom (1, result)"},
     kAucune},
    /* AJ_5VDC_PENTE */
    {RG_TENSION, 0, 1, "torv2_voltage (0, 1, 0, 0, 0, 0, 0, 0)", kPenteZero, {kAucune, kAucune}, CA_S_M_Z,
     CV_PENTE1, {6, "torv2_write_eeprom (6, result)"}, kAucune},
    /* AJ_50VDC_PENTE */
    {RG_TENSION, 0, 2, "torv2_voltage (0, 2, 0, 0, 0, 0, 0, 0)", kPente, {kAucune, kAucune}, CA_S_M, CV_PENTE1,
     {7, "torv2_write_eeprom (7, result)"}, {2, "torv2_write_eeprom (2, 0000)"}},
    /* AJ_500VDC_PENTE */
    {RG_TENSION, 0, 3, "torv2_voltage (0, 3, 0, 0, 0, 0, 0, 0)", kPente, {kAucune, kAucune}, CA_S_M, CV_PENTE1,
     {8, "torv2_write_eeprom (8, result)"}, {3, "torv2_write_eeprom (3, 0000)"}},
    /* AJ_1000VDC_PENTE */
    {RG_TENSION, 0, 4, "torv2_voltage (0, 4, 0, 0, 0, 0, 0, 0)", kPente, {kAucune, kAucune}, CA_S_M, CV_PENTE1,
     {9, "torv2_write_eeprom (9, result)"}, {4, "torv2_write_eeprom (4, 0000)"}},
    /* AJ_RMS: rms.cpp */
    {RG_AUCUN, 0, 0, nullptr, bornes(0, 0), {kAucune, kAucune}, CA_OFFSET1, CV_OFFSET, kAucune, kAucune},
    /* AJ_MVAC_PENTE */
    {RG_TENSION, 6, 0, "torv2_voltage (6, 0, 0, 0, 0, 0, 0, 0)", selon_s(1.0, 1.39999, 0.0, 0.4, 0.0),
     {kAucune, kAucune}, CA_S_P1_M_R, CV_PENTE2, {37, "torv2_write_eeprom (37, result1)"},
     {38, "torv2_write_eeprom (38, result2)"}},
    /* AJ_500OHM_OFFSET */
    {RG_RESISTANCE, 0, 0, "torv2_resistance (0, 0, 0, 0, 0, 0);", bornes(-0.799f, 0.799f),
     {{23, "torv2_write_eeprom (23, 0000)"}, kAucune}, CA_OFFSET1, CV_OFFSET, {22, "torv2_write_eeprom (22, result)"},
     kAucune},
    /* AJ_500OHM_PENTE */
    {RG_RESISTANCE, 0, 0, "torv2_resistance (0, 0, 0, 0, 0, 0);", kPenteZero, {kAucune, kAucune}, CA_S_M_Z,
     CV_PENTE1_RECIPROQUE, {23, "torv2_write_eeprom (23, result)"}, {39, "torv2_write_eeprom (39, result)"}},
    /* AJ_5KOHM_PENTE */
    {RG_RESISTANCE, 0, 1, "torv2_resistance (1, 0, 0, 0, 0, 0);", kPente, {kAucune, kAucune}, CA_S_M,
     CV_PENTE1_RECIPROQUE, {24, "torv2_write_eeprom (24, result)"}, {40, "torv2_write_eeprom (40, result)"}},
    /* AJ_50KOHM_PENTE */
    {RG_RESISTANCE, 0, 2, "torv2_resistance (2, 0, 0, 0, 0, 0);", kPente, {kAucune, kAucune}, CA_S_M,
     CV_PENTE1_RECIPROQUE, {25, "torv2_write_eeprom (25, result)"}, {41, "torv2_write_eeprom (41, result)"}},
    /* AJ_500KOHM_PENTE */
    {RG_RESISTANCE, 0, 3, "torv2_resistance (3, 0, 0, 0, 0, 0);", kPente, {kAucune, kAucune}, CA_S_M,
     CV_PENTE1_RECIPROQUE, {26, "torv2_write_eeprom (26, result)"}, {42, "torv2_write_eeprom (42, result)"}},
    /* AJ_5MOHM_PENTE */
    {RG_RESISTANCE, 0, 4, "torv2_resistance (4, 0, 0, 0, 0, 0);", kPente, {kAucune, kAucune}, CA_S_M,
     CV_PENTE1_RECIPROQUE, {27, "torv2_write_eeprom (27, result)"}, {43, "torv2_write_eeprom (43, result)"}},
    /* AJ_50MOHM_PENTE */
    {RG_RESISTANCE, 0, 5, "torv2_resistance (5, 0, 0, 0, 0, 0);", kPenteLarge, {kAucune, kAucune}, CA_S_M,
     CV_PENTE3, {28, "torv2_write_eeprom (28, result)"}, kAucune},
    /* AJ_50NF_OFFSET */
    {RG_CAPACITE, 0, 0, "torv2_capacitance (0, 0, 0, 0, 0, 0);", bornes(-0.799f, 3.196f),
     {{30, "torv2_write_eeprom (30, 0000)"}, kAucune}, CA_OFFSET1, CV_OFFSET, {29, "torv2_write_eeprom (29, result)"},
     kAucune},
    /* AJ_500NF_PENTE */
    {RG_CAPACITE, 0, 1, "torv2_capacitance (1, 0, 0, 0, 0, 0);", kPenteLarge, {kAucune, kAucune}, CA_S_P14_M_Z,
     CV_PENTE3, {30, "torv2_write_eeprom (30, result)"}, kAucune},
    /* AJ_DIODE_OFFSET */
    {RG_DIODE, 0, 0, "torv2_diode (0, 0, 0, 0)", bornes(-79.99f, 79.99f), {{32, "torv2_write_eeprom (32,0000)"}, kAucune},
     CA_OFFSET2, CV_OFFSET, {31, "torv2_write_eeprom (31, result)"}, kAucune},
    /* AJ_DIODE_PENTE: the meter reads about 2.3 x the applied voltage */
    {RG_DIODE, 0, 0, "torv2_diode (0, 0, 0, 0) !=0)", selon_s(2.3, 1.79999, -0.7999, 0.8, 0.7999),
     {kAucune, kAucune}, CA_S_M_Z, CV_PENTE3_DIODE, {32, "torv2_write_eeprom (32, result)"}, kAucune},
    /* AJ_500UA_OFFSET */
    {RG_COURANT, 0, 0, "torv2_current (0, 0, 0, 0, 0, 0, 0)", bornes(-0.799f, 0.799f),
     {{16, "torv2_write_eeprom (16, 0000)"}, kAucune}, CA_OFFSET1, CV_OFFSET, {10, "torv2_write_eeprom (10, result)"},
     kAucune},
    /* AJ_500UA_PENTE */
    {RG_COURANT, 0, 0, "torv2_current (0, 0, 0, 0, 0, 0, 0)", kPenteZero, {kAucune, kAucune}, CA_S_M_Z, CV_PENTE1,
     {16, "torv2_write_eeprom (16, result)"}, kAucune},
    /* AJ_5MA_PENTE */
    {RG_COURANT, 0, 1, "torv2_current (0, 1, 0, 0, 0, 0, 0)", kPente, {kAucune, kAucune}, CA_S_M, CV_PENTE1,
     {17, "torv2_write_eeprom (17, result)"}, {11, "torv2_write_eeprom (11, 0000)"}},
    /* AJ_50MA_PENTE */
    {RG_COURANT, 0, 2, "torv2_current (0, 2, 0, 0, 0, 0, 0)", kPente, {kAucune, kAucune}, CA_S_M, CV_PENTE1,
     {18, "torv2_write_eeprom (18, result)"}, {12, "torv2_write_eeprom (12, 0000)"}},
    /* AJ_500MA_PENTE */
    {RG_COURANT, 0, 3, "torv2_current (0, 3, 0, 0, 0, 0, 0)", kPente, {kAucune, kAucune}, CA_S_M, CV_PENTE1,
     {19, "torv2_write_eeprom (19, result)"}, {13, "torv2_write_eeprom (13, 0000)"}},
    /* AJ_10A_PENTE */
    {RG_COURANT, 0, 5, "torv2_current (0, 5, 0, 0, 0, 0, 0)", kPente, {kAucune, kAucune}, CA_S_M, CV_PENTE1,
     {21, "torv2_write_eeprom (21, result)"}, {15, "torv2_write_eeprom (15, 0000)"}},
};

int reglage(const ajustage_def& a) {
    switch (a.reglage) {
    case RG_TENSION: return torv2_voltage(a.fonction, a.gamme, 0, 0.0, 0, 0, 0, 0);
    case RG_RESISTANCE: return torv2_resistance(a.gamme, 0, 0.0, 0, 0, 0);
    case RG_CAPACITE: return torv2_capacitance(a.gamme, 0, 0.0, 0, 0, 0);
    case RG_DIODE: return torv2_diode(0, 0.0, 0, 0);
    case RG_COURANT: return torv2_current(a.fonction, a.gamme, 0, 0.0, 0, 0, 0);
    case RG_AUCUN: break;
    }
    return -1;
}

// Closing the link resets torv2_err: the failure's code is kept first, so
// that the procedure never takes a failed point for a success.
int echec(const char* texte) {
    const int code = torv2_err;
    calib_affiche_erreur_fatale(texte, code);
    return code;
}

// The neutral words the preparation of a row wrote, so that they can be
// put back if the point proves impossible: nothing else would correct the
// range then.
int g_ligne_neutres = -1;
std::vector<int> g_neutres;

int preparer(const ajustage_def& a, point_etalon& p) {
    g_ligne_neutres = calib_indice;
    g_neutres.clear();
    if (reglage(a) != 0) return echec(a.texte_reglage);
    if (a.fenetre.fixe) {
        p.fenetre_min = a.fenetre.min;
        p.fenetre_max = a.fenetre.max;
    } else {
        const double s = p.etalon;
        p.fenetre_min = static_cast<float>(s * a.fenetre.k / a.fenetre.dmin + a.fenetre.amin);
        p.fenetre_max = static_cast<float>(s * a.fenetre.k / a.fenetre.dmax + a.fenetre.amax);
    }
    for (const ecriture& e : a.neutres) {
        if (e.adresse < 0) continue;
        if (calib_ecrire_mot(e.adresse, kZero) != 0) return echec(e.texte);
        g_neutres.push_back(e.adresse);
    }
    return 0;
}

// The slope of the row from the reading; false when the reading holds no
// number or the division has no finite result.
bool pente_calculee(const ajustage_def& a, int ligne, float* pente) {
    float m = 0.0f;
    if (!calib_lecture_nombre(torv2_smeasure, &m)) return false;
    const double s = calib_etalon[ligne].etalon;
    const double z = ligne > 0 ? calib_etalon[ligne - 1].mesure_avant : 0.0;
    const double p1 = calib_etalon[1].pente;
    const double p14 = calib_etalon[14].pente;
    double r = 0.0;
    switch (a.calcul) {
    case CA_S_M_Z: r = s / (m - z); break;
    case CA_S_M: r = s / m; break;
    case CA_S_P1_M_Z0: r = s / (p1 * (m - static_cast<double>(calib_etalon[0].mesure_avant))); break;
    case CA_S_P1_M_R: r = s / (p1 * (m - static_cast<double>(residu_rms))); break;
    case CA_S_P14_M_Z: r = s * p14 / (m - z); break;
    case CA_OFFSET1: case CA_OFFSET2: return false;
    }
    if (!std::isfinite(r) || std::fabs(r) > 3.0e38) return false;
    *pente = static_cast<float>(r);
    return true;
}

// Whether the four decimals of a slope, rounded as the word rounds them, let
// the meter tell its integer part: 0.8 to 1.7999 for the capacitance and
// 50 Mohm slopes, 0.0001 to 0.9999 for the diode's.
bool pente3_lisible(float pente, bool diode) {
    fixe f;
    if (!ecrire_fixe(pente, 4, &f)) return false;
    if (diode) return f.entier == "0" && f.decimales != "0000";
    return (f.entier == "0" && f.decimales[0] >= '8') || (f.entier == "1" && f.decimales[0] <= '7');
}

int calculer(const ajustage_def& a, point_etalon& p, int ligne) {
    char mot[TAILLE_MOT] = "";
    char second[TAILLE_MOT] = "";
    float pente = 0.0f;
    bool ok = true;
    if (a.conversion == CV_OFFSET) {
        ok = (a.calcul == CA_OFFSET1 ? conversion_offset1(torv2_smeasure, mot)
                                      : conversion_offset2(torv2_smeasure, mot)) == 0;
    } else {
        ok = pente_calculee(a, ligne, &pente);
        if (ok) {
            switch (a.conversion) {
            case CV_PENTE1: ok = conversion_pente1(pente, mot) == 0; break;
            case CV_PENTE1_RECIPROQUE:
                ok = conversion_pente1(pente, mot) == 0 &&
                     conversion_pente1(static_cast<float>(1.0 / pente), second) == 0;
                break;
            case CV_PENTE2: ok = conversion_pente2(pente, second, mot) == 0; break;
            case CV_PENTE3: ok = pente3_lisible(pente, false) && conversion_pente3(pente, mot) == 0; break;
            case CV_PENTE3_DIODE: ok = pente3_lisible(pente, true) && conversion_pente3(pente, mot) == 0; break;
            case CV_OFFSET: break;
            }
        }
    }
    // Every word is checked before the first is written: a point is written
    // whole or not at all.
    if (!ok) return calib_point_impossible();
    if (a.conversion != CV_OFFSET) p.pente = pente;
    if (a.suite.adresse >= 0 && a.conversion != CV_PENTE1_RECIPROQUE && a.conversion != CV_PENTE2)
        std::snprintf(second, sizeof second, "%s", kZero);

    if (calib_ecrire_mot(a.coefficient.adresse, mot) != 0) return echec(a.coefficient.texte);
    if (a.conversion != CV_PENTE2) CopyString(p.texte_coefficient, mot);
    if (a.suite.adresse >= 0 && calib_ecrire_mot(a.suite.adresse, second) != 0) return echec(a.suite.texte);
    // Both words of the AC slope make its text: tenths, a blank, digits.
    if (a.conversion == CV_PENTE2)
        std::snprintf(p.texte_coefficient, sizeof p.texte_coefficient, "%s %s", second, mot);
    return 0;
}

int ajuster(ajustage_id id) {
    if (calib_indice < 0 || calib_indice >= NB_POINTS_AJUSTAGE) return -1;
    const ajustage_def& a = kAjustages[id];
    point_etalon& p = calib_etalon[calib_indice];
    calib_connexion = p.connexion;
    if (calib_type == 1) return preparer(a, p);
    return calculer(a, p, calib_indice);
}

}  // namespace

int calib_point_impossible() {
    if (g_ligne_neutres == calib_indice && !g_neutres.empty()) {
        for (int adresse : g_neutres) {
            if (adresse < 0 || adresse >= NB_MOTS_SAUVES) continue;
            if (calib_ecrire_mot(adresse, calib_data_eeprom[adresse]) != 0) {
                char texte[64];
                std::snprintf(texte, sizeof texte, "torv2_write_eeprom (%d, calib_data_eeprom[%d])", adresse, adresse);
                return echec(texte);
            }
        }
        releve_mots_remis(calib_indice, g_neutres);
        g_neutres.clear();
    }
    pb_ajust = 1;
    repare_provisoire = 1;
    indice_pb_provisoire = calib_indice;
    MessagePopup(T(msg_attention_titre), T(msg_desactivation_pb));
    return 0;
}

int calib_mvdc_offset() { return ajuster(AJ_MVDC_OFFSET); }
int calib_mvdc_pente1() { return ajuster(AJ_MVDC_PENTE1); }
int calib_mvdc_pente2() { return ajuster(AJ_MVDC_PENTE2); }
int calib_5vdc_offset() { return ajuster(AJ_5VDC_OFFSET); }
int calib_5vdc_pente() { return ajuster(AJ_5VDC_PENTE); }
int calib_50vdc_pente() { return ajuster(AJ_50VDC_PENTE); }
int calib_500vdc_pente() { return ajuster(AJ_500VDC_PENTE); }
int calib_1000vdc_pente() { return ajuster(AJ_1000VDC_PENTE); }
int calib_mvac_pente() { return ajuster(AJ_MVAC_PENTE); }
int calib_500ohm_offset() { return ajuster(AJ_500OHM_OFFSET); }
int calib_500ohm_pente() { return ajuster(AJ_500OHM_PENTE); }
int calib_5kohm_pente() { return ajuster(AJ_5KOHM_PENTE); }
int calib_50kohm_pente() { return ajuster(AJ_50KOHM_PENTE); }
int calib_500kohm_pente() { return ajuster(AJ_500KOHM_PENTE); }
int calib_5mohm_pente() { return ajuster(AJ_5MOHM_PENTE); }
int calib_50mohm_pente() { return ajuster(AJ_50MOHM_PENTE); }
int calib_50nf_offset() { return ajuster(AJ_50NF_OFFSET); }
int calib_500nf_pente() { return ajuster(AJ_500NF_PENTE); }
int calib_diode_offset() { return ajuster(AJ_DIODE_OFFSET); }
int calib_diode_pente() { return ajuster(AJ_DIODE_PENTE); }
int calib_500ua_offset() { return ajuster(AJ_500UA_OFFSET); }
int calib_500ua_pente() { return ajuster(AJ_500UA_PENTE); }
int calib_5ma_pente() { return ajuster(AJ_5MA_PENTE); }
int calib_50ma_pente() { return ajuster(AJ_50MA_PENTE); }
int calib_500ma_pente() { return ajuster(AJ_500MA_PENTE); }
int calib_10a_pente() { return ajuster(AJ_10A_PENTE); }

#define QX_LIEN(id, fn) fn,
const fonction_point calib_fonctions_ajustage[NB_ID_AJUSTAGE] = {nullptr, CALIB_FONCTIONS_AJUSTAGE(QX_LIEN)};
#undef QX_LIEN
