// qxtorv2-records as a user meets it, on real SQLite files: its command
// line, exit statuses and times; a damaged file, a file deleted while open,
// a read-only copy, a file held by another connection; output that cannot
// be turned against its reader (control characters, formulas in CSV,
// existing files, passwords in any spelling).
#include "fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#ifndef _WIN32
#include <unistd.h>
#endif

using records::ImportResult;

namespace {

struct Sortie {
    int code = -1;
    std::string out, err;
};

Sortie outil(const QStringList& args, const QString& programme = QStringLiteral(QX_BIN_DIR "/qxtorv2-records")) {
    QProcess p;
    p.start(programme, args);
    Sortie s;
    if (!p.waitForFinished(120000)) return s;
    s.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = p.readAllStandardOutput().toStdString();
    s.err = p.readAllStandardError().toStdString();
    return s;
}

bool ecrire(const QString& chemin, const std::string& octets) {
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets.data(), static_cast<qint64>(octets.size())) ==
                                                static_cast<qint64>(octets.size());
}

}  // namespace

class Outil : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        chemin = dossier.filePath("records.sqlite");
        uri = "sqlite:" + chemin;
        location = *records::parse_location(uri.toStdString()).location;
    }
    // A database with n runs (one meter each), closed cleanly (its journal folded in).
    void remplir(int n, const RecordSpec& modele = {}) {
        std::string error;
        auto b = records::Database::open(location, &error);
        ASSERT_TRUE(b) << error;
        std::vector<std::string> t;
        for (int i = 0; i < n; ++i) {
            RecordSpec s = modele;
            if (n > 1) s.serial = "SN-" + std::to_string(i);
            t.push_back(texte(make_record(s)));
        }
        std::vector<records::Incoming> lot;
        for (const std::string& x : t) lot.push_back({x, "f.json"});
        for (const ImportResult& r : b->import_records(lot)) ASSERT_EQ(r.status, ImportResult::Status::imported) << r.message;
    }
    Sortie sur(QStringList args) {
        args.prepend(uri);
        args.prepend("--records");
        return outil(args);
    }
    QTemporaryDir dossier;
    QString chemin, uri;
    records::Location location;
};

// The command line: help and version, usage errors naming what is wrong
// (exit 2), nothing found (exit 1) alike for every query, a reading command
// that creates nothing (exit 3).
TEST_F(Outil, UsageErrorsNothingFoundAndAMissingDatabaseEachHaveTheirStatus) {
    remplir(1);
    const struct {
        QStringList args;
        int code;
        const char* dit;  // in what it printed ("" : nothing asked)
    } cas[] = {
        {{"--help"}, 0, "Exit status: 0 done; 1 nothing found"},
        {{"-v"}, 0, "qxtorv2-records "},
        {{"--frobnicate", "list"}, 2, "frobnicate"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{}, 2, "a command is needed"},
        {{"list", "--days", "3"}, 2, "--days does not apply to list"},
        {{"due", "--days", "abc"}, 2, "--days takes a whole number"},
        {{"due", "--days", "-1"}, 2, "--days takes a whole number"},
        {{"audit", "--last", "0"}, 2, "--last takes a whole number"},
        {{"list", "--since", "2025-13-01"}, 2, "--since takes a date"},
        {{"show"}, 2, "show is written: show RUN"},
        {{"export"}, 2, "export needs --format"},
        {{"certificate", "1"}, 2, "certificate needs -o"},
        {{"dcc", "1"}, 2, "dcc needs -o"},
        {{"standards", "retire", "x"}, 2, "standards retire takes the number"},
        {{"show", "99"}, 1, "no run 99"},
        {{"history", "NOPE"}, 1, "no as-found result for NOPE"},
        {{"history", "NOPE", "--json"}, 1, "["},
        {{"list", "--serial", "NOPE"}, 1, "no run"},
        {{"list", "--since", "2099-01-01"}, 1, "no run"},
        {{"standards", "list"}, 1, "no reference standard"},
        {{"show", "1"}, 0, "SN-100"},
        {{"history", "SN-100"}, 0, "VDC 50 V"},
        {{"affected"}, 2, "affected is written: affected STANDARD"},
        {{"affected", "C-1", "--error", "300"}, 2, "--error: an error needs ppm, % or its unit"},
        {{"affected", "C-1", "--error", "3 furlongs"}, 2, "\"furlongs\" is not ppm"},
        {{"affected", "C-1", "--format", "xml"}, 2, "affected takes --format csv or json"},
        {{"affected", "C-1", "--days", "3"}, 2, "--days does not apply to affected"},
        {{"affected", "NOPE"}, 1, "the register has no calibration of standard NOPE: give the day"},
        {{"affected", "C-1", "--since", "2099-01-01"}, 1, "no run used it in that time"},
        {{"affected", "C-1", "--since", "2020-01-01"}, 0, "1 run(s)"},
        {{"interval", "NOPE"}, 1, "no run of the model NOPE"},
        {{"interval", "a", "b"}, 2, "interval is written: interval [MODEL]"},
        {{"interval"}, 0, "TORV II"},
        {{"due", "--recommended", "--days", "36500"}, 0, "RECOMMENDED"},
    };
    for (const auto& c : cas) {
        const Sortie s = sur(c.args);
        EXPECT_EQ(s.code, c.code) << c.args.join(' ').toStdString() << "\n" << s.out << s.err;
        EXPECT_NE((s.out + s.err).find(c.dit), std::string::npos) << c.args.join(' ').toStdString() << "\n" << s.out << s.err;
        if (c.code == 2) {
            EXPECT_EQ(s.out, "") << "usage errors on standard error";
        }
    }
    // A reading command never makes a database, nor its folders.
    const QString absent = dossier.filePath("no/such/dir/r.sqlite");
    for (const char* commande : {"list", "verify", "audit", "check"}) {
        const Sortie s = outil({"--records", "sqlite:" + absent, commande});
        EXPECT_EQ(s.code, 3) << commande;
        EXPECT_NE(s.err.find("does not exist"), std::string::npos) << s.err;
    }
    for (const QStringList& args : {QStringList{"affected", "C-1", "--since", "2020-01-01"}, QStringList{"interval"}}) {
        const Sortie s = outil(QStringList{"--records", "sqlite:" + absent} + args);
        EXPECT_EQ(s.code, 3) << args.join(' ').toStdString();
        EXPECT_NE(s.err.find("does not exist"), std::string::npos) << s.err;
    }
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath("no"))) << "nothing created";
}

// affected as the quality manager reads it: the text, the JSON's runs and
// changed points, the CSV with a customer a spreadsheet would run, the
// audit entry; -o writes it whole, never over a file without --force.
TEST_F(Outil, AffectedNamesTheRunsThePointsAndTheCustomers) {
    std::string error;
    {
        auto b = records::Database::open(location, &error);
        ASSERT_TRUE(b) << error;
        ASSERT_TRUE(b->add_standard({0, "CAL-5500", "C-1", "CERT-1", "2025-01-31", "2026-01-31", ""}, "Lab", &error));
        const struct {
            const char* serial;
            std::vector<double> readings;
            const char* customer;
        } runs[] = {{"SN-1", {10.2, 19.9}, "ACME"}, {"SN-2", {10.7, 19.9}, "=cmd|' /C calc'!A0"}};
        for (const auto& r : runs) {
            RecordSpec spec;
            spec.serial = r.serial;
            spec.readings = r.readings;
            ojson j = make_record(spec);
            j["information"]["customer"] = r.customer;
            ASSERT_EQ(b->import_record(texte(j), r.serial).status, ImportResult::Status::imported);
        }
    }
    // 4 % of 10 V: 10.7 + 0.4 = 11.1 is out of 9..11; 10.2 + 0.4 and 19.9 + 0.8 stay in.
    const Sortie t = sur({"affected", "C-1", "--error", "4%", "--by", "Quality"});
    ASSERT_EQ(t.code, 0) << t.err;
    EXPECT_NE(t.out.find("standard C-1: runs from 2025-01-31 (its calibration of certificate CERT-1) to now; error 4%"),
              std::string::npos)
        << t.out;
    EXPECT_NE(t.out.find("2 run(s); 1 point(s) change in 1 run(s)"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("reading 10.7 -> 11.1  U 0 -> 0.4  pass -> fail"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("customers to tell: =cmd|' /C calc'!A0"), std::string::npos) << t.out;

    const Sortie j = sur({"affected", "C-1", "--error", "4%", "--json"});
    ASSERT_EQ(j.code, 0) << j.err;
    const ojson r = ojson::parse(j.out);
    ASSERT_EQ(r["runs"].size(), 2u);
    EXPECT_EQ(r["runs"][0]["serial"], "SN-1");
    EXPECT_EQ(r["runs"][1]["points_changed"], 1);
    EXPECT_EQ(r["runs"][1]["statement_after"], "does not conform");
    EXPECT_EQ(r["runs"][1]["positions"], ojson::array({1}));
    ASSERT_EQ(r["changed"].size(), 1u);
    EXPECT_EQ(r["changed"][0]["serial"], "SN-2");
    EXPECT_EQ(r["changed"][0]["zone_before"], "pass");
    EXPECT_EQ(r["changed"][0]["zone_after"], "fail");
    EXPECT_EQ(r["changed"][0]["reading_after"], 11.1);
    EXPECT_EQ(r["error"]["ppm"], 40000);
    EXPECT_EQ(r["calibration"]["certificate"], "CERT-1");
    EXPECT_TRUE(r["until"].is_null());

    const Sortie c = sur({"affected", "C-1", "--error", "4%", "--format", "csv"});
    ASSERT_EQ(c.code, 0) << c.err;
    EXPECT_NE(c.out.find(",SN-2,\"'=cmd|' /C calc'!A0\","), std::string::npos) << c.out;
    const Sortie sans = sur({"affected", "C-1", "--format", "csv"});
    EXPECT_EQ(std::count(sans.out.begin(), sans.out.end(), '\n'), 3) << "a heading and a line per run: " << sans.out;

    const QString fichier = dossier.filePath("affected.csv");
    ASSERT_TRUE(ecrire(fichier, "precious"));
    EXPECT_EQ(sur({"affected", "C-1", "--format", "csv", "-o", fichier}).code, 1);
    ASSERT_EQ(sur({"affected", "C-1", "--format", "csv", "-o", fichier, "--force"}).code, 0);
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), sans.out);

    const Sortie a = sur({"audit"});
    EXPECT_NE(a.out.find("Quality       affected query      standard C-1  from 2025-01-31 to now, error 4%: 2 run(s)"),
              std::string::npos)
        << a.out;
}

// Thirty meters of one model found in tolerance a year after their first
// run: 30 of 30, the range's lower limit 0.05^(1/30) = 0.90497 is above
// the 90 % target: lengthened to 365.25 ln 0.9 / ln 0.90497 = 385.4, 385
// days. A 95 % target in laboratory.ini keeps it (0.90497..1 holds 0.95);
// the due list shows it beside the 12 months in force.
TEST_F(Outil, IntervalRecommendsFromTheModelsHistory) {
    std::string error;
    {
        auto b = records::Database::open(location, &error);
        ASSERT_TRUE(b) << error;
        const QDate today = QDate::currentDate();
        std::vector<std::string> textes;
        for (int i = 0; i < 30; ++i)
            for (const QDate& d : {today.addDays(-400), today.addDays(-35)}) {
                RecordSpec spec;
                spec.serial = "M-" + std::to_string(i);
                spec.started = d.toString("yyyy-MM-dd").toStdString() + "T10:00:00+00:00";
                textes.push_back(texte(make_record(spec)));
            }
        std::vector<records::Incoming> lot;
        for (const std::string& t : textes) lot.push_back({t, "m.json"});
        for (const ImportResult& r : b->import_records(lot)) ASSERT_EQ(r.status, ImportResult::Status::imported);
    }
    const Sortie j = sur({"interval", "--json"});
    ASSERT_EQ(j.code, 0) << j.err;
    const ojson r = ojson::parse(j.out);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["model"], "TORV II");
    EXPECT_EQ(r[0]["calibrations"], 30);
    EXPECT_EQ(r[0]["in_tolerance"], 30);
    EXPECT_EQ(r[0]["observed_reliability"], 1.0);
    EXPECT_NEAR(r[0]["confidence_range"][0].get<double>(), 0.904966147145, 1e-9);
    EXPECT_EQ(r[0]["decision"], "lengthen");
    EXPECT_EQ(r[0]["interval"], 385);
    EXPECT_EQ(r[0]["interval_in_force_days"], 365.25);
    EXPECT_EQ(r[0]["not_counted"], 30) << "each meter's first run";
    const Sortie d = sur({"due", "--days", "36500", "--recommended"});
    ASSERT_EQ(d.code, 0) << d.err;
    EXPECT_NE(d.out.find("365 days    385 days (lengthen)"), std::string::npos) << d.out;
    const Sortie dj = sur({"due", "--days", "36500", "--recommended", "--json"});
    EXPECT_EQ(ojson::parse(dj.out)[0]["recommended_interval_days"], 385);

    // The laboratory's own target, in laboratory.ini beside the program.
    const QString programme = dossier.filePath("qxtorv2-records");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/qxtorv2-records"), programme));
    ASSERT_TRUE(ecrire(dossier.filePath("laboratory.ini"), "[intervals]\nreliability_target = 95 %\n"));
    const Sortie k = outil({"--records", uri, "interval"}, programme);
    ASSERT_EQ(k.code, 0) << k.err;
    EXPECT_NE(k.out.find("reliability target 95.0 %"), std::string::npos) << k.out;
    EXPECT_NE(k.out.find("90.5-100.0 %     keep                  365 days"), std::string::npos) << k.out;
    ASSERT_TRUE(ecrire(dossier.filePath("laboratory.ini"), "[intervals]\nreliability_target = 0.95\n"));
    const Sortie faux = outil({"--records", uri, "interval"}, programme);
    EXPECT_NE(faux.err.find("laboratory.ini: line 2: reliability_target is a percentage"), std::string::npos) << faux.err;
    EXPECT_NE(faux.out.find("reliability target 90.0 %"), std::string::npos) << "the default, said so: " << faux.out;
}


// One form of time everywhere: UTC with Z, whatever offset the record had.
TEST_F(Outil, EveryTimePrintedIsUtc) {
    RecordSpec s;
    s.started = "2025-03-10T10:00:00+01:00";
    remplir(1, s);
    for (const QStringList& args : {QStringList{"list"}, QStringList{"list", "--json"}, QStringList{"show", "1"},
                                    QStringList{"history", "SN-100"}, QStringList{"history", "SN-100", "--json"}}) {
        const Sortie r = sur(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("2025-03-10T09:00:00Z"), std::string::npos) << args.join(' ').toStdString() << r.out;
        EXPECT_EQ(r.out.find("+01:00"), std::string::npos) << args.join(' ').toStdString() << r.out;
    }
    const Sortie a = sur({"audit"});
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(a.out[19], 'Z') << a.out;
}

// Stored texts that would act on a terminal or forge a line come out
// escaped; CSV cells that a spreadsheet would run begin with an apostrophe,
// numbers stay numbers.
TEST_F(Outil, StoredTextsCannotActOnTheirReader) {
    RecordSpec s;
    s.operator_name = "Eve\x1b]0;owned\x07\r\nforged line \xE2\x80\xAE" "evil";
    remplir(1, s);
    {
        std::string error;
        auto b = records::Database::open(location, &error);
        ASSERT_TRUE(b);
        ojson r = make_record({});
        r["verifications"][0]["points"][0]["reading_text"] = "=HYPERLINK(\"http://x\",\"y\")";
        r["verifications"][0]["points"][1]["reading_text"] = "@SUM(A1)";
        r["verifications"][0]["points"][2]["reading"] = 29.5;  // -50 % of its tolerance
        ASSERT_EQ(b->import_record(texte(r), "name\nwith a line end.json").status, ImportResult::Status::imported);
    }
    for (const QStringList& args : {QStringList{"show", "1"}, QStringList{"audit"}, QStringList{"list"}}) {
        const Sortie r = sur(args);
        ASSERT_EQ(r.code, 0) << r.err;
        for (const char* brut : {"\x1b", "\x07", "\r", "\xE2\x80\xAE"})
            EXPECT_EQ(r.out.find(brut), std::string::npos) << args.join(' ').toStdString();
        if (args[0] != "list") {
            EXPECT_NE(r.out.find("Eve\\x1b]0;owned\\x07\\r\\nforged line \\u202eevil"), std::string::npos) << r.out;
        }
    }
    const Sortie a = sur({"audit"});
    EXPECT_NE(a.out.find("name\\nwith a line end.json"), std::string::npos) << "one entry, one line: " << a.out;
    EXPECT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 2) << a.out;

    const Sortie c = sur({"export", "--format", "csv"});
    ASSERT_EQ(c.code, 0) << c.err;
    EXPECT_NE(c.out.find(",\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\","), std::string::npos) << c.out;
    EXPECT_NE(c.out.find(",\"'@SUM(A1)\","), std::string::npos) << c.out;
    EXPECT_NE(c.out.find(",-50,"), std::string::npos) << "a negative number is a number: " << c.out;
}

// -o never replaces a file without --force (a database among them); with
// --force the export replaces it whole.
TEST_F(Outil, AnExportOrACertificateReplacesAFileOnlyWithForce) {
    remplir(2);
    const QString victime = dossier.filePath("victim.sqlite");
    ASSERT_TRUE(ecrire(victime, "precious"));
    for (const QStringList& args : {QStringList{"export", "--format", "csv", "-o", victime},
                                    QStringList{"export", "--format", "json", "--output", victime},
                                    QStringList{"certificate", "1", "-o", victime},
                                    QStringList{"dcc", "1", "-o", victime}}) {
        const Sortie s = sur(args);
        EXPECT_EQ(s.code, 1) << args.join(' ').toStdString() << s.err;
        EXPECT_NE(s.err.find("exists: give --force"), std::string::npos) << s.err;
        QFile f(victime);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "precious");
    }
    const Sortie s = sur({"export", "--format", "json", "-o", victime, "--force"});
    ASSERT_EQ(s.code, 0) << s.err;
    QFile f(victime);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(ojson::parse(f.readAll().toStdString()).size(), 2u);
    EXPECT_EQ(QDir(dossier.path()).entryList({"*.part*", "*.tmp"}, QDir::Files).size(), 0) << "no temporary file left";
}

// A password is never printed, however it is spelled, by the library, the
// tool or the program.
TEST_F(Outil, APasswordIsNeverPrintedWhateverItsSpelling) {
    const char* const spellings[] = {
        "postgresql://user:hunter2@localhost/db",  "postgresql://user%3Ahunter2@localhost/db",
        "postgresql://user%3ahunter2@localhost/db", "postgres://user:hunter2@[::1]:5432/db",
        "postgresq://user:hunter2@localhost/db",   "postgresql:/user:hunter2@localhost/db",
        "pgsql://user:hunter2@localhost/db",       "user:hunter2@localhost/db",
        "postgresql://localhost/db?password=hunter2", "postgresql://localhost/db?sslpassword=hunter2",
        "postgresql://localhost/db?hunter2=1",     "postgresql://u@localhost/db#hunter2",
    };
    for (const char* t : spellings) {
        const records::LocationParse p = records::parse_location(t);
        EXPECT_FALSE(p.location) << t;
        EXPECT_EQ(p.error.find("hunter2"), std::string::npos) << t << ": " << p.error;
        const Sortie s = outil({"--records", t, "list"});
        EXPECT_EQ(s.code, 2) << t;
        EXPECT_EQ((s.out + s.err).find("hunter2"), std::string::npos) << t << ": " << s.err;
        const Sortie q = outil({"--records", t, "--simulate"}, QStringLiteral(QX_BIN_DIR "/qxtorv2c"));
        EXPECT_EQ(q.code, 2) << t;
        EXPECT_NE(q.err.find("--records"), std::string::npos) << "the program itself refused it: " << q.err;
        EXPECT_EQ((q.out + q.err).find("hunter2"), std::string::npos) << t << ": " << q.err;
    }
}

// Bytes flipped in a real file's pages: the file is said to be damaged, by
// check, by a query that meets the damage and before any write, with an
// exit status that is neither 0 nor 2; nothing is written into it.
TEST_F(Outil, ADamagedFileIsSaidToBeDamaged) {
    remplir(120);
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 pages = f.size() / 4096;
        ASSERT_GT(pages, 20);
        // The point results' leaf pages come after the runs' in the file.
        for (qint64 p = pages / 4; p < pages; p += 2) {
            f.seek(p * 4096 + 1000);
            f.write(QByteArray(48, '\x5a'));
        }
    }
    const Sortie c = sur({"check"});
    EXPECT_EQ(c.code, 4) << c.out << c.err;
    EXPECT_NE(c.out.find("is damaged"), std::string::npos) << c.out;
    const Sortie e = sur({"export", "--format", "csv"});
    EXPECT_NE(e.code, 0);
    EXPECT_NE(e.code, 2);
    EXPECT_NE(e.err.find("damaged"), std::string::npos) << e.err;
    const QString nouveau = dossier.filePath("new.json");
    ASSERT_TRUE(ecrire(nouveau, texte(make_record({}))));
    const qint64 taille = QFileInfo(chemin).size();
    const Sortie i = sur({"import", nouveau});
    EXPECT_EQ(i.code, 4) << i.err;
    EXPECT_NE(i.err.find("is damaged"), std::string::npos) << i.err;
    EXPECT_EQ(QFileInfo(chemin).size(), taille);
    EXPECT_FALSE(QFileInfo::exists(chemin + "-wal") && QFileInfo(chemin + "-wal").size() > 0) << "nothing written";
    records::Failure echec = records::Failure::none;
    std::string error;
    EXPECT_FALSE(records::Database::open(location, &error, records::Access::write, &echec));
    EXPECT_EQ(echec, records::Failure::damaged) << error;
}

// The file deleted (with its -wal and -shm) while the program holds it open:
// the next import is not taken into the unlinked file, it fails with the reason.
TEST_F(Outil, AFileDeletedWhileOpenFailsTheImport) {
    std::string error;
    auto b = records::Database::open(location, &error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(b->import_record(texte(make_record({})), "first.json").status, ImportResult::Status::imported);
    for (const char* fin : {"", "-wal", "-shm"}) QFile::remove(chemin + fin);
    ASSERT_FALSE(QFileInfo::exists(chemin));
    const ImportResult r = b->import_record(texte(make_record({})), "second.json");
    EXPECT_EQ(r.status, ImportResult::Status::failed);
    EXPECT_EQ(b->last_failure(), records::Failure::vanished);
    EXPECT_NE(r.message.find("no longer at its path"), std::string::npos) << r.message;
    // Another file put in its place is not the one opened either.
    b.reset();
    auto c = records::Database::open(location, &error);
    ASSERT_TRUE(c) << error;
    ASSERT_TRUE(QFile::rename(chemin, chemin + ".moved"));
    ASSERT_TRUE(ecrire(chemin, "x"));
    EXPECT_EQ(c->import_record(texte(make_record({})), "third.json").status, ImportResult::Status::failed);
}

// A read-only copy (a read-only mount; for another user, a folder and file
// without write permission) is listed, exported and verified; an import is
// refused by the medium.
TEST_F(Outil, AReadOnlyCopyIsReadAndNeverWritten) {
    remplir(3);
    const QString copie = dossier.filePath("ro");
    ASSERT_TRUE(QDir().mkpath(copie));
    ASSERT_TRUE(QFile::copy(chemin, copie + "/records.sqlite"));
    const QString u = "sqlite:" + copie + "/records.sqlite";
    const QString outil_ = QStringLiteral(QX_BIN_DIR "/qxtorv2-records");
    auto lancer = [&](const QString& commande) {
        QProcess p;
#ifndef _WIN32
        const bool root = getuid() == 0;
#else
        const bool root = false;
#endif
        if (root) {
            // Root writes through permissions: a read-only bind mount of its own.
            p.start("unshare", {"-m", "sh", "-c",
                                "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && \"$2\" --records \"$3\" " +
                                    commande,
                                "sh", copie, outil_, u});
        } else {
            QFile::setPermissions(copie + "/records.sqlite", QFile::ReadOwner);
            QFile::setPermissions(copie, QFile::ReadOwner | QFile::ExeOwner);
            p.start("sh", {"-c", "\"$1\" --records \"$2\" " + commande, "sh", outil_, u});
        }
        p.waitForFinished(60000);
        Sortie s{p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
        return s;
    };
    const Sortie probe = lancer("list");
    if (probe.err.find("mount") != std::string::npos && probe.code != 0)
        GTEST_SKIP() << "no read-only mount here: " << probe.err;
    EXPECT_EQ(probe.code, 0) << probe.err;
    EXPECT_NE(probe.out.find("3 run(s)"), std::string::npos) << probe.out;
    for (const char* commande : {"verify", "export --format csv", "history SN-1", "check"}) {
        const Sortie s = lancer(commande);
        EXPECT_EQ(s.code, 0) << commande << ": " << s.err;
    }
    ASSERT_TRUE(ecrire(dossier.filePath("n.json"), texte(make_record({}))));
    const Sortie i = lancer("import " + dossier.filePath("n.json"));
    EXPECT_NE(i.code, 0) << i.out;
    QFile::setPermissions(copie, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Another connection holds the file: the import gives up after the lock
// time-out with the reason, and goes through once the file is free.
TEST_F(Outil, AFileHeldByAnotherConnectionSendsTheRunToWait) {
    remplir(1);
    std::string error;
    auto b = records::Database::open(location, &error);
    ASSERT_TRUE(b) << error;
    b->set_time_limits({600, 5000});
    {
        QSqlDatabase autre = connexion_directe_vers("qx-hold", location);
        ASSERT_TRUE(autre.open());
        QSqlQuery x(autre);
        ASSERT_TRUE(x.exec("BEGIN EXCLUSIVE"));
        QElapsedTimer t;
        t.start();
        const ImportResult r = b->import_record(texte(make_record({})), "held.json");
        EXPECT_EQ(r.status, ImportResult::Status::failed);
        EXPECT_NE(r.message.find("locked"), std::string::npos) << r.message;
        EXPECT_LT(t.elapsed(), 4000);
        x.exec("ROLLBACK");
        autre.close();
    }
    QSqlDatabase::removeDatabase("qx-hold");
    EXPECT_EQ(b->import_record(texte(make_record({})), "later.json").status, ImportResult::Status::imported);
}
