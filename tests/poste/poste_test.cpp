// The bench as the technician works it for hours: the keyboard alone, and
// the window's close box while a procedure is under way.
#include "procedure/banc.h"

#include "shell/shell.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

QWidget* controle(int panel, int control) { return static_cast<QWidget*>(rt_control_widget(panel, control)); }

// The control that has the keyboard's focus, as (panel, control).
bool a_le_focus(int panel, int control) { return QApplication::focusWidget() == controle(panel, control); }

// A list of one point.
void un_point(int fonction, int gamme, float valeur) {
    verif_liste_liberer(&liste_courante);
    auto* m = new pt_mesure{};
    m->fonction = fonction;
    m->gamme = gamme;
    m->valeur = valeur;
    creer_chaine(m);
    liste_courante = m;
}

std::string focus() {
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : "(none)";
}

class Poste : public Banc {
protected:
    void SetUp() override {
        shell_register_callbacks();
        Banc::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fenetre_active();
    }
    void TearDown() override {
        if (!IsSkipped()) HidePanel(tab_fenetre[P_PRINCIPAL]);
        Banc::TearDown();
    }

    static void touche(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr) << "nothing has the focus";
        QTest::keyClick(w, k, m);
    }
    // Enter on the button that must have the focus.
    static void entree(int panel, int control) {
        ASSERT_TRUE(a_le_focus(panel, control)) << "the focus is on " << focus() << ", not on "
                                                 << static_cast<QWidget*>(rt_control_widget(panel, control))->objectName().toStdString()
                                                 << " (row " << calib_indice << ", message " << texte(calib(), P_CALIB_MESSAGE) << ")";
        touche(Qt::Key_Return);
    }
    // The action button by its mnemonic (Alt + the underlined letter).
    static void mnemonique_action() {
        std::string l;
        GetCtrlAttribute(calib(), P_CALIB_ACTION, ATTR_LABEL_TEXT, &l);
        const size_t i = l.find("__");
        ASSERT_NE(i, std::string::npos) << "no mnemonic on " << l;
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(l[i + 2])));
        touche(static_cast<Qt::Key>(Qt::Key_A + (c - 'A')), Qt::AltModifier);
        // A mnemonic presses its button as the mouse would, after a short animation.
        QTest::qWait(200);
    }
};

// A whole combined procedure without the mouse: Enter on the information
// panel's OK, the action button by its mnemonic where the reading is not
// yet good, Enter where the program has put the focus (Save on a good
// reading, Next after it, at the pauses and the connection messages, OK on
// the statement).
TEST_F(Poste, AWholeCombinedProcedureRunsFromTheKeyboard) {
    verif_liste_liberer(&liste_courante);
    pt_mesure** suite = &liste_courante;
    // 5 VDC, then 500 VDC (the high-voltage pause), then 5 mADC on other terminals.
    for (const auto& [f, g, v] : {std::tuple{F_VDC, 1, 4.9f}, std::tuple{F_VDC, 3, 490.0f}, std::tuple{F_IDC, 1, 4.9f}}) {
        auto* m = new pt_mesure{};
        m->fonction = f;
        m->gamme = g;
        m->valeur = v;
        creer_chaine(m);
        *suite = m;
        suite = &m->suivant;
    }
    cf_menu_verifajust(0, 0, nullptr, 0);
    ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_INFOS]));
    entree(tab_fenetre[P_INFOS], P_INFOS_OK);
    ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;

    int pauses = 0, enregistres = 0, ajustes = 0;
    for (int garde = 0; garde < 300 && procedure_ouverte(); ++garde) {
        if (rt_panel_visible(tab_fenetre[P_CONSTAT])) {
            entree(tab_fenetre[P_CONSTAT], P_CONSTAT_OK);
            continue;
        }
        const bool attente = flag_traitement == 0 || (calib_phase_ajustage() ? suite_action : action_suite) == 1;
        if (attente) {
            // A pause, a connection message or the end of a phase: Next has the focus.
            ++pauses;
            entree(calib(), P_CALIB_SUITE);
            continue;
        }
        boucles(6);
        const bool avant_action = calib_phase_ajustage() ? calib_etalon[calib_indice].ajuste == 0 : verif_effectuee == 0;
        if (avant_action) {
            if (a_le_focus(calib(), P_CALIB_ACTION)) touche(Qt::Key_Return);
            else mnemonique_action();
            (calib_phase_ajustage() ? ajustes : enregistres) += 1;
            boucles(6);
        }
        entree(calib(), P_CALIB_SUITE);
        if (HasFatalFailure()) return;
    }
    EXPECT_FALSE(procedure_ouverte());
    EXPECT_EQ(SOUS_MODE, 4) << "the second verification was reached";
    EXPECT_GE(pauses, 4) << "pauses and messages";
    EXPECT_EQ(enregistres, 6) << "three points saved in each verification";
    EXPECT_GT(ajustes, 0);
    EXPECT_EQ(jugement[0], 1) << hors_bande();
    EXPECT_EQ(calib_texte_erreur_fatale[0], '\0');
}

// Adjustment and Save each carry a mnemonic of their own, in French and in
// English, that Next, Again and Cancel do not use.
TEST_F(Poste, TheActionButtonHasAMnemonicOfItsOwn) {
    for (short langue : {0, 1}) {
        calib_langue = langue;
        for (auto menu : {cf_menu_ajustage, cf_menu_verification}) {
            SCOPED_TRACE(std::to_string(langue) + (menu == cf_menu_ajustage ? " adjustment" : " verification"));
            if (menu == cf_menu_verification) un_point(F_VDC, 1, 4.9f);
            for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = i == 3;
            demarrer(menu);
            std::string l;
            GetCtrlAttribute(calib(), P_CALIB_ACTION, ATTR_LABEL_TEXT, &l);
            const size_t i = l.find("__");
            ASSERT_NE(i, std::string::npos) << l;
            const char lettre = static_cast<char>(std::tolower(static_cast<unsigned char>(l[i + 2])));
            for (int c : {P_CALIB_SUITE, P_CALIB_REPRISE, P_CALIB_ABANDON}) {
                std::string autre;
                GetCtrlAttribute(calib(), c, ATTR_LABEL_TEXT, &autre);
                const size_t j = autre.find("__");
                if (j != std::string::npos) {
                    EXPECT_NE(std::tolower(static_cast<unsigned char>(autre[j + 2])), lettre) << autre << " / " << l;
                }
            }
            reponses.push_back({T(menu == cf_menu_ajustage ? msg_calib_abandon : msg_verif_abandon), 1});
            bouton(P_CALIB_ABANDON);
            reponses.clear();
            ASSERT_FALSE(procedure_ouverte());
        }
    }
}

// The keyboard is on the button the instruction asks for: Save once the
// point's first reading is there, Next once saved; Adjustment once it can be
// pressed. Next without Save says the point is not saved.
TEST_F(Poste, TheKeyboardIsOnTheButtonTheInstructionAsksFor) {
    un_point(F_VDC, 1, 4.9f);
    demarrer(cf_menu_verification);
    boucles(1);
    EXPECT_NE(texte(calib(), P_CALIB_MESSAGE).find("click on Save"), std::string::npos);
    EXPECT_TRUE(a_le_focus(calib(), P_CALIB_ACTION)) << focus();
    bouton(P_CALIB_ACTION);
    boucles(1);
    EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE), T(msg_calib_aide_suite));
    EXPECT_TRUE(a_le_focus(calib(), P_CALIB_SUITE)) << focus();
    reponses.push_back({T(msg_verif_abandon), 1});
    bouton(P_CALIB_ABANDON);
    reponses.clear();

    // Next without Save.
    un_point(F_VDC, 1, 4.9f);
    popups.clear();
    demarrer(cf_menu_verification);
    boucles(1);
    reponses.push_back({T(msg_desactivation_verif), 2});
    bouton(P_CALIB_SUITE);
    reponses.clear();
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back().text, std::string("This point's reading is not saved.\n") + T(msg_desactivation_verif));
    EXPECT_EQ(popups.back().enterButton, 2) << "No stays the default";
    reponses.push_back({T(msg_verif_abandon), 1});
    bouton(P_CALIB_ABANDON);
    reponses.clear();

    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = i == 4;
    demarrer(cf_menu_ajustage);
    boucles(1);
    EXPECT_NE(texte(calib(), P_CALIB_MESSAGE).find("click on Adjustment"), std::string::npos);
    EXPECT_TRUE(a_le_focus(calib(), P_CALIB_ACTION)) << focus();
    reponses.push_back({T(msg_calib_abandon), 1});
    bouton(P_CALIB_ABANDON);
    reponses.clear();
}

// While the panel waits for the technician's hand on the rotary switch,
// the prompt names the position as printed on the meter, and Cancel and
// Escape leave the procedure; turned, the point is shown.
TEST_F(Poste, TheSwitchPromptNamesThePositionAndEscapeLeavesIt) {
    calibrateur sans_main = calibrateur_simule;
    sans_main.commutateur = nullptr;  // nobody turns the switch but the technician
    calib_calibrateur_installer(&sans_main);
    for (const bool echap : {true, false}) {
        SCOPED_TRACE(echap ? "Escape" : "turned");
        un_point(F_VAC, 1, 49.0f);
        sim_set_switch(6);
        demarrer(cf_menu_verification);
        ASSERT_TRUE(rt_panel_visible(calib()));
        ASSERT_NE(rt_installed_idle_callback(), nullptr) << "waiting for the switch";
        EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE),
                  std::string(T(msg_calib_commut_not_ok)) + "\nPosition 1: VAC.");
        EXPECT_EQ(grise(P_CALIB_ABANDON), 0);
        boucles(3);
        ASSERT_EQ(texte(calib(), P_CALIB_MESSAGE).rfind(T(msg_calib_commut_not_ok), 0), 0u) << "still waiting";
        if (echap) {
            reponses.push_back({T(msg_verif_abandon), 1});
            touche(Qt::Key_Escape);
            reponses.clear();
            EXPECT_TRUE(vu(msg_verif_abandon)) << "Escape is Cancel, with its question";
            EXPECT_FALSE(procedure_ouverte());
            continue;
        }
        sim_set_switch(calib_commut_code_modele(calib_indice, torv2_point));
        boucles(3);
        EXPECT_EQ(rt_installed_idle_callback(), ProcessLoopAvant) << "the point is shown and read";
        EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE).rfind(T(msg_calib_val_injec), 0), 0u) << texte(calib(), P_CALIB_MESSAGE);
        reponses.push_back({T(msg_verif_abandon), 1});
        bouton(P_CALIB_ABANDON);
        reponses.clear();
    }
    calib_calibrateur_installer(&calibrateur_simule);
}

// The Other remark typed on the statement panel is kept when the
// technician goes straight to OK with the mouse, without Return.
TEST_F(Poste, TheOtherRemarkIsKeptWithoutReturn) {
    un_point(F_VDC, 1, 4.9f);
    demarrer(cf_menu_verification);
    verifier_phase();
    ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_CONSTAT]));
    QWidget* champ = controle(tab_fenetre[P_CONSTAT], P_CONSTAT_AUTRE_TEXTE);
    champ->setFocus();
    QTest::keyClicks(champ, "Pile faible");
    QTest::mouseClick(controle(tab_fenetre[P_CONSTAT], P_CONSTAT_OK), Qt::LeftButton);
    EXPECT_FALSE(rt_panel_visible(tab_fenetre[P_CONSTAT]));
    EXPECT_STREQ(message_autre, "Pile faible");
    EXPECT_EQ(jugement[6], 1);
    EXPECT_NE(lire(chemin("constat.dcv")).find("Pile faible"), std::string::npos);
}

// The close box in the middle of an adjustment is the procedure's Cancel:
// its question first; "No" goes on with nothing changed, "Yes" writes the
// meter's words back, switches its corrections on, and only then quits.
TEST_F(Poste, TheCloseBoxCancelsTheProcedureBeforeQuitting) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
    std::vector<std::string> mots;
    for (int i = 0; i < 44; ++i) mots.push_back(sim_eeprom_text(i));
    demarrer(cf_menu_ajustage);
    ajuster_phase_jusqua(4);
    ASSERT_NE(sim_eeprom_text(0), mots[0]);
    const int principal = tab_fenetre[P_PRINCIPAL];

    auto* fenetre = static_cast<QWidget*>(rt_panel_widget(principal));
    reponses.push_back({T(msg_calib_abandon), 2});
    fenetre->close();
    EXPECT_TRUE(procedure_ouverte()) << "No keeps the procedure";
    EXPECT_FALSE(rt_quit_requested());
    EXPECT_FALSE(vu(msg_quitte_msg_c));

    reponses.clear();
    reponses.push_back({T(msg_calib_abandon), 1});
    fenetre->close();
    EXPECT_FALSE(procedure_ouverte());
    for (int i = 0; i < 44; ++i) EXPECT_EQ(sim_eeprom_text(i), mots[i]) << "word " << i;
    EXPECT_FALSE(sim_state().flags.type);
    EXPECT_TRUE(rt_quit_requested());
}

}  // namespace
