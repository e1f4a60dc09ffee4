// The run record (JSON). Numbers are the program's own singles, written as
// the shortest text that reads back as the same single; absent values are
// null, never a stand-in zero.
#include "calib/releve.h"

#include "calib/calib.h"
#include "calib/calib_interne.h"
#include "calib/certificat.h"
#include "calib/constat.h"
#include "calib/automatique.h"
#include "calib/incertitude.h"
#include "calib/liste.h"
#include "calib/registre.h"
#include "reports/rapport_texte.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/reglages.h"
#include "torv2/torv2.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSysInfo>
#include <QTime>
#include <QUuid>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

char releve_fichier[260] = "";

namespace {

// Insertion order kept, reals as singles: the texts are those of the program's values.
using json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

struct mot_ecrit {
    int adresse;
    std::string mot;
    int ligne;  // row of the point, -1 outside a point (date, restoring)
};

struct mots_remis {
    int ligne;
    std::vector<int> adresses;
};

struct action_ajustage {
    std::string moment;
    std::string texte;  // the reading before, as the program holds it
    float fenetre_min, fenetre_max;
    bool impossible;
    bool par_programme = false;  // the hands-off bench pressed Adjustment
};

struct point_decide {
    std::string moment;
    std::string texte;
    bool surcharge;
    float mesure;
    float limite_min, limite_max, bande_min, bande_max;
    bool dans_bande, tolere;
    incertitude_point incertitude;  // what the laboratory's rule decided
};

struct etape_test {
    std::string moment;
    int bruit, crete, bruit_attendu, crete_attendu;
};

struct etat_releve {
    bool en_cours = false;
    std::string uid;
    std::string debut;
    std::string radical;        // the stem of the run's files
    bool radical_fixe = false;  // once a file of the run has it
    int mode = 0;
    json mots_avant;  // null until an adjustment phase read them
    std::vector<mot_ecrit> ecrits;
    std::map<int, action_ajustage> actions;
    json ajustage;                   // null until the phase ended
    json verifications = json::array();
    json constats = json::array();
    json rapports = json::array();
    json derogations = json::array();
    std::vector<mots_remis> remis;  // words put back at impossible points
    // The verification phase under way.
    std::map<const pt_mesure*, point_decide> points;
    std::map<const pt_mesure*, std::map<int, etape_test>> etapes;
    std::map<const pt_mesure*, std::string> ignores;
    std::map<const pt_mesure*, bool> par_programme;  // saved by the hands-off bench
    std::string debut_phase;
    bool phase_close = false;  // the phase under way is already in the record
    json decision;             // the rule of the run; null for an adjustment alone
    std::string copie_eeprom;  // path of the run's copy of the words
    bool hors_point = false;   // words put back: outside any point
    std::string fin, issue;
} g;

std::string g_poste;
void (*g_suite)(const std::string&, const std::string&) = nullptr;

std::string utf8(const char* cp1252) { return rt_from_cp1252(cp1252 ? cp1252 : "").toUtf8().toStdString(); }
std::string utf8(const std::string& s) { return utf8(s.c_str()); }
std::string chemin_utf8(const std::string& chemin) { return rt_chemin_vers_qt(chemin).toUtf8().toStdString(); }

// The moment, ISO 8601 with the offset from UTC of the local time.
std::string maintenant() {
    const RtDateTime t = rt_now_local();
    const QDateTime d(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    // The offset always written out, +00:00 included.
    const int decalage = d.offsetFromUtc() / 60;
    char s[48];
    std::snprintf(s, sizeof s, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, decalage < 0 ? '-' : '+', std::abs(decalage) / 60, std::abs(decalage) % 60);
    return s;
}

const char* nom_procedure(int mode) {
    return mode == 0 ? "adjustment" : mode == 1 ? "verification" : "verification and adjustment";
}

const char* nom_phase_verification() {
    return MODE == 1 ? "verification" : SOUS_MODE == 3 ? "first verification" : "second verification";
}

json intervalle(float a, float b) { return json::array({a, b}); }

// Units of the adjustment rows 0-26.
const char* const t_unites_ajustage[NB_POINTS_AJUSTAGE] = {
    "mV", "mV", "mV", "V", "V", "V", "V", "V", "mV", "mV", "Ohm", "Ohm", "kOhm", "kOhm",
    "kOhm", "MOhm", "MOhm", "nF", "nF", "V", "V", "\xB5" "A", "\xB5" "A", "mA", "mA", "mA", "A",
};

json unite(int fonction, int gamme) {
    const char* u = incertitude_nom_unite(fonction, gamme);
    return u ? json(utf8(u)) : json(nullptr);
}

// The functions whose signal has a frequency of its own.
bool avec_frequence(int f) {
    return f == F_VAC || f == F_VACDC || f == F_IAC || f == F_IACDC || f == F_CYCLE_P || f == F_CYCLE_M ||
           f == F_TEST_LIGNE;
}

json texte_ou_null(const char* t) { return t && *t ? json(utf8(t)) : json(nullptr); }

json informations() {
    auto instrument = [](const char* type, const char* numero, const char* valide, const char* intervalle) {
        return json{{"type", utf8(type)}, {"number", utf8(numero)}, {"adjusted_on", utf8(valide)},
                    {"interval", utf8(intervalle)}};
    };
    return json{
        {"calibration_center", utf8(calib_ste_calib)},
        {"town", utf8(calib_ville)},
        {"department", utf8(calib_service)},
        {"operator", utf8(calib_operateur)},
        {"customer", utf8(calib_ste_client)},
        {"file_number", utf8(calib_num_dossier)},
        {"serial_number", utf8(calib_num_multimetre)},
        {"adjustment_interval", utf8(calib_periodicite)},
        {"temperature", utf8(calib_temperature)},
        {"humidity", utf8(calib_humidite)},
        // The threshold is asked only for a procedure that verifies.
        {"threshold_percent", g.mode == 0 ? json(nullptr) : json(calib_seuil)},
        {"instruments",
         json::array({instrument(calib_calibrateur1, calib_calib1_num, calib_calib1_valid, calib_calib1_interval),
                      instrument(calib_calibrateur2, calib_calib2_num, calib_calib2_valid, calib_calib2_interval),
                      instrument(calib_calibrateur3, calib_calib3_num, calib_calib3_valid, calib_calib3_interval)})},
        {"comments", utf8(calib_commentaire)},
    };
}

json appareil() {
    return json{{"model", utf8(calib_nom_modele(torv2_benchtop, torv2_point))},
                {"model_code", torv2_point},
                {"bench_top", torv2_benchtop != 0},
                {"status_version", torv2_version},
                {"serial_number", utf8(calib_num_multimetre)},
                {"last_adjustment", texte_ou_null(torv2_date)}};
}

// SERIAL_YYYY-MM-DD_HHMMSS: the serial number as a file name (letters,
// digits, '-' and '_' kept, anything else '_') and the moment.
std::string radical_du_moment() {
    std::string numero;
    for (const char* p = calib_num_multimetre; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        numero += (c < 0x80 && std::isalnum(c)) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
    }
    if (numero.empty()) numero = "meter";
    const RtDateTime t = rt_now_local();
    char h[32];
    std::snprintf(h, sizeof h, "_%04d-%02d-%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return numero + h;
}

bool dans_liste_pb(int ligne) {
    for (const calib_pb_noeud* n = calib_pb; n; n = n->next)
        if (n->row == ligne) return true;
    return false;
}

// What the program found for the row: not reached by the action, found
// impossible (by its window, or a coefficient its word could not carry), or adjusted.
const char* resultat_ligne(int ligne) {
    if (calib_etalon[ligne].ajuste != 1) return "not adjusted";
    const auto a = g.actions.find(ligne);
    if (dans_liste_pb(ligne) || (a != g.actions.end() && a->second.impossible)) return "impossible";
    return "adjusted";
}

json mots_du_point(int ligne) {
    json mots = json::array();
    for (const mot_ecrit& m : g.ecrits)
        if (m.ligne == ligne) mots.push_back(json{{"address", m.adresse}, {"word", utf8(m.mot)}});
    return mots;
}

json adresses_remises(int ligne) {
    json a = json::array();
    for (const mots_remis& r : g.remis)
        if (r.ligne == ligne)
            for (int adresse : r.adresses) a.push_back(adresse);
    return a;
}

// The number a reading text holds; false on an overload or a text without one.
bool nombre_lecture(const std::string& texte, float* v) {
    return texte.size() > 1 && valeur_lecture(texte.c_str(), v);
}

json nombre_ou_null(double v) { return std::isfinite(v) ? json(static_cast<float>(v)) : json(nullptr); }

const char* nom_source(unc::Source s) {
    switch (s) {
    case unc::Source::reference_standard: return "reference standard";
    case unc::Source::resolution: return "resolution";
    case unc::Source::repeatability: return "repeatability";
    case unc::Source::laboratory: break;
    }
    return "laboratory";
}

// The budget of a point and the verdict of the laboratory's rule.
json incertitude_json(const incertitude_point& r) {
    json contributions = json::array();
    json lectures = json::array();
    for (double v : r.lectures) lectures.push_back(static_cast<float>(v));
    if (r.budget)
        for (const unc::Contribution& c : r.budget->contributions)
            contributions.push_back(json{{"source", nom_source(c.source)},
                                         {"name", c.name.empty() ? json(nullptr) : json(c.name)},
                                         {"distribution", std::string(unc::distribution_name(c.distribution))},
                                         {"figure", nombre_ou_null(c.figure)},
                                         {"divisor", nombre_ou_null(c.divisor)},
                                         {"standard_uncertainty", nombre_ou_null(c.standard)},
                                         // null: infinite (a Type B term)
                                         {"degrees_of_freedom", nombre_ou_null(c.degrees_of_freedom)}});
    return json{
        {"expanded", r.budget ? nombre_ou_null(r.budget->expanded) : json(nullptr)},
        {"coverage_factor", r.budget ? static_cast<float>(r.budget->coverage) : static_cast<float>(unc::coverage_k)},
        // The probability every U is stated at, k = 2 for a normal distribution.
        {"coverage_probability", 0.9545f},
        // null: infinite, k = 2.
        {"effective_degrees_of_freedom", r.budget ? nombre_ou_null(r.budget->effective_dof) : json(nullptr)},
        {"combined", r.budget ? nombre_ou_null(r.budget->combined) : json(nullptr)},
        {"tur", r.budget ? nombre_ou_null(r.budget->tur) : json(nullptr)},
        {"contributions", contributions},
        {"readings", lectures},
        {"no_budget_reason", r.budget ? json(nullptr) : json(r.sans_budget)},
        {"decision_rule", std::string(unc::rule_info(r.regle).key)},
        {"acceptance_limits", json::array({static_cast<float>(r.acceptation_min), static_cast<float>(r.acceptation_max)})},
        {"guard_band", nombre_ou_null(r.verdict.guard)},
        {"zone", std::string(unc::zone_name(r.verdict.zone))},
        {"false_accept_probability", nombre_ou_null(r.verdict.false_accept)},
        {"low_tur", r.verdict.low_tur},
        {"pass_withheld", r.verdict.pass_withheld},
    };
}

// The rule of the run and where the calibrator's accuracy came from.
json decision_json() {
    const incertitude_procedure& p = incertitude_procedure_courante();
    if (!p.active) return nullptr;
    const unc::LaboratorySettings& s = p.reglages;
    json terme = nullptr;
    if (s.term)
        terme = json{{"name", s.term->name}, {"ppm", static_cast<float>(s.term->ppm)},
                     {"digits", static_cast<float>(s.term->digits)},
                     {"distribution", std::string(unc::distribution_name(s.term->distribution))}};
    json table = nullptr;
    if (p.table)
        table = json{{"model", p.table->model}, {"title", p.table->title}, {"chosen_by", p.choisie_par},
                     {"identification", p.identification}};
    json problemes = json::array();
    for (const std::string& e : p.problemes) problemes.push_back(e);
    return json{{"rule", std::string(unc::rule_info(s.rule).key)},
                {"rule_name", std::string(unc::rule_info(s.rule).name)},
                {"minimum_tur", static_cast<float>(s.minimum_tur)},
                {"pass_needs_minimum_tur", s.pass_needs_minimum_tur},
                {"rounding", std::string(unc::rounding_key(s.rounding))},
                {"laboratory_settings", p.fichier_laboratoire},
                {"laboratory_term", terme},
                {"accuracy_table", table},
                {"problems", problemes}};
}

// Who saved the readings: the option in force, how the high voltages were
// confirmed, and what the program did by itself.
json hands_off() {
    const calib_auto_bilan b = calib_auto_bilan_procedure();
    return json{{"calibrator_on_a_link", b.pilote},
                {"enabled", b.actif},
                {"steady_readings", b.reglages.readings},
                {"steady_digits", static_cast<float>(b.reglages.digits)},
                {"timeout_s", static_cast<float>(b.reglages.timeout)},
                {"high_voltage_confirmation", b.confirmation_chaque_point ? "every point" : "once per connection set-up"},
                {"connection_set_ups", b.montages},
                {"points_saved_by_program", b.enregistres},
                {"points_left_to_technician", b.laisses},
                {"pauses", b.pauses}};
}

json point_verification(int index, const pt_mesure* p) {
    const int f = p->fonction, gm = p->gamme;
    const bool ligne_valide = f >= 0 && f < NB_FONCTIONS_LISTE && gm >= 0 && gm < NB_GAMMES_LISTE;
    const int ligne = ligne_valide ? t_correspond_c_v[f][gm] : -1;
    json o{
        {"index", index},
        {"row", ligne >= 0 ? json(ligne) : json(nullptr)},
        {"label", ligne >= 0 ? json(utf8(calib_etalon[ligne].libelle)) : json(nullptr)},
        {"function", utf8(f >= 0 && f < NB_FONCTIONS_LISTE ? libelle_fonction_liste[f] : "")},
        {"range", utf8(libelle_gamme_liste(f, gm))},
        {"unit", unite(f, gm)},
        {"value", f == F_TEST_LIGNE ? json(nullptr) : json(p->valeur)},
        {"frequency", avec_frequence(f) ? json(p->frequence) : json(nullptr)},
    };
    const auto d = g.points.find(p);
    const auto e = g.etapes.find(p);
    const auto ign = g.ignores.find(p);
    const bool mesure = p->mesuree == 1;
    std::string statut = mesure ? "measured" : ign != g.ignores.end() ? "skipped" : "not measured";
    o["status"] = statut;
    o["skip_reason"] = !mesure && ign != g.ignores.end() ? json(utf8(ign->second)) : json(nullptr);
    json moment = nullptr, lecture = nullptr, texte = nullptr, limites = nullptr, bande = nullptr, dans_bande = nullptr;
    bool surcharge = false;
    std::string verdict = statut;
    json etapes = nullptr;
    if (mesure && f == F_TEST_LIGNE) {
        verdict = p->mesure == 1.0f ? "passed" : "failed";
        etapes = json::array();
        if (e != g.etapes.end())
            for (const auto& [k, s] : e->second) {
                etapes.push_back(json{{"stage", k}, {"time", s.moment}, {"noise", s.bruit}, {"peak", s.crete},
                                      {"expected_noise", s.bruit_attendu}, {"expected_peak", s.crete_attendu},
                                      {"passed", s.bruit == s.bruit_attendu && s.crete == s.crete_attendu}});
                moment = s.moment;
            }
    } else if (mesure && d != g.points.end()) {
        const point_decide& r = d->second;
        moment = r.moment;
        lecture = r.surcharge ? json(nullptr) : json(r.mesure);
        texte = utf8(r.texte);
        surcharge = r.surcharge;
        limites = intervalle(r.limite_min, r.limite_max);
        bande = intervalle(r.bande_min, r.bande_max);
        dans_bande = r.dans_bande;
        verdict = r.dans_bande ? "in band" : r.tolere ? "in tolerance" : "out of tolerance";
    }
    o["time"] = moment;
    o["reading"] = lecture;
    o["reading_text"] = texte;
    o["overload"] = surcharge;
    o["limits"] = limites;
    o["band"] = bande;
    o["in_band"] = dans_bande;
    o["verdict"] = verdict;
    o["line_test_stages"] = etapes;
    o["uncertainty"] = mesure && d != g.points.end() && d->second.incertitude.evalue
                           ? incertitude_json(d->second.incertitude)
                           : json(nullptr);
    const auto par = g.par_programme.find(p);
    o["saved_by"] = mesure && par != g.par_programme.end() ? json(par->second ? "program" : "technician") : json(nullptr);
    return o;
}

// The verification phase under way, as it stands.
json phase_verification(bool terminee) {
    json points = json::array();
    int index = 0;
    for (const pt_mesure* p = liste_courante; p; p = p->suivant) points.push_back(point_verification(index++, p));
    return json{{"phase", nom_phase_verification()},
                {"started", g.debut_phase.empty() ? json(nullptr) : json(g.debut_phase)},
                {"ended", maintenant()},
                {"completed", terminee},
                {"threshold_percent", calib_seuil},
                {"points", points}};
}

void clore_verification(bool terminee) {
    g.verifications.push_back(phase_verification(terminee));
    g.points.clear();
    g.etapes.clear();
    g.ignores.clear();
    g.par_programme.clear();
    g.debut_phase.clear();
    g.phase_close = true;
}

bool phase_verification_ouverte() { return !g.debut_phase.empty(); }

void ouvrir_phase_verification() {
    if (g.debut_phase.empty()) g.debut_phase = maintenant();
    g.phase_close = false;
}

std::string nom_fichier(const std::string& chemin) {
    const size_t coupure = chemin.find_last_of("\\/");
    return coupure == std::string::npos ? chemin : chemin.substr(coupure + 1);
}

// The words read before the adjustment phase.
json mots_avant_json() {
    json mots = json::object();
    for (int i = 0; i < NB_MOTS_SAUVES; ++i) {
        char a[8];
        std::snprintf(a, sizeof a, "%02d", i);
        mots[a] = utf8(calib_data_eeprom[i]);
    }
    return mots;
}

// The adjustment phase as it stands: its rows and the repair verdict.
json ajustage_json() {
    json lignes = json::array();
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        const point_etalon& p = calib_etalon[i];
        if (i == LIGNE_RMS && p.ajuste != 1) continue;
        const bool rms = i == LIGNE_RMS;
        const auto a = g.actions.find(i);
        const bool vu = a != g.actions.end() && p.ajuste == 1;
        float avant = 0.0f;
        const bool lu = vu && !rms && nombre_lecture(a->second.texte, &avant);
        lignes.push_back(json{
            {"row", i},
            {"label", utf8(p.libelle)},
            {"unit", utf8(t_unites_ajustage[i])},
            {"active", p.actif != 0},
            {"standard", p.etalon},
            {"time", vu ? json(a->second.moment) : json(nullptr)},
            {"window", vu && !rms ? intervalle(a->second.fenetre_min, a->second.fenetre_max) : json(nullptr)},
            // The RMS zero reads nothing before and has no limits of its own.
            {"reading_before", lu ? json(p.mesure_avant) : json(nullptr)},
            {"reading_before_text", vu && !rms ? json(utf8(a->second.texte)) : json(nullptr)},
            {"overload", vu && !rms && !lu},
            {"reading_after", vu && !rms ? json(p.mesure_apres) : json(nullptr)},
            {"reading_after_text", vu && !rms ? json(utf8(p.texte_apres)) : json(nullptr)},
            {"limits", vu && !rms ? intervalle(p.limite_min, p.limite_max) : json(nullptr)},
            {"result", resultat_ligne(i)},
            {"words_written", mots_du_point(i)},
            {"words_put_back", adresses_remises(i)},
            {"adjusted_by", vu ? json(a->second.par_programme ? "program" : "technician") : json(nullptr)},
        });
    }
    json rangs = json::array();
    for (const calib_pb_noeud* n = calib_pb; n; n = n->next)
        rangs.push_back(json{{"row", n->row},
                             {"label", n->row >= 0 && n->row < NB_POINTS_ETALON ? utf8(calib_etalon[n->row].libelle)
                                                                                 : std::string()}});
    return json{{"ended", maintenant()},
                {"rows", lignes},
                {"repair", json{{"needed", repare == 1}, {"problem_rows", rangs}}}};
}

// An adjustment phase has its words and is not yet in the record.
bool ajustage_en_cours() { return calib_phase_ajustage() && !g.copie_eeprom.empty() && g.ajustage.is_null(); }

json document(const json& mots_avant, const json& ajustage, const json& verifications, const std::string& fin,
              const std::string& issue) {
    static const char* const langues[] = {"fr", "en", "de", "es"};
    json eeprom = nullptr;
    if (!g.copie_eeprom.empty())
        eeprom = json{{"name", chemin_utf8(nom_fichier(g.copie_eeprom))}, {"path", chemin_utf8(g.copie_eeprom)}};
    json ecrits = json::array();
    for (const mot_ecrit& m : g.ecrits)
        ecrits.push_back(json{{"address", m.adresse}, {"word", utf8(m.mot)},
                              {"row", m.ligne >= 0 ? json(m.ligne) : json(nullptr)}});
    return json{
        {"format", "qxtorv2-run-record"},
        {"format_version", RELEVE_FORMAT_VERSION},
        {"program", "QX-TORV2 C"},
        {"run_id", g.uid},
        {"bench", g_poste.empty() ? QSysInfo::machineHostName().toStdString() : g_poste},
        {"procedure", nom_procedure(g.mode)},
        {"started", g.debut},
        {"ended", fin.empty() ? json(nullptr) : json(fin)},
        {"outcome", fin.empty() ? json(nullptr) : json(issue)},
        {"language", langues[calib_langue % NB_LANGUES]},
        {"meter", appareil()},
        {"information", informations()},
        {"decision", g.decision},
        {"standard_overrides", g.derogations},
        {"eeprom_before", mots_avant},
        {"words_written", ecrits},
        {"adjustment", ajustage},
        {"verifications", verifications},
        {"statements", g.constats},
        {"files", json{{"reports", g.rapports}, {"eeprom_copy", eeprom}}},
        {"hands_off", hands_off()},
    };
}

std::string texte_document(const json& r) { return r.dump(2, ' ', false, json::error_handler_t::replace) + "\n"; }

// The run as it stands, on disk: what a crash leaves for the next start.
void journal() {
    if (!g.en_cours) return;
    registre_journal_ecrire(rapport_dossier_releves(), releve_radical(), releve_instantane());
}

}  // namespace

const texte_issue t_issues_releve[] = {
    {ISSUE_TERMINEE, "completed", false},
    {ISSUE_AJUSTAGE_INUTILE, "completed: no adjustment needed", false},
    {ISSUE_ANNULEE, "cancelled", false},
    {ISSUE_RIEN_A_AJUSTER, "nothing to adjust", false},
    {ISSUE_AUCUN_AJUSTAGE, "no adjustment done", false},
    {ISSUE_AUCUN_POINT, "no verification point", false},
    {ISSUE_AUCUNE_VERIFICATION, "no verification done", false},
    {ISSUE_REPARATION, "adjustment refused: repair needed", false},
    {ISSUE_SANS_TRACABILITE, "aborted: no traceability", false},
    {ISSUE_AJUSTAGE_DECLINE, "adjustment declined", false},
    {ISSUE_MOTS_NON_SAUVES, "aborted: the meter's words could not be saved", false},
    {ISSUE_ABANDON, "aborted", false},
    {ISSUE_LIAISON, "link failure", true},
    {ISSUE_SIGNAL, "interrupted", true},
    {ISSUE_LAISSEE_OUVERTE, "interrupted", false},
};

std::string releve_texte_issue(issue_releve issue, const std::string& detail) {
    for (const texte_issue& t : t_issues_releve)
        if (t.issue == issue) return t.detail && !detail.empty() ? std::string(t.texte) + ": " + detail : t.texte;
    return "aborted";
}

bool releve_ouvert() { return g.en_cours; }

void releve_mots_hors_point(bool hors_point) { g.hors_point = hors_point; }

std::string releve_instantane() {
    json verifications = g.verifications;
    if (phase_verification_ouverte() && !g.phase_close && !calib_phase_ajustage())
        verifications.push_back(phase_verification(false));
    const bool ajustage = ajustage_en_cours();
    return texte_document(
        document(ajustage ? mots_avant_json() : g.mots_avant, ajustage ? ajustage_json() : g.ajustage, verifications,
                 maintenant(), releve_texte_issue(ISSUE_LAISSEE_OUVERTE)));
}

void releve_debut() {
    g = etat_releve{};
    g.en_cours = true;
    g.uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    g.debut = maintenant();
    g.radical = radical_du_moment();
    g.mode = MODE;
    // A procedure that verifies starts with its (first) verification.
    if (MODE != 0) g.debut_phase = g.debut;
    incertitude_debut();
    g.decision = decision_json();
    registre_journal_ouvrir(g.uid);
    journal();
}

void releve_definir_poste(const std::string& nom) { g_poste = nom; }

void releve_apres_ecriture(void (*suite)(const std::string&, const std::string&)) { g_suite = suite; }

std::string releve_radical() {
    if (g.radical.empty()) g.radical = radical_du_moment();
    return g.radical;
}

int releve_ecrire_fichier(const char* extension, const std::string& octets, int mode, std::string* chemin) {
    // The kinds of file a run leaves, so that its stem is free for all of them.
    static const char* const kExtensions[] = {".eeprom", ".json"};
    const std::string dossier = rapport_dossier_releves();
    const std::string base = releve_radical();
    // Another run's file of the same stem (two runs in one second, or a
    // folder shared by benches) is never replaced: the next free number is
    // taken, for this file and the run's later ones.
    for (int n = 1; n < 1000; ++n) {
        const std::string radical = n == 1 ? base : base + "-" + std::to_string(n);
        bool pris = false;
        if (!g.radical_fixe)
            for (const char* e : kExtensions)
                pris = pris || QFileInfo::exists(rt_chemin_vers_qt(MakePathname(dossier, radical + e)));
        if (pris) continue;
        const std::string c = MakePathname(dossier, radical + extension);
        const int r = rt_ecrire_fichier_nouveau(c, octets, mode);
        if (r == RT_FICHIER_EXISTE) continue;
        if (chemin) *chemin = c;
        if (r != 0) return -1;
        g.radical = radical;
        g.radical_fixe = true;
        if (std::string(extension) == ".eeprom") {
            g.copie_eeprom = c;
            journal();
        }
        return 0;
    }
    if (chemin) *chemin = MakePathname(dossier, base + extension);
    return -1;
}

void releve_mots_remis(int ligne, const std::vector<int>& adresses) {
    if (g.en_cours && !adresses.empty()) {
        g.remis.push_back({ligne, adresses});
        journal();
    }
}

int calib_ecrire_mot(int adresse, const char* mot) {
    const int r = torv2_write_eeprom(adresse, mot);
    if (r == 0 && g.en_cours) {
        const bool point =
            !g.hors_point && calib_phase_ajustage() && calib_indice >= 0 && calib_indice < NB_POINTS_AJUSTAGE;
        g.ecrits.push_back({adresse, mot ? mot : "", point ? calib_indice : -1});
        // Each word in the meter is in the record on the disk.
        journal();
    }
    return r;
}

void releve_point_ajuste(bool impossible) {
    if (!g.en_cours || calib_indice < 0 || calib_indice >= NB_POINTS_AJUSTAGE) return;
    const point_etalon& p = calib_etalon[calib_indice];
    g.actions[calib_indice] = {maintenant(), torv2_smeasure, p.fenetre_min, p.fenetre_max, impossible,
                               calib_auto_geste_en_cours()};
    journal();
}

void releve_point_enregistre(const pt_mesure* p, bool dans_bande) {
    if (!g.en_cours || !p) return;
    ouvrir_phase_verification();
    point_decide d;
    d.moment = maintenant();
    d.texte = torv2_smeasure;
    float v = 0.0f;
    d.surcharge = !nombre_lecture(d.texte, &v);
    d.mesure = p->mesure;
    d.limite_min = p->limite_min;
    d.limite_max = p->limite_max;
    d.bande_min = seuil_min_calib;
    d.bande_max = seuil_max_calib;
    d.dans_bande = dans_bande;
    d.tolere = !d.surcharge && p->mesure >= p->limite_min && p->mesure <= p->limite_max;
    if (const incertitude_point* i = incertitude_du_point(p)) d.incertitude = *i;
    g.points[p] = d;
    g.par_programme[p] = calib_auto_geste_en_cours();
    g.ignores.erase(p);
    journal();
}

void releve_test_ligne_etape(const pt_mesure* p, int etape, int bruit, int crete, int bruit_attendu,
                             int crete_attendu) {
    if (!g.en_cours || !p) return;
    ouvrir_phase_verification();
    g.etapes[p][etape] = {maintenant(), bruit, crete, bruit_attendu, crete_attendu};
    g.par_programme[p] = calib_auto_geste_en_cours();
    journal();
}

void releve_point_ignore(const pt_mesure* p, const char* raison) {
    if (!g.en_cours || !p) return;
    ouvrir_phase_verification();
    g.ignores[p] = raison ? raison : "";
    journal();
}

void releve_derogation_etalon(const char* modele, const char* numero, const char* echeance, const char* qui,
                              const char* raison) {
    if (!g.en_cours) return;
    g.derogations.push_back(json{{"model", utf8(modele)}, {"serial", utf8(numero)}, {"due", utf8(echeance)},
                                 {"by", utf8(qui)}, {"reason", utf8(raison)}, {"time", maintenant()}});
    journal();
}

void releve_ajustage_termine() {
    if (!g.en_cours) return;
    // The words read before the phase (the last phase's, in a combined run).
    g.mots_avant = mots_avant_json();
    g.ajustage = ajustage_json();
    // The second verification of a combined run follows.
    if (MODE == 2) {
        g.debut_phase = maintenant();
        g.phase_close = false;
    }
    journal();
}

void releve_verification_terminee() {
    if (!g.en_cours || g.phase_close) return;
    clore_verification(true);
    journal();
}

void releve_constat() {
    if (!g.en_cours) return;
    // One statement per phase: confirmed again, the last one stands.
    if (!g.constats.empty() && g.constats.back()["phase"] == nom_phase_verification()) g.constats.erase(g.constats.size() - 1);
    g.constats.push_back(json{{"phase", nom_phase_verification()},
                              {"time", maintenant()},
                              {"satisfies", jugement[0] == 1},
                              {"does_not_satisfy", jugement[1] == 1},
                              {"to_be_adjusted", jugement[2] == 1},
                              {"to_be_repaired", jugement[3] == 1},
                              {"to_be_downgraded", jugement[4] == 1},
                              {"to_be_scrapped", jugement[5] == 1},
                              {"other", jugement[6] == 1},
                              {"other_text", jugement[6] == 1 ? json(utf8(message_autre)) : json(nullptr)}});
    journal();
}

void releve_fichier_rapport(const char* genre, const char* chemin) {
    if (!g.en_cours || !chemin || !*chemin) return;
    const std::string c = chemin;
    const std::string nom = nom_fichier(c);
    // The print file is deleted once printed.
    if (nom == FICHIER_IMPRESSION) return;
    const char* phase = calib_phase_ajustage() ? "adjustment" : nom_phase_verification();
    g.rapports.push_back(json{{"kind", genre ? genre : ""}, {"phase", phase}, {"name", chemin_utf8(nom)},
                              {"path", chemin_utf8(c)}});
    journal();
}

std::string releve_json() { return texte_document(document(g.mots_avant, g.ajustage, g.verifications, g.fin, g.issue)); }

void releve_fin(issue_releve issue, const std::string& detail) {
    if (!g.en_cours) return;
    // A verification phase left before its end keeps what was measured, an
    // adjustment phase the rows done so far.
    if (phase_verification_ouverte() && !g.phase_close && !calib_phase_ajustage()) clore_verification(false);
    if (ajustage_en_cours()) {
        g.mots_avant = mots_avant_json();
        g.ajustage = ajustage_json();
    }
    g.en_cours = false;
    g.hors_point = false;
    g.fin = maintenant();
    g.issue = releve_texte_issue(issue, detail);
    const std::string texte = releve_json();
    std::string chemin;
    if (releve_ecrire_fichier(".json", texte, RT_ECRITURE_BINAIRE, &chemin) == 0) {
        CopyString(releve_fichier, chemin.c_str());
        if (g_suite) g_suite(chemin, texte);
        // The record is where it goes, and the waiting list has it when the
        // database did not take it: the journal has done its work.
        registre_journal_fermer();
        certificat_proposer(chemin, texte);
        return;
    }
    // As for a report: the technician knows the record is missing. The
    // journal stays: the next start writes the run from it.
    attente_off();
    char message[1024];
    std::snprintf(message, sizeof message, T(msg_releve_echec), chemin.c_str());
    MessagePopup(T(titre_mess_err), message);
}
