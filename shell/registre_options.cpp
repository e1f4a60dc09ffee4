// Options > Records: where this bench keeps its runs (an SQLite file, or the
// laboratory's PostgreSQL server) and the bench name written into them; Test
// looks at the location without changing it, OK writes records.ini (never a
// password) and puts it in force. And the texts of the records database's
// panels and controls when the language changes.
#include "shell/shell.h"

#include "calib/registre.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_util.h"
#include "shell/messages_historique.h"
#include "shell/messages_saisie.h"

#include <QString>

#include <cstdio>
#include <string>

namespace {

int panneau() { return tab_fenetre[P_REGISTRE]; }

constexpr int kSqlite = 0, kPostgresql = 1;

std::string cp1252(const std::string& utf8) { return rt_to_cp1252(QString::fromStdString(utf8)); }
std::string utf8(const std::string& cp1252) { return rt_from_cp1252(cp1252).toUtf8().toStdString(); }

std::string champ(int control) {
    std::string t;
    GetCtrlVal(panneau(), control, &t);
    const size_t a = t.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

int genre() {
    int g = kSqlite;
    GetCtrlVal(panneau(), P_REGISTRE_GENRE, &g);
    return g;
}

// The fields of the kind not chosen are dimmed, not hidden: the panel keeps its shape.
void griser_selon_genre() {
    const bool serveur = genre() == kPostgresql;
    for (int c : {P_REGISTRE_FICHIER, P_REGISTRE_PARCOURIR}) SetCtrlAttribute(panneau(), c, ATTR_DIMMED, serveur ? 1 : 0);
    for (int c : {P_REGISTRE_UTILISATEUR, P_REGISTRE_SERVEUR, P_REGISTRE_PORT, P_REGISTRE_BASE, P_REGISTRE_MOT_DE_PASSE})
        SetCtrlAttribute(panneau(), c, ATTR_DIMMED, serveur ? 0 : 1);
}

void resultat(const std::string& texte, bool erreur) {
    SetCtrlVal(panneau(), P_REGISTRE_RESULTAT, texte);
    SetCtrlAttribute(panneau(), P_REGISTRE_RESULTAT, ATTR_TEXT_COLOR, erreur ? MakeColor(190, 0, 0) : VAL_BLACK);
}

// The location the fields make; "" and the reason (the empty field named,
// the field focused) when one is missing.
std::string location(std::string* pourquoi) {
    registre_lieu l;
    l.serveur = genre() == kPostgresql;
    struct Requis {
        int control;
        const char* const* libelle;
    };
    const Requis sqlite[] = {{P_REGISTRE_FICHIER, msg_registre_fichier}};
    const Requis serveur[] = {{P_REGISTRE_SERVEUR, msg_registre_serveur}, {P_REGISTRE_BASE, msg_registre_base}};
    for (const Requis& r : l.serveur ? std::vector<Requis>(std::begin(serveur), std::end(serveur))
                                     : std::vector<Requis>(std::begin(sqlite), std::end(sqlite))) {
        if (!champ(r.control).empty()) continue;
        char t[256];
        std::snprintf(t, sizeof t, TS(msg_registre_champ_vide), TS(r.libelle));
        *pourquoi = t;
        SetActiveCtrl(panneau(), r.control);
        return {};
    }
    l.fichier = champ(P_REGISTRE_FICHIER);
    l.utilisateur = champ(P_REGISTRE_UTILISATEUR);
    l.hote = champ(P_REGISTRE_SERVEUR);
    l.base = champ(P_REGISTRE_BASE);
    GetCtrlVal(panneau(), P_REGISTRE_PORT, &l.port);
    // The server's TLS parameters have no field: those in force stay.
    registre_lieu actuel;
    std::string e;
    if (l.serveur && registre_decomposer(registre_emplacement(), &actuel, &e) == 0 && actuel.serveur)
        l.parametres = actuel.parametres;
    return registre_composer(l);
}

void montrer_aide() {
    const int p = tab_fenetre[P_AIDE_TEXTE];
    DisplayPanel(p);
    ResetTextBox(p, P_AIDE_TEXTE_MESSAGE, TS(msg_aide_registre));
}

void fermer() {
    HidePanel(panneau());
    desactive_menu(0);
}

}  // namespace

void cf_menu_registre(int, int, void*, int) {
    if (calib_flag_aide) {
        montrer_aide();
        return;
    }
    const int p = panneau();
    ClearListCtrl(p, P_REGISTRE_GENRE);
    InsertListItem(p, P_REGISTRE_GENRE, -1, TS(msg_registre_genre_sqlite), kSqlite);
    InsertListItem(p, P_REGISTRE_GENRE, -1, TS(msg_registre_genre_postgresql), kPostgresql);
    // What is in force now; the other kind's fields show its usual values.
    registre_lieu l;
    std::string erreur;
    const std::string uri = registre_emplacement();
    if (registre_decomposer(uri, &l, &erreur) != 0) l = registre_lieu{};
    SetCtrlVal(p, P_REGISTRE_GENRE, l.serveur ? kPostgresql : kSqlite);
    registre_lieu defaut;
    registre_decomposer("sqlite:" + MakePathname(rt_dossier_ecriture(), "records.sqlite"), &defaut, &erreur);
    SetCtrlVal(p, P_REGISTRE_FICHIER, l.serveur ? defaut.fichier : l.fichier);
    SetCtrlVal(p, P_REGISTRE_UTILISATEUR, l.serveur ? l.utilisateur : "");
    SetCtrlVal(p, P_REGISTRE_SERVEUR, l.serveur ? l.hote : "localhost");
    SetCtrlVal(p, P_REGISTRE_PORT, l.serveur ? l.port : 5432);
    SetCtrlVal(p, P_REGISTRE_BASE, l.serveur ? l.base : "");
    SetCtrlVal(p, P_REGISTRE_POSTE, cp1252(registre_poste()));
    resultat("", false);
    griser_selon_genre();
    desactive_menu(1);
    DisplayPanel(p);
    SetActiveCtrl(p, P_REGISTRE_GENRE);
}

int cf_panel_registre(int, int, int event, void*, int, int) {
    if (event == EVENT_RIGHT_CLICK) montrer_aide();
    if (event == EVENT_CLOSE) fermer();
    return 0;
}

int cf_registre_genre(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    griser_selon_genre();
    resultat("", false);
    return 0;
}

// A field changed: what the last Test said no longer holds.
int cf_registre_champ(int, int, int event, void*, int, int) {
    if (event == EVENT_VAL_CHANGED) resultat("", false);
    return 0;
}

int cf_button_registre_parcourir(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    std::string dossier;
    rt_split_path(rt_chemin_de_qt(rt_from_cp1252(champ(P_REGISTRE_FICHIER))), &dossier, nullptr);
    if (dossier.empty()) dossier = rt_dossier_ecriture();
    std::string chemin;
    const int r = FileSelectPopup(dossier.c_str(), "*.sqlite", "*.sqlite;*.db", TS(msg_registre_choisir_fichier),
                                  VAL_SELECT_BUTTON, 0, 0, 1, 0, &chemin);
    if (r == VAL_NO_FILE_SELECTED) return 0;
    SetCtrlVal(panneau(), P_REGISTRE_FICHIER, rt_to_cp1252(rt_chemin_vers_qt(chemin)));
    resultat("", false);
    return 0;
}

int cf_button_registre_essayer(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    std::string pourquoi;
    const std::string uri = location(&pourquoi);
    if (uri.empty()) {
        resultat(pourquoi, true);
        return 0;
    }
    SetWaitCursor(1);
    registre_sonde s;
    std::string erreur;
    const int r = registre_sonder(uri, &s, &erreur);
    SetWaitCursor(0);
    char t[2048];
    const std::string lieu = cp1252(uri);
    if (r != 0) {
        std::snprintf(t, sizeof t, TS(msg_registre_essai_echec), cp1252(erreur).c_str());
        resultat(t, true);
        return 0;
    }
    const int version = registre_version_schema();
    // A bench makes or migrates an SQLite file, never a server's schema.
    const bool serveur = uri.rfind("sqlite:", 0) != 0;
    if (!s.existe) std::snprintf(t, sizeof t, TS(msg_registre_essai_absent), lieu.c_str());
    else if (s.version == 0)
        std::snprintf(t, sizeof t, TS(serveur ? msg_registre_essai_serveur_vide : msg_registre_essai_vide),
                      lieu.c_str(), version);
    else if (s.version > version)
        std::snprintf(t, sizeof t, TS(msg_registre_essai_recent), lieu.c_str(), s.version, version);
    else if (s.version < version)
        std::snprintf(t, sizeof t, TS(serveur ? msg_registre_essai_serveur_ancien : msg_registre_essai_ancien),
                      lieu.c_str(), s.version, s.passages, version);
    else std::snprintf(t, sizeof t, TS(msg_registre_essai_ok), lieu.c_str(), s.version, s.passages, s.etalons);
    resultat(t, s.existe && s.version > version);
    return 0;
}

int cf_button_registre_ok(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    std::string pourquoi;
    const std::string uri = location(&pourquoi);
    if (uri.empty()) {
        resultat(pourquoi, true);
        return 0;
    }
    std::string erreur;
    if (registre_ecrire_reglages(uri, utf8(champ(P_REGISTRE_POSTE)), &erreur) != 0) {
        char t[2048];
        std::snprintf(t, sizeof t, TS(msg_registre_ecriture_echec), cp1252(erreur).c_str());
        MessagePopup(TS(msg_registre_panel_titre), t);
        return 0;
    }
    fermer();
    return 0;
}

int cf_button_registre_abandon(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) fermer();
    return 0;
}

void registre_options_register_callbacks() {
    RegisterMenuCallback("cf_menu_registre", cf_menu_registre);
    RegisterCtrlCallback("cf_panel_registre", cf_panel_registre);
    RegisterCtrlCallback("cf_registre_genre", cf_registre_genre);
    RegisterCtrlCallback("cf_registre_champ", cf_registre_champ);
    RegisterCtrlCallback("cf_button_registre_parcourir", cf_button_registre_parcourir);
    RegisterCtrlCallback("cf_button_registre_essayer", cf_button_registre_essayer);
    RegisterCtrlCallback("cf_button_registre_ok", cf_button_registre_ok);
    RegisterCtrlCallback("cf_button_registre_abandon", cf_button_registre_abandon);
}

void registre_change_langue() {
    struct Texte {
        int panel, control;
        const char* const* groupe;
    };
    static const Texte textes[] = {
        {P_REGISTRE, 0, msg_registre_panel_titre},
        {P_REGISTRE, P_REGISTRE_GENRE, msg_registre_genre},
        {P_REGISTRE, P_REGISTRE_FICHIER, msg_registre_fichier},
        {P_REGISTRE, P_REGISTRE_PARCOURIR, msg_registre_parcourir},
        {P_REGISTRE, P_REGISTRE_UTILISATEUR, msg_registre_utilisateur},
        {P_REGISTRE, P_REGISTRE_SERVEUR, msg_registre_serveur},
        {P_REGISTRE, P_REGISTRE_PORT, msg_registre_port},
        {P_REGISTRE, P_REGISTRE_BASE, msg_registre_base},
        {P_REGISTRE, P_REGISTRE_POSTE, msg_registre_poste},
        {P_REGISTRE, P_REGISTRE_MOT_DE_PASSE, msg_registre_mot_de_passe},
        {P_REGISTRE, P_REGISTRE_ESSAYER, msg_registre_essayer},
        {P_REGISTRE, P_REGISTRE_OK, msg_calib_ok},
        {P_REGISTRE, P_REGISTRE_ABANDON, msg_calib_annuler},
        {P_HISTORIQUE, 0, msg_historique_titre},
        {P_HISTORIQUE, P_HISTORIQUE_SERIE, msg_infos_num_multimetre},
        {P_HISTORIQUE, P_HISTORIQUE_AFFICHER, msg_historique_afficher},
        {P_HISTORIQUE, P_HISTORIQUE_PASSAGES, msg_historique_passages},
        {P_HISTORIQUE, P_HISTORIQUE_POINTS, msg_historique_points},
        {P_HISTORIQUE, P_HISTORIQUE_FERMER, msg_historique_fermer},
        {P_HISTORIQUE, P_HISTORIQUE_ETALONS, msg_historique_etalons},
        {P_HISTORIQUE, P_HISTORIQUE_ETALON, msg_historique_etalon},
        {P_HISTORIQUE, P_HISTORIQUE_DEPUIS, msg_historique_depuis},
        {P_HISTORIQUE, P_HISTORIQUE_ERREUR, msg_historique_erreur},
        {P_HISTORIQUE, P_HISTORIQUE_CONCERNES, msg_historique_concernes},
        {P_INFOS, P_INFOS_REGISTRE, msg_infos_registre},
    };
    for (const Texte& t : textes) {
        const int h = tab_fenetre[t.panel];
        if (h <= 0 || !rt_panel_loaded(h)) continue;  // it takes them when it is made
        if (t.control == 0) SetPanelAttribute(h, ATTR_TITLE, TS(t.groupe));
        else SetCtrlAttribute(h, t.control, ATTR_LABEL_TEXT, TS(t.groupe));
    }
}
