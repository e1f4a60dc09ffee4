// A laboratory's server, on the real PostgreSQL of the tests: the roles that
// setup makes (again and again, the same), a whole combined run written by a
// bench role, every other change refused to it by the server itself, a
// reader that only reads, TLS with verify-full and a wrong CA refused, a
// password from a password file, and a table held by another connection
// sending the run to wait with the reason, on SQLite too.
#include "fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <chrono>
#include <thread>

using records::ImportResult;

namespace {

std::string lire(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// A program's exit status and what it printed.
int lancer(const QStringList& args, std::string* sortie, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QX_BIN_DIR "/qxtorv2-records"), args);
    p.waitForFinished(120000);
    *sortie = (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
    return p.exitCode();
}

}  // namespace

class Serveur : public BaseDeTest {
protected:
    void SetUp() override {
        BaseDeTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string suffixe = nom_base.substr(3, 8);
        banc = "qxb_" + suffixe;
        lecteur = "qxr_" + suffixe;
    }
    records::Location en_tant_que(const std::string& role) const {
        records::Location l = location;
        l.user = role;
        return l;
    }
    std::string banc, lecteur;
};

INSTANTIATE_TEST_SUITE_P(Backends, Serveur, ::testing::Values("postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// setup makes the roles and grants, prints what it runs, changes nothing the
// second time, and the documentation gives the same statements.
TEST_P(Serveur, SetupMakesTheRolesOnceAndTheDocumentationGivesItsStatements) {
    std::string sortie;
    const QStringList args = {"--records", QString::fromStdString(uri), "setup", "--bench", QString::fromStdString(banc),
                              "--reader", QString::fromStdString(lecteur)};
    ASSERT_EQ(lancer(args, &sortie), 0) << sortie;
    EXPECT_NE(sortie.find("CREATE TABLE run "), std::string::npos) << "the schema first";
    EXPECT_NE(sortie.find("GRANT INSERT ON meter, run"), std::string::npos) << sortie;
    EXPECT_EQ(compter("SELECT COUNT(*) FROM pg_roles WHERE rolname IN ('" + banc + "', '" + lecteur + "')"), 2);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM pg_authid WHERE rolname = '" + banc + "' AND rolpassword IS NOT NULL"), 0)
        << "no password: the administrator sets it";
    std::string encore;
    ASSERT_EQ(lancer(args, &encore), 0) << encore;
    EXPECT_EQ(encore.find("CREATE TABLE run "), std::string::npos) << "the schema is already there";
    EXPECT_EQ(compter("SELECT MAX(version) FROM schema_version"), records::kSchemaVersion);

    // The documentation's statements, for its role names, are setup's own.
    std::string error;
    const auto attendu = records::Database::setup_statements({"qx_bench", "qx_reader"}, &error);
    ASSERT_FALSE(attendu.empty()) << error;
    const std::string doc = lire(QStringLiteral(QX_SOURCE_DIR "/docs/laboratory-server.md"));
    const auto debut = doc.find("<!-- setup statements -->");
    ASSERT_NE(debut, std::string::npos) << "docs/laboratory-server.md gives setup's statements";
    const auto bloc = doc.find("```sql\n", debut);
    const auto fin = doc.find("```", bloc + 7);
    ASSERT_NE(bloc, std::string::npos);
    std::string texte;
    for (const std::string& s : attendu) texte += s + ";\n";
    EXPECT_EQ(doc.substr(bloc + 7, fin - bloc - 7), texte);
    // And the statements of schema 4 that it gives are those migrate printed, in that order.
    const auto m4 = doc.find("```sql\n", doc.find("<!-- migration 4 -->"));
    ASSERT_NE(doc.find("<!-- migration 4 -->"), std::string::npos);
    const std::string bloc4 = doc.substr(m4 + 7, doc.find("```", m4 + 7) - m4 - 7);
    ASSERT_FALSE(bloc4.empty());
    EXPECT_NE(sortie.find(bloc4), std::string::npos) << bloc4;

    EXPECT_TRUE(records::Database::setup_statements({"Robert'); DROP", ""}, &error).empty());
    EXPECT_FALSE(error.empty());
}

// A bench role writes a whole combined run and its decision on a standard;
// every change beyond adding is refused by the server; the reader only reads.
TEST_P(Serveur, ABenchAddsItsRunsAndTheServerRefusesItEveryOtherChange) {
    std::string error;
    ASSERT_TRUE(records::Database::setup(location, {banc, lecteur}, &error)) << error;
    ASSERT_TRUE(ouvrir().add_standard({0, "CAL-5500", "C-1", "CERT-1", "2024-01-01", "2026-01-01", ""}, "Ana", &error))
        << error;
    base.reset();

    records::Failure echec = records::Failure::none;
    auto b = records::Database::open(en_tant_que(banc), &error, records::Access::write, &echec);
    ASSERT_TRUE(b) << error;
    const std::string combine = lire(QStringLiteral(QX_SOURCE_DIR "/fuzz/corpus/certificate/combined"));
    ASSERT_FALSE(combine.empty());
    const ImportResult r = b->import_record(combine, "combined.json");
    ASSERT_EQ(r.status, ImportResult::Status::imported) << r.message;
    ASSERT_TRUE(b->import_record(texte(make_record({})), "v.json").status == ImportResult::Status::imported);
    EXPECT_TRUE(b->log_override("CAL-5500", "C-1", "2026-01-01", "Ana", "only one on site", &error)) << error;
    EXPECT_GT(compter("SELECT COUNT(*) FROM point_result WHERE run_id = " + std::to_string(r.run_id)), 0);
    EXPECT_GT(compter("SELECT COUNT(*) FROM coefficient_word WHERE run_id = " + std::to_string(r.run_id)), 0);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM meter WHERE next_due = '2026-03-10'"), 1)
        << "the due date set through the owner's function";
    EXPECT_FALSE(b->retire_standard(1, "Ana", &error)) << "the register is the owner's";
    EXPECT_EQ(b->last_failure(), records::Failure::denied) << error;
    EXPECT_FALSE(b->add_standard({0, "CAL-1", "X", "C", "2024-01-01", "2026-01-01", ""}, "Ana", &error));
    EXPECT_EQ(b->last_failure(), records::Failure::denied) << error;
    records::Verification v;
    ASSERT_TRUE(b->verify(&v, &error)) << error;
    EXPECT_TRUE(v.intact) << v.broken;
    b.reset();

    const std::string run = std::to_string(r.run_id);
    const char* const interdits[] = {
        "CREATE TABLE notes (x TEXT)",
        "ALTER TABLE run ADD COLUMN note TEXT",
        "DROP TABLE audit_log",
        "DROP TRIGGER audit_log_no_change ON audit_log",
        "ALTER TABLE audit_log DISABLE TRIGGER USER",
        "ALTER TABLE point_result DISABLE TRIGGER USER",
        "UPDATE run SET verdict = 'satisfies'",
        "UPDATE point_result SET reading = 0",
        "UPDATE adjustment_row SET result = 'adjusted'",
        "UPDATE coefficient_word SET word_after = '0000'",
        "UPDATE audit_log SET actor = 'someone else'",
        "UPDATE meter SET next_due = '2099-01-01'",
        "UPDATE reference_standard SET due = '2099-01-01'",
        "DELETE FROM point_result",
        "DELETE FROM run_standard",
        "DELETE FROM audit_log",
        "TRUNCATE audit_log",
        "DELETE FROM schema_version",
        "INSERT INTO schema_version (version, applied_utc) VALUES (99, 'x')",
        "CREATE OR REPLACE FUNCTION qx_meter_after_runs(runs BIGINT[]) RETURNS void LANGUAGE sql AS $$ SELECT 1 $$",
    };
    const long long points = compter("SELECT COUNT(*) FROM point_result"), audit = compter("SELECT COUNT(*) FROM audit_log");
    for (const char* sql : interdits) {
        const std::string e = executer(sql, en_tant_que(banc));
        EXPECT_TRUE(e.find("permission denied") != std::string::npos || e.find("must be owner") != std::string::npos)
            << sql << ": " << e;
    }
    EXPECT_EQ(compter("SELECT COUNT(*) FROM point_result"), points);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_log"), audit);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM meter WHERE next_due = '2099-01-01'"), 0);

    // The reader reads, verifies and exports, and adds nothing.
    auto l = records::Database::open(en_tant_que(lecteur), &error, records::Access::read);
    ASSERT_TRUE(l) << error;
    std::vector<records::RunSummary> runs;
    ASSERT_TRUE(l->list({}, &runs, &error)) << error;
    EXPECT_EQ(runs.size(), 2u);
    ASSERT_TRUE(l->verify(&v, &error)) << error;
    EXPECT_TRUE(v.intact);
    const ImportResult refus = l->import_record(texte(make_record({})), "r.json");
    EXPECT_EQ(refus.status, ImportResult::Status::failed);
    EXPECT_NE(refus.message.find("refused it to this role"), std::string::npos) << refus.message;
    for (const char* sql : {"INSERT INTO audit_log (at_utc, actor, action) VALUES ('x', 'y', 'z')",
                            "DELETE FROM run_standard", "UPDATE run SET verdict = 'x'"})
        EXPECT_NE(executer(sql, en_tant_que(lecteur)).find("permission denied"), std::string::npos) << sql;

    // Reverse traceability: each role asks, and its query goes into the
    // chained log through the owner's function, which adds that entry alone.
    for (const std::string& role : {banc, lecteur}) {
        SCOPED_TRACE(role);
        auto d = records::Database::open(en_tant_que(role), &error, records::Access::write);
        ASSERT_TRUE(d) << error;
        records::AffectedReport rep;
        ASSERT_TRUE(d->affected({"C-1", std::nullopt, records::parse_standard_error("300ppm").error, role}, &rep,
                                &error))
            << error;
        EXPECT_EQ(rep.runs.size(), 1u) << "the run of the register's standard";
        const auto log = journal(*d);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().action, "affected query");
        EXPECT_EQ(log.back().actor, role);
        ASSERT_TRUE(d->verify(&v, &error)) << error;
        EXPECT_TRUE(v.intact) << v.broken;
    }
    EXPECT_NE(executer("SELECT qx_meter_after_runs(ARRAY[1::bigint])", en_tant_que(lecteur)).find("permission denied"),
              std::string::npos)
        << "the reader's one function is its query's entry";
    EXPECT_NE(executer("CREATE OR REPLACE FUNCTION qx_audit_query(TEXT, TEXT, TEXT, TEXT, TEXT, TEXT) RETURNS void "
                       "LANGUAGE sql AS $$ SELECT 1 $$",
                       en_tant_que(banc)),
              "");
}

// TLS as the laboratory sets it: verify-full with the server's CA connects
// (and the session is encrypted); another CA is refused; the location's
// parameters reach the server (application_name).
TEST_P(Serveur, TlsWithVerifyFullConnectsAndAWrongCaIsRefused) {
    const char* ca = std::getenv("QX_TEST_POSTGRESQL_CA");
    if (!ca || !*ca) {
        if (std::getenv("CI")) FAIL() << "no QX_TEST_POSTGRESQL_CA (tools/with-postgresql.sh sets it)";
        GTEST_SKIP() << "no QX_TEST_POSTGRESQL_CA (tools/with-postgresql.sh sets it)";
    }
    std::string error;
    ASSERT_TRUE(records::Database::migrate(location, &error)) << error;
    const std::string base_tls = uri + "?sslmode=verify-full&sslrootcert=" + ca + "&application_name=bench-7";
    auto l = records::parse_location(base_tls);
    ASSERT_TRUE(l.location) << l.error;
    EXPECT_EQ(records::parse_location(records::describe(*l.location)).location->parameters, l.location->parameters);
    auto b = records::Database::open(*l.location, &error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(b->import_record(texte(make_record({})), "tls.json").status, ImportResult::Status::imported);
    b.reset();
    EXPECT_EQ(compter("SELECT COUNT(*) FROM run"), 1);

    // Another CA, made for the test: the server's certificate is not one of its.
    const QString faux = dossier.filePath("other-ca.crt");
    QProcess o;
    o.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=Other CA",
                        "-keyout", dossier.filePath("other-ca.key"), "-out", faux});
    ASSERT_TRUE(o.waitForFinished(60000));
    ASSERT_EQ(o.exitCode(), 0) << o.readAllStandardError().toStdString();
    l = records::parse_location(uri + "?sslmode=verify-full&sslrootcert=" + faux.toStdString());
    ASSERT_TRUE(l.location) << l.error;
    records::Failure echec = records::Failure::none;
    EXPECT_FALSE(records::Database::open(*l.location, &error, records::Access::write, &echec));
    EXPECT_EQ(echec, records::Failure::unreachable);
    EXPECT_NE(error.find("certificate verify failed"), std::string::npos) << error;

    // The tool through the same location: listed over TLS.
    std::string sortie;
    EXPECT_EQ(lancer({"--records", QString::fromStdString(base_tls), "list", "--json"}, &sortie), 0) << sortie;
}

// A bench role with a password, as a laboratory gives it (scram): found in
// the file PGPASSFILE names, never in the location nor in what is printed.
TEST_P(Serveur, APasswordComesFromThePasswordFileAndIsNeverPrinted) {
    std::string error;
    ASSERT_TRUE(records::Database::setup(location, {banc, ""}, &error)) << error;
    ASSERT_TRUE(sql_admin("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'qx_password') THEN "
                          "CREATE ROLE qx_password NOLOGIN; END IF; END $$"));
    ASSERT_TRUE(sql_admin("GRANT qx_password TO " + banc));
    ASSERT_TRUE(sql_admin("SET password_encryption = 'scram-sha-256'; ALTER ROLE " + banc +
                          " PASSWORD 'Tr0ub4dor-secret'"));
    const records::Location l = en_tant_que(banc);
    const QString u = QString::fromStdString(records::describe(l));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("PGPASSWORD");
    env.insert("PGPASSFILE", dossier.filePath("absent"));
    std::string sortie;
    EXPECT_EQ(lancer({"--records", u, "list"}, &sortie, env), 3) << "no password, no entry";
    EXPECT_NE(sortie.find("password"), std::string::npos) << sortie;
    const QString fichier = dossier.filePath("pgpass");
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("127.0.0.1:%1:%2:%3:Tr0ub4dor-secret\n")
                    .arg(l.port)
                    .arg(QString::fromStdString(l.database), QString::fromStdString(banc))
                    .toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    env.insert("PGPASSFILE", fichier);
    EXPECT_EQ(lancer({"--records", u, "list"}, &sortie, env), 1) << sortie << " (reached: no run yet)";
    EXPECT_NE(sortie.find("no run"), std::string::npos) << sortie;
    EXPECT_EQ(sortie.find("Tr0ub4dor"), std::string::npos);
}

// A table held by another connection: the import gives up after the lock
// time-out with the reason (the run then waits), instead of waiting on.
TEST_P(Serveur, ALockedTableSendsTheRunToWaitWithTheReason) {
    records::Database& b = ouvrir();
    b.set_time_limits({800, 5000});
    QSqlDatabase autre = connexion_directe("qx-lock");
    ASSERT_TRUE(autre.open());
    {
        QSqlQuery x(autre);
        ASSERT_TRUE(x.exec("BEGIN"));
        ASSERT_TRUE(x.exec("LOCK TABLE run IN ACCESS EXCLUSIVE MODE")) << x.lastError().text().toStdString();
        QElapsedTimer t;
        t.start();
        const ImportResult r = b.import_record(texte(make_record({})), "held.json");
        EXPECT_EQ(r.status, ImportResult::Status::failed);
        EXPECT_NE(r.message.find("lock timeout"), std::string::npos) << r.message;
        EXPECT_LT(t.elapsed(), 4000);
        ASSERT_TRUE(x.exec("ROLLBACK"));
    }
    autre.close();
    autre = QSqlDatabase();
    QSqlDatabase::removeDatabase("qx-lock");
    EXPECT_EQ(b.import_record(texte(make_record({})), "later.json").status, ImportResult::Status::imported)
        << "the same connection goes on once the lock is gone";
}
