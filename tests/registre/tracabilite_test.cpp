// Reverse traceability on real runs of the simulated bench: a standard found
// 300 ppm out at its calibration, the runs it served since the one before,
// each point judged again under its run's rule, in File > History, through
// qxtorv2-records, in SQLite and on the real PostgreSQL server as a bench
// and as a reader.
//
// The runs: instrument 1 is CAL-5500 No. C-77 (the register: calibrated
// 2024-06-30, certificate CERT-77; C-88 is another); each verifies 4.9 V on the 5 V range
// (limits 4.89735..4.90265, T = 2.65 mV) and 49 V on the 50 V range (limits
// 48.9735..49.0265, T = 26.5 mV). U, from the simulated calibrator's table
// (its 33 V range 12 ppm + 20 uV at 99 %, its 330 V range 18 ppm + 150 uV)
// and half a digit: at 4.9 V sqrt((78.8/2.576)^2 + (50/1.732)^2) = 42.1 uV,
// U = 0.084 mV; at 49 V sqrt((1032/2.576)^2 + (500/1.732)^2) = 494 uV,
// U = 0.99 mV. +300 ppm is 1.47 mV at 4.9 V and 14.7 mV at 49 V.
//   run 0, 2024-05-10, before the window.
//   run 1, 2024-09-10, ACME, simple acceptance, 4.9000: 4.90147 stays in,
//          U 0.0016 < T: no change; 49.000: 49.0147, U 0.016: no change.
//   run 2, 2025-01-14, Beta Instruments, simple, the 5 V range 300 ppm high,
//          4.9015: 4.90297 is past 4.90265: pass -> fail.
//   (2025-02-10, another standard C-88: not concerned.)
//   run 3, 2025-04-14, ACME, guarded (laboratory.ini), 4.9020: before,
//          2.0 mV within A = 2.65 - 0.084; after, 3.47 mV, past T but
//          within T + w = 2.65 + 1.6: pass -> conditional fail. 49.000:
//          14.7 mV past A = 26.5 - 16 = 10.5: pass -> conditional pass.
#include "registre/historique.h"

#include "calib/incertitude.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <tuple>

namespace {

struct Sortie {
    int code = -1;
    std::string out, err;
};

Sortie outil(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QX_BIN_DIR "/qxtorv2-records"), args);
    Sortie s;
    if (!p.waitForFinished(120000)) return s;
    s.code = p.exitCode();
    s.out = p.readAllStandardOutput().toStdString();
    s.err = p.readAllStandardError().toStdString();
    return s;
}

// A changed point as both databases must give it.
using Change = std::tuple<std::string, std::string, double, double, double, std::string, std::string>;
std::vector<Change> changes(const nlohmann::json& rep) {
    std::vector<Change> v;
    for (const auto& c : rep["changed"])
        v.emplace_back(c["serial"], c["customer"], c["value"].get<double>(), c["reading_after"].get<double>(),
                       c["u_expanded_after"].get<double>(), c["zone_before"], c["zone_after"]);
    return v;
}

}  // namespace

class Tracabilite : public Etalons {
protected:
    void SetUp() override {
        Etalons::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        gardes = {calib_ste_client, calib_calibrateur1, calib_calib1_num};
        ASSERT_EQ(rt_ecrire_fichier(chemin("laboratory.ini"), "[certificate]\nnumber_prefix = EX-\n"), 0);
    }
    // The information fields the runs filled go back as they were, for the tests after.
    void TearDown() override {
        if (gardes.size() == 3) {
            CopyString(calib_ste_client, gardes[0].c_str());
            CopyString(calib_calibrateur1, gardes[1].c_str());
            CopyString(calib_calib1_num, gardes[2].c_str());
        }
        Etalons::TearDown();
    }
    // A verification on a day with the standard as instrument 1, for a customer.
    void passage(const char* quand, double gain, const char* numero, const char* client) {
        CopyString(calib_calibrateur1, "CAL-5500");
        CopyString(calib_calib1_num, numero);
        CopyString(calib_ste_client, client);
        verification(quand, gain);
        fichiers_releves.push_back(releve_fichier);
    }
    void les_passages() {
        passage("2024-05-10 09:00:00", 1.0, "C-77", "Early");
        passage("2024-09-10 09:00:00", 1.0, "C-77", "ACME");
        passage("2025-01-14 09:00:00", 1.0003, "C-77", "Beta Instruments");
        passage("2025-02-10 09:00:00", 1.0003, "C-88", "Delta");
        ASSERT_EQ(rt_ecrire_fichier(chemin("laboratory.ini"), "[decision]\nrule = guarded\n[certificate]\nnumber_prefix = EX-\n"),
                  0);
        passage("2025-04-14 09:00:00", 1.0004, "C-77", "ACME");
    }
    // The point of a record, as the run saved it.
    static nlohmann::json point(const std::string& fichier, double valeur) {
        const auto r = nlohmann::json::parse(lire(fichier));
        for (const auto& p : r["verifications"][0]["points"])
            if (std::fabs(p["value"].get<double>() - valeur) < 1e-6) return p;
        return nullptr;
    }
    std::vector<std::string> fichiers_releves;
    std::vector<std::string> gardes;
};

// The readings and U the figures above assume, as the runs recorded them;
// then the library's answer, point by point.
TEST_F(Tracabilite, AStandardFound300PpmOutChangesThePointsWorkedByHand) {
    les_passages();
    ASSERT_EQ(fichiers_releves.size(), 5u);
    const double lectures[] = {4.9, 4.9, 4.9015, 4.9015, 4.902};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(fichiers_releves[i]);
        const auto p = point(fichiers_releves[i], 4.9), q = point(fichiers_releves[i], 49);
        EXPECT_NEAR(p["reading"].get<double>(), lectures[i], 1e-6);
        EXPECT_NEAR(p["uncertainty"]["expanded"].get<double>(), 0.000084, 1e-9);
        EXPECT_NEAR(q["reading"].get<double>(), 49.0, 1e-6);
        EXPECT_NEAR(q["uncertainty"]["expanded"].get<double>(), 0.00099, 1e-9);
        EXPECT_EQ(p["uncertainty"]["decision_rule"], i == 4 ? "guarded" : "simple");
    }

    auto b = base(uri);
    records::AffectedReport r;
    std::string e;
    ASSERT_TRUE(b->affected({"C-77", std::nullopt, records::parse_standard_error("300ppm").error, "Quality"}, &r, &e))
        << e;
    EXPECT_EQ(r.from, "2024-06-30");
    ASSERT_EQ(r.runs.size(), 3u) << "runs 1 to 3; not the one before, nor C-88's";
    EXPECT_EQ(r.runs[0].customer, "ACME");
    EXPECT_EQ(r.runs[1].customer, "Beta Instruments");
    EXPECT_EQ(r.runs[2].rule, "guarded");
    for (const auto& x : r.runs) EXPECT_EQ(x.judged, 2);
    EXPECT_EQ(r.runs[0].changed, 0);
    EXPECT_EQ(r.runs[1].changed, 1);
    EXPECT_EQ(r.runs[2].changed, 2);
    EXPECT_EQ(r.runs[0].conformity_after, unc::Conformity::conforms);
    EXPECT_EQ(r.runs[1].conformity_after, unc::Conformity::does_not_conform);
    EXPECT_EQ(r.runs[2].conformity_before, unc::Conformity::conforms);
    EXPECT_EQ(r.runs[2].conformity_after, unc::Conformity::does_not_conform);
    ASSERT_EQ(r.changed.size(), 3u);
    const struct {
        double valeur, lecture_apres, u_apres;
        unc::Zone apres;
    } attendus[] = {
        {4.9, 4.90297, 0.0016, unc::Zone::fail},
        {4.9, 4.90347, 0.0016, unc::Zone::conditional_fail},
        {49, 49.0147, 0.016, unc::Zone::conditional_pass},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const records::AffectedPoint& p = r.changed[i];
        EXPECT_EQ(p.value, attendus[i].valeur);
        EXPECT_NEAR(p.reading_after, attendus[i].lecture_apres, 1e-6);
        EXPECT_NEAR(p.expanded_after, attendus[i].u_apres, 1e-12);
        EXPECT_EQ(p.before, unc::Zone::pass);
        EXPECT_EQ(p.after, attendus[i].apres);
        EXPECT_EQ(p.serial, "SN-4711");
    }
    EXPECT_NEAR(r.changed[0].error, 0.00147, 1e-12);
    EXPECT_EQ(r.customers, (std::vector<std::string>{"Beta Instruments", "ACME"}));
}

// File > History for the standard: chosen in the register's ring, the error
// typed, the runs with their certificates and what changes, the changed
// points across the window, the customers to tell; the query in the audit
// log under the operator. Wrong input is said, and nothing is asked.
TEST_F(Tracabilite, FileHistoryShowsAStandardsRunsAndTheChangedPoints) {
    les_passages();
    cf_menu_historique(0, 0, nullptr, 0);
    ASSERT_TRUE(rt_panel_visible(h()));
    const auto registre = lignes(h(), P_HISTORIQUE_ETALONS);
    ASSERT_EQ(registre.size(), 3u);
    EXPECT_EQ(registre[0], "(choose)");
    const int c77 = registre[1].rfind("C-77", 0) == 0 ? 1 : 2;
    SetCtrlIndex(h(), P_HISTORIQUE_ETALONS, c77);
    rt_send_event(h(), P_HISTORIQUE_ETALONS, EVENT_COMMIT);
    EXPECT_EQ(texte(h(), P_HISTORIQUE_ETALON), "C-77");

    const struct {
        const char* depuis;
        const char* erreur;
        std::string dit;
    } refus[] = {
        {"2024-13-01", "300ppm", "\"2024-13-01\" is not a date YYYY-MM-DD."},
        {"", "300", "\"300\" is not an error: a number with ppm, % or its unit"},
    };
    const size_t avant = audit_of(*base(uri)).size();
    for (const auto& c : refus) {
        SCOPED_TRACE(c.dit);
        SetCtrlVal(h(), P_HISTORIQUE_DEPUIS, c.depuis);
        SetCtrlVal(h(), P_HISTORIQUE_ERREUR, c.erreur);
        cliquer(h(), P_HISTORIQUE_CONCERNES);
        EXPECT_EQ(texte(h(), P_HISTORIQUE_MESSAGE).substr(0, c.dit.size()), c.dit);
        EXPECT_TRUE(lignes(h(), P_HISTORIQUE_PASSAGES).empty());
    }
    EXPECT_EQ(audit_of(*base(uri)).size(), avant) << "nothing asked of the database";

    SetCtrlVal(h(), P_HISTORIQUE_DEPUIS, "");
    SetCtrlVal(h(), P_HISTORIQUE_ERREUR, "300ppm");
    cliquer(h(), P_HISTORIQUE_CONCERNES);
    const auto passages = lignes(h(), P_HISTORIQUE_PASSAGES);
    ASSERT_EQ(passages.size(), 3u) << texte(h(), P_HISTORIQUE_MESSAGE);
    EXPECT_EQ(passages[0].rfind("2024-09-10 09:00", 0), 0u) << passages[0];
    const std::map<size_t, std::vector<std::string>> mots = {
        {0, {"SN-4711", "ACME", "EX-20240910-", "0/2", "Conforms"}},
        {1, {"Beta Instruments", "EX-20250114-", "1/2", "Conforms -> Does not conform"}},
        {2, {"ACME", "EX-20250414-", "2/2", "Conforms -> Does not conform"}},
    };
    for (const auto& [i, m] : mots)
        for (const std::string& mot : m) EXPECT_NE(passages[i].find(mot), std::string::npos) << mot << " in " << passages[i];
    const auto points = lignes(h(), P_HISTORIQUE_POINTS);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NE(points[0].find("4.9015 -> 4.90297"), std::string::npos) << points[0];
    EXPECT_NE(points[0].find("U 0.000084 -> 0.0016"), std::string::npos) << points[0];
    EXPECT_NE(points[0].find(std::string(incertitude_texte_zone(unc::Zone::pass)) + " -> " +
                             incertitude_texte_zone(unc::Zone::fail)),
              std::string::npos)
        << points[0];
    EXPECT_NE(points[1].find(incertitude_texte_zone(unc::Zone::conditional_fail)), std::string::npos) << points[1];
    EXPECT_NE(points[2].find("49 V"), std::string::npos) << points[2];
    EXPECT_NE(points[2].find(incertitude_texte_zone(unc::Zone::conditional_pass)), std::string::npos) << points[2];
    EXPECT_EQ(texte(h(), P_HISTORIQUE_MESSAGE),
              "3 run(s) with the standard \"C-77\" from 2024-06-30 to now. 3 point(s) change in 2 run(s). "
              "Customers to tell: Beta Instruments, ACME.");
    EXPECT_EQ(visible(h(), P_HISTORIQUE_GRAPHE), 0) << "no drift plot for a standard";
    capture(tab_fenetre[P_PRINCIPAL], "history-standard");
    const auto log = audit_of(*base(uri));
    EXPECT_EQ(log.back().action, "affected query");
    EXPECT_EQ(log.back().actor, "Ana");
    EXPECT_EQ(log.back().subject, "standard C-77");

    // Back to a meter: the plot is there again.
    SetCtrlVal(h(), P_HISTORIQUE_SERIE, "SN-4711");
    cliquer(h(), P_HISTORIQUE_AFFICHER);
    EXPECT_EQ(visible(h(), P_HISTORIQUE_GRAPHE), 1);
    EXPECT_EQ(lignes(h(), P_HISTORIQUE_PASSAGES).size(), 5u);

    // A number the register does not know, without a day; then with one.
    SetCtrlVal(h(), P_HISTORIQUE_ETALON, "QX-TORV2-0");
    SetCtrlVal(h(), P_HISTORIQUE_ERREUR, "");
    cliquer(h(), P_HISTORIQUE_CONCERNES);
    EXPECT_EQ(texte(h(), P_HISTORIQUE_MESSAGE),
              "The register has no calibration of the standard \"QX-TORV2-0\": give the day the period starts (Since).");
    SetCtrlVal(h(), P_HISTORIQUE_DEPUIS, "2020-01-01");
    cliquer(h(), P_HISTORIQUE_CONCERNES);
    EXPECT_EQ(texte(h(), P_HISTORIQUE_MESSAGE), "No run with the standard \"QX-TORV2-0\" from 2020-01-01 to now.");
    cliquer(h(), P_HISTORIQUE_FERMER);
}

// The standard's next calibration recorded: by default its window starts
// there (the run after it alone); from the day before, it ends there. The
// tool says the same, and a PostgreSQL server holding the same records
// gives the same changed points to a bench and to a reader.
TEST_F(Tracabilite, TheNextCalibrationEndsTheWindowAndTheServerAgrees) {
    les_passages();
    {
        auto b = base(uri);
        std::string e;
        ASSERT_TRUE(b->add_standard({0, "CAL-5500", "C-77", "CERT-77-2", "2025-07-01", "2026-07-01", ""}, "Lab", &e)) << e;
    }
    passage("2025-08-01 09:00:00", 1.0, "C-77", "Zeta");
    registre_fermer();
    const QString u = QString::fromStdString(uri);
    const Sortie defaut = outil({"--records", u, "affected", "C-77", "--json"});
    ASSERT_EQ(defaut.code, 0) << defaut.err;
    const auto d = nlohmann::json::parse(defaut.out);
    EXPECT_EQ(d["from"], "2025-07-01");
    ASSERT_EQ(d["runs"].size(), 1u);
    EXPECT_EQ(d["runs"][0]["customer"], "Zeta");
    const Sortie s = outil({"--records", u, "affected", "C-77", "--since", "2024-06-30", "--error", "300ppm", "--json"});
    ASSERT_EQ(s.code, 0) << s.err;
    const auto fichier = nlohmann::json::parse(s.out);
    EXPECT_EQ(fichier["until"], "2025-07-01");
    EXPECT_EQ(fichier["runs"].size(), 3u);
    ASSERT_EQ(changes(fichier).size(), 3u);
    // The tool's laboratory.ini is its own (none beside it here): no prefix.
    for (const auto& x : fichier["runs"]) {
        const std::string c = x["certificate"], jour = x["started"];
        EXPECT_EQ(c, jour.substr(0, 4) + jour.substr(5, 2) + jour.substr(8, 2) + "-" +
                         QString::fromStdString(x["run_id"].get<std::string>().substr(0, 8)).toUpper().toStdString());
    }

    // The same records on the laboratory's server.
    const char* serveur = std::getenv("QX_TEST_POSTGRESQL");
    if (!serveur || !*serveur) {
        if (std::getenv("CI")) FAIL() << "no QX_TEST_POSTGRESQL (tools/with-postgresql.sh sets it)";
        GTEST_SKIP() << "PostgreSQL is not available: no server named by QX_TEST_POSTGRESQL";
    }
    const records::Location admin = *records::parse_location(serveur).location;
    const std::string nom = "qx_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
    const auto sql = [&](const std::string& q) {
        bool ok = false;
        {
            QSqlDatabase c = QSqlDatabase::addDatabase("QPSQL", "qx-trace-admin");
            c.setHostName(QString::fromStdString(admin.host));
            c.setPort(admin.port);
            c.setDatabaseName(QString::fromStdString(admin.database));
            c.setUserName(QString::fromStdString(admin.user));
            if (c.open()) ok = QSqlQuery(c).exec(QString::fromStdString(q));
            c.close();
        }
        QSqlDatabase::removeDatabase("qx-trace-admin");
        return ok;
    };
    ASSERT_TRUE(sql("CREATE DATABASE " + nom));
    records::Location owner = admin;
    owner.database = nom;
    const std::string banc = "qxb_" + nom.substr(3, 8), lecteur = "qxr_" + nom.substr(3, 8);
    std::string e;
    ASSERT_TRUE(records::Database::setup(owner, {banc, lecteur}, &e)) << e;
    {
        auto o = records::Database::open(owner, &e);
        ASSERT_TRUE(o) << e;
        ASSERT_TRUE(o->add_standard({0, "CAL-5500", "C-77", "CERT-77", "2024-06-30", "2025-06-30", ""}, "Lab", &e));
        ASSERT_TRUE(o->add_standard({0, "CAL-5500", "C-77", "CERT-77-2", "2025-07-01", "2026-07-01", ""}, "Lab", &e));
    }
    records::Location l_banc = owner, l_lecteur = owner;
    l_banc.user = banc;
    l_lecteur.user = lecteur;
    {
        auto b = records::Database::open(l_banc, &e);
        ASSERT_TRUE(b) << e;
        for (const std::string& f : fichiers_releves)
            ASSERT_EQ(b->import_record(lire(f), f).status, records::ImportResult::Status::imported) << f;
    }
    for (const records::Location& l : {l_banc, l_lecteur}) {
        SCOPED_TRACE(l.user);
        const Sortie p = outil({"--records", QString::fromStdString(records::describe(l)), "affected", "C-77", "--since",
                                "2024-06-30", "--error", "300ppm", "--json", "--by", QString::fromStdString(l.user)});
        ASSERT_EQ(p.code, 0) << p.err;
        const auto rep = nlohmann::json::parse(p.out);
        EXPECT_EQ(changes(rep), changes(fichier));
        EXPECT_EQ(rep["customers"], fichier["customers"]);
        const Sortie a = outil({"--records", QString::fromStdString(records::describe(l)), "audit", "--last", "1"});
        EXPECT_NE(a.out.find(l.user + "  affected query"), std::string::npos) << a.out;
    }
    const Sortie v = outil({"--records", QString::fromStdString(records::describe(l_lecteur)), "verify"});
    EXPECT_EQ(v.code, 0) << v.out << v.err;
    sql("DROP DATABASE IF EXISTS " + nom + " WITH (FORCE)");
}
