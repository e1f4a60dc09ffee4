// Tamper evidence on SQLite and on a real PostgreSQL server: the chain holds
// over what was imported, in batches too; each change the owner can still
// make (a reading, a verdict, a run removed, an audit entry rewritten, the
// last run removed) is named by verify; imports in batches write each run once.
#include "fixture.h"

#include <QProcess>

#include <functional>

using records::ImportResult;

class Chaine : public BaseDeTest {
protected:
    // Three runs of one meter, imported one by one; their numbers.
    std::vector<long long> trois_passages(records::Database& b) {
        std::vector<long long> ids;
        for (const char* debut : {"2024-01-15T09:00:00+01:00", "2024-07-15T09:00:00+02:00", "2025-01-15T09:00:00+01:00"}) {
            RecordSpec s;
            s.started = debut;
            const ImportResult r = b.import_record(texte(make_record(s)), debut);
            EXPECT_EQ(r.status, ImportResult::Status::imported) << r.message;
            ids.push_back(r.run_id);
        }
        return ids;
    }
    // What the owner must do first to change a table kept as it was written.
    std::vector<std::string> sans_garde(const std::string& table) {
        if (postgresql()) return {"ALTER TABLE " + table + " DISABLE TRIGGER USER"};
        return {"DROP TRIGGER " + table + "_no_update", "DROP TRIGGER " + table + "_no_delete"};
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, Chaine, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// Each change an owner can still make, on a database of its own: verify
// names the first entry that no longer matches, and says the chain held before.
TEST_P(Chaine, VerifyNamesTheFirstRunOrEntryTheOwnerChanged) {
    const struct {
        const char* cas;
        std::vector<std::string> tables;  // whose guard the owner removes first
        std::function<std::vector<std::string>(const std::vector<long long>&)> changement;
        std::string attendu;  // in the broken entry's name; {2} for the second run's number
    } cas[] = {
        {"a reading changed", {"point_result"},
         [](const auto& ids) {
             return std::vector<std::string>{"UPDATE point_result SET reading = 20.0 WHERE run_id = " +
                                             std::to_string(ids[1]) + " AND seq = 1"};
         },
         "run {2} ("},
        {"a verdict changed", {"run"},
         [](const auto& ids) {
             return std::vector<std::string>{"UPDATE run SET verdict = 'satisfies', outcome = 'x' WHERE id = " +
                                             std::to_string(ids[0])};
         },
         "run {1} ("},
        {"a run removed from the middle", {"run", "point_result", "run_standard"},
         [](const auto& ids) {
             const std::string id = std::to_string(ids[1]);
             return std::vector<std::string>{"DELETE FROM point_result WHERE run_id = " + id,
                                             "DELETE FROM run_standard WHERE run_id = " + id,
                                             "DELETE FROM run WHERE id = " + id};
         },
         "run {3} ("},
        {"the last run removed", {"run", "point_result", "run_standard"},
         [](const auto& ids) {
             const std::string id = std::to_string(ids[2]);
             return std::vector<std::string>{"DELETE FROM point_result WHERE run_id = " + id,
                                             "DELETE FROM run_standard WHERE run_id = " + id,
                                             "UPDATE meter SET last_run_id = NULL",
                                             "DELETE FROM run WHERE id = " + id};
         },
         "run {3} "},
        {"an audit entry rewritten", {"audit_log"},
         [](const auto&) {
             return std::vector<std::string>{"UPDATE audit_log SET actor = 'someone else' WHERE id = "
                                             "(SELECT MIN(id) FROM audit_log)"};
         },
         "audit entry "},
    };
    int n = 0;
    for (const auto& c : cas) {
        location = autre_base("cas" + std::to_string(++n));
        records::Database& b = ouvrir();
        const std::vector<long long> ids = trois_passages(b);
        std::string error;
        records::Verification v;
        ASSERT_TRUE(b.verify(&v, &error)) << error;
        ASSERT_TRUE(v.intact) << c.cas << ": " << v.broken;
        EXPECT_EQ(v.runs, 3);
        EXPECT_EQ(v.audit_entries, 3);
        EXPECT_EQ(v.run_head.size(), 64u);
        base.reset();

        // The guard of the tables is there for everyone, the owner included, until removed.
        EXPECT_NE(executer(c.changement(ids).back()), "") << c.cas << ": refused while the guard is there";
        for (const std::string& t : c.tables)
            for (const std::string& sql : sans_garde(t)) ASSERT_EQ(executer(sql), "") << sql;
        for (const std::string& sql : c.changement(ids)) ASSERT_EQ(executer(sql), "") << c.cas << ": " << sql;

        records::Database& apres = ouvrir();
        ASSERT_TRUE(apres.verify(&v, &error)) << error;
        EXPECT_FALSE(v.intact) << c.cas;
        std::string attendu = c.attendu;
        for (int k = 1; k <= 3; ++k)
            if (const auto at = attendu.find("{" + std::to_string(k) + "}"); at != std::string::npos)
                attendu.replace(at, 3, std::to_string(ids[k - 1]));
        EXPECT_EQ(v.broken.rfind(attendu, 0), 0u) << c.cas << ": " << v.broken;
        base.reset();

        // The tool says the same, with its exit status.
        QProcess p;
        p.start(QStringLiteral(QX_BIN_DIR "/qxtorv2-records"),
                {"--records", QString::fromStdString(records::describe(location)), "verify"});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1) << c.cas;
        EXPECT_NE(p.readAllStandardOutput().toStdString().find("the chain is broken at " + attendu), std::string::npos)
            << c.cas;
    }
}

// A batch: the runs in the order given, a refused record and a repeated one
// told apart, every run once, the chain whole, the record compressed and
// given back as it came.
TEST_P(Chaine, ABatchWritesEachRunOnceAndInTheChain) {
    records::Database& b = ouvrir();
    std::vector<std::string> textes;
    for (int i = 0; i < 450; ++i) {
        RecordSpec s;
        s.serial = "SN-" + std::to_string(i % 40);
        s.readings = {10.0 + i * 0.001, 20.0, 30.0, 40.0, 50.0};
        textes.push_back(texte(make_record(s)));
    }
    textes[7] = textes[3];                            // the same record twice in one import
    textes[300] = textes[300].substr(0, 100);         // cut short
    textes[301] = "\xEF\xBB\xBF" + textes[301];       // a byte order mark before it
    std::vector<records::Incoming> lot;
    for (size_t i = 0; i < textes.size(); ++i) lot.push_back({textes[i], "f" + std::to_string(i) + ".json"});
    const std::vector<ImportResult> r = b.import_records(lot);
    ASSERT_EQ(r.size(), textes.size());
    for (size_t i = 0; i < r.size(); ++i) {
        const auto attendu = i == 7     ? ImportResult::Status::already_there
                             : i == 300 ? ImportResult::Status::refused
                                        : ImportResult::Status::imported;
        EXPECT_EQ(r[i].status, attendu) << i << ": " << r[i].message;
    }
    EXPECT_EQ(compter("SELECT COUNT(*) FROM run"), 448);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM point_result"), 448 * 5);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM meter"), 40);
    EXPECT_EQ(compter("SELECT COUNT(*) FROM audit_log WHERE action = 'run imported'"), 448);
    // In the order given: the numbers grow with the files.
    EXPECT_LT(r[0].run_id, r[1].run_id);
    EXPECT_LT(r[250].run_id, r[449].run_id);
    std::optional<std::string> rec;
    std::string error;
    ASSERT_TRUE(b.record(r[301].run_id, &rec, &error)) << error;
    ASSERT_TRUE(rec);
    std::string comme_venu = textes[301].substr(3);  // without its mark and its last line end
    comme_venu.pop_back();
    EXPECT_EQ(*rec, comme_venu);
    records::Verification v;
    ASSERT_TRUE(b.verify(&v, &error)) << error;
    EXPECT_TRUE(v.intact) << v.broken;
    EXPECT_EQ(v.runs, 448);
    // A second import of the same batch adds nothing.
    for (const ImportResult& again : b.import_records(lot))
        EXPECT_NE(again.status, ImportResult::Status::imported) << again.message;
    EXPECT_EQ(compter("SELECT COUNT(*) FROM run"), 448);
}

// The CSV export is the same bytes on both databases (the server writes its
// rows itself, the file's are read one by one): texts quoted where they must
// be, those a spreadsheet would run begin with an apostrophe, an empty value
// is an empty cell, numbers in their shortest exact form.
TEST_P(Chaine, TheCsvExportIsTheSameOnEitherDatabase) {
    records::Database& b = ouvrir();
    RecordSpec s;
    s.readings = {9.5, 20.25, 1e-7};
    ojson r = make_record(s, "0f0e0d0c-0b0a-4908-8706-050403020100");
    auto& p = r["verifications"][0]["points"];
    p[0]["reading_text"] = "=1+1";
    p[1]["reading_text"] = "a,\"b\"";
    p[2]["reading_text"] = nullptr;
    p[2]["unit"] = "line\nbreak";
    ASSERT_EQ(b.import_record(texte(r), "csv.json").status, ImportResult::Status::imported);
    std::string out, error;
    ASSERT_TRUE(exporter(b, true, {}, &out, &error)) << error;
    const std::string run = std::to_string(passage(b, "0f0e0d0c-0b0a-4908-8706-050403020100")->id);
    const std::string debut = run + ",0f0e0d0c-0b0a-4908-8706-050403020100,SN-100,verification,2025-03-10T10:00:00+01:00,"
                                    "verification,as found,";
    const std::string attendu =
        "run,run_id,serial,procedure,started,phase,state,index,function,range,unit,value,frequency,status,reading,"
        "reading_text,overload,limit_min,limit_max,band_min,band_max,in_band,verdict,error_percent_of_tolerance,"
        "time\n" +
        debut + "0,VDC,50 V,V,10,,measured,9.5,\"'=1+1\",0,9,11,9.3,10.7,1,in band,-50,2025-03-10T10:00:00+01:00\n" +
        debut + "1,VDC,50 V,V,20,,measured,20.25,\"a,\"\"b\"\"\",0,19,21,19.3,20.7,1,in band,25,2025-03-10T10:00:00+01:00\n" +
        debut + "2,VDC,50 V,\"line\nbreak\",30,,measured,1e-07,,0,29,31,29.3,30.7,0,in tolerance,-2999.99999,"
                "2025-03-10T10:00:00+01:00\n";
    EXPECT_EQ(out, attendu);
}
