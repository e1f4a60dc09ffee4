// The records database as the technician meets it in the program, on the
// simulated bench: File > History (a meter's runs and the drift of each
// point against its tolerance), the previous verdict on the statement panel,
// Options > Records (where the runs go, a Test that changes nothing, OK that
// puts the choice in force), and the register of standards on the
// information panel (a row filled from it, an expired standard refused
// unless kept with a reason, the decision in the audit log and the record).
#include "registre/historique.h"

// Three verifications of a meter whose 5 V range walks away, one cancelled
// run between: the statement names the previous verdict (never the
// cancelled run's), and History lists the runs and draws the 5 V point's
// errors as the records hold them, rising, worst point first.
TEST_F(Historique, TheWindowFollowsAMeterRunAfterRunAndTheStatementNamesItsLastVerdict) {
    // 4.9 V found 0, then about 75 % and 150 % of its tolerance (+-2.65 mV) high.
    const double gains[] = {1.0, 1.0004, 1.0008};
    const char* jours[] = {"2025-01-14 09:30:00", "2025-04-14 10:00:00", "2025-07-14 11:15:00"};
    std::vector<std::string> fichiers;
    std::string verdict_precedent;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(jours[i]);
        verification_jusquau_constat(jours[i], gains[i]);
        if (i == 0) {
            EXPECT_EQ(visible(constat(), P_CONSTAT_PRECEDENT), 0) << "the meter's first run";
        } else {
            // The run cancelled before this one gave no verdict: the one before it is named.
            std::string t;
            GetCtrlVal(constat(), P_CONSTAT_PRECEDENT, &t);
            EXPECT_EQ(visible(constat(), P_CONSTAT_PRECEDENT), 1);
            EXPECT_EQ(t, "Previous run, " + std::string(jours[i - 1]).substr(0, 10) + " (Verification):\n" +
                             verdict_precedent);
            if (i == 2) capture(constat(), "statement-previous");
        }
        verdict_precedent = jugement[0] == 1 ? "Satisfies" : "Does not satisfy";
        confirmer_constat();
        ASSERT_FALSE(procedure_ouverte());
        fichiers.push_back(releve_fichier);
        if (i == 1) {
            // Started and cancelled: a run of the records without a verdict.
            rt_set_fixed_datetime("2025-05-02 08:00:00");
            demarrer(cf_menu_verification);
            reponses.push_back({T(msg_verif_abandon), 1});
            bouton(P_CALIB_ABANDON);
            reponses.clear();
            ASSERT_FALSE(procedure_ouverte());
        }
    }

    cf_menu_historique(0, 0, nullptr, 0);
    ASSERT_TRUE(rt_panel_visible(h()));
    EXPECT_TRUE(menus_grises()) << "no procedure starts over the window";
    EXPECT_EQ(texte(h(), P_HISTORIQUE_SERIE), "SN-4711") << "the meter of the information panel";
    const auto passages = lignes(h(), P_HISTORIQUE_PASSAGES);
    ASSERT_EQ(passages.size(), 4u);
    EXPECT_EQ(passages[0].rfind("2025-01-14 09:30", 0), 0u) << passages[0];
    for (const char* mot : {"Verification", "Satisfies", "Ana"})
        EXPECT_NE(passages[0].find(mot), std::string::npos) << mot << " in " << passages[0];
    EXPECT_NE(passages[2].find("Cancelled"), std::string::npos) << passages[2];
    EXPECT_EQ(passages[3].rfind("2025-07-14 11:15", 0), 0u) << passages[3];
    EXPECT_EQ(texte(h(), P_HISTORIQUE_MESSAGE), "4 run(s), from 2025-01-14 to 2025-07-14");

    const auto points = lignes(h(), P_HISTORIQUE_POINTS);
    ASSERT_EQ(points.size(), 2u);
    int choisi = -1;
    GetCtrlIndex(h(), P_HISTORIQUE_POINTS, &choisi);
    ASSERT_GE(choisi, 0);
    EXPECT_NE(points[static_cast<size_t>(choisi)].find("4.9"), std::string::npos) << "the point that went furthest";
    RtDerive d;
    ASSERT_EQ(rt_derive_lire(h(), P_HISTORIQUE_GRAPHE, &d), 0);
    EXPECT_NE(d.titre.find("4.9"), std::string::npos) << d.titre;
    EXPECT_EQ(d.seuil, calib_seuil);
    ASSERT_EQ(d.mesures.size(), 3u) << "the cancelled run measured nothing";
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(d.mesures[static_cast<size_t>(i)].ecart, ecart_du_releve(fichiers[static_cast<size_t>(i)], 4.9),
                    1e-3)
            << i;
        EXPECT_EQ(d.mesures[static_cast<size_t>(i)].date, std::string(jours[i]).substr(0, 10));
    }
    EXPECT_LT(d.mesures[0].ecart, d.mesures[1].ecart);
    EXPECT_LT(d.mesures[1].ecart, d.mesures[2].ecart);
    EXPECT_EQ(d.mesures[0].etat, RT_DERIVE_VERT);
    EXPECT_NE(d.mesures[2].etat, RT_DERIVE_VERT) << "the last run found it beyond the threshold";
    const std::string point_choisi = points[static_cast<size_t>(choisi)];
    capture(tab_fenetre[P_PRINCIPAL], "history");

    // The other point, chosen in the list, is drawn instead.
    const int autre = 1 - choisi;
    SetCtrlIndex(h(), P_HISTORIQUE_POINTS, autre);
    rt_send_event(h(), P_HISTORIQUE_POINTS, EVENT_COMMIT);
    ASSERT_EQ(rt_derive_lire(h(), P_HISTORIQUE_GRAPHE, &d), 0);
    EXPECT_NE(d.titre.find("49"), std::string::npos) << d.titre;
    for (const RtDeriveMesure& m : d.mesures) EXPECT_EQ(m.etat, RT_DERIVE_VERT) << "the 50 V range does not drift";

    cliquer(h(), P_HISTORIQUE_FERMER);
    EXPECT_FALSE(rt_panel_visible(h()));
    EXPECT_FALSE(menus_grises());
}

// In help mode the two commands show what they do, and do nothing else.
TEST_F(Historique, InHelpModeTheCommandsShowTheirHelp) {
    const struct {
        void (*commande)(int, int, void*, int);
        int panneau;
        const char* const* aide;
    } cas[] = {{cf_menu_historique, P_HISTORIQUE, msg_aide_historique}, {cf_menu_registre, P_REGISTRE, msg_aide_registre}};
    calib_flag_aide = 1;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.panneau);
        HidePanel(tab_fenetre[P_AIDE_TEXTE]);
        c.commande(0, 0, nullptr, 0);
        EXPECT_FALSE(rt_panel_visible(tab_fenetre[c.panneau]));
        EXPECT_FALSE(menus_grises());
        EXPECT_TRUE(rt_panel_visible(tab_fenetre[P_AIDE_TEXTE]));
        EXPECT_EQ(texte(tab_fenetre[P_AIDE_TEXTE], P_AIDE_TEXTE_MESSAGE), TS(c.aide));
    }
    calib_flag_aide = 0;
}

// What the window says when there is nothing to show, or no database to ask.
TEST_F(Historique, TheWindowSaysWhyItShowsNothing) {
    verification("2025-07-14 09:30:00", 1.0);
    const struct {
        const char* nom;
        const char* serie;
        bool coupee;  // the database out of reach
        std::string attendu;
    } cas[] = {
        {"no serial number", "   ", false, TS(msg_historique_serie_vide)},
        {"a meter never run", "SN-9999", false, "No run of the meter \"SN-9999\" in the records database."},
        {"a serial with a quote", "12\"34", false, "No run of the meter \"12\"34\" in the records database."},
        {"the database out of reach", "SN-4711", true, "The records database does not answer:"},
    };
    cf_menu_historique(0, 0, nullptr, 0);
    ASSERT_EQ(lignes(h(), P_HISTORIQUE_PASSAGES).size(), 1u);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.coupee) {
            // A file where the database's folder should be.
            registre_fermer();
            ASSERT_TRUE(QDir(dir.path()).rename("db", "db-away"));
            ASSERT_EQ(rt_ecrire_fichier(chemin("db"), "not a folder"), 0);
        }
        SetCtrlVal(h(), P_HISTORIQUE_SERIE, c.serie);
        cliquer(h(), P_HISTORIQUE_AFFICHER);
        EXPECT_EQ(texte(h(), P_HISTORIQUE_MESSAGE).substr(0, c.attendu.size()), c.attendu);
        EXPECT_TRUE(lignes(h(), P_HISTORIQUE_PASSAGES).empty());
        EXPECT_TRUE(lignes(h(), P_HISTORIQUE_POINTS).empty());
        RtDerive d;
        ASSERT_EQ(rt_derive_lire(h(), P_HISTORIQUE_GRAPHE, &d), 0);
        EXPECT_TRUE(d.mesures.empty());
    }
    cliquer(h(), P_HISTORIQUE_FERMER);
}

// Options > Records on one bench: the location in force shown, Test says
// what is there without making anything, a missing field is refused, OK
// writes records.ini (location and bench, nothing else) and the next run
// goes there under that bench name; qx_torv2.ini is not touched.
TEST_F(Historique, OptionsRecordsTestsWritesAndPutsTheLocationInForce) {
    const std::string ini = chemin("qx_torv2.ini");
    ASSERT_EQ(rt_ecrire_fichier(ini, "settings as they were\n"), 0);
    cf_menu_registre(0, 0, nullptr, 0);
    ASSERT_TRUE(rt_panel_visible(o()));
    int g = -1;
    GetCtrlVal(o(), P_REGISTRE_GENRE, &g);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(texte(o(), P_REGISTRE_FICHIER), repertoire() + "/db/records.sqlite");
    EXPECT_EQ(grise_sur(o(), P_REGISTRE_SERVEUR), 1) << "the server's fields dimmed for a file";
    EXPECT_EQ(grise_sur(o(), P_REGISTRE_FICHIER), 0);
    capture(tab_fenetre[P_PRINCIPAL], "options-records");

    // Test before any run: no file yet, and Test makes none.
    cliquer(o(), P_REGISTRE_ESSAYER);
    EXPECT_NE(texte(o(), P_REGISTRE_RESULTAT).find("The file does not exist yet"), std::string::npos)
        << texte(o(), P_REGISTRE_RESULTAT);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/db/records.sqlite"));
    cliquer(o(), P_REGISTRE_ABANDON);
    verification("2025-07-14 09:30:00", 1.0);
    cf_menu_registre(0, 0, nullptr, 0);
    cliquer(o(), P_REGISTRE_ESSAYER);
    EXPECT_EQ(texte(o(), P_REGISTRE_RESULTAT),
              uri + "\nSchema version " + std::to_string(records::kSchemaVersion) +
                  ", 1 run(s), 0 reference standard(s) in use.");
    capture(tab_fenetre[P_PRINCIPAL], "options-records-tested");

    // A file that is not a database, and one of a later schema: said, in red.
    ASSERT_EQ(rt_ecrire_fichier(chemin("notes.sqlite"), std::string(4096, 'x')), 0);
    SetCtrlVal(o(), P_REGISTRE_FICHIER, chemin("notes.sqlite"));
    cliquer(o(), P_REGISTRE_ESSAYER);
    EXPECT_NE(texte(o(), P_REGISTRE_RESULTAT).find("is not an SQLite database"), std::string::npos);
    {
        auto b = base("sqlite:" + chemin("later.sqlite"));
        ASSERT_TRUE(b);
    }
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "qx-later");
        d.setDatabaseName(dir.path() + "/later.sqlite");
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        ASSERT_TRUE(q.exec("INSERT INTO schema_version (version, applied_utc, description) VALUES (99, 'x', 'later')"));
        d.close();
    }
    QSqlDatabase::removeDatabase("qx-later");
    SetCtrlVal(o(), P_REGISTRE_FICHIER, chemin("later.sqlite"));
    cliquer(o(), P_REGISTRE_ESSAYER);
    EXPECT_NE(texte(o(), P_REGISTRE_RESULTAT).find("Schema version 99, newer than this program's"), std::string::npos)
        << texte(o(), P_REGISTRE_RESULTAT);
    int couleur = -1;
    GetCtrlAttribute(o(), P_REGISTRE_RESULTAT, ATTR_TEXT_COLOR, &couleur);
    EXPECT_NE(couleur, VAL_BLACK);

    // No file named: refused, nothing written.
    SetCtrlVal(o(), P_REGISTRE_FICHIER, "  ");
    cliquer(o(), P_REGISTRE_OK);
    EXPECT_TRUE(rt_panel_visible(o()));
    EXPECT_EQ(texte(o(), P_REGISTRE_RESULTAT), "\"Database file\" is needed.");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/records.ini"));

    const std::string autre = chemin("bench3/runs.sqlite");
    SetCtrlVal(o(), P_REGISTRE_FICHIER, autre);
    SetCtrlVal(o(), P_REGISTRE_POSTE, "Bench 3");
    cliquer(o(), P_REGISTRE_OK);
    EXPECT_FALSE(rt_panel_visible(o()));
    EXPECT_FALSE(menus_grises());
    const std::string reglages = lire(chemin("records.ini"));
    EXPECT_NE(reglages.find("\nlocation=sqlite:" + autre + "\n"), std::string::npos) << reglages;
    EXPECT_NE(reglages.find("\nbench=Bench 3\n"), std::string::npos) << reglages;
    EXPECT_EQ(registre_emplacement(), "sqlite:" + autre) << "in force at once";
    EXPECT_EQ(lire(ini), "settings as they were\n");

    verification("2025-07-15 09:30:00", 1.0);
    auto b = base("sqlite:" + autre);
    ASSERT_TRUE(b);
    const auto runs = runs_of(*b);
    ASSERT_EQ(runs.size(), 1u) << "the next run went to the new location";
    EXPECT_EQ(runs[0].bench, "Bench 3");
    EXPECT_EQ(runs_of(*base(uri)).size(), 1u) << "the old one kept its run, and only it";
}

// records.ini as a laboratory writes it by hand: spaces around '=', a
// comment, keys in capitals are taken; a location that cannot be taken
// keeps the runs waiting for it, never in a local file.
TEST_F(Historique, RecordsIniWrittenByHandIsTakenAndARefusedLocationKeepsTheRunsWaiting) {
    const std::string partage = chemin("shared/runs.sqlite");
    ASSERT_EQ(rt_ecrire_fichier(chemin("records.ini"),
                                "# the laboratory's server\r\nLocation = sqlite:" + partage + "\r\n bench =  Bench 7 \r\n"),
              0);
    registre_forcer_emplacement("");
    EXPECT_EQ(registre_emplacement(), "sqlite:" + partage);
    EXPECT_EQ(registre_poste(), "Bench 7");
    releve_definir_poste(registre_poste());
    verification("2025-07-16 09:30:00", 1.0);
    std::vector<records::RunSummary> runs;
    std::string erreur;
    ASSERT_TRUE(base("sqlite:" + partage)->list({}, &runs, &erreur)) << erreur;
    ASSERT_EQ(runs.size(), 1u) << "the run went where records.ini says";
    EXPECT_EQ(runs[0].bench, "Bench 7");

    const struct {
        const char* quoi;
        const char* ligne;
        const char* en_force;
    } refuses[] = {
        {"a scheme nobody knows", "location = mysql://lab/records", "mysql://lab/records"},
        {"a password in it", "location = postgresql://bench:secret@lab/records", "postgresql://bench:***@lab/records"},
        {"a password in one refused", "location = mysql://bench:secret@lab/records", "mysql://bench:***@lab/records"},
    };
    for (const auto& c : refuses) {
        SCOPED_TRACE(c.quoi);
        QFile::remove(QString::fromStdString(registre_fichier_attente()));
        ASSERT_EQ(rt_ecrire_fichier(chemin("records.ini"), std::string(c.ligne) + "\n"), 0);
        std::vector<ini::Problem> problemes;
        std::string texte;
        ASSERT_TRUE(rt_lire_fichier(chemin("records.ini"), &texte));
        registre_lire_reglages(texte, &problemes);
        ASSERT_EQ(problemes.size(), 1u);
        EXPECT_EQ(problemes[0].line, 1);
        EXPECT_NE(problemes[0].message.find("the runs' records wait in records-pending.txt"), std::string::npos)
            << problemes[0].message;
        EXPECT_EQ(problemes[0].message.find("secret"), std::string::npos) << "a password is never repeated";
        EXPECT_EQ(registre_emplacement(), c.en_force) << "the location as written, never the local file";
        popups.clear();
        verification("2025-07-17 09:30:00", 1.0);
        EXPECT_NE(lire(registre_fichier_attente()).find(".json"), std::string::npos) << "the record waits";
        EXPECT_TRUE(std::any_of(popups.begin(), popups.end(),
                                [](const PopupRequest& p) { return p.title == T(msg_registre_titre); }))
            << "and the technician is told";
        for (const PopupRequest& p : popups) EXPECT_EQ(p.text.find("secret"), std::string::npos) << p.text;
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(chemin("records.sqlite"))))
            << "no local database in its stead";
    }
    // One that cannot be read may name a server just as well.
    QFile::remove(QString::fromStdString(registre_fichier_attente()));
    QFile::remove(QString::fromStdString(chemin("records.ini")));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(chemin("records.ini"))));
    EXPECT_NE(registre_emplacement().find("records.ini cannot be read"), std::string::npos) << registre_emplacement();
    verification("2025-07-18 09:30:00", 1.0);
    EXPECT_NE(lire(registre_fichier_attente()).find(".json"), std::string::npos) << "the record waits";
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(chemin("records.sqlite"))));
}

// A server's location: its parts written as a location (the user and the
// database percent-encoded), read back into the fields, never a password.
TEST_F(Historique, OptionsRecordsWritesAServerLocationWithoutAPassword) {
    cf_menu_registre(0, 0, nullptr, 0);
    SetCtrlVal(o(), P_REGISTRE_GENRE, 1);
    rt_send_event(o(), P_REGISTRE_GENRE, EVENT_COMMIT);
    EXPECT_EQ(grise_sur(o(), P_REGISTRE_SERVEUR), 0);
    EXPECT_EQ(grise_sur(o(), P_REGISTRE_FICHIER), 1);
    EXPECT_NE(texte(o(), P_REGISTRE_MOT_DE_PASSE).find("~/.pgpass"), std::string::npos) << "where the password goes";
    SetCtrlVal(o(), P_REGISTRE_BASE, "");
    cliquer(o(), P_REGISTRE_OK);
    EXPECT_EQ(texte(o(), P_REGISTRE_RESULTAT), "\"Database\" is needed.");
    SetCtrlVal(o(), P_REGISTRE_UTILISATEUR, "lab user");
    SetCtrlVal(o(), P_REGISTRE_SERVEUR, "db.example");
    SetCtrlVal(o(), P_REGISTRE_PORT, 5433);
    SetCtrlVal(o(), P_REGISTRE_BASE, "records/2025");
    cliquer(o(), P_REGISTRE_OK);
    ASSERT_FALSE(rt_panel_visible(o()));
    const std::string reglages = lire(chemin("records.ini"));
    EXPECT_NE(reglages.find("\nlocation=postgresql://lab%20user@db.example:5433/records%2F2025\n"), std::string::npos)
        << reglages;
    EXPECT_EQ(std::count(reglages.begin(), reglages.end(), '='), 2) << "location and bench, nothing else";

    cf_menu_registre(0, 0, nullptr, 0);
    int g = -1;
    GetCtrlVal(o(), P_REGISTRE_GENRE, &g);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(texte(o(), P_REGISTRE_UTILISATEUR), "lab user");
    EXPECT_EQ(texte(o(), P_REGISTRE_BASE), "records/2025");
    int port = 0;
    GetCtrlVal(o(), P_REGISTRE_PORT, &port);
    EXPECT_EQ(port, 5433);
    cliquer(o(), P_REGISTRE_ABANDON);
}

// On the laboratory's PostgreSQL server: chosen in Options > Records, tested,
// and a run lands there and is in the meter's History.
TEST_F(Historique, OnAPostgresqlServerTheRunLandsThereAndInTheHistory) {
    if (const char* s = std::getenv("QX_TEST_POSTGRESQL"); !s || !*s) {
        const char* why = "PostgreSQL is not available: no server named by QX_TEST_POSTGRESQL";
        if (std::getenv("CI")) FAIL() << why;
        GTEST_SKIP() << why;
    }
    QTemporaryDir grappe;
    int code = 0;
    const std::string serveur = sortie({kCluster, "start", grappe.path()}, &code);
    ASSERT_EQ(code, 0) << serveur;
    const auto l = records::parse_location(serveur);
    ASSERT_TRUE(l.location) << l.error;

    cf_menu_registre(0, 0, nullptr, 0);
    SetCtrlVal(o(), P_REGISTRE_GENRE, 1);
    rt_send_event(o(), P_REGISTRE_GENRE, EVENT_COMMIT);
    SetCtrlVal(o(), P_REGISTRE_UTILISATEUR, l.location->user);
    SetCtrlVal(o(), P_REGISTRE_SERVEUR, l.location->host);
    SetCtrlVal(o(), P_REGISTRE_PORT, l.location->port);
    SetCtrlVal(o(), P_REGISTRE_BASE, l.location->database);
    cliquer(o(), P_REGISTRE_ESSAYER);
    EXPECT_NE(texte(o(), P_REGISTRE_RESULTAT).find("No schema yet: the database's owner makes it"), std::string::npos)
        << texte(o(), P_REGISTRE_RESULTAT);
    cliquer(o(), P_REGISTRE_OK);
    ASSERT_FALSE(rt_panel_visible(o()));
    EXPECT_EQ(registre_emplacement(), serveur);
    // The laboratory's administrator makes the schema: a bench never does.
    std::string e;
    ASSERT_TRUE(records::Database::migrate(*l.location, &e)) << e;

    verification("2025-07-14 09:30:00", 1.02);
    EXPECT_FALSE(vu_texte("could not be written")) << "written on the server";
    cf_menu_registre(0, 0, nullptr, 0);
    cliquer(o(), P_REGISTRE_ESSAYER);
    EXPECT_NE(texte(o(), P_REGISTRE_RESULTAT).find(", 1 run(s), "), std::string::npos)
        << texte(o(), P_REGISTRE_RESULTAT);
    cliquer(o(), P_REGISTRE_ABANDON);
    cf_menu_historique(0, 0, nullptr, 0);
    const auto passages = lignes(h(), P_HISTORIQUE_PASSAGES);
    ASSERT_EQ(passages.size(), 1u);
    EXPECT_NE(passages[0].find("Does not satisfy"), std::string::npos) << passages[0];
    cliquer(h(), P_HISTORIQUE_FERMER);
    registre_fermer();
    sortie({kCluster, "stop", grappe.path()}, &code);
}

// ---------------------------------------------------------------- the register of standards


// A row filled from the register: model, number, calibration date and the
// interval to the due date; the expired one is marked as such in the list.
// Without a records database the rings are not there at all.
TEST_F(Etalons, ARowIsFilledFromTheRegister) {
    ouvrir("", "");
    EXPECT_EQ(visible(infos(), P_INFOS_REGISTRE2), 1);
    const auto entrees = lignes(infos(), P_INFOS_REGISTRE2);
    ASSERT_EQ(entrees.size(), 3u);
    EXPECT_EQ(entrees[1], "No. C-77  CAL-5500  (EXPIRED 2025-06-30)");
    EXPECT_EQ(entrees[2], "No. C-88  CAL-5500  (due 2026-03-31)");
    SetCtrlIndex(infos(), P_INFOS_REGISTRE2, 2);
    rt_send_event(infos(), P_INFOS_REGISTRE2, EVENT_COMMIT);
    EXPECT_EQ(texte(infos(), P_INFOS_CALIBRATEUR2), "CAL-5500");
    EXPECT_EQ(texte(infos(), P_INFOS_CALIB2_NUM), "C-88");
    EXPECT_EQ(texte(infos(), P_INFOS_CALIB2_VALID), "2025-03-31");
    EXPECT_EQ(texte(infos(), P_INFOS_CALIB2_INTERVAL), "12 months");
    EXPECT_EQ(texte(infos(), P_INFOS_CALIBRATEUR1), "") << "only its own row";
    capture(tab_fenetre[P_PRINCIPAL], "information-register");
    cliquer(infos(), P_INFOS_ABANDON);

    // Shown again, the ring names what the row holds.
    CopyString(calib_calibrateur3, "cal-5500");
    CopyString(calib_calib3_num, "c-88");
    ouvrir("", "");
    int i = -1;
    GetCtrlIndex(infos(), P_INFOS_REGISTRE3, &i);
    EXPECT_EQ(i, 2);
    cliquer(infos(), P_INFOS_ABANDON);
    CopyString(calib_calibrateur3, "");
    CopyString(calib_calib3_num, "");

    registre_forcer_emplacement("");  // a bench that keeps no database
    ouvrir("", "");
    for (int c : {P_INFOS_REGISTRE, P_INFOS_REGISTRE1, P_INFOS_REGISTRE2, P_INFOS_REGISTRE3})
        EXPECT_EQ(visible(infos(), c), 0) << c;
    cliquer(infos(), P_INFOS_ABANDON);
}

// The rings show their entries whole, follow what is typed in their row, say
// when the register does not know the instrument, empty the row on "—", and
// name again the entry a row holds when the panel comes back.
TEST_F(Etalons, TheRingsFollowTheirRowAndSayWhatTheRegisterKnows) {
    ouvrir("CAL-5500", "C-99");
    auto* anneau = static_cast<QComboBox*>(rt_control_widget(infos(), P_INFOS_REGISTRE1));
    ASSERT_NE(anneau, nullptr);
    for (int i = 0; i < anneau->count(); ++i)
        EXPECT_LE(anneau->fontMetrics().horizontalAdvance(anneau->itemText(i)) + 40, anneau->width())
            << "cut: " << anneau->itemText(i).toStdString();
    // Unknown to the register: said in the ring, in red.
    int i = -1;
    GetCtrlIndex(infos(), P_INFOS_REGISTRE1, &i);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(lignes(infos(), P_INFOS_REGISTRE1)[0], TS(msg_infos_etalon_inconnu));
    int couleur = -1;
    GetCtrlAttribute(infos(), P_INFOS_REGISTRE1, ATTR_TEXT_COLOR, &couleur);
    EXPECT_EQ(couleur, VAL_RED);
    EXPECT_EQ(lignes(infos(), P_INFOS_REGISTRE2)[0], "\x97") << "an empty row is not unknown";
    capture(tab_fenetre[P_PRINCIPAL], "information-register-unknown");
    // Typed right, the ring follows.
    SetCtrlVal(infos(), P_INFOS_CALIB1_NUM, "c-88");
    rt_send_event(infos(), P_INFOS_CALIB1_NUM, EVENT_VAL_CHANGED);
    GetCtrlIndex(infos(), P_INFOS_REGISTRE1, &i);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(lignes(infos(), P_INFOS_REGISTRE1)[0], "\x97");
    // "—" empties the row.
    SetCtrlIndex(infos(), P_INFOS_REGISTRE1, 0);
    rt_send_event(infos(), P_INFOS_REGISTRE1, EVENT_COMMIT);
    for (int c : {P_INFOS_CALIBRATEUR1, P_INFOS_CALIB1_NUM, P_INFOS_CALIB1_VALID, P_INFOS_CALIB1_INTERVAL})
        EXPECT_EQ(texte(infos(), c), "") << c;
    // An entry chosen is named again when the panel comes back after the run.
    SetCtrlIndex(infos(), P_INFOS_REGISTRE2, 2);
    rt_send_event(infos(), P_INFOS_REGISTRE2, EVENT_COMMIT);
    cliquer(infos(), P_INFOS_OK);
    ASSERT_TRUE(rt_panel_visible(calib()));
    abandonner();
    cf_menu_verification(0, 0, nullptr, 0);
    ASSERT_TRUE(rt_panel_visible(infos()));
    GetCtrlIndex(infos(), P_INFOS_REGISTRE2, &i);
    EXPECT_EQ(i, 2);
    GetCtrlIndex(infos(), P_INFOS_REGISTRE1, &i);
    EXPECT_EQ(i, 0);
    cliquer(infos(), P_INFOS_ABANDON);
}

// A standard kept past its date at an OK that the panel survives (another
// standard to correct): its ring says it is kept, and the next OK does not
// ask again; the audit log has it once.
TEST_F(Etalons, AStandardKeptIsMarkedAndNotAskedAgain) {
    std::string error;
    ASSERT_TRUE(base(uri)->add_standard({0, "DMM-8", "D-11", "CERT-11", "2024-01-31", "2025-01-31", ""}, "Lab", &error))
        << error;
    CopyString(calib_calibrateur2, "DMM-8");
    CopyString(calib_calib2_num, "D-11");
    ouvrir("CAL-5500", "C-77");
    const long long avant = derogations();
    raison = "the only one on site";
    // Row 1 kept, row 2 to be corrected.
    int question = 0;
    rt_set_popup_responder([&](const PopupRequest& r) {
        popups.push_back(r);
        PopupAnswer a;
        if (r.text.find("was due for calibration") != std::string::npos)
            a.button = ++question == 1 ? 2 : 1;  // keep the first, correct the second
        else if (r.kind == PopupRequest::Prompt)
            a.text = *raison;
        else
            return repondre(r);
        return a;
    });
    cliquer(infos(), P_INFOS_OK);
    ASSERT_TRUE(rt_panel_visible(infos())) << "the second standard to correct";
    EXPECT_EQ(question, 2);
    const auto entrees = lignes(infos(), P_INFOS_REGISTRE1);
    EXPECT_NE(std::find(entrees.begin(), entrees.end(), "No. C-77  CAL-5500  (EXPIRED 2025-06-30, kept)"), entrees.end());
    EXPECT_NE(std::find(entrees.begin(), entrees.end(), "No. D-11  DMM-8  (EXPIRED 2025-01-31)"), entrees.end())
        << "only the one kept";
    capture(tab_fenetre[P_PRINCIPAL], "information-register-kept");
    // C-88, within its date.
    const auto c88 = std::find(entrees.begin(), entrees.end(), "No. C-88  CAL-5500  (due 2026-03-31)");
    ASSERT_NE(c88, entrees.end());
    SetCtrlIndex(infos(), P_INFOS_REGISTRE2, static_cast<int>(c88 - entrees.begin()));
    rt_send_event(infos(), P_INFOS_REGISTRE2, EVENT_COMMIT);
    ASSERT_EQ(texte(infos(), P_INFOS_CALIB2_NUM), "C-88");
    question = 10;
    cliquer(infos(), P_INFOS_OK);
    EXPECT_EQ(question, 10) << "not asked again";
    ASSERT_TRUE(rt_panel_visible(calib()));
    EXPECT_EQ(derogations(), avant + 1);
    abandonner();
    const auto r = nlohmann::json::parse(lire(releve_fichier));
    ASSERT_EQ(r["standard_overrides"].size(), 1u);
    EXPECT_EQ(r["standard_overrides"][0]["reason"], "the only one on site");
    CopyString(calib_calibrateur2, "");
    CopyString(calib_calib2_num, "");
}

// An instrument past its due date in the register: OK says which and
// refuses; the technician corrects it, or keeps it with a reason typed, and
// only then does the run start, the decision in the audit log and the record.
TEST_F(Etalons, AnExpiredStandardIsRefusedUnlessKeptWithAReason) {
    const struct {
        const char* nom;
        int bouton;                      // 1 Correct it, 2 Keep it...
        std::optional<std::string> raison;
        bool demarre;
        bool raison_vide_dite;
    } cas[] = {
        {"corrected", 1, std::nullopt, false, false},
        {"reason asked, then cancelled", 2, std::nullopt, false, false},
        {"kept without a reason", 2, std::string("   "), false, true},
        {"kept with its reason", 2, std::string("only calibrator on site"), true, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        popups.clear();
        raison = c.raison;
        const long long avant = derogations();
        ouvrir("CAL-5500", "C-77");
        reponses.push_back({"was due for calibration", c.bouton});
        cliquer(infos(), P_INFOS_OK);
        reponses.clear();
        ASSERT_TRUE(vu_texte("Instrument 1, CAL-5500 No. C-77, was due for calibration on 2025-06-30 (register of "
                             "standards, certificate CERT-77)."));
        EXPECT_EQ(vu_texte(TS(msg_etalon_raison_vide)), c.raison_vide_dite);
        const bool demande = std::any_of(popups.begin(), popups.end(),
                                         [](const PopupRequest& p) { return p.kind == PopupRequest::Prompt; });
        EXPECT_EQ(demande, c.bouton == 2) << "the reason is asked only of one who keeps it";
        EXPECT_EQ(rt_panel_visible(calib()), c.demarre);
        EXPECT_EQ(rt_panel_visible(infos()), !c.demarre);
        EXPECT_EQ(derogations(), avant + (c.demarre ? 1 : 0)) << "in the audit log when decided, and only then";
        if (!c.demarre) {
            cliquer(infos(), P_INFOS_ABANDON);
            continue;
        }
        abandonner();
        const auto r = nlohmann::json::parse(lire(releve_fichier));
        ASSERT_EQ(r["standard_overrides"].size(), 1u);
        const auto& d = r["standard_overrides"][0];
        EXPECT_EQ(d["model"], "CAL-5500");
        EXPECT_EQ(d["serial"], "C-77");
        EXPECT_EQ(d["due"], "2025-06-30");
        EXPECT_EQ(d["by"], "Ana");
        EXPECT_EQ(d["reason"], "only calibrator on site");
        const auto journal = audit_of(*base(uri));
        const auto e = std::find_if(journal.begin(), journal.end(),
                                    [](const records::AuditEntry& a) { return a.action == "standard override"; });
        ASSERT_NE(e, journal.end());
        EXPECT_EQ(e->actor, "Ana");
        EXPECT_EQ(e->subject, "CAL-5500 C-77");
        EXPECT_NE(e->detail.find("reason: only calibrator on site"), std::string::npos) << e->detail;
    }
}

// What is not refused: a standard the register does not know (a bench
// without a register works as it always did), one within its date, and the
// register out of reach (said, not checked).
TEST_F(Etalons, WhatTheRegisterCannotJudgeIsNotRefused) {
    enum Coupure { jamais, avant_le_panneau, pendant_le_panneau };
    const struct {
        const char* nom;
        const char* numero;
        Coupure coupee;
    } cas[] = {
        {"not in the register", "C-99", jamais},
        {"within its date", "C-88", jamais},
        {"the register out of reach while the panel is up", "C-77", pendant_le_panneau},
        {"the register out of reach from the start", "C-77", avant_le_panneau},
    };
    auto couper = [this] {
        registre_fermer();
        ASSERT_TRUE(QDir(dir.path()).rename("db", "db-away"));
        ASSERT_EQ(rt_ecrire_fichier(chemin("db"), "not a folder"), 0);
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        popups.clear();
        if (c.coupee == avant_le_panneau) couper();
        ouvrir("CAL-5500", c.numero);
        if (c.coupee == pendant_le_panneau) couper();
        cliquer(infos(), P_INFOS_OK);
        EXPECT_TRUE(rt_panel_visible(calib())) << "the run starts";
        const bool dit = c.coupee != jamais;
        EXPECT_EQ(vu_texte("The register of standards (" + uri + ") does not answer"), dit);
        EXPECT_EQ(popups.size(), dit ? 1u : 0u);
        abandonner();
        if (dit) {
            registre_fermer();
            ASSERT_TRUE(QFile::remove(dir.path() + "/db"));
            ASSERT_TRUE(QDir(dir.path()).rename("db-away", "db"));
        }
    }
}
