// The uncertainty of the verification points and the laboratory's decision
// rule, for the procedures (see incertitude.h).
#include "calib/incertitude.h"

#include "calib/calib.h"
#include "calib/calib_interne.h"
#include "calib/calibrateur.h"
#include "calib/liste.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_certificat.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace {

// SI size of one unit of each function's ranges, as the ranges are labelled.
constexpr double kMicro = 1e-6, kMilli = 1e-3, kNano = 1e-9, kKilo = 1e3, kMega = 1e6;
const double t_unites[NB_FONCTIONS_LISTE][NB_GAMMES_LISTE] = {
    {kMilli, 1, 1, 1, 1},                             // VDC
    {kMilli, 1, 1, 1, 1},                             // VDC pk+
    {kMilli, 1, 1, 1, 1},                             // VDC pk-
    {1, 1, 1, 1},                                     // VAC (from 5 V)
    {kMilli, 1, 1, 1, 1},                             // VAC+DC
    {kMicro, kMilli, kMilli, kMilli, 1},              // IDC
    {kMicro, kMilli, kMilli, kMilli, 1},              // IDC pk+
    {kMicro, kMilli, kMilli, kMilli, 1},              // IDC pk-
    {kMicro, kMilli, kMilli, kMilli, 1},              // IAC
    {kMicro, kMilli, kMilli, kMilli, 1},              // IAC+DC
    {1, kKilo, kKilo, kKilo, kMega, kMega},           // Ohm
    {kNano, kNano, kMicro, kMicro, kMicro, kMicro, kMilli},  // Capacity
    {1},                                              // Diode
    {1, 1, 1, 1},                                     // Frequency
    {1},                                              // Duty cycle+ (percent)
    {1},                                              // Duty cycle-
    {1, 1, 5.0 / 9.0, 5.0 / 9.0},                     // Temperature: degrees C, then F
    {0},                                              // Line test
};

// Their names as the meter shows them (Windows-1252).
const char* const t_noms_unites[NB_FONCTIONS_LISTE][NB_GAMMES_LISTE] = {
    {"mV", "V", "V", "V", "V"},                          // VDC
    {"mV", "V", "V", "V", "V"},                          // VDC pk+
    {"mV", "V", "V", "V", "V"},                          // VDC pk-
    {"V", "V", "V", "V"},                                // VAC
    {"mV", "V", "V", "V", "V"},                          // VAC+DC
    {"\xB5" "A", "mA", "mA", "mA", "A"},                 // IDC
    {"\xB5" "A", "mA", "mA", "mA", "A"},                 // IDC pk+
    {"\xB5" "A", "mA", "mA", "mA", "A"},                 // IDC pk-
    {"\xB5" "A", "mA", "mA", "mA", "A"},                 // IAC
    {"\xB5" "A", "mA", "mA", "mA", "A"},                 // IAC+DC
    {"Ohm", "kOhm", "kOhm", "kOhm", "MOhm", "MOhm"},     // Ohm
    {"nF", "nF", "\xB5" "F", "\xB5" "F", "\xB5" "F", "\xB5" "F", "mF"},  // Capacity
    {"V"},                                               // Diode
    {"Hz", "Hz", "Hz", "Hz"},                            // Frequency (VAC)
    {"%"},                                               // Duty cycle+
    {"%"},                                               // Duty cycle-
    {"\xB0" "C", "\xB0" "C", "\xB0" "F", "\xB0" "F"},    // Temperature
    {nullptr},                                           // Test Line
};

// The quantity of the tables that a function's standard is. The RMS
// functions (AC and AC+DC) are looked up as AC at the point's frequency,
// their zero included: the calibrator then applies a short or opens its
// output, but what is verified is the meter's RMS converter against an AC
// tolerance, and the table's AC floor, not the smaller DC one, is what the
// calibrator states at the bottom of that band.
std::optional<unc::Quantity> grandeur(int fonction, double frequence) {
    using Q = unc::Quantity;
    switch (fonction) {
    case F_VDC: case F_VDC_PKP: case F_VDC_PKM: case F_DIODE: return Q::dc_voltage;
    case F_VAC: case F_VACDC: return frequence > 0 ? Q::ac_voltage : Q::dc_voltage;
    case F_IDC: case F_IDC_PKP: case F_IDC_PKM: return Q::dc_current;
    case F_IAC: case F_IACDC: return frequence > 0 ? Q::ac_current : Q::dc_current;
    case F_OHM: return Q::resistance;
    case F_CAPA: return Q::capacitance;
    case F_TEMP: return Q::temperature;
    case F_FREQ: return Q::frequency;
    default: return std::nullopt;  // duty cycle and line test: no standard of the tables
    }
}

std::string utf8(const char* cp1252) { return rt_from_cp1252(cp1252 ? cp1252 : "").toUtf8().toStdString(); }
std::string cp1252(const std::string& u) { return rt_to_cp1252(QString::fromUtf8(u.c_str())); }

std::string texte_nombre(double v, int decimales) {
    char t[64];
    std::snprintf(t, sizeof t, "%.*f", decimales, v);
    return t;
}

// ---------------------------------------------------------------- the run's state

incertitude_procedure g_procedure;
// The series of readings of the point being shown: the last readings of one
// colour, an overload or a change of colour starting it again.
constexpr size_t kSerieMax = 10;
std::vector<double> g_serie;
int g_couleur_serie = -1;
std::map<const pt_mesure*, incertitude_point> g_points;

void effacer_marque() {
    const int p = tab_fenetre[P_CALIB];
    if (p <= 0) return;
    SetCtrlVal(p, P_CALIB_INCERTITUDE, "");
    SetCtrlVal(p, P_CALIB_ZONE, "");
}

int couleur_zone(unc::Zone z) {
    switch (z) {
    case unc::Zone::pass: return MakeColor(0x1b, 0x6e, 0x2c);
    case unc::Zone::conditional_pass: return MakeColor(0x8a, 0x62, 0x00);
    case unc::Zone::conditional_fail: return MakeColor(0xc0, 0x4a, 0x00);
    case unc::Zone::fail: break;
    }
    return MakeColor(0xb0, 0x10, 0x10);
}

std::string texte_tur(double tur) { return std::isfinite(tur) ? texte_nombre(tur, tur >= 100 ? 0 : 1) : "-"; }

std::string texte_minimum(double m) { return texte_nombre(m, m == std::floor(m) ? 0 : 1); }

void montrer_marque(const pt_mesure& pm, const incertitude_point& r) {
    const int p = tab_fenetre[P_CALIB];
    if (p <= 0) return;
    std::string ligne;
    if (r.budget) {
        char u[128], tur[128];
        std::snprintf(u, sizeof u, T(msg_inc_u), incertitude_texte_u(r, incertitude_nom_unite(pm.fonction, pm.gamme)).c_str(),
                      incertitude_texte_k(r).c_str());
        if (r.verdict.low_tur)
            std::snprintf(tur, sizeof tur, T(msg_inc_tur_faible), texte_tur(r.budget->tur).c_str(),
                          texte_minimum(r.minimum_tur).c_str());
        else
            std::snprintf(tur, sizeof tur, T(msg_inc_tur), texte_tur(r.budget->tur).c_str());
        ligne = std::string(u) + "   " + tur;
    } else {
        ligne = T(msg_inc_sans_u);
    }
    SetCtrlVal(p, P_CALIB_INCERTITUDE, ligne.c_str());
    SetCtrlAttribute(p, P_CALIB_INCERTITUDE, ATTR_TEXT_COLOR,
                     r.verdict.low_tur ? couleur_zone(unc::Zone::conditional_fail) : VAL_BLACK);
    SetCtrlVal(p, P_CALIB_ZONE, incertitude_texte_zone(r.verdict.zone));
    SetCtrlAttribute(p, P_CALIB_ZONE, ATTR_TEXT_COLOR, couleur_zone(r.verdict.zone));
}

// Where the laboratory's files are read: beside the program's settings (the
// user's own copy first, for an installed program), the accuracy tables of
// the user's data folder before the laboratory's.
std::string chemin_laboratoire() { return rt_fichier_programme("laboratory.ini"); }
std::vector<std::string> dossiers_tables() {
    std::vector<std::string> d{MakePathname(rt_dossier_ecriture(), "accuracy")};
    if (rt_dossier_ecriture() != rt_dossier_laboratoire()) d.push_back(MakePathname(rt_dossier_laboratoire(), "accuracy"));
    return d;
}

// The table whose model is in the text; the text kept for the record.
bool choisir_table(const std::string& texte, const char* par) {
    if (texte.empty()) return false;
    const unc::AccuracyTable* t = unc::table_for_identity(g_procedure.tables, texte);
    if (!t) return false;
    g_procedure.table = *t;
    g_procedure.choisie_par = par;
    g_procedure.identification = texte;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- plain functions

double incertitude_unite(int fonction, int gamme) {
    if (fonction < 0 || fonction >= NB_FONCTIONS_LISTE || gamme < 0 || gamme >= nb_gammes_liste(fonction)) return 0.0;
    return t_unites[fonction][gamme];
}

const char* incertitude_nom_unite(int fonction, int gamme) {
    if (fonction < 0 || fonction >= NB_FONCTIONS_LISTE || gamme < 0 || gamme >= NB_GAMMES_LISTE) return nullptr;
    return t_noms_unites[fonction][gamme];
}

std::optional<incertitude_etalon> incertitude_etalon_point(const pt_mesure& point) {
    if (point.fonction < 0 || point.fonction >= NB_FONCTIONS_LISTE || point.gamme < 0 ||
        point.gamme >= NB_GAMMES_LISTE)
        return std::nullopt;
    const int ligne = t_correspond_c_v[point.fonction][point.gamme];
    const consigne_calibrateur c = consigne_verification(point, ligne, 0);
    // A zero of an RMS function has no frequency at the calibrator; the point has one.
    const bool rms = point.fonction == F_VAC || point.fonction == F_VACDC || point.fonction == F_IAC ||
                     point.fonction == F_IACDC;
    const double frequence = rms ? static_cast<double>(point.frequence) : c.frequence;
    const auto q = grandeur(point.fonction, frequence);
    if (!q) return std::nullopt;
    incertitude_etalon e;
    e.grandeur = *q;
    // The frequency function's standard is the frequency itself.
    e.valeur = *q == unc::Quantity::frequency ? c.frequence : c.valeur;
    e.frequence = unc::quantity_is_ac(*q) ? frequence : 0.0;
    return e;
}

std::optional<unc::PointInput> incertitude_entree(const pt_mesure& point, const std::string& texte_lecture,
                                                  const std::vector<double>& lectures) {
    const auto e = incertitude_etalon_point(point);
    if (!e) return std::nullopt;
    unc::PointInput in;
    in.quantity = e->grandeur;
    in.standard_value = e->valeur;
    in.frequency = e->frequence;
    in.unit = incertitude_unite(point.fonction, point.gamme);
    in.resolution = unc::resolution_of_text(texte_lecture);
    in.readings = lectures;
    in.lower = point.limite_min;
    in.upper = point.limite_max;
    return in;
}

incertitude_point incertitude_evaluer(const unc::AccuracyTable* table, const unc::LaboratorySettings& reglages,
                                      const pt_mesure& point, double lecture, const std::string& texte_lecture,
                                      const std::vector<double>& lectures) {
    incertitude_point r;
    if (point.fonction == F_TEST_LIGNE) return r;
    r.evalue = true;
    r.regle = reglages.rule;
    r.minimum_tur = reglages.minimum_tur;
    r.lectures = lectures;
    const auto in = incertitude_entree(point, texte_lecture, lectures);
    if (!in) r.sans_budget = "no accuracy table states the standard of this function";
    else if (!table) r.sans_budget = "no accuracy table for the calibrator";
    else
        r.budget = unc::point_budget(*table, *in, reglages.term ? &*reglages.term : nullptr, &r.sans_budget,
                                     reglages.rounding);
    if (r.budget) r.sans_budget.clear();
    // Without U no guard band can be taken: the limits alone decide.
    const double u = r.budget ? r.budget->expanded : 0.0;
    const double lower = point.limite_min, upper = point.limite_max;
    r.verdict = unc::decide(r.regle, lecture, lower, upper, u, r.minimum_tur, reglages.pass_needs_minimum_tur,
                            r.budget ? r.budget->coverage : unc::coverage_k);
    // A point without a stated U is not marked for its TUR.
    if (!r.budget) r.verdict.low_tur = false;
    const double centre = (lower + upper) / 2;
    r.acceptation_min = centre - r.verdict.acceptance;
    r.acceptation_max = centre + r.verdict.acceptance;
    if (r.regle == unc::Rule::simple) {
        // Exactly the limits, not their centre plus or minus half their width.
        r.acceptation_min = lower;
        r.acceptation_max = upper;
    }
    return r;
}

// ---------------------------------------------------------------- the run

void incertitude_debut() {
    g_procedure = incertitude_procedure{};
    g_points.clear();
    g_serie.clear();
    g_couleur_serie = -1;
    effacer_marque();
    if (MODE == 0) return;
    incertitude_procedure& p = g_procedure;
    p.active = true;
    p.chemin_laboratoire = chemin_laboratoire();
    p.fichier_laboratoire = QFileInfo::exists(rt_chemin_vers_qt(p.chemin_laboratoire));
    if (p.fichier_laboratoire) {
        std::string octets;
        if (!rt_lire_fichier(p.chemin_laboratoire, &octets)) {
            p.problemes.push_back("laboratory.ini cannot be read");
        } else {
            unc::SettingsParse s = unc::parse_laboratory_settings(octets);
            p.reglages = std::move(s.settings);
            for (const unc::FileError& e : s.errors) p.problemes.push_back("laboratory.ini: " + unc::describe(e));
        }
    }
    const std::vector<std::string> dossiers = dossiers_tables();
    for (const std::string& d : dossiers) {
        const QString dossier = rt_chemin_vers_qt(d);
        // The user's own folder is there only once a laboratory made it.
        if (d != dossiers.back() && !QFileInfo(dossier).isDir()) continue;
        unc::TableFolder tables = unc::load_accuracy_tables(std::filesystem::path(dossier.toStdU16String()));
        for (auto& t : tables.tables) p.tables.push_back(std::move(t));
        for (const std::string& e : tables.problems) p.problemes.push_back("accuracy/" + e);
    }

    const std::string identite = calibrateur_identite();
    const std::string instrument = utf8(calib_calibrateur1);
    if (!choisir_table(identite, "calibrator identification") &&
        !choisir_table(instrument, "reference instrument 1")) {
        std::string quoi = "no accuracy table (accuracy/*.acc) holds the model of the calibrator";
        if (!identite.empty()) quoi += " \"" + identite + "\"";
        if (!instrument.empty()) quoi += std::string(identite.empty() ? "" : " or") + " \"" + instrument + "\"";
        p.problemes.push_back(quoi);
    }
    // A laboratory that chose its settings hears of what went wrong; a bench
    // without them keeps the program's verdict and is not asked anything.
    if (p.fichier_laboratoire && !p.problemes.empty()) {
        std::string liste;
        for (const std::string& e : p.problemes) liste += (liste.empty() ? "" : "\n") + cp1252(e);
        std::string texte(liste.size() + 1024, '\0');
        std::snprintf(texte.data(), texte.size(), T(msg_inc_problemes), liste.c_str(),
                      incertitude_texte_regle(p.reglages.rule));
        texte.resize(std::strlen(texte.c_str()));
        attente_off();
        GenericMessagePopup(T(msg_inc_problemes_titre), texte.c_str(), T(msg_calib_ok), "", "", 1, 1, 1);
    }
}

const incertitude_procedure& incertitude_procedure_courante() { return g_procedure; }

void incertitude_nouveau_point() {
    g_serie.clear();
    g_couleur_serie = -1;
    effacer_marque();
}

void incertitude_lecture(bool valide, double valeur, int couleur) {
    if (!valide || !std::isfinite(valeur)) {
        g_serie.clear();
        g_couleur_serie = -1;
        return;
    }
    if (couleur != g_couleur_serie) g_serie.clear();
    g_couleur_serie = couleur;
    g_serie.push_back(valeur);
    if (g_serie.size() > kSerieMax) g_serie.erase(g_serie.begin());
}

const incertitude_point& incertitude_point_enregistre(const pt_mesure* point) {
    static const incertitude_point vide;
    if (!point) return vide;
    const std::string texte = torv2_smeasure;
    float v = 0.0f;
    const bool lu = texte.size() > 1 && valeur_lecture(texte.c_str(), &v);
    std::vector<double> lectures = g_serie;
    if (!lu) lectures.clear();
    else if (lectures.empty()) lectures.push_back(v);
    const unc::AccuracyTable* table = g_procedure.table ? &*g_procedure.table : nullptr;
    incertitude_point r = incertitude_evaluer(table, g_procedure.reglages, *point,
                                              lu ? static_cast<double>(point->mesure) : std::nan(""), texte, lectures);
    const incertitude_point& garde = g_points[point] = std::move(r);
    if (garde.evalue) montrer_marque(*point, garde);
    return garde;
}

const incertitude_point* incertitude_du_point(const pt_mesure* point) {
    const auto i = g_points.find(point);
    return i == g_points.end() ? nullptr : &i->second;
}

// ---------------------------------------------------------------- texts

double incertitude_pourcentage(const incertitude_point& p) {
    if (!p.budget || !(p.budget->half_tolerance > 0)) return std::nan("");
    return 100.0 * p.budget->expanded / p.budget->half_tolerance;
}

std::string incertitude_texte_u(const incertitude_point& p, const char* unite) {
    if (!p.budget) return {};
    std::string t = unc::format_two_digits(p.budget->expanded);
    if (unite && *unite) t += std::string(" ") + unite;
    return t;
}

std::string incertitude_texte_k(const incertitude_point& p) {
    const double k = p.budget ? p.budget->coverage : unc::coverage_k;
    // 2 as always; a Student factor with the two decimals it was taken to.
    return k == unc::coverage_k ? "2" : texte_nombre(k, 2);
}

const char* incertitude_texte_zone(unc::Zone z) {
    switch (z) {
    case unc::Zone::pass: return T(msg_inc_zone_conforme);
    case unc::Zone::conditional_pass: return T(msg_inc_zone_conforme_reserve);
    case unc::Zone::conditional_fail: return T(msg_inc_zone_non_conforme_reserve);
    case unc::Zone::fail: break;
    }
    return T(msg_inc_zone_non_conforme);
}

const char* incertitude_texte_regle(unc::Rule r) {
    switch (r) {
    case unc::Rule::simple: return T(msg_inc_regle_simple);
    case unc::Rule::guarded: return T(msg_inc_regle_garde);
    case unc::Rule::method6: return T(msg_inc_regle_methode6);
    case unc::Rule::rss: break;
    }
    return T(msg_inc_regle_rss);
}
