// The list editor through its callbacks: opening, the limits of Paste, the
// frequency rule, Copy and Cut and the selection, OK and Cancel, and the
// help topics.
#include "liste_fixture.h"

#include <QApplication>
#include <QWidget>

namespace {

// Shows the main window so that the fields can take the focus.
void montrer_fenetre_principale() {
    // Qt gives a field the focus only inside the active window, so tests that look at the active
    // control must call this before opening the editor.
    DisplayPanel(tab_fenetre[P_PRINCIPAL]);
    auto* w = static_cast<QWidget*>(rt_panel_widget(tab_fenetre[P_PRINCIPAL]));
    if (w) {
        // The first call is a request that the window system may ignore, the second sets the
        // active window within Qt itself.
        w->activateWindow();
        QApplication::setActiveWindow(w->window());
    }
    // Lets the pending show and activation events be handled before the test goes on.
    ProcessSystemEvents();
}

}  // namespace

TEST_F(Liste, OpeningShowsTheListWithItsLastPointSelected) {
    ouvrir_editeur();
    coller(F_VDC, 2, 12.0);
    coller(F_VAC, 1, 20.0, 1000);
    coller(F_TEMP, 3, 1000.0);
    presser(P_INPUT_2_OK);
    ASSERT_EQ(points(liste_courante).size(), 3u);
    // OK drops the backup, puts the current point back on the head of the list and hides the
    // panel.
    EXPECT_EQ(liste_ancienne, nullptr);
    EXPECT_EQ(pt_mesure_courante, liste_courante);
    EXPECT_FALSE(rt_panel_visible(panel_));

    ouvrir_editeur();
    EXPECT_TRUE(rt_panel_visible(panel_));
    EXPECT_EQ(lignes(), chaines());
    EXPECT_EQ(lignes()[1].substr(0, 3), "VAC");
    EXPECT_EQ(selection(), 2);
    EXPECT_EQ(index_pt_mesure_liste, 2);
    // pt_mesure_liste is the point before the selected one, which a singly linked list needs for
    // inserting or removing. With row 2 selected it is row 1, the VAC point.
    ASSERT_NE(pt_mesure_liste, nullptr);
    EXPECT_EQ(pt_mesure_liste->fonction, F_VAC);
    // The editing record is a copy of the last point, apart from the list.
    EXPECT_EQ(pt_mesure_courante->fonction, F_TEMP);
    EXPECT_EQ(pt_mesure_courante->valeur, 1000.0f);
    for (const pt_mesure* p = liste_courante; p; p = p->suivant) EXPECT_NE(p, pt_mesure_courante);
    EXPECT_EQ(entier(P_INPUT_2_FONCTION), F_TEMP);
    // A deep copy as backup.
    EXPECT_EQ(points(liste_ancienne), points(liste_courante));
    // Equal contents in separate records: a shared list would change along with the edits and
    // Cancel would have nothing to return to.
    EXPECT_NE(liste_ancienne, liste_courante);
}

TEST_F(Liste, OpeningOnAnEmptyListShowsTheStartUpPoint) {
    ouvrir_editeur();
    EXPECT_EQ(edition(), (Pt{F_VDC, 0, 0.0f, 400}));
    EXPECT_EQ(entier(P_INPUT_2_FONCTION), F_VDC);
    EXPECT_EQ(entier(P_INPUT_2_GAMME), 0);
    EXPECT_EQ(entier(P_INPUT_2_FREQUENCE), 400);
    // The frequency is dimmed because the starting function, VDC, has a fixed 400 Hz.
    EXPECT_EQ(grise(P_INPUT_2_FREQUENCE), 1);
    EXPECT_TRUE(lignes().empty());
    // -1 stands for no selection, and with no points to copy there is no backup either.
    EXPECT_EQ(index_pt_mesure_liste, -1);
    EXPECT_EQ(liste_ancienne, nullptr);
}

TEST_F(Liste, PasteHoldsEachValueAndFrequencyToTheLimitsOfItsRange) {
    struct Cas {
        int f, g;
        double v;
        int fr;  // -1: the field as the function leaves it
        bool colle;
    };
    // The limits depend on function and range: 740 V in VAC range 3 passes at 1000 Hz and is
    // refused at 1001. They also depend on the sign, as the PKM function takes -49.99 but not 0.5.
    const Cas cas[] = {
        {F_VDC, 3, 600.0, -1, false},      {F_VDC, 3, 499.99, -1, true},
        {F_VDC, 3, -499.99, -1, true},     {F_VDC, 1, 5.0, -1, false},
        {F_VDC_PKP, 0, -1.0, -1, false},   {F_VDC_PKM, 2, -49.99, -1, true},
        {F_VDC_PKM, 2, 0.5, -1, false},    {F_VAC, 0, 4.99, 30000, true},
        {F_VAC, 3, 740.0, 1000, true},     {F_VAC, 3, 740.0, 1001, false},
        {F_VAC, 0, 1.0, 39, false},        {F_VACDC, 0, 100.0, 5001, false},
        {F_VACDC, 4, 990.0, 1000, true},   {F_IDC, 4, -9.99, -1, true},
        {F_IDC, 4, 10.0, -1, false},       {F_IAC, 0, 100.0, 5000, true},
        {F_IACDC, 3, 100.0, 5001, false},  {F_OHM, 5, 49.99, -1, true},
        {F_OHM, 5, 50.0, -1, false},       {F_CAPA, 5, 4999.0, -1, true},
        {F_CAPA, 1, 499.91, -1, false},    {F_DIODE, 0, 2.0, -1, true},
        {F_DIODE, 0, 2.1, -1, false},      {F_FREQ, 2, 0.5, -1, false},
        {F_FREQ, 2, 0.62, -1, true},       {F_CYCLE_P, 0, 100.0, 9999, true},
        {F_CYCLE_M, 0, 50.0, 10000, false}, {F_TEMP, 0, -200.0, -1, true},
        {F_TEMP, 2, 1472.0, -1, true},     {F_TEMP, 3, 1473.0, -1, false},
    };
    ouvrir_editeur();
    size_t n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.f) + "/" + std::to_string(c.g) + " " + std::to_string(c.v) +
                     " " + std::to_string(c.fr));
        saisir(c.f, c.g, c.v, c.fr);
        // The fields already tell whether Paste can go.
        EXPECT_EQ(grise(P_INPUT_2_COLLER), c.colle ? 0 : 1);
        // The button is pressed even while dimmed, so the callback itself must refuse the point.
        presser(P_INPUT_2_COLLER);
        if (c.colle) ++n;
        // n counts the accepted cases so far; a refused one must leave the size as it was. The
        // test stops here on a mismatch, since the last point is then read by index.
        ASSERT_EQ(points(liste_courante).size(), n);
        if (c.colle) {
            EXPECT_EQ(grise(P_INPUT_2_COLLER), 0);
            // A pasted point becomes the selected one and the next goes after it, so the newest is
            // at the end.
            const Pt dernier = points(liste_courante)[n - 1];
            EXPECT_EQ(dernier.fonction, c.f);
            EXPECT_EQ(dernier.gamme, c.g);
            EXPECT_EQ(dernier.valeur, static_cast<float>(c.v));
            // The accepted cases that leave the field alone all use functions whose frequency is
            // fixed at 400.
            EXPECT_EQ(dernier.frequence, c.fr >= 0 ? c.fr : 400);
        }
    }
    // A refusal shows in the fields only, without a dialog.
    EXPECT_TRUE(messages().empty());
}

// Refusal and correction on the same field: the flag, the red colour, the dimmed button and the
// focus have to change together.
TEST_F(Liste, RefusedValueTakesTheFocusAndKeepsPasteOffUntilCorrected) {
    montrer_fenetre_principale();
    ouvrir_editeur();
    coller(F_VDC, 3, 600.0);
    EXPECT_EQ(liste_courante, nullptr);
    EXPECT_EQ(flag_valeur_oor, 1);
    EXPECT_EQ(grise(P_INPUT_2_COLLER), 1);
    EXPECT_EQ(GetActiveCtrl(panel_), P_INPUT_2_VALEUR);
    EXPECT_TRUE(rouge(P_INPUT_2_VALEUR));
    double mx = 0;
    GetCtrlAttribute(panel_, P_INPUT_2_VALEUR, ATTR_MAX_VALUE, &mx);
    // The limit is held as a float and read back as a double, so it equals the widened 499.99f and
    // not the double 499.99.
    EXPECT_EQ(mx, static_cast<double>(499.99f));

    // Typing an acceptable value is enough to clear the flag and bring Paste back, before any
    // button is pressed.
    valeur(450.0);
    EXPECT_FALSE(rouge(P_INPUT_2_VALEUR));
    EXPECT_EQ(flag_valeur_oor, 0);
    EXPECT_EQ(grise(P_INPUT_2_COLLER), 0);
    presser(P_INPUT_2_COLLER);
    EXPECT_EQ(points(liste_courante), std::vector<Pt>({{F_VDC, 3, 450.0f, 400}}));
    // After a successful paste the focus is on the button, no longer on the corrected field.
    EXPECT_EQ(GetActiveCtrl(panel_), P_INPUT_2_COLLER);

    // A frequency out of its limits takes the focus to its own field.
    coller(F_VAC, 3, 700.0, 2000);
    // 700 is within range 3 and only 2000 Hz is too high, so the fault must be put on the
    // frequency, which has its own flag.
    EXPECT_EQ(points(liste_courante).size(), 1u);
    EXPECT_EQ(flag_valeur_oor_f, 1);
    EXPECT_EQ(GetActiveCtrl(panel_), P_INPUT_2_FREQUENCE);
    EXPECT_TRUE(rouge(P_INPUT_2_FREQUENCE));
}

TEST_F(Liste, FrequencyFieldFollowsTheFunction) {
    struct Cas {
        int f;
        int montre;  // what the field shows after the operator typed 1234
        int grise;
    };
    const Cas cas[] = {
        {F_VDC, 400, 1},   {F_VAC, 1234, 0},   {F_VACDC, 1234, 0},  {F_IAC, 1234, 0},
        {F_IACDC, 1234, 0}, {F_OHM, 400, 1},   {F_FREQ, 400, 1},    {F_CYCLE_P, 1234, 0},
        {F_CYCLE_M, 1234, 0}, {F_TEMP, 400, 1}, {F_TEST_LIGNE, 5000, 1},
    };
    ouvrir_editeur();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.f);
        // Each case starts again from VAC with 1234 typed, so the result does not depend on the
        // function tested before. Functions with a free frequency keep 1234, the others replace it
        // with their fixed one.
        fonction(F_VAC);
        frequence(1234);
        fonction(c.f);
        EXPECT_EQ(entier(P_INPUT_2_FREQUENCE), c.montre);
        EXPECT_EQ(grise(P_INPUT_2_FREQUENCE), c.grise);
        EXPECT_EQ(grise(P_INPUT_2_VALEUR), c.f == F_TEST_LIGNE ? 1 : 0);
        // The ranges of the function, the first one selected.
        int n = 0;
        GetNumListItems(panel_, P_INPUT_2_GAMME, &n);
        EXPECT_EQ(n, nb_gammes_liste(c.f));
        EXPECT_EQ(entier(P_INPUT_2_GAMME), 0);
        // The editing record must follow the list shown, or a paste would use the range number of
        // the former function.
        EXPECT_EQ(pt_mesure_courante->gamme, 0);
    }
}

TEST_F(Liste, LineTestIsAlwaysPastedWith5000Hz) {
    ouvrir_editeur();
    // Leaves 450 in the value field, so the 0 checked after the change of function has to come
    // from that change.
    coller(F_VDC, 0, 450.0);
    fonction(F_TEST_LIGNE);
    EXPECT_DOUBLE_EQ(reel(P_INPUT_2_VALEUR), 0.0);
    EXPECT_EQ(entier(P_INPUT_2_FREQUENCE), 5000);
    presser(P_INPUT_2_COLLER);
    // Pasting the same point again adds a second one; duplicates are allowed.
    presser(P_INPUT_2_COLLER);
    EXPECT_EQ(points(liste_courante),
              std::vector<Pt>({{F_VDC, 0, 450.0f, 400},
                               {F_TEST_LIGNE, 0, 0.0f, 5000},
                               {F_TEST_LIGNE, 0, 0.0f, 5000}}));
    EXPECT_EQ(lignes()[1].substr(0, 9), "Test Line");
    // The value column takes 12 characters from 35 and the frequency starts at 47, so a line test
    // shows blanks where a value would be.
    EXPECT_EQ(lignes()[1].substr(35, 12), std::string(12, ' '));
    EXPECT_EQ(lignes()[1].substr(47, 4), "5000");
}

TEST_F(Liste, TypedValueIsKeptAsItsFiveDigitText) {
    ouvrir_editeur();
    coller(F_VDC, 1, 4.987654);
    ASSERT_EQ(points(liste_courante).size(), 1u);
    // The first five digits of 4.987654 give 4.9876, where rounding would give 4.9877. The list
    // and the editing record must both hold the shortened number.
    EXPECT_EQ(liste_courante->valeur, static_cast<float>(4.9876));
    // Shows that the two numbers are still different as floats; otherwise the check above would
    // prove nothing.
    EXPECT_NE(liste_courante->valeur, 4.987654f);
    EXPECT_EQ(pt_mesure_courante->valeur, static_cast<float>(4.9876));
    EXPECT_EQ(lignes()[0].substr(35, 7), "4.9876 ");

    // Truncated, never rounded; the sign does not count as a digit.
    coller(F_VDC, 2, -12.345678);
    // Five digits without the sign or the point: -12.345678 becomes -12.345.
    EXPECT_EQ(points(liste_courante)[1].valeur, static_cast<float>(-12.345));
}

TEST_F(Liste, PasteGoesAfterTheSelectedPoint) {
    ouvrir_editeur();
    coller(F_VDC, 0, 1.0);
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(index_pt_mesure_liste, 0);
    coller(F_VDC, 0, 2.0);
    EXPECT_EQ(selection(), 1);
    ligne(0);
    EXPECT_EQ(index_pt_mesure_liste, 0);
    // The first row has no point before it, so the pointer is null although a row is selected.
    EXPECT_EQ(pt_mesure_liste, nullptr);
    coller(F_VDC, 0, 3.0);
    // Pasting 3 with row 0 selected puts it at row 1 and selects it; the point before is then the
    // 1 and the order becomes 1, 3, 2.
    EXPECT_EQ(selection(), 1);
    ASSERT_NE(pt_mesure_liste, nullptr);
    EXPECT_EQ(pt_mesure_liste->valeur, 1.0f);
    std::vector<float> valeurs;
    for (const Pt& p : points(liste_courante)) valeurs.push_back(p.valeur);
    EXPECT_EQ(valeurs, std::vector<float>({1.0f, 3.0f, 2.0f}));
    EXPECT_EQ(lignes(), chaines());
}

TEST_F(Liste, CopyAndCutWorkOnTheSelectedPoint) {
    ouvrir_editeur();
    coller(F_VDC, 0, 1.0);
    coller(F_OHM, 4, 2.0);
    coller(F_VAC, 2, 3.0, 20000);

    // Copy: the editing record takes the point, its own range included.
    ligne(1);
    presser(P_INPUT_2_COPIER);
    EXPECT_EQ(edition(), (Pt{F_OHM, 4, 2.0f, 400}));
    EXPECT_EQ(entier(P_INPUT_2_FONCTION), F_OHM);
    EXPECT_EQ(entier(P_INPUT_2_GAMME), 4);
    // Copy leaves the list and the selection alone.
    EXPECT_EQ(points(liste_courante).size(), 3u);
    EXPECT_EQ(selection(), 1);
    EXPECT_EQ(touche, 0);

    // Cut on the last point: the new last point is selected.
    ligne(2);
    presser(P_INPUT_2_COUPER);
    // Cut fills the editing record like Copy before the point leaves the list.
    EXPECT_EQ(edition(), (Pt{F_VAC, 2, 3.0f, 20000}));
    EXPECT_EQ(entier(P_INPUT_2_GAMME), 2);
    EXPECT_EQ(entier(P_INPUT_2_FREQUENCE), 20000);
    // Shown against the limits of its own range, not those of the point before.
    EXPECT_FALSE(rouge(P_INPUT_2_FREQUENCE));
    EXPECT_EQ(points(liste_courante).size(), 2u);
    EXPECT_EQ(lignes(), chaines());
    EXPECT_EQ(selection(), 1);
    EXPECT_EQ(index_pt_mesure_liste, 1);

    // Cut on the first point: the selection stays where a point follows.
    ligne(0);
    presser(P_INPUT_2_COUPER);
    EXPECT_EQ(edition().fonction, F_VDC);
    EXPECT_EQ(points(liste_courante), std::vector<Pt>({{F_OHM, 4, 2.0f, 400}}));
    // The index stays at 0 but now means the OHM point that moved up, still with nothing before
    // it.
    EXPECT_EQ(index_pt_mesure_liste, 0);
    EXPECT_EQ(pt_mesure_liste, nullptr);

    // The cut point can be pasted back.
    presser(P_INPUT_2_COLLER);
    EXPECT_EQ(points(liste_courante),
              std::vector<Pt>({{F_OHM, 4, 2.0f, 400}, {F_VDC, 0, 1.0f, 400}}));

    // Two cuts on the first row empty the list, which must end with a null head and no selection.
    ligne(0);
    presser(P_INPUT_2_COUPER);
    ligne(0);
    presser(P_INPUT_2_COUPER);
    EXPECT_EQ(liste_courante, nullptr);
    EXPECT_TRUE(lignes().empty());
    EXPECT_EQ(index_pt_mesure_liste, -1);
    EXPECT_TRUE(messages().empty());

    // Nothing left to act on.
    const Pt avant = edition();
    presser(P_INPUT_2_COPIER);
    presser(P_INPUT_2_COUPER);
    // One message for each press, neither of which may touch the editing record.
    ASSERT_EQ(messages().size(), 2u);
    for (const PopupRequest& m : messages()) {
        EXPECT_EQ(m.title, "");
        EXPECT_EQ(m.text, "Non-existing measurement point ");
    }
    EXPECT_EQ(edition(), avant);
}

TEST_F(Liste, OkKeepsTheEditedListAndCancelPutsTheBackupBack) {
    // The saved folder that Cancel is expected to copy back into calib_repertoire_etalon.
    CopyString(calib_old_repertoire_etalon, "/depart");
    ouvrir_editeur();
    coller(F_VDC, 0, 1.0);
    presser(P_INPUT_2_OK);
    const std::vector<Pt> gardee = points(liste_courante);
    ASSERT_EQ(gardee.size(), 1u);

    ouvrir_editeur();
    coller(F_VDC, 0, 2.0);
    CopyString(calib_repertoire_etalon, "/ailleurs");
    presser(P_INPUT_2_ABANDON);
    EXPECT_EQ(points(liste_courante), gardee);
    EXPECT_EQ(liste_ancienne, nullptr);
    // The current point is again the head of the list and no longer the separate editing record.
    EXPECT_EQ(pt_mesure_courante, liste_courante);
    EXPECT_EQ(index_pt_mesure_liste, -1);
    EXPECT_EQ(pt_mesure_liste, nullptr);
    EXPECT_TRUE(lignes().empty());
    EXPECT_STREQ(calib_repertoire_etalon, "/depart");
    EXPECT_FALSE(rt_panel_visible(panel_));
    // Starts at -1 so that an attribute that was not read cannot pass for 0.
    int grise_fichier = -1;
    GetMenuBarAttribute(GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]), MENU_FICHIER, ATTR_MENU_DIMMED,
                        &grise_fichier);
    // The File menu can be used again once the editor is closed.
    EXPECT_EQ(grise_fichier, 0);
}

TEST_F(Liste, CancelAfterOpenReturnsToTheListShownBeforeOpen) {
    const std::string f = chemin("autre.mes");
    ecrire_octets(f, enregistrement(F_OHM, 2, 40.0f, 400));
    ouvrir_editeur();
    coller(F_VDC, 0, 1.0);
    presser(P_INPUT_2_OK);

    ouvrir_editeur();
    coller(F_VDC, 0, 2.0);
    // Holds the point pasted since the editor opened. Cancel after a load must bring this list
    // back, where Cancel without a load would drop the 2.
    const std::vector<Pt> avant_ouvrir = points(liste_courante);

    // A dialog closed without a file changes nothing.
    presser(P_INPUT_2_CHARGER);
    EXPECT_EQ(points(liste_courante), avant_ouvrir);
    // Dismissing the dialog must also leave OK usable and the default list switched off.
    EXPECT_EQ(grise(P_INPUT_2_OK), 0);
    EXPECT_EQ(activation_liste_defaut, 0);
    EXPECT_EQ(vus_.back().title, "Load an measurement points file");
    EXPECT_EQ(vus_.back().fileSpec, "*.mes");

    // Sets the file that the next dialog returns, so the same button now loads the list.
    fichier(f);
    presser(P_INPUT_2_CHARGER);
    EXPECT_EQ(points(liste_courante), std::vector<Pt>({{F_OHM, 2, 40.0f, 400}}));
    presser(P_INPUT_2_ABANDON);
    EXPECT_EQ(points(liste_courante), avant_ouvrir);
}

TEST_F(Liste, RightClickShowsTheHelpTopicAndGoesNoFurther) {
    struct Cas {
        int control;  // 0: the panel
        int entree;
    };
    const Cas cas[] = {
        {0, 91},  {P_INPUT_2_FONCTION, 92}, {P_INPUT_2_GAMME, 93},  {P_INPUT_2_VALEUR, 94},
        {P_INPUT_2_FREQUENCE, 95}, {P_INPUT_2_LISTE, 96}, {P_INPUT_2_COLLER, 97},
        {P_INPUT_2_COPIER, 98},  {P_INPUT_2_COUPER, 99},  {P_INPUT_2_OK, 100},
        {P_INPUT_2_ABANDON, 101}, {P_INPUT_2_DEFAUT, 102}, {P_INPUT_2_CHARGER, 103},
        {P_INPUT_2_ENREGISTRER, 104},
    };
    ouvrir_editeur();
    coller(F_VDC, 0, 1.0);
    const int aide = tab_fenetre[P_AIDE_TEXTE];
    // Help texts lie in groups of four and the second of the group is expected: topic 91 is read
    // at 4 * 91 + 1 = 365.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.entree);
        // Emptied each time so that the text of the topic before cannot pass for this one.
        ResetTextBox(aide, 2, "");
        EXPECT_TRUE(rt_right_click(panel_, c.control));
        std::string texte;
        GetCtrlVal(aide, 2, &texte);
        EXPECT_EQ(texte, calib_msg_aide[4 * c.entree + 1]);
    }
    // Nothing else happened: same list, no dialog, editor still open.
    EXPECT_EQ(points(liste_courante).size(), 1u);
    // The right click must not reach the controls' own actions: Cut would empty the list, Load
    // would open a dialog and OK would close the editor.
    EXPECT_TRUE(vus_.empty());
    EXPECT_TRUE(rt_panel_visible(panel_));
}

TEST_F(Liste, InHelpModeTheMenuCommandShowsItsHelpOnly) {
    // The help flag is on only while the command runs, and the command then shows topic 1 instead
    // of opening the editor.
    calib_flag_aide = 1;
    ouvrir_editeur();
    calib_flag_aide = 0;
    EXPECT_FALSE(rt_panel_visible(panel_));
    std::string texte;
    GetCtrlVal(tab_fenetre[P_AIDE_TEXTE], 2, &texte);
    EXPECT_EQ(texte, calib_msg_aide[4 * 1 + 1]);
    // No editing record was made, so the command stopped before preparing the editor.
    EXPECT_EQ(pt_mesure_courante, nullptr);
}
