// Whole verifications and combined procedures on the simulated bench.
#include "banc.h"

#include <cmath>

namespace {

int nb_mesures() {
    int n = 0;
    for (pt_mesure* p = liste_courante; p; p = p->suivant) n += p->mesuree;
    return n;
}

}  // namespace

class Verification : public Banc {
protected:
    void ajuster_tout() {
        sim_set_range_error(SIM_R_10A, 1.005, 0.004);
        sim_set_range_error(SIM_R_50MOHM, 1.012, 0.0);
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
        fichiers["*.dra"] = "";
        calib_flag_pv = 0;
        reponses.push_back({T(msg_attention_msg), 2});  // no file, no traceability wanted
        demarrer(cf_menu_ajustage);
        ajuster_phase();
        reponses.clear();
        nb_fichiers.clear();
        fichiers["*.dra"] = "ajustage.dra";
        calib_flag_pv = 1;
        popups.clear();
        impressions.clear();
        ASSERT_STREQ(calib_texte_erreur_fatale, "");
    }
};

// The default list on an adjusted meter: every point the model has is
// measured and inside its band, the report and the statement are written
// and printed, the verdict is "satisfies".
TEST_F(Verification, DefaultListOnAnAdjustedMeterSatisfies) {
    ajuster_tout();
    liste_par_defaut();
    ASSERT_EQ(verif_liste_nombre(liste_courante), 55);
    demarrer(cf_menu_verification);
    ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
    verifier_phase();
    EXPECT_STREQ(calib_texte_erreur_fatale, "");
    ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_CONSTAT]));
    EXPECT_EQ(nb_mesures(), 55) << "model 1 has every function of the list";
    EXPECT_EQ(hors_bande(), "");
    EXPECT_EQ(jugement[0], 1);
    EXPECT_EQ(jugement[1], 0);
    confirmer_constat();
    EXPECT_FALSE(procedure_ouverte());
    EXPECT_EQ(torv2_port, 0);
    const std::string rapport = lire(chemin("mesures.drv"));
    ASSERT_FALSE(rapport.empty());
    EXPECT_NE(rapport.find("MEASUREMENT REPORT"), std::string::npos);
    const std::string constat = lire(chemin("constat.dcv"));
    ASSERT_FALSE(constat.empty());
    EXPECT_NE(constat.find("    x    " + std::string(T(msg_satisfait))), std::string::npos);
    EXPECT_FALSE(impressions.empty());
}

// The combined procedure on a meter that left the factory with its errors:
// the first verification finds points outside their band, the statement
// says "to be adjusted", exactly the points they depend on are adjusted,
// and the second verification on the same list passes.
TEST_F(Verification, CombinedProcedureAdjustsWhatFailedAndVerifiesAgain) {
    liste_par_defaut();
    demarrer(cf_menu_verifajust);
    ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
    verifier_phase();
    ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_CONSTAT]));
    const std::string premiere = hors_bande();
    EXPECT_EQ(jugement[0], 0);
    EXPECT_EQ(jugement[2], 1) << "to be adjusted";
    std::vector<int> besoin;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i)
        if (tab_verif_calib[i]) besoin.push_back(i);
    ASSERT_FALSE(besoin.empty());
    // The rows to adjust are exactly the dependencies of the points saved
    // outside their band (band: the threshold's share of the tolerance).
    std::vector<int> attendu(NB_POINTS_AJUSTAGE, 0);
    int hors = 0;
    for (pt_mesure* p = liste_courante; p; p = p->suivant) {
        if (!p->mesuree || p->fonction == F_TEST_LIGNE || p->fonction == F_CYCLE_P || p->fonction == F_CYCLE_M)
            continue;
        const double demi = (static_cast<double>(p->limite_max) - p->limite_min) / 2.0;
        const double ecart = std::fabs(static_cast<double>(p->mesure) - p->valeur);
        if (ecart <= demi * calib_seuil / 100.0 * 1.0001) continue;
        ++hors;
        const point_etalon& ligne = calib_etalon[t_correspond_c_v[p->fonction][p->gamme]];
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) attendu[i] |= ligne.dependances[i];
    }
    EXPECT_GT(hors, 0);
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) EXPECT_EQ(tab_verif_calib[i], attendu[i]) << "row " << i;
    std::vector<int> actifs_avant;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) actifs_avant.push_back(calib_etalon[i].actif);
    confirmer_constat();
    ASSERT_TRUE(MODE == 2 && SOUS_MODE == 0) << "the adjustment phase starts";
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) EXPECT_EQ(calib_etalon[i].actif, tab_verif_calib[i]) << i;
    ajuster_phase();
    EXPECT_STREQ(calib_texte_erreur_fatale, "");
    ASSERT_EQ(SOUS_MODE, 4) << "the second verification";
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) EXPECT_EQ(calib_etalon[i].actif, actifs_avant[i]) << i;
    verifier_phase();
    ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_CONSTAT]));
    EXPECT_EQ(hors_bande(), "") << "first verification: " << premiere;
    EXPECT_EQ(jugement[0], 1);
    confirmer_constat();
    EXPECT_FALSE(procedure_ouverte());
    EXPECT_EQ(torv2_port, 0);
    EXPECT_FALSE(lire(chemin("mesures.drv")).empty());
    EXPECT_FALSE(lire(chemin("mesures2.drv")).empty());
    EXPECT_FALSE(lire(chemin("ajustage.dra")).empty());
    EXPECT_FALSE(lire(chemin("constat2.dcv")).empty());
}

// Nothing outside its band: after the statement, "No adjustment needed."
// and the meter is not touched.
TEST_F(Verification, CombinedProcedureWithNothingToAdjustEnds) {
    ajuster_tout();
    liste_par_defaut();
    demarrer(cf_menu_verifajust);
    verifier_phase();
    std::vector<std::string> mots;
    for (int i = 0; i < 64; ++i) mots.push_back(sim_eeprom_text(i));
    confirmer_constat();
    EXPECT_TRUE(vu(msg_nb_verif1_msg2));
    EXPECT_FALSE(procedure_ouverte());
    EXPECT_EQ(torv2_port, 0);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(sim_eeprom_text(i), mots[i]) << i;
}

// No file and no print for the first measurement report: the statement is
// still shown, then "No tracability. Procedure aborted.".
TEST_F(Verification, CombinedProcedureWithoutTraceabilityIsAborted) {
    liste_par_defaut();
    flag_rapport_verif = 0;
    fichiers["*.drv"] = "";
    reponses.push_back({T(msg_attention_msg2), 2});
    demarrer(cf_menu_verifajust);
    verifier_phase();
    ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_CONSTAT]));
    EXPECT_EQ(tracabilite, 0);
    confirmer_constat();
    EXPECT_TRUE(vu(msg_no_tracability_msg));
    EXPECT_FALSE(procedure_ouverte());
    EXPECT_EQ(SOUS_MODE, 3);
}
