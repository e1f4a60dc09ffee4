// Whole verifications and combined procedures on the simulated bench.
#include "banc.h"

#include "reports/infos.h"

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
    // The question said how many points and which.
    const auto question = std::find_if(popups.begin(), popups.end(), [](const PopupRequest& r) {
        return r.text.find(T(msg_verif1_msg1)) != std::string::npos;
    });
    ASSERT_NE(question, popups.end());
    EXPECT_EQ(question->text.rfind(std::to_string(besoin.size()) + " ", 0), 0u) << question->text;
    for (int i : besoin) {
        std::string l = calib_etalon[i].libelle;
        l.erase(l.find_last_not_of(' ') + 1);
        l.erase(0, l.find_first_not_of(' '));
        EXPECT_NE(question->text.find(l), std::string::npos) << "row " << i << " " << l;
    }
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

    const QJsonObject r = json(releve_fichier);
    EXPECT_EQ(r["procedure"].toString(), "verification and adjustment");
    EXPECT_EQ(r["outcome"].toString(), "completed");
    const QJsonArray v = r["verifications"].toArray();
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].toObject()["phase"].toString(), "first verification");
    EXPECT_EQ(v[1].toObject()["phase"].toString(), "second verification");
    int hors_premiere = 0, hors_seconde = 0;
    for (const QJsonValue& p : v[0].toObject()["points"].toArray()) hors_premiere += p.toObject()["verdict"].toString() != "in band" && p.toObject()["verdict"].toString() != "passed";
    for (const QJsonValue& p : v[1].toObject()["points"].toArray()) hors_seconde += p.toObject()["verdict"].toString() != "in band" && p.toObject()["verdict"].toString() != "passed";
    EXPECT_GT(hors_premiere, 0);
    EXPECT_EQ(hors_seconde, 0);
    EXPECT_EQ(v[1].toObject()["points"].toArray().size(), 55);
    const QJsonArray constats = r["statements"].toArray();
    ASSERT_EQ(constats.size(), 2) << "both statements of the combined run";
    EXPECT_EQ(constats[0].toObject()["phase"].toString(), "first verification");
    EXPECT_FALSE(constats[0].toObject()["satisfies"].toBool());
    EXPECT_EQ(constats[1].toObject()["phase"].toString(), "second verification");
    EXPECT_TRUE(constats[1].toObject()["satisfies"].toBool());
    int lignes_ajustees = 0;
    for (const QJsonValue& l : r["adjustment"].toObject()["rows"].toArray()) lignes_ajustees += l.toObject()["result"].toString() == "adjusted";
    EXPECT_EQ(lignes_ajustees, static_cast<int>(besoin.size()) - (std::count(besoin.begin(), besoin.end(), LIGNE_RMS) && torv2_version != 0));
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

namespace {
}  // namespace

// A point the model lacks is announced and passed over; a high-voltage
// point is followed by the switch-off pause; the last point after a pause
// must still be saved before the end.
TEST_F(Verification, MissingFunctionsArePassedAndHighVoltageIsSwitchedOff) {
    sim_set_model(8);
    liste({{F_IDC, 0, 490, 400}, {F_VDC, 3, 490, 400}, {F_VDC, 1, 4.9f, 400}});
    demarrer(cf_menu_verification);
    ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
    EXPECT_TRUE(vu_texte(std::string(T(msg_dispo1)) + " " + calib_etalon[22].libelle));
    EXPECT_EQ(liste_courante->mesuree, 0);
    EXPECT_EQ(pt_mesure_courante, liste_courante->suivant) << "the next point follows by itself";
    bool pause = false;
    for (int garde = 0; garde < 50 && rt_panel_visible(calib()); ++garde) {
        if (flag_traitement == 0 && texte(calib(), P_CALIB_MESSAGE) == T(msg_1000V_msg)) {
            pause = true;
            EXPECT_EQ(sim_signal().quantity, SIM_OPEN) << "the bench's output is off";
        }
        if (suite_sans_enregistrer()) continue;
        boucles(2);
        bouton(P_CALIB_ACTION);
        boucles(1);
        bouton(P_CALIB_SUITE);
    }
    EXPECT_TRUE(pause);
    EXPECT_EQ(liste_courante->suivant->mesuree, 1);
    EXPECT_EQ(liste_courante->suivant->suivant->mesuree, 1) << "the last point was saved";
    confirmer_constat();
    EXPECT_FALSE(procedure_ouverte());
}

// Next without Save asks first; "No" keeps the point, "Yes" leaves it unsaved.
TEST_F(Verification, NextWithoutSaveAsksFirst) {
    liste({{F_VDC, 1, 4.9f, 400}, {F_VDC, 1, 1.0f, 400}});
    demarrer(cf_menu_verification);
    boucles(2);
    reponses.push_back({T(msg_desactivation_verif), 2});
    bouton(P_CALIB_SUITE);
    EXPECT_EQ(pt_mesure_courante, liste_courante);
    reponses.clear();
    reponses.push_back({T(msg_desactivation_verif), 1});
    bouton(P_CALIB_SUITE);
    EXPECT_EQ(pt_mesure_courante, liste_courante->suivant);
    EXPECT_EQ(liste_courante->mesuree, 0);
}

// A line test whose indications do not follow the stages: the point fails,
// the verdict is "to be repaired", and the statement of a verification
// shows the repair remark ticked, which the statement file then carries.
TEST_F(Verification, FailedLineTestMeansRepair) {
    liste({{F_TEST_LIGNE, 0, 0, 5000}});
    demarrer(cf_menu_verification);
    ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
    for (int garde = 0; garde < 30 && rt_panel_visible(calib()); ++garde) {
        // The line is dead at the last stage: no indication at all.
        if (TL == 2) sim_apply(SIM_OPEN, 0.0);
        if (action_suite == 1 || flag_traitement == 0) {
            bouton(P_CALIB_SUITE);
            continue;
        }
        boucles(1);
        bouton(P_CALIB_ACTION);
        bouton(P_CALIB_SUITE);
    }
    ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_CONSTAT]));
    EXPECT_EQ(liste_courante->mesuree, 1);
    EXPECT_EQ(liste_courante->mesure, 0.0f) << "a failure at the last stage counts";
    EXPECT_EQ(jugement[3], 1);
    EXPECT_EQ(jugement[0], 0);
    int autre = -1;
    GetCtrlVal(tab_fenetre[P_CONSTAT], P_CONSTAT_AUTRE, &autre);
    EXPECT_EQ(autre, 1);
    confirmer_constat();
    const std::string constat = lire(chemin("constat.dcv"));
    EXPECT_NE(constat.find("    x    " + std::string(T(msg_autre))), std::string::npos);
    EXPECT_NE(constat.find(std::string(T(msg_calib_pb1)) + "." + T(msg_calib_pb2)), std::string::npos);
    EXPECT_NE(lire(chemin("mesures.drv")).find(T(msg_testline_pb)), std::string::npos);
}

// Again on a verification point: the value panel with the limits of the
// procedure (table A alone, table B in the combined one).
TEST_F(Verification, AgainOpensTheValuePanelWithTheProcedureLimits) {
    for (void (*menu)(int, int, void*, int) : {cf_menu_verification, cf_menu_verifajust}) {
        liste({{F_VDC_PKM, 1, -4.9f, 400}});
        demarrer(menu);
        ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
        boucles(1);
        bouton(P_CALIB_ACTION);
        bouton(P_CALIB_REPRISE);
        ASSERT_EQ(modif_present, 1);
        EXPECT_EQ(MIN, MODE == 1 ? -4.99f : -5.0f);
        EXPECT_EQ(MAX, MODE == 1 ? 0.0f : 5.0f);
        SetCtrlVal(tab_fenetre[P_MODIF], P_MODIF_VALEUR, -4.5);
        cliquer(tab_fenetre[P_MODIF], P_MODIF_OK);
        EXPECT_EQ(liste_courante->valeur, -4.5f);
        EXPECT_EQ(modif_present, 0);
        reponses.push_back({T(MODE == 1 ? msg_verif_abandon : msg_verif1_abandon), 1});
        bouton(P_CALIB_ABANDON);
        EXPECT_FALSE(procedure_ouverte());
        reponses.clear();
    }
}

// The other ways out of the first verification of the combined procedure:
// a repair verdict chosen on the statement refuses the adjustment with its
// single-button box, and No to the adjustment question ends it; either way
// the link is closed and the meter keeps its words.
TEST_F(Verification, CombinedProcedureRefusedOrDeclinedAfterTheStatement) {
    const struct {
        const char* nom;
        bool reparer;             // the technician ticks "must be repaired"
        message_groupe message;   // the box that ends the procedure
        const char* issue;        // outcome in the run record
    } cas[] = {
        {"repair", true, msg_verif1_msg3, "adjustment refused: repair needed"},
        {"declined", false, msg_verif1_msg1, "adjustment declined"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        liste({{F_VDC, 1, 4.9f, 400}, {F_VDC, 0, 490, 400}});
        popups.clear();
        reponses = {{T(msg_verif1_msg1), 2}};  // No
        std::vector<std::string> mots;
        for (int i = 0; i < 64; ++i) mots.push_back(sim_eeprom_text(i));
        demarrer(cf_menu_verifajust);
        verifier_phase();
        ASSERT_TRUE(rt_panel_visible(tab_fenetre[P_CONSTAT]));
        ASSERT_GT(std::count(tab_verif_calib, tab_verif_calib + NB_POINTS_AJUSTAGE, 1), 0)
            << "points to adjust, so that only the rule ends it";
        if (c.reparer) {
            SetCtrlVal(tab_fenetre[P_CONSTAT], P_CONSTAT_REPARE, 1);
            cliquer(tab_fenetre[P_CONSTAT], P_CONSTAT_REPARE);
        }
        confirmer_constat();
        const PopupRequest* fin = nullptr;
        for (const PopupRequest& r : popups)
            if (r.text.find(T(c.message)) != std::string::npos) fin = &r;
        ASSERT_NE(fin, nullptr);
        if (c.reparer) {
            EXPECT_EQ(fin->buttons[0], T(msg_calib_oui));
            EXPECT_EQ(fin->buttons[1], "") << "one button";
            EXPECT_FALSE(vu_texte(T(msg_verif1_msg1))) << "no adjustment question";
        }
        EXPECT_FALSE(procedure_ouverte());
        EXPECT_EQ(torv2_port, 0);
        EXPECT_EQ(SOUS_MODE, 3) << "no adjustment phase";
        for (int i = 0; i < 64; ++i) EXPECT_EQ(sim_eeprom_text(i), mots[i]) << i;
        EXPECT_EQ(json(releve_fichier)["outcome"].toString().toStdString(), c.issue);
    }
}

// The adjustment phase of the combined procedure left with nothing adjusted:
// the selection of before the phase is back and no second verification runs.
TEST_F(Verification, CombinedAdjustmentWithNothingAdjustedEndsWithoutASecondVerification) {
    liste({{F_VDC, 1, 4.9f, 400}});
    std::vector<int> avant;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) avant.push_back(calib_etalon[i].actif);
    reponses = {{T(msg_desactivation), 1}};  // leave each point unadjusted
    demarrer(cf_menu_verifajust);
    verifier_phase();
    confirmer_constat();
    ASSERT_TRUE(MODE == 2 && SOUS_MODE == 0) << "the adjustment phase starts";
    for (int garde = 0; garde < 100 && procedure_ouverte() && calib_phase_ajustage(); ++garde)
        bouton(P_CALIB_SUITE);
    EXPECT_TRUE(vu(msg_aucune_calib_2));
    EXPECT_FALSE(procedure_ouverte());
    EXPECT_EQ(torv2_port, 0);
    EXPECT_NE(SOUS_MODE, 4);
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) EXPECT_EQ(calib_etalon[i].actif, avant[i]) << i;
}

// A point found impossible to adjust in the combined procedure: the second
// verification starts from the repair verdict, so its statement says "must
// be repaired" (and not "must be adjusted") whatever the readings.
TEST_F(Verification, RepairFoundInTheAdjustmentPhaseCarriesIntoTheSecondStatement) {
    liste({{F_VDC, 1, 4.9f, 400}});
    sim_set_range_error(SIM_R_5V, 0.85, 0.0);  // 4.9 V reads 4.165, outside the adjustment window
    demarrer(cf_menu_verifajust);
    verifier_phase();
    confirmer_constat();
    ASSERT_TRUE(MODE == 2 && SOUS_MODE == 0) << "the adjustment phase starts";
    ajuster_phase();
    EXPECT_TRUE(vu(msg_desactivation_pb));
    ASSERT_EQ(SOUS_MODE, 4) << "the second verification";
    verifier_phase();
    const int p = tab_fenetre[P_CONSTAT];
    ASSERT_TRUE(rt_panel_visible(p));
    EXPECT_EQ(texte(p, P_CONSTAT_ENTETE), T(msg_constat_satisfait_pas));
    int coche = -1;
    GetCtrlVal(p, P_CONSTAT_REPARE, &coche);
    EXPECT_EQ(coche, 1);
    GetCtrlVal(p, P_CONSTAT_RECALIBRE, &coche);
    EXPECT_EQ(coche, 0);
    EXPECT_EQ(jugement[0], 0);
    EXPECT_EQ(jugement[3], 1);
    confirmer_constat();
    EXPECT_FALSE(procedure_ouverte());
}

// A meter left reading uncorrected values by anything before (a cancelled
// adjustment of another program, a power cut) is switched back before the
// first point is read.
TEST_F(Verification, StartsWithTheMeterReadingCorrectedValues) {
    SimFlags f = sim_state().flags;
    f.type = true;
    sim_set_flags(f);
    liste({{F_VDC, 0, 490.0f, 0}});
    demarrer(cf_menu_verification);
    ASSERT_TRUE(rt_panel_visible(calib()));
    EXPECT_FALSE(sim_state().flags.type);
}

// Next on a saved point: nothing of it stays on view, and Save waits for
// the new point's own first reading.
TEST_F(Verification, ANewPointShowsNoReadingUntilItsOwn) {
    liste({{F_VDC, 1, 4.9f, 0}, {F_VDC, 1, 1.0f, 0}});
    demarrer(cf_menu_verification);
    boucles(3);
    const std::string premier = texte(calib(), P_CALIB_MESURE_AVANT);
    ASSERT_NE(premier, " ");
    bouton(P_CALIB_ACTION);
    boucles(2);
    bouton(P_CALIB_SUITE);
    ASSERT_EQ(pt_mesure_courante, liste_courante->suivant);
    EXPECT_EQ(texte(calib(), P_CALIB_MESURE_AVANT), " ");
    EXPECT_EQ(couleur_lecture(), VAL_BLACK);
    EXPECT_EQ(grise(P_CALIB_ACTION), 1) << "Save before the point was read";
    boucles(1);
    EXPECT_EQ(grise(P_CALIB_ACTION), 0);
    const std::string second = texte(calib(), P_CALIB_MESURE_AVANT);
    EXPECT_NE(second, " ");
    EXPECT_NE(second, premier) << "4.9 V and 1 V read alike";
}

// Without a printer the statement goes to a PDF, offered in the reports'
// folder under the name of its run (serial, date, kind), or of the file the
// technician chose: never the temporary file's name, never the previous
// meter's.
TEST_F(Verification, AStatementPrintedWithoutAPrinterIsOfferedUnderItsOwnName) {
    rt_set_print_hook([](const std::string&, const std::string&) { return RT_PAS_D_IMPRIMANTE; });
    flag_rapport_verif = 0;
    calib_flag_pv = 0;
    flag_constat_verif = 1;
    auto pdf_propose = [this]() -> const PopupRequest* {
        for (auto it = popups.rbegin(); it != popups.rend(); ++it)
            if (it->kind == PopupRequest::FileSelect && it->fileTypes == "*.pdf") return &*it;
        return nullptr;
    };
    std::vector<std::string> noms;
    for (const char* serie : {"SN-1", "SN-2"}) {
        CopyString(calib_num_multimetre, serie);
        popups.clear();
        fichiers["*.dcv"] = "";  // the statement only printed
        liste({{F_VDC, 1, 4.9f, 0}});
        demarrer(cf_menu_verification);
        verifier_phase();
        confirmer_constat();
        const PopupRequest* r = pdf_propose();
        ASSERT_NE(r, nullptr) << serie;
        EXPECT_EQ(r->directory, repertoire());
        EXPECT_EQ(r->fileSpec.rfind(std::string(serie) + "_", 0), 0u) << r->fileSpec;
        EXPECT_NE(r->fileSpec.find("_verification-statement.pdf"), std::string::npos) << r->fileSpec;
        noms.push_back(r->fileSpec);
    }
    EXPECT_NE(noms[0], noms[1]);

    popups.clear();
    fichiers["*.dcv"] = "constat-juillet.dcv";
    liste({{F_VDC, 1, 4.9f, 0}});
    demarrer(cf_menu_verification);
    verifier_phase();
    confirmer_constat();
    const PopupRequest* r = pdf_propose();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->fileSpec, "constat-juillet_verification-statement.pdf");
}

// The panel says where the procedure stands: the phase, the point out of
// how many, and once a point is behind the time left at that pace.
// The time left comes from the points' own durations, kind by kind: a slow
// point of one kind does not make the points of another kind look slow.
TEST_F(Verification, ThePanelSaysThePhaseThePointTheRunAndTheTimeLeft) {
    liste({{F_OHM, 2, 49.0f, 0}, {F_VDC, 1, 4.9f, 0}, {F_VDC, 1, 1.0f, 0}, {F_VDC, 1, 2.0f, 0}});
    demarrer(cf_menu_verifajust);
    ASSERT_TRUE(rt_panel_visible(calib()));
    // The run: two verifications of the list and the adjustment points the selection holds.
    const int run = 4 + infos_nb_calibration() + 4;
    EXPECT_EQ(texte(calib(), P_CALIB_DEROULEMENT),
              "First verification\nPoint 1 of 4 \x95 Run: point 1 of " + std::to_string(run));
    auto point = [&](double attente) {
        boucles(3);
        rt_advance_clock(attente);
        bouton(P_CALIB_ACTION);
        boucles(2);
        bouton(P_CALIB_SUITE);
    };
    // Nothing is known before a point is behind.
    const double depart = Timer();
    point(600.0);  // the ohm point, ten minutes
    const double ohm = Timer() - depart;
    std::string t = texte(calib(), P_CALIB_DEROULEMENT);
    EXPECT_EQ(t.rfind("First verification\nPoint 2 of 4 \x95 Run: point 2 of " + std::to_string(run) + "\n", 0), 0u) << t;
    // The three volts points, of a kind not timed yet, at the run's pace.
    EXPECT_EQ(t.substr(t.rfind('\n') + 1), "About " + std::to_string(static_cast<int>(3 * ohm / 60.0 + 0.5)) + " min left")
        << t;
    const double debut = Timer();
    point(0.0);
    const double volts = Timer() - debut;
    ASSERT_LT(2 * volts, 60.0);
    t = texte(calib(), P_CALIB_DEROULEMENT);
    // Two volts points left, at the pace of the volts point: the slow ohm point does not count.
    EXPECT_EQ(t.substr(t.rfind('\n') + 1), "Less than a minute left") << t;
}

namespace {

double valeur_jauge() {
    double v = 0;
    GetCtrlVal(tab_fenetre[P_CALIB], P_CALIB_JAUGE, &v);
    return v;
}
int visible(int control) {
    int v = -1;
    GetCtrlAttribute(tab_fenetre[P_CALIB], control, ATTR_VISIBLE, &v);
    return v;
}
double borne_jauge(int attribut) {
    double v = 0;
    GetCtrlAttribute(tab_fenetre[P_CALIB], P_CALIB_JAUGE, attribut, &v);
    return v;
}

}  // namespace

// Nothing of the point before stays on view: while the switch is turned to
// the next point the readings are blank and the gauge and the value to apply
// empty; then the gauge holds this point's own limits; after the line test,
// the measurement part comes back blank.
TEST_F(Verification, OnlyWhatBelongsToThePointInFrontIsOnView) {
    calibrateur sans_main = calibrateur_simule;
    sans_main.commutateur = nullptr;
    calib_calibrateur_installer(&sans_main);
    liste({{F_FREQ, 0, 100.0f, 400}, {F_VDC, 1, 4.9f, 400}, {F_TEST_LIGNE, 0, 0.0f, 5000}});
    sim_set_switch(calib_commut_code_modele(t_correspond_c_v[F_FREQ][0], torv2_point));
    demarrer(cf_menu_verification);
    boucles(3);
    bouton(P_CALIB_ACTION);
    boucles(1);
    ASSERT_EQ(texte(calib(), P_CALIB_MESURE_APRES), std::string(torv2_smeasure));
    bouton(P_CALIB_SUITE);
    // The VDC point waits for the switch.
    ASSERT_EQ(texte(calib(), P_CALIB_MESSAGE).rfind(T(msg_calib_commut_not_ok), 0), 0u) << texte(calib(), P_CALIB_MESSAGE);
    EXPECT_EQ(texte(calib(), P_CALIB_MESURE_AVANT), " ");
    EXPECT_EQ(texte(calib(), P_CALIB_MESURE_APRES), " ");
    EXPECT_TRUE(std::isnan(valeur_jauge())) << "the gauge is empty";
    EXPECT_EQ(texte(calib(), P_CALIB_VALEUR_INJECTEE), "") << "no value of another point";
    sim_set_switch(calib_commut_code_modele(calib_indice, torv2_point));
    boucles(3);
    const pt_mesure* vdc = liste_courante->suivant;
    EXPECT_FLOAT_EQ(static_cast<float>(borne_jauge(ATTR_MIN_VALUE)), vdc->limite_min);
    EXPECT_FLOAT_EQ(static_cast<float>(borne_jauge(ATTR_MAX_VALUE)), vdc->limite_max);
    EXPECT_EQ(texte(calib(), P_CALIB_VALEUR_INJECTEE), "4.9000");
    bouton(P_CALIB_ACTION);
    boucles(1);
    bouton(P_CALIB_SUITE);
    // The line test, through its three stages, to the end.
    sim_set_switch(calib_commut_code_modele(LIGNE_TEST_LIGNE, torv2_point));
    for (int k = 0; k < 40 && action_suite != 1; ++k) {
        if (rt_installed_idle_callback() != ProcessLoopAvant) {
            boucles(1);
            if (grise(P_CALIB_SUITE) == 0 && rt_installed_idle_callback() == nullptr) bouton(P_CALIB_SUITE);
            continue;
        }
        boucles(2);
        bouton(P_CALIB_ACTION);
        boucles(1);
        bouton(P_CALIB_SUITE);
    }
    ASSERT_EQ(action_suite, 1) << texte(calib(), P_CALIB_MESSAGE);
    EXPECT_EQ(visible(P_CALIB_MESURE_AVANT), 1);
    EXPECT_EQ(texte(calib(), P_CALIB_MESURE_AVANT), " ") << "not the reading of a point before the line test";
    EXPECT_TRUE(std::isnan(valeur_jauge()));
    bouton(P_CALIB_SUITE);
    confirmer_constat();
    calib_calibrateur_installer(&calibrateur_simule);
}

// The reports' folder follows the reports: the statement printed through the
// temporary file does not send the next dialog to the program's folder, and
// each dialog offers the run's name of its kind.
TEST_F(Verification, EachReportIsOfferedInTheReportsFolderUnderTheRunsName) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(chemin("rapports"))));
    fichiers = {{"*.drv", "rapports/mesures.drv"}, {"*.dra", "rapports/ajustage.dra"}, {"*.dcv", ""}};
    liste({{F_VDC, 1, 4.9f, 0}});
    sim_set_range_error(SIM_R_5V, 1.003, 0.0);  // outside its band: an adjustment follows
    demarrer(cf_menu_verifajust);
    verifier_phase();
    confirmer_constat();
    ajuster_phase();
    std::vector<const PopupRequest*> dialogues;
    for (const PopupRequest& r : popups)
        if (r.kind == PopupRequest::FileSelect && r.fileTypes != "*.pdf") dialogues.push_back(&r);
    ASSERT_GE(dialogues.size(), 3u) << "measurement report, statement, adjustment report";
    EXPECT_EQ(dialogues[0]->suggestion, chemin("SN-4711_2025-07-14_093000_measurement-report.drv"));
    EXPECT_EQ(dialogues[1]->suggestion, chemin("rapports/SN-4711_2025-07-14_093000_verification-statement.dcv"));
    EXPECT_EQ(dialogues[2]->fileSpec, "*.dra");
    EXPECT_EQ(dialogues[2]->directory, chemin("rapports")) << "the folder of the reports, not the program's";
    EXPECT_EQ(dialogues[2]->suggestion, chemin("rapports/SN-4711_2025-07-14_093000_adjustment-report.dra"));
    verifier_phase();
    confirmer_constat();
    EXPECT_FALSE(procedure_ouverte());
}
