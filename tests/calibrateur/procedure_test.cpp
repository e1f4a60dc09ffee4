// Whole procedures with the calibrator setting every standard: what goes
// on the wire for each kind of point, the readings that come from it, the
// identification in the information panel, the output shown on the panel,
// the standby at every change of connections and at the end, and the
// technician's confirmation before any output above 30 V.
#include "pilote.h"

#include "runtime/rt_fichier.h"

#include <QFile>

#include <vector>

namespace {

// Every adjustment row, in order, as the calibrator is told to put it out
// (rows 17 and 21, nothing connected, leave the output in standby).
const std::vector<std::string> kSortiesAjustage = {
    "OUT 0 OHM",        "OUT 490 MV",   "OUT -490 MV",  "OUT 0 OHM",   "OUT 4.9 V",    "OUT 49 V",
    "OUT 490 V",        "OUT 990 V",    "OUT 0 OHM",    "OUT 490 MV, 400 HZ",          "OUT 0 OHM",
    "OUT 490 OHM",      "OUT 4.9 KOHM", "OUT 49 KOHM",  "OUT 490 KOHM", "OUT 4.9 MOHM", "OUT 49 MOHM",
    "OUT 490 NF",       "OUT 0 OHM",    "OUT 1.9 V",    "OUT 490 UA",  "OUT 4.9 MA",   "OUT 49 MA",
    "OUT 490 MA",       "OUT 9.9 A",
};

// The high voltages of the adjustment (49 V, 490 V, 990 V) all go out on
// the leads of the first set-up: confirmed once, or at each point when the
// laboratory's settings say so.
TEST_F(Pilote, AdjustmentWithTheCalibratorSettingEveryStandard) {
    const struct {
        const char* laboratoire;  // laboratory.ini, "" for none
        std::vector<const char*> confirmees;
    } kCas[] = {
        {"", {"49.000 V"}},
        {"[bench]\nhigh_voltage_confirmation = once_per_connection\n", {"49.000 V"}},
        {"[bench]\nhigh_voltage_confirmation = every_point\n", {"49.000 V", "490.00 V", "990.00 V"}},
    };
    for (const auto& k : kCas) {
        SCOPED_TRACE(k.laboratoire);
        if (*k.laboratoire) ASSERT_EQ(rt_ecrire_fichier(chemin("laboratory.ini"), k.laboratoire), 0);
        else QFile::remove(QString::fromStdString(chemin("laboratory.ini")));
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
        cal->clear_log();
        vus.clear();
        demarrer(cf_menu_ajustage);
        EXPECT_STREQ(calib_calibrateur1, "QXSIM CAL-5000") << "the identification fills the first instrument";
        EXPECT_STREQ(calib_calib1_num, "SN-0042");
        EXPECT_EQ(texte(tab_fenetre[P_INFOS], P_INFOS_CALIBRATEUR1), "QXSIM CAL-5000");
        ajuster_phase();
        ASSERT_STREQ(calib_texte_erreur_fatale, "");
        EXPECT_TRUE(erreurs().empty());
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
            const point_etalon& p = calib_etalon[i];
            if (i == LIGNE_RMS) continue;
            EXPECT_EQ(p.ajuste, 1) << i;
            EXPECT_GE(p.mesure_apres, p.limite_min) << "row " << i << " " << apres_texte[i];
            EXPECT_LE(p.mesure_apres, p.limite_max) << "row " << i << " " << apres_texte[i];
        }
        EXPECT_EQ(sorties(), kSortiesAjustage);
        // Each confirmation with the output off.
        const auto c = confirmations();
        ASSERT_EQ(c.size(), k.confirmees.size());
        for (size_t i = 0; i < c.size(); ++i) {
            EXPECT_FALSE(c[i]->sortie_en_marche);
            EXPECT_FALSE(c[i]->boucle);
            EXPECT_NE(c[i]->demande.text.find(k.confirmees[i]), std::string::npos) << c[i]->demande.text;
        }
        EXPECT_FALSE(procedure_ouverte());
        EXPECT_TRUE(en_attente());
    }
}

TEST_F(Pilote, VerificationOnAnAdjustedMeterTakesEveryReadingFromTheCalibrator) {
    demarrer(cf_menu_ajustage);
    ajuster_phase();
    ASSERT_FALSE(procedure_ouverte());
    liste_par_defaut();
    cal->clear_log();
    vus.clear();
    demarrer(cf_menu_verification);
    verifier_phase();
    confirmer_constat();
    ASSERT_STREQ(calib_texte_erreur_fatale, "");
    EXPECT_TRUE(erreurs().empty());
    EXPECT_EQ(nb_verif, 55);
    EXPECT_EQ(hors_bande(), "");
    EXPECT_EQ(jugement[0], 1) << "every point in its band";
    // One OUT a point, but none for the zero points left open (the 500 uA
    // and 5 mA zeros, the capacitance zero) and one for each of the line
    // test's three stages.
    EXPECT_EQ(sorties().size(), 55u - 3u + 2u);
    EXPECT_FALSE(procedure_ouverte());
    EXPECT_TRUE(en_attente());
}

// A point of each kind, and what the calibrator receives for it, from the
// first point to the end: the standby before each turn of the meter's
// switch, at each connection message and at the 10 A point's pause included.
TEST_F(Pilote, EachKindOfPointAsTheCommandsOnTheWire) {
    liste({{F_VDC, 1, 4.9f, 400},    {F_VAC, 1, 49.0f, 30000}, {F_CYCLE_P, 1, 30.0f, 1000},
           {F_VDC, 0, 0.0f, 400},    {F_OHM, 2, 49.0f, 400},   {F_TEMP, 1, 100.0f, 400},
           {F_IDC, 4, 9.9f, 400},    {F_CAPA, 0, 0.0f, 400}});
    demarrer(cf_menu_verification);
    verifier_phase();
    confirmer_constat();
    ASSERT_STREQ(calib_texte_erreur_fatale, "");
    const std::vector<std::string> point = {"ERR?", "OPER", "*OPC?", "OPER?", "OUT?"};
    auto sortie = [&](std::initializer_list<const char*> reglage) {
        std::vector<std::string> l = {"STBY"};
        l.insert(l.end(), reglage.begin(), reglage.end());
        l.insert(l.end(), point.begin(), point.end());
        return l;
    };
    const std::vector<std::string> attente = {"STBY", "OPER?"};
    std::vector<std::vector<std::string>> attendu = {
        {"*IDN?", "*CLS"}, attente,                     // the start: identification, standby
        sortie({"OUT 4.9 V"}),                          // the switch is already on VDC
        attente,                                        // the switch to VAC
        attente, sortie({"OUT 49 V, 30000 HZ"}),        // above 30 V: off while the technician confirms
        sortie({"OUT 1 V, 1000 HZ", "DUTY 30"}),        // the same switch position
        attente, sortie({"OUT 0 OHM"}),                 // the switch to 500 mV
        attente, sortie({"OUT 49 KOHM"}),               // to ohms
        attente, sortie({"OUT 100 CEL"}),               // to temperature
        attente,                                        // the leads go to 10 A
        attente, sortie({"OUT 9.9 A"}),                 // the switch to 10 A
        attente,                                        // the 10 A pause
        attente,                                        // the inputs are freed
        attente, {"STBY", "ERR?", "*OPC?", "OPER?"},    // the switch to capacitance; nothing connected
        attente,                                        // the end
    };
    std::vector<std::string> tout;
    for (const auto& a : attendu) tout.insert(tout.end(), a.begin(), a.end());
    EXPECT_EQ(cal->commands(), tout);
    EXPECT_TRUE(en_attente());
}

TEST_F(Pilote, ThePanelSaysWhatTheCalibratorPutsOut) {
    liste({{F_VACDC, 0, 490.0f, 400}, {F_IDC, 1, 4.9f, 400}});
    demarrer(cf_menu_verification);
    boucles(1);
    int visible = 0;
    GetCtrlAttribute(calib(), P_CALIB_CALIBRATEUR, ATTR_VISIBLE, &visible);
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(etat_panneau(), "Calibrator: 490.00 mV, 400 Hz, operating");
    bouton(P_CALIB_ACTION);
    boucles(1);
    bouton(P_CALIB_SUITE);  // to the connection message of the mA inputs
    EXPECT_EQ(etat_panneau(), "Calibrator: standby");
    bouton(P_CALIB_SUITE);
    EXPECT_EQ(etat_panneau(), "Calibrator: 4.9000 mA, operating");
}

// Above 30 V the output waits for the technician: switched on after his
// confirmation; by hand, nothing more is sent; Cancel ends the procedure.
TEST_F(Pilote, HighVoltageWaitsForTheTechniciansConfirmation) {
    const struct {
        const char* choix;
        int bouton;
        bool en_marche;    // the 490 V output was switched on
        bool continue_;    // the procedure went on to the next point
    } kChoix[] = {
        {"switch the output on", 1, true, true},
        {"go on by hand", 2, false, true},
        {"cancel the procedure", 3, false, false},
    };
    for (const auto& k : kChoix) {
        SCOPED_TRACE(k.choix);
        liste({{F_VDC, 3, 490.0f, 400}, {F_VDC, 1, 4.9f, 400}});
        cal->clear_log();
        vus.clear();
        reponses = {{"490.00 V", k.bouton}};
        demarrer(cf_menu_verification);
        ASSERT_EQ(confirmations().size(), 1u);
        EXPECT_FALSE(confirmations()[0]->sortie_en_marche);
        const std::vector<std::string> c = cal->commands();
        const bool sorti = std::find(c.begin(), c.end(), "OUT 490 V") != c.end();
        EXPECT_EQ(sorti, k.en_marche);
        EXPECT_EQ(cal->output().operating, k.en_marche);
        EXPECT_EQ(procedure_ouverte(), k.continue_);
        if (k.continue_) {
            verifier_phase();
            confirmer_constat();
        }
        const std::vector<std::string> apres = cal->commands();
        if (k.bouton == 2) {
            // By hand, the rest of the procedure sends nothing.
            EXPECT_EQ(apres, c);
            EXPECT_EQ(etat_panneau(), T(msg_cal_a_la_main_etat));
        } else {
            EXPECT_TRUE(en_attente());
        }
        EXPECT_FALSE(procedure_ouverte());
    }
}

}  // namespace
