// The program's wiring as a whole: the callbacks the resource file names
// against those the start-up registers, the help entry behind every
// control's right click, and the file dialogs' buttons in the language.
#include "shell/shell_fixture.h"

#include "calib/etalon.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>

namespace {

std::string liste(const std::vector<std::string>& noms) {
    std::string s;
    for (const auto& n : noms) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Help entry of each control callback, as the procedures start (adjustment:
// the first entry where a callback has one per procedure).
const std::map<std::string, int> aide_par_callback = {
    {"cf_infos_ste_calib", 21}, {"cf_infos_ste_client", 22}, {"cf_infos_ville", 23},
    {"cf_infos_service", 24}, {"cf_infos_num_dossier", 25}, {"cf_infos_num_multimetre", 26},
    {"cf_infos_operateur", 27}, {"cf_infos_periodicite", 28}, {"cf_infos_temperature", 29},
    {"cf_infos_humidite", 30}, {"cf_infos_modele", 31}, {"cf_infos_seuil", 32},
    {"cf_infos_instruments", 33}, {"cf_infos_calibrateur1", 34}, {"cf_infos_calibrateur2", 35},
    {"cf_infos_calibrateur3", 36}, {"cf_infos_calib1_num", 37}, {"cf_infos_calib2_num", 38},
    {"cf_infos_calib3_num", 39}, {"cf_infos_calib1_valid", 40}, {"cf_infos_calib2_valid", 41},
    {"cf_infos_calib3_valid", 42}, {"cf_infos_calib1_interval", 43},
    {"cf_infos_calib2_interval", 44}, {"cf_infos_calib3_interval", 45},
    {"cf_infos_commentaires", 46}, {"cf_button_infos_ok", 47}, {"cf_button_infos_abandon", 50},
    {"cf_titre", 53}, {"cf_valeur_injectee", 55}, {"cf_mesure_avant", 56},
    {"cf_mesure_apres", 58}, {"cf_control_mesure_apres", 60}, {"cf_np_avant", 62},
    {"cf_np_apres", 63}, {"cf_np_ideal", 64}, {"cf_noise_avant", 65}, {"cf_noise_apres", 66},
    {"cf_noise_ideal", 67}, {"cf_peak_avant", 68}, {"cf_peak_apres", 69},
    {"cf_peak_ideal", 70}, {"cf_button_calib_action", 71}, {"cf_button_calib_suite", 73},
    {"cf_button_calib_reprise", 75}, {"cf_button_calib_abandon", 77}, {"cf_avancement", 79},
    {"cf_commut", 81}, {"cf_douille", 82}, {"cf_input_actif", 84}, {"cf_input_value", 85},
    {"cf_button_input_defaut", 86}, {"cf_button_input_charger", 87},
    {"cf_button_input_enregistrer", 88}, {"cf_button_input_ok", 89},
    {"cf_button_input_abandon", 90}, {"cf_input_2_fonction", 92}, {"cf_input_2_gamme", 93},
    {"cf_input_2_valeur", 94}, {"cf_input_2_frequence", 95}, {"cf_input_2_liste", 96},
    {"cf_button_input_2_coller", 97}, {"cf_button_input_2_copier", 98},
    {"cf_button_input_2_couper", 99}, {"cf_button_input_2_ok", 100},
    {"cf_button_input_2_abandon", 101}, {"cf_button_input_2_defaut", 102},
    {"cf_button_input_2_charger", 103}, {"cf_button_input_2_enregistrer", 104},
    {"cf_modif_input", 110}, {"cf_button_modif_ok", 111},
    {"cf_check_constat_recalibre", 113}, {"cf_check_constat_repare", 114},
    {"cf_check_constat_declasse", 115}, {"cf_check_constat_reforme", 116},
    {"cf_check_constat_autre", 117}, {"cf_constat_autre_texte", 118},
    {"cf_button_constat_ok", 119}, {"cf_button_constat_abandon", 120},
};

// Help entry of the panels' own callbacks.
const struct {
    int panel;
    int entree;
} aide_par_panel[] = {{P_INFOS, 20}, {P_CALIB, 51}, {P_INPUT, 83},
                      {P_INPUT_2, 91}, {P_MODIF, 109}, {P_CONSTAT, 112}};

}  // namespace

class CablageTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        writeIni(ini("0 1 1 1"));
        start();
    }
    void TearDown() override {
        calib_langue = 0;
        rt_set_file_button_labels(nullptr, nullptr, nullptr, nullptr);
        ShellTest::TearDown();
    }
    std::string callback_de(int panel, int control) const {
        auto* w = static_cast<QWidget*>(rt_control_widget(panel, control));
        return w ? w->property("callback").toString().toStdString() : std::string();
    }
};

TEST_F(CablageTest, EveryCallbackNamedByThePanelsIsRegisteredAndNoOtherIs) {
    const std::vector<std::string> nommes = rt_callbacks_named("qx_torv2.uir");
    const std::vector<std::string> enregistres = rt_registered_callbacks();
    // The resource file really was read: its main window and its panels name callbacks.
    ASSERT_TRUE(std::binary_search(nommes.begin(), nommes.end(), "cf_menu_quitte"));
    ASSERT_TRUE(std::binary_search(nommes.begin(), nommes.end(), "cf_button_constat_ok"));

    std::vector<std::string> sans_fonction, sans_panneau;
    std::set_difference(nommes.begin(), nommes.end(), enregistres.begin(), enregistres.end(),
                        std::back_inserter(sans_fonction));
    std::set_difference(enregistres.begin(), enregistres.end(), nommes.begin(), nommes.end(),
                        std::back_inserter(sans_panneau));
    EXPECT_TRUE(sans_fonction.empty()) << "named by a panel, not registered: " << liste(sans_fonction);
    EXPECT_TRUE(sans_panneau.empty()) << "registered, named by no panel: " << liste(sans_panneau);
}

TEST_F(CablageTest, RightClickOnEveryControlShowsItsOwnHelpEntryAndGoesNoFurther) {
    std::set<std::string> vus;
    for (int panel = 1; panel < static_cast<int>(std::size(tab_fenetre)); ++panel) {
        const int h = tab_fenetre[panel];
        if (h <= 0) continue;
        for (int control : rt_panel_controls(h)) {
            const std::string cb = callback_de(h, control);
            const auto it = aide_par_callback.find(cb);
            if (it == aide_par_callback.end()) continue;
            vus.insert(cb);
            SCOPED_TRACE(cb + " on panel " + std::to_string(panel) + ", control " + std::to_string(control));
            const bool visible = rt_panel_visible(h);
            HidePanel(tab_fenetre[P_AIDE_TEXTE]);
            EXPECT_TRUE(rt_right_click(h, control));
            EXPECT_TRUE(rt_panel_visible(tab_fenetre[P_AIDE_TEXTE]));
            EXPECT_EQ(helpText(), calib_msg_aide[4 * it->second + 1]);
            EXPECT_EQ(rt_panel_visible(h), visible);  // no button acted
        }
    }
    // Every callback of the table sits on some control: the sweep left none out.
    for (const auto& [cb, entree] : aide_par_callback) EXPECT_TRUE(vus.count(cb)) << cb;

    for (const auto& p : aide_par_panel) {
        SCOPED_TRACE("panel " + std::to_string(p.panel));
        HidePanel(tab_fenetre[P_AIDE_TEXTE]);
        rt_right_click(tab_fenetre[p.panel], 0);
        EXPECT_TRUE(rt_panel_visible(tab_fenetre[P_AIDE_TEXTE]));
        EXPECT_EQ(helpText(), calib_msg_aide[4 * p.entree + 1]);
    }
    EXPECT_TRUE(popups.seen.empty());
}

// The file dialog itself (no responder): its accept button, read while it is
// shown, then the dialog is closed.
class BoutonsFichierTest : public CablageTest {
protected:
    // The text of one label of the file dialog that `ouvrir` shows, read
    // while it is up; the dialog is then closed. False in *vu when none came.
    std::string texte_du_dialogue(QFileDialog::DialogLabel etiquette, const std::function<void()>& ouvrir,
                                  bool* vu = nullptr) {
        rt_set_popup_responder({});
        QString texte;
        bool montre = false;
        QTimer minuterie;
        minuterie.setInterval(10);
        QObject::connect(&minuterie, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                texte = d->labelText(etiquette);
                montre = true;
                d->reject();
            }
        });
        minuterie.start();
        ouvrir();
        minuterie.stop();
        popups.install();
        if (vu) *vu = montre;
        return texte.toStdString();
    }
    std::string bouton_accepter(int bouton) {
        bool vu = false;
        int r = 0;
        const std::string t = texte_du_dialogue(QFileDialog::Accept, [&] {
            std::string chemin;
            r = FileSelectPopup(progDir().c_str(), "*.cfg", "", "titre", bouton, 0, 0, 1, 0, &chemin);
        }, &vu);
        EXPECT_TRUE(vu);
        EXPECT_EQ(r, VAL_NO_FILE_SELECTED);
        return t;
    }
};

TEST_F(BoutonsFichierTest, AcceptButtonFollowsTheLanguageAndFallsBackToEnglish) {
    const struct {
        int item;         // language command (menu item), 0: language 2 set directly
        const char* attendus[4];  // OK, Save, Load, Select
    } cas[] = {
        {25, {"OK", "&Enregistrer", "Charger", "Choisir"}},
        {26, {"OK", "&Save", "Load", "Select"}},
        // German, possible through the settings file: empty texts give the English ones.
        {0, {"OK", "Save", "Load", "Select"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.item);
        if (c.item) {
            rt_activate_menu_item(menuBar(), c.item);
        } else {
            calib_langue = 2;
            calib_change_langue(calib_langue);
        }
        const int boutons[] = {VAL_OK_BUTTON, VAL_SAVE_BUTTON, VAL_LOAD_BUTTON, VAL_SELECT_BUTTON};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(bouton_accepter(boutons[i]), c.attendus[i]) << i;
    }
}

TEST_F(BoutonsFichierTest, OpenInTheAdjustmentPointsEditorAsksWithLoadInFrench) {
    rt_activate_menu_item(menuBar(), 25);
    calib_flag_modif_etalon = 0;  // no save question first
    EXPECT_EQ(texte_du_dialogue(QFileDialog::Accept,
                                [] { rt_send_event(tab_fenetre[P_INPUT], P_INPUT_CHARGER, EVENT_COMMIT); }),
              "Charger");
}

// Qt's own texts of the dialog follow the Language menu.
TEST_F(BoutonsFichierTest, QtTextsOfTheDialogFollowTheLanguageMenu) {
    const struct {
        int item;
        const char* voir_dans;
    } cas[] = {{25, "Voir dans :"}, {26, "Look in:"}, {25, "Voir dans :"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.item);
        rt_activate_menu_item(menuBar(), c.item);
        EXPECT_EQ(texte_du_dialogue(QFileDialog::LookIn,
                                    [this] {
                                        std::string chemin;
                                        FileSelectPopup(progDir().c_str(), "*.cfg", "", "titre", VAL_LOAD_BUTTON,
                                                        0, 0, 1, 0, &chemin);
                                    }),
                  c.voir_dans);
    }
    rt_activate_menu_item(menuBar(), 26);
}

TEST_F(CablageTest, LineTestIndicationsAreLabelledInTheLanguage) {
    const struct {
        int langue;
        const char* bruit;
        const char* crete;
    } cas[] = {{0, "Bruit", "Cr\xEAte"}, {1, "Noise", "Peak"}, {2, "Noise", "Peak"}, {0, "Bruit", "Cr\xEAte"}};
    const int bruit[] = {P_CALIB_NOISE_AVANT, P_CALIB_NOISE_APRES, P_CALIB_NOISE_IDEAL};
    const int crete[] = {P_CALIB_PEAK_AVANT, P_CALIB_PEAK_APRES, P_CALIB_PEAK_IDEAL};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.langue);
        calib_langue = c.langue;
        calib_change_langue(calib_langue);
        std::string texte;
        for (int control : bruit) {
            GetCtrlAttribute(tab_fenetre[P_CALIB], control, ATTR_LABEL_TEXT, &texte);
            EXPECT_EQ(texte, c.bruit) << control;
        }
        for (int control : crete) {
            GetCtrlAttribute(tab_fenetre[P_CALIB], control, ATTR_LABEL_TEXT, &texte);
            EXPECT_EQ(texte, c.crete) << control;
        }
    }
}
