// The records database under test, on SQLite and on the real PostgreSQL
// server that .ci/run starts (QX_TEST_POSTGRESQL names it: a location whose
// user may create databases). Each test gets a database of its own.
#pragma once

#include <gtest/gtest.h>

#include "records/records.h"

#include <nlohmann/json.hpp>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using ojson = nlohmann::ordered_json;

// A run record as the program writes it: a verification of `points`
// readings, the values 10, 20, 30... with limits of +/-1.
struct RecordSpec {
    std::string serial = "SN-100";
    std::string started = "2025-03-10T10:00:00+01:00";
    std::string procedure = "verification";
    std::string interval = "12 months";
    std::string operator_name = "Ana";
    std::vector<double> readings = {10.2, 19.9, 30.5};
    bool satisfies = true;
    std::string instrument_model = "CAL-5500", instrument_serial = "C-1";
    bool override_expired = false;
    int format_version = 1;
};

inline ojson make_record(const RecordSpec& s, const std::string& uid = "") {
    ojson points = ojson::array();
    for (size_t i = 0; i < s.readings.size(); ++i) {
        const double v = 10.0 * static_cast<double>(i + 1);
        const bool in = std::abs(s.readings[i] - v) <= 0.7;
        points.push_back(ojson{{"index", i}, {"row", 4}, {"label", " 5 VDC  "}, {"function", "VDC"},
                               {"range", "50 V"}, {"unit", "V"}, {"value", v}, {"frequency", nullptr},
                               {"status", "measured"}, {"skip_reason", nullptr}, {"time", s.started},
                               {"reading", s.readings[i]}, {"reading_text", std::to_string(s.readings[i])},
                               {"overload", false}, {"limits", {v - 1.0, v + 1.0}}, {"band", {v - 0.7, v + 0.7}},
                               {"in_band", in}, {"verdict", in ? "in band" : "in tolerance"},
                               {"line_test_stages", nullptr}, {"uncertainty", nullptr}});
    }
    ojson overrides = ojson::array();
    if (s.override_expired)
        overrides.push_back(ojson{{"model", s.instrument_model}, {"serial", s.instrument_serial},
                                  {"due", "2024-01-31"}, {"by", s.operator_name}, {"reason", "only calibrator on site"},
                                  {"time", s.started}});
    ojson eeprom = ojson::object();
    for (int i = 0; i < 44; ++i) {
        char k[4];
        std::snprintf(k, sizeof k, "%02d", i);
        eeprom[k] = "0000";
    }
    return ojson{
        {"format", "qxtorv2-run-record"},
        {"format_version", s.format_version},
        {"program", "QX-TORV2 C"},
        {"run_id", uid.empty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() : uid},
        {"bench", "bench-1"},
        {"procedure", s.procedure},
        {"started", s.started},
        {"ended", s.started},
        {"outcome", "completed"},
        {"language", "en"},
        {"meter", {{"model", "TORV II"}, {"model_code", 1}, {"bench_top", false}, {"status_version", 0},
                   {"serial_number", s.serial}, {"last_adjustment", "01-02-2025"}}},
        {"information", {{"calibration_center", "Lab"}, {"town", "Lyon"}, {"department", "Metrology"},
                         {"operator", s.operator_name}, {"customer", "ACME"}, {"file_number", "F-1"},
                         {"serial_number", s.serial}, {"adjustment_interval", s.interval}, {"temperature", "23"},
                         {"humidity", "45"}, {"threshold_percent", 70},
                         {"instruments", {{{"type", s.instrument_model}, {"number", s.instrument_serial},
                                           {"adjusted_on", "2024-01-31"}, {"interval", "12 months"}},
                                          {{"type", ""}, {"number", ""}, {"adjusted_on", ""}, {"interval", ""}},
                                          {{"type", ""}, {"number", ""}, {"adjusted_on", ""}, {"interval", ""}}}},
                         {"comments", ""}}},
        {"standard_overrides", overrides},
        {"eeprom_before", s.procedure == "verification" ? ojson(nullptr) : eeprom},
        {"words_written", ojson::array()},
        {"adjustment", nullptr},
        {"verifications", {{{"phase", "verification"}, {"started", s.started}, {"ended", s.started},
                            {"completed", true}, {"threshold_percent", 70}, {"points", points}}}},
        {"statements", {{{"phase", "verification"}, {"time", s.started}, {"satisfies", s.satisfies},
                         {"does_not_satisfy", !s.satisfies}, {"to_be_adjusted", !s.satisfies},
                         {"to_be_repaired", false}, {"to_be_downgraded", false}, {"to_be_scrapped", false},
                         {"other", false}, {"other_text", nullptr}}}},
        {"files", {{"reports", ojson::array()}, {"eeprom_copy", nullptr}}},
    };
}

inline std::string texte(const ojson& j) { return j.dump(2) + "\n"; }

// Answers of queries that must succeed.
inline std::vector<records::RunSummary> lister(records::Database& b, const records::ListFilter& f = {}) {
    std::vector<records::RunSummary> v;
    std::string e;
    EXPECT_TRUE(b.list(f, &v, &e)) << e;
    return v;
}
inline std::vector<records::PointHistory> historique(records::Database& b, const std::string& serial) {
    std::vector<records::PointHistory> v;
    std::string e;
    EXPECT_TRUE(b.history(serial, &v, &e)) << e;
    return v;
}
inline std::vector<records::Due> echeances(records::Database& b, int jours, const QDate& jour) {
    std::vector<records::Due> v;
    std::string e;
    EXPECT_TRUE(b.due(jours, jour, &v, &e)) << e;
    return v;
}
inline std::vector<records::Standard> etalons(records::Database& b, bool retires) {
    std::vector<records::Standard> v;
    std::string e;
    EXPECT_TRUE(b.standards(retires, &v, &e)) << e;
    return v;
}
inline std::vector<records::AuditEntry> journal(records::Database& b, int derniers = 100) {
    std::vector<records::AuditEntry> v;
    std::string e;
    EXPECT_TRUE(b.audit_log(derniers, &v, &e)) << e;
    return v;
}
inline std::optional<records::RunSummary> passage(records::Database& b, const std::string& id) {
    std::optional<records::RunSummary> r;
    std::string e;
    EXPECT_TRUE(b.run(id, &r, &e)) << e;
    return r;
}
// An export whole, in memory (the tests' exports are small).
inline bool exporter(records::Database& b, bool csv, const records::ListFilter& f, std::string* out,
                     std::string* error) {
    out->clear();
    const auto sink = [out](std::string_view piece) {
        out->append(piece);
        return true;
    };
    return csv ? b.export_csv(f, sink, error) : b.export_json(f, sink, error);
}

// The PostgreSQL server of the tests, or "" with the reason in *why.
inline std::string serveur_postgresql(std::string* why) {
    const char* uri = std::getenv("QX_TEST_POSTGRESQL");
    if (uri && *uri) return uri;
    *why = "PostgreSQL is not available: no server named by QX_TEST_POSTGRESQL "
           "(bash .ci/run starts one and sets it)";
    return {};
}

// A connection of its own to a database, not through the library.
inline QSqlDatabase connexion_directe_vers(const char* nom, const records::Location& location) {
    QSqlDatabase d = QSqlDatabase::addDatabase(
        location.kind == records::Location::Kind::sqlite ? "QSQLITE" : "QPSQL", nom);
    if (location.kind == records::Location::Kind::sqlite) {
        d.setDatabaseName(QString::fromStdString(location.path));
    } else {
        d.setHostName(QString::fromStdString(location.host));
        d.setPort(location.port);
        d.setDatabaseName(QString::fromStdString(location.database));
        if (!location.user.empty()) d.setUserName(QString::fromStdString(location.user));
    }
    return d;
}
// The same on another database, as the user of its location.
inline std::string executer_sur(const std::string& sql, const records::Location& location) {
    std::string erreur;
    {
        QSqlDatabase d = connexion_directe_vers("qx-exec", location);
        if (!d.open()) erreur = d.lastError().text().toStdString();
        else {
            QSqlQuery q(d);
            if (!q.exec(QString::fromStdString(sql))) erreur = q.lastError().text().toStdString();
        }
        d.close();
    }
    QSqlDatabase::removeDatabase("qx-exec");
    return erreur;
}


// One database for one test, on the backend of the parameter.
class BaseDeTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        if (std::string(GetParam()) == "sqlite") {
            uri = "sqlite:" + dossier.path().toStdString() + "/records.sqlite";
        } else {
            std::string why;
            const std::string serveur = serveur_postgresql(&why);
            if (serveur.empty()) {
                // In CI the server is started for the tests: not finding it is a fault.
                if (std::getenv("CI")) FAIL() << why;
                GTEST_SKIP() << why;
            }
            const auto l = records::parse_location(serveur);
            ASSERT_TRUE(l.location) << l.error;
            admin = *l.location;
            nom_base = "qx_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toStdString();
            ASSERT_TRUE(sql_admin("CREATE DATABASE " + nom_base));
            records::Location t = admin;
            t.database = nom_base;
            uri = records::describe(t);
        }
        const auto l = records::parse_location(uri);
        ASSERT_TRUE(l.location) << l.error;
        location = *l.location;
    }
    void TearDown() override {
        base.reset();
        if (!nom_base.empty()) sql_admin("DROP DATABASE IF EXISTS " + nom_base + " WITH (FORCE)");
        for (const std::string& n : autres) sql_admin("DROP DATABASE IF EXISTS " + n + " WITH (FORCE)");
    }
    bool postgresql() const { return location.kind == records::Location::Kind::postgresql; }
    // Another empty database of the same backend (one case of a table each).
    records::Location autre_base(const std::string& nom) {
        records::Location l = location;
        if (!postgresql()) {
            l.path = dossier.path().toStdString() + "/" + nom + ".sqlite";
        } else {
            l.database = nom_base + "_" + nom;
            EXPECT_TRUE(sql_admin("CREATE DATABASE " + l.database));
            autres.push_back(l.database);
        }
        return l;
    }
    bool sql_admin(const std::string& sql) {
        bool ok = false;
        {
            QSqlDatabase d = QSqlDatabase::addDatabase("QPSQL", "qx-admin");
            d.setHostName(QString::fromStdString(admin.host));
            d.setPort(admin.port);
            d.setDatabaseName(QString::fromStdString(admin.database));
            if (!admin.user.empty()) d.setUserName(QString::fromStdString(admin.user));
            if (d.open()) {
                QSqlQuery q(d);
                ok = q.exec(QString::fromStdString(sql));
                EXPECT_TRUE(ok) << q.lastError().text().toStdString();
            } else {
                ADD_FAILURE() << "cannot reach " << records::describe(admin) << ": " << d.lastError().text().toStdString();
            }
            d.close();
        }
        QSqlDatabase::removeDatabase("qx-admin");
        return ok;
    }
    // The database as a bench opens it; on a server, its owner has migrated it first.
    records::Database& ouvrir() {
        std::string error;
        if (location.kind == records::Location::Kind::postgresql) {
            EXPECT_TRUE(records::Database::migrate(location, &error)) << error;
        }
        base = records::Database::open(location, &error);
        EXPECT_TRUE(base) << error;
        if (!base) throw std::runtime_error(error);
        return *base;
    }
    // A connection of its own to the database, not through the library.
    QSqlDatabase connexion_directe(const char* nom) const { return connexion_directe_vers(nom, location); }
    // A count straight from the database, not through the library.
    long long compter(const std::string& sql) {
        long long n = -1;
        {
            QSqlDatabase d = connexion_directe("qx-check");
            if (d.open()) {
                QSqlQuery q(d);
                if (q.exec(QString::fromStdString(sql)) && q.next()) n = q.value(0).toLongLong();
                else ADD_FAILURE() << sql << ": " << q.lastError().text().toStdString();
            }
            d.close();
        }
        QSqlDatabase::removeDatabase("qx-check");
        return n;
    }
    // Runs a statement straight on the database; the error text, "" when it passed.
    std::string executer(const std::string& sql) { return executer_sur(sql, location); }
    static std::string executer(const std::string& sql, const records::Location& l) { return executer_sur(sql, l); }

    QTemporaryDir dossier;
    std::string uri, nom_base;
    std::vector<std::string> autres;
    records::Location location, admin;
    std::unique_ptr<records::Database> base;
};
