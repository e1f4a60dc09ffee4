// Reverse traceability and the as-found counts of the interval test, on
// SQLite and on the real PostgreSQL server: the error as written, a point
// judged again under each rule (figures worked by hand), the window a
// standard's register gives, the audit entry of every query, schema 3
// brought to 4 with its chain whole, and which runs count as calibrations.
#include "fixture.h"

#include <algorithm>
#include <cmath>

using records::ImportResult;
using unc::Zone;

// ---------------------------------------------------------------- plain functions

TEST(StandardError, TheErrorIsWrittenWithPpmPercentOrItsUnit) {
    const struct {
        const char* text;
        bool relative;
        double ppm_or_value;
        const char* unit;
    } bons[] = {
        {"300ppm", true, 300, ""},
        {" -300 PPM ", true, -300, ""},
        {"+0.03%", true, 300, ""},
        {"30uV", false, 30e-6, "V"},
        {"30\xC2\xB5V", false, 30e-6, "V"},
        {"-0.3mA", false, -0.3e-3, "A"},
        {"2mOhm", false, 2e-3, "Ohm"},
        {"1.5kohm", false, 1500, "Ohm"},
        {"10pF", false, 10e-12, "F"},
        {"0.1 Hz", false, 0.1, "Hz"},
        {"0.05C", false, 0.05, "\xC2\xB0" "C"},
        {"0.05\xC2\xB0" "C", false, 0.05, "\xC2\xB0" "C"},
        {"1e-5V", false, 1e-5, "V"},
    };
    for (const auto& c : bons) {
        SCOPED_TRACE(c.text);
        const records::StandardErrorParse p = records::parse_standard_error(c.text);
        ASSERT_TRUE(p.error) << p.problem;
        EXPECT_EQ(p.error->relative, c.relative);
        const double v = c.relative ? p.error->ppm : p.error->value;
        EXPECT_NEAR(v, c.ppm_or_value, std::fabs(c.ppm_or_value) * 1e-12);
        EXPECT_EQ(p.error->unit, c.unit);
    }
    EXPECT_EQ(records::parse_standard_error(" 300ppm ").error->text, "300ppm");
    const struct {
        const char* text;
        const char* words;
    } mauvais[] = {
        {"", "a number with ppm"},
        {"300", "needs ppm, % or its unit"},
        {"ppm", "a number with ppm"},
        {"3,5ppm", "\",5ppm\" is not ppm"},
        {"30 parsecs", "\"parsecs\" is not ppm"},
        {"1e999ppm", "a number with ppm"},
        {"nanV", "a number with ppm"},
    };
    for (const auto& c : mauvais) {
        SCOPED_TRACE(c.text);
        const records::StandardErrorParse p = records::parse_standard_error(c.text);
        EXPECT_FALSE(p.error);
        EXPECT_NE(p.problem.find(c.words), std::string::npos) << p.problem;
    }
}

TEST(StandardError, AtAPointItIsInTheUnitOfItsReadings) {
    const auto e = [](const char* t) { return *records::parse_standard_error(t).error; };
    const struct {
        const char* error;
        double value;
        const char* unit;
        std::optional<double> at;
    } cas[] = {
        {"300ppm", 490, "mV", 0.147},                 // of the value, whatever its unit
        {"300ppm", 4.9, "V", 0.00147},
        {"-300ppm", 100, "Hz", -0.03},
        {"300ppm", 0, "mV", 0.0},                     // a zero: no error of a ppm
        {"30uV", 490, "mV", 0.03},
        {"30uV", 4.9, "V", 30e-6},
        {"30uV", 4.9, "mA", std::nullopt},            // another quantity
        {"-2uA", 0.19, "mA", -0.002},
        {"0.5ohm", 4.9, "kOhm", 0.0005},
        {"0.1C", 800, "\xC2\xB0" "C", 0.1},
        {"0.1C", 212, "\xC2\xB0" "F", 0.18},          // a difference of 0.1 degree C is 0.18 degree F
        {"30uV", 50, "%", std::nullopt},              // a unit not known
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.error) + " at " + std::to_string(c.value) + " " + c.unit);
        const auto at = records::error_at_point(e(c.error), c.value, c.unit);
        ASSERT_EQ(at.has_value(), c.at.has_value());
        if (c.at) {
            EXPECT_NEAR(*at, *c.at, 1e-12);
        }
    }
}

// A 490 mV point within 489.735..490.265 (T = 0.265 mV), U 0.0084 mV as
// the run stated it, 300 ppm of 490 mV = 0.147 mV: the reading moves by it
// and U grows by it, rounded to two digits as the run rounded.
TEST(StandardError, APointJudgedAgainUnderTheRunsRule) {
    using unc::Rule;
    const struct {
        const char* why;
        Rule rule;
        unc::Rounding rounding;
        double reading, expanded, error;
        double reading_after, expanded_after;
        Zone zone;
    } cas[] = {
        {"simple: 490.20 + 0.147 = 490.347 is out", Rule::simple, unc::Rounding::nearest, 490.20, 0.0084, 0.147,
         490.347, 0.16, Zone::fail},
        {"simple: 489.80 + 0.147 = 489.947 stays in", Rule::simple, unc::Rounding::nearest, 489.80, 0.0084, 0.147,
         489.947, 0.16, Zone::pass},
        {"simple, the error the other way: 489.80 - 0.147 = 489.653 is out", Rule::simple, unc::Rounding::nearest,
         489.80, 0.0084, -0.147, 489.653, 0.16, Zone::fail},
        {"guarded: 490.247 is 0.247 off, past A = 0.265 - 0.16 = 0.105", Rule::guarded, unc::Rounding::nearest,
         490.10, 0.0084, 0.147, 490.247, 0.16, Zone::conditional_pass},
        {"guarded: 490.347 is 0.347 off, within T + w = 0.425", Rule::guarded, unc::Rounding::nearest, 490.20, 0.0084,
         0.147, 490.347, 0.16, Zone::conditional_fail},
        {"guarded: 0.0070 + 0.147 = 0.154 is 0.15 to the nearest", Rule::guarded, unc::Rounding::nearest, 490.00,
         0.0070, 0.147, 490.147, 0.15, Zone::conditional_pass},
        {"guarded, U rounded up: 0.16", Rule::guarded, unc::Rounding::up, 490.00, 0.0070, 0.147, 490.147, 0.16,
         Zone::conditional_pass},
        {"guarded: 489.90 + 0.10 = 490.00, A = 0.265 - 0.11 = 0.155", Rule::guarded, unc::Rounding::nearest, 489.90,
         0.0084, 0.10, 490.00, 0.11, Zone::pass},
        {"no U stated: the error alone is U, 0.15", Rule::guarded, unc::Rounding::nearest, 490.05, 0.0, 0.147, 490.197,
         0.15, Zone::conditional_pass},
        {"simple: U 0.26 + 0.147 reaches T: no pass stated", Rule::simple, unc::Rounding::nearest, 490.00, 0.26, 0.147,
         490.147, 0.41, Zone::conditional_pass},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.why);
        records::RunRule rule;
        rule.rule = c.rule;
        rule.rounding = c.rounding;
        const records::Rejudged r = records::rejudge(rule, c.reading, 489.735, 490.265, c.expanded, c.error);
        EXPECT_NEAR(r.reading, c.reading_after, 1e-9);
        EXPECT_NEAR(r.expanded, c.expanded_after, 1e-12);
        EXPECT_EQ(r.zone, c.zone) << unc::zone_name(r.zone);
    }
    for (const Zone z : {Zone::pass, Zone::conditional_pass, Zone::conditional_fail, Zone::fail})
        EXPECT_EQ(records::zone_of_name(unc::zone_name(z)), z);
    EXPECT_FALSE(records::zone_of_name("in band"));
}

// ---------------------------------------------------------------- the database

class Tracabilite : public BaseDeTest {
protected:
    // A run of the meter `serial` on a day with standard C-1 (or another),
    // readings of the 10 V point; its number.
    long long passage(const std::string& jour, std::vector<double> lectures = {10.2}, const std::string& etalon = "C-1",
                      const std::string& client = "ACME") {
        RecordSpec s;
        s.started = jour + "T10:00:00+01:00";
        s.readings = std::move(lectures);
        s.instrument_serial = etalon;
        ojson r = make_record(s);
        r["information"]["customer"] = client;
        const ImportResult i = base->import_record(texte(r), jour);
        EXPECT_EQ(i.status, ImportResult::Status::imported) << i.message;
        return i.run_id;
    }
    records::AffectedReport demander(const records::AffectedQuery& q) {
        records::AffectedReport r;
        std::string e;
        EXPECT_TRUE(base->affected(q, &r, &e)) << e;
        return r;
    }
    static std::vector<long long> numeros(const records::AffectedReport& r) {
        std::vector<long long> v;
        for (const auto& x : r.runs) v.push_back(x.run.id);
        return v;
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, Tracabilite, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// The register gives the window: from the standard's latest calibration to
// now, or from --since to its next calibration after that day; other
// standards' runs and those outside stay out; the number is compared
// without regard to case; every query is in the audit log, with its answer.
TEST_P(Tracabilite, TheWindowIsTheStandardsCalibrationPeriod) {
    records::Database& b = ouvrir();
    std::string e;
    ASSERT_TRUE(b.add_standard({0, "CAL-5500", "C-1", "CERT-1", "2024-01-31", "2025-01-31", ""}, "Lab", &e)) << e;
    const long long avant = passage("2024-01-10");
    const long long r1 = passage("2024-03-10");
    passage("2024-06-10", {10.2}, "C-2");
    const long long r2 = passage("2024-12-10");

    records::AffectedQuery q{"c-1 ", std::nullopt, std::nullopt, "Ana"};
    records::AffectedReport r = demander(q);
    EXPECT_EQ(r.from, "2024-01-31");
    EXPECT_EQ(r.until, "");
    ASSERT_TRUE(r.calibration);
    EXPECT_EQ(r.calibration->certificate, "CERT-1");
    EXPECT_EQ(numeros(r), (std::vector<long long>{r1, r2}));
    EXPECT_EQ(r.runs[0].positions, std::vector<int>{1});
    EXPECT_EQ(r.runs[0].customer, "ACME");
    EXPECT_TRUE(r.changed.empty()) << "no error given";

    // Its next calibration recorded: the default window starts there; one
    // from the earlier day ends there.
    ASSERT_TRUE(b.add_standard({0, "CAL-5500", "C-1", "CERT-2", "2025-02-01", "2026-02-01", ""}, "Lab", &e)) << e;
    const long long r3 = passage("2025-03-10");
    EXPECT_EQ(numeros(demander(q)), std::vector<long long>{r3});
    q.since = QDate(2024, 1, 31);
    r = demander(q);
    EXPECT_EQ(r.until, "2025-02-01");
    EXPECT_EQ(numeros(r), (std::vector<long long>{r1, r2}));
    q.since = QDate(2023, 12, 1);
    r = demander(q);
    EXPECT_EQ(r.until, "2024-01-31") << "the period before the first calibration";
    EXPECT_EQ(numeros(r), std::vector<long long>{avant});

    // A number the register does not know needs a day.
    records::AffectedReport vide;
    EXPECT_FALSE(b.affected({"X-9", std::nullopt, std::nullopt, "Ana"}, &vide, &e));
    EXPECT_EQ(b.last_failure(), records::Failure::none);
    EXPECT_NE(e.find("--since"), std::string::npos) << e;
    EXPECT_TRUE(numeros(demander({"X-9", QDate(2020, 1, 1), std::nullopt, "Ana"})).empty());

    const auto log = journal(b);
    const auto requetes = std::count_if(log.begin(), log.end(), [](const auto& a) { return a.action == "affected query"; });
    EXPECT_EQ(requetes, 5) << "each query answered, and none refused";
    const records::AuditEntry& premiere = *std::find_if(log.begin(), log.end(), [](const auto& a) {
        return a.action == "affected query";
    });
    EXPECT_EQ(premiere.actor, "Ana");
    EXPECT_EQ(premiere.subject, "standard c-1 ");
    EXPECT_EQ(premiere.detail, "from 2024-01-31 to now, no error given: 2 run(s) (" + std::to_string(r1) + ", " +
                                   std::to_string(r2) + ")");
    records::Verification v;
    ASSERT_TRUE(b.verify(&v, &e)) << e;
    EXPECT_TRUE(v.intact) << v.broken;
}

// Readings 10.2, 10.7 and 9.5 of the 10 V point (limits 9..11, simple
// acceptance, no U stated) and 19.9 of the 20 V point (limits 19..21), an
// error of 4 %: 0.4 V at 10 V, so 10.7 + 0.4 = 11.1 goes out while 10.6 and
// 9.9 stay in; 0.8 V at 20 V, 20.7 stays in, U 0.8 below T = 1. At 5 % the
// 20 V point's U (1.0) reaches T: no pass can be stated for it in any run.
TEST_P(Tracabilite, TheErrorMovesEachReadingAndTheChangedPointsAreNamed) {
    records::Database& b = ouvrir();
    const long long r1 = passage("2024-03-10", {10.2, 19.9}, "C-1", "ACME");
    const long long r2 = passage("2024-04-10", {10.7, 19.9}, "C-1", "Beta");
    const long long r3 = passage("2024-05-10", {9.5, 19.9}, "C-1", "Gamma");
    records::AffectedQuery q{"C-1", QDate(2024, 1, 1), *records::parse_standard_error("4%").error, "Ana"};
    const records::AffectedReport r = demander(q);
    ASSERT_EQ(numeros(r), (std::vector<long long>{r1, r2, r3}));
    ASSERT_EQ(r.changed.size(), 1u);
    const records::AffectedPoint& p = r.changed[0];
    EXPECT_EQ(p.run_id, r2);
    EXPECT_EQ(p.customer, "Beta");
    EXPECT_EQ(p.index, 0);
    EXPECT_EQ(p.value, 10);
    EXPECT_NEAR(p.error, 0.4, 1e-12);
    EXPECT_NEAR(p.reading_after, 11.1, 1e-12);
    EXPECT_NEAR(p.expanded_after, 0.4, 1e-12) << "no U stated: the error's size alone";
    EXPECT_EQ(p.before, Zone::pass);
    EXPECT_EQ(p.after, Zone::fail);
    EXPECT_EQ(r.runs[1].judged, 2);
    EXPECT_EQ(r.runs[1].changed, 1);
    EXPECT_EQ(r.runs[1].conformity_before, unc::Conformity::conforms);
    EXPECT_EQ(r.runs[1].conformity_after, unc::Conformity::does_not_conform);
    EXPECT_EQ(r.runs[0].conformity_after, unc::Conformity::conforms);
    EXPECT_EQ(r.customers, std::vector<std::string>{"Beta"});

    // A zero point: no error of a ppm there, its verdict stands as the run stated it.
    {
        RecordSpec spec;
        spec.started = "2024-06-10T10:00:00+01:00";
        spec.readings = {0.5};
        ojson z = make_record(spec);
        auto& pt = z["verifications"][0]["points"][0];
        pt["value"] = 0.0;
        pt["limits"] = {-1.0, 1.0};
        pt["uncertainty"] = {{"expanded", 0.2}, {"coverage_factor", 2}, {"tur", 5}, {"decision_rule", "simple"},
                             {"zone", "conditional pass"}, {"false_accept_probability", 0}};
        ASSERT_EQ(b.import_record(texte(z), "zero").status, ImportResult::Status::imported);
        const records::AffectedReport zero = demander(q);
        ASSERT_EQ(zero.runs.size(), 4u);
        EXPECT_EQ(zero.runs[3].judged, 1);
        EXPECT_EQ(zero.runs[3].changed, 0);
        EXPECT_EQ(zero.changed.size(), 1u);
    }

    q.error = *records::parse_standard_error("5%").error;
    const records::AffectedReport cinq = demander(q);
    ASSERT_EQ(cinq.changed.size(), 4u);
    for (const records::AffectedPoint& c : cinq.changed)
        if (c.value == 20) {
            EXPECT_EQ(c.after, Zone::conditional_pass) << c.run_id;
        }
    EXPECT_EQ(cinq.runs[0].conformity_after, unc::Conformity::undetermined);
    EXPECT_EQ(cinq.customers, (std::vector<std::string>{"ACME", "Beta", "Gamma"}));
    EXPECT_EQ(cinq.runs[3].changed, 0) << "the zero point again";

    // An amount of another quantity bears on none of them.
    q.error = *records::parse_standard_error("0.5A").error;
    const records::AffectedReport autre = demander(q);
    EXPECT_TRUE(autre.changed.empty());
    EXPECT_EQ(autre.runs[1].judged, 0);
    EXPECT_EQ(journal(b).back().detail, "from 2024-01-01 to now, error 0.5A: 4 run(s) (" + std::to_string(r1) + ", " +
                                            std::to_string(r2) + ", " + std::to_string(r3) + ", " +
                                            std::to_string(r3 + 1) + "); 0 point(s) change in 0 run(s)");

    // The CSV: a line a changed point, formula cells neutralised.
    records::AffectedReport avec = r;
    avec.runs[1].certificate = "=HYPERLINK(\"x\")";
    const std::string csv = records::affected_csv(avec);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "run,run_id,started,serial,customer,certificate,phase,state,index,function,range,unit,value,frequency,"
              "limit_min,limit_max,reading,u_expanded,error,reading_after,u_expanded_after,zone_before,zone_after");
    EXPECT_NE(csv.find(",Beta,\"'=HYPERLINK(\"\"x\"\")\",verification,as found,0,VDC,50 V,V,10,,9,11,10.7,0,0.4,11.1,0.4,"
                       "pass,fail\n"),
              std::string::npos)
        << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
}

// A file opened only for reading cannot take the query's entry: no entry,
// no answer, and it says why. (A server's roles: roles_test.cpp.)
TEST(TracabiliteFichier, NoAuditEntryNoAnswer) {
    QTemporaryDir dossier;
    const records::Location l = *records::parse_location("sqlite:" + dossier.path().toStdString() + "/r.sqlite").location;
    std::string e;
    {
        auto b = records::Database::open(l, &e);
        ASSERT_TRUE(b) << e;
        ASSERT_EQ(b->import_record(texte(make_record({})), "r.json").status, ImportResult::Status::imported);
    }
    auto b = records::Database::open(l, &e, records::Access::read);
    ASSERT_TRUE(b) << e;
    records::AffectedReport r;
    EXPECT_FALSE(b->affected({"C-1", QDate(2024, 1, 1), std::nullopt, "Ana"}, &r, &e));
    EXPECT_NE(b->last_failure(), records::Failure::none);
    EXPECT_EQ(e.rfind("the query could not be written into the audit log, so nothing is answered: ", 0), 0u) << e;
}

// A database at schema 3 with runs and entries: migrated to 4, the chain
// still holds, its standards are found by number, and the next entries chain on.
TEST_P(Tracabilite, Schema3ComesTo4WithItsChainWhole) {
    std::string e;
    {
        auto v3 = records::Database::open_at_version(location, 3, &e);
        ASSERT_TRUE(v3) << e;
        base = std::move(v3);
        passage("2024-03-10");
        passage("2024-04-10", {10.2}, "C-2");
        ASSERT_TRUE(base->add_standard({0, "CAL-5500", "C-1", "CERT-1", "2024-01-31", "2025-01-31", ""}, "Lab", &e));
        base.reset();
    }
    EXPECT_EQ(compter("SELECT MAX(version) FROM schema_version"), 3);
    std::vector<std::string> dit;
    ASSERT_TRUE(records::Database::migrate(location, &e, [&](const std::string& s) { dit.push_back(s); })) << e;
    EXPECT_EQ(compter("SELECT MAX(version) FROM schema_version"), 4);
    EXPECT_NE(std::find(dit.begin(), dit.end(), "CREATE INDEX run_standard_number ON run_standard (lower(trim(serial)));"),
              dit.end());
    records::Database& b = ouvrir();
    records::Verification v;
    ASSERT_TRUE(b.verify(&v, &e)) << e;
    EXPECT_TRUE(v.intact) << v.broken;
    EXPECT_EQ(v.runs, 2);
    EXPECT_EQ(demander({"C-1", std::nullopt, std::nullopt, "Ana"}).runs.size(), 1u);
    ASSERT_TRUE(b.verify(&v, &e)) << e;
    EXPECT_TRUE(v.intact) << v.broken;
    EXPECT_EQ(v.audit_entries, 4) << "two runs, a standard, a query";
}

// Which runs count for the interval test. Meter A: its first run (not
// counted), a year later in tolerance (counted), a re-check 3 days after
// (not), a cancelled run that measured nothing (ignored), a year after
// that one point out (counted, out). Meter B: on 6 months, counted twice in
// tolerance at 6 months, then on 12 months, counted once in. Meter C: a run
// stopped half way with nothing out (not counted). Another model D.
TEST_P(Tracabilite, TheCalibrationsOfAModelAreCountedAtTheIntervalInForce) {
    records::Database& b = ouvrir();
    const auto run = [&](const std::string& serial, const std::string& jour, const std::string& intervalle,
                         std::vector<double> lectures, const std::string& modele = "TORV II",
                         bool arrete = false) {
        RecordSpec s;
        s.serial = serial;
        s.started = jour + "T10:00:00+01:00";
        s.interval = intervalle;
        s.readings = std::move(lectures);
        ojson r = make_record(s);
        r["meter"]["model"] = modele;
        for (auto& p : r["verifications"][0]["points"])
            if (std::fabs(p["reading"].get<double>() - p["value"].get<double>()) > 1) p["verdict"] = "out of tolerance";
        if (arrete) {
            auto& p = r["verifications"][0]["points"][1];
            p["status"] = "not measured";
            p["verdict"] = "not measured";
            p["reading"] = nullptr;
        }
        ASSERT_EQ(b.import_record(texte(r), serial + jour).status, ImportResult::Status::imported);
    };
    run("A", "2023-01-10", "12 months", {10.2});
    run("A", "2024-01-12", "12 months", {10.2});
    run("A", "2024-01-15", "12 months", {10.2});
    run("A", "2024-06-01", "12 months", {});
    run("A", "2025-01-20", "12 months", {10.2, 21.5});
    run("B", "2023-06-01", "6 months", {10.2});
    run("B", "2023-12-05", "6 mois", {10.2});
    run("B", "2024-06-10", "1 an", {10.2});
    run("B", "2025-06-12", "12 months", {10.2});
    run("C", "2024-01-01", "12 months", {10.2});
    run("C", "2025-01-02", "12 months", {10.2, 20.1}, "TORV II", true);
    run("D", "2024-01-01", "12 months", {10.2}, "TORV II BENCH");

    std::vector<records::ModelCalibrations> m;
    std::string e;
    ASSERT_TRUE(b.calibrations("", &m, &e)) << e;
    ASSERT_EQ(m.size(), 2u);
    const records::ModelCalibrations& t = m[0];
    EXPECT_EQ(t.model, "TORV II");
    EXPECT_EQ(t.interval_text, "12 months") << "B's run of 2025-06-12 is the model's latest";
    EXPECT_EQ(t.calibrations, 3) << "A in 2024 and 2025, B in 2025";
    EXPECT_EQ(t.in_tolerance, 2);
    ASSERT_EQ(t.other_intervals.size(), 1u);
    EXPECT_EQ(t.other_intervals[0].interval.months, 6);
    EXPECT_EQ(t.other_intervals[0].calibrations, 2);
    EXPECT_EQ(t.other_intervals[0].in_tolerance, 2);
    EXPECT_EQ(t.not_counted, 5) << "A's first and its re-check, B's first, C both";
    EXPECT_EQ(m[1].model, "TORV II BENCH");
    EXPECT_EQ(m[1].calibrations, 0);
    ASSERT_TRUE(b.calibrations("torv ii", &m, &e)) << e;
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].calibrations, 3);
}
