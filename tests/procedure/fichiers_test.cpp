// The files of a run on the simulated bench: the copy of the meter's words
// on a disk that is really full, the words of an impossible point put back,
// one stem for a run's files that never takes another run's, the run files
// kept where the technician works after a report was only printed, and what
// the technician is told when the link fails in an adjustment.
#include "banc.h"

#include "common/disque_plein.h"
#include "reports/rapport_texte.h"

namespace {

bool ecrit_dans_le_multimetre(const std::vector<std::string>& commandes) {
    for (const std::string& c : commandes)
        if (c.size() == 8 && c.rfind("00", 0) == 0) return true;
    return false;
}

}  // namespace

using Fichiers = Banc;

// The file system of the reports is full: the copy cannot be written (a
// flush that fails, not an open), so the adjustment does not start and the
// meter receives no word.
TEST_F(Fichiers, NoVerifiedCopyOnAFullDiskMeansNoWordWritten) {
    QX_DISQUE_PLEIN(disque, 64);
    CopyString(calib_repertoire_pv, disque.chemin().c_str());
    ASSERT_TRUE(disque.remplir(0));
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
    sim_clear_log();
    demarrer(cf_menu_ajustage);
    EXPECT_FALSE(procedure_ouverte());
    EXPECT_FALSE(ecrit_dans_le_multimetre(sim_log_commands()));
    EXPECT_EQ(torv2_port, 0);
    const std::string debut(T(msg_sauvegarde_eeprom_echec), 0, 20);
    EXPECT_TRUE(vu_texte(debut));
    EXPECT_TRUE(disque.fichiers().isEmpty()) << disque.fichiers().join(", ").toStdString();
    EXPECT_STREQ(calib_fichier_sauvegarde, "");
}

// Row 0 (500 mV zero) writes words 33 and 5 as "0000" when it is prepared;
// found impossible, it writes no coefficient and puts those two back, so
// that the range is not left uncorrected. The record says so.
TEST_F(Fichiers, ImpossiblePointPutsBackTheWordsItsPreparationWrote) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 0;
    for (int i : {0, 3}) calib_etalon[i].actif = 1;
    ASSERT_TRUE(sim_set_eeprom_text(33, "0123"));
    ASSERT_TRUE(sim_set_eeprom_text(5, "8042"));
    const std::string mot0 = sim_eeprom_text(0);
    sim_set_range_error(SIM_R_500MV, 1.0, 3.0);  // the zero reads 3 mV, outside its window
    demarrer(cf_menu_ajustage);
    ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
    ASSERT_EQ(calib_indice, 0);
    boucles(2);
    EXPECT_EQ(sim_eeprom_text(33), "0000") << "the preparation neutralised it";
    bouton(P_CALIB_ACTION);
    EXPECT_TRUE(vu(msg_desactivation_pb));
    EXPECT_EQ(sim_eeprom_text(33), "0123");
    EXPECT_EQ(sim_eeprom_text(5), "8042");
    EXPECT_EQ(sim_eeprom_text(0), mot0) << "no coefficient for the impossible point";
    ajuster_phase();
    EXPECT_FALSE(procedure_ouverte());
    bool vue = false;
    for (const QJsonValue& v : json(releve_fichier)["adjustment"].toObject()["rows"].toArray()) {
        const QJsonObject l = v.toObject();
        if (l["row"].toInt() != 0) continue;
        vue = true;
        EXPECT_EQ(l["result"].toString(), "impossible");
        const QJsonArray remis = l["words_put_back"].toArray();
        ASSERT_EQ(remis.size(), 2);
        EXPECT_EQ(remis[0].toInt(), 33);
        EXPECT_EQ(remis[1].toInt(), 5);
    }
    EXPECT_TRUE(vue) << "row 0 in the record";
}

// The fixed clock gives every run the same second. Another run's record
// with that name is there: this run's copy and record take the next number
// together, and the other file is left as it was.
TEST_F(Fichiers, RunFilesShareOneStemAndNeverReplaceAnother) {
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = i == 3 || i == 4;
    const std::string autre = chemin("SN-4711_2025-07-14_093000.json");
    ASSERT_EQ(rt_ecrire_fichier(autre, "{\"another\": \"run\"}\n"), 0);
    hors_schema << "SN-4711_2025-07-14_093000.json";
    demarrer(cf_menu_ajustage);
    ASSERT_TRUE(rt_panel_visible(calib())) << calib_texte_erreur_fatale;
    ajuster_phase();
    EXPECT_EQ(lire(autre), "{\"another\": \"run\"}\n");
    EXPECT_STREQ(calib_fichier_sauvegarde, chemin("SN-4711_2025-07-14_093000-2.eeprom").c_str());
    EXPECT_STREQ(releve_fichier, chemin("SN-4711_2025-07-14_093000-2.json").c_str());

    // A second run in the same second: a third stem, the first two kept.
    const std::string copie2 = lire(chemin("SN-4711_2025-07-14_093000-2.eeprom"));
    demarrer(cf_menu_ajustage);
    ajuster_phase();
    EXPECT_STREQ(calib_fichier_sauvegarde, chemin("SN-4711_2025-07-14_093000-3.eeprom").c_str());
    EXPECT_STREQ(releve_fichier, chemin("SN-4711_2025-07-14_093000-3.json").c_str());
    EXPECT_EQ(lire(chemin("SN-4711_2025-07-14_093000-2.eeprom")), copie2);
    EXPECT_NE(json(chemin("SN-4711_2025-07-14_093000-2.json"))["run_id"].toString(),
              json(chemin("SN-4711_2025-07-14_093000-3.json"))["run_id"].toString())
        << "two runs, two identities";
}

// A report printed without a file goes through the print temporary file in
// the program's directory, which becomes the reports' default folder; the
// next run's copy and record still go to the folder the technician chose.
TEST_F(Fichiers, PrintingAReportDoesNotMoveTheRunFiles) {
    const std::string rapports = chemin("reports");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(rapports)));
    CopyString(calib_repertoire_pv, rapports.c_str());
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = i == 3 || i == 4;
    fichiers["*.dra"] = "";  // no file: printed only (the print option is on)
    demarrer(cf_menu_ajustage);
    ajuster_phase();
    ASSERT_FALSE(impressions.empty());
    EXPECT_STREQ(calib_repertoire_pv, repertoire().c_str()) << "the dialog's folder moves, as it always has";
    EXPECT_EQ(rapport_dossier_releves(), rapports);

    demarrer(cf_menu_ajustage);
    ajuster_phase();
    EXPECT_EQ(std::string(calib_fichier_sauvegarde).rfind(rapports + "/", 0), 0u) << calib_fichier_sauvegarde;
    EXPECT_EQ(std::string(releve_fichier).rfind(rapports + "/", 0), 0u) << releve_fichier;
    const QStringList dans_le_programme =
        QDir(dir.path()).entryList({"*.eeprom", "*.json"}, QDir::Files);
    EXPECT_TRUE(dans_le_programme.isEmpty()) << dans_le_programme.join(", ").toStdString();
}

// The link fails in the middle of an adjustment: the message names the copy
// of the meter's words and the meter tool's command that puts them back, in
// the program's language.
TEST_F(Fichiers, LinkFailureInAnAdjustmentSaysHowToRestoreTheMeter) {
    for (int langue : {0, 1}) {
        SCOPED_TRACE("language " + std::to_string(langue));
        calib_langue = langue;
        popups.clear();
        reponses = {{"Probl\xE8me de liaison", 2}, {T(msg_erreur_liaison), 2}};
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].actif = 1;
        sim_set_cable(true);
        demarrer(cf_menu_ajustage);
        ajuster_phase_jusqua(3);
        ASSERT_NE(calib_fichier_sauvegarde[0], '\0');
        const std::string copie = calib_fichier_sauvegarde;
        sim_set_cable(false);
        boucles(1);
        ASSERT_FALSE(procedure_ouverte());
        ASSERT_FALSE(popups.empty());
        const std::string& texte = popups.back().text;
        EXPECT_EQ(texte.rfind(calib_texte_erreur_fatale, 0), 0u) << texte;
        EXPECT_NE(texte.find(copie), std::string::npos) << texte;
        EXPECT_NE(texte.find("qxtorv2-meter COM1 eeprom-restore \"" + copie + "\""), std::string::npos) << texte;
        EXPECT_NE(texte.find(langue == 0 ? "Pour les lui rendre" : "To put them back"), std::string::npos);
    }
    calib_langue = 1;
}

// A failed exchange outside an adjustment has nothing to restore.
TEST_F(Fichiers, LinkFailureInAVerificationSaysNothingOfACopy) {
    liste_par_defaut();
    reponses = {{"Probl\xE8me de liaison", 2}, {T(msg_erreur_liaison), 2}};
    demarrer(cf_menu_verification);
    ASSERT_TRUE(rt_panel_visible(calib()));
    sim_set_cable(false);
    boucles(1);
    ASSERT_FALSE(procedure_ouverte());
    EXPECT_EQ(popups.back().text, calib_texte_erreur_fatale);
}
