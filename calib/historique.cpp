// A meter's history: its runs from the records database, and each point's
// as-found error run after run, drawn against its tolerance and the
// adjustment threshold, so that a range walking towards its limit is seen
// before it leaves it.
#include "calib/historique.h"

#include "calib/incertitude.h"
#include "calib/registre.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_derive.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/aide.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_historique.h"
#include "shell/messages_saisie.h"
#include "shell/reglages.h"

#include <QDate>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

int panneau() { return tab_fenetre[P_HISTORIQUE]; }

// The meter shown: its runs and its points, as the lists hold them.
std::vector<registre_passage> g_passages;
std::vector<registre_point> g_points;
// Or a reference standard: its runs and the points its error changes.
bool g_etalon = false;
registre_etalon_passages g_concernes;
// The register's standards, as the ring lists them after its first entry.
std::vector<registre_etalon> g_registre;

struct NomStocke {
    const char* stocke;
    const char* const* texte;
};
const NomStocke kProcedures[] = {
    {"verification", msg_procedure_verification},
    {"adjustment", msg_procedure_ajustage},
    {"verification and adjustment", msg_procedure_verifajust},
};
const NomStocke kVerdicts[] = {
    {"satisfies", msg_verdict_satisfait},
    {"does not satisfy", msg_verdict_satisfait_pas},
    {"adjusted", msg_verdict_ajuste},
    {"repair needed", msg_verdict_a_reparer},
    {"cancelled", msg_verdict_abandonne},
    {"in band", msg_verdict_point_seuil},
    {"in tolerance", msg_verdict_point_tolerance},
    {"out of tolerance", msg_verdict_point_hors},
};

std::string nom(const NomStocke* noms, size_t n, const std::string& stocke) {
    for (size_t i = 0; i < n; ++i)
        if (stocke == noms[i].stocke) return TS(noms[i].texte);
    return stocke;
}

// What a point's entry was judged: a reading, or an overload, as the run decided.
bool est_une_mesure(const registre_mesure& m) {
    return m.avec_ecart || m.verdict == "in band" || m.verdict == "in tolerance" || m.verdict == "out of tolerance";
}

int etat(const registre_mesure& m) {
    if (m.verdict == "in band") return RT_DERIVE_VERT;
    if (m.verdict == "in tolerance") return RT_DERIVE_JAUNE;
    return RT_DERIVE_ROUGE;
}

std::string colonne(const std::string& t, size_t largeur) {
    std::string r = t.size() >= largeur ? t.substr(0, largeur - 1) : t;
    r.resize(largeur, ' ');
    return r;
}

std::string nombre(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.6g", v);
    return t;
}

std::string texte_ecart(const registre_mesure& m) {
    if (!m.avec_ecart) return TS(msg_historique_surcharge);
    char t[32];
    std::snprintf(t, sizeof t, "%+.1f %%", m.ecart);
    return t;
}

std::string libelle_point(const registre_point& p) {
    std::string t = p.fonction + " " + p.gamme + "  " + nombre(p.valeur);
    if (!p.unite.empty()) t += " " + p.unite;
    if (p.frequence >= 0) t += "  " + std::to_string(p.frequence) + " Hz";
    return t;
}

// How far the last reading went: an overload is the worst.
double gravite(const registre_point& p) {
    if (p.mesures.empty()) return -1.0;
    const registre_mesure& m = p.mesures.back();
    return m.avec_ecart ? std::fabs(m.ecart) : std::numeric_limits<double>::infinity();
}

void message(const std::string& texte, bool erreur) {
    SetCtrlVal(panneau(), P_HISTORIQUE_MESSAGE, texte);
    SetCtrlAttribute(panneau(), P_HISTORIQUE_MESSAGE, ATTR_TEXT_COLOR, erreur ? MakeColor(190, 0, 0) : VAL_BLACK);
}

// The runs' columns, and the heading over them in the same widths.
constexpr size_t kColonnes[] = {18, 27, 20, 22};

std::string ligne_passage(const registre_passage& r) {
    return colonne(historique_date(r.debut, true), kColonnes[0]) +
           colonne(historique_procedure(r.procedure), kColonnes[1]) +
           colonne(historique_verdict(r.verdict), kColonnes[2]) + colonne(r.operateur, kColonnes[3]) + r.poste;
}

void entete() {
    SetCtrlVal(panneau(), P_HISTORIQUE_ENTETE,
               colonne(TS(msg_historique_col_date), kColonnes[0]) +
                   colonne(TS(msg_historique_col_procedure), kColonnes[1]) +
                   colonne(TS(msg_historique_col_verdict), kColonnes[2]) +
                   colonne(TS(msg_historique_col_operateur), kColonnes[3]) + TS(msg_historique_col_poste));
}

void tracer(int index) {
    RtDerive d;
    d.vide = TS(msg_historique_sans_point);
    d.legende_tolerance = TS(msg_historique_tolerance);
    d.legende_seuil = TS(msg_historique_seuil);
    d.seuil = calib_seuil;
    if (index >= 0 && index < static_cast<int>(g_points.size())) {
        const registre_point& p = g_points[static_cast<size_t>(index)];
        char titre[512];
        std::snprintf(titre, sizeof titre, TS(msg_historique_graphe_titre), libelle_point(p).c_str());
        d.titre = titre;
        for (const registre_mesure& m : p.mesures) {
            RtDeriveMesure r;
            r.date = historique_date(m.debut, false);
            r.ecart = m.avec_ecart ? m.ecart : std::numeric_limits<double>::quiet_NaN();
            r.etat = etat(m);
            r.texte = historique_verdict(m.verdict);
            d.mesures.push_back(r);
        }
    }
    rt_derive_definir(panneau(), P_HISTORIQUE_GRAPHE, d);
}

void vider() {
    g_passages.clear();
    g_points.clear();
    g_concernes = registre_etalon_passages{};
    ClearListCtrl(panneau(), P_HISTORIQUE_PASSAGES);
    ClearListCtrl(panneau(), P_HISTORIQUE_POINTS);
    tracer(-1);
}

// The window shows a meter (the drift plot beside its points) or a
// standard (its changed points across the window, no plot).
void mode(bool etalon) {
    const int p = panneau();
    g_etalon = etalon;
    SetCtrlAttribute(p, P_HISTORIQUE_GRAPHE, ATTR_VISIBLE, etalon ? 0 : 1);
    SetCtrlAttribute(p, P_HISTORIQUE_POINTS, ATTR_WIDTH, etalon ? 976 : 396);
    SetCtrlAttribute(p, P_HISTORIQUE_PASSAGES, ATTR_LABEL_TEXT,
                     TS(etalon ? msg_historique_etalon_passages : msg_historique_passages));
    SetCtrlAttribute(p, P_HISTORIQUE_POINTS, ATTR_LABEL_TEXT,
                     TS(etalon ? msg_historique_etalon_points : msg_historique_points));
}

std::string sans_blancs(const std::string& t) {
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// ---------------------------------------------------------------- a standard

constexpr size_t kColonnesEtalon[] = {18, 16, 22, 26, 10};

void entete_etalon() {
    SetCtrlVal(panneau(), P_HISTORIQUE_ENTETE,
               colonne(TS(msg_historique_col_date), kColonnesEtalon[0]) +
                   colonne(TS(msg_historique_col_multimetre), kColonnesEtalon[1]) +
                   colonne(TS(msg_historique_col_client), kColonnesEtalon[2]) +
                   colonne(TS(msg_historique_col_certificat), kColonnesEtalon[3]) +
                   (g_concernes.avec_erreur ? colonne(TS(msg_historique_col_changes), kColonnesEtalon[4]) +
                                                  TS(msg_historique_col_constat)
                                            : std::string()));
}

std::string texte_constat(const std::optional<unc::Conformity>& c) {
    if (!c) return "-";
    switch (*c) {
    case unc::Conformity::conforms: return TS(msg_historique_constat_conforme);
    case unc::Conformity::does_not_conform: return TS(msg_historique_constat_non_conforme);
    case unc::Conformity::undetermined: return TS(msg_historique_constat_indetermine);
    }
    return "-";
}

std::string client(const std::string& c) { return c.empty() ? TS(msg_historique_sans_client) : c; }

std::string ligne_concerne(const registre_concerne& r) {
    std::string t = colonne(historique_date(r.debut, true), kColonnesEtalon[0]) + colonne(r.serie, kColonnesEtalon[1]) +
                    colonne(client(r.client), kColonnesEtalon[2]) +
                    colonne(r.certificat.empty() ? "-" : r.certificat, kColonnesEtalon[3]);
    if (!g_concernes.avec_erreur) return t;
    t += colonne(std::to_string(r.changes) + "/" + std::to_string(r.juges), kColonnesEtalon[4]) + texte_constat(r.avant);
    if (r.apres != r.avant) t += " -> " + texte_constat(r.apres);
    return t;
}

std::string ligne_change(const registre_change& c) {
    std::string point = c.fonction + " " + c.gamme + " " + nombre(c.valeur) + (c.unite.empty() ? "" : " " + c.unite);
    if (c.frequence >= 0) point += " " + std::to_string(c.frequence) + " Hz";
    return colonne(historique_date(c.debut, false), 11) + colonne(c.serie, 12) + colonne(point, 24) +
           colonne(nombre(c.lecture) + " -> " + nombre(c.lecture_apres), 21) +
           colonne("U " + unc::format_two_digits(c.u) + " -> " + unc::format_two_digits(c.u_apres), 22) +
           incertitude_texte_zone(c.avant) + " -> " + incertitude_texte_zone(c.apres);
}

std::string fin_periode() {
    if (g_concernes.jusqua.empty()) return TS(msg_historique_jusqua_maintenant);
    char t[256];
    std::snprintf(t, sizeof t, TS(msg_historique_jusqua), historique_date(g_concernes.jusqua, false).c_str());
    return t;
}

void remplir_registre() {
    const int p = panneau();
    ClearListCtrl(p, P_HISTORIQUE_ETALONS);
    InsertListItem(p, P_HISTORIQUE_ETALONS, -1, TS(msg_historique_etalons_choisir), 0);
    g_registre.clear();
    std::string erreur;
    if (!registre_actif() || registre_etalons(&g_registre, &erreur) != 0) g_registre.clear();
    for (size_t i = 0; i < g_registre.size(); ++i) {
        const registre_etalon& e = g_registre[i];
        const std::string l = e.numero + "  " + e.modele + "  (" + e.etalonne + ")";
        InsertListItem(p, P_HISTORIQUE_ETALONS, -1, l.c_str(), static_cast<int>(i + 1));
    }
    SetCtrlIndex(p, P_HISTORIQUE_ETALONS, 0);
}

void demander_etalon() {
    const int p = panneau();
    std::string numero, depuis, erreur;
    GetCtrlVal(p, P_HISTORIQUE_ETALON, &numero);
    GetCtrlVal(p, P_HISTORIQUE_DEPUIS, &depuis);
    GetCtrlVal(p, P_HISTORIQUE_ERREUR, &erreur);
    historique_etalon_afficher(numero, depuis, erreur);
}

void montrer_aide() {
    const int p = tab_fenetre[P_AIDE_TEXTE];
    DisplayPanel(p);
    ResetTextBox(p, P_AIDE_TEXTE_MESSAGE, TS(msg_aide_historique));
}

void fermer() {
    HidePanel(panneau());
    desactive_menu(0);
}

}  // namespace

std::string historique_date(const std::string& iso, bool avec_heure) {
    // "YYYY-MM-DDTHH:MM:SS+hh:mm" as the records write it.
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return iso;
    const std::string a = iso.substr(0, 4), m = iso.substr(5, 2), j = iso.substr(8, 2);
    std::string t = calib_langue == 0 ? j + "/" + m + "/" + a : a + "-" + m + "-" + j;
    if (avec_heure && iso.size() >= 16 && iso[10] == 'T') t += " " + iso.substr(11, 5);
    return t;
}

std::string historique_procedure(const std::string& procedure) {
    return nom(kProcedures, std::size(kProcedures), procedure);
}

std::string historique_verdict(const std::string& verdict) { return nom(kVerdicts, std::size(kVerdicts), verdict); }

void historique_etalon_afficher(const std::string& numero_tape, const std::string& depuis_tape,
                                const std::string& erreur_tapee) {
    const int p = panneau();
    vider();
    mode(true);
    const std::string numero = sans_blancs(numero_tape), depuis = sans_blancs(depuis_tape),
                      erreur = sans_blancs(erreur_tapee);
    SetCtrlVal(p, P_HISTORIQUE_ETALON, numero);
    entete_etalon();
    char t[2048];
    if (numero.empty()) {
        message(TS(msg_historique_etalon_vide), true);
        SetActiveCtrl(p, P_HISTORIQUE_ETALON);
        return;
    }
    if (!depuis.empty() && !(depuis.size() == 10 && QDate::fromString(QString::fromStdString(depuis), "yyyy-MM-dd").isValid())) {
        std::snprintf(t, sizeof t, TS(msg_historique_date_invalide), depuis.c_str());
        message(t, true);
        SetActiveCtrl(p, P_HISTORIQUE_DEPUIS);
        return;
    }
    if (!erreur.empty() && !registre_erreur_etalon_valide(erreur)) {
        std::snprintf(t, sizeof t, TS(msg_historique_erreur_invalide), erreur.c_str());
        message(t, true);
        SetActiveCtrl(p, P_HISTORIQUE_ERREUR);
        return;
    }
    std::string raison;
    const int r = registre_passages_etalon(numero, depuis, erreur, calib_operateur, &g_concernes, &raison);
    if (r == 1) {
        std::snprintf(t, sizeof t, TS(msg_historique_etalon_inconnu), numero.c_str());
        message(t, true);
        SetActiveCtrl(p, P_HISTORIQUE_DEPUIS);
        return;
    }
    if (r != 0) {
        std::snprintf(t, sizeof t, TS(msg_historique_injoignable), raison.c_str());
        message(t, true);
        return;
    }
    entete_etalon();
    const std::string du = historique_date(g_concernes.depuis, false), au = fin_periode();
    if (g_concernes.passages.empty()) {
        std::snprintf(t, sizeof t, TS(msg_historique_etalon_aucun), numero.c_str(), du.c_str(), au.c_str());
        message(t, false);
        return;
    }
    for (size_t i = 0; i < g_concernes.passages.size(); ++i)
        InsertListItem(p, P_HISTORIQUE_PASSAGES, -1, ligne_concerne(g_concernes.passages[i]).c_str(), static_cast<int>(i));
    for (size_t i = 0; i < g_concernes.points.size(); ++i)
        InsertListItem(p, P_HISTORIQUE_POINTS, -1, ligne_change(g_concernes.points[i]).c_str(), static_cast<int>(i));
    std::snprintf(t, sizeof t, TS(msg_historique_etalon_resume), static_cast<int>(g_concernes.passages.size()),
                  numero.c_str(), du.c_str(), au.c_str());
    std::string m = t;
    if (g_concernes.avec_erreur) {
        int avec = 0;
        for (const registre_concerne& c : g_concernes.passages) avec += c.changes > 0;
        std::string clients;
        for (const std::string& c : g_concernes.clients) clients += (clients.empty() ? "" : ", ") + client(c);
        std::snprintf(t, sizeof t, TS(msg_historique_etalon_changes), static_cast<int>(g_concernes.points.size()), avec,
                      clients.empty() ? "-" : clients.c_str());
        m += t;
    } else {
        m += TS(msg_historique_etalon_sans_erreur);
    }
    // A change of verdict is what the manager acts on: said in red.
    message(m, !g_concernes.points.empty());
}

void historique_afficher(const std::string& serie_tapee) {
    const int p = panneau();
    vider();
    mode(false);
    entete();
    const std::string serie = sans_blancs(serie_tapee);
    SetCtrlVal(p, P_HISTORIQUE_SERIE, serie);
    if (serie.empty()) {
        message(TS(msg_historique_serie_vide), true);
        SetActiveCtrl(p, P_HISTORIQUE_SERIE);
        return;
    }
    std::string erreur;
    if (registre_historique(serie, &g_passages, &g_points, &erreur) != 0) {
        char t[2048];
        std::snprintf(t, sizeof t, TS(msg_historique_injoignable), rt_to_cp1252(QString::fromStdString(erreur)).c_str());
        message(t, true);
        return;
    }
    // Only what was measured: points passed over and checks without a
    // tolerance have no error to follow.
    std::vector<registre_point> points;
    for (registre_point& pt : g_points) {
        std::vector<registre_mesure> gardees;
        for (const registre_mesure& m : pt.mesures)
            if (est_une_mesure(m)) gardees.push_back(m);
        if (gardees.empty()) continue;
        pt.mesures = gardees;
        points.push_back(pt);
    }
    g_points = points;
    if (g_passages.empty()) {
        char t[512];
        std::snprintf(t, sizeof t, TS(msg_historique_aucun), serie.c_str());
        message(t, false);
        return;
    }
    std::vector<std::string> lignes;
    for (const registre_passage& r : g_passages) lignes.push_back(ligne_passage(r));
    for (size_t i = 0; i < lignes.size(); ++i)
        InsertListItem(p, P_HISTORIQUE_PASSAGES, -1, lignes[i].c_str(), static_cast<int>(i));
    SetCtrlIndex(p, P_HISTORIQUE_PASSAGES, static_cast<int>(lignes.size()) - 1);
    int pire = -1;
    for (size_t i = 0; i < g_points.size(); ++i) {
        const registre_point& pt = g_points[i];
        const std::string l = colonne(libelle_point(pt), 30) + texte_ecart(pt.mesures.back());
        InsertListItem(p, P_HISTORIQUE_POINTS, -1, l.c_str(), static_cast<int>(i));
        if (pire < 0 || gravite(pt) > gravite(g_points[static_cast<size_t>(pire)])) pire = static_cast<int>(i);
    }
    // The point that went furthest is the one shown first.
    if (pire >= 0) SetCtrlIndex(p, P_HISTORIQUE_POINTS, pire);
    tracer(pire);
    char t[512];
    std::snprintf(t, sizeof t, TS(msg_historique_resume), static_cast<int>(g_passages.size()),
                  historique_date(g_passages.front().debut, false).c_str(),
                  historique_date(g_passages.back().debut, false).c_str());
    message(t, false);
}

void cf_menu_historique(int, int, void*, int) {
    if (calib_flag_aide) {
        montrer_aide();
        return;
    }
    desactive_menu(1);
    DisplayPanel(panneau());
    remplir_registre();
    historique_afficher(calib_num_multimetre);
    SetActiveCtrl(panneau(), P_HISTORIQUE_SERIE);
}

int cf_panel_historique(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) montrer_aide();
    if (event == EVENT_CLOSE) fermer();
    return 0;
}

int cf_historique_serie(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    std::string serie;
    GetCtrlVal(panel, control, &serie);
    historique_afficher(serie);
    return 0;
}

int cf_button_historique_afficher(int panel, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    std::string serie;
    GetCtrlVal(panel, P_HISTORIQUE_SERIE, &serie);
    historique_afficher(serie);
    return 0;
}

int cf_historique_etalons(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    int i = 0;
    GetCtrlVal(panel, control, &i);
    if (i <= 0 || i > static_cast<int>(g_registre.size())) return 0;
    SetCtrlVal(panel, P_HISTORIQUE_ETALON, g_registre[static_cast<size_t>(i - 1)].numero);
    SetActiveCtrl(panel, P_HISTORIQUE_ERREUR);
    return 0;
}

int cf_historique_etalon(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) demander_etalon();
    return 0;
}

int cf_button_historique_concernes(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) demander_etalon();
    return 0;
}

int cf_historique_points(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT && event != EVENT_VAL_CHANGED) return 0;
    if (g_etalon) return 0;
    int i = -1;
    GetCtrlVal(panel, control, &i);
    tracer(i);
    return 0;
}

int cf_historique_graphe(int, int, int event, void*, int, int) {
    if (event != EVENT_RIGHT_CLICK) return 0;
    montrer_aide();
    return -1;
}

int cf_button_historique_fermer(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) fermer();
    return 0;
}

void constat_precedent_afficher(int haut) {
    const int p = tab_fenetre[P_CONSTAT];
    registre_passage r;
    if (!registre_actif() || registre_verdict_precedent(calib_num_multimetre, &r) != 1) {
        SetCtrlAttribute(p, P_CONSTAT_PRECEDENT, ATTR_VISIBLE, 0);
        return;
    }
    char t[512];
    std::snprintf(t, sizeof t, TS(msg_constat_precedent), historique_date(r.debut, false).c_str(),
                  historique_procedure(r.procedure).c_str(), historique_verdict(r.verdict).c_str());
    SetCtrlVal(p, P_CONSTAT_PRECEDENT, t);
    const bool bon = r.verdict == "satisfies" || r.verdict == "adjusted";
    SetCtrlAttribute(p, P_CONSTAT_PRECEDENT, ATTR_TEXT_COLOR, bon ? MakeColor(27, 110, 44) : MakeColor(176, 16, 16));
    SetCtrlAttribute(p, P_CONSTAT_PRECEDENT, ATTR_TOP, haut - 2);
    SetCtrlAttribute(p, P_CONSTAT_PRECEDENT, ATTR_VISIBLE, 1);
}

void historique_register_callbacks() {
    RegisterMenuCallback("cf_menu_historique", cf_menu_historique);
    RegisterCtrlCallback("cf_panel_historique", cf_panel_historique);
    RegisterCtrlCallback("cf_historique_serie", cf_historique_serie);
    RegisterCtrlCallback("cf_button_historique_afficher", cf_button_historique_afficher);
    RegisterCtrlCallback("cf_historique_points", cf_historique_points);
    RegisterCtrlCallback("cf_historique_etalons", cf_historique_etalons);
    RegisterCtrlCallback("cf_historique_etalon", cf_historique_etalon);
    RegisterCtrlCallback("cf_button_historique_concernes", cf_button_historique_concernes);
    RegisterCtrlCallback("cf_historique_graphe", cf_historique_graphe);
    RegisterCtrlCallback("cf_button_historique_fermer", cf_button_historique_fermer);
}
