// RMS converter zero on the simulated meter's converter: codes tried, the
// code and residue written, the wait panel, a switch turned half-way, and
// responses the lines cannot place.
#include "convert_fixture.h"

#include <cmath>
#include <cstdlib>

namespace {

// The simulated converter, shorted: |code - best| x per_code counts of the
// 1000 V range (0.1 V each), plus offset counts.
struct Convertisseur {
    int modele;
    int meilleur;
    double par_code;
    double decalage;
};

void installer(const Convertisseur& c) {
    sim_set_model(c.modele);
    sim_set_rms_zero(c.meilleur, c.par_code);
    sim_set_range_error(SIM_R_RMS, 1.0, c.decalage);
}

// The meter's corrected AC reading, inputs shorted, at the code it now holds.
float lecture_corrigee() {
    EXPECT_EQ(torv2_measurement_mode(0), 0);
    EXPECT_EQ(torv2_voltage(4, 4, 0, 0.0, 0, 0, 0, 0), 0);
    EXPECT_EQ(torv2_data(3), 0);
    float v = 1e9f;
    EXPECT_TRUE(calib_lecture_nombre(torv2_smeasure, &v)) << torv2_smeasure;
    return v;
}

}  // namespace

TEST_F(RmsTest, FindsTheCodeAndResidueOfTheConverter) {
    struct {
        const char* nom;
        Convertisseur conv;
        int premiers[3];  // lo, hi, middle
        int pas;
        int code;
        const char* mot34;
        float residu;
    } const cas[] = {
        {"model 8, high end lower", {8, 130, 1.0, 3.0}, {0, 255, 117}, 10, 130, "8030", 0.03f},
        {"model 8, low end lower", {8, 100, 1.0, 3.0}, {0, 255, 137}, 10, 100, "8030", 0.03f},
        {"model 1 centred on 600", {1, 600, 1.0, 3.0}, {0, 1023, 461}, 50, 600, "0030", 0.03f},
        {"model 2, negative residue", {2, 600, 1.0, -1.0}, {0, 1023, 461}, 50, 600, "8010", -0.01f},
        {"model 0, negative residue", {0, 130, 1.0, -1.0}, {0, 255, 117}, 10, 130, "0010", -0.01f},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        installer(k.conv);
        ASSERT_NO_FATAL_FAILURE(ouvrir());
        suivre_controles();
        calib_connexion = 3;
        flag_active_calibration = 4;
        const double debut = Timer();

        ASSERT_EQ(calib_rms(), 0) << calib_texte_erreur_fatale;

        const std::vector<int> c = codes();
        ASSERT_EQ(c.size(), 6u);
        EXPECT_EQ(c[0], k.premiers[0]);
        EXPECT_EQ(c[1], k.premiers[1]);
        EXPECT_EQ(c[2], k.premiers[2]);
        // The first estimate, less and plus one step.
        EXPECT_EQ(c[4] - c[3], 2 * k.pas);
        EXPECT_LE(std::abs(c[3] + k.pas - k.code), 1);
        EXPECT_EQ(c[5], k.code);
        EXPECT_EQ(mots34(), (std::vector<std::string>{"0000", k.mot34}));
        EXPECT_NEAR(residu_rms, k.residu, 1e-5);
        EXPECT_EQ(sim_eeprom(35), k.code);
        EXPECT_EQ(sim_eeprom_text(34), k.mot34);
        EXPECT_EQ(calib_connexion, 0);
        EXPECT_EQ(flag_active_calibration, 0);
        EXPECT_EQ(pb_ajust, 0);
        EXPECT_TRUE(sim_state().flags.type) << "readings without correction";
        // Five readings, each after 5 s of settling on the program's clock.
        EXPECT_GE(Timer() - debut, 25.0);
        // Each of the five codes read is checked against the rotary switch
        // first, under the wait panel and its progress.
        sans_pauses();
        ASSERT_EQ(releves.size(), 5u);
        std::vector<int> progression;
        for (size_t k = 0; k < releves.size(); ++k) {
            EXPECT_EQ(releves[k].codes_ecrits, k + 1);
            EXPECT_EQ(releves[k].message, T(msg_attente_calib_rms));
            EXPECT_TRUE(releves[k].visible);
            progression.push_back(releves[k].pourcent);
        }
        EXPECT_EQ(progression, (std::vector<int>{0, 10, 20, 40, 50}));
        EXPECT_FALSE(attente_visible());
        EXPECT_EQ(attente(P_ATTENTE_POURCENT), 100);
        // With the code and the residue in place the meter reads zero.
        EXPECT_NEAR(lecture_corrigee(), 0.0f, 0.051f);
        torv2_close();
    }
    EXPECT_EQ(warnings(), 0);
}

TEST_F(RmsTest, SwitchTurnedHalfWayStartsAgainFromTheBeginning) {
    installer({1, 600, 1.0, 3.0});
    ouvrir();
    // At the middle reading's check the switch is found away from 4, and
    // turned back while the check waits.
    a_chaque_pause([](const std::vector<std::string>& c) {
        size_t ecrits = 0;
        bool demande = false;
        for (const std::string& x : c) {
            if (ecriture_mot35(x)) ++ecrits;
            else if (ecrits == 3 && x == "35") demande = true;
        }
        if (ecrits < 3) return;
        const int position = demande ? 4 : 6;
        if (sim_switch() != position) sim_set_switch(position);
    });
    const int r = calib_rms();
    sans_pauses();
    EXPECT_EQ(r, 0) << "the run that went through succeeded";
    const std::vector<int> c = codes();
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ((std::vector<int>(c.begin(), c.begin() + 6)), (std::vector<int>{0, 1023, 461, 0, 1023, 461}));
    EXPECT_EQ(c.back(), 600);
    EXPECT_EQ(mots34(), (std::vector<std::string>{"0000", "0000", "0030"}));
    // The interrupted run wrote nothing after the new run had finished.
    const std::vector<Ecriture> e = ecritures();
    EXPECT_EQ(e.back(), (Ecriture{34, "0030"}));
    EXPECT_EQ(sim_eeprom(35), 600);
    EXPECT_FALSE(attente_visible());
}

// Responses whose lines have no intersection, or whose minimum lies too near
// an end of the codes: the best code tried, never a code outside the range,
// and the point marked impossible to adjust.
TEST_F(RmsTest, ResponseTheLinesCannotPlaceWritesNoGarbage) {
    struct {
        const char* nom;
        Convertisseur conv;
        int code;             // last code written
        std::vector<std::string> mots34;
        float residu;
    } const cas[] = {
        {"flat response", {1, 600, 1e-9, 3.0}, 561, {"0000", "0030"}, 0.03f},
        {"minimum near code 0", {1, 20, 1.0, 3.0}, 0, {"0000", "0230"}, 0.23f},
        {"residue too large for word 34", {1, 600, 1.0, 800.0}, 600, {"0000"}, 0.0f},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        installer(k.conv);
        ASSERT_NO_FATAL_FAILURE(ouvrir());
        pb_ajust = repare_provisoire = indice_pb_provisoire = 0;
        residu_rms = 5.0f;
        ASSERT_EQ(calib_rms(), 0) << calib_texte_erreur_fatale;
        const std::vector<int> c = codes();
        ASSERT_FALSE(c.empty());
        for (int code : c) {
            EXPECT_GE(code, 0);
            EXPECT_LE(code, 1023);
        }
        EXPECT_EQ(c.back(), k.code);
        EXPECT_EQ(mots34(), k.mots34);
        EXPECT_NEAR(residu_rms, k.residu, 1e-5);
        EXPECT_EQ(pb_ajust, 1);
        EXPECT_EQ(repare_provisoire, 1);
        EXPECT_EQ(indice_pb_provisoire, 8);
        EXPECT_EQ(warnings(), 1);
        EXPECT_FALSE(attente_visible());
        popups.clear();
        torv2_close();
    }
}

TEST_F(RmsTest, FailedWriteEndsTheProcedure) {
    installer({1, 600, 1.0, 3.0});
    ouvrir();
    sim_set_fault(SIM_FAULT_NO_ACK);
    const int r = calib_rms();
    EXPECT_NE(r, 0);
    EXPECT_EQ(std::string(calib_texte_erreur_fatale), "torv2_write_eeprom (34, 0000) : " + std::to_string(r));
    EXPECT_TRUE(codes().empty());
    EXPECT_FALSE(attente_visible());
    EXPECT_EQ(torv2_port, 0);
}

// A whole adjustment run on the simulated meter with its own range errors:
// every point, prepared, read without correction, computed, then read with
// the new coefficients, must land within its limits. This is where the
// program and the meter must agree on what each word means.
TEST_F(RmsTest, FullRunBringsEveryRangeOntoItsStandard) {
    struct Signal {
        int ligne;
        SimQuantity grandeur;
        double unite;      // SI value of one unit of the standard
        double frequence;
    };
    const Signal signaux[] = {
        {0, SIM_SHORT, 0, 0},      {1, SIM_VOLT, 1e-3, 0},   {2, SIM_VOLT, 1e-3, 0},   {3, SIM_SHORT, 0, 0},
        {4, SIM_VOLT, 1, 0},       {5, SIM_VOLT, 1, 0},      {6, SIM_VOLT, 1, 0},      {7, SIM_VOLT, 1, 0},
        {8, SIM_SHORT, 0, 0},      {9, SIM_VOLT, 1e-3, 400}, {10, SIM_SHORT, 0, 0},    {11, SIM_OHM, 1, 0},
        {12, SIM_OHM, 1e3, 0},     {13, SIM_OHM, 1e3, 0},    {14, SIM_OHM, 1e3, 0},    {15, SIM_OHM, 1e6, 0},
        {16, SIM_OHM, 1e6, 0},     {17, SIM_OPEN, 0, 0},     {18, SIM_FARAD, 1e-9, 0}, {19, SIM_SHORT, 0, 0},
        {20, SIM_VOLT, 1, 0},      {21, SIM_OPEN, 0, 0},     {22, SIM_AMPERE, 1e-6, 0}, {23, SIM_AMPERE, 1e-3, 0},
        {24, SIM_AMPERE, 1e-3, 0}, {25, SIM_AMPERE, 1e-3, 0}, {26, SIM_AMPERE, 1, 0},
    };
    // Default errors of the simulated meter, except two gains that would
    // put the standard beyond the range's display.
    sim_set_range_error(SIM_R_10A, 1.005, 0.004);
    sim_set_range_error(SIM_R_50MOHM, 1.012, 0.0);
    ouvrir();
    const int modele = torv2_point;
    calib_etalon_lier(calib_fonctions_ajustage, nullptr);

    for (const Signal& s : signaux) {
        const int ligne = s.ligne;
        point_etalon& p = calib_etalon[ligne];
        SCOPED_TRACE(std::string("row ") + std::to_string(ligne) + p.libelle);
        sim_set_switch(calib_commut_code_modele(ligne, modele));
        sim_apply(s.grandeur, p.etalon * s.unite, s.frequence);
        calib_indice = ligne;

        if (ligne == 8) {
            ASSERT_EQ(calib_rms(), 0) << calib_texte_erreur_fatale;
            EXPECT_NEAR(sim_eeprom(35), 600, 8);
            EXPECT_NEAR(residu_rms, 0.03f, 0.011f);
            continue;
        }
        ASSERT_EQ(torv2_measurement_mode(1), 0);
        calib_type = 1;
        ASSERT_EQ(p.fonction_ajustage(), 0) << calib_texte_erreur_fatale;
        ASSERT_EQ(torv2_data(3), 0);
        float avant = 0;
        ASSERT_TRUE(calib_lecture_nombre(torv2_smeasure, &avant)) << '"' << torv2_smeasure << '"';
        p.mesure_avant = avant;
        EXPECT_GE(avant, p.fenetre_min);
        EXPECT_LE(avant, p.fenetre_max);

        calib_type = 2;
        ASSERT_EQ(p.fonction_ajustage(), 0) << calib_texte_erreur_fatale;
        ASSERT_EQ(pb_ajust, 0) << "reading " << torv2_smeasure;

        ASSERT_EQ(torv2_measurement_mode(0), 0);
        ASSERT_EQ(torv2_data(3), 0);
        float apres = 0;
        ASSERT_TRUE(calib_lecture_nombre(torv2_smeasure, &apres)) << '"' << torv2_smeasure << '"';
        ASSERT_EQ(calib_limites_etalon(ligne, modele), 0);
        EXPECT_GE(apres, p.limite_min) << "before " << avant << ", coefficient " << p.texte_coefficient;
        EXPECT_LE(apres, p.limite_max) << "before " << avant << ", coefficient " << p.texte_coefficient;
    }
    EXPECT_EQ(warnings(), 0);
}
