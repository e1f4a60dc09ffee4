// The reference instruments of the information panel against the register
// of standards kept in the records database (calib/registre.h).
#include "reports/infos_registre.h"

#include "calib/historique.h"
#include "calib/registre.h"
#include "calib/releve.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_historique.h"
#include "shell/messages_banc.h"
#include "shell/messages_saisie.h"
#include "shell/reglages.h"

#include <QDate>
#include <QString>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int panneau() { return tab_fenetre[P_INFOS]; }

// The controls of an instrument row, rows 1 to 3.
struct Rangee {
    int anneau, modele, numero, etalonne, intervalle;
};
constexpr Rangee kRangees[] = {
    {P_INFOS_REGISTRE1, P_INFOS_CALIBRATEUR1, P_INFOS_CALIB1_NUM, P_INFOS_CALIB1_VALID, P_INFOS_CALIB1_INTERVAL},
    {P_INFOS_REGISTRE2, P_INFOS_CALIBRATEUR2, P_INFOS_CALIB2_NUM, P_INFOS_CALIB2_VALID, P_INFOS_CALIB2_INTERVAL},
    {P_INFOS_REGISTRE3, P_INFOS_CALIBRATEUR3, P_INFOS_CALIB3_NUM, P_INFOS_CALIB3_VALID, P_INFOS_CALIB3_INTERVAL},
};

// The standards the rings offer, by their place in the rings (from 1).
std::vector<registre_etalon> g_etalons;

// Standards kept past their due date for the run about to start.
struct Derogation {
    registre_etalon etalon;
    std::string qui, raison;
};
std::vector<Derogation> g_derogations;
// Those the technician kept while the panel is up: said in their ring, and
// not asked again at the next OK.
std::vector<Derogation> g_gardes;

const Derogation* garde(long long id) {
    for (const Derogation& d : g_gardes)
        if (d.etalon.id == id) return &d;
    return nullptr;
}
// Why the register could not be read when the panel was filled: OK then
// says so without waiting on a server that did not answer a moment ago.
std::string g_injoignable;

std::string sans_blancs(const std::string& t) {
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

std::string champ(int control) {
    std::string t;
    GetCtrlVal(panneau(), control, &t);
    return sans_blancs(t);
}

bool meme_texte(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string aujourdhui() {
    const RtDateTime t = rt_now_local();
    return QDate(t.year, t.month, t.day).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

// The interval between calibration and due date, in whole months when it is
// some, else in days.
std::string intervalle(const registre_etalon& e) {
    const QDate a = QDate::fromString(QString::fromStdString(e.etalonne), QStringLiteral("yyyy-MM-dd"));
    const QDate b = QDate::fromString(QString::fromStdString(e.echeance), QStringLiteral("yyyy-MM-dd"));
    if (!a.isValid() || !b.isValid()) return {};
    const int mois = (b.year() - a.year()) * 12 + b.month() - a.month();
    char t[64];
    if (mois > 0 && a.addMonths(mois) == b) std::snprintf(t, sizeof t, TS(msg_infos_intervalle_mois), mois);
    else std::snprintf(t, sizeof t, TS(msg_infos_intervalle_jours), static_cast<int>(a.daysTo(b)));
    return t;
}

// The ring's entry that is the row as it stands (0 when none is).
int entree_de_la_rangee(const Rangee& r) {
    const std::string modele = champ(r.modele), numero = champ(r.numero);
    for (size_t i = 0; i < g_etalons.size(); ++i)
        if (meme_texte(g_etalons[i].numero, numero) && meme_texte(g_etalons[i].modele, modele))
            return static_cast<int>(i) + 1;
    return 0;
}

// The instrument grid's columns: as the panel has them, and narrowed so
// that the rings show their entries whole when the register is there.
struct Colonne {
    int controles[4];  // the column's controls (its heading last, 0 when it has none of its own)
    int gauche, largeur, gauche_registre, largeur_registre;
};
constexpr Colonne kColonnes[] = {
    {{P_INFOS_CALIBRATEUR1, P_INFOS_CALIBRATEUR2, P_INFOS_CALIBRATEUR3, P_INFOS_MODELE}, 50, 280, 50, 200},
    {{P_INFOS_CALIB1_NUM, P_INFOS_CALIB2_NUM, P_INFOS_CALIB3_NUM, 0}, 342, 160, 258, 124},
    {{P_INFOS_CALIB1_VALID, P_INFOS_CALIB2_VALID, P_INFOS_CALIB3_VALID, 0}, 514, 160, 390, 100},
    {{P_INFOS_CALIB1_INTERVAL, P_INFOS_CALIB2_INTERVAL, P_INFOS_CALIB3_INTERVAL, 0}, 686, 140, 498, 90},
    {{P_INFOS_REGISTRE1, P_INFOS_REGISTRE2, P_INFOS_REGISTRE3, P_INFOS_REGISTRE}, 838, 138, 596, 380},
};

void montrer_anneaux(bool oui) {
    SetCtrlAttribute(panneau(), P_INFOS_REGISTRE, ATTR_VISIBLE, oui ? 1 : 0);
    for (const Rangee& r : kRangees) SetCtrlAttribute(panneau(), r.anneau, ATTR_VISIBLE, oui ? 1 : 0);
    for (const Colonne& c : kColonnes)
        for (int control : c.controles) {
            if (!control) continue;
            SetCtrlAttribute(panneau(), control, ATTR_LEFT, oui ? c.gauche_registre : c.gauche);
            SetCtrlAttribute(panneau(), control, ATTR_WIDTH, oui ? c.largeur_registre : c.largeur);
        }
}

// A ring's entry of the register: "No. C-88  CAL-5500  (due 2026-03-31)",
// expired ones marked, those kept past their date said so.
std::string texte_entree(const registre_etalon& e, const std::string& jour) {
    char t[512];
    const char* const* g = garde(e.id)           ? msg_infos_registre_item_garde
                             : e.echeance < jour ? msg_infos_registre_item_echu
                                                 : msg_infos_registre_item;
    std::snprintf(t, sizeof t, TS(g), e.numero.c_str(), e.modele.c_str(), historique_date(e.echeance, false).c_str());
    return t;
}

// The row's ring on its entry, and "unknown to the register" in red when
// the row names an instrument the register has not.
void actualiser_rangee(const Rangee& r) {
    const int p = panneau();
    const int n = entree_de_la_rangee(r);
    SetCtrlIndex(p, r.anneau, n);
    const bool inconnu = n == 0 && !champ(r.numero).empty();
    ReplaceListItem(p, r.anneau, 0, inconnu ? TS(msg_infos_etalon_inconnu) : "\x97", 0);
    SetCtrlAttribute(p, r.anneau, ATTR_TEXT_COLOR, inconnu ? VAL_RED : VAL_BLACK);
}

void remplir_anneaux() {
    const int p = panneau();
    const std::string jour = aujourdhui();
    for (const Rangee& r : kRangees) {
        ClearListCtrl(p, r.anneau);
        InsertListItem(p, r.anneau, -1, "\x97", 0);
        for (size_t i = 0; i < g_etalons.size(); ++i)
            InsertListItem(p, r.anneau, -1, texte_entree(g_etalons[i], jour).c_str(), static_cast<int>(i) + 1);
        actualiser_rangee(r);
    }
}

}  // namespace

void infos_registre_remplir() {
    const int p = panneau();
    g_etalons.clear();
    g_derogations.clear();
    g_gardes.clear();
    g_injoignable.clear();
    std::string erreur;
    if (registre_actif() && registre_etalons(&g_etalons, &erreur) != 0) g_injoignable = erreur.empty() ? "?" : erreur;
    if (!registre_actif() || !g_injoignable.empty() || g_etalons.empty()) {
        g_etalons.clear();
        montrer_anneaux(false);
        return;
    }
    SetCtrlVal(p, P_INFOS_REGISTRE, TS(msg_infos_registre));
    remplir_anneaux();
    montrer_anneaux(true);
}

int cf_infos_registre(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    int n = 0;
    GetCtrlVal(panel, control, &n);
    if (n < 0 || n > static_cast<int>(g_etalons.size())) return 0;
    for (const Rangee& r : kRangees) {
        if (r.anneau != control) continue;
        // "—" empties the row.
        const registre_etalon vide;
        const registre_etalon& e = n == 0 ? vide : g_etalons[static_cast<size_t>(n - 1)];
        SetCtrlVal(panel, r.modele, e.modele);
        SetCtrlVal(panel, r.numero, e.numero);
        SetCtrlVal(panel, r.etalonne, n == 0 ? std::string() : historique_date(e.etalonne, false));
        SetCtrlVal(panel, r.intervalle, n == 0 ? std::string() : intervalle(e));
        actualiser_rangee(r);
    }
    return 0;
}

void infos_registre_champ_modifie(int control) {
    if (g_etalons.empty()) return;
    for (const Rangee& r : kRangees)
        if (r.modele == control || r.numero == control) actualiser_rangee(r);
}

bool infos_etalons_acceptes() {
    g_derogations.clear();
    if (!registre_actif()) return true;
    const int p = panneau();
    std::vector<std::pair<std::string, std::string>> demandes;
    std::vector<int> rangees;
    for (int i = 0; i < 3; ++i) {
        const std::string numero = champ(kRangees[i].numero);
        if (numero.empty()) continue;
        demandes.emplace_back(champ(kRangees[i].modele), numero);
        rangees.push_back(i);
    }
    if (demandes.empty()) return true;
    std::vector<registre_controle> controles;
    std::string erreur = g_injoignable;
    if (!g_injoignable.empty() || registre_controler_etalons(demandes, aujourdhui(), &controles, &erreur) != 0) {
        // Without the register the standards go unchecked, as on a bench that has none: said, not refused.
        char t[2048];
        std::snprintf(t, sizeof t, TS(msg_etalon_registre_injoignable),
                      rt_to_cp1252(QString::fromStdString(registre_emplacement())).c_str(),
                      rt_to_cp1252(QString::fromStdString(erreur)).c_str());
        MessagePopup(TS(msg_registre_panel_titre), t);
        return true;
    }
    const std::string qui = champ(P_INFOS_OPERATEUR);
    std::vector<Derogation> gardes;
    for (size_t k = 0; k < controles.size() && k < rangees.size(); ++k) {
        const registre_controle& c = controles[k];
        if (!c.connu || !c.echu) continue;
        const Rangee& r = kRangees[rangees[k]];
        const registre_etalon& e = c.entree;
        // Kept a moment ago, at an OK the panel then stayed for another reason.
        if (const Derogation* d = garde(e.id)) {
            gardes.push_back(*d);
            continue;
        }
        const std::string echeance = historique_date(e.echeance, false);
        char t[2048];
        std::snprintf(t, sizeof t, TS(msg_etalon_echu), rangees[k] + 1, e.modele.c_str(), e.numero.c_str(),
                      echeance.c_str(), e.certificat.c_str());
        rt_popup_origine(msg_etalon_echu);
        if (GenericMessagePopup(TS(msg_etalon_echu_titre), t, TS(msg_etalon_corriger), TS(msg_etalon_garder), "", 1, 1,
                                1) != 2) {
            SetActiveCtrl(p, r.numero);
            return false;
        }
        std::snprintf(t, sizeof t, TS(msg_etalon_raison), e.modele.c_str(), e.numero.c_str(), echeance.c_str());
        rt_popup_origine(msg_etalon_raison);
        std::string raison;
        if (!rt_prompt_popup(TS(msg_etalon_echu_titre), t, TS(msg_calib_ok), TS(msg_calib_annuler), 200, &raison)) {
            SetActiveCtrl(p, r.numero);
            return false;
        }
        raison = sans_blancs(raison);
        if (raison.empty()) {
            MessagePopup(TS(msg_etalon_echu_titre), TS(msg_etalon_raison_vide));
            SetActiveCtrl(p, r.numero);
            return false;
        }
        gardes.push_back({e, qui, raison});
        g_gardes.push_back({e, qui, raison});
        remplir_anneaux();
    }
    // Every answer given, each decision goes into the audit log; one it
    // cannot take keeps the panel.
    for (const Derogation& d : gardes) {
        if (registre_derogation(d.etalon, d.qui, d.raison, &erreur) != 0) {
            char t[2048];
            std::snprintf(t, sizeof t, TS(msg_etalon_journal_echec), rt_to_cp1252(QString::fromStdString(erreur)).c_str());
            MessagePopup(TS(msg_etalon_echu_titre), t);
            return false;
        }
    }
    g_derogations = gardes;
    return true;
}

void infos_derogations_au_releve() {
    for (const Derogation& d : g_derogations)
        releve_derogation_etalon(d.etalon.modele.c_str(), d.etalon.numero.c_str(), d.etalon.echeance.c_str(),
                                 d.qui.c_str(), d.raison.c_str());
    g_derogations.clear();
}

void infos_registre_register_callbacks() { RegisterCtrlCallback("cf_infos_registre", cf_infos_registre); }
