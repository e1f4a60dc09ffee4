// The standard of each point, as a calibrator would be set for it, and the
// rules of a driven calibrator at each step of a procedure.
#include "calib/calibrateur.h"

#include "calib/automatique.h"
#include "calib/calib.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_calibrateur.h"
#include "shell/reglages.h"

#include <algorithm>
#include <cstdio>

namespace {

const calibrateur* g_calibrateur = nullptr;
void (*g_operateur)(int) = nullptr;
bool g_a_la_main = false;  // this procedure goes on by hand after a failure
bool g_abandon = false;    // the last procedure was cancelled from a failure
std::string g_identite;    // what the calibrator on a link answered at the start
bool g_utilise = false;    // a procedure of this run has talked to the driven calibrator
bool g_arret = false;      // the program is stopping: the output stays off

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

std::string format(const char* modele, const std::string& a, const std::string& b = std::string()) {
    const size_t n = std::snprintf(nullptr, 0, modele, a.c_str(), b.c_str());
    std::string s(n, '\0');
    std::snprintf(s.data(), n + 1, modele, a.c_str(), b.c_str());
    return s;
}

// The state line of the procedure panel.
void etat(const std::string& texte) {
    const int p = tab_fenetre[P_CALIB];
    if (p <= 0) return;
    SetCtrlVal(p, P_CALIB_CALIBRATEUR, texte.c_str());
    SetCtrlAttribute(p, P_CALIB_CALIBRATEUR, ATTR_VISIBLE, 1);
}

void montrer_sortie() { etat(format(T(msg_cal_etat), g_calibrateur->sortie())); }

// Retry (1), by hand (2) or cancel the procedure (3); cancelling is what
// Enter and Escape do.
int choisir(const std::string& texte) {
    return GenericMessagePopup(T(msg_cal_titre_erreur), texte.c_str(), T(msg_cal_reessayer), T(msg_cal_a_la_main),
                               T(msg_cal_abandonner), 3, 3, 3);
}

int a_la_main() {
    g_a_la_main = true;
    etat(T(msg_cal_a_la_main_etat));
    return 0;
}

int abandonner() {
    g_abandon = true;
    calib_abandon_confirme();
    return 1;
}

// The point's standard on a calibrator on a link.
int appliquer_pilote(const consigne_calibrateur& c) {
    if (g_a_la_main) return 0;
    const instruments::SetPoint point = point_instrument(c);
    for (;;) {
        if (g_calibrateur->confirmer_au_dessus > 0 && instruments::voltage_of(point) > g_calibrateur->confirmer_au_dessus &&
            !calib_montage_confirme()) {
            // The output off while the technician checks the leads.
            if (g_calibrateur->attente() != 0) {
                const std::string pourquoi = g_calibrateur->erreur();
                const int r = choisir(format(T(msg_cal_erreur_point), instruments::describe(point), pourquoi));
                if (r == 1) continue;
                return r == 2 ? a_la_main() : abandonner();
            }
            montrer_sortie();
            const std::string texte = format(T(msg_cal_haute_tension), instruments::describe(point));
            const int r = GenericMessagePopup(T(msg_attention_titre), texte.c_str(), T(msg_cal_sortie_en_marche),
                                              T(msg_cal_a_la_main), T(msg_cal_abandonner), 1, 1, 3);
            if (r == 2) return a_la_main();
            if (r != 1) return abandonner();
            calib_montage_confirmer();
        }
        if (g_calibrateur->appliquer(c) == 0) {
            montrer_sortie();
            return 0;
        }
        std::string texte = format(T(msg_cal_erreur_point), instruments::describe(point), g_calibrateur->erreur());
        // An output the program is not sure of goes off before anything else.
        if (g_calibrateur->attente() != 0) texte += "\n\n" + format(T(msg_cal_attente_echec), g_calibrateur->erreur());
        else montrer_sortie();
        const int r = choisir(texte);
        if (r == 1) continue;
        return r == 2 ? a_la_main() : abandonner();
    }
}

int appliquer(const consigne_calibrateur& c) {
    if (!g_calibrateur || !g_calibrateur->appliquer || g_arret) return 0;
    if (!calibrateur_pilote()) {
        g_calibrateur->appliquer(c);
        return 0;
    }
    return appliquer_pilote(c);
}

}  // namespace

void calib_calibrateur_installer(const calibrateur* c) {
    g_calibrateur = c;
    g_a_la_main = false;
    g_utilise = false;
    g_arret = false;
    if (tab_fenetre[P_CALIB] > 0 && !calibrateur_pilote())
        SetCtrlAttribute(tab_fenetre[P_CALIB], P_CALIB_CALIBRATEUR, ATTR_VISIBLE, 0);
}
const calibrateur* calib_calibrateur_courant() { return g_calibrateur; }
bool calibrateur_pilote() { return g_calibrateur && g_calibrateur->erreur; }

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

instruments::SetPoint point_instrument(const consigne_calibrateur& c) {
    using instruments::Quantity;
    static const Quantity kGrandeurs[] = {Quantity::Off,        Quantity::Short,      Quantity::Open,
                                          Quantity::Voltage,    Quantity::Current,    Quantity::Resistance,
                                          Quantity::Capacitance, Quantity::Temperature};
    instruments::SetPoint p;
    p.quantity = kGrandeurs[std::clamp(static_cast<int>(c.grandeur), 0, 7)];
    p.value = c.valeur;
    p.frequency = c.frequence;
    p.duty = c.rapport_cyclique;
    return p;
}

int calibrateur_debut_procedure() {
    g_abandon = false;
    g_a_la_main = false;
    g_identite.clear();
    calib_auto_debut_procedure();
    if (!calibrateur_pilote()) return 0;
    g_utilise = true;
    for (;;) {
        std::string modele, numero;
        // Nothing on the inputs until the first point asks for it.
        if (g_calibrateur->modele_numero(&modele, &numero) == 0 && g_calibrateur->attente() == 0) {
            CopyString(calib_calibrateur1, modele.substr(0, P_INFOS_LONGUEUR_MAX).c_str());
            CopyString(calib_calib1_num, numero.substr(0, P_INFOS_LONGUEUR_MAX).c_str());
            g_identite = modele + "," + numero;
            return 0;
        }
        const int r = choisir(format(T(msg_cal_erreur_ident), g_calibrateur->erreur()));
        if (r == 1) continue;
        if (r == 2) return a_la_main();
        g_abandon = true;
        return -1;
    }
}

std::string calibrateur_identite() {
    if (calibrateur_pilote()) return g_identite;
    std::string identite;
    if (g_calibrateur && g_calibrateur->identifier && g_calibrateur->identifier(&identite) == 0) return identite;
    return {};
}

int calibrateur_point_ajustage() { return appliquer(consigne_ajustage(calib_indice)); }

int calibrateur_point_verification() {
    if (!pt_mesure_courante) return 0;
    return appliquer(consigne_verification(*pt_mesure_courante, calib_indice, TL));
}

void calibrateur_attente() {
    // Once stopping, the standby has been done (or told to have failed).
    if (!g_calibrateur || !g_calibrateur->attente || g_arret) return;
    if (!calibrateur_pilote()) {
        g_calibrateur->attente();
        return;
    }
    if (g_a_la_main) return;
    if (g_calibrateur->attente() == 0) {
        montrer_sortie();
        return;
    }
    const std::string pourquoi = g_calibrateur->erreur();
    etat(format(T(msg_cal_etat), pourquoi));
    MessagePopup(T(msg_cal_titre_erreur), format(T(msg_cal_attente_echec), pourquoi).c_str());
}

void calibrateur_commutateur(int position) {
    if (g_calibrateur && g_calibrateur->commutateur) g_calibrateur->commutateur(position);
    else if (g_operateur) g_operateur(position);
}

void calibrateur_fermer() {
    if (!calibrateur_pilote()) return;
    g_a_la_main = false;
    // A calibrator no procedure has used is left alone (it may be off).
    if (g_utilise) calibrateur_attente();
    g_utilise = false;
    if (g_calibrateur->fermer) g_calibrateur->fermer();
}

int calibrateur_arret_urgence() {
    const bool deja = g_arret;
    g_arret = true;
    if (deja || !g_calibrateur || !g_calibrateur->attente) return 0;
    if (!calibrateur_pilote()) {
        g_calibrateur->attente();
        return 0;
    }
    if (!g_utilise) return 0;
    if (g_calibrateur->attente() == 0) {
        std::fprintf(stderr, "qxtorv2c: the calibrator is in standby (%s)\n", g_calibrateur->sortie());
        return 0;
    }
    std::fprintf(stderr, "qxtorv2c: THE CALIBRATOR DID NOT GO TO STANDBY: %s; switch its output off by hand\n",
                 g_calibrateur->erreur());
    return -1;
}

void calib_commutateur_operateur(void (*tourner)(int position)) { g_operateur = tourner; }

bool calibrateur_abandon() { return g_abandon; }

int calibrateur_attente_reprise() {
    if (!calibrateur_pilote()) return 0;
    const int r = g_calibrateur->attente();
    if (r == 0) std::fprintf(stderr, "qxtorv2c: a run was left open: the calibrator is put in standby\n");
    else std::fprintf(stderr, "qxtorv2c: a run was left open and the calibrator does not answer (%s): check that its "
                              "output is off\n", g_calibrateur->erreur());
    return r == 0 ? 0 : -1;
}

bool calibrateur_a_la_main() { return g_a_la_main; }
