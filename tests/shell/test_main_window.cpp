// Main window: start-up, menus and toolbar, help mode, language, About box,
// wait panel and the opening of the link.
#include "shell_fixture.h"

#include "runtime/rt_serial.h"
#include "shell/messages_historique.h"
#include "sim/sim_meter.h"
#include "torv2/torv2.h"

#include <QDateTime>
#include <QWidget>

using MainWindowTest = ShellTest;

TEST_F(MainWindowTest, MissingResourceFileIsFatal) {
    QFile::remove(dir.path() + "/qx_torv2.uir");
    EXPECT_EQ(shell_demarrage(false), -1);
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].title, "FATAL ERROR");
    EXPECT_EQ(popups.seen[0].text, "'qx_torv2.uir' file not found.");
    EXPECT_EQ(tab_fenetre[P_PRINCIPAL], 0);
}

TEST_F(MainWindowTest, StartUpBuildsMenusAndSixteenToolbarItems) {
    writeIni(ini("0 1 1 1"));
    start();
    for (int id = 1; id <= 12; ++id) {
        if (id != 7 && id != P_PRESENTATION) {
            EXPECT_GT(tab_fenetre[id], 0) << id;
        }
    }
    EXPECT_FALSE(rt_menu_item_exists(menuBar(), 10));
    for (int id : {3, 4, 6, 8, 11, 12, 13, 15, 16, 17, 21, 22, 25, 26, 28, 30, 31})
        EXPECT_TRUE(rt_menu_item_exists(menuBar(), id)) << id;
    int n = 0;
    ASSERT_EQ(Toolbar_GetNumItems(gToolbar, &n), 0);
    EXPECT_EQ(n, 16);
    EXPECT_EQ(nb_item_toolbar, 16);
    struct Item {
        int pos, type, menu;
        const char* tip;
    } items[] = {{1, kToolbar_CommandButton, 3, "Measurement points"},
                 {3, kToolbar_CommandButton, 6, "Print"},
                 {4, kToolbar_Separator, 0, ""},
                 {8, kToolbar_CommandButton, 13, "Verification & Adjustment"},
                 {10, kToolbar_ToggleButton, 15, "Measurement Report"},
                 {12, kToolbar_ToggleButton, 17, "Verification statement"},
                 {14, kToolbar_CommandButton, 30, "Help"},
                 {16, kToolbar_CommandButton, 8, "Quit"}};
    for (const auto& it : items) {
        int type = -1, menu = -1;
        std::string tip;
        Toolbar_GetItemAttribute(gToolbar, it.pos, ATTR_TOOLBAR_ITEM_TYPE, &type);
        Toolbar_GetItemAttribute(gToolbar, it.pos, ATTR_TOOLBAR_MENU_ITEM, &menu);
        Toolbar_GetItemAttribute(gToolbar, it.pos, ATTR_TOOLBAR_DESCRIPTION, &tip);
        EXPECT_EQ(type, it.type) << it.pos;
        EXPECT_EQ(menu, it.menu) << it.pos;
        EXPECT_EQ(tip, it.tip) << it.pos;
    }
}

TEST_F(MainWindowTest, DocumentFlagsMenuAndToolbarStayEqual) {
    writeIni(ini("0 1 1 1"));
    start();
    struct Doc {
        int item, toolbar;
        short* flag;
    } docs[] = {{15, 10, &flag_rapport_verif}, {16, 11, &calib_flag_pv}, {17, 12, &flag_constat_verif}};
    for (const auto& d : docs) {
        ASSERT_EQ(rt_activate_menu_item(menuBar(), d.item), 0);
        int tb = -1;
        Toolbar_GetItemVal(gToolbar, d.toolbar, &tb);
        EXPECT_EQ(*d.flag, 0);
        EXPECT_EQ(checked(d.item), 0);
        EXPECT_EQ(tb, 0);
        ASSERT_EQ(rt_press_toolbar_item(gToolbar, d.toolbar), 0);
        Toolbar_GetItemVal(gToolbar, d.toolbar, &tb);
        EXPECT_EQ(*d.flag, 1);
        EXPECT_EQ(checked(d.item), 1);
        EXPECT_EQ(tb, 1);
    }
}

TEST_F(MainWindowTest, HelpModeShowsEntriesAndDoesNothingElse) {
    writeIni(ini("0 1 1 1"));
    start();
    // The help cursor switch of the help panel turns help mode on.
    SetCtrlVal(tab_fenetre[P_AIDE], 4, 1);
    rt_send_event(tab_fenetre[P_AIDE], 4, EVENT_COMMIT);
    ASSERT_EQ(calib_flag_aide, 1);
    const int splash = tab_fenetre[P_PRESENTATION];
    struct Case {
        int item, entry;
    } cases[] = {{8, 19}, {22, 13}, {21, 12}, {26, 15}, {25, 14}, {28, 16}, {15, 7}, {31, 17}};
    for (const auto& c : cases) {
        popups.seen.clear();
        HidePanel(tab_fenetre[P_AIDE_TEXTE]);
        ASSERT_EQ(rt_activate_menu_item(menuBar(), c.item), 0);
        EXPECT_TRUE(rt_panel_visible(tab_fenetre[P_AIDE_TEXTE])) << c.item;
        EXPECT_EQ(helpText(), calib_msg_aide[4 * c.entry + 1]) << c.item;
        EXPECT_TRUE(popups.seen.empty()) << c.item;
    }
    EXPECT_EQ(calib_port, 1);
    EXPECT_EQ(calib_langue, 1);
    EXPECT_EQ(calib_flag_config, 0);
    EXPECT_EQ(flag_rapport_verif, 1);
    int tb = -1;
    ASSERT_EQ(rt_press_toolbar_item(gToolbar, 10), 0);  // a toggle in help mode springs back
    Toolbar_GetItemVal(gToolbar, 10, &tb);
    EXPECT_EQ(tb, 1);
    EXPECT_EQ(helpText(), calib_msg_aide[4 * 7 + 1]);
    EXPECT_EQ(tab_fenetre[P_PRESENTATION], splash);  // About box not loaded

    SetCtrlVal(tab_fenetre[P_AIDE], 4, 0);
    rt_send_event(tab_fenetre[P_AIDE], 4, EVENT_COMMIT);
    EXPECT_EQ(calib_flag_aide, 0);
    rt_activate_menu_item(menuBar(), 22);
    EXPECT_EQ(calib_port, 2);
}

TEST_F(MainWindowTest, GeneralHelpAndQuitButtons) {
    writeIni(ini("0 1 1 1"));
    start();
    ASSERT_EQ(rt_press_toolbar_item(gToolbar, 14), 0);
    EXPECT_TRUE(rt_panel_visible(tab_fenetre[P_AIDE]));
    std::string t;
    GetCtrlVal(tab_fenetre[P_AIDE], 2, &t);
    EXPECT_EQ(t, calib_msg_aide[4 * 18 + 1]);
    EXPECT_NE(t.find("Using Help:"), std::string::npos);
    rt_send_event(tab_fenetre[P_AIDE], 3, EVENT_COMMIT);
    EXPECT_FALSE(rt_panel_visible(tab_fenetre[P_AIDE]));
}

TEST_F(MainWindowTest, LanguageSwitchRelabelsHiddenPanels) {
    writeIni(ini("0 0 1 1"));
    start();
    CopyString(calib_num_multimetre, "SN-0042");
    ASSERT_FALSE(rt_panel_visible(tab_fenetre[P_INPUT]));
    EXPECT_EQ(label(P_INPUT, 46), "Annuler");
    EXPECT_EQ(label(P_CALIB, 13), "__Suite");
    rt_activate_menu_item(menuBar(), 26);
    EXPECT_EQ(checked(26), 1);
    EXPECT_EQ(checked(25), 0);
    EXPECT_EQ(label(P_INPUT, 46), "Cancel");
    EXPECT_EQ(label(P_INPUT, 44), "__Open");
    EXPECT_EQ(label(P_CALIB, 13), "__Next");
    EXPECT_EQ(label(P_CALIB, 7), "Measurement WITHOUT correction ");
    EXPECT_EQ(label(P_ATTENTE, 4), "Wait ...");
    EXPECT_EQ(label(P_INPUT_2, 6), "Points list to verify");
    std::string title;
    GetPanelAttribute(tab_fenetre[P_INPUT], ATTR_TITLE, &title);
    EXPECT_EQ(title, "Adjustment points");
    std::string line;
    GetCtrlVal(tab_fenetre[P_CALIB], 39, &line);
    EXPECT_EQ(line, "( TORV II serial number: SN-0042)");
    std::string tip;
    Toolbar_GetItemAttribute(gToolbar, 2, ATTR_TOOLBAR_DESCRIPTION, &tip);
    EXPECT_EQ(tip, "Adjustment points");
    EXPECT_EQ(menuText(13), "V__erification & Adjustment");
}

// Start-up makes no child panel; one first opened after a language switch
// shows that language, as if it had been there all along.
TEST_F(MainWindowTest, APanelFirstUsedAfterALanguageSwitchShowsThatLanguage) {
    writeIni(ini("0 0 1 1"));
    start();
    for (int id : {P_INFOS, P_CALIB, P_ATTENTE, P_AIDE, P_AIDE_TEXTE, P_MODIF, P_CONSTAT, P_INPUT, P_INPUT_2,
                   P_REGISTRE, P_HISTORIQUE, P_CALIBRATEUR}) {
        ASSERT_GT(tab_fenetre[id], 0) << id;
        EXPECT_FALSE(rt_panel_loaded(tab_fenetre[id])) << "panel " << id << " made at start-up";
    }
    rt_activate_menu_item(menuBar(), 26);
    const struct {
        int panel, control;
        const char* english;
    } cases[] = {
        {P_CONSTAT, 0, "Verification statement : Results"},
        {P_CONSTAT, 9, "Cancel"},
        {P_CALIB, 13, "__Next"},
        {P_AIDE, 3, "Quit "},
        {P_CALIBRATEUR, 0, "Calibrator"},
        {P_CALIBRATEUR, P_CALIBRATEUR_TESTER, "__Test"},
        {P_HISTORIQUE, P_HISTORIQUE_FERMER, msg_historique_fermer[1]},
        {P_INFOS, P_INFOS_REGISTRE, msg_infos_registre[1]},
    };
    for (const auto& c : cases) {
        std::string t;
        if (c.control == 0) GetPanelAttribute(tab_fenetre[c.panel], ATTR_TITLE, &t);
        else GetCtrlAttribute(tab_fenetre[c.panel], c.control, ATTR_LABEL_TEXT, &t);
        EXPECT_EQ(t, c.english) << "panel " << c.panel << " control " << c.control;
    }
    std::string oui;
    GetCtrlAttribute(tab_fenetre[P_AIDE], 4, ATTR_ON_TEXT, &oui);
    EXPECT_EQ(oui, T(msg_calib_oui));
    // Placed where start-up put it before it was made.
    int top = 0;
    GetPanelAttribute(tab_fenetre[P_INPUT], ATTR_TOP, &top);
    EXPECT_EQ(top, 66);
}

TEST_F(MainWindowTest, GermanFromSettingsFile) {
    writeIni(ini("0 2 1 1"));
    start();
    std::string file, run;
    GetMenuBarAttribute(menuBar(), 2, ATTR_MENU_NAME, &file);
    GetMenuBarAttribute(menuBar(), 9, ATTR_MENU_NAME, &run);
    EXPECT_EQ(file, "__Datei");
    EXPECT_EQ(run, "");
}

TEST_F(MainWindowTest, AboutBoxIsLoadedAnewAndShowsFileDate) {
    writeIni(ini("0 1 1 1"));
#ifdef _WIN32
    const QString prog = dir.path() + "/qxtorv2c.exe";
#else
    const QString prog = dir.path() + "/qxtorv2c";
#endif
    {
        QFile f(prog);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2024, 3, 7), QTime(12, 0)), QFileDevice::FileModificationTime);
    }
    std::vector<std::string> launched;
    rt_set_launch_hook([&](const std::vector<std::string>& argv) {
        launched.push_back(argv.back());
        return 0;
    });
    start();
    std::vector<int> handles;
    for (int round = 0; round < 2; ++round) {
        rt_activate_menu_item(menuBar(), 31);
        const int p = tab_fenetre[P_PRESENTATION];
        ASSERT_GT(p, 0);
        handles.push_back(p);
        EXPECT_TRUE(rt_panel_visible(p));
        std::string date;
        GetCtrlVal(p, 3, &date);
        EXPECT_EQ(date, "07/03/2024");
        int dimmed = 0;
        GetMenuBarAttribute(menuBar(), 2, ATTR_DIMMED, &dimmed);
        EXPECT_EQ(dimmed, 1);
        const double t0 = Timer();
        rt_send_event(p, 5, EVENT_LEFT_CLICK);
        EXPECT_GE(Timer() - t0, 2.0);
        rt_send_event(p, 7, EVENT_LEFT_CLICK);
        GetMenuBarAttribute(menuBar(), 2, ATTR_DIMMED, &dimmed);
        EXPECT_EQ(dimmed, 0);
    }
    EXPECT_NE(handles[0], handles[1]);
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], calib_adresse_web);
}

TEST_F(MainWindowTest, DimmingCoversMenusAndToolbar) {
    writeIni(ini("0 1 1 1"));
    start();
    desactive_menu(1);
    for (int menu : {2, 9, 14, 18, 29}) {
        int d = 0;
        GetMenuBarAttribute(menuBar(), menu, ATTR_DIMMED, &d);
        EXPECT_EQ(d, 1) << menu;
    }
    EXPECT_NE(rt_press_toolbar_item(gToolbar, 16), 0);  // dimmed: nothing runs
    EXPECT_TRUE(popups.seen.empty());
    desactive_menu(0);
    int d = 1;
    Toolbar_GetItemAttribute(gToolbar, 16, ATTR_TOOLBAR_DIMMED, &d);
    EXPECT_EQ(d, 0);
}

TEST_F(MainWindowTest, WaitPanelCentresAndClears) {
    writeIni(ini("0 1 1 1"));
    start();
    const int p = tab_fenetre[P_ATTENTE];
    attente_on("Reading memory");
    EXPECT_TRUE(rt_panel_visible(p));
    int visible = 1, pw = 0, w = 0, left = 0;
    GetCtrlAttribute(p, 2, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 0);
    GetPanelAttribute(p, ATTR_WIDTH, &pw);
    GetCtrlAttribute(p, 3, ATTR_WIDTH, &w);
    GetCtrlAttribute(p, 3, ATTR_LEFT, &left);
    EXPECT_EQ(left, std::abs(pw - w) / 2);
    set_attente_pourc(40);
    GetCtrlAttribute(p, 2, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 1);
    attente_off();
    EXPECT_FALSE(rt_panel_visible(p));
    std::string text = "x";
    GetCtrlVal(p, 3, &text);
    EXPECT_EQ(text, "");
}

TEST_F(MainWindowTest, LinkOpeningLetsTheOperatorPickAPort) {
    writeIni(ini("0 1 1 1"));
    start();
    // Both ports lead nowhere: the operator tries COM2, then cancels.
    rt_set_com_device(1, progDir() + "/no-such-port-1");
    rt_set_com_device(2, progDir() + "/no-such-port-2");
    popups.answer(2);
    popups.answer(3);
    desactive_menu(1);
    EXPECT_EQ(init_rs232(0, 0, 0), -1);
    ASSERT_EQ(popups.seen.size(), 2u);
    EXPECT_EQ(popups.seen[0].title, "Communication error");
    expectButtons(popups.seen[0], "COM1", "COM2", "Cancel", 1, 3);
    EXPECT_EQ(calib_port, 2);
    EXPECT_EQ(checked(22), 1);
    EXPECT_EQ(checked(21), 0);
    int d = 1;
    GetMenuBarAttribute(menuBar(), 2, ATTR_DIMMED, &d);
    EXPECT_EQ(d, 0);
}

TEST_F(MainWindowTest, RightClickOnAnyControlShowsItsHelpEntryOnly) {
    writeIni(ini("0 1 1 1"));
    start();
    struct Case {
        int panel;
        const char* control;
        int entry;
    } cases[] = {{P_INFOS, "P_INFOS_STE_CALIB", 21},     {P_INFOS, "P_INFOS_OK", 47},
                 {P_CALIB, "P_CALIB_SUITE", 73},         {P_INPUT, "P_INPUT_OK", 89},
                 {P_INPUT_2, "P_INPUT_2_COLLER", 97},    {P_CONSTAT, "P_CONSTAT_OK", 119},
                 {P_MODIF, "P_MODIF_OK", 111}};
    for (const auto& c : cases) {
        const int h = tab_fenetre[c.panel];
        const int id = rt_control_id(h, c.control);
        ASSERT_GT(id, 0) << c.control;
        HidePanel(tab_fenetre[P_AIDE_TEXTE]);
        EXPECT_TRUE(rt_right_click(h, id)) << c.control;
        EXPECT_TRUE(rt_panel_visible(tab_fenetre[P_AIDE_TEXTE])) << c.control;
        EXPECT_EQ(helpText(), calib_msg_aide[4 * c.entry + 1]) << c.control;
        EXPECT_FALSE(rt_panel_visible(h)) << c.control;  // the button did not act
    }
    EXPECT_TRUE(popups.seen.empty());
}

// The link opening against the simulated meter on COM1.
class LinkTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        sim_reset();
        sim_set_pacing(false);
        std::string device;
        ASSERT_EQ(sim_start(&device), 0);
        rt_set_com_device(1, device);
        writeIni(ini("0 1 1 1"));
        start();
    }
    void TearDown() override {
        torv2_close();
        sim_stop();
        ShellTest::TearDown();
    }
};

TEST_F(LinkTest, MeterAnswersOnTheChosenPort) {
    sim_set_model(10);
    EXPECT_EQ(init_rs232(0, 0, 0), 0);
    EXPECT_EQ(torv2_port, 1);
    EXPECT_EQ(torv2_instrument, 10);
    EXPECT_TRUE(popups.seen.empty());
}

TEST_F(LinkTest, UnknownModelIsNotIdentified) {
    sim_set_model(6);
    desactive_menu(1);
    EXPECT_EQ(init_rs232(0, 0, 0), 223);
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].title, "Error!");
    EXPECT_EQ(popups.seen[0].text, "Instrument not identified.");
    int d = 1;
    GetMenuBarAttribute(menuBar(), 9, ATTR_DIMMED, &d);
    EXPECT_EQ(d, 0);
}

TEST_F(LinkTest, QuitClosesTheLink) {
    ASSERT_EQ(init_rs232(0, 0, 0), 0);
    popups.answer(1);
    cf_menu_quitte(menuBar(), 8, nullptr, 0);
    EXPECT_EQ(torv2_port, 0);
}

TEST_F(LinkTest, FatalErrorEndsTheProcedureAndKeepsTheCode) {
    ASSERT_EQ(init_rs232(0, 0, 0), 0);
    desactive_menu(1);
    DisplayPanel(tab_fenetre[P_CALIB]);
    attente_on("x");
    torv2_err = 240;
    calib_affiche_erreur_fatale("torv2_data (3)", torv2_err);
    EXPECT_EQ(torv2_err, 240);
    EXPECT_EQ(torv2_port, 0);
    EXPECT_FALSE(rt_panel_visible(tab_fenetre[P_CALIB]));
    EXPECT_FALSE(rt_panel_visible(tab_fenetre[P_ATTENTE]));
    int d = 1, bar = 0;
    GetMenuBarAttribute(menuBar(), 9, ATTR_DIMMED, &d);
    EXPECT_EQ(d, 0);
    GetCtrlVal(tab_fenetre[P_ATTENTE], 2, &bar);
    EXPECT_EQ(bar, 100);
    EXPECT_STREQ(calib_texte_erreur_fatale, "torv2_data (3) : 240");
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].text, "torv2_data (3) : 240");
}

TEST_F(MainWindowTest, AttributesAControlDoesNotHaveAreRefused) {
    writeIni(ini("0 1 1 1"));
    start();
    const int p = tab_fenetre[P_INPUT];
    int i = 0;
    double d = 0;
    std::string t;
    EXPECT_NE(GetCtrlAttribute(p, P_INPUT_OK, ATTR_LABEL_TEXT, &i), 0);
    EXPECT_NE(GetCtrlAttribute(p, P_INPUT_OK, ATTR_TITLE, &d), 0);
    EXPECT_NE(GetCtrlAttribute(p, P_INPUT_OK, ATTR_WIDTH, &t), 0);
    EXPECT_NE(GetCtrlAttribute(p, P_INPUT_OK, ATTR_MIN_VALUE, &d), 0);  // a button has no limits
    EXPECT_EQ(GetCtrlAttribute(p, P_INPUT_OK, ATTR_WIDTH, &d), 0);
    EXPECT_GT(d, 0);
    EXPECT_NE(GetCtrlAttribute(p, 999, ATTR_WIDTH, &i), 0);
}
