// The Options > Calibrator panel.
#include "calib/calibrateur_panneau.h"

#include "calib/calibrateur_pilote.h"
#include "instruments/profile.h"
#include "resources/qx_torv2_ids.h"
#include "runtime/rt_ui.h"
#include "shell/aide.h"
#include "shell/fenetres.h"
#include "shell/messages.h"
#include "shell/messages_banc.h"
#include "shell/messages_calibrateur.h"
#include "shell/messages_saisie.h"
#include "shell/reglages.h"

#include <algorithm>
#include <cstdio>

namespace {

using instruments::TransportKind;

// The link ring, in its order.
const TransportKind kLiaisons[] = {TransportKind::None, TransportKind::Serial, TransportKind::Tcp,
                                   TransportKind::GpibSerial, TransportKind::GpibTcp};
const int kVitesses[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200};

int panneau() { return tab_fenetre[P_CALIBRATEUR]; }

bool reseau(TransportKind k) { return k == TransportKind::Tcp || k == TransportKind::GpibTcp; }
bool gpib(TransportKind k) { return k == TransportKind::GpibSerial || k == TransportKind::GpibTcp; }

TransportKind liaison() {
    int i = 0;
    GetCtrlVal(panneau(), P_CALIBRATEUR_LIAISON, &i);
    return kLiaisons[i >= 0 && i < 5 ? i : 0];
}

std::string texte(int control) {
    std::string t;
    GetCtrlVal(panneau(), control, &t);
    return t;
}

void repondre(const std::string& t) { SetCtrlVal(panneau(), P_CALIBRATEUR_REPONSE, t.c_str()); }

// Fields that mean nothing for the link chosen are dimmed; the address line follows.
void actualiser() {
    const TransportKind k = liaison();
    SetCtrlAttribute(panneau(), P_CALIBRATEUR_PORT, ATTR_DIMMED, k == TransportKind::None);
    SetCtrlAttribute(panneau(), P_CALIBRATEUR_VITESSE, ATTR_DIMMED, k == TransportKind::None || reseau(k));
    SetCtrlAttribute(panneau(), P_CALIBRATEUR_ADRESSE, ATTR_DIMMED, !gpib(k));
    SetCtrlAttribute(panneau(), P_CALIBRATEUR_PROFIL, ATTR_DIMMED, k == TransportKind::None);
    SetCtrlAttribute(panneau(), P_CALIBRATEUR_TESTER, ATTR_DIMMED, k == TransportKind::None);
    // What the procedures do with the steady readings, only with a calibrator to put out the standards.
    int autosave = 0;
    GetCtrlVal(panneau(), P_CALIBRATEUR_AUTO, &autosave);
    SetCtrlAttribute(panneau(), P_CALIBRATEUR_AUTO, ATTR_DIMMED, k == TransportKind::None);
    for (int c : {P_CALIBRATEUR_LECTURES, P_CALIBRATEUR_CHIFFRES, P_CALIBRATEUR_DELAI})
        SetCtrlAttribute(panneau(), c, ATTR_DIMMED, k == TransportKind::None || !autosave);
    SetCtrlVal(panneau(), P_CALIBRATEUR_URI, calibrateur_uri_du_panneau().c_str());
}

void remplir(const instruments::CalibratorSettings& s) {
    const int p = panneau();
    for (int i = 0; i < 5; ++i)
        if (kLiaisons[i] == s.address.kind) SetCtrlVal(p, P_CALIBRATEUR_LIAISON, i);
    std::string port = s.address.device;
    if (reseau(s.address.kind)) {
        if (port.find(':') != std::string::npos) port = "[" + port + "]";
        port += ":" + std::to_string(s.address.tcp_port);
    }
    SetCtrlVal(p, P_CALIBRATEUR_PORT, port.c_str());
    SetCtrlVal(p, P_CALIBRATEUR_VITESSE, s.address.baud);
    SetCtrlVal(p, P_CALIBRATEUR_ADRESSE, s.address.gpib_address >= 0 ? s.address.gpib_address : 4);
    const instruments::Profile* profil = instruments::find_profile(s.address.profile);
    const std::vector<instruments::Profile>& t = instruments::profiles();
    for (size_t i = 0; i < t.size(); ++i)
        if (profil == &t[i]) SetCtrlVal(p, P_CALIBRATEUR_PROFIL, static_cast<int>(i));
    SetCtrlVal(p, P_CALIBRATEUR_AUTO, s.steady.enabled ? 1 : 0);
    SetCtrlVal(p, P_CALIBRATEUR_LECTURES, s.steady.readings);
    SetCtrlVal(p, P_CALIBRATEUR_CHIFFRES, s.steady.digits);
    SetCtrlVal(p, P_CALIBRATEUR_DELAI, s.steady.timeout);
    repondre("");
    actualiser();
}

// The settings the fields make, or why they make none.
instruments::UriResult lire_panneau() { return instruments::parse_calibrator_uri(calibrateur_uri_du_panneau()); }

instruments::CalibratorSettings reglages_de(const instruments::CalibratorAddress& a) {
    instruments::CalibratorSettings s = calibrateur_reglages();
    s.address = a;
    int autosave = 1, lectures = 3;
    double chiffres = 1.0, delai = 30.0;
    GetCtrlVal(panneau(), P_CALIBRATEUR_AUTO, &autosave);
    GetCtrlVal(panneau(), P_CALIBRATEUR_LECTURES, &lectures);
    GetCtrlVal(panneau(), P_CALIBRATEUR_CHIFFRES, &chiffres);
    GetCtrlVal(panneau(), P_CALIBRATEUR_DELAI, &delai);
    // Held within what the settings file takes.
    s.steady = instruments::SteadySaving{autosave != 0, std::clamp(lectures, 2, 20), std::clamp(chiffres, 0.0, 100.0),
                                         std::clamp(delai, 5.0, 600.0)};
    return s;
}

std::string avec(const char* modele, const std::string& texte) {
    char t[2048];
    std::snprintf(t, sizeof t, modele, texte.c_str());
    return t;
}

}  // namespace

std::string calibrateur_uri_du_panneau() {
    const TransportKind k = liaison();
    if (k == TransportKind::None) return "none";
    std::string uri = std::string(instruments::transport_name(k)) + ":" + texte(P_CALIBRATEUR_PORT);
    std::string q;
    auto ajouter = [&](const std::string& x) { q += (q.empty() ? "?" : "&") + x; };
    if (!reseau(k)) {
        int v = 9600;
        GetCtrlVal(panneau(), P_CALIBRATEUR_VITESSE, &v);
        if (v != 9600) ajouter("baud=" + std::to_string(v));
    }
    if (gpib(k)) {
        int a = 0;
        GetCtrlVal(panneau(), P_CALIBRATEUR_ADRESSE, &a);
        ajouter("addr=" + std::to_string(a));
    }
    int i = 0;
    GetCtrlVal(panneau(), P_CALIBRATEUR_PROFIL, &i);
    const std::vector<instruments::Profile>& t = instruments::profiles();
    if (i > 0 && i < static_cast<int>(t.size())) ajouter(std::string("profile=") + t[i].name);
    // What the installed settings add (a time-out, a line ending) is kept.
    const instruments::CalibratorAddress& avant = calibrateur_reglages().address;
    if (avant.timeout != 2.0) {
        char s[32];
        std::snprintf(s, sizeof s, "%g", avant.timeout);
        ajouter(std::string("timeout=") + s);
    }
    return uri + q;
}

void calibrateur_register_callbacks() {
    RegisterMenuCallback("cf_menu_calibrateur", cf_menu_calibrateur);
    RegisterCtrlCallback("cf_calibrateur_champ", cf_calibrateur_champ);
    RegisterCtrlCallback("cf_button_calibrateur_tester", cf_button_calibrateur_tester);
    RegisterCtrlCallback("cf_button_calibrateur_ok", cf_button_calibrateur_ok);
    RegisterCtrlCallback("cf_button_calibrateur_abandon", cf_button_calibrateur_abandon);
}

void calibrateur_change_langue() {
    if (tab_fenetre[P_PRINCIPAL] > 0)
        SetMenuBarAttribute(GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]), MENU_OPTIONS_CALIBRATEUR, ATTR_ITEM_NAME,
                            T(msg_cal_menu));
    const int p = panneau();
    if (p <= 0 || !rt_panel_loaded(p)) return;  // it takes them when it is made
    SetPanelAttribute(p, ATTR_TITLE, T(msg_cal_titre));
    const struct {
        int control;
        const char* const* texte;
    } kTextes[] = {
        {P_CALIBRATEUR_LIAISON, msg_cal_liaison}, {P_CALIBRATEUR_PORT, msg_cal_port},
        {P_CALIBRATEUR_VITESSE, msg_cal_vitesse}, {P_CALIBRATEUR_ADRESSE, msg_cal_adresse_gpib},
        {P_CALIBRATEUR_PROFIL, msg_cal_profil},   {P_CALIBRATEUR_URI, msg_cal_uri},
        {P_CALIBRATEUR_TESTER, msg_cal_tester},   {P_CALIBRATEUR_OK, msg_calib_ok},
        {P_CALIBRATEUR_ABANDON, msg_calib_annuler}, {P_CALIBRATEUR_AUTO, msg_cal_auto},
        {P_CALIBRATEUR_LECTURES, msg_cal_auto_lectures}, {P_CALIBRATEUR_CHIFFRES, msg_cal_auto_chiffres},
        {P_CALIBRATEUR_DELAI, msg_cal_auto_delai},
    };
    for (const auto& t : kTextes) SetCtrlAttribute(p, t.control, ATTR_LABEL_TEXT, TS(t.texte));
    // The rings are filled again, their choice kept.
    int liaison_choisie = 0, vitesse = 9600, profil = 0;
    GetCtrlVal(p, P_CALIBRATEUR_LIAISON, &liaison_choisie);
    GetCtrlVal(p, P_CALIBRATEUR_VITESSE, &vitesse);
    GetCtrlVal(p, P_CALIBRATEUR_PROFIL, &profil);
    ClearListCtrl(p, P_CALIBRATEUR_LIAISON);
    for (int i = 0; i < 5; ++i) InsertListItem(p, P_CALIBRATEUR_LIAISON, -1, T(msg_cal_liaisons[i]), i);
    ClearListCtrl(p, P_CALIBRATEUR_VITESSE);
    for (int v : kVitesses) InsertListItem(p, P_CALIBRATEUR_VITESSE, -1, std::to_string(v).c_str(), v);
    ClearListCtrl(p, P_CALIBRATEUR_PROFIL);
    const std::vector<instruments::Profile>& t = instruments::profiles();
    for (size_t i = 0; i < t.size(); ++i)
        InsertListItem(p, P_CALIBRATEUR_PROFIL, -1, (std::string(t[i].name) + " - " + t[i].description).c_str(),
                       static_cast<int>(i));
    SetCtrlVal(p, P_CALIBRATEUR_LIAISON, liaison_choisie);
    SetCtrlVal(p, P_CALIBRATEUR_VITESSE, vitesse);
    SetCtrlVal(p, P_CALIBRATEUR_PROFIL, profil);
}

void cf_menu_calibrateur(int, int, void*, int) {
    if (calib_flag_aide == 1) {
        MessagePopup(T(msg_cal_titre), T(msg_cal_aide));
        return;
    }
    if (panneau() <= 0) return;
    desactive_menu(1);
    remplir(calibrateur_reglages());
    SetActiveCtrl(panneau(), P_CALIBRATEUR_OK);
    DisplayPanel(panneau());
}

int cf_calibrateur_champ(int, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT || event == EVENT_VAL_CHANGED) {
        repondre("");
        actualiser();
    }
    return 0;
}

int cf_button_calibrateur_tester(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    const instruments::UriResult r = lire_panneau();
    if (!r.address) {
        repondre(avec(T(msg_cal_uri_refusee), r.error));
        return 0;
    }
    SetWaitCursor(1);
    std::string reponse;
    const int code = calibrateur_tester(reglages_de(*r.address), &reponse);
    SetWaitCursor(0);
    repondre(code == 0 ? avec(T(msg_cal_reponse), reponse) : reponse);
    return 0;
}

int cf_button_calibrateur_ok(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    const instruments::UriResult r = lire_panneau();
    if (!r.address) {
        repondre(avec(T(msg_cal_uri_refusee), r.error));
        return 0;
    }
    const instruments::CalibratorSettings s = reglages_de(*r.address);
    // The choice is kept only once it is on disk.
    if (calibrateur_ecrire_reglages(s) != 0) {
        MessagePopup(T(titre_mess_err), avec(T(msg_cal_reglages_echec), calibrateur_chemin_enregistrement()).c_str());
        return 0;
    }
    std::string erreur;
    if (calibrateur_installer(s, &erreur) != 0) {
        repondre(erreur);
        return 0;
    }
    HidePanel(panneau());
    desactive_menu(0);
    return 0;
}

int cf_button_calibrateur_abandon(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    HidePanel(panneau());
    desactive_menu(0);
    return 0;
}
