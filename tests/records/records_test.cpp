// The records database on SQLite and on a real PostgreSQL server: imports
// (whole, once, in one transaction), what bad input leaves, history and due
// dates, the migrations, the register of standards and the audit log.
#include "fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <set>

using records::ImportResult;

class Base : public BaseDeTest {};

INSTANTIATE_TEST_SUITE_P(Backends, Base, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// The same record twice is one run; the run keeps the record whole and its
// points; the export gives the record back equal to what was imported.
TEST_P(Base, ARecordImportedTwiceIsOneRunKeptWhole) {
    records::Database& b = ouvrir();
    const ojson r = make_record({});
    const ImportResult a = b.import_record(texte(r), "a.json");
    ASSERT_EQ(a.status, ImportResult::Status::imported) << a.message;
    const ImportResult again = b.import_record(texte(r), "a-copy.json");
    EXPECT_EQ(again.status, ImportResult::Status::already_there) << again.message;
    EXPECT_EQ(again.run_id, a.run_id);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM run"), 1);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM point_result"), 3);

    // A different record under the same identity is refused, not merged.
    ojson autre = r;
    autre["verifications"][0]["points"][0]["reading"] = 10.9;
    EXPECT_EQ(b.import_record(texte(autre), "b.json").status, ImportResult::Status::refused);

    std::string out, error;
    ASSERT_TRUE(exporter(b, false, {}, &out, &error)) << error;
    const ojson back = ojson::parse(out);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], r);
    const auto runs = lister(b);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].serial, "SN-100");
    EXPECT_EQ(runs[0].verdict, "satisfies");
    EXPECT_EQ(runs[0].next_due, "2026-03-10");
    ASSERT_TRUE(passage(b, runs[0].uid));
    EXPECT_EQ(passage(b, runs[0].uid)->id, a.run_id);
}

// Bad input: a clear message, and the database exactly as it was.
TEST_P(Base, BadInputIsRefusedWithItsReasonAndChangesNothing) {
    records::Database& b = ouvrir();
    ASSERT_EQ(b.import_record(texte(make_record({})), "good.json").status, ImportResult::Status::imported);
    const long long runs = compter("SELECT COUNT(*) FROM run"), audit = compter("SELECT COUNT(*) FROM audit_log"),
                    meters = compter("SELECT COUNT(*) FROM meter");
    const std::string entier = texte(make_record({}));
    RecordSpec guillemet;
    guillemet.serial = "12\"34'; DROP TABLE run; --";
    RecordSpec cyrillique;
    cyrillique.serial = "\xD0\xA1\xD0\x9D-42";  // Cyrillic letters
    RecordSpec nouveau;
    nouveau.format_version = records::kRecordFormatVersion + 1;
    const struct {
        std::string octets, attendu;
    } cas[] = {
        {entier.substr(0, entier.size() / 2), "not JSON"},
        {"{\"format\": \"qxtorv2-run-record\", \"format_version\": 1, ]", "not JSON"},
        {"[1, 2, 3]", "not a QX-TORV2 C run record"},
        {texte(make_record(nouveau)), "newer than this program reads"},
        {texte(make_record(guillemet)), "quote"},
        {texte(make_record(cyrillique)), "another script"},
        {"\xFF\xFE{}", "not JSON"},
    };
    for (const auto& c : cas) {
        const ImportResult r = b.import_record(c.octets, "bad.json");
        EXPECT_EQ(r.status, ImportResult::Status::refused) << c.attendu;
        EXPECT_NE(r.message.find(c.attendu), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("bad.json"), std::string::npos) << r.message;
    }
    // A serial meant to break a query is only a serial that is not there.
    EXPECT_TRUE(historique(b, "x' OR '1'='1").empty());
    EXPECT_TRUE(lister(b, {"x' OR '1'='1", {}}).empty());
    EXPECT_EQ(compter("SELECT COUNT(*) FROM run"), runs);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_log"), audit);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM meter"), meters);
}

// Three runs of one meter: each point's as-found error in percent of its
// tolerance, run after run, and the meter due from its last run's interval.
TEST_P(Base, HistoryFollowsEachPointAndTheLastRunSetsTheDueDate) {
    records::Database& b = ouvrir();
    RecordSpec s;
    s.started = "2024-01-15T09:00:00+01:00";
    s.readings = {10.1, 20.0, 29.5};
    ASSERT_EQ(b.import_record(texte(make_record(s)), "1").status, ImportResult::Status::imported);
    s.started = "2025-01-15T09:00:00+01:00";
    s.readings = {10.3, 20.1, 29.2};
    s.interval = "6 mois";
    ASSERT_EQ(b.import_record(texte(make_record(s)), "2").status, ImportResult::Status::imported);
    // Imported late, an older run does not move the due date back.
    s.started = "2023-01-15T09:00:00+01:00";
    s.readings = {9.9, 19.8, 30.0};
    s.interval = "1 month";
    ASSERT_EQ(b.import_record(texte(make_record(s)), "0").status, ImportResult::Status::imported);
    RecordSpec autre;
    autre.serial = "SN-200";
    autre.started = "2025-02-01T08:00:00+00:00";
    autre.interval = "2 years";
    ASSERT_EQ(b.import_record(texte(make_record(autre)), "3").status, ImportResult::Status::imported);

    const auto h = historique(b, "SN-100");
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].value, 10.0);
    ASSERT_EQ(h[0].runs.size(), 3u);
    const double attendu[] = {-10.0, 10.0, 30.0};  // 9.9, 10.1, 10.3 against +/-1, oldest first
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(h[0].runs[i].error_percent_of_tolerance);
        EXPECT_NEAR(*h[0].runs[i].error_percent_of_tolerance, attendu[i], 1e-9) << i;
    }
    EXPECT_NEAR(*h[2].runs[1].error_percent_of_tolerance, -50.0, 1e-9);
    EXPECT_NEAR(*h[2].runs[2].error_percent_of_tolerance, -80.0, 1e-9);

    const QDate jour(2025, 7, 1);
    auto d = echeances(b, 30, jour);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].serial, "SN-100");
    EXPECT_EQ(d[0].due, "2025-07-15");
    EXPECT_EQ(d[0].days_left, 14);
    EXPECT_TRUE(echeances(b, 13, jour).empty());
    EXPECT_EQ(echeances(b, 30, QDate(2027, 3, 1)).size(), 2u) << "overdue meters are due";
    std::optional<records::RunSummary> avant, encore;
    std::string erreur;
    ASSERT_TRUE(b.previous_run("SN-100", 0, &avant, &erreur)) << erreur;
    ASSERT_TRUE(avant);
    EXPECT_EQ(avant->started, "2025-01-15T09:00:00+01:00");
    EXPECT_EQ(avant->started_utc, "2025-01-15T08:00:00Z");
    ASSERT_TRUE(b.previous_run("SN-100", avant->id, &encore, &erreur)) << erreur;
    ASSERT_TRUE(encore);
    EXPECT_EQ(encore->started, "2024-01-15T09:00:00+01:00");

    std::string out, error;
    ASSERT_TRUE(exporter(b, true, {"SN-200", {}}, &out, &error)) << error;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4) << out;
    EXPECT_EQ(out.rfind("run,run_id,serial,", 0), 0u);
}

// A database of an earlier schema, with a run and an audit entry as the
// program of that schema wrote them: a bench of a server refuses it, naming
// the owner's migrate; once migrated (an SQLite file by its bench) the run
// and the entry are in the chain, the record compressed and given back whole.
// A database of a later schema is refused and left alone.
TEST_P(Base, MigrationsBringAnEarlierSchemaIntoTheChainAndRefuseANewerOne) {
    std::string error;
    const ojson r = make_record({});
    {
        auto v2 = records::Database::open_at_version(location, 2, &error);
        ASSERT_TRUE(v2) << error;
        EXPECT_EQ(v2->schema_version(), 2);
        records::Standard st{0, "CAL-5500", "C-1", "CERT-1", "2024-01-01", "2025-01-01", ""};
        ASSERT_TRUE(v2->add_standard(st, "Ana", &error)) << error;
    }
    // The run as schema 2 kept it: its record whole in a text column.
    ASSERT_EQ(executer("INSERT INTO meter (serial, model) VALUES ('SN-100', 'TORV II')"), "");
    ASSERT_EQ(executer("INSERT INTO run (uid, meter_id, procedure, started, started_utc, verdict, imported_utc, "
                       "format_version, record) VALUES ('" + r["run_id"].get<std::string>() +
                       "', (SELECT id FROM meter), 'verification', '2025-03-10T10:00:00+01:00', "
                       "'2025-03-10T09:00:00Z', 'satisfies', '2025-03-10T09:30:00Z', 1, '" + r.dump() + "')"),
              "");
    ASSERT_EQ(executer("INSERT INTO point_result (run_id, phase, state, seq, function, range_label, status, overload, "
                       "verdict, reading) VALUES ((SELECT id FROM run), 'verification', 'as found', 0, 'VDC', '50 V', "
                       "'measured', 0, 'in band', 10.2)"),
              "");
    EXPECT_NE(executer("SELECT hash FROM run"), "") << "schema 2 has no chain yet";

    std::string pourquoi;
    records::Failure echec = records::Failure::none;
    if (location.kind == records::Location::Kind::postgresql) {
        EXPECT_FALSE(records::Database::open(location, &pourquoi, records::Access::write, &echec));
        EXPECT_EQ(echec, records::Failure::schema_older);
        EXPECT_NE(pourquoi.find("schema version 2, older"), std::string::npos) << pourquoi;
        EXPECT_NE(pourquoi.find("qxtorv2-records migrate"), std::string::npos) << pourquoi;
        EXPECT_EQ(compter("SELECT MAX(version) FROM schema_version"), 2) << "a bench changed nothing";
    }
    EXPECT_FALSE(records::Database::open(location, &pourquoi, records::Access::read, &echec));
    EXPECT_EQ(echec, records::Failure::schema_older) << "nothing read from a schema it does not know";

    records::Database& b = ouvrir();  // migrates: the owner on a server, the bench on a file
    EXPECT_EQ(b.schema_version(), records::kSchemaVersion);
    EXPECT_NE(executer("SELECT record FROM run"), "") << "the record is no longer kept as text";
    records::Verification v;
    ASSERT_TRUE(b.verify(&v, &error)) << error;
    EXPECT_TRUE(v.intact) << v.broken;
    EXPECT_EQ(v.runs, 1);
    EXPECT_EQ(v.audit_entries, 1);
    std::string out;
    ASSERT_TRUE(exporter(b, false, {}, &out, &error)) << error;
    EXPECT_EQ(ojson::parse(out)[0], r);
    ASSERT_EQ(etalons(b, false).size(), 1u);
    EXPECT_EQ(journal(b).back().action, "standard added");
    ASSERT_EQ(b.import_record(texte(make_record({})), "a").status, ImportResult::Status::imported);
    ASSERT_TRUE(b.verify(&v, &error)) << error;
    EXPECT_TRUE(v.intact) << v.broken;
    EXPECT_EQ(v.runs, 2);
    base.reset();

    ASSERT_EQ(executer("INSERT INTO schema_version (version, applied_utc, description) VALUES (99, 'x', 'later')"), "");
    for (const auto access : {records::Access::read, records::Access::write}) {
        EXPECT_FALSE(records::Database::open(location, &error, access, &echec));
        EXPECT_EQ(echec, records::Failure::schema_newer);
        EXPECT_NE(error.find("newer than this program knows"), std::string::npos) << error;
    }
    EXPECT_FALSE(records::Database::migrate(location, &error));
    EXPECT_EQ(compter("SELECT COUNT(*) FROM run"), 2);
}

// An expired standard kept on the technician's word: refused by the check,
// written into the audit log with who and why when the run is imported, and
// the log itself refuses to be changed, even from outside the program.
TEST_P(Base, OverrideOfAnExpiredStandardIsInTheAppendOnlyAuditLog) {
    records::Database& b = ouvrir();
    std::string error;
    const auto id = b.add_standard({0, "CAL-5500", "C-1", "CERT-7", "2023-01-31", "2024-01-31", ""}, "Ana", &error);
    ASSERT_TRUE(id) << error;
    std::vector<records::StandardCheck> check;
    ASSERT_TRUE(b.check_standards({{"CAL-5500", "C-1"}, {"CAL-9", "none"}}, QDate(2025, 3, 10), &check, &error))
        << error;
    ASSERT_EQ(check.size(), 2u);
    ASSERT_TRUE(check[0].entry);
    EXPECT_TRUE(check[0].expired);
    EXPECT_FALSE(check[1].entry);

    RecordSpec s;
    s.override_expired = true;
    s.operator_name = "Bruno";
    ASSERT_EQ(b.import_record(texte(make_record(s)), "run.json").status, ImportResult::Status::imported);
    bool vu = false;
    for (const records::AuditEntry& e : journal(b))
        if (e.action == "run with a standard override") {
            vu = true;
            EXPECT_EQ(e.actor, "Bruno");
            EXPECT_EQ(e.subject, "CAL-5500 C-1");
            EXPECT_NE(e.detail.find("only calibrator on site"), std::string::npos) << e.detail;
        }
    EXPECT_TRUE(vu);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM run_standard WHERE expired = 1 AND overridden = 1 AND standard_id = " +
                      std::to_string(*id)),
              1);

    const long long n = compter("SELECT COUNT(*) FROM audit_log");
    EXPECT_NE(executer("UPDATE audit_log SET actor = 'someone else'"), "");
    EXPECT_NE(executer("DELETE FROM audit_log"), "");
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_log"), n);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_log WHERE actor = 'someone else'"), 0);

    ASSERT_TRUE(b.retire_standard(*id, "Ana", &error)) << error;
    EXPECT_TRUE(etalons(b, false).empty());
    EXPECT_EQ(etalons(b, true).size(), 1u);
    EXPECT_FALSE(b.retire_standard(*id, "Ana", &error)) << "already retired";
}

// Two benches importing at the same time into one database, 200 runs each,
// 20 of them the same records on both: every run there exactly once.
TEST_P(Base, TwoBenchesWritingAtOnceLeaveEveryRunOnce) {
    ouvrir();
    base.reset();
    QTemporaryDir a, c;
    std::set<std::string> uids;
    std::vector<std::string> communs;
    for (int i = 0; i < 20; ++i) communs.push_back(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    auto ecrire = [&](const QTemporaryDir& d, int banc) {
        for (int i = 0; i < 200; ++i) {
            RecordSpec s;
            s.serial = "SN-" + std::to_string(i % 37);  // meters shared by both benches
            const std::string uid =
                i < 20 ? communs[i] : QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
            uids.insert(uid);
            QFile f(d.filePath(QString("run-%1-%2.json").arg(banc).arg(i)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const std::string t = texte(make_record(s, uid));
            f.write(t.data(), static_cast<qint64>(t.size()));
        }
    };
    ecrire(a, 1);
    ecrire(c, 2);
    QProcess p1, p2;
    for (QProcess* p : {&p1, &p2}) p->setProcessChannelMode(QProcess::MergedChannels);
    const QString outil = QStringLiteral(QX_BIN_DIR "/qxtorv2-records");
    p1.start(outil, {"--records", QString::fromStdString(uri), "import", a.path()});
    p2.start(outil, {"--records", QString::fromStdString(uri), "import", c.path()});
    ASSERT_TRUE(p1.waitForFinished(240000));
    ASSERT_TRUE(p2.waitForFinished(240000));
    EXPECT_EQ(p1.exitCode(), 0) << p1.readAll().right(2000).toStdString();
    EXPECT_EQ(p2.exitCode(), 0) << p2.readAll().right(2000).toStdString();
    EXPECT_EQ(uids.size(), 380u);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM run"), 380);
    EXPECT_EQ(compter("SELECT COUNT(DISTINCT uid) FROM run"), 380);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM point_result"), 380 * 3);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM meter"), 37);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_log WHERE action = 'run imported'"), 380);
}

// Looking at a location (the Test of the records settings) changes nothing:
// no file made, an older schema left as it is; it counts what is there, and
// a file that is not a database is named as such.
TEST_P(Base, AProbeSaysWhatIsThereAndChangesNothing) {
    records::Probe p;
    std::string error;
    ASSERT_TRUE(records::Database::probe(location, &p, &error)) << error;
    EXPECT_EQ(p.schema_version, 0);
    EXPECT_EQ(p.runs, 0);
    if (location.kind == records::Location::Kind::sqlite) {
        EXPECT_FALSE(p.exists);
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(location.path))) << "no file made by a probe";
    } else {
        EXPECT_TRUE(p.exists);
        EXPECT_NE(executer("SELECT COUNT(*) FROM schema_version"), "") << "no schema made by a probe";
    }
    {
        auto v1 = records::Database::open_at_version(location, 1, &error);
        ASSERT_TRUE(v1) << error;
        ASSERT_TRUE(v1->add_standard({0, "CAL-5500", "C-1", "CERT-1", "2024-01-01", "2025-01-01", ""}, "Ana", &error));
        const auto retire = v1->add_standard({0, "CAL-5500", "C-2", "CERT-2", "2024-01-01", "2025-01-01", ""}, "Ana", &error);
        ASSERT_TRUE(retire) << error;
        ASSERT_TRUE(v1->retire_standard(*retire, "Ana", &error)) << error;
    }
    ASSERT_TRUE(records::Database::probe(location, &p, &error)) << error;
    EXPECT_TRUE(p.exists);
    EXPECT_EQ(p.schema_version, 1);
    EXPECT_EQ(p.standards, 1) << "the retired one is not counted";
    EXPECT_EQ(compter("SELECT MAX(version) FROM schema_version"), 1) << "left at its schema";
    {
        records::Database& b = ouvrir();
        RecordSpec s;
        ASSERT_EQ(b.import_record(texte(make_record(s)), "a").status, ImportResult::Status::imported);
        s.started = "2025-04-10T10:00:00+01:00";
        ASSERT_EQ(b.import_record(texte(make_record(s)), "b").status, ImportResult::Status::imported);
        base.reset();
    }
    ASSERT_TRUE(records::Database::probe(location, &p, &error)) << error;
    EXPECT_EQ(p.schema_version, records::kSchemaVersion);
    EXPECT_EQ(p.runs, 2);

    if (location.kind == records::Location::Kind::sqlite) {
        const std::string autre = dossier.path().toStdString() + "/notes.sqlite";
        QFile f(QString::fromStdString(autre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        records::Location l = location;
        l.path = autre;
        EXPECT_FALSE(records::Database::probe(l, &p, &error));
        EXPECT_NE(error.find("is not an SQLite database"), std::string::npos) << error;
    } else {
        records::Location l = location;
        l.database = "qx_no_such_database";
        EXPECT_FALSE(records::Database::probe(l, &p, &error));
        EXPECT_NE(error.find("cannot open the records database"), std::string::npos) << error;
    }
}
