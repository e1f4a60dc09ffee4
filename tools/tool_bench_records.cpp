// Benchmark of the records database (not a test): every figure beside the
// same work done by hand or by the database's own tool, in the same run, and
// printed as a ratio.
//   import        the library's batched import (as `qxtorv2-records import`)
//                 against the same rows written by hand in one transaction
//                 (SQLite) or by COPY through psql (PostgreSQL);
//   end of run    one run written as the program writes it at the end of a
//                 procedure against its rows by hand in one transaction;
//   export        `qxtorv2-records export` against `sqlite3 -csv` or
//                 `psql \copy ... CSV` on the same query: time and peak memory;
//   history, due  on meters that have runs.
//   qxtorv2-bench_records --records URI [--runs 10000] [--points 55] [--runs-per-meter 5]
// The database named is filled (use an empty one); the figures by hand use a
// second database beside it (URI's file with .bulk, or DB_bulk on the server).
// Exit status 1 when an export's peak memory is not under 64 MiB.
#include "records/record.h"
#include "records/records.h"
#include "records/store.h"
#include "runtime/rt_cli.h"

#include <nlohmann/json.hpp>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <cstdlib>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace {

using ojson = nlohmann::ordered_json;
using clock_type = std::chrono::steady_clock;
using records::store::Row;
using records::store::Value;

double ms_since(clock_type::time_point t) {
    return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One record as the program writes it: a verification of the default
// list's size, readings scattered inside and around the tolerance.
std::string record(int meter, int run, int points, std::mt19937& rng) {
    std::normal_distribution<double> err(0.0, 0.4);
    const QDate day = QDate(2020, 1, 1).addDays((run * 97 + meter) % 2000);
    const std::string t = day.toString("yyyy-MM-dd").toStdString() + "T09:30:00+01:00";
    const std::string serial = "SN-" + std::to_string(meter);
    ojson pts = ojson::array();
    for (int i = 0; i < points; ++i) {
        const double v = 10.0 * (i % 11 + 1);
        const double r = v + err(rng);
        const bool in = std::abs(r - v) <= 0.7;
        pts.push_back(ojson{{"index", i}, {"row", 4 + i % 20}, {"label", " 5 VDC  "}, {"function", i % 2 ? "VDC" : "VAC"},
                            {"range", i % 3 ? "50 V" : "5 V"}, {"unit", "V"}, {"value", v},
                            {"frequency", i % 2 ? ojson(nullptr) : ojson(400)}, {"status", "measured"},
                            {"skip_reason", nullptr}, {"time", t}, {"reading", r},
                            {"reading_text", std::to_string(r).substr(0, 7)}, {"overload", false},
                            {"limits", {v - 1.0, v + 1.0}}, {"band", {v - 0.7, v + 0.7}}, {"in_band", in},
                            {"verdict", in ? "in band" : std::abs(r - v) <= 1 ? "in tolerance" : "out of tolerance"},
                            {"line_test_stages", nullptr}, {"uncertainty", nullptr}});
    }
    ojson instruments = ojson::array();
    for (int k = 0; k < 3; ++k)
        instruments.push_back(ojson{{"type", k ? "" : "CAL-5500"}, {"number", k ? "" : "C-1"},
                                    {"adjusted_on", ""}, {"interval", ""}});
    const ojson r{
        {"format", "qxtorv2-run-record"}, {"format_version", 1}, {"program", "QX-TORV2 C"},
        {"run_id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()}, {"bench", "bench-1"},
        {"procedure", "verification"}, {"started", t}, {"ended", t}, {"outcome", "completed"}, {"language", "en"},
        {"meter", {{"model", "TORV II"}, {"model_code", 1}, {"bench_top", false}, {"status_version", 0},
                   {"serial_number", serial}, {"last_adjustment", "01-02-2025"}}},
        {"information", {{"calibration_center", "Lab"}, {"town", "Lyon"}, {"department", "Metrology"},
                         {"operator", "Ana"}, {"customer", "ACME"}, {"file_number", "F-1"},
                         {"serial_number", serial}, {"adjustment_interval", "12 months"}, {"temperature", "23"},
                         {"humidity", "45"}, {"threshold_percent", 70}, {"instruments", instruments},
                         {"comments", ""}}},
        {"standard_overrides", ojson::array()}, {"eeprom_before", nullptr}, {"words_written", ojson::array()},
        {"adjustment", nullptr},
        {"verifications", {{{"phase", "verification"}, {"started", t}, {"ended", t}, {"completed", true},
                            {"threshold_percent", 70}, {"points", pts}}}},
        {"statements", {{{"phase", "verification"}, {"time", t}, {"satisfies", true}, {"does_not_satisfy", false},
                         {"to_be_adjusted", false}, {"to_be_repaired", false}, {"to_be_downgraded", false},
                         {"to_be_scrapped", false}, {"other", false}, {"other_text", nullptr}}}},
        {"files", {{"reports", ojson::array()}, {"eeprom_copy", nullptr}}},
    };
    return r.dump(2);
}

// The rows a record becomes, as the database keeps them (for the work by hand).
struct Rows {
    std::string serial;
    Row run;                 // uid, procedure, started, started_utc, ended, outcome, verdict, imported, format, record_z
    std::vector<Row> points;
};

Rows rows_of(const std::string& text) {
    records::ParsedRun p;
    std::string e;
    records::parse_run(text, &p, &e, false);
    Rows r;
    r.serial = p.serial;
    const QByteArray z = records::store::compressed(records::store::kept_bytes(text));
    r.run = {p.uid, p.procedure, p.started, p.started_utc, p.ended, p.outcome, p.verdict, std::string("2025-01-01T00:00:00Z"),
             static_cast<long long>(p.format_version), std::string(z.constData(), static_cast<size_t>(z.size()))};
    for (const records::ParsedPoint& o : p.points) r.points.push_back(records::store::point_row(o));
    return r;
}

const char* const kRunColumns = "uid, procedure, started, started_utc, ended, outcome, verdict, imported_utc, "
                                "format_version, record_z";

// The rows of some runs by hand: prepared once, bound row by row, in the transaction open on d.
struct ByHand {
    QSqlDatabase d;
    QSqlQuery meter, run, point, standard, audit, due;
    std::map<std::string, long long> meters;
    std::string failure;  // what the database said when a write failed
    explicit ByHand(QSqlDatabase db) : d(db), meter(db), run(db), point(db), standard(db), audit(db), due(db) {
        meter.prepare(QString("INSERT INTO meter (serial, model) VALUES (?, 'TORV II')%1")
                          .arg(db.driverName() == "QPSQL" ? " RETURNING id" : ""));
        standard.prepare("INSERT INTO run_standard (run_id, position, model, serial, adjusted_on, interval_text, "
                         "expired, overridden) VALUES (?, 1, 'CAL-5500', 'C-1', '', '', 0, 0)");
        audit.prepare("INSERT INTO audit_log (at_utc, actor, bench, action, subject, detail) VALUES "
                      "('2025-01-01T00:00:00Z', 'Ana', 'bench-1', 'run imported', ?, 'meter, verification')");
        due.prepare("UPDATE meter SET last_run_id = ?, next_due = '2026-01-01' WHERE id = ?");
        run.prepare(QString("INSERT INTO run (meter_id, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)%2")
                        .arg(kRunColumns, db.driverName() == "QPSQL" ? " RETURNING id" : ""));
        std::string cols, marks;
        for (const auto& c : records::store::point_table().columns) {
            cols += std::string(", ") + c.name;
            marks += ", ?";
        }
        point.prepare(QString::fromStdString("INSERT INTO point_result (run_id" + cols + ") VALUES (?" + marks + ")"));
    }
    bool write(const Rows& r) {
        auto it = meters.find(r.serial);
        if (it == meters.end()) {
            meter.bindValue(0, QString::fromStdString(r.serial));
            if (!meter.exec()) {
                failure = meter.lastError().text().toStdString();
                return false;
            }
            long long m = meter.lastInsertId().toLongLong();
            if (d.driverName() == "QPSQL" && meter.next()) m = meter.value(0).toLongLong();
            it = meters.emplace(r.serial, m).first;
        }
        run.bindValue(0, it->second);
        const records::store::Kind kinds[] = {records::store::Kind::text, records::store::Kind::text,
                                              records::store::Kind::text, records::store::Kind::text,
                                              records::store::Kind::text, records::store::Kind::text,
                                              records::store::Kind::text, records::store::Kind::text,
                                              records::store::Kind::integer, records::store::Kind::blob};
        for (int i = 0; i < 10; ++i) run.bindValue(i + 1, records::store::variant_of(r.run[i], kinds[i]));
        if (!run.exec()) {
            failure = run.lastError().text().toStdString();
            return false;
        }
        long long id = run.lastInsertId().toLongLong();
        if (d.driverName() == "QPSQL" && run.next()) id = run.value(0).toLongLong();
        const auto& cols = records::store::point_table().columns;
        for (const Row& p : r.points) {
            point.bindValue(0, id);
            for (size_t i = 0; i < cols.size(); ++i)
                point.bindValue(static_cast<int>(i + 1), records::store::variant_of(p[i], cols[i].kind));
            if (!point.exec()) {
                failure = point.lastError().text().toStdString();
                return false;
            }
        }
        standard.bindValue(0, id);
        audit.bindValue(0, QString::number(id));
        due.bindValue(0, id);
        due.bindValue(1, it->second);
        for (QSqlQuery* q : {&standard, &audit, &due})
            if (!q->exec()) {
                failure = q->lastError().text().toStdString();
                return false;
            }
        return true;
    }
};

// A command's wall time and peak memory (its own process).
struct Measured {
    double ms = 0;
    long peak_kib = 0;
    int status = -1;
};
// Through python: a child of this (large) process would count its memory
// as its own peak; python's children start small.
Measured measure(const std::string& shell_command) {
    Measured m;
#ifdef _WIN32
    // No peak memory measured here: the time alone.
    const auto t0 = clock_type::now();
    m.status = std::system(shell_command.c_str());
    m.ms = ms_since(t0);
    m.peak_kib = -1;
    return m;
#else
    const std::string peak_file = "/tmp/qx-bench-peak-" + std::to_string(getpid());
    const std::string py = "import resource, subprocess, sys\n"
                           "r = subprocess.run(sys.argv[1], shell=True).returncode\n"
                           "open(sys.argv[2], 'w').write(str(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))\n"
                           "sys.exit(r)\n";
    const char* argv[] = {"python3", "-c", py.c_str(), shell_command.c_str(), peak_file.c_str(), nullptr};
    pid_t pid = 0;
    const auto t = clock_type::now();
    if (posix_spawnp(&pid, "python3", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return m;
    int st = 0;
    waitpid(pid, &st, 0);
    m.ms = ms_since(t);
    m.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    QFile f(QString::fromStdString(peak_file));
    if (f.open(QIODevice::ReadOnly)) m.peak_kib = f.readAll().trimmed().toLong();
    f.remove();
    return m;
#endif
}

std::string quoted(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

// CSV of the server's COPY: bytes as \x hex, texts quoted.
void csv_value(std::string* out, const Value& v, records::store::Kind kind) {
    if (const auto* s = std::get_if<std::string>(&v)) {
        if (kind == records::store::Kind::blob) {
            static const char* hex = "0123456789abcdef";
            *out += "\\x";
            for (unsigned char c : *s) {
                *out += hex[c >> 4];
                *out += hex[c & 15];
            }
            return;
        }
        *out += '"';
        for (char c : *s) {
            if (c == '"') *out += '"';
            *out += c;
        }
        *out += '"';
    } else if (const auto* d = std::get_if<double>(&v)) {
        char t[32];
        const auto r = std::to_chars(t, t + sizeof t, *d);
        out->append(t, r.ptr);
    } else if (const auto* n = std::get_if<long long>(&v)) {
        *out += std::to_string(*n);
    }
}

const char* const kExportSql =
    "SELECT r.id, r.uid, m.serial, r.procedure, r.started, p.phase, p.state, p.seq, p.function, p.range_label, "
    "p.unit, p.nominal, p.frequency, p.status, p.reading, p.reading_text, p.overload, p.limit_min, p.limit_max, "
    "p.band_min, p.band_max, p.in_band, p.verdict, p.error_pct_tol, p.measured_at FROM point_result p "
    "JOIN run r ON r.id = p.run_id JOIN meter m ON m.id = r.meter_id ORDER BY r.started_utc, r.id, p.id";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Benchmark of the records database: each figure beside the same work by hand "
                                     "or by the database's own tool, as a ratio.");
    parser.addOptions({{"records", "The database to fill (empty).", "location"},
                       {"runs", "Runs to import (10000).", "N"},
                       {"points", "Points of a run (55).", "N"},
                       {"runs-per-meter", "Runs of each meter (5).", "N"}});
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (const auto done = rt_cli_parse(parser, args)) return *done;
    if (!parser.isSet("records")) return rt_cli_usage_error("--records is needed");
    long long runs = 10000, points = 55, per_meter = 5;
    for (auto [name, value, max] : {std::tuple<const char*, long long*, long long>{"runs", &runs, 10000000},
                                    {"points", &points, 1000}, {"runs-per-meter", &per_meter, 1000}})
        if (parser.isSet(name)) {
            const auto v = rt_cli_integer(parser, name, 1, max);
            if (!v) return 2;
            *value = *v;
        }
    const long long meters = std::max(1LL, runs / per_meter);
    const std::string uri = parser.value("records").toStdString();
    const auto l = records::parse_location(uri);
    if (!l.location) return rt_cli_usage_error(QString::fromStdString("--records: " + l.error));
    const bool lite = l.location->kind == records::Location::Kind::sqlite;
    std::string error;
    if (!lite && !records::Database::migrate(*l.location, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    auto db = records::Database::open(*l.location, &error);
    if (!db) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    // The database of the work by hand, beside it, at the same schema.
    records::Location bulk = *l.location;
    if (lite) {
        bulk.path += ".bulk";
        QFile::remove(QString::fromStdString(bulk.path));
    } else {
        bulk.database += "_bulk";
        QSqlDatabase a = QSqlDatabase::addDatabase("QPSQL", "admin");
        a.setHostName(QString::fromStdString(l.location->host));
        a.setPort(l.location->port);
        a.setDatabaseName(QString::fromStdString(l.location->database));
        a.setUserName(QString::fromStdString(l.location->user));
        if (!a.open()) {
            std::fprintf(stderr, "cannot reach the server: %s\n", a.lastError().text().toUtf8().constData());
            return 3;
        }
        QSqlQuery(a).exec(QString::fromStdString("DROP DATABASE IF EXISTS " + bulk.database));
        QSqlQuery(a).exec(QString::fromStdString("CREATE DATABASE " + bulk.database));
    }
    if (!records::Database::migrate(bulk, &error)) {
        std::fprintf(stderr, "the database by hand: %s\n", error.c_str());
        return 3;
    }
    QSqlDatabase hand = QSqlDatabase::addDatabase(lite ? "QSQLITE" : "QPSQL", "by-hand");
    if (lite) {
        hand.setDatabaseName(QString::fromStdString(bulk.path));
    } else {
        hand.setHostName(QString::fromStdString(bulk.host));
        hand.setPort(bulk.port);
        hand.setDatabaseName(QString::fromStdString(bulk.database));
        hand.setUserName(QString::fromStdString(bulk.user));
    }
    if (!hand.open()) return 3;
    if (lite) {
        QSqlQuery(hand).exec("PRAGMA journal_mode=WAL");
        QSqlQuery(hand).exec("PRAGMA synchronous=FULL");
    }
    std::printf("records database %s: %lld runs of %lld points, %lld meters\n", uri.c_str(), runs, points, meters);

    // ---------------------------------------------------------------- import
    std::mt19937 rng(17);
    double ours_ms = 0, hand_ms = 0;
    const std::string dir = QFileInfo(QString::fromStdString(lite ? l.location->path : "/tmp/x")).absolutePath().toStdString();
    const std::string run_csv = dir + "/bench-run.csv", point_csv = dir + "/bench-point.csv",
                      meter_csv = dir + "/bench-meter.csv";
    std::FILE* fr = lite ? nullptr : std::fopen(run_csv.c_str(), "w");
    std::FILE* fp = lite ? nullptr : std::fopen(point_csv.c_str(), "w");
    ByHand by_hand(hand);
    if (lite) QSqlQuery(hand).exec("BEGIN");
    long long next_run = 1;
    std::map<std::string, long long> meter_ids;
    // As qxtorv2-records import hands them over: a thousand records at a time.
    for (long long k = 0; k < runs; k += 1000) {
        std::vector<std::string> texts;
        for (long long i = k; i < std::min(runs, k + 1000); ++i)
            texts.push_back(record(static_cast<int>(i % meters), static_cast<int>(i / meters), static_cast<int>(points), rng));
        std::vector<records::Incoming> batch;
        for (const std::string& t : texts) batch.push_back({t, "bench.json"});
        auto t0 = clock_type::now();
        for (const records::ImportResult& r : db->import_records(batch))
            if (r.status != records::ImportResult::Status::imported) {
                std::fprintf(stderr, "%s\n", r.message.c_str());
                return 1;
            }
        ours_ms += ms_since(t0);
        std::vector<Rows> rows;
        for (const std::string& t : texts) rows.push_back(rows_of(t));
        if (lite) {
            t0 = clock_type::now();
            for (const Rows& r : rows)
                if (!by_hand.write(r)) {
                    std::fprintf(stderr, "by hand: %s\n", by_hand.failure.c_str());
                    return 1;
                }
            hand_ms += ms_since(t0);
        } else {
            std::string a, b;
            for (const Rows& r : rows) {
                auto it = meter_ids.find(r.serial);
                if (it == meter_ids.end()) it = meter_ids.emplace(r.serial, static_cast<long long>(meter_ids.size() + 1)).first;
                const long long id = next_run++;
                a += std::to_string(id) + "," + std::to_string(it->second);
                const records::store::Kind kinds[] = {records::store::Kind::text, records::store::Kind::text,
                                                      records::store::Kind::text, records::store::Kind::text,
                                                      records::store::Kind::text, records::store::Kind::text,
                                                      records::store::Kind::text, records::store::Kind::text,
                                                      records::store::Kind::integer, records::store::Kind::blob};
                for (int i = 0; i < 10; ++i) {
                    a += ',';
                    csv_value(&a, r.run[i], kinds[i]);
                }
                a += '\n';
                const auto& cols = records::store::point_table().columns;
                for (const Row& p : r.points) {
                    b += std::to_string(id);
                    for (size_t i = 0; i < cols.size(); ++i) {
                        b += ',';
                        csv_value(&b, p[i], cols[i].kind);
                    }
                    b += '\n';
                }
            }
            std::fwrite(a.data(), 1, a.size(), fr);
            std::fwrite(b.data(), 1, b.size(), fp);
        }
        if ((k / 1000) % 10 == 9) {
            std::printf("  %lld imported\n", k + 1000);
            std::fflush(stdout);
        }
    }
    std::string copy_note;
    if (lite) {
        const auto t0 = clock_type::now();
        QSqlQuery(hand).exec("COMMIT");
        hand_ms += ms_since(t0);
    } else {
        std::fclose(fr);
        std::fclose(fp);
        std::FILE* fm = std::fopen(meter_csv.c_str(), "w");
        for (const auto& [serial, id] : meter_ids) std::fprintf(fm, "%lld,\"%s\",TORV II\n", id, serial.c_str());
        std::fclose(fm);
        std::string cols;
        for (const auto& c : records::store::point_table().columns) cols += std::string(", ") + c.name;
        const std::string script = "BEGIN;\n\\copy meter (id, serial, model) FROM " + quoted(meter_csv) +
                                   " CSV\n\\copy run (id, meter_id, " + kRunColumns + ") FROM " + quoted(run_csv) +
                                   " CSV\n\\copy point_result (run_id" + cols + ") FROM " + quoted(point_csv) +
                                   " CSV\nSELECT setval('meter_id_seq', (SELECT MAX(id) FROM meter));\n"
                                   "SELECT setval('run_id_seq', (SELECT MAX(id) FROM run));\nCOMMIT;\n";
        const std::string script_file = dir + "/bench-copy.sql";
        std::FILE* fs = std::fopen(script_file.c_str(), "w");
        std::fputs(script.c_str(), fs);
        std::fclose(fs);
        const Measured c = measure("psql -q -v ON_ERROR_STOP=1 " + quoted(records::describe(bulk)) + " -f " +
                                   quoted(script_file));
        if (c.status != 0) {
            std::fprintf(stderr, "psql COPY failed\n");
            return 1;
        }
        hand_ms = c.ms;
        by_hand.meters = meter_ids;
        for (const std::string& f : {run_csv, point_csv, meter_csv, script_file}) std::remove(f.c_str());
        copy_note = " (psql \\copy of the same rows, CSV files made beforehand)";
    }
    const double ours_rate = runs / (ours_ms / 1000.0), hand_rate = runs / (hand_ms / 1000.0);
    std::printf("import: %.0f runs/s; %s: %.0f runs/s%s; ratio %.2f (target >= %.1f)\n", ours_rate,
                lite ? "the same rows by hand in one transaction" : "COPY", hand_rate, copy_note.c_str(),
                ours_rate / hand_rate, lite ? 0.5 : 0.3);

    // The server's statistics, as its autovacuum brings them after so many rows.
    if (!lite) {
        QSqlQuery(hand).exec("ANALYZE");
        QSqlDatabase o = QSqlDatabase::addDatabase("QPSQL", "analyze");
        o.setHostName(QString::fromStdString(l.location->host));
        o.setPort(l.location->port);
        o.setDatabaseName(QString::fromStdString(l.location->database));
        o.setUserName(QString::fromStdString(l.location->user));
        if (o.open()) QSqlQuery(o).exec("ANALYZE");
    }

    // ---------------------------------------------------------------- end of a procedure
    std::vector<double> ours_one, hand_one;
    for (int i = 0; i < 21; ++i) {
        const std::string t = record(static_cast<int>((i * 31) % meters), static_cast<int>(runs / meters + 1 + i),
                                     static_cast<int>(points), rng);
        auto t0 = clock_type::now();
        const auto res = db->import_record(t, "end of procedure");
        ours_one.push_back(ms_since(t0));
        if (res.status != records::ImportResult::Status::imported) {
            std::fprintf(stderr, "%s\n", res.message.c_str());
            return 1;
        }
        const Rows r = rows_of(t);
        t0 = clock_type::now();
        QSqlQuery(hand).exec("BEGIN");
        if (!by_hand.write(r)) {
            std::fprintf(stderr, "by hand: %s\n", by_hand.failure.c_str());
            return 1;
        }
        QSqlQuery(hand).exec("COMMIT");
        hand_one.push_back(ms_since(t0));
    }
    std::printf("end-of-procedure write: median %.2f ms; its rows by hand in one transaction: %.2f ms; ratio %.2f "
                "(target <= 1.3)\n",
                median(ours_one), median(hand_one), median(ours_one) / median(hand_one));

    // ---------------------------------------------------------------- queries
    std::vector<double> h, d;
    size_t hp = 0, hr = 0, dn = 0;
    for (int i = 0; i < 21; ++i) {
        const std::string serial = "SN-" + std::to_string((i * 7919) % meters);
        std::vector<records::PointHistory> hv;
        auto t = clock_type::now();
        if (!db->history(serial, &hv, &error)) return 3;
        h.push_back(ms_since(t));
        hp = hv.size();
        hr = hv.empty() ? 0 : hv[0].runs.size();
        std::vector<records::Due> dv;
        t = clock_type::now();
        if (!db->due(30, QDate(2025, 6, 1), &dv, &error)) return 3;
        d.push_back(ms_since(t));
        dn = dv.size();
    }
    std::printf("history SERIAL: median %.2f ms (%zu points of %zu runs each)\n", median(h), hp, hr);
    std::printf("due --days 30:  median %.2f ms (%zu meters due)\n", median(d), dn);
    db.reset();

    // ---------------------------------------------------------------- exports
    const std::string tool = QCoreApplication::applicationDirPath().toStdString() + "/qxtorv2-records";
    const std::string out = dir + "/bench-export";
    // Memory must not grow with the runs: the export's peak is checked, not timed.
    bool within = true;
    for (const char* format : {"csv", "json"}) {
        const Measured m = measure(quoted(tool) + " --records " + quoted(uri) + " export --format " + format + " -o " +
                                   quoted(out + "." + format) + " --force");
        const long long bytes = QFileInfo(QString::fromStdString(out + "." + format)).size();
        const bool ok = m.status == 0 && (m.peak_kib < 0 || (m.peak_kib > 0 && m.peak_kib < 64 * 1024));
        within = within && ok;
        std::printf("export --format %s: %.0f ms, peak %.1f MiB (%s 64 MiB), %.0f MiB written, exit %d\n", format, m.ms,
                    m.peak_kib / 1024.0, ok ? "under" : "NOT under", bytes / 1048576.0, m.status);
        std::remove((out + "." + format).c_str());
    }
    const Measured ours = measure(quoted(tool) + " --records " + quoted(uri) + " export --format csv -o " +
                                  quoted(out + ".csv") + " --force");
    const Measured theirs =
        lite ? measure("sqlite3 -csv -header " + quoted(l.location->path) + " " + quoted(kExportSql) + " > " +
                       quoted(out + ".sqlite3.csv"))
             : measure("psql -q " + quoted(uri) + " -c " +
                       quoted(std::string("\\copy (") + kExportSql + ") TO " + quoted(out + ".psql.csv") + " CSV HEADER"));
    std::printf("export csv: %.0f ms, peak %.1f MiB; %s on the same query: %.0f ms, peak %.1f MiB; ratio %.2f "
                "(target <= 1.2)\n",
                ours.ms, ours.peak_kib / 1024.0, lite ? "sqlite3 -csv" : "psql \\copy CSV", theirs.ms,
                theirs.peak_kib / 1024.0, ours.ms / theirs.ms);
    for (const char* f : {".csv", ".sqlite3.csv", ".psql.csv"}) std::remove((out + f).c_str());
    if (lite) {
        const long long size = QFileInfo(QString::fromStdString(l.location->path)).size();
        std::printf("database file: %.1f MiB, %.1f KB a run\n", size / 1048576.0, size / 1024.0 / (runs + 21));
    }
    if (!within) std::printf("an export's peak memory is not under 64 MiB\n");
    return within ? 0 : 1;
}
