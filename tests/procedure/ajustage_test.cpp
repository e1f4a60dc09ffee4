// Whole adjustments, clicked through as a technician does, on the simulated
// bench.
#include "banc.h"
#include "common/lecture_seule.h"

namespace {

int menu_grise(int item) {
    int d = -1;
    GetMenuBarAttribute(GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]), item, ATTR_DIMMED, &d);
    return d;
}

}  // namespace

using Ajustage = Banc;

// Every row of the table, on a meter with range errors: each corrected
// reading ends inside its limits, the date goes into words 61 and 62, the
// report is written and printed page by page, and the program is idle again.
TEST_F(Ajustage, FullRunAdjustsEveryPointIntoItsLimits) {
    sim_set_range_error(SIM_R_10A, 1.005, 0.004);
    sim_set_range_error(SIM_R_50MOHM, 1.012, 0.0);
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
    demarrer(cf_menu_ajustage);
    ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
    EXPECT_EQ(nb_calibration, 27);
    ajuster_phase();

    EXPECT_FALSE(procedure_ouverte());
    EXPECT_STREQ(calib_texte_erreur_fatale, "");
    EXPECT_EQ(repare, 0);
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        if (i == LIGNE_RMS) continue;
        const point_etalon& p = calib_etalon[i];
        SCOPED_TRACE("row " + std::to_string(i) + " " + p.libelle);
        EXPECT_EQ(p.ajuste, 1);
        EXPECT_GE(p.mesure_apres, p.limite_min) << "before " << avant[i] << " after " << apres_texte[i];
        EXPECT_LE(p.mesure_apres, p.limite_max) << "before " << avant[i] << " after " << apres_texte[i];
    }
    EXPECT_EQ(sim_eeprom_text(61), "0014");
    EXPECT_EQ(sim_eeprom_text(62), "0725");
    EXPECT_EQ(torv2_port, 0);
    EXPECT_EQ(menu_grise(MENU_EXECUTER), 0);
    const std::string rapport = lire(chemin("ajustage.dra"));
    ASSERT_FALSE(rapport.empty());
    EXPECT_EQ(rapport.substr(0, 29 + 17), std::string(29, ' ') + "ADJUSTMENT REPORT");
    EXPECT_EQ(rapport.find("not adjusted"), std::string::npos);
    ASSERT_EQ(impressions.size(), 2u) << "one job per page";
    for (const std::string& page : impressions) EXPECT_EQ(page.find('\f'), std::string::npos);

    // The run record beside the report.
    EXPECT_STREQ(releve_fichier, chemin("SN-4711_2025-07-14_093000.json").c_str());
    const QJsonObject r = json(releve_fichier);
    EXPECT_EQ(r["procedure"].toString(), "adjustment");
    EXPECT_EQ(r["outcome"].toString(), "completed");
    EXPECT_EQ(r["meter"].toObject()["serial_number"].toString(), "SN-4711");
    EXPECT_EQ(r["eeprom_before"].toObject().size(), 44);
    const QJsonArray lignes = r["adjustment"].toObject()["rows"].toArray();
    ASSERT_EQ(lignes.size(), 27);
    for (const QJsonValue& v : lignes) {
        const QJsonObject l = v.toObject();
        EXPECT_EQ(l["result"].toString(), "adjusted") << l["row"].toInt();
        if (l["row"].toInt() == LIGNE_RMS) {
            EXPECT_TRUE(l["limits"].isNull());
            continue;
        }
        const QJsonArray lim = l["limits"].toArray();
        EXPECT_GE(l["reading_after"].toDouble(), lim[0].toDouble()) << l["row"].toInt();
        EXPECT_LE(l["reading_after"].toDouble(), lim[1].toDouble()) << l["row"].toInt();
    }
    // Row 0's offset word, as the meter has it now.
    const QJsonArray mots0 = lignes[0].toObject()["words_written"].toArray();
    ASSERT_FALSE(mots0.isEmpty());
    EXPECT_EQ(mots0.last().toObject()["address"].toInt(), 0);
    EXPECT_EQ(mots0.last().toObject()["word"].toString().toStdString(), sim_eeprom_text(0));
}

// Rows switched off: the count, the pauses after the last active row of
// each group, and row 8 left out on a meter of version 1.
TEST_F(Ajustage, SwitchedOffRowsMoveThePausesAndTheCount) {
    sim_set_version(1);
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 0;
    for (int i : {3, 4, 5, 22, 23}) calib_etalon[i].actif = 1;
    demarrer(cf_menu_ajustage);
    ASSERT_TRUE(rt_panel_visible(calib()));
    EXPECT_EQ(nb_calibration, 5) << "rows 8 and 9 off: the five points that run";
    std::vector<int> pauses;
    for (int garde = 0; garde < 100 && procedure_ouverte(); ++garde) {
        if (suite_action == 1) {
            bouton(P_CALIB_SUITE);
            continue;
        }
        if (flag_traitement == 0) {
            if (texte(calib(), P_CALIB_MESSAGE) == T(msg_1000V_msg)) pauses.push_back(1000);
            if (texte(calib(), P_CALIB_MESSAGE) == T(msg_10A_msg)) pauses.push_back(10);
            bouton(P_CALIB_SUITE);
            continue;
        }
        boucles(2);
        bouton(P_CALIB_ACTION);
        boucles(1);
        bouton(P_CALIB_SUITE);
    }
    // The voltage pause after row 5 (6 and 7 off, 9 off); the current pause after row 23.
    EXPECT_EQ(pauses, (std::vector<int>{1000, 10}));
    for (int i : {3, 4, 5, 22, 23}) EXPECT_EQ(calib_etalon[i].ajuste, 1) << i;
    EXPECT_FALSE(procedure_ouverte());
    const std::string rapport = lire(chemin("ajustage.dra"));
    EXPECT_NE(rapport.find("not adjusted"), std::string::npos) << "the rows switched off";
}

// A reading outside its window: the warning, nothing written for the
// point, the repair verdict, the problem row in the report's diagnostic.
TEST_F(Ajustage, ImpossiblePointIsDroppedAndTheMeterMarkedForRepair) {
    sim_set_version(1);
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 0;
    for (int i : {3, 4, 5}) calib_etalon[i].actif = 1;
    sim_set_range_error(SIM_R_5V, 0.85, 0.0);  // 4.9 V reads 4.165, below the window
    demarrer(cf_menu_ajustage);
    ASSERT_TRUE(rt_panel_visible(calib()));
    std::vector<std::string> ecrits;
    for (int garde = 0; garde < 100 && procedure_ouverte(); ++garde) {
        if (suite_action == 1 || flag_traitement == 0) {
            bouton(P_CALIB_SUITE);
            continue;
        }
        const int ligne = calib_indice;
        boucles(2);
        sim_clear_log();
        bouton(P_CALIB_ACTION);
        if (ligne == 4)
            for (const std::string& c : sim_log_commands())
                if (c.rfind("00", 0) == 0) ecrits.push_back(c);
        boucles(1);
        bouton(P_CALIB_SUITE);
    }
    EXPECT_TRUE(vu(msg_desactivation_pb));
    EXPECT_TRUE(ecrits.empty()) << "nothing written for the impossible point";
    EXPECT_EQ(repare, 1);
    ASSERT_NE(calib_pb, nullptr);
    EXPECT_EQ(calib_pb->row, 4);
    EXPECT_EQ(calib_pb->next, nullptr);
    EXPECT_EQ(calib_etalon[5].ajuste, 1) << "the next point still runs";
    std::string avertissement = std::string(T(msg_calib_pb1)) + ".\n" + T(msg_calib_pb2) + "\n" + T(msg_calib_pb4);
    EXPECT_TRUE(vu_texte(avertissement));
    const std::string rapport = lire(chemin("ajustage.dra"));
    EXPECT_NE(rapport.find("DIAGNOSTIC"), std::string::npos);
    EXPECT_NE(rapport.find(std::string(15, ' ') + calib_etalon[4].libelle + "\n"), std::string::npos);
    for (const QJsonValue& v : json(releve_fichier)["adjustment"].toObject()["rows"].toArray()) {
        const QJsonObject l = v.toObject();
        if (l["row"].toInt() == 4) {
            EXPECT_EQ(l["result"].toString(), "impossible");
            EXPECT_TRUE(l["words_written"].toArray().isEmpty());
        }
        if (l["row"].toInt() == 5) {
            EXPECT_EQ(l["result"].toString(), "adjusted");
        }
    }
}

// Cancel restores the 44 saved words in order, the selection, and closes the link.
TEST_F(Ajustage, CancelWritesTheSavedWordsBackInOrder) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
    std::vector<std::string> avant_mots;
    for (int i = 0; i < 44; ++i) avant_mots.push_back(sim_eeprom_text(i));
    demarrer(cf_menu_ajustage);
    ajuster_phase_jusqua(4);
    ASSERT_NE(sim_eeprom_text(0), avant_mots[0]) << "row 0 wrote its offset";
    calib_etalon[7].actif = 0;  // the selection of before the phase comes back
    sim_clear_log();
    reponses.push_back({T(msg_calib_abandon), 1});
    bouton(P_CALIB_ABANDON);
    std::vector<int> adresses;
    for (const std::string& c : sim_log_commands())
        if (c.size() == 8 && c.rfind("00", 0) == 0) adresses.push_back((c[2] - '0') * 16 + (c[3] - '0'));
    std::vector<int> attendu(44);
    for (int i = 0; i < 44; ++i) attendu[i] = i;
    EXPECT_EQ(adresses, attendu);
    for (int i = 0; i < 44; ++i) EXPECT_EQ(sim_eeprom_text(i), avant_mots[i]) << "word " << i;
    EXPECT_EQ(calib_etalon[7].actif, 1);
    EXPECT_EQ(torv2_port, 0);
    EXPECT_FALSE(procedure_ouverte());
    EXPECT_EQ(menu_grise(MENU_EXECUTER), 0);
}

// Again on a point with a value: the point value panel, its limits, the
// new standard used at once.
TEST_F(Ajustage, AgainChangesTheStandardOfThePoint) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 0;
    for (int i : {3, 4}) calib_etalon[i].actif = 1;
    calib_flag_modif_etalon = 0;
    demarrer(cf_menu_ajustage);
    ajuster_phase_jusqua(4);
    ASSERT_EQ(calib_indice, 4);
    bouton(P_CALIB_REPRISE);
    ASSERT_EQ(modif_present, 1);
    EXPECT_TRUE(rt_panel_visible(tab_fenetre[P_MODIF]));
    EXPECT_EQ(grise(P_CALIB_SUITE), 1);
    SetCtrlVal(tab_fenetre[P_MODIF], P_MODIF_VALEUR, 4.5);
    cliquer(tab_fenetre[P_MODIF], P_MODIF_OK);
    EXPECT_EQ(modif_present, 0);
    EXPECT_EQ(calib_etalon[4].etalon, 4.5f);
    EXPECT_EQ(calib_flag_modif_etalon, 1);
    EXPECT_NE(texte(calib(), P_CALIB_MESSAGE).find("4.5"), std::string::npos);
    EXPECT_EQ(calib_etalon[4].ajuste, 0);
    calib_etalon[4].etalon = calib_etalon[4].etalon_sauve;
}

// The cable pulled in the middle of a point: the procedure ends, the panel
// goes, the menus come back, the link is closed and the operator is told
// which exchange failed. Nothing waits for ever.
TEST_F(Ajustage, PulledCableEndsTheProcedureCleanly) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
    // The technician gives up on the link popup.
    reponses.push_back({"Probl\xE8me de liaison", 2});
    reponses.push_back({T(msg_erreur_liaison), 2});
    demarrer(cf_menu_ajustage);
    ajuster_phase_jusqua(3);
    sim_set_cable(false);
    boucles(1);
    EXPECT_FALSE(procedure_ouverte());
    EXPECT_EQ(rt_installed_idle_callback(), nullptr);
    EXPECT_EQ(torv2_port, 0);
    EXPECT_EQ(menu_grise(MENU_EXECUTER), 0);
    EXPECT_EQ(std::string(calib_texte_erreur_fatale).rfind("torv2_data (3) : ", 0), 0u) << calib_texte_erreur_fatale;
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back().title, T(msg_err_fatal_titre));
}

// Models 0 and 8 lack the 500 uA range: the notice, rows 21 and 22 left
// out, the selection back at the end.
TEST_F(Ajustage, MeterWithoutThe500uARangeLeavesItsRowsOut) {
    sim_set_model(8);
    sim_set_version(1);
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 0;
    for (int i : {21, 22, 23}) calib_etalon[i].actif = 1;
    demarrer(cf_menu_ajustage);
    ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
    EXPECT_TRUE(vu_texte(std::string(T(msg_dispo1)) + " " + calib_etalon[22].libelle + " " + T(msg_dispo2)));
    EXPECT_EQ(calib_indice, 23);
    ajuster_phase();
    EXPECT_STREQ(calib_texte_erreur_fatale, "");
    EXPECT_EQ(calib_etalon[23].ajuste, 1);
    EXPECT_EQ(calib_etalon[21].ajuste, 0);
    EXPECT_EQ(calib_etalon[21].actif, 1);
    EXPECT_EQ(calib_etalon[22].actif, 1);
}

// Before the first word is written, the 44 words are on disk, in the meter
// tool's backup format, under the serial number and the date.
TEST_F(Ajustage, SavedWordsAreOnDiskBeforeAnythingIsWritten) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = i == 3 || i == 4;
    std::vector<std::string> mots;
    for (int i = 0; i < 44; ++i) mots.push_back(sim_eeprom_text(i));
    demarrer(cf_menu_ajustage);
    ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
    const std::string nom = chemin("SN-4711_2025-07-14_093000.eeprom");
    EXPECT_STREQ(calib_fichier_sauvegarde, nom.c_str());
    const torv2_sauvegarde s = torv2_sauvegarde_lit(lire(nom));
    ASSERT_EQ(s.erreur, "");
    ASSERT_EQ(s.mots.size(), 44u);
    for (int i = 0; i < 44; ++i) EXPECT_EQ(s.mots.at(i), mots[i]) << "word " << i;
    EXPECT_NE(lire(nom).find("SN-4711"), std::string::npos);
}

TEST_F(Ajustage, NoCopyOnDiskMeansNothingIsWrittenToTheMeter) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
    const std::string dossier = chemin("lecture-seule");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dossier)));
    QX_LECTURE_SEULE(verrou, dossier);
    CopyString(calib_repertoire_pv, dossier.c_str());
    demarrer(cf_menu_ajustage);
    EXPECT_FALSE(procedure_ouverte());
    for (const std::string& c : sim_log_commands()) EXPECT_NE(c.rfind("00", 0), 0u) << "written: " << c;
    EXPECT_EQ(torv2_port, 0);
    ASSERT_FALSE(popups.empty());
    EXPECT_NE(popups.back().text.find("lecture-seule"), std::string::npos);
}

// A settings file copied from another machine names a folder this one has
// not: the run's files go to the program's own folder, and the report's
// dialog opens there offering the run's name.
TEST_F(Ajustage, AReportFolderThatDoesNotExistGivesWayToOneThatDoes) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = i == 3;
    CopyString(calib_repertoire_pv, chemin("no/such/folder").c_str());
    demarrer(cf_menu_ajustage);
    ASSERT_TRUE(procedure_ouverte()) << "the meter's words kept in a folder that exists";
    EXPECT_STREQ(calib_fichier_sauvegarde, chemin("SN-4711_2025-07-14_093000.eeprom").c_str());
    ajuster_phase();
    const PopupRequest* dialogue = nullptr;
    for (const PopupRequest& r : popups)
        if (r.kind == PopupRequest::FileSelect && r.fileSpec == "*.dra") dialogue = &r;
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->directory, repertoire());
    EXPECT_EQ(dialogue->suggestion, chemin("SN-4711_2025-07-14_093000_adjustment-report.dra"));
    EXPECT_EQ(dialogue->title, T(msg_popup_nom_fichier_calib));
}

// However an adjustment phase ends, the meter is left reading corrected
// values: a point shown has switched its corrections off.
TEST_F(Ajustage, EveryWayOutOfAnAdjustmentSwitchesTheCorrectionsBackOn) {
    struct Fin {
        const char* nom;
        std::function<void()> finir;
    };
    const std::vector<Fin> fins = {
        {"Cancel",
         [this] {
             reponses.push_back({T(msg_calib_abandon), 1});
             bouton(P_CALIB_ABANDON);
         }},
        {"a failed write given up on the link popup",
         [this] {
             reponses.push_back({"Probl\xE8me de liaison", 2});
             reponses.push_back({T(msg_erreur_liaison), 2});
             boucles(2);
             // The offset's write and its two repeats go unanswered, then the link is back.
             sim_set_fault(SIM_FAULT_NO_ACK, 3);
             bouton(P_CALIB_ACTION);
             EXPECT_NE(calib_texte_erreur_fatale[0], '\0');
         }},
        {"the last point left without adjustment",
         [this] {
             reponses.push_back({T(msg_desactivation), 1});
             bouton(P_CALIB_SUITE);
             while (procedure_ouverte() && calib_phase_ajustage()) bouton(P_CALIB_SUITE);
         }},
    };
    for (const Fin& f : fins) {
        SCOPED_TRACE(f.nom);
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = i == 3 || i == 4;
        reponses.clear();
        calib_texte_erreur_fatale[0] = '\0';
        demarrer(cf_menu_ajustage);
        ajuster_phase_jusqua(4);
        ASSERT_EQ(calib_indice, 4);
        ASSERT_TRUE(sim_state().flags.type) << "a point reads without corrections";
        f.finir();
        EXPECT_FALSE(procedure_ouverte());
        EXPECT_FALSE(sim_state().flags.type) << "left uncorrected";
        EXPECT_EQ(torv2_port, 0);
        sim_set_fault(SIM_FAULT_NONE);
    }
}

// The uncorrected reading in the colour its judgement gives: green inside
// the tolerance, yellow outside it where the adjustment can bring it in,
// red outside the window, where it cannot.
TEST_F(Ajustage, TheUncorrectedReadingIsColouredByWhatTheAdjustmentCanDo) {
    const struct {
        double gain;  // of the 5 V range
        int couleur;
    } kCas[] = {{1.0, VAL_GREEN}, {1.01, VAL_YELLOW}, {0.8, VAL_RED}};
    for (const auto& c : kCas) {
        SCOPED_TRACE(c.gain);
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = i == 4;
        sim_set_range_error(SIM_R_5V, c.gain, 0.0);
        demarrer(cf_menu_ajustage);
        ASSERT_EQ(calib_indice, 4);
        boucles(2);
        const point_etalon& p = calib_etalon[4];
        const double v = torv2_dmeasure;
        const bool tolere = v >= p.limite_min && v <= p.limite_max;
        const bool fenetre = v >= p.fenetre_min && v <= p.fenetre_max;
        ASSERT_EQ(tolere, c.couleur == VAL_GREEN) << v;
        ASSERT_EQ(fenetre, c.couleur != VAL_RED) << v;
        EXPECT_EQ(couleur_lecture(), c.couleur) << torv2_smeasure;
        // The gauge between this row's own limits.
        double mn = 0, mx = 0;
        GetCtrlAttribute(calib(), P_CALIB_JAUGE, ATTR_MIN_VALUE, &mn);
        GetCtrlAttribute(calib(), P_CALIB_JAUGE, ATTR_MAX_VALUE, &mx);
        EXPECT_FLOAT_EQ(static_cast<float>(mn), p.limite_min);
        EXPECT_FLOAT_EQ(static_cast<float>(mx), p.limite_max);
        reponses = {{T(msg_calib_abandon), 1}};
        bouton(P_CALIB_ABANDON);
        reponses.clear();
        ASSERT_FALSE(procedure_ouverte());
    }
}
