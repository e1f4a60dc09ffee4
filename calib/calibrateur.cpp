// The standard of each point, as a calibrator would be set for it.
#include "calib/calibrateur.h"

#include "calib/calib.h"

#include <algorithm>

namespace {

const calibrateur* g_calibrateur = nullptr;

struct signal_ligne {
    grandeur_calibrateur grandeur;
    double unite;      // SI value of one unit of the row's standard
    double frequence;
    int bornes;
};

// Adjustment rows 0-26: zero points are short-circuited or open, the
// others take the row's standard in the unit of its range.
const signal_ligne t_ajustage[NB_POINTS_AJUSTAGE] = {
    {CAL_COURT_CIRCUIT, 0, 0, 0}, {CAL_TENSION, 1e-3, 0, 0},   {CAL_TENSION, 1e-3, 0, 0},
    {CAL_COURT_CIRCUIT, 0, 0, 0}, {CAL_TENSION, 1, 0, 0},      {CAL_TENSION, 1, 0, 0},
    {CAL_TENSION, 1, 0, 0},       {CAL_TENSION, 1, 0, 0},      {CAL_COURT_CIRCUIT, 0, 0, 0},
    {CAL_TENSION, 1e-3, 400, 0},  {CAL_COURT_CIRCUIT, 0, 0, 0}, {CAL_RESISTANCE, 1, 0, 0},
    {CAL_RESISTANCE, 1e3, 0, 0},  {CAL_RESISTANCE, 1e3, 0, 0}, {CAL_RESISTANCE, 1e3, 0, 0},
    {CAL_RESISTANCE, 1e6, 0, 0},  {CAL_RESISTANCE, 1e6, 0, 0}, {CAL_OUVERT, 0, 0, 0},
    {CAL_CAPACITE, 1e-9, 0, 0},   {CAL_COURT_CIRCUIT, 0, 0, 0}, {CAL_TENSION, 1, 0, 0},
    {CAL_OUVERT, 0, 0, 1},        {CAL_COURANT, 1e-6, 0, 1},   {CAL_COURANT, 1e-3, 0, 1},
    {CAL_COURANT, 1e-3, 0, 1},    {CAL_COURANT, 1e-3, 0, 1},   {CAL_COURANT, 1, 0, 2},
};

double unite_tension(int gamme) { return gamme == 0 ? 1e-3 : 1.0; }
double unite_courant(int gamme) { return gamme == 0 ? 1e-6 : gamme == 4 ? 1.0 : 1e-3; }
double unite_ohm(int gamme) { return gamme == 0 ? 1.0 : gamme <= 3 ? 1e3 : 1e6; }
double unite_capa(int gamme) { return gamme <= 1 ? 1e-9 : gamme <= 5 ? 1e-6 : 1e-3; }
// The VAC ranges start at 5 V.
double amplitude_frequence(int gamme) {
    static const double v[] = {2.5, 25.0, 250.0, 500.0};
    return v[std::clamp(gamme, 0, 3)];
}

}  // namespace

void calib_calibrateur_installer(const calibrateur* c) { g_calibrateur = c; }
const calibrateur* calib_calibrateur_courant() { return g_calibrateur; }

consigne_calibrateur consigne_ajustage(int ligne) {
    consigne_calibrateur c;
    if (ligne < 0 || ligne >= NB_POINTS_AJUSTAGE) return c;
    const signal_ligne& s = t_ajustage[ligne];
    c.grandeur = s.grandeur;
    c.valeur = calib_etalon[ligne].etalon * s.unite;
    c.frequence = s.frequence;
    c.bornes = s.bornes;
    return c;
}

consigne_calibrateur consigne_verification(const pt_mesure& p, int ligne, int etape) {
    consigne_calibrateur c;
    const int g = p.gamme;
    const double v = p.valeur;
    const double f = p.frequence;
    const bool zero = p.valeur == 0.0f;
    switch (p.fonction) {
    case F_VDC: case F_VDC_PKP: case F_VDC_PKM:
        c.grandeur = zero ? CAL_COURT_CIRCUIT : CAL_TENSION;
        c.valeur = v * unite_tension(g);
        break;
    case F_VAC: case F_VACDC:
        c.grandeur = zero ? CAL_COURT_CIRCUIT : CAL_TENSION;
        c.valeur = v * (p.fonction == F_VAC ? 1.0 : unite_tension(g));
        c.frequence = zero ? 0.0 : f;
        break;
    case F_IDC: case F_IDC_PKP: case F_IDC_PKM: case F_IAC: case F_IACDC:
        c.grandeur = zero ? CAL_OUVERT : CAL_COURANT;
        c.valeur = v * unite_courant(g);
        c.frequence = zero || p.fonction < F_IAC ? 0.0 : f;
        c.bornes = g == 4 ? 2 : 1;
        break;
    case F_OHM:
        c.grandeur = zero ? CAL_COURT_CIRCUIT : CAL_RESISTANCE;
        c.valeur = v * unite_ohm(g);
        break;
    case F_CAPA:
        c.grandeur = zero ? CAL_OUVERT : CAL_CAPACITE;
        c.valeur = v * unite_capa(g);
        break;
    case F_DIODE:
        c.grandeur = zero ? CAL_COURT_CIRCUIT : CAL_TENSION;
        c.valeur = v;
        break;
    case F_FREQ:
        c.grandeur = CAL_TENSION;
        c.valeur = amplitude_frequence(g);
        c.frequence = v;
        break;
    case F_CYCLE_P: case F_CYCLE_M:
        c.grandeur = CAL_TENSION;
        c.valeur = 1.0;
        c.frequence = 1000.0;
        c.rapport_cyclique = p.fonction == F_CYCLE_P ? v : 100.0 - v;
        break;
    case F_TEMP:
        c.grandeur = CAL_TEMPERATURE;
        c.valeur = g >= 2 ? (v - 32.0) * 5.0 / 9.0 : v;
        break;
    case F_TEST_LIGNE: {
        static const double tensions[3] = {15.0, 30.0, 100.0};
        c.grandeur = CAL_TENSION;
        c.valeur = tensions[std::clamp(etape, 0, 2)];
        c.frequence = 5000.0;
        break;
    }
    default: break;
    }
    (void)ligne;
    return c;
}

void calibrateur_point_ajustage() {
    if (g_calibrateur && g_calibrateur->appliquer) g_calibrateur->appliquer(consigne_ajustage(calib_indice));
}

void calibrateur_point_verification() {
    if (!g_calibrateur || !g_calibrateur->appliquer || !pt_mesure_courante) return;
    g_calibrateur->appliquer(consigne_verification(*pt_mesure_courante, calib_indice, TL));
}

void calibrateur_attente() {
    if (g_calibrateur && g_calibrateur->attente) g_calibrateur->attente();
}

void calibrateur_commutateur(int position) {
    if (g_calibrateur && g_calibrateur->commutateur) g_calibrateur->commutateur(position);
}
