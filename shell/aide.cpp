// Help: help-cursor mode for the menu commands, right-click help on every
// control, the general help panel, and the About box.
#include "shell/aide.h"

#include "resources/qx_torv2_ids.h"
#include "runtime/rt_time.h"
#include "runtime/rt_util.h"
#include "shell/fenetres.h"
#include "shell/messages.h"

#include <algorithm>
#include <cstdio>
#include <memory>

int calib_flag_aide = 0;
char calib_adresse_web[TAILLE_CHEMIN] = "https://www.example.com/qx-torv2";

namespace {
// Panel 11 holds the splash text and the About box: date text 3, a picture
// hidden in the About box 4, the link 5, the close button 7.
constexpr int PRES_DATE = 3;
constexpr int PRES_CACHE = 4;
constexpr int PRES_LIEN = 5;
constexpr int PRES_FERMER = 7;
constexpr int AIDE_TEXTE_BOITE = 2;
constexpr int AIDE_QUITTER = 3;
constexpr int AIDE_CURSEUR = 4;

void afficher_texte_aide(int panel, int entry) {
    ResetTextBox(panel, AIDE_TEXTE_BOITE, "");
    DisplayPanel(panel);
    if (entry >= 0 && entry < NB_MSG_AIDE)
        ResetTextBox(panel, AIDE_TEXTE_BOITE, calib_msg_aide[4 * entry + calib_langue % NB_LANGUES]);
}

// Maker's web address: one line of qx_torv2.url beside the program's settings, if any.
void lire_adresse_web() {
    std::unique_ptr<std::FILE, RtFileCloser> f(
        rt_fopen(rt_fichier_programme("qx_torv2.url"), "rb"));
    if (!f) return;
    char ligne[TAILLE_CHEMIN];
    if (rt_read_line(f.get(), ligne, sizeof ligne, sizeof ligne - 1) > 0) CopyString(calib_adresse_web, ligne);
}
}  // namespace

bool aide_clic_droit(int event, int entry) {
    if (event != EVENT_RIGHT_CLICK) return false;
    calib_affiche_aide(entry);
    return true;
}

void calib_affiche_aide(int entry) { afficher_texte_aide(tab_fenetre[P_AIDE_TEXTE], entry); }

void cf_menu_aide(int, int, void*, int) { afficher_texte_aide(tab_fenetre[P_AIDE], 18); }

int cf_button_aide_non(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_COMMIT) return 0;
    int v = 0;
    GetCtrlVal(panel, control, &v);
    calib_flag_aide = v ? 1 : 0;
    SetMouseCursor(calib_flag_aide ? VAL_HELP_CURSOR : VAL_DEFAULT_CURSOR);
    return 0;
}

int cf_button_aide_quitter(int panel, int, int event, void*, int, int) {
    if (event == EVENT_COMMIT) HidePanel(panel);
    return 0;
}

void cf_menu_a_propos_de(int, int, void*, int) {
    if (calib_flag_aide) {
        calib_affiche_aide(17);
        return;
    }
    desactive_menu(1);
    if (tab_fenetre[P_PRESENTATION] > 0) DiscardPanel(tab_fenetre[P_PRESENTATION]);
    tab_fenetre[P_PRESENTATION] = LoadPanel(tab_fenetre[P_PRINCIPAL], "QX_TORV2.UIR", P_PRESENTATION);
    const int p = tab_fenetre[P_PRESENTATION];
    if (p < 0) {
        desactive_menu(0);
        return;
    }
    SetCtrlAttribute(p, PRES_CACHE, ATTR_VISIBLE, 0);
    SetCtrlAttribute(p, PRES_FERMER, ATTR_VISIBLE, 1);
    int mois = 0, jour = 0, annee = 0;
#ifdef _WIN32
    const char* programme = "qxtorv2c.exe";
#else
    const char* programme = "qxtorv2c";
#endif
    if (GetFileDate(MakePathname(GetProjectDir(), programme).c_str(), &mois, &jour, &annee) == 0) {
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/%d", jour, mois, annee);
        SetCtrlVal(p, PRES_DATE, date);
    }
    lire_adresse_web();
    SetCtrlVal(p, PRES_LIEN, calib_adresse_web);
    // Centred in the main window.
    int lw = 0, lh = 0, pw = 0, ph = 0;
    GetPanelAttribute(tab_fenetre[P_PRINCIPAL], ATTR_WIDTH, &lw);
    GetPanelAttribute(tab_fenetre[P_PRINCIPAL], ATTR_HEIGHT, &lh);
    GetPanelAttribute(p, ATTR_WIDTH, &pw);
    GetPanelAttribute(p, ATTR_HEIGHT, &ph);
    SetPanelPos(p, std::max(0, (lh - ph) / 2), std::max(0, (lw - pw) / 2));
    InstallPopup(p);
    SetMouseCursor(VAL_CHECK_CURSOR);
}

int Presentation(int panel, int control, int event, void*, int, int) {
    if (event != EVENT_LEFT_CLICK && event != EVENT_COMMIT) return 0;
    if (control == PRES_LIEN && event == EVENT_LEFT_CLICK) {
        SetCtrlAttribute(panel, PRES_LIEN, ATTR_TEXT_COLOR, MakeColor(128, 0, 128));
        ProcessDrawEvents();
        INET_LaunchDefaultWebBrowser(calib_adresse_web);
        Delay(2.0);
    } else if (control == PRES_FERMER) {
        RemovePopup(0);
        DiscardPanel(panel);
        if (panel == tab_fenetre[P_PRESENTATION]) tab_fenetre[P_PRESENTATION] = 0;
        SetMouseCursor(calib_flag_aide ? VAL_HELP_CURSOR : VAL_DEFAULT_CURSOR);
        desactive_menu(0);
    }
    return 0;
}
