// The adjustment points editor: toggles and their couplings, reading the
// panel, OK / Cancel / Default Values / Open / Save and the save prompt.
#include "etalon_fixture.h"

// ---------------------------------------------------------------- toggles

TEST_F(EditeurEtalon, Toggle500mVDCOffSwitchesACDCOffAndRefusesIt) {
    ouvrir_editeur();
    cliquer(3);
    for (int r : {0, 1, 2, 9}) EXPECT_EQ(calib_etalon[r].actif, 0) << "row " << r;
    EXPECT_EQ(bascule(3), 0);
    EXPECT_EQ(bascule(5), 0);  // the twin toggle follows
    EXPECT_EQ(bascule(7), 0);
    EXPECT_EQ(grise(2), 1);
    EXPECT_EQ(grise(6), 1);
    EXPECT_EQ(calib_flag_modif_etalon, 1);

    // Refused: the toggle goes back to off on the screen.
    cliquer(7);
    EXPECT_EQ(calib_etalon[9].actif, 0);
    EXPECT_EQ(bascule(7), 0);

    // DC back on through the other toggle; AC+DC stays off until asked.
    cliquer(5);
    for (int r : {0, 1, 2}) EXPECT_EQ(calib_etalon[r].actif, 1) << "row " << r;
    EXPECT_EQ(calib_etalon[9].actif, 0);
    EXPECT_EQ(bascule(3), 1);
    EXPECT_EQ(grise(2), 0);
    EXPECT_EQ(grise(6), 1);

    cliquer(7);
    EXPECT_EQ(calib_etalon[9].actif, 1);
    EXPECT_EQ(bascule(7), 1);
    EXPECT_EQ(grise(6), 0);
}

TEST_F(EditeurEtalon, Toggle500kohmOffSwitchesCapacitanceOffAndRefusesIt) {
    ouvrir_editeur();
    cliquer(23);
    for (int r : {14, 17, 18}) EXPECT_EQ(calib_etalon[r].actif, 0) << "row " << r;
    EXPECT_EQ(bascule(29), 0);
    EXPECT_EQ(grise(28), 1);

    cliquer(29);
    EXPECT_EQ(calib_etalon[17].actif, 0);
    EXPECT_EQ(calib_etalon[18].actif, 0);
    EXPECT_EQ(bascule(29), 0);

    cliquer(23);
    EXPECT_EQ(calib_etalon[14].actif, 1);
    EXPECT_EQ(calib_etalon[18].actif, 0);
    cliquer(29);
    EXPECT_EQ(calib_etalon[17].actif, 1);
    EXPECT_EQ(calib_etalon[18].actif, 1);
    EXPECT_EQ(bascule(29), 1);
}

TEST_F(EditeurEtalon, EachToggleSwitchesItsOwnGroupOnly) {
    struct Cas {
        int bascule;
        std::vector<int> lignes;
    };
    const Cas cas[] = {
        {9, {3, 4}},   {11, {5}},      {13, {6}},      {15, {7}},  {17, {10, 11}},
        {19, {12}},    {21, {13}},     {25, {15}},     {27, {16}}, {31, {19, 20}},
        {33, {21, 22}}, {35, {23}},    {37, {24}},     {39, {25}}, {41, {26}},
    };
    ouvrir_editeur();
    for (const Cas& c : cas) {
        SCOPED_TRACE("toggle " + std::to_string(c.bascule));
        std::vector<int> attendu = actifs();
        for (int r : c.lignes) attendu[r] = 0;
        cliquer(c.bascule);
        EXPECT_EQ(actifs(), attendu);
        EXPECT_EQ(bascule(c.bascule), 0);
        EXPECT_EQ(grise(c.bascule - 1), 1);
        for (int r : c.lignes) attendu[r] = 1;
        cliquer(c.bascule);
        EXPECT_EQ(actifs(), attendu);
        EXPECT_EQ(grise(c.bascule - 1), 0);
    }
}

TEST_F(EditeurEtalon, ToggleTurnsAnyNonZeroStateFromAFileOff) {
    calib_etalon[5].actif = 7;
    ouvrir_editeur();
    EXPECT_EQ(bascule(11), 1);
    cliquer(11);
    EXPECT_EQ(calib_etalon[5].actif, 0);
}

// ---------------------------------------------------------------- reading the panel

TEST_F(EditeurEtalon, ReadingThePanelAppliesTheGroupRules) {
    calib_etalon[8].actif = 0;
    calib_etalon[8].etalon = 0.25f;
    calib_etalon_init();
    SetCtrlVal(panel_, 3, 0);   // 500 mVDC off ...
    SetCtrlVal(panel_, 5, 1);   // ... its twin is not read
    SetCtrlVal(panel_, 7, 1);   // AC+DC cannot stay on without DC
    SetCtrlVal(panel_, 23, 0);  // 500 kohm off does not stop 500 nF here
    SetCtrlVal(panel_, 29, 1);
    SetCtrlVal(panel_, 31, 0);
    SetCtrlVal(panel_, 14, 975.5);
    SetCtrlVal(panel_, 40, 9.25);

    calib_etalon_lecture_panel();
    std::vector<int> attendu(NB_POINTS_AJUSTAGE, 1);
    for (int r : {0, 1, 2, 9, 14, 19, 20}) attendu[r] = 0;
    attendu[8] = 0;  // row 8 has no control and is left alone
    EXPECT_EQ(actifs(), attendu);
    EXPECT_FLOAT_EQ(calib_etalon[7].etalon, 975.5f);
    EXPECT_FLOAT_EQ(calib_etalon[26].etalon, 9.25f);
    EXPECT_FLOAT_EQ(calib_etalon[8].etalon, 0.25f);
}

// ---------------------------------------------------------------- Cancel

TEST_F(EditeurEtalon, CancelRestoresTheStateAtOpeningAndTheDirectory) {
    CopyString(calib_old_repertoire_etalon, "/depart");
    CopyString(calib_repertoire_etalon, "/depart");
    calib_etalon[4].etalon = 4.5f;
    const EtatTable avant = etat_table();
    ecrire_texte(chemin("autre.cfg"), "0 1.5\n0 2.5\n0 3.5\n0 4.5\n0 5.5\n");

    ouvrir_editeur();
    cliquer(11);
    saisir(8, 3.25);
    bouton(2);  // save prompt of Open: No
    fichier(chemin("autre.cfg"));
    presser(P_INPUT_CHARGER);
    ASSERT_EQ(calib_etalon[4].etalon, 5.5f);
    ASSERT_EQ(std::string(calib_repertoire_etalon), repertoire());
    cliquer(23);
    const size_t popups = vus_.size();

    presser(P_INPUT_ABANDON);
    EXPECT_EQ(vus_.size(), popups) << "Cancel asks nothing";
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        EXPECT_EQ(calib_etalon[i].actif, avant[i].actif) << "row " << i;
        EXPECT_EQ(calib_etalon[i].etalon, avant[i].etalon) << "row " << i;
    }
    EXPECT_EQ(calib_flag_modif_etalon, 0);
    EXPECT_STREQ(calib_repertoire_etalon, "/depart");
    EXPECT_EQ(std::string(calib_fichier_etalon), chemin("autre.cfg"));
    EXPECT_FALSE(rt_panel_visible(panel_));
}

TEST_F(EditeurEtalon, CancelCopiesAtMost245CharactersOfTheStartDirectory) {
    const std::string longue(250, 'd');
    CopyString(calib_old_repertoire_etalon, longue.c_str());
    ouvrir_editeur();
    presser(P_INPUT_ABANDON);
    EXPECT_EQ(std::string(calib_repertoire_etalon), longue.substr(0, 245));
}

// ---------------------------------------------------------------- save prompt

TEST_F(EditeurEtalon, PromptAsksOnlyWhenModifiedAndNoClearsTheFlag) {
    EXPECT_EQ(calib_test_sauve_etalon(), 0);
    EXPECT_TRUE(vus_.empty());

    calib_flag_modif_etalon = 1;
    bouton(2);
    EXPECT_EQ(calib_test_sauve_etalon(), 0);
    ASSERT_EQ(vus_.size(), 1u);
    const PopupRequest& r = vus_[0];
    EXPECT_EQ(r.kind, PopupRequest::Generic);
    EXPECT_EQ(r.title, T(msg_sauve_etalon_titre));
    EXPECT_EQ(r.text, T(msg_sauve_etalon_msg));
    EXPECT_EQ(r.buttons[0], T(msg_calib_oui));
    EXPECT_EQ(r.buttons[1], T(msg_calib_non));
    EXPECT_EQ(r.buttons[2], T(msg_calib_annuler));
    EXPECT_EQ(r.activeButton, 1);
    EXPECT_EQ(r.enterButton, 1);
    EXPECT_EQ(r.escapeButton, 3);
    EXPECT_EQ(calib_flag_modif_etalon, 0);
}

TEST_F(EditeurEtalon, OkWithPromptCancelledClosesAndKeepsChangesPending) {
    ouvrir_editeur();
    cliquer(13);
    saisir(10, 45.5);
    bouton(3);
    presser(P_INPUT_OK);
    EXPECT_FALSE(rt_panel_visible(panel_));
    EXPECT_EQ(calib_etalon[6].actif, 0);
    EXPECT_FLOAT_EQ(calib_etalon[5].etalon, 45.5f);
    EXPECT_EQ(calib_flag_modif_etalon, 1);
    EXPECT_EQ(nb(PopupRequest::Generic), 1);

    // The prompt comes again at the next OK.
    ouvrir_editeur();
    bouton(3);
    presser(P_INPUT_OK);
    EXPECT_EQ(nb(PopupRequest::Generic), 2);
    EXPECT_EQ(calib_flag_modif_etalon, 1);
}

TEST_F(EditeurEtalon, DefaultValuesWithPromptCancelledChangesNothing) {
    CopyString(calib_fichier_etalon, "points.cfg");
    ouvrir_editeur();
    cliquer(15);
    saisir(12, 250.0);
    const EtatTable avant = etat_table();
    bouton(3);
    presser(P_INPUT_DEFAUT);
    EXPECT_EQ(nb(PopupRequest::Generic), 1);
    EXPECT_EQ(nb(PopupRequest::FileSelect), 0);
    EXPECT_EQ(actifs()[7], avant[7].actif);
    EXPECT_DOUBLE_EQ(valeur(12), 250.0);
    EXPECT_EQ(bascule(15), 0);
    EXPECT_STREQ(calib_fichier_etalon, "points.cfg");
    EXPECT_EQ(calib_flag_modif_etalon, 1);
}

TEST_F(EditeurEtalon, OpenAsksFirstThenShowsTheDialogWhateverTheAnswer) {
    for (int reponse : {1, 2, 3}) {
        SCOPED_TRACE("answer " + std::to_string(reponse));
        vus_.clear();
        reponses_.clear();
        calib_flag_modif_etalon = 1;
        bouton(reponse);
        if (reponse == 1) fichier(chemin("oui.cfg"), VAL_NEW_FILE_SELECTED);  // Yes saves first
        fichier("", VAL_NO_FILE_SELECTED);
        presser(P_INPUT_CHARGER);
        ASSERT_FALSE(vus_.empty());
        EXPECT_EQ(vus_.front().kind, PopupRequest::Generic);
        ASSERT_EQ(vus_.back().kind, PopupRequest::FileSelect);
        EXPECT_EQ(vus_.back().title, T(msg_charge_etalon_titre));
        EXPECT_EQ(vus_.back().fileSpec, "*.cfg");
        EXPECT_EQ(vus_.back().buttonLabel, VAL_LOAD_BUTTON);
    }
}

TEST_F(EditeurEtalon, YesDuringDefaultValuesSavesTheTableNotTheUnreadField) {
    calib_etalon[1].etalon = 250.0f;
    ouvrir_editeur();
    saisir(2, 123.0);  // typed, never read into the table
    bouton(1);
    fichier(chemin("sauve.cfg"), VAL_NEW_FILE_SELECTED);
    presser(P_INPUT_DEFAUT);

    const std::string texte = lire_texte(chemin("sauve.cfg"));
    EXPECT_NE(texte.find("1 250.000000 \n"), std::string::npos) << texte;
    EXPECT_EQ(texte.find("123.000000"), std::string::npos) << texte;
    // Default Values went on: the table holds the panel's defaults, no file is named.
    EXPECT_EQ(calib_fichier_etalon[0], '\0');
    EXPECT_FLOAT_EQ(calib_etalon[1].etalon, static_cast<float>(valeur(2)));
    EXPECT_NE(valeur(2), 123.0);
    EXPECT_EQ(calib_flag_modif_etalon, 0);
}

TEST_F(EditeurEtalon, FailedSaveClearsTheFlagAndKeepsTheDirectory) {
    CopyString(calib_repertoire_etalon, "/avant");
    ouvrir_editeur();
    cliquer(19);
    fichier(chemin("absent/points.cfg"), VAL_NEW_FILE_SELECTED);
    ok_message();
    presser(P_INPUT_ENREGISTRER);
    ASSERT_EQ(nb(PopupRequest::Message), 1);
    EXPECT_EQ(vus_.back().text, calib_mess_err[4 * 3 + calib_langue]);
    EXPECT_EQ(calib_flag_modif_etalon, 0);
    EXPECT_STREQ(calib_repertoire_etalon, "/avant");

    // No prompt follows.
    presser(P_INPUT_OK);
    EXPECT_EQ(nb(PopupRequest::Generic), 0);
}

TEST_F(EditeurEtalon, SaveWritesThePanelAndTakesTheFilesDirectory) {
    ouvrir_editeur();
    saisir(40, 8.125);
    cliquer(37);
    fichier(chemin("ok.cfg"), VAL_NEW_FILE_SELECTED);
    presser(P_INPUT_ENREGISTRER);
    ASSERT_EQ(nb(PopupRequest::FileSelect), 1);
    EXPECT_EQ(vus_[0].title, T(msg_sauve_etalon_titre));
    EXPECT_EQ(vus_[0].buttonLabel, VAL_SAVE_BUTTON);
    EXPECT_EQ(nb(PopupRequest::Message), 0);
    EXPECT_EQ(calib_flag_modif_etalon, 0);
    EXPECT_EQ(std::string(calib_repertoire_etalon), repertoire());
    EXPECT_EQ(std::string(calib_fichier_etalon), chemin("ok.cfg"));
    const std::string texte = lire_texte(chemin("ok.cfg"));
    EXPECT_NE(texte.find("0 49.000000 \n1 490.000000 \n1 8.125000 \n"), std::string::npos) << texte;
}

TEST_F(EditeurEtalon, CancelledDialogsChangeNothing) {
    CopyString(calib_fichier_etalon, "garde.cfg");
    CopyString(calib_repertoire_etalon, "/garde");
    ouvrir_editeur();
    cliquer(21);
    const EtatTable avant = etat_table();
    bouton(2);
    fichier("", VAL_NO_FILE_SELECTED);
    presser(P_INPUT_CHARGER);
    calib_flag_modif_etalon = 1;
    fichier("", VAL_NO_FILE_SELECTED);
    presser(P_INPUT_ENREGISTRER);
    EXPECT_STREQ(calib_fichier_etalon, "garde.cfg");
    EXPECT_STREQ(calib_repertoire_etalon, "/garde");
    EXPECT_EQ(actifs()[13], avant[13].actif);
    EXPECT_EQ(calib_flag_modif_etalon, 1);
}

// ---------------------------------------------------------------- Open

TEST_F(EditeurEtalon, OpenLoadsTheFileAndClearsTheFlag) {
    ecrire_texte(chemin("charge.cfg"), "1 0\n0 400\n0 -400\n");
    ouvrir_editeur();
    cliquer(25);  // pending change, answered No
    bouton(2);
    fichier(chemin("charge.cfg"));
    presser(P_INPUT_CHARGER);
    EXPECT_EQ(calib_etalon[1].actif, 0);
    EXPECT_FLOAT_EQ(calib_etalon[2].etalon, -400.0f);
    EXPECT_EQ(bascule(3), 0);
    EXPECT_DOUBLE_EQ(valeur(4), -400.0);
    EXPECT_EQ(calib_flag_modif_etalon, 0);
    EXPECT_EQ(std::string(calib_fichier_etalon), chemin("charge.cfg"));
}

TEST_F(EditeurEtalon, OpenFailureShowsErrorAndStillMovesTheDirectory) {
    struct Cas {
        std::string chemin, repertoire;
    };
    const std::string long_dir = "C:\\" + std::string(120, 'x') + "\\sous";
    const Cas cas[] = {
        {"C:\\mesures\\torv\\absent.cfg", "C:\\mesures\\torv"},
        {"absent.cfg", ""},
        {"/nulle/part/absent.cfg", "/nulle/part"},
        // Only the first 128 characters count: the separator after "sous" is beyond them.
        {long_dir + "\\absent.cfg", "C:\\" + std::string(120, 'x')},
    };
    ouvrir_editeur();
    cliquer(27);
    const EtatTable avant = etat_table();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin);
        vus_.clear();
        calib_flag_modif_etalon = 1;
        bouton(3);  // the prompt's answer does not stop the Open
        fichier(c.chemin);
        ok_message();
        presser(P_INPUT_CHARGER);
        ASSERT_EQ(nb(PopupRequest::Message), 1);
        EXPECT_EQ(vus_.back().text, calib_mess_err[4 * 2 + calib_langue]);
        EXPECT_EQ(std::string(calib_repertoire_etalon), c.repertoire);
        EXPECT_EQ(std::string(calib_fichier_etalon), c.chemin);
        EXPECT_EQ(calib_flag_modif_etalon, 1);
        EXPECT_EQ(actifs()[16], avant[16].actif);
    }
}

// ---------------------------------------------------------------- help

TEST_F(EditeurEtalon, RightClickShowsHelpAndGoesNoFurther) {
    ASSERT_GT(aide_, 0);
    struct Cas {
        int control, entree;
    };
    const Cas cas[] = {{3, 84},  {41, 84},        {2, 85},         {40, 85},
                       {P_INPUT_DEFAUT, 86},      {P_INPUT_CHARGER, 87},
                       {P_INPUT_ENREGISTRER, 88}, {P_INPUT_OK, 89}, {P_INPUT_ABANDON, 90}};
    ouvrir_editeur();
    const std::vector<int> avant = actifs();
    for (const Cas& c : cas) {
        SCOPED_TRACE("control " + std::to_string(c.control));
        ResetTextBox(aide_, 2, "");
        EXPECT_TRUE(rt_right_click(panel_, c.control));
        std::string texte;
        GetCtrlVal(aide_, 2, &texte);
        EXPECT_EQ(texte, calib_msg_aide[4 * c.entree + calib_langue]);
    }
    EXPECT_TRUE(vus_.empty());
    EXPECT_EQ(actifs(), avant);
    EXPECT_TRUE(rt_panel_visible(panel_));
    EXPECT_EQ(calib_flag_modif_etalon, 0);

    ResetTextBox(aide_, 2, "");
    EXPECT_FALSE(rt_right_click(panel_, 0));  // the panel shows its entry and lets the click go
    std::string texte;
    GetCtrlVal(aide_, 2, &texte);
    EXPECT_EQ(texte, calib_msg_aide[4 * 83 + calib_langue]);
}

TEST_F(EditeurEtalon, MenuInHelpModeOnlyShowsItsEntry) {
    ASSERT_GT(aide_, 0);
    calib_flag_aide = 1;
    calib_etalon[3].etalon_sauve = -1.0f;
    ouvrir_editeur();
    EXPECT_FALSE(rt_panel_visible(panel_));
    EXPECT_EQ(calib_etalon[3].etalon_sauve, -1.0f);
    std::string texte;
    GetCtrlVal(aide_, 2, &texte);
    EXPECT_EQ(texte, calib_msg_aide[4 * 10 + calib_langue]);

    calib_flag_aide = 0;
    ouvrir_editeur();
    EXPECT_TRUE(rt_panel_visible(panel_));
    EXPECT_EQ(calib_etalon[3].etalon_sauve, calib_etalon[3].etalon);
}
