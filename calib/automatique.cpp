// The hands-off bench on the procedure panel (see automatique.h).
#include "calib/automatique.h"

#include "calib/calib_interne.h"
#include "calib/calibrateur.h"
#include "calib/liste.h"
#include "pacing/pacing.h"
#include "reports/infos.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_banc.h"
#include "shell/messages_saisie.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"
#include "uncertainty/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

instruments::SteadySaving g_reglages;
pacing::SteadyWatch g_serie;
bool g_pause = false;
bool g_laisse = false;     // the current point is the technician's
int g_gestes = 0;          // presses of the program under way (they nest: the RMS zero)
int g_actions = 0;         // actions of the program (each with its wait)
int g_points = 0;          // points saved by the program (the line test's three stages are one)
int g_laisses = 0;         // points left to the technician
int g_pauses = 0;          // presses of Pause
bool g_pilote_debut = false;  // the run's start: a calibrator on a link, the option on
bool g_actif_debut = false;
// The point the series belongs to.
struct identite {
    int mode = -1, sous_mode = -1, ligne = -1, etape = -1;
    const pt_mesure* point = nullptr;
    bool operator==(const identite&) const = default;
};
identite g_point;        // for the series and who has the point
identite g_point_temps;  // for its duration (the line test's stages are one point)

// The two sentences of the instruction that say who saves: the program's,
// and the hand flow's; the one in force is on the panel.
std::string g_phrase_auto, g_phrase_main;

// Connection set-ups.
bool g_chaque_point = false;  // the laboratory wants the confirmation at every point
bool g_confirme = false;
bool g_annonce = false;       // the connection message up announced a high voltage
bool g_branchement = false;   // a connection message waits for Next
int g_montages = 0;

// Time.
pacing::TimeLeft g_temps;
double g_debut_point = -1.0;
int g_genre_point = 0;
int g_avant_phase = 0;  // points of the run's earlier phases
int g_phase = -1;       // the phase they were counted for

int panneau() { return tab_fenetre[P_CALIB]; }

bool verification() { return !calib_phase_ajustage(); }

identite point_courant() {
    identite i;
    i.mode = MODE;
    i.sous_mode = MODE == 2 ? SOUS_MODE : -1;
    if (verification()) {
        i.point = pt_mesure_courante;
        i.etape = calib_indice == LIGNE_TEST_LIGNE ? TL : -1;
    } else {
        i.ligne = calib_indice;
    }
    return i;
}

// Kinds of point for the time left: a list point by its function, an
// adjustment row by the function of its range.
int genre_ligne_ajustage(int ligne) {
    if (ligne <= 2) return 100;   // 500 mV
    if (ligne <= 7) return 101;   // volts
    if (ligne == LIGNE_RMS) return 102;
    if (ligne == LIGNE_MVAC) return 103;
    if (ligne <= 16) return 104;  // ohms
    if (ligne <= 18) return 105;  // capacitance
    if (ligne <= 20) return 106;  // diode
    return 107;                   // currents
}

int genre_courant() {
    if (!verification()) return genre_ligne_ajustage(calib_indice);
    return pt_mesure_courante ? pt_mesure_courante->fonction : 0;
}

// The readings' digit: one unit of the last decimal the text shows.
double chiffre_du_texte(const char* texte) { return std::pow(10.0, -precision(texte)); }

std::string format_nombre(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%g", v);
    return t;
}

void etat(const std::string& texte) {
    const int p = panneau();
    if (p <= 0) return;
    SetCtrlVal(p, P_CALIB_AUTO_ETAT, texte.c_str());
}

void etat_lectures() {
    char t[128];
    std::snprintf(t, sizeof t, TS(msg_auto_etat_lectures), g_serie.agreeing(), g_serie.rule().readings);
    etat(t);
}

pacing::SteadyRule regle() {
    return pacing::SteadyRule{g_reglages.readings, g_reglages.digits, g_reglages.timeout};
}

// [bench] high_voltage_confirmation = every_point | once_per_connection (the default).
bool laboratoire_chaque_point() {
    std::string octets;
    if (!rt_lire_fichier(rt_fichier_programme("laboratory.ini"), &octets)) return false;
    const unc::SettingsParse s = unc::parse_laboratory_settings(octets);
    const auto it = s.settings.other.find("bench.high_voltage_confirmation");
    return it != s.settings.other.end() && it->second == "every_point";
}

// Nothing of a point already passed counts for the one now shown.
void nouveau_point_si_change() {
    const identite i = point_courant();
    if (i == g_point) return;
    g_point = i;
    g_laisse = false;
    // Nothing of the readings of the point before.
    g_serie = pacing::SteadyWatch(regle());
}

}  // namespace

// ================================================================ settings and procedure

void calib_auto_regler(const instruments::SteadySaving& r) { g_reglages = r; }
const instruments::SteadySaving& calib_auto_reglages() { return g_reglages; }

void calib_auto_debut_procedure() {
    g_pause = false;
    g_laisse = false;
    g_point = identite{};
    g_point_temps = identite{};
    g_actions = 0;
    g_points = 0;
    g_laisses = 0;
    g_pauses = 0;
    g_pilote_debut = calibrateur_pilote();
    g_actif_debut = g_pilote_debut && g_reglages.enabled;
    g_chaque_point = laboratoire_chaque_point();
    g_confirme = false;
    g_annonce = false;
    g_branchement = false;
    g_montages = 1;  // the leads as the technician has placed them for the first point
    g_temps.clear();
    g_debut_point = -1.0;
    g_avant_phase = 0;
    g_phase = -1;
}

bool calib_auto_etalons_pilotes() { return calibrateur_pilote() && !calibrateur_a_la_main(); }

bool calib_auto_en_marche() {
    return calib_auto_etalons_pilotes() && g_reglages.enabled && !g_pause && !g_laisse;
}

bool calib_auto_mains_libres() { return calib_auto_etalons_pilotes() && g_reglages.enabled && !g_pause; }

std::string calib_auto_instruction(const consigne_calibrateur& c, const char* aide) {
    char t[512];
    std::snprintf(t, sizeof t, TS(msg_auto_etalon), instruments::describe(point_instrument(c)).c_str());
    std::string s = t;
    std::snprintf(t, sizeof t, TS(msg_auto_enregistre), g_reglages.readings, format_nombre(g_reglages.digits).c_str());
    g_phrase_auto = t;
    g_phrase_main = aide ? aide : "";
    const std::string& qui = calib_auto_en_marche() ? g_phrase_auto : g_phrase_main;
    if (!qui.empty()) s += "\n" + qui;
    return s;
}

// ================================================================ readings

void calib_auto_debut_serie() {
    nouveau_point_si_change();
    g_serie = pacing::SteadyWatch(regle());
    g_serie.restart(Timer());
    calib_auto_afficher();
}

auto_suite calib_auto_lecture(bool presente, double valeur, const char* texte) {
    if (!calib_auto_en_marche()) return AUTO_ATTENDRE;
    pacing::Reading r;
    if (presente && std::isfinite(valeur)) r.value = valeur;
    r.digit = presente ? chiffre_du_texte(texte) : 0.0;
    const pacing::Steadiness s = g_serie.add(Timer(), r);
    etat_lectures();
    return s == pacing::Steadiness::steady ? AUTO_AGIR : s == pacing::Steadiness::timed_out ? AUTO_DELAI : AUTO_ATTENDRE;
}

auto_suite calib_auto_indications(int bruit, int crete) {
    if (!calib_auto_en_marche()) return AUTO_ATTENDRE;
    // Indications must be equal from one status to the next.
    const pacing::Steadiness s = g_serie.add(Timer(), pacing::Reading{bruit * 2 + crete, 0.0});
    etat_lectures();
    return s == pacing::Steadiness::steady ? AUTO_AGIR : s == pacing::Steadiness::timed_out ? AUTO_DELAI : AUTO_ATTENDRE;
}

std::string calib_auto_texte_delai(const char* bouton) {
    char t[512];
    std::string b = bouton ? bouton : "";
    b.erase(std::remove(b.begin(), b.end(), '_'), b.end());
    std::snprintf(t, sizeof t, TS(msg_auto_delai), static_cast<int>(std::lround(g_reglages.timeout)), b.c_str());
    return t;
}

void calib_auto_laisser_point(const std::string& pourquoi, int bouton) {
    if (!g_laisse) ++g_laisses;
    g_laisse = true;
    const int p = panneau();
    std::string m;
    GetCtrlVal(p, P_CALIB_MESSAGE, &m);
    if (m.find(pourquoi) == std::string::npos) message_calib((m.empty() ? pourquoi : m + "\n" + pourquoi).c_str());
    calib_auto_afficher();
    SetActiveCtrl(p, bouton);
}

int calib_auto_presser(int control) {
    ++g_gestes;
    if (control == P_CALIB_ACTION) {
        ++g_actions;
        if (calib_phase_ajustage() || calib_indice != LIGNE_TEST_LIGNE || TL == 2) ++g_points;
    }
    const int r = control == P_CALIB_ACTION
                      ? cf_button_calib_action(panneau(), control, EVENT_COMMIT, nullptr, 0, 0)
                      : cf_button_calib_suite(panneau(), control, EVENT_COMMIT, nullptr, 0, 0);
    --g_gestes;
    return r;
}

bool calib_auto_geste_en_cours() { return g_gestes > 0; }

void calib_auto_prise_en_main() {
    if (g_gestes > 0 || !calib_auto_etalons_pilotes()) return;
    nouveau_point_si_change();
    g_laisse = true;
    calib_auto_afficher();
}

int calib_auto_nombre_actions() { return g_actions; }

void calib_auto_focus(int control) {
    const int p = panneau();
    if (p <= 0) return;
    SetActiveCtrl(p, calib_auto_en_marche() ? P_CALIB_AUTO : control);
}

// ================================================================ the Pause button

void calib_auto_afficher() {
    const int p = panneau();
    if (p <= 0) return;
    // The instruction says who saves this point now.
    if (!g_phrase_auto.empty()) {
        std::string m;
        GetCtrlVal(p, P_CALIB_MESSAGE, &m);
        const std::string& avant = calib_auto_en_marche() ? g_phrase_main : g_phrase_auto;
        const std::string& apres = calib_auto_en_marche() ? g_phrase_auto : g_phrase_main;
        if (const size_t i = avant.empty() ? std::string::npos : m.find(avant); i != std::string::npos) {
            m.replace(i, avant.size(), apres);
            SetCtrlVal(p, P_CALIB_MESSAGE, m.c_str());
        }
    }
    const bool visible = calib_auto_etalons_pilotes() && g_reglages.enabled;
    SetCtrlAttribute(p, P_CALIB_AUTO, ATTR_VISIBLE, visible ? 1 : 0);
    SetCtrlAttribute(p, P_CALIB_AUTO_ETAT, ATTR_VISIBLE, visible ? 1 : 0);
    if (!visible) return;
    SetCtrlAttribute(p, P_CALIB_AUTO, ATTR_LABEL_TEXT, TS(g_pause ? msg_auto_reprendre : msg_auto_pause));
    if (g_pause) etat(TS(msg_auto_etat_pause));
    else if (g_laisse) etat(TS(msg_auto_etat_main));
    // The leads' message says what is waited for.
    else if (calib_montage_en_attente()) etat("");
    else etat_lectures();
    // While the program goes on, the keyboard is on Pause: one key hands the bench over.
    if (calib_auto_en_marche()) SetActiveCtrl(p, P_CALIB_AUTO);
}

bool calib_auto_en_pause() { return g_pause; }

int cf_button_calib_auto(int panel, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    g_pause = !g_pause;
    if (g_pause) ++g_pauses;
    if (!g_pause) {
        // Resumed: this point is the program's again, its readings counted afresh.
        g_laisse = false;
        g_serie = pacing::SteadyWatch(regle());
        g_serie.restart(Timer());
    }
    calib_auto_afficher();
    if (g_pause) {
        int grise = 1;
        GetCtrlAttribute(panel, P_CALIB_ACTION, ATTR_DIMMED, &grise);
        SetActiveCtrl(panel, grise ? P_CALIB_SUITE : P_CALIB_ACTION);
    }
    return 0;
}

// ================================================================ connection set-ups

void calib_montage_nouveau() {
    g_confirme = false;
    g_annonce = false;
    ++g_montages;
}

bool calib_montage_confirme() { return g_confirme && !g_chaque_point; }
void calib_montage_confirmer() { g_confirme = true; }
void calib_montage_annonce(bool haute_tension) {
    g_annonce = haute_tension;
    g_branchement = true;
    calib_auto_afficher();
}

void calib_montage_suite() {
    if (g_annonce) g_confirme = true;
    g_annonce = false;
    g_branchement = false;
}

bool calib_montage_en_attente() { return g_branchement && flag_traitement == 0; }

int calib_montage_nombre() { return g_montages; }

// ================================================================ time

void calib_temps_point_montre() {
    nouveau_point_si_change();
    identite i = point_courant();
    i.etape = -1;
    if (i == g_point_temps && g_debut_point >= 0) return;
    calib_temps_point_passe();
    g_point_temps = i;
    g_debut_point = Timer();
    g_genre_point = genre_courant();
}

void calib_temps_point_passe() {
    if (g_debut_point < 0) return;
    g_temps.done(g_genre_point, Timer() - g_debut_point);
    g_debut_point = -1.0;
}

std::string calib_temps_restant() {
    std::vector<int> devant;
    double deja = 0.0;
    if (verification()) {
        // From the current point, which may still be the last run's (a point
        // of a list since released, not to be followed): the whole list then.
        bool dedans = false;
        for (const pt_mesure* q = liste_courante; q; q = q->suivant) dedans = dedans || q == pt_mesure_courante;
        bool atteint = !dedans;
        for (const pt_mesure* q = liste_courante; q; q = q->suivant) {
            atteint = atteint || q == pt_mesure_courante;
            if (atteint) devant.push_back(q->fonction);
        }
    } else {
        for (int i = std::max(0, calib_indice); i < NB_POINTS_AJUSTAGE; ++i)
            if (calib_etalon[i].actif && !calib_ligne_sautee_par_regle(i)) devant.push_back(genre_ligne_ajustage(i));
    }
    if (g_debut_point >= 0 && !devant.empty()) {
        // The point under way has already taken part of its time.
        const std::optional<double> m = g_temps.average(devant.front());
        if (m) deja = std::min(*m, Timer() - g_debut_point);
    }
    const std::optional<double> e = g_temps.estimate(devant);
    if (!e || devant.empty()) return {};
    const double reste = std::max(0.0, *e - deja);
    char r[128];
    if (reste < 60.0) std::snprintf(r, sizeof r, "%s", T(msg_deroulement_fin));
    else std::snprintf(r, sizeof r, T(msg_deroulement_reste), static_cast<int>(reste / 60.0 + 0.5));
    return r;
}

void calib_progression_procedure(int* fait, int* total) {
    const int phase = MODE == 2 ? SOUS_MODE : -1;
    if (phase != g_phase) {
        // The phase just ended counts whole; the first counts nothing before it.
        if (MODE == 2 && phase == 0) g_avant_phase = nb_verification;
        else if (MODE == 2 && phase == 4) g_avant_phase += nb_calibration;
        else if (MODE != 2 || phase == 3) g_avant_phase = 0;
        g_phase = phase;
    }
    const bool ajustage = calib_phase_ajustage();
    const int ici = std::max(0, ajustage ? nb_calib_effectue : nb_verif_effectue);
    *fait = g_avant_phase + ici;
    if (MODE != 2) *total = ajustage ? nb_calibration : nb_verification;
    else if (SOUS_MODE == 3) *total = 2 * nb_verification + infos_nb_calibration();
    else *total = 2 * nb_verification + nb_calibration;
    *total = std::max(*total, *fait);
}

calib_auto_bilan calib_auto_bilan_procedure() {
    calib_auto_bilan b;
    b.pilote = g_pilote_debut;
    b.actif = g_actif_debut;
    b.reglages = g_reglages;
    b.confirmation_chaque_point = g_chaque_point;
    b.enregistres = g_points;
    b.laisses = g_laisses;
    b.pauses = g_pauses;
    b.montages = g_montages;
    return b;
}

void calib_auto_register_callbacks() { RegisterCtrlCallback("cf_button_calib_auto", cf_button_calib_auto); }
