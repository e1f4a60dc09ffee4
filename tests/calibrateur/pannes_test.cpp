// Every way a procedure can fail with a calibrator attached ends with its
// output in standby, as its own log shows; a failure of the calibrator
// stops the point with the calibrator's text, no reading running and the
// output off, until the technician retries, goes on by hand or cancels.
#include "pilote.h"

#include "shell/shell.h"

#include <functional>
#include <vector>

namespace {


class Pannes : public Pilote {
public:
    // What the table's faults use.
    using Pilote::cal;
    using Pilote::reponses;
    using Banc::boucles;
    using Banc::bouton;
    // From the first point to the second one, which meets the fault.
    void point_suivant() {
        boucles(1);
        bouton(P_CALIB_ACTION);
        boucles(1);
        bouton(P_CALIB_SUITE);
    }
    // A driver that waits only half a second for the output to settle.
    void attente_courte_du_reglage() {
        instruments::CalibratorSettings s = calibrateur_reglages();
        s.settle_timeout = 0.5;
        std::string e;
        ASSERT_EQ(calibrateur_installer(s, &e), 0) << e;
    }
};

struct Panne {
    const char* nom;
    bool ajustage;                                    // in an adjustment phase, else a verification
    std::function<void(Pannes&)> provoquer;           // from the first point shown
    const char* texte;                                // in the calibrator's error popup; null: none
    // The output was off when the question came; otherwise the question
    // says so (a calibrator still settling cannot confirm its standby in time).
    bool coupee_avant_question = true;
    bool procedure_finie = true;  // Quit leaves the panels to the program's end
};

const Panne kPannes[] = {
    {"error on OUT, verification", false,
     [](Pannes& t) {
         t.cal->fail_nth_out(1, -222, "Data out of range");
         t.point_suivant();
     },
     "Data out of range (error -222 after OUT 1.9 V)"},
    {"error on OUT, adjustment", true,
     [](Pannes& t) {
         t.cal->fail_nth_out(1, -221, "Settings conflict");
         t.point_suivant();
     },
     "Settings conflict (error -221 after OUT 490 MV)"},
    {"silence", false,
     [](Pannes& t) {
         t.cal->set_silence(3);
         t.point_suivant();
     },
     "no answer to ERR? within 0.3 s"},
    {"slow settling", false,
     [](Pannes& t) {
         t.attente_courte_du_reglage();
         t.cal->set_settling(1.0);
         t.point_suivant();
     },
     "no answer to *OPC? within 0.5 s", false},
    {"dropped link", false,
     [](Pannes& t) {
         t.cal->set_drop(2);
         t.point_suivant();
     },
     "the calibrator closed the connection"},
    {"Cancel, verification", false,
     [](Pannes& t) {
         t.reponses = {{T(msg_verif_abandon), 1}};
         t.bouton(P_CALIB_ABANDON);
     },
     nullptr},
    {"Cancel, adjustment", true,
     [](Pannes& t) {
         t.reponses = {{T(msg_calib_abandon), 1}};
         t.bouton(P_CALIB_ABANDON);
     },
     nullptr},
    {"fatal meter error", false,
     [](Pannes& t) {
         t.reponses = {{"Probl\xE8me de liaison", 2}, {T(msg_erreur_liaison), 2}};
         sim_set_cable(false);
         t.boucles(1);
     },
     nullptr},
    // The menus are dimmed during a procedure, but closing the main window is
    // Quit: the procedure's own Cancel first, then the program ends.
    {"Quit",
     false,
     [](Pannes& t) {
         t.reponses = {{T(msg_verif_abandon), 1}};
         cf_menu_quitte(0, MENU_FICHIER_QUITTER, nullptr, 0);
     },
     nullptr},
};

TEST_F(Pannes, EveryFailureEndsWithTheCalibratorInStandby) {
    for (const Panne& p : kPannes) {
        SCOPED_TRACE(p.nom);
        // The second point on the first one's switch position: the fault meets its standard.
        liste({{F_VDC, 1, 4.9f, 400}, {F_VDC, 1, 1.9f, 400}, {F_OHM, 1, 4.9f, 400}});
        cal->clear_log();
        vus.clear();
        reponses.clear();
        calib_texte_erreur_fatale[0] = '\0';
        sim_clear_log();
        demarrer(p.ajustage ? cf_menu_ajustage : cf_menu_verification);
        ASSERT_TRUE(rt_panel_visible(calib()));
        ASSERT_TRUE(cal->output().operating || p.ajustage) << "the first point is out";
        p.provoquer(*this);
        const auto e = erreurs();
        if (p.texte) {
            ASSERT_GE(e.size(), 1u);
            const Vu& v = *e[0];
            EXPECT_NE(v.demande.text.find(p.texte), std::string::npos) << v.demande.text;
            EXPECT_EQ(v.demande.kind, PopupRequest::Generic);
            EXPECT_EQ(v.demande.buttons[0], T(msg_cal_reessayer));
            EXPECT_EQ(v.demande.buttons[2], T(msg_cal_abandonner));
            EXPECT_EQ(v.demande.enterButton, 3) << "Enter cancels";
            if (p.coupee_avant_question) EXPECT_FALSE(v.sortie_en_marche) << "the output went off before the question";
            else EXPECT_NE(v.demande.text.find("could not be put in standby"), std::string::npos) << v.demande.text;
            EXPECT_FALSE(v.boucle) << "no reading on an output the program is not sure of";
        } else {
            EXPECT_TRUE(e.empty());
        }
        EXPECT_EQ(procedure_ouverte(), !p.procedure_finie);
        EXPECT_TRUE(en_attente()) << ::testing::PrintToString(cal->commands());
        if (p.ajustage) {
            size_t ecritures = 0;
            for (const std::string& c : sim_log_commands()) ecritures += c.rfind("00", 0) == 0;
            EXPECT_GE(ecritures, 44u) << "the meter's 44 words were put back";
        }
        // The next case starts from a plain bench.
        InstallMainCallback(nullptr, nullptr, 0);
        HidePanel(calib());
        if (torv2_port != 0) torv2_close();
        sim_set_cable(true);
        cal->set_settling(0.0);
        std::string erreur;
        ASSERT_EQ(calibrateur_installer_uri(uri(), &erreur), 0) << erreur;
    }
}

TEST_F(Pannes, RetryPutsThePointOutAndTheProcedureGoesOn) {
    liste({{F_VDC, 1, 4.9f, 400}, {F_OHM, 1, 4.9f, 400}});
    reponses = {{T(msg_cal_titre_erreur), 1}};
    demarrer(cf_menu_verification);
    cal->fail_nth_out(1);
    point_suivant();
    ASSERT_EQ(erreurs().size(), 1u);
    const CalsimOutput o = cal->output();
    EXPECT_TRUE(o.operating);
    EXPECT_EQ(o.unit, "OHM");
    EXPECT_DOUBLE_EQ(o.value, 4900.0);
    EXPECT_EQ(etat_panneau(), "Calibrator: 4.9000 kohm, operating");
    verifier_phase();
    confirmer_constat();
    EXPECT_EQ(nb_verif, 2);
    EXPECT_TRUE(en_attente());
}

TEST_F(Pannes, ByHandTheProcedureGoesOnWithoutTheCalibrator) {
    liste({{F_VDC, 1, 4.9f, 400}, {F_OHM, 1, 4.9f, 400}, {F_VDC, 1, 1.9f, 400}});
    reponses = {{T(msg_cal_titre_erreur), 2}};
    demarrer(cf_menu_verification);
    cal->fail_nth_out(1);
    point_suivant();
    ASSERT_EQ(erreurs().size(), 1u);
    EXPECT_EQ(etat_panneau(), T(msg_cal_a_la_main_etat));
    const std::vector<std::string> avant = cal->commands();
    EXPECT_TRUE(en_attente());
    verifier_phase();
    confirmer_constat();
    EXPECT_EQ(nb_verif, 3) << "every point was still measured";
    EXPECT_EQ(cal->commands(), avant) << "nothing more was sent to the calibrator";
}

TEST_F(Pannes, ACalibratorThatDoesNotAnswerAtTheStartCanBeCancelled) {
    cal->stop();
    cf_menu_verification(0, 0, nullptr, 0);
    const auto e = erreurs();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(e[0]->demande.text.find("cannot connect to 127.0.0.1"), std::string::npos) << e[0]->demande.text;
    EXPECT_FALSE(rt_panel_visible(tab_fenetre[P_INFOS]));
    EXPECT_EQ(torv2_port, 0) << "the meter's link closed";
    EXPECT_TRUE(calibrateur_abandon());
}

}  // namespace

namespace {

// A calibrator no procedure has used may be switched off: Quit does not ask it anything.
TEST_F(Pannes, QuitLeavesAnUnusedCalibratorAlone) {
    cf_menu_quitte(0, MENU_FICHIER_QUITTER, nullptr, 0);
    EXPECT_TRUE(cal->commands().empty());
    EXPECT_TRUE(erreurs().empty());
}

}  // namespace
