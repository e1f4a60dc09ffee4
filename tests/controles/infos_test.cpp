// The procedure information panel: fields, OK for each procedure, Cancel.
#include "controles_fixture.h"

#include <QLineEdit>

#include <cstdio>
#include <cstring>
#include <set>

namespace {

struct Champ {
    int control;
    char* texte;
};
const Champ kChamps[] = {
    {P_INFOS_STE_CALIB, calib_ste_calib},           {P_INFOS_VILLE, calib_ville},
    {P_INFOS_SERVICE, calib_service},               {P_INFOS_OPERATEUR, calib_operateur},
    {P_INFOS_NUM_DOSSIER, calib_num_dossier},       {P_INFOS_STE_CLIENT, calib_ste_client},
    {P_INFOS_NUM_MULTIMETRE, calib_num_multimetre}, {P_INFOS_PERIODICITE, calib_periodicite},
    {P_INFOS_TEMPERATURE, calib_temperature},       {P_INFOS_HUMIDITE, calib_humidite},
    {P_INFOS_CALIBRATEUR1, calib_calibrateur1},     {P_INFOS_CALIB1_NUM, calib_calib1_num},
    {P_INFOS_CALIB1_VALID, calib_calib1_valid},     {P_INFOS_CALIB1_INTERVAL, calib_calib1_interval},
    {P_INFOS_CALIBRATEUR2, calib_calibrateur2},     {P_INFOS_CALIB2_NUM, calib_calib2_num},
    {P_INFOS_CALIB2_VALID, calib_calib2_valid},     {P_INFOS_CALIB2_INTERVAL, calib_calib2_interval},
    {P_INFOS_CALIBRATEUR3, calib_calibrateur3},     {P_INFOS_CALIB3_NUM, calib_calib3_num},
    {P_INFOS_CALIB3_VALID, calib_calib3_valid},     {P_INFOS_CALIB3_INTERVAL, calib_calib3_interval},
    {P_INFOS_COMMENTAIRE, calib_commentaire},
};

std::string valeur_initiale(int control) { return "field " + std::to_string(control); }
std::string valeur_saisie(int control) { return "typed " + std::to_string(control); }

// The backup words the meter holds in these tests: A000 to A02B.
std::string mot(int i) {
    char m[8];
    std::snprintf(m, sizeof m, "A0%02X", i);
    return m;
}

}  // namespace

class Infos : public ControlesTest {
protected:
    void SetUp() override {
        ControlesTest::SetUp();
        if (IsSkipped()) return;
        for (const Champ& c : kChamps) CopyString(c.texte, TAILLE_TEXTE, valeur_initiale(c.control).c_str());
        calib_seuil = 70;
        infos_remplir_panel();
        DisplayPanel(infos());
        desactive_menu(1);
    }
    static int infos() { return tab_fenetre[P_INFOS]; }
    static void saisir_tout(int seuil) {
        // Focus first: a field that loses it takes its text in again.
        SetActiveCtrl(infos(), P_INFOS_OK);
        for (const Champ& c : kChamps) SetCtrlVal(infos(), c.control, valeur_saisie(c.control));
        SetCtrlVal(infos(), P_INFOS_SEUIL, seuil);
    }
    static int ok() { return rt_send_event(infos(), P_INFOS_OK, EVENT_COMMIT); }
    void TearDown() override {
        verif_liste_set_allocation_defaillante(-1);
        ControlesTest::TearDown();
    }
    // Without a list OK offers the default list: no memory for it leaves the list empty.
    static void sans_liste_par_defaut() { verif_liste_set_allocation_defaillante(0); }
    // Each information text holds the value made by f from its control.
    static void textes(std::string (*f)(int), const char* quoi) {
        for (const Champ& c : kChamps) EXPECT_EQ(std::string(c.texte), f(c.control)) << quoi << ", control " << c.control;
    }
    static void panneau(std::string (*f)(int), const char* quoi) {
        for (const Champ& c : kChamps) EXPECT_EQ(texte(infos(), c.control), f(c.control)) << quoi << ", control " << c.control;
    }
    bool message_liste_vide() const {
        for (const PopupRequest& p : popups)
            if (p.title == T(msg_verif_titre) && p.text == T(msg_nb_verif_msg) && p.buttons[0] == T(msg_calib_ok) &&
                p.buttons[1].empty() && p.buttons[2].empty())
                return true;
        return false;
    }
};

// ---------------------------------------------------------------- help

TEST_F(Infos, RightClickShowsTheHelpOfEachControl) {
    const struct {
        int control, entree;
    } cas[] = {
        {P_INFOS_STE_CALIB, 21},     {P_INFOS_STE_CLIENT, 22},      {P_INFOS_VILLE, 23},
        {P_INFOS_SERVICE, 24},       {P_INFOS_NUM_DOSSIER, 25},     {P_INFOS_NUM_MULTIMETRE, 26},
        {P_INFOS_OPERATEUR, 27},     {P_INFOS_PERIODICITE, 28},     {P_INFOS_TEMPERATURE, 29},
        {P_INFOS_HUMIDITE, 30},      {P_INFOS_MODELE, 31},          {P_INFOS_SEUIL, 32},
        {P_INFOS_INSTRUMENTS, 33},   {P_INFOS_CALIBRATEUR1, 34},    {P_INFOS_CALIBRATEUR2, 35},
        {P_INFOS_CALIBRATEUR3, 36},  {P_INFOS_CALIB1_NUM, 37},      {P_INFOS_CALIB2_NUM, 38},
        {P_INFOS_CALIB3_NUM, 39},    {P_INFOS_CALIB1_VALID, 40},    {P_INFOS_CALIB2_VALID, 41},
        {P_INFOS_CALIB3_VALID, 42},  {P_INFOS_CALIB1_INTERVAL, 43}, {P_INFOS_CALIB2_INTERVAL, 44},
        {P_INFOS_CALIB3_INTERVAL, 45}, {P_INFOS_COMMENTAIRE, 46},   {P_INFOS_ABANDON, 50},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE("control " + std::to_string(c.control));
        ResetTextBox(tab_fenetre[P_AIDE_TEXTE], P_AIDE_TEXTE_MESSAGE, "");
        EXPECT_TRUE(rt_right_click(infos(), c.control));
        EXPECT_EQ(aide_affichee(), aide(c.entree));
    }
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE("OK, MODE " + std::to_string(mode));
        MODE = mode;
        EXPECT_TRUE(rt_right_click(infos(), P_INFOS_OK));
        EXPECT_EQ(aide_affichee(), aide(47 + mode));
    }
    EXPECT_FALSE(rt_right_click(infos(), 0));
    EXPECT_EQ(aide_affichee(), aide(20));
    // Nothing was pressed.
    EXPECT_TRUE(rt_panel_visible(infos()));
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(menu_executer_grise(), 1);
}

// ---------------------------------------------------------------- fields

TEST_F(Infos, PanelShowsTheFieldsAndOkTakesThemBack) {
    panneau(valeur_initiale, "shown");
    EXPECT_EQ(entier(infos(), P_INFOS_SEUIL), 70);
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    saisir_tout(35);
    sans_liste_par_defaut();

    EXPECT_EQ(ok(), -1);  // the list is empty

    textes(valeur_saisie, "taken");
    EXPECT_EQ(calib_seuil, 35);
    EXPECT_FALSE(rt_panel_visible(infos()));
}

// A text longer than the panel takes stops at 125 characters: what the
// settings file keeps of a line.
TEST_F(Infos, TextsStopAt125Characters) {
    for (const Champ& c : kChamps) {
        auto* champ = qobject_cast<QLineEdit*>(static_cast<QWidget*>(rt_control_widget(infos(), c.control)));
        ASSERT_NE(champ, nullptr) << "control " << c.control;
        EXPECT_EQ(champ->maxLength(), P_INFOS_LONGUEUR_MAX) << "control " << c.control;
    }
    static_assert(P_INFOS_LONGUEUR_MAX <= TAILLE_TEXTE - 1);
    const std::string long_texte(200, 'x');
    for (const Champ& c : kChamps) SetCtrlVal(infos(), c.control, long_texte);
    // One text as the settings file may hold it, the longest the field keeps.
    CopyString(calib_commentaire, TAILLE_TEXTE, std::string(TAILLE_TEXTE - 1, 'y').c_str());
    SetCtrlVal(infos(), P_INFOS_COMMENTAIRE, calib_commentaire);
    sans_liste_par_defaut();

    EXPECT_EQ(ok(), -1);

    for (const Champ& c : kChamps) {
        const std::string attendu(P_INFOS_LONGUEUR_MAX, c.texte == calib_commentaire ? 'y' : 'x');
        EXPECT_EQ(std::string(c.texte), attendu) << "control " << c.control;
    }
}

TEST_F(Infos, CancelPutsTheOldValuesBackAndClosesThePort) {
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    saisir_tout(12);
    EXPECT_EQ(rt_send_event(infos(), P_INFOS_ABANDON, EVENT_COMMIT), 0);
    textes(valeur_initiale, "kept");
    EXPECT_EQ(calib_seuil, 70);
    panneau(valeur_initiale, "shown again");
    EXPECT_EQ(entier(infos(), P_INFOS_SEUIL), 70);
    EXPECT_FALSE(rt_panel_visible(infos()));
    EXPECT_EQ(torv2_port, 0);
    EXPECT_EQ(menu_executer_grise(), 0);
    EXPECT_TRUE(commandes().empty());
}

// ---------------------------------------------------------------- verification

TEST_F(Infos, ThresholdWithinTheFieldLimitsIncluded) {
    double min = -1, max = -1;
    GetCtrlAttribute(infos(), P_INFOS_SEUIL, ATTR_MIN_VALUE, &min);
    GetCtrlAttribute(infos(), P_INFOS_SEUIL, ATTR_MAX_VALUE, &max);
    ASSERT_LT(min, max);
    const struct {
        int mode, sous_mode;
        int seuil;
        bool accepte;
    } cas[] = {
        {1, 0, static_cast<int>(min), true},     {1, 0, static_cast<int>(max), true},
        {1, 0, static_cast<int>(min) - 1, false}, {1, 0, static_cast<int>(max) + 1, false},
        {2, 3, static_cast<int>(max), true},     {2, 3, static_cast<int>(max) + 1, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE("MODE " + std::to_string(c.mode) + ", threshold " + std::to_string(c.seuil));
        MODE = c.mode;
        SOUS_MODE = c.sous_mode;
        calib_seuil = 70;
        for (const Champ& x : kChamps) CopyString(x.texte, TAILLE_TEXTE, valeur_initiale(x.control).c_str());
        DisplayPanel(infos());
        popups.clear();
        saisir_tout(c.seuil);
        sans_liste_par_defaut();

        const int r = ok();

        if (c.accepte) {
            EXPECT_EQ(r, -1) << "on to the list, which is empty";
            EXPECT_EQ(calib_seuil, c.seuil);
            textes(valeur_saisie, "taken");
            EXPECT_TRUE(message_liste_vide());
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(calib_seuil, 70);
            textes(valeur_initiale, "not taken");
            EXPECT_TRUE(rt_panel_visible(infos()));
            EXPECT_EQ(GetActiveCtrl(infos()), P_INFOS_SEUIL);
            // Said, not refused without a word.
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].text, "The adjustment threshold goes from " + std::to_string(static_cast<int>(min)) +
                                          " to " + std::to_string(static_cast<int>(max)) + " %: " +
                                          std::to_string(c.seuil) + " cannot be taken.\nCorrect it to go on.");
            EXPECT_EQ(texte(infos(), P_INFOS_SEUIL_AVIS), "Out of range: 0 to 100 %");
        }
    }
}

// No list open: the panel says the default list will be verified, and OK
// verifies it; an adjustment needs none and says nothing.
TEST_F(Infos, WithoutAListThePanelOffersTheDefaultListAndOkTakesIt) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        MODE = mode;
        SOUS_MODE = 3;
        infos_remplir_panel();
        EXPECT_EQ(texte(infos(), P_INFOS_LISTE_AVIS),
                  mode == 0 ? std::string()
                            : "No list of measurement points is open: OK verifies the meter at the 55 points of the "
                              "default list (File / Measurement Points opens another).");
    }
    creer_liste({{F_VDC, 1, 1.0f, 0}});
    infos_remplir_panel();
    EXPECT_EQ(texte(infos(), P_INFOS_LISTE_AVIS), "") << "a list is open";
    liberer_liste();
    infos_remplir_panel();
    ok();
    EXPECT_EQ(nb_verification, NB_VALEURS_DEFAUT);
    ASSERT_NE(liste_courante, nullptr);
    EXPECT_EQ(liste_courante->fonction, F_VDC);
    EXPECT_FLOAT_EQ(liste_courante->valeur, 490.0f);
    EXPECT_FALSE(message_liste_vide());
    EXPECT_FALSE(rt_panel_visible(infos()));
}

TEST_F(Infos, EmptyListStartsNothing) {
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    MODE = 2;
    SOUS_MODE = 3;
    saisir_tout(50);
    sans_liste_par_defaut();
    EXPECT_EQ(ok(), -1);
    EXPECT_TRUE(message_liste_vide());
    // The default list could not be made: said first.
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0].text, T(not_enought_mem));
    EXPECT_EQ(nb_verification, 0);
    textes(valeur_saisie, "fields updated");
    EXPECT_FALSE(rt_panel_visible(infos()));
    EXPECT_EQ(menu_executer_grise(), 0);
    EXPECT_EQ(torv2_port, 0) << "back to idle with the port closed";
    EXPECT_TRUE(commandes().empty());
}

TEST_F(Infos, VerificationCountsTheListAndClearsItsMeasurements) {
    creer_liste({{F_VDC, 1, 1.0f, 0}, {F_VAC, 2, 40.0f, 400}, {F_OHM, 3, 100.0f, 0}});
    for (pt_mesure* p = liste_courante; p; p = p->suivant) p->mesuree = 1;
    action_suite = 1;
    calib_nb_decimal = 3;
    nb_verification = 0;
    ok();
    EXPECT_EQ(nb_verification, 3);
    for (pt_mesure* p = liste_courante; p; p = p->suivant) EXPECT_EQ(p->mesuree, 0);
    EXPECT_EQ(action_suite, 0);
    EXPECT_EQ(calib_nb_decimal, -1);
    EXPECT_FALSE(message_liste_vide());
    EXPECT_FALSE(rt_panel_visible(infos()));
}

// ---------------------------------------------------------------- adjustment

TEST_F(Infos, AdjustmentPointsToRun) {
    enum { TOUTES, AUCUNE, SAUF_9, SEULE_9, SEULES_8_9, SEULE_8 };
    const struct {
        const char* nom;
        int selection, version, nombre;
    } cas[] = {
        {"all, version 0", TOUTES, 0, 27},
        {"all, version 1: no RMS zero", TOUTES, 1, 26},
        {"row 9 off: no RMS zero", SAUF_9, 0, 25},
        {"rows 8 and 9, version 0", SEULES_8_9, 0, 2},
        {"rows 8 and 9, version 1", SEULES_8_9, 1, 1},
        // Row 9 alone is one point to run, whatever the version.
        {"row 9 alone, version 1", SEULE_9, 1, 1},
        {"row 9 alone, version 0", SEULE_9, 0, 1},
        {"row 8 alone", SEULE_8, 0, 0},
        {"none", AUCUNE, 1, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
            bool a = c.selection == TOUTES || (c.selection == SAUF_9 && i != 9) ||
                     ((c.selection == SEULE_9 || c.selection == SEULES_8_9) && i == 9) ||
                     ((c.selection == SEULE_8 || c.selection == SEULES_8_9) && i == 8);
            calib_etalon[i].actif = a ? 1 : 0;
        }
        torv2_version = c.version;
        EXPECT_EQ(infos_nb_calibration(), c.nombre);
    }
}

// OK in an adjustment: the 44 backup words under the wait panel, the
// procedure state set before the first word is read.
TEST_F(Infos, AdjustmentReadsTheBackupWordsInOrder) {
    for (int i = 0; i < NB_MOTS_SAUVES; ++i) ASSERT_TRUE(sim_set_eeprom_text(i, mot(i)));
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    sim_set_switch(5);  // where the first point wants it
    MODE = 0;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        calib_etalon[i].actif = 1;
        calib_etalon[i].actif_sauve = 0;
        calib_etalon[i].ajuste = 1;
    }
    calib_etalon[21].actif = 0;
    nb_calibration = nb_calib_effectue = calib_indice = suite_action = 5;
    calib_nb_decimal = 2;
    std::memset(calib_data_eeprom, 0, sizeof calib_data_eeprom);
    saisir_tout(150);  // no threshold check in an adjustment

    // At each pause of the reading: the wait panel, against the last word read.
    struct Vue {
        std::string mot, message;
        int barre_visible, pourcent;
        int nb_calibration, nb_calib_effectue, calib_indice, suite_action, calib_nb_decimal;
        int ancien_offset, ancien_pente;
        bool infos_visible;
    };
    std::vector<Vue> vues;
    const int attente = tab_fenetre[P_ATTENTE];
    a_chaque_pause([&] {
            if (!rt_panel_visible(attente)) return;
            vues.push_back({torv2_code_eeprom, texte(attente, P_ATTENTE_MESSAGE),
                            visible(attente, P_ATTENTE_POURCENT), entier(attente, P_ATTENTE_POURCENT),
                            nb_calibration, nb_calib_effectue, calib_indice, suite_action, calib_nb_decimal,
                            calib_old_500ua_offset, calib_old_500ua_pente, rt_panel_visible(infos())});
    });
    ok();
    sans_pauses();

    std::vector<int> lus;
    for (const std::string& c : commandes())
        if (c.size() == 4 && c.compare(0, 2, "10") == 0) lus.push_back((c[2] - '0') * 16 + (c[3] - '0'));
    ASSERT_GE(lus.size(), 44u);
    for (int i = 0; i < NB_MOTS_SAUVES; ++i) {
        EXPECT_EQ(lus[i], i);
        EXPECT_EQ(std::string(calib_data_eeprom[i]), mot(i));
    }

    ASSERT_FALSE(vues.empty());
    std::set<int> mots_vus;
    for (const Vue& v : vues) {
        SCOPED_TRACE("last word " + v.mot);
        EXPECT_EQ(v.message, T(msg_attente_lecture_mem));
        EXPECT_FALSE(v.infos_visible);
        EXPECT_EQ(v.nb_calibration, 26);
        EXPECT_EQ(v.nb_calib_effectue, 0);
        EXPECT_EQ(v.calib_indice, 0);
        EXPECT_EQ(v.suite_action, 0);
        EXPECT_EQ(v.calib_nb_decimal, -1);
        EXPECT_EQ(v.ancien_offset, 0);
        EXPECT_EQ(v.ancien_pente, 1);
        int k = -1;
        if (v.mot.compare(0, 2, "A0") == 0) k = std::stoi(v.mot.substr(2), nullptr, 16);
        if (k < 0) {
            EXPECT_EQ(v.barre_visible, 0) << "no word read yet";
        } else {
            EXPECT_EQ(v.barre_visible, 1);
            EXPECT_EQ(v.pourcent, 100 * k / 43);
            mots_vus.insert(k);
        }
    }
    // A pause comes before every read after the first.
    for (int k = 0; k < NB_MOTS_SAUVES - 1; ++k) EXPECT_EQ(mots_vus.count(k), 1u) << "word " << k;
    EXPECT_EQ(entier(attente, P_ATTENTE_POURCENT), 100);

    EXPECT_EQ(calib_seuil, 150);
    textes(valeur_saisie, "taken");
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        EXPECT_EQ(calib_etalon[i].ajuste, 0) << "row " << i;
        EXPECT_EQ(calib_etalon[i].actif_sauve, calib_etalon[i].actif) << "row " << i;
    }
}

TEST_F(Infos, FailedReadEndsTheProcedure) {
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    MODE = 0;
    std::memset(calib_data_eeprom, 0, sizeof calib_data_eeprom);
    muet_apres(5);  // words 0 to 4 come back, word 5 does not

    const int r = ok();

    sans_pauses();
    EXPECT_EQ(r, 240);
    EXPECT_EQ(std::string(calib_texte_erreur_fatale), "torv2_read_eeprom (i) : 240");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::string(calib_data_eeprom[i]), sim_eeprom_text(i)) << i;
    EXPECT_STREQ(calib_data_eeprom[5], "");
    const std::vector<std::string> c = commandes();
    ASSERT_EQ(c.size(), 8u) << "word 5 tried three times";
    EXPECT_EQ(c[5], "1005");
    EXPECT_EQ(c[7], "1005");
    EXPECT_EQ(torv2_port, 0);
    EXPECT_FALSE(rt_panel_visible(tab_fenetre[P_ATTENTE]));
    EXPECT_EQ(menu_executer_grise(), 0);
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back().title, T(msg_err_fatal_titre));
}

// ---------------------------------------------------------------- what the files can keep

namespace {

// The text the operator types, as Qt holds it.
void taper(int panel, int control, const char* utf8) {
    auto* champ = qobject_cast<QLineEdit*>(static_cast<QWidget*>(rt_control_widget(panel, control)));
    ASSERT_NE(champ, nullptr) << "control " << control;
    champ->setText(QString::fromUtf8(utf8));
}

std::string refus(const std::string& champ, const std::string& caractere, int position) {
    return "The field \"" + champ + "\" holds " + caractere + " (character " + std::to_string(position) +
           ").\nThe reports and the settings file are written in Windows-1252, one line per value: that "
           "character would not be kept as typed.\nReplace it or remove it.";
}

}  // namespace

TEST_F(Infos, TypedTextsTheFilesCannotKeepAreRefusedAndNamed) {
    const struct {
        int control;
        const char* tape;     // UTF-8, as typed or pasted
        const char* champ;    // the field named in the message; null: accepted
        const char* caractere;
        int position;
        const char* garde;    // accepted: the Windows-1252 bytes kept
    } cas[] = {
        {P_INFOS_NUM_MULTIMETRE, "Ωμ-7", "Serial number", "the character U+03A9, which Windows-1252 does not have", 1, nullptr},
        {P_INFOS_COMMENTAIRE, "ligne 1\nligne 2", "Comments", "a line break", 8, nullptr},
        {P_INFOS_HUMIDITE, "50 %\r", "Humidity", "a line break", 5, nullptr},
        {P_INFOS_PERIODICITE, "1 an\u2028", "Adjustment interval", "a line break", 5, nullptr},
        {P_INFOS_OPERATEUR, "J.\tDupont", "Operator", "a tab", 3, nullptr},
        {P_INFOS_STE_CLIENT, "ACME\x01", "Customer", "a control character (U+0001)", 5, nullptr},
        {P_INFOS_SERVICE, "Labo\x7F", "Department", "a control character (U+007F)", 5, nullptr},
        {P_INFOS_CALIBRATEUR1, "5520A\u0081", "Type, instrument 1", "a control character (U+0081)", 6, nullptr},
        // Bidirectional controls reorder what is read ("evil" shows as "live"): named, whatever the code page.
        {P_INFOS_STE_CLIENT, "ACME \u202Elive\u202C", "Customer",
         "a bidirectional control, the right-to-left override (U+202E), which changes the order in which the text reads", 6, nullptr},
        {P_INFOS_OPERATEUR, "J. \u2067Dupont", "Operator",
         "a bidirectional control, the right-to-left isolate (U+2067), which changes the order in which the text reads", 4, nullptr},
        {P_INFOS_COMMENTAIRE, "OK\u200F", "Comments",
         "a bidirectional control, the right-to-left mark (U+200F), which changes the order in which the text reads", 3, nullptr},
        // A character outside the basic plane counts as one.
        {P_INFOS_CALIB2_NUM, "N° 12 😀", "Number, instrument 2", "the character U+1F600, which Windows-1252 does not have", 7, nullptr},
        {P_INFOS_CALIB3_VALID, "2024-01-0\uFFFD", "Adjusted on, instrument 3", "the character U+FFFD, which Windows-1252 does not have", 10, nullptr},
        // What Windows-1252 holds goes in byte for byte, '?' included.
        {P_INFOS_VILLE, "Zürich – Œuvre € ?", nullptr, nullptr, 0, "Z\xFCrich \x96 \x8Cuvre \x80 ?"},
        {P_INFOS_TEMPERATURE, "23 °C ± 1", nullptr, nullptr, 0, "23 \xB0" "C \xB1 1"},
        {P_INFOS_NUM_MULTIMETRE, "TV2-004512", nullptr, nullptr, 0, "TV2-004512"},
    };
    MODE = 1;
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string("control ") + std::to_string(c.control) + ": " + c.tape);
        for (const Champ& x : kChamps) CopyString(x.texte, TAILLE_TEXTE, valeur_initiale(x.control).c_str());
        infos_remplir_panel();
        DisplayPanel(infos());
        popups.clear();
        SetActiveCtrl(infos(), P_INFOS_OK);
        taper(infos(), c.control, c.tape);
        sans_liste_par_defaut();

        const int r = ok();

        if (c.champ) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(rt_panel_visible(infos()));
            EXPECT_EQ(GetActiveCtrl(infos()), c.control);
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].title, "Entry refused");
            EXPECT_EQ(popups[0].text, refus(c.champ, c.caractere, c.position));
            textes(valeur_initiale, "nothing taken");
        } else {
            EXPECT_EQ(r, -1) << "on to the list, which is empty";
            EXPECT_TRUE(message_liste_vide());
            for (const Champ& x : kChamps) {
                if (x.control == c.control) {
                    EXPECT_EQ(std::string(x.texte), c.garde);
                }
            }
        }
    }
}

TEST_F(Infos, EveryProcedureNeedsASerialNumber) {
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    for (int mode : {0, 1, 2}) {
        for (const char* numero : {"", "   "}) {
            SCOPED_TRACE("MODE " + std::to_string(mode) + ", serial \"" + numero + "\"");
            MODE = mode;
            SOUS_MODE = mode == 2 ? 3 : 0;
            creer_liste({{F_VDC, 1, 1.0f, 0}});
            for (const Champ& x : kChamps) CopyString(x.texte, TAILLE_TEXTE, valeur_initiale(x.control).c_str());
            infos_remplir_panel();
            DisplayPanel(infos());
            popups.clear();
            sim_clear_log();
            SetActiveCtrl(infos(), P_INFOS_OK);
            SetCtrlVal(infos(), P_INFOS_NUM_MULTIMETRE, numero);

            EXPECT_EQ(ok(), 0);

            EXPECT_TRUE(rt_panel_visible(infos()));
            EXPECT_EQ(GetActiveCtrl(infos()), P_INFOS_NUM_MULTIMETRE);
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].title, "Entry refused");
            EXPECT_EQ(popups[0].text,
                      "The multimeter's serial number is required: it names the copy of its coefficients and the "
                      "run record, and appears in the reports.\nType it in the field \"Serial number\".");
            textes(valeur_initiale, "nothing taken");
            EXPECT_TRUE(commandes().empty()) << "nothing asked of the meter";
            liberer_liste();
        }
    }
}

// The operator's language names the field, and the threshold says beside
// itself that it lies outside its limits as soon as it is typed.
TEST_F(Infos, FrenchNamesTheFieldAndTheThresholdSaysWhenItIsOutOfRange) {
    calib_langue = 0;
    MODE = 1;
    infos_remplir_panel();
    EXPECT_EQ(texte(infos(), P_INFOS_SEUIL_AVIS), "");
    SetCtrlVal(infos(), P_INFOS_SEUIL, 150);
    rt_send_event(infos(), P_INFOS_SEUIL, EVENT_COMMIT);
    EXPECT_EQ(texte(infos(), P_INFOS_SEUIL_AVIS), "Hors limites : de 0 \xE0 100 %");
    EXPECT_EQ(entier(infos(), P_INFOS_SEUIL), 150) << "kept as typed, not taken as 100";
    SetCtrlVal(infos(), P_INFOS_SEUIL, 100);
    rt_send_event(infos(), P_INFOS_SEUIL, EVENT_COMMIT);
    EXPECT_EQ(texte(infos(), P_INFOS_SEUIL_AVIS), "");

    taper(infos(), P_INFOS_NUM_MULTIMETRE, "Ωμ-7");
    EXPECT_EQ(ok(), 0);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Saisie refus\xE9" "e");
    const std::string debut =
        "Le champ \xAB N\xB0 de s\xE9rie \xBB contient le caract\xE8re U+03A9, que Windows-1252 n'a pas (caract\xE8re 1).\n";
    EXPECT_EQ(popups[0].text.substr(0, debut.size()), debut);
    calib_langue = 1;
}
