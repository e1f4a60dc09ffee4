// Input terminals and rotary switch before a point, and the groups of
// P_CALIB controls switched together.
#include "controles_fixture.h"

namespace {

const int kMesure[] = {P_CALIB_MESURE_AVANT, P_CALIB_MESURE_APRES, P_CALIB_JAUGE,
                       P_CALIB_JAUGE_MIN,    P_CALIB_JAUGE_MAX,    P_CALIB_VALEUR_INJECTEE};
const int kLigneTest[] = {P_CALIB_NP_AVANT,       P_CALIB_NP_APRES,       P_CALIB_NP_IDEAL,
                          P_CALIB_TL_TITRE_AVANT, P_CALIB_TL_TITRE_APRES, P_CALIB_TL_TITRE_IDEAL,
                          P_CALIB_NOISE_AVANT,    P_CALIB_NOISE_APRES,    P_CALIB_NOISE_IDEAL,
                          P_CALIB_PEAK_AVANT,     P_CALIB_PEAK_APRES,     P_CALIB_PEAK_IDEAL};
const int kDroit[] = {P_CALIB_MESURE_AVANT, P_CALIB_ACTION,    P_CALIB_SUITE,
                      P_CALIB_MESURE_APRES, P_CALIB_JAUGE,     P_CALIB_JAUGE_MIN,
                      P_CALIB_JAUGE_MAX,    P_CALIB_VALEUR_INJECTEE, P_CALIB_AUX};

const char* const kAvant = "instruction of the point";

}  // namespace

class Commut : public ControlesTest {
protected:
    void SetUp() override {
        ControlesTest::SetUp();
        if (IsSkipped()) return;
        DisplayPanel(calib());
        SetCtrlVal(calib(), P_CALIB_MESSAGE, kAvant);
        SetCtrlAttribute(calib(), P_CALIB_COMMUT_ALERTE, ATTR_VISIBLE, 0);
    }
    void poser(std::initializer_list<int> controls, int attribut, int v) {
        for (int c : controls) SetCtrlAttribute(calib(), c, attribut, v);
    }
    template <size_t N> void poser(const int (&controls)[N], int attribut, int v) {
        for (int c : controls) SetCtrlAttribute(calib(), c, attribut, v);
    }
    // Each control of the group has the attribute at v.
    template <size_t N> void tous(const int (&controls)[N], int attribut, int v, const char* quoi) {
        for (int c : controls) {
            int x = -1;
            GetCtrlAttribute(calib(), c, attribut, &x);
            EXPECT_EQ(x, v) << quoi << ", control " << c;
        }
    }

    // The panel as the operator sees it while the switch warning is up.
    struct Vue {
        std::string message;
        int abandon, reprise, action, mesure_avant, mesure_apres_visible, action_visible;
        int ligne_test_visible, ligne_test_grise, aux;
    };
    std::vector<Vue> vues;
    void noter_si_alerte() {
        if (visible(calib(), P_CALIB_COMMUT_ALERTE) != 1) return;
        vues.push_back({texte(calib(), P_CALIB_MESSAGE), grise(calib(), P_CALIB_ABANDON),
                        grise(calib(), P_CALIB_REPRISE), grise(calib(), P_CALIB_ACTION),
                        grise(calib(), P_CALIB_MESURE_AVANT), visible(calib(), P_CALIB_MESURE_APRES),
                        visible(calib(), P_CALIB_ACTION), visible(calib(), P_CALIB_NOISE_AVANT),
                        grise(calib(), P_CALIB_NOISE_AVANT), grise(calib(), P_CALIB_AUX)});
    }
    // The check, then the panel's wait for the switch (one status at each
    // idle event) until it is over: the check's result, and in *fin what
    // the wait gave when there was one.
    int commut_observe(int* fin = nullptr) {
        a_chaque_pause([this] { noter_si_alerte(); });
        const int r = test_position_commut();
        int f = 0;
        for (int k = 0; k < 50 && rt_installed_idle_callback(); ++k) {
            noter_si_alerte();
            f = rt_step_idle();
        }
        sans_pauses();
        if (fin) *fin = f;
        return r;
    }
};

// ---------------------------------------------------------------- connection

TEST_F(Commut, ChangedConnectionLightsTheTerminalsAndWaitsForNext) {
    struct Attendu {
        std::array<int, 4> douilles;
        message_groupe ajustage, premier, autre;
        int ligne;  // an adjustment row that needs it
    };
    const Attendu attendus[4] = {
        {{1, 1, 0, 0}, msg_connexion_volt1, msg_connexion_volt1, msg_connexion_volt, 1},
        {{0, 1, 1, 0}, msg_connexion_mampere, msg_connexion_mampere1, msg_connexion_mampere, 23},
        {{0, 1, 0, 1}, msg_connexion_ampere, msg_connexion_ampere1, msg_connexion_ampere, 26},
        {{0, 0, 0, 0}, msg_connexion_nulle, msg_connexion_nulle1, msg_connexion_nulle, 17},
    };
    enum Phase { AJUSTAGE, AJUSTAGE_COMBINE, PREMIER_POINT, AUTRE_POINT, SECONDE_VERIFICATION };
    creer_liste({{F_VDC, 1, 1.0f, 0}, {F_VDC, 1, 2.0f, 0}});
    for (int n = 0; n < 4; ++n) {
        const Attendu& a = attendus[n];
        for (Phase phase : {AJUSTAGE, AJUSTAGE_COMBINE, PREMIER_POINT, AUTRE_POINT, SECONDE_VERIFICATION}) {
            SCOPED_TRACE("connection " + std::to_string(n) + ", phase " + std::to_string(phase));
            const bool verification = phase >= PREMIER_POINT;
            MODE = phase == AJUSTAGE ? 0 : phase == PREMIER_POINT || phase == AUTRE_POINT ? 1 : 2;
            SOUS_MODE = phase == AJUSTAGE_COMBINE ? 0 : phase == SECONDE_VERIFICATION ? 4 : 3;
            // The other phase's source of the connection says something else.
            calib_indice = verification ? attendus[(n + 1) % 4].ligne : a.ligne;
            connexion = verification ? n : (n + 2) % 4;
            pt_mesure_courante = phase == AUTRE_POINT || phase == SECONDE_VERIFICATION ? liste_courante->suivant
                                                                                       : liste_courante;
            calib_connexion = static_cast<unsigned char>((n + 1) % 4);
            flag_traitement = 1;
            appuis_enregistrer = 0;
            SetCtrlVal(calib(), P_CALIB_MESSAGE, kAvant);
            for (int i = 0; i < 4; ++i) SetCtrlVal(calib(), P_CALIB_DOUILLE_1 + i, 1 - a.douilles[i]);
            poser({P_CALIB_SUITE}, ATTR_DIMMED, 1);
            poser({P_CALIB_REPRISE}, ATTR_DIMMED, 0);

            EXPECT_EQ(test_position_connexion(), 0);

            EXPECT_EQ(douilles(), a.douilles);
            const message_groupe m = !verification ? a.ajustage : phase == PREMIER_POINT ? a.premier : a.autre;
            EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE), T(m));
            EXPECT_EQ(calib_connexion, n);
            EXPECT_EQ(flag_traitement, 0);
            EXPECT_EQ(appuis_enregistrer, verification ? 1 : 0);
            EXPECT_EQ(grise(calib(), P_CALIB_REPRISE), 1);
            EXPECT_EQ(grise(calib(), P_CALIB_SUITE), 0);
            EXPECT_EQ(grise(calib(), P_CALIB_ACTION), 1);
        }
    }
}

TEST_F(Commut, FirstPointOnMicroAmpsAsksForTheTerminalsAndLetsNextGoOn) {
    creer_liste({{F_IDC, 1, 4.9f, 0}});
    connexion = 1;
    EXPECT_EQ(test_position_connexion(), 0);
    EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE).rfind("Apply your standard to input \xB5" "A mA", 0), 0u)
        << texte(calib(), P_CALIB_MESSAGE);
    EXPECT_EQ(douilles(), (std::array<int, 4>{0, 1, 1, 0}));
    EXPECT_EQ(flag_traitement, 0);
    EXPECT_EQ(appuis_enregistrer, 1);
    EXPECT_EQ(grise(calib(), P_CALIB_SUITE), 0);
}

TEST_F(Commut, SameConnectionAsBeforeShowsNothingAndDoesNotWait) {
    creer_liste({{F_IDC, 1, 4.9f, 0}, {F_IDC, 2, 49.0f, 0}, {F_VDC, 1, 1.0f, 0}});
    struct {
        const char* nom;
        pt_mesure* point;
        int connexion;
        unsigned char precedente;
    } const cas[] = {
        // A procedure starts with V/Ohm and COM shown.
        {"first point on V/Ohm", liste_courante->suivant->suivant, 0, 0},
        {"second point on uA/mA after the first", liste_courante->suivant, 1, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        pt_mesure_courante = c.point;
        connexion = c.connexion;
        calib_connexion = c.precedente;
        flag_traitement = 1;
        appuis_enregistrer = 0;
        SetCtrlVal(calib(), P_CALIB_MESSAGE, kAvant);
        for (int i = 0; i < 4; ++i) SetCtrlVal(calib(), P_CALIB_DOUILLE_1 + i, i == 3);
        poser({P_CALIB_REPRISE}, ATTR_DIMMED, 0);
        poser({P_CALIB_SUITE}, ATTR_DIMMED, 1);

        EXPECT_EQ(test_position_connexion(), 0);

        EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE), kAvant);
        EXPECT_EQ(douilles(), (std::array<int, 4>{0, 0, 0, 1}));
        EXPECT_EQ(flag_traitement, 1);
        EXPECT_EQ(appuis_enregistrer, 0);
        EXPECT_EQ(calib_connexion, c.precedente);
        EXPECT_EQ(grise(calib(), P_CALIB_REPRISE), 0);
        // The right part is dimmed and Next enabled in every case.
        EXPECT_EQ(grise(calib(), P_CALIB_ACTION), 1);
        EXPECT_EQ(grise(calib(), P_CALIB_SUITE), 0);
    }
}

// ---------------------------------------------------------------- rotary switch

// The position asked for is the row's "_a" code on models 0 and 8, its own
// code on the others. The switch is then turned to where the other code
// would want it, so a wrong choice shows as a switch that had to be turned.
TEST_F(Commut, SwitchAlreadyRightAnswersAtOnce) {
    const struct {
        int modele, ligne, position, autre;
    } cas[] = {{1, 23, 8, 10}, {8, 23, 10, 8}, {0, 25, 12, 8}, {1, 133, 4, 6}, {1, 129, 3, 6}};
    for (const auto& c : cas) {
        SCOPED_TRACE("model " + std::to_string(c.modele) + ", row " + std::to_string(c.ligne));
        sim_set_model(c.modele);
        ASSERT_NO_FATAL_FAILURE(ouvrir());
        calib_indice = c.ligne;
        SetCtrlVal(calib(), P_CALIB_MESSAGE, kAvant);
        tourner({c.position, c.autre, c.autre, c.autre});
        EXPECT_EQ(test_position_commut(), 0);
        sans_pauses();
        EXPECT_EQ(commandes(), (std::vector<std::string>{"35"}));
        EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE), kAvant);
        EXPECT_EQ(visible(calib(), P_CALIB_COMMUT_ALERTE), 0);
        EXPECT_EQ(grise(calib(), P_CALIB_ABANDON), 0);
        torv2_close();
    }
    EXPECT_TRUE(popups.empty());
}

// The technician's hand on the switch is waited for with the panel live:
// Cancel (and Escape) stay, the position is named by its label.
TEST_F(Commut, WrongSwitchNeedsTwoRightAnswersInARow) {
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    calib_indice = 4;  // 5 VDC, code 6, position 3 on the meter's face
    poser({P_CALIB_ABANDON, P_CALIB_REPRISE, P_CALIB_AUX, P_CALIB_MESURE_AVANT}, ATTR_DIMMED, 0);
    // Right once on its way, then away again, then right for good.
    tourner({5, 6, 5, 6, 6});

    EXPECT_EQ(commut_observe(), COMMUT_ATTENTE);

    EXPECT_EQ(nb_statuts(commandes()), 5);
    ASSERT_FALSE(vues.empty());
    for (const Vue& v : vues) {
        EXPECT_EQ(v.message, std::string(T(msg_calib_commut_not_ok)) + "\nPosition 3: VDC.");
        EXPECT_EQ(v.abandon, 0) << "Cancel while the switch is wrong";
        EXPECT_EQ(v.reprise, 1);
        EXPECT_EQ(v.action, 1);
        EXPECT_EQ(v.mesure_avant, 1);
        EXPECT_EQ(v.mesure_apres_visible, 1);
        EXPECT_EQ(v.aux, 1);
    }
    EXPECT_EQ(visible(calib(), P_CALIB_COMMUT_ALERTE), 0);
    EXPECT_EQ(texte(calib(), P_CALIB_MESSAGE), kAvant);
    for (int c : {P_CALIB_ABANDON, P_CALIB_REPRISE, P_CALIB_AUX, P_CALIB_MESURE_AVANT})
        EXPECT_EQ(grise(calib(), c), 0) << "control " << c;
    EXPECT_TRUE(rt_panel_visible(calib()));
    EXPECT_TRUE(popups.empty());
}

TEST_F(Commut, LineTestRowSwapsTheGroupsWhileTheWarningIsUp) {
    ASSERT_NO_FATAL_FAILURE(ouvrir());
    MODE = 1;
    calib_indice = LIGNE_TEST_LIGNE;  // position 4
    poser(kMesure, ATTR_VISIBLE, 1);
    poser(kLigneTest, ATTR_VISIBLE, 0);
    tourner({6, 4, 4});

    // Turned at once: the two answers that follow the first find it right.
    EXPECT_EQ(commut_observe(), 1);

    ASSERT_FALSE(vues.empty());
    for (const Vue& v : vues) {
        EXPECT_EQ(v.mesure_apres_visible, 0) << "measurement group hidden";
        EXPECT_EQ(v.action_visible, 0);
        EXPECT_EQ(v.ligne_test_visible, 1) << "line-test group shown";
        EXPECT_EQ(v.ligne_test_grise, 1) << "and dimmed";
        EXPECT_EQ(v.abandon, 0);
        EXPECT_EQ(v.aux, 1);
    }
    tous(kMesure, ATTR_VISIBLE, 0, "measurement group still hidden");
    tous(kLigneTest, ATTR_VISIBLE, 1, "line-test group shown");
    tous(kLigneTest, ATTR_DIMMED, 1, "line-test group dimmed");
    EXPECT_EQ(visible(calib(), P_CALIB_TL_ECART), 0);
    EXPECT_EQ(grise(calib(), P_CALIB_MESURE_AVANT), 0);
    EXPECT_EQ(grise(calib(), P_CALIB_ABANDON), 0);
}

TEST_F(Commut, FailedStatusEndsTheProcedure) {
    const struct {
        const char* nom;
        size_t avant_panne;  // commands answered before the meter goes quiet
        int position;
    } cas[] = {{"first request", 0, 6}, {"while waiting for the switch", 2, 5}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        sim_set_fault(SIM_FAULT_NONE);
        ASSERT_NO_FATAL_FAILURE(ouvrir());
        DisplayPanel(calib());
        calib_indice = 4;
        sim_set_switch(c.position);
        muet_apres(c.avant_panne);

        int fin = 0;
        const int r = commut_observe(&fin);

        // At once, or once the wait for the switch meets the silence.
        EXPECT_EQ(c.avant_panne == 0 ? r : fin, 240);
        EXPECT_EQ(rt_installed_idle_callback(), nullptr);
        EXPECT_EQ(std::string(calib_texte_erreur_fatale), "torv2_status() : 240");
        EXPECT_EQ(torv2_port, 0);
        EXPECT_FALSE(rt_panel_visible(calib()));
        ASSERT_FALSE(popups.empty());
        EXPECT_EQ(popups.back().title, T(msg_err_fatal_titre));
        popups.clear();
    }
}

// ---------------------------------------------------------------- control groups

TEST_F(Commut, RightPartSwitchesAsOne) {
    poser({P_CALIB_REPRISE, P_CALIB_ABANDON}, ATTR_DIMMED, 0);
    for (int k : {1, 0}) {
        SCOPED_TRACE(k);
        desactive_droit(k);
        tous(kDroit, ATTR_DIMMED, k, "right part");
        EXPECT_EQ(visible(calib(), P_CALIB_MESURE_APRES), 1);
        EXPECT_EQ(grise(calib(), P_CALIB_REPRISE), 0);
        EXPECT_EQ(grise(calib(), P_CALIB_ABANDON), 0);
    }
}

TEST_F(Commut, LineTestGroups) {
    const int enregistree[] = {P_CALIB_NP_APRES, P_CALIB_TL_TITRE_APRES, P_CALIB_NOISE_APRES,
                               P_CALIB_PEAK_APRES};
    const int courante[] = {P_CALIB_NP_AVANT, P_CALIB_TL_TITRE_AVANT, P_CALIB_NOISE_AVANT,
                            P_CALIB_PEAK_AVANT, P_CALIB_NP_IDEAL, P_CALIB_NOISE_IDEAL};
    poser(kLigneTest, ATTR_DIMMED, 0);
    desactive_mesure_enregistree_test_line(1);
    tous(enregistree, ATTR_DIMMED, 1, "saved column");
    tous(courante, ATTR_DIMMED, 0, "other columns");
    desactive_mesure_enregistree_test_line(0);
    tous(enregistree, ATTR_DIMMED, 0, "saved column");

    // Line-test part usable: the measurement group goes, enabled, out of sight.
    poser(kMesure, ATTR_VISIBLE, 1);
    poser(kMesure, ATTR_DIMMED, 1);
    poser(kLigneTest, ATTR_DIMMED, 1);
    poser({P_CALIB_TL_ECART, P_CALIB_ACTION}, ATTR_VISIBLE, 1);
    desactive_droit_test_line(0);
    tous(kMesure, ATTR_VISIBLE, 0, "measurement group");
    tous(kMesure, ATTR_DIMMED, 0, "measurement group");
    tous(kLigneTest, ATTR_DIMMED, 0, "line-test group");
    EXPECT_EQ(grise(calib(), P_CALIB_AUX), 0);
    EXPECT_EQ(visible(calib(), P_CALIB_TL_ECART), 0);
    EXPECT_EQ(visible(calib(), P_CALIB_ACTION), 0);

    // Dimmed: the measurement group is left where it is.
    poser(kMesure, ATTR_VISIBLE, 1);
    desactive_droit_test_line(1);
    tous(kLigneTest, ATTR_DIMMED, 1, "line-test group");
    EXPECT_EQ(grise(calib(), P_CALIB_AUX), 1);
    tous(kMesure, ATTR_VISIBLE, 1, "measurement group");
}

TEST_F(Commut, LineTestPartShownOrHidden) {
    const struct {
        int mode, k, haut_action;
    } cas[] = {{0, 1, 115}, {1, 1, 222}, {2, 0, 122}};
    for (const auto& c : cas) {
        SCOPED_TRACE("MODE " + std::to_string(c.mode) + ", k " + std::to_string(c.k));
        MODE = c.mode;
        SOUS_MODE = 0;
        poser(kMesure, ATTR_VISIBLE, c.k == 1 ? 0 : 1);
        poser(kLigneTest, ATTR_VISIBLE, c.k);
        poser(kMesure, ATTR_DIMMED, c.k == 1 ? 0 : 1);
        poser(kLigneTest, ATTR_DIMMED, c.k);
        poser({P_CALIB_ACTION, P_CALIB_AUX}, ATTR_DIMMED, 0);
        poser({P_CALIB_TL_ECART}, ATTR_VISIBLE, 1);

        droit_test_line_invisible(c.k);

        tous(kMesure, ATTR_VISIBLE, c.k, "measurement group");
        tous(kMesure, ATTR_DIMMED, c.k, "measurement group");
        tous(kLigneTest, ATTR_VISIBLE, 1 - c.k, "line-test group");
        tous(kLigneTest, ATTR_DIMMED, 1 - c.k, "line-test group");
        EXPECT_EQ(visible(calib(), P_CALIB_TL_ECART), 0);
        int haut = -1;
        GetCtrlAttribute(calib(), P_CALIB_ACTION, ATTR_TOP, &haut);
        EXPECT_EQ(haut, c.haut_action);
        EXPECT_EQ(grise(calib(), P_CALIB_ACTION), 1);
        EXPECT_EQ(visible(calib(), P_CALIB_ACTION), c.k);
        EXPECT_EQ(visible(calib(), P_CALIB_AUX), 1);
        EXPECT_EQ(grise(calib(), P_CALIB_AUX), 1);
    }
}
