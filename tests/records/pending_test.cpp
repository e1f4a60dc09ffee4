// The waiting list of records and the journal of a run under way, on real
// files: what a line of the list reads as (a table, the older one-path lines
// among them), an entry that leaves only for its own database, a line that
// cannot be read kept through every rewrite, the lock held by another
// process, and journals found again, or left alone while their run is held.
#include <gtest/gtest.h>

#include "records/journal.h"
#include "records/pending.h"
#include "runtime/rt_fichier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

bool ecrire(const std::string& chemin, const std::string& octets) {
    return rt_ecrire_fichier(chemin, octets, RT_ECRITURE_BINAIRE) == 0;
}

std::string lire(const std::string& chemin) {
    std::string t;
    rt_lire_fichier(chemin, &t);
    return t;
}

records::PendingEntry entree(const std::string& record, const std::string& database) {
    records::PendingEntry e;
    e.record = record;
    e.database = database;
    e.run_id = "run-of-" + record;
    return e;
}

struct CasLigne {
    const char* nom;
    const char* ligne;
    bool lisible;
    const char* record;    // of the entry, when readable
    const char* database;  // of the entry
    int tentatives;
};

}  // namespace

class LigneAttente : public ::testing::TestWithParam<CasLigne> {};

TEST_P(LigneAttente, ReadsAsAnEntryOrIsKeptAsItWas) {
    const CasLigne& c = GetParam();
    const std::vector<records::PendingLine> l = records::parse_pending(std::string(c.ligne) + "\r\n\n");
    ASSERT_EQ(l.size(), 1u) << "the blank line and the line end are not lines";
    EXPECT_EQ(l[0].entry.has_value(), c.lisible) << l[0].problem;
    if (c.lisible) {
        EXPECT_EQ(l[0].entry->record, c.record);
        EXPECT_EQ(l[0].entry->database, c.database);
        EXPECT_EQ(l[0].entry->attempts, c.tentatives);
    } else {
        EXPECT_FALSE(l[0].problem.empty());
        // Written back, it is the same line, byte for byte.
        EXPECT_EQ(records::format_pending(l), std::string(c.ligne) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lignes, LigneAttente,
    ::testing::Values(
        CasLigne{"entry", R"({"record":"/r/a.json","database":"sqlite:/d.sqlite","run_id":"u","added":"t","attempts":2,"last_attempt":"t2","reason":"no answer"})",
                 true, "/r/a.json", "sqlite:/d.sqlite", 2},
        CasLigne{"entry_without_counts", R"({"record":"/r/b.json","database":"postgresql://u@h:5432/db"})", true,
                 "/r/b.json", "postgresql://u@h:5432/db", 0},
        // The list of older versions: a path, for the database in force.
        CasLigne{"older_list", "../runs/x/SN_2025-01-01_120000.json", true, "../runs/x/SN_2025-01-01_120000.json",
                 "", 0},
        CasLigne{"cut_short", R"({"record":"/r/c.json","datab)", false, "", "", 0},
        CasLigne{"no_record", R"({"database":"sqlite:/d.sqlite"})", false, "", "", 0},
        CasLigne{"record_not_text", R"({"record":12,"database":"sqlite:/d.sqlite"})", false, "", "", 0},
        CasLigne{"attempts_not_count", R"({"record":"/r/d.json","attempts":-3})", false, "", "", 0},
        CasLigne{"array", R"({"record":"/r/e.json","reason":["x"]})", false, "", "", 0}),
    [](const ::testing::TestParamInfo<CasLigne>& i) { return std::string(i.param.nom); });

TEST(ListeAttente, AnEntryLeavesOnlyForItsOwnDatabaseAndUnreadableLinesStay) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const std::string chemin = QFile::encodeName(d.path()).toStdString() + "/records-pending.txt";
    // A line nobody can read, there before the program.
    ASSERT_TRUE(ecrire(chemin, "{broken\n/older/run.json\n"));
    records::PendingList l(chemin, ecrire);
    std::string e;
    ASSERT_TRUE(l.add(entree("/r/a.json", "sqlite:/one.sqlite"), &e)) << e;
    ASSERT_TRUE(l.add(entree("/r/a.json", "sqlite:/two.sqlite"), &e)) << e;
    ASSERT_TRUE(l.note_failure("/r/a.json", "sqlite:/one.sqlite", "cannot connect", &e)) << e;
    ASSERT_TRUE(l.note_failure("/r/a.json", "sqlite:/one.sqlite", "cannot connect again", &e)) << e;
    // Added again (the same run handed on again): refreshed, not doubled, its attempts kept.
    ASSERT_TRUE(l.add(entree("/r/a.json", "sqlite:/one.sqlite"), &e)) << e;

    std::vector<records::PendingLine> lignes;
    ASSERT_TRUE(l.read(&lignes, &e)) << e;
    ASSERT_EQ(lignes.size(), 4u);
    EXPECT_FALSE(lignes[0].entry);
    EXPECT_EQ(lignes[1].entry->record, "/older/run.json");
    EXPECT_EQ(lignes[2].entry->database, "sqlite:/one.sqlite");
    EXPECT_EQ(lignes[2].entry->attempts, 2);
    EXPECT_EQ(lignes[2].entry->reason, "cannot connect again");
    EXPECT_FALSE(lignes[2].entry->added.empty());
    EXPECT_EQ(lignes[3].entry->attempts, 0);

    // Committed in the second database: only that entry goes.
    ASSERT_TRUE(l.remove("/r/a.json", "sqlite:/two.sqlite", &e)) << e;
    ASSERT_TRUE(l.remove("/older/run.json", "", &e)) << e;
    ASSERT_TRUE(l.read(&lignes, &e)) << e;
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].text, "{broken") << "kept as it was, through every rewrite";
    EXPECT_EQ(lignes[1].entry->database, "sqlite:/one.sqlite");
    EXPECT_EQ(lire(chemin).rfind("{broken\n", 0), 0u);
}

// A list that cannot be written says so and leaves the file as it was.
TEST(ListeAttente, AWriteThatFailsLeavesTheListAsItWas) {
    QTemporaryDir d;
    const std::string chemin = QFile::encodeName(d.path()).toStdString() + "/records-pending.txt";
    records::PendingList l(chemin, ecrire);
    std::string e;
    ASSERT_TRUE(l.add(entree("/r/a.json", "sqlite:/one.sqlite"), &e));
    const std::string avant = lire(chemin);
    records::PendingList panne(chemin, [](const std::string&, const std::string&) { return false; });
    EXPECT_FALSE(panne.add(entree("/r/b.json", "sqlite:/one.sqlite"), &e));
    EXPECT_NE(e.find("cannot write"), std::string::npos) << e;
    EXPECT_EQ(lire(chemin), avant);
}

// Another program holding the list's lock (here a lock of this process,
// which QLockFile tells from a dead one by its living process): the list
// waits for it, then says who holds it, and changes nothing.
TEST(ListeAttente, AListHeldByAnotherProgramIsNotRewritten) {
    QTemporaryDir d;
    const std::string chemin = QFile::encodeName(d.path()).toStdString() + "/records-pending.txt";
    QLockFile tient(QString::fromStdString(chemin + ".lock"));
    ASSERT_TRUE(tient.tryLock(0));
    records::PendingList l(chemin, ecrire);
    l.set_lock_timeout(300);
    std::string e;
    EXPECT_FALSE(l.add(entree("/r/a.json", "sqlite:/one.sqlite"), &e));
    EXPECT_NE(e.find("is held by"), std::string::npos) << e;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(chemin)));
    std::vector<records::PendingLine> lignes;
    EXPECT_FALSE(l.read(&lignes, &e)) << "not read while another rewrites it";
    tient.unlock();
    EXPECT_TRUE(l.add(entree("/r/a.json", "sqlite:/one.sqlite"), &e)) << e;
}

// ---------------------------------------------------------------- journals

struct CasJournal {
    const char* nom;
    const char* octets;
    bool lisible;
};

class LectureJournal : public ::testing::TestWithParam<CasJournal> {};

TEST_P(LectureJournal, IsAJournalOrSaysWhyNot) {
    const CasJournal& c = GetParam();
    std::string e;
    const auto j = records::parse_journal(c.octets, &e);
    EXPECT_EQ(j.has_value(), c.lisible) << e;
    if (!c.lisible) {
        EXPECT_FALSE(e.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Journaux, LectureJournal,
    ::testing::Values(
        CasJournal{"whole",
                   R"({"format":"qxtorv2-run-journal","run_id":"u","folder":"/r","stem":"SN_1","database":"","written":"t"})"
                   "\n{\"run_id\": \"u\"}\n",
                   true},
        CasJournal{"no_header", "{\"run_id\": \"u\"}", false},
        CasJournal{"other_format", R"({"format":"x","run_id":"u","folder":"/r","stem":"s","database":"","written":"t"})"
                                   "\n{}\n",
                   false},
        CasJournal{"no_stem", R"({"format":"qxtorv2-run-journal","run_id":"u","folder":"/r","database":"","written":"t"})"
                              "\n{}\n",
                   false},
        CasJournal{"record_cut", R"({"format":"qxtorv2-run-journal","run_id":"u","folder":"/r","stem":"s","database":"","written":"t"})"
                                 "\n{\"run_id\": \"u\", \"verif",
                   false}),
    [](const ::testing::TestParamInfo<CasJournal>& i) { return std::string(i.param.nom); });

// The run's record in the journal comes back byte for byte; a journal held
// by its run is left alone, one nobody holds is handed on and goes, one
// that cannot be read stays and is named.
TEST(Journal, TheRecordComesBackWholeAndOnlyFromRunsNobodyHolds) {
    QTemporaryDir d;
    const std::string dossier = QFile::encodeName(d.path()).toStdString() + "/runs-open";
    const std::string record = "{\n  \"run_id\": \"b\",\n  \"value\": 0.1\n}\n";
    records::JournalHeader h;
    h.folder = "/runs";
    h.stem = "SN-1_2025-07-14_093000";
    h.database = "sqlite:/db.sqlite";
    h.written = "2025-07-14T07:30:00Z";
    std::string e;
    records::RunJournal tenu(dossier, "a", ecrire);
    ASSERT_TRUE(tenu.ok());
    ASSERT_TRUE(tenu.write(h, "{\"run_id\": \"a\"}\n", &e)) << e;
    {
        records::RunJournal laisse(dossier, "b", ecrire);
        ASSERT_TRUE(laisse.ok());
        ASSERT_TRUE(laisse.write(h, record, &e)) << e;
        // Let go without closing, as a killed program lets it go.
    }
    ASSERT_TRUE(ecrire(dossier + "/c.journal", "not a journal"));

    std::vector<records::JournalEntry> vus;
    std::vector<std::string> problemes;
    const int n = records::recover_left_open(
        dossier, [&](const records::JournalEntry& j) { vus.push_back(j); return true; }, &problemes);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(vus.size(), 1u) << "the run still held is not taken";
    EXPECT_EQ(vus[0].header.run_id, "b");
    EXPECT_EQ(vus[0].header.stem, h.stem);
    EXPECT_EQ(vus[0].header.database, h.database);
    EXPECT_EQ(vus[0].record, record);
    ASSERT_EQ(problemes.size(), 1u);
    EXPECT_NE(problemes[0].find("c.journal"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dossier + "/b.journal")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dossier + "/c.journal")));

    // A handler that cannot make the record safe leaves the journal for next time.
    {
        records::RunJournal laisse(dossier, "b", ecrire);
        ASSERT_TRUE(laisse.write(h, record, &e)) << e;
    }
    EXPECT_EQ(records::recover_left_open(dossier, [](const records::JournalEntry&) { return false; }, nullptr), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dossier + "/b.journal")));

    // Closed by its run: nothing left.
    ASSERT_TRUE(tenu.close(&e)) << e;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(tenu.path())));
}
