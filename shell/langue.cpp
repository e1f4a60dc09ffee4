// Language switching: menu bar, toolbar tooltips and panel texts.
#include "shell/shell.h"

#include "calib/calibrateur_panneau.h"
#include "calib/table.h"
#include "shell/messages_historique.h"
#include "resources/qx_torv2_ids.h"
#include "torv2/torv2.h"

#include <string>

namespace {

struct TexteMenu {
    int id;
    const char* const* groupe;
};
// Menus and items of the menu bar, by item id.
const TexteMenu textes_menu[] = {
    {2, barre_menu_fichier},
    {9, barre_menu_executer},
    {14, barre_menu_documents},
    {18, barre_menu_options},
    {29, barre_menu_aide},
    {3, item_menu_fichier_pts_mesure},
    {4, item_menu_fichier_pts_ajustage},
    {6, item_menu_fichier_imprimer},
    {8, barre_menu_quitter},
    {11, item_menu_executer_verification},
    {12, item_menu_executer_calibration},
    {13, item_menu_executer_verifajust},
    {15, item_menu_documents_r_mesures},
    {16, item_menu_documents_pv},
    {17, item_menu_documents_constat},
    {19, item_menu_options_rs232},
    {21, item_menu_options_rs232_com1},
    {22, item_menu_options_rs232_com2},
    {23, item_menu_options_langue},
    {25, item_menu_options_francais},
    {26, item_menu_options_anglais},
    {28, item_menu_options_configuration},
    {30, item_menu_aide_aide},
    {31, item_menu_aide_a_props_de},
    {45, item_menu_options_registre},
    {46, item_menu_fichier_historique},
};

// Tooltip of a toolbar button, by the menu item it runs.
const TexteMenu textes_toolbar[] = {
    {3, msg_toolbar_fich_mesures}, {4, msg_toolbar_fich_etalon}, {6, msg_toolbar_imprimer},
    {8, msg_toolbar_quitte},       {11, msg_toolbar_verif},      {12, msg_toolbar_ajust},
    {13, msg_toolbar_verifajust},  {15, msg_toolbar_rv},         {16, msg_toolbar_ra},
    {17, msg_toolbar_cv},          {30, msg_toolbar_aide},
};

// Panel texts: label (or text, for text messages) of a control; control 0 is the title.
struct TextePanel {
    int panel;
    int control;
    const char* const* groupe;
};
const TextePanel textes_panels[] = {
    {P_PRINCIPAL, 0, msg_title_c},
    {P_PRINCIPAL, 3, msg_princ_texte_1},
    {P_PRINCIPAL, 4, msg_princ_texte_2},

    {P_CALIB, 13, msg_calib_suite},
    {P_CALIB, 14, msg_calib_reprise},
    {P_CALIB, 8, msg_calib_calibration},
    {P_CALIB, 7, msg_calib_avant},
    {P_CALIB, 9, msg_calib_apres},
    {P_CALIB, 12, msg_calib_avancement},
    {P_CALIB, 15, msg_calib_cancel},
    {P_CALIB, 45, msg_calib_testline_titre_avant},
    {P_CALIB, 46, msg_calib_testline_titre_apres},
    {P_CALIB, 47, msg_calib_testline_titre_ideal},

    {P_INPUT, 0, msg_input_title},
    {P_INPUT, 44, msg_input_ouvrir},
    {P_INPUT, 42, msg_input_enregistrer},
    {P_INPUT, 43, msg_input_defaut},
    {P_INPUT, 45, msg_calib_ok},
    {P_INPUT, 46, msg_calib_annuler},

    {P_INPUT_2, 0, msg_input_2_title},
    {P_INPUT_2, 13, msg_calib_ok},
    {P_INPUT_2, 14, msg_calib_annuler},
    {P_INPUT_2, 11, msg_input_defaut},
    {P_INPUT_2, 12, msg_input_ouvrir},
    {P_INPUT_2, 10, msg_input_enregistrer},
    {P_INPUT_2, 7, msg_input_2_coller},
    {P_INPUT_2, 8, msg_input_2_copier},
    {P_INPUT_2, 9, msg_input_2_couper},
    {P_INPUT_2, 6, msg_input_2_titre_liste},
    {P_INPUT_2, 2, msg_input_2_fonction},
    {P_INPUT_2, 3, msg_input_2_gamme},
    {P_INPUT_2, 4, msg_input_2_valeur},
    {P_INPUT_2, 5, msg_input_2_frequence},
    {P_INPUT_2, 15, msg_input_2_fonction},
    {P_INPUT_2, 16, msg_input_2_gamme},
    {P_INPUT_2, 17, msg_input_2_val},
    {P_INPUT_2, 18, msg_input_2_freq},

    {P_ATTENTE, 4, msg_attente_msg},

    {P_INFOS, 0, msg_infos_title},
    {P_INFOS, 2, msg_infos_ste_calib},
    {P_INFOS, 7, msg_infos_ste_client},
    {P_INFOS, 8, msg_infos_num_multimetre},
    {P_INFOS, 3, msg_infos_ville},
    {P_INFOS, 4, msg_infos_service},
    {P_INFOS, 5, msg_infos_operateur},
    {P_INFOS, 6, msg_infos_num_dossier},
    {P_INFOS, 10, msg_infos_temperature},
    {P_INFOS, 11, msg_infos_humidite},
    {P_INFOS, 9, msg_infos_periodicite},
    {P_INFOS, 12, msg_infos_seuil},
    {P_INFOS, 29, msg_infos_instruments},
    {P_INFOS, 28, msg_infos_modele},
    {P_INFOS, 14, msg_infos_calib1_num},
    {P_INFOS, 15, msg_infos_calib1_valid},
    {P_INFOS, 16, msg_infos_calib1_interval},
    {P_INFOS, 25, msg_infos_commentaire},
    {P_INFOS, 26, msg_calib_ok},
    {P_INFOS, 27, msg_calib_cancel},

    {P_AIDE, 4, msg_aide_msg},
    {P_AIDE, 3, msg_aide_quitter},
    {P_AIDE_TEXTE, 3, msg_aide_quitter},

    {P_MODIF, 0, msg_modif_etalon},
    {P_MODIF, 3, msg_nouvelle_valeur},
    {P_MODIF, 2, msg_calib_ok},

    {P_CONSTAT, 0, msg_constat_titre_panel},
    {P_CONSTAT, 10, msg_constat_satisfait_pas},
    {P_CONSTAT, 3, msg_constat_recalibre},
    {P_CONSTAT, 2, msg_constat_repare},
    {P_CONSTAT, 6, msg_constat_declasse},
    {P_CONSTAT, 5, msg_constat_reforme},
    {P_CONSTAT, 4, msg_constat_autre},
    {P_CONSTAT, 8, msg_calib_ok},
    {P_CONSTAT, 9, msg_calib_annuler},
};

}  // namespace

void calib_change_langue(int langue) {
    calib_change_langue_menu(langue);
    calib_change_langue_panel(langue);
    calibrateur_change_langue();
    // The file dialogs are built when shown: their accept button takes the
    // language in force then. An empty text falls back to the English one.
    rt_set_file_button_labels(T(msg_calib_ok), T(msg_input_enregistrer), T(msg_fichier_charger),
                              T(msg_fichier_choisir));
    // And the texts Qt's own dialogs show.
    static const char* const codes[NB_LANGUES] = {"fr", "en", "de", "es"};
    rt_set_qt_language(codes[langue >= 0 && langue < NB_LANGUES ? langue : 0]);
}

void calib_langue_panel_charge(int panel) {
    calib_change_langue_panel(calib_langue);
    if (panel == tab_fenetre[P_CALIBRATEUR]) calibrateur_change_langue();
}

void calib_change_langue_menu(int) {
    const int mb = GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]);
    for (const auto& t : textes_menu) {
        const bool menu = t.id == 2 || t.id == 9 || t.id == 14 || t.id == 18 || t.id == 29 ||
                          t.id == 19 || t.id == 23;
        SetMenuBarAttribute(mb, t.id, menu ? ATTR_MENU_NAME : ATTR_ITEM_NAME, T(t.groupe));
    }
    maj_langue_toolbar(gToolbar);
}

void maj_langue_toolbar(ToolbarType toolbar) {
    int n = 0;
    if (Toolbar_GetNumItems(toolbar, &n) != 0) return;
    for (int i = 1; i <= n; ++i) {
        int type = 0, item = 0;
        Toolbar_GetItemAttribute(toolbar, i, ATTR_TOOLBAR_ITEM_TYPE, &type);
        if (type == kToolbar_Separator) continue;
        Toolbar_GetItemAttribute(toolbar, i, ATTR_TOOLBAR_MENU_ITEM, &item);
        for (const auto& t : textes_toolbar)
            if (t.id == item) Toolbar_SetItemAttribute(toolbar, i, ATTR_TOOLBAR_DESCRIPTION, T(t.groupe));
    }
}

void calib_maj_titre_calib() {
    const std::string ligne = std::string("( ") + calib_nom_modele(torv2_benchtop, torv2_point) + " " +
                              T(msg_num_serie) + ": " + calib_num_multimetre + ")";
    SetCtrlVal(tab_fenetre[P_CALIB], 39, ligne.c_str());
}

void calib_change_langue_panel(int) {
    // A panel not made yet takes its texts when it is (rt_on_panel_loaded).
    for (const auto& t : textes_panels) {
        const int h = tab_fenetre[t.panel];
        if (h <= 0 || !rt_panel_loaded(h)) continue;
        if (t.control == 0) SetPanelAttribute(h, ATTR_TITLE, T(t.groupe));
        else SetCtrlAttribute(h, t.control, ATTR_LABEL_TEXT, T(t.groupe));
    }
    // Labels of our own: an empty text falls back to the English one.
    static const TextePanel textes_programme[] = {
        {P_CALIB, P_CALIB_NOISE_AVANT, msg_tl_bruit}, {P_CALIB, P_CALIB_NOISE_APRES, msg_tl_bruit},
        {P_CALIB, P_CALIB_NOISE_IDEAL, msg_tl_bruit}, {P_CALIB, P_CALIB_PEAK_AVANT, msg_tl_crete},
        {P_CALIB, P_CALIB_PEAK_APRES, msg_tl_crete},  {P_CALIB, P_CALIB_PEAK_IDEAL, msg_tl_crete},
    };
    for (const auto& t : textes_programme) {
        const int h = tab_fenetre[t.panel];
        const char* texte = T(t.groupe);
        if (h > 0 && rt_panel_loaded(h)) SetCtrlAttribute(h, t.control, ATTR_LABEL_TEXT, *texte ? texte : t.groupe[1]);
    }
    if (rt_panel_loaded(tab_fenetre[P_CALIB])) calib_maj_titre_calib();
    registre_change_langue();
    // The help-cursor switch shows Yes / No.
    if (rt_panel_loaded(tab_fenetre[P_AIDE])) {
        SetCtrlAttribute(tab_fenetre[P_AIDE], 4, ATTR_ON_TEXT, T(msg_calib_oui));
        SetCtrlAttribute(tab_fenetre[P_AIDE], 4, ATTR_OFF_TEXT, T(msg_calib_non));
    }
}
