// The program writing its runs into the records database, on SQLite and on
// a real PostgreSQL server: a combined run lands equal to its record, and a
// database that cannot be reached during a run loses nothing and doubles
// nothing once it is back.
#include "procedure/banc.h"

#include "calib/registre.h"
#include "records/records.h"
#include "registre/reponses.h"
#include "shell/messages_registre.h"

#include <nlohmann/json.hpp>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <cstdlib>

namespace {

std::vector<records::PointHistory> history_of(records::Database& b, const std::string& serial) {
    std::vector<records::PointHistory> v;
    std::string e;
    EXPECT_TRUE(b.history(serial, &v, &e)) << e;
    return v;
}
bool exported(records::Database& b, bool csv, std::string* out, std::string* error) {
    out->clear();
    const auto sink = [out](std::string_view piece) {
        out->append(piece);
        return true;
    };
    return csv ? b.export_csv({}, sink, error) : b.export_json({}, sink, error);
}

// What a program printed (its errors after, unless only the output is wanted).
std::string sortie(const QString& programme, const QStringList& args, int* code, bool erreurs = true) {
    QProcess p;
    p.start(programme, args);
    p.waitForFinished(120000);
    *code = p.exitCode();
    const QByteArray t = p.readAllStandardOutput() + (erreurs ? p.readAllStandardError() : QByteArray());
    return QString::fromUtf8(t).trimmed().toStdString();
}

const QString kCluster = QStringLiteral(QX_SOURCE_DIR "/tools/pg-cluster.sh");

}  // namespace

class Registre : public Banc, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Banc::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        postgresql = std::string(GetParam()) == "postgresql";
        if (postgresql) {
            const char* serveur = std::getenv("QX_TEST_POSTGRESQL");
            if (!serveur || !*serveur) {
                const char* why = "PostgreSQL is not available: no server named by QX_TEST_POSTGRESQL "
                                  "(bash .ci/run starts one and sets it)";
                if (std::getenv("CI")) FAIL() << why;
                GTEST_SKIP() << why;
            }
            // A server of this test's own, so that it can be stopped and started again.
            int code = 0;
            uri = sortie("bash", {kCluster, "start", grappe.path()}, &code);
            ASSERT_EQ(code, 0) << uri;
            // The laboratory's administrator has made the schema: a bench never does.
            std::string e;
            ASSERT_TRUE(records::Database::migrate(*records::parse_location(uri).location, &e)) << e;
        } else {
            uri = "sqlite:" + repertoire() + "/db/records.sqlite";
        }
        registre_forcer_emplacement(uri);
        registre_demarrage();
        sim_set_range_error(SIM_R_5V, 1.02, 0.0);  // the first verification finds 4.9 V out of band
    }
    void TearDown() override {
        registre_fermer();
        registre_forcer_emplacement("");
        releve_apres_ecriture(nullptr);
        if (postgresql && !uri.empty()) {
            int code = 0;
            sortie("bash", {kCluster, "stop", grappe.path()}, &code);
        }
        Banc::TearDown();
    }
    // A combined run on two points to its end; `au_milieu` after the first statement.
    void passage_combine(const std::function<void()>& au_milieu = {}) {
        liste({{F_VDC, 1, 4.9f, 400}, {F_VDC, 2, 49.0f, 400}});
        demarrer(cf_menu_verifajust);
        verifier_phase();
        confirmer_constat();
        if (au_milieu) au_milieu();
        ASSERT_TRUE(MODE == 2 && SOUS_MODE == 0);
        ajuster_phase();
        ASSERT_EQ(SOUS_MODE, 4);
        verifier_phase();
        confirmer_constat();
        ASSERT_FALSE(procedure_ouverte());
    }
    std::unique_ptr<records::Database> base() {
        std::string error;
        auto b = records::Database::open(*records::parse_location(uri).location, &error);
        EXPECT_TRUE(b) << error;
        return b;
    }
    // Makes the database unreachable, and reachable again.
    void couper() {
        int code = 0;
        if (postgresql) {
            const std::string t = sortie("bash", {kCluster, "stop", grappe.path()}, &code);
            ASSERT_EQ(code, 0) << t;
        } else {
            // A file where the database's folder should be: nothing can be opened there.
            registre_fermer();
            ASSERT_TRUE(QDir(dir.path()).rename("db", "db-away"));
            ASSERT_EQ(rt_ecrire_fichier(chemin("db"), "not a folder"), 0);
        }
    }
    void retablir() {
        int code = 0;
        if (postgresql) {
            const std::string t = sortie("bash", {kCluster, "start", grappe.path()}, &code);
            ASSERT_EQ(code, 0) << t;
        } else {
            ASSERT_TRUE(QFile::remove(dir.path() + "/db"));
            ASSERT_TRUE(QDir(dir.path()).rename("db-away", "db"));
        }
    }

    bool postgresql = false;
    std::string uri;
    QTemporaryDir grappe;
};

INSTANTIATE_TEST_SUITE_P(Backends, Registre, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// The combined run in the database is its record: exported back, the same
// JSON; its points of both phases, as found and as left, and its words.
TEST_P(Registre, ACombinedRunLandsEqualToItsRecord) {
    passage_combine();
    ASSERT_NE(releve_fichier[0], '\0');
    EXPECT_FALSE(vu(msg_registre_injoignable));
    const auto fichier = nlohmann::ordered_json::parse(lire(releve_fichier));
    auto b = base();
    ASSERT_TRUE(b);
    std::string out, error;
    ASSERT_TRUE(exported(*b, false, &out, &error)) << error;
    const auto exporte = nlohmann::ordered_json::parse(out);
    ASSERT_EQ(exporte.size(), 1u);
    EXPECT_EQ(exporte[0], fichier) << "the record whole";
    EXPECT_EQ(exporte[0].dump(), fichier.dump()) << "the same texts of the numbers";

    const auto runs = runs_of(*b);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].uid, fichier["run_id"]);
    EXPECT_EQ(runs[0].procedure, "verification and adjustment");
    EXPECT_EQ(runs[0].verdict, "satisfies");
    ASSERT_TRUE(exported(*b, true, &out, &error)) << error;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + 2 + 2) << out;
    EXPECT_NE(out.find("first verification,as found"), std::string::npos);
    EXPECT_NE(out.find("second verification,as left"), std::string::npos);
    const auto h = history_of(*b, "SN-4711");
    ASSERT_EQ(h.size(), 2u);
    ASSERT_EQ(h[1].runs.size(), 1u);
    ASSERT_TRUE(h[1].runs[0].error_percent_of_tolerance);
    EXPECT_GT(*h[1].runs[0].error_percent_of_tolerance, 100.0) << "4.9 V read 2 % high: outside its tolerance";
}

// The database goes away in the middle of a run: the technician is told, the
// record stays and waits; at the next start it is written, once.
TEST_P(Registre, ADatabaseLostDuringARunGetsTheRunAtTheNextStart) {
    passage_combine();  // written while the database answers
    const std::string premier = releve_fichier;
    sim_set_range_error(SIM_R_5V, 1.03, 0.0);  // drifted again since
    passage_combine([this] { couper(); });
    const std::string second = releve_fichier;
    ASSERT_NE(second, premier);
    EXPECT_TRUE(vu_texte(std::string(T(msg_registre_injoignable)).substr(0, 30))) << "the technician is told";
    EXPECT_FALSE(lire(second).empty()) << "the record is kept";
    EXPECT_NE(lire(registre_fichier_attente()).find(second), std::string::npos);

    retablir();
    registre_fermer();  // the program starts again
    EXPECT_EQ(registre_demarrage(), 1);
    EXPECT_EQ(registre_demarrage(), 0) << "nothing left waiting";
    EXPECT_EQ(lire(registre_fichier_attente()), "");
    auto b = base();
    ASSERT_TRUE(b);
    const auto runs = runs_of(*b);
    ASSERT_EQ(runs.size(), 2u) << "nothing lost, nothing doubled";
    EXPECT_NE(runs[0].uid, runs[1].uid);
    // Importing the kept file by hand as well changes nothing.
    EXPECT_EQ(b->import_record(lire(second), "again").status, records::ImportResult::Status::already_there);
    EXPECT_EQ(runs_of(*b).size(), 2u);
}

// qxtorv2-records on the program's database: the terminal's view and the
// script's view of the same runs, and its exit codes.
TEST_P(Registre, TheToolListsShowsAndRefusesWithItsExitCodes) {
    passage_combine();
    const QString outil = QStringLiteral(QX_BIN_DIR "/qxtorv2-records");
    const QString u = QString::fromStdString(uri);
    int code = -1;
    const std::string liste_json = sortie(outil, {"--records", u, "list", "--json"}, &code, false);
    ASSERT_EQ(code, 0) << liste_json;
    const auto l = nlohmann::json::parse(liste_json);
    ASSERT_EQ(l.size(), 1u);
    for (const char* k : {"id", "serial", "procedure", "started", "verdict"}) EXPECT_TRUE(l[0].contains(k)) << k;
    EXPECT_EQ(l[0]["serial"], "SN-4711");
    const std::string vue = sortie(outil, {"--records", u, "show", QString::number(l[0]["id"].get<int>())}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(vue.find("second verification"), std::string::npos) << vue;
    EXPECT_NE(sortie(outil, {"--records", u, "history", "SN-4711"}, &code).find("VDC 5 V"), std::string::npos);
    EXPECT_EQ(code, 0);
    sortie(outil, {"--records", u, "history", "12\"34"}, &code);
    EXPECT_EQ(code, 1) << "a serial with a quote";
    sortie(outil, {"--records", u, "show", "999999"}, &code);
    EXPECT_EQ(code, 1);
    sortie(outil, {"--records", u, "frobnicate"}, &code);
    EXPECT_EQ(code, 2);
    sortie(outil, {"--records", "postgresql://user:secret@localhost/db", "list"}, &code);
    EXPECT_EQ(code, 2) << "no password in a location";
    ASSERT_EQ(rt_ecrire_fichier(chemin("corrupt.json"), "{\"format\": \"qxtorv2-run-record\", "), 0);
    hors_schema << "corrupt.json";
    const std::string refus = sortie(outil, {"--records", u, "import", QString::fromStdString(chemin("corrupt.json"))},
                                     &code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(refus.find("not JSON"), std::string::npos) << refus;
    EXPECT_NE(sortie(outil, {"--records", u, "import", dir.path()}, &code).find("1 already there"),
              std::string::npos);

    // The certificate of the run, from its record as the database keeps it: this run noted no
    // customer, no place, no conditions, and no laboratory settings give its standards, so
    // nothing a certificate must state is there and none is made.
    const QString pdf = QString::fromStdString(chemin("certificat.pdf"));
    const std::string fait = sortie(outil, {"--records", u, "certificate", QString::number(l[0]["id"].get<int>()),
                                            "-o", pdf, "--language", "en"},
                                    &code);
    EXPECT_EQ(code, 1) << fait;
    EXPECT_NE(fait.find("the certificate lacks the customer; the location of calibration"), std::string::npos) << fait;
    EXPECT_FALSE(QFile::exists(pdf));
    sortie(outil, {"--records", u, "certificate", "999999", "-o", pdf}, &code);
    EXPECT_EQ(code, 1) << "no such run";
    sortie(outil, {"--records", u, "certificate", QString::number(l[0]["id"].get<int>())}, &code);
    EXPECT_EQ(code, 2) << "no file named";
}
