// The records database on Qt SQL: SQLite (QSQLITE) or PostgreSQL (QPSQL).
#include "records/record.h"
#include "records/records.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

#include <charconv>
#include <cstdlib>
#include <map>

namespace records {

namespace {

// ------------------------------------------------------------------ schema
// Each migration in the dialect-neutral SQL both servers take; {pk} is the
// identity column of the dialect.
struct Migration {
    int version;
    const char* description;
    std::vector<const char*> common;
    std::vector<const char*> sqlite_only;
    std::vector<const char*> postgresql_only;
};

const std::vector<Migration>& migrations() {
    static const std::vector<Migration> m = {
        {1,
         "meters, runs, point results, adjustment rows, coefficient words, reference standards, audit log",
         {
             "CREATE TABLE meter (id {pk}, serial TEXT NOT NULL UNIQUE, model TEXT, model_code INTEGER, "
             "bench_top INTEGER, status_version INTEGER, last_run_id BIGINT, last_started_utc TEXT, next_due TEXT)",
             "CREATE INDEX meter_next_due ON meter (next_due)",
             "CREATE TABLE run (id {pk}, uid TEXT NOT NULL UNIQUE, meter_id BIGINT NOT NULL REFERENCES meter (id), "
             "procedure TEXT NOT NULL, started TEXT NOT NULL, started_utc TEXT NOT NULL, ended TEXT, outcome TEXT, "
             "operator TEXT, customer TEXT, temperature TEXT, humidity TEXT, adjustment_interval TEXT, next_due TEXT, "
             "verdict TEXT, bench TEXT, source TEXT, imported_utc TEXT NOT NULL, format_version INTEGER NOT NULL, "
             "record TEXT NOT NULL)",
             "CREATE INDEX run_meter ON run (meter_id, started_utc)",
             "CREATE INDEX run_started ON run (started_utc)",
             "CREATE TABLE point_result (id {pk}, run_id BIGINT NOT NULL REFERENCES run (id), phase TEXT NOT NULL, "
             "state TEXT NOT NULL, seq INTEGER NOT NULL, row_no INTEGER, label TEXT, function TEXT NOT NULL, "
             "range_label TEXT NOT NULL, unit TEXT, nominal DOUBLE PRECISION, frequency INTEGER, status TEXT NOT NULL, "
             "reading DOUBLE PRECISION, reading_text TEXT, overload INTEGER NOT NULL, limit_min DOUBLE PRECISION, "
             "limit_max DOUBLE PRECISION, band_min DOUBLE PRECISION, band_max DOUBLE PRECISION, in_band INTEGER, "
             "verdict TEXT NOT NULL, measured_at TEXT, error_pct_tol DOUBLE PRECISION)",
             "CREATE INDEX point_result_run ON point_result (run_id)",
             "CREATE TABLE adjustment_row (id {pk}, run_id BIGINT NOT NULL REFERENCES run (id), row_no INTEGER NOT NULL, "
             "label TEXT, unit TEXT, standard DOUBLE PRECISION, window_min DOUBLE PRECISION, window_max DOUBLE PRECISION, "
             "as_found DOUBLE PRECISION, as_found_text TEXT, as_left DOUBLE PRECISION, as_left_text TEXT, "
             "limit_min DOUBLE PRECISION, limit_max DOUBLE PRECISION, result TEXT NOT NULL, adjusted_at TEXT)",
             "CREATE INDEX adjustment_row_run ON adjustment_row (run_id)",
             "CREATE TABLE coefficient_word (id {pk}, run_id BIGINT NOT NULL REFERENCES run (id), "
             "address INTEGER NOT NULL, word_before TEXT, word_after TEXT)",
             "CREATE INDEX coefficient_word_run ON coefficient_word (run_id)",
             "CREATE TABLE reference_standard (id {pk}, model TEXT NOT NULL, serial TEXT NOT NULL, "
             "certificate TEXT NOT NULL, calibrated TEXT NOT NULL, due TEXT NOT NULL, added_utc TEXT NOT NULL, "
             "retired_utc TEXT, UNIQUE (model, serial, certificate))",
             "CREATE TABLE run_standard (id {pk}, run_id BIGINT NOT NULL REFERENCES run (id), position INTEGER NOT NULL, "
             "model TEXT, serial TEXT, adjusted_on TEXT, interval_text TEXT, "
             "standard_id BIGINT REFERENCES reference_standard (id), due TEXT, expired INTEGER NOT NULL, "
             "overridden INTEGER NOT NULL)",
             "CREATE INDEX run_standard_run ON run_standard (run_id)",
             "CREATE TABLE audit_log (id {pk}, at_utc TEXT NOT NULL, actor TEXT NOT NULL, bench TEXT, "
             "action TEXT NOT NULL, subject TEXT, detail TEXT)",
         },
         {
             "CREATE TRIGGER audit_log_no_update BEFORE UPDATE ON audit_log "
             "BEGIN SELECT RAISE(ABORT, 'the audit log is append-only'); END",
             "CREATE TRIGGER audit_log_no_delete BEFORE DELETE ON audit_log "
             "BEGIN SELECT RAISE(ABORT, 'the audit log is append-only'); END",
         },
         {
             "CREATE FUNCTION audit_log_append_only() RETURNS trigger LANGUAGE plpgsql AS "
             "$$ BEGIN RAISE EXCEPTION 'the audit log is append-only'; END $$",
             "CREATE TRIGGER audit_log_no_change BEFORE UPDATE OR DELETE ON audit_log "
             "FOR EACH ROW EXECUTE FUNCTION audit_log_append_only()",
             "CREATE TRIGGER audit_log_no_truncate BEFORE TRUNCATE ON audit_log "
             "FOR EACH STATEMENT EXECUTE FUNCTION audit_log_append_only()",
         }},
        {2,
         "measurement uncertainty and decision-rule verdict of each point",
         {
             "ALTER TABLE point_result ADD COLUMN u_expanded DOUBLE PRECISION",
             "ALTER TABLE point_result ADD COLUMN coverage_factor DOUBLE PRECISION",
             "ALTER TABLE point_result ADD COLUMN tur DOUBLE PRECISION",
             "ALTER TABLE point_result ADD COLUMN decision_rule TEXT",
             "ALTER TABLE point_result ADD COLUMN zone TEXT",
             "ALTER TABLE point_result ADD COLUMN false_accept DOUBLE PRECISION",
         },
         {},
         {}},
    };
    return m;
}

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QVariant& v) { return v.isNull() ? std::string() : v.toString().toStdString(); }
QVariant opt(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double)); }
QVariant opt(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int)); }
QVariant opt(const std::optional<std::string>& v) {
    return v ? QVariant(q(*v)) : QVariant(QMetaType(QMetaType::QString));
}
QVariant opt(const std::optional<bool>& v) { return v ? QVariant(*v ? 1 : 0) : QVariant(QMetaType(QMetaType::Int)); }
QVariant text_or_null(const std::string& t) { return t.empty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(q(t)); }

std::string now_utc() { return QDateTime::currentDateTimeUtc().toString("yyyy-MM-ddTHH:mm:ssZ").toStdString(); }

std::string os_user() {
    for (const char* v : {"USER", "USERNAME", "LOGNAME"})
        if (const char* u = std::getenv(v); u && *u) return u;
    return "unknown";
}

std::string number(double d) {
    char t[32];
    const auto r = std::to_chars(t, t + sizeof t, d);
    return std::string(t, r.ptr);
}

std::string csv(const std::string& v) {
    if (v.find_first_of(",\"\n\r") == std::string::npos) return v;
    std::string r = "\"";
    for (char c : v) r += c == '"' ? std::string("\"\"") : std::string(1, c);
    return r + "\"";
}

std::string csv_value(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) return number(v.toDouble());
    return csv(v.toString().toStdString());
}

bool valid_date(const std::string& d) {
    return d.size() == 10 && QDate::fromString(q(d), "yyyy-MM-dd").isValid();
}

// The local day a record's time falls on ("YYYY-MM-DD..." as written).
QDate local_day(const std::string& t) { return QDate::fromString(q(t.substr(0, 10)), "yyyy-MM-dd"); }

RunSummary summary(const QSqlQuery& r) {
    RunSummary x;
    x.id = r.value(0).toLongLong();
    x.uid = s(r.value(1));
    x.serial = s(r.value(2));
    x.model = s(r.value(3));
    x.procedure = s(r.value(4));
    x.started = s(r.value(5));
    x.ended = s(r.value(6));
    x.outcome = s(r.value(7));
    x.verdict = s(r.value(8));
    x.operator_name = s(r.value(9));
    x.bench = s(r.value(10));
    x.next_due = s(r.value(11));
    return x;
}

constexpr const char* kSummaryColumns =
    "r.id, r.uid, m.serial, m.model, r.procedure, r.started, r.ended, r.outcome, r.verdict, r.operator, r.bench, "
    "r.next_due FROM run r JOIN meter m ON m.id = r.meter_id";

}  // namespace

// ------------------------------------------------------------------ opening

Database::Database(const Location& location, const std::string& connection)
    : location_(location), connection_(connection) {}

Database::~Database() {
    {
        QSqlDatabase d = QSqlDatabase::database(q(connection_), false);
        if (d.isValid()) d.close();
    }
    QSqlDatabase::removeDatabase(q(connection_));
}

QSqlDatabase Database::db() const { return QSqlDatabase::database(q(connection_), false); }

std::unique_ptr<Database> Database::open(const Location& location, std::string* error) {
    return open_at_version(location, kSchemaVersion, error);
}

std::unique_ptr<Database> Database::open_at_version(const Location& location, int version, std::string* error) {
    std::unique_ptr<Database> d(
        new Database(location, "qxrecords-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()));
    if (!d->connect(error) || !d->migrate(version, error)) return nullptr;
    return d;
}

bool Database::probe(const Location& location, Probe* out, std::string* error) {
    *out = Probe{};
    if (location.kind == Location::Kind::sqlite && !QFileInfo::exists(q(location.path))) return true;
    Database d(location, "qxrecords-probe-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
    if (!d.connect(error, true)) return false;
    out->exists = true;
    QSqlQuery x(d.db());
    if (location.kind == Location::Kind::sqlite && !x.exec("SELECT COUNT(*) FROM sqlite_master")) {
        *error = describe(location) + " is not an SQLite database: " + x.lastError().text().trimmed().toStdString();
        return false;
    }
    // No version table: an empty database, or one that is not ours yet.
    if (x.exec("SELECT MAX(version) FROM schema_version") && x.next() && !x.value(0).isNull())
        out->schema_version = x.value(0).toInt();
    if (out->schema_version <= 0) return true;
    if (x.exec("SELECT COUNT(*) FROM run") && x.next()) out->runs = x.value(0).toLongLong();
    if (x.exec("SELECT COUNT(*) FROM reference_standard WHERE retired_utc IS NULL") && x.next())
        out->standards = x.value(0).toLongLong();
    return true;
}

bool Database::connect(std::string* error, bool read_only) {
    const bool lite = location_.kind == Location::Kind::sqlite;
    const QString driver = lite ? "QSQLITE" : "QPSQL";
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        *error = "the Qt SQL driver " + driver.toStdString() + " is not installed" +
                 (lite ? " (libqt6sql6-sqlite)" : " (libqt6sql6-psql)");
        return false;
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(driver, q(connection_));
    if (lite) {
        const QFileInfo f(q(location_.path));
        if (!read_only && !QDir().mkpath(f.absolutePath())) {
            *error = "cannot create the folder " + f.absolutePath().toStdString();
            return false;
        }
        d.setDatabaseName(f.absoluteFilePath());
        d.setConnectOptions(read_only ? "QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000" : "QSQLITE_BUSY_TIMEOUT=30000");
    } else {
        d.setHostName(q(location_.host));
        d.setPort(location_.port);
        d.setDatabaseName(q(location_.database));
        if (!location_.user.empty()) d.setUserName(q(location_.user));
        d.setConnectOptions("connect_timeout=5;application_name=qxtorv2");
    }
    if (!d.open()) {
        *error = "cannot open the records database " + describe(location_) + ": " +
                 d.lastError().text().trimmed().toStdString();
        return false;
    }
    if (!lite) {
        // The server's notices (a table already there...) are not the user's business.
        QSqlQuery p(d);
        p.exec("SET client_min_messages TO warning");
    }
    if (lite && !read_only) {
        QSqlQuery p(d);
        // Several readers beside one writer; every commit on the disk.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"})
            if (!p.exec(pragma)) {
                *error = "the records database " + describe(location_) + " refused " + pragma + ": " +
                         p.lastError().text().toStdString();
                return false;
            }
    }
    return true;
}

bool Database::begin(std::string* error) {
    QSqlQuery b(db());
    // SQLite takes the write lock at once, so two benches queue instead of failing.
    if (!b.exec(location_.kind == Location::Kind::sqlite ? "BEGIN IMMEDIATE" : "BEGIN")) {
        *error = "the records database cannot start a transaction: " + b.lastError().text().toStdString();
        return false;
    }
    return true;
}

bool Database::commit(std::string* error) {
    QSqlQuery c(db());
    if (!c.exec("COMMIT")) {
        *error = "the records database did not commit: " + c.lastError().text().toStdString();
        rollback();
        return false;
    }
    return true;
}

void Database::rollback() {
    QSqlQuery r(db());
    r.exec("ROLLBACK");
}

bool Database::migrate(int target, std::string* error) {
    const bool lite = location_.kind == Location::Kind::sqlite;
    if (!begin(error)) return false;
    QSqlQuery x(db());
    auto fail = [&](const std::string& what) {
        *error = what + ": " + x.lastError().text().trimmed().toStdString();
        rollback();
        return false;
    };
    // One bench at a time brings a shared server's schema up to date.
    if (!lite && !x.exec("SELECT pg_advisory_xact_lock(7271704)")) return fail("cannot lock the schema");
    if (!x.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_utc TEXT NOT NULL, "
                "description TEXT)"))
        return fail("cannot create the schema version table");
    if (!x.exec("SELECT MAX(version) FROM schema_version") || !x.next()) return fail("cannot read the schema version");
    const int current = x.value(0).isNull() ? 0 : x.value(0).toInt();
    if (current > kSchemaVersion) {
        rollback();
        *error = "the records database " + describe(location_) + " has schema version " + std::to_string(current) +
                 ", newer than this program knows (" + std::to_string(kSchemaVersion) +
                 "): update the program on this bench; the database was not changed";
        return false;
    }
    for (const Migration& m : migrations()) {
        if (m.version <= current || m.version > target) continue;
        std::vector<const char*> all = m.common;
        const auto& own = lite ? m.sqlite_only : m.postgresql_only;
        all.insert(all.end(), own.begin(), own.end());
        for (const char* statement : all) {
            QString sql = statement;
            sql.replace("{pk}", lite ? "INTEGER PRIMARY KEY" : "BIGSERIAL PRIMARY KEY");
            if (!x.exec(sql)) return fail("schema version " + std::to_string(m.version) + " could not be made");
        }
        x.prepare("INSERT INTO schema_version (version, applied_utc, description) VALUES (?, ?, ?)");
        x.addBindValue(m.version);
        x.addBindValue(q(now_utc()));
        x.addBindValue(QString(m.description));
        if (!x.exec()) return fail("cannot note schema version " + std::to_string(m.version));
    }
    return commit(error);
}

int Database::schema_version() {
    QSqlQuery x(db());
    if (!x.exec("SELECT MAX(version) FROM schema_version") || !x.next()) return 0;
    return x.value(0).toInt();
}

// ------------------------------------------------------------------ import

ImportResult Database::import_record(std::string_view bytes, const std::string& source) {
    ImportResult result;
    ParsedRun p;
    std::string why;
    if (!parse_run(bytes, &p, &why)) {
        result.message = source + ": " + why + "; nothing was imported";
        return result;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        if (!begin(&error)) {
            result.status = ImportResult::Status::failed;
            result.message = source + ": " + error;
            return result;
        }
        QSqlQuery x(db());
        bool duplicate = false;
        auto fail = [&](const QSqlQuery& failed, const char* what) {
            const QSqlError e = failed.lastError();
            // Another bench imported the same run a moment before.
            duplicate = e.nativeErrorCode() == "23505" || e.nativeErrorCode() == "2067" ||
                        e.text().contains("UNIQUE constraint failed: run.uid");
            result.message = source + ": " + what + ": " + e.text().trimmed().toStdString() + "; nothing was imported";
            result.status = ImportResult::Status::failed;
            rollback();
            return false;
        };
        auto run_step = [&]() -> bool {
            x.prepare("SELECT id, record FROM run WHERE uid = ?");
            x.addBindValue(q(p.uid));
            if (!x.exec()) return fail(x, "cannot look the run up");
            if (x.next()) {
                result.run_id = x.value(0).toLongLong();
                const bool same = x.value(1).toString().toStdString() == p.compact;
                rollback();
                if (same) {
                    result.status = ImportResult::Status::already_there;
                    result.message = source + ": already in the records (run " + std::to_string(result.run_id) + ")";
                } else {
                    result.message = source + ": another record with the same run_id is already in the records (run " +
                                     std::to_string(result.run_id) + "); nothing was imported";
                }
                return true;
            }
            x.prepare("INSERT INTO meter (serial, model, model_code, bench_top, status_version) VALUES (?, ?, ?, ?, ?) "
                      "ON CONFLICT (serial) DO NOTHING");
            x.addBindValue(q(p.serial));
            x.addBindValue(q(p.model));
            x.addBindValue(p.model_code);
            x.addBindValue(p.bench_top ? 1 : 0);
            x.addBindValue(p.status_version);
            if (!x.exec()) return fail(x, "cannot add the meter");
            x.prepare("SELECT id FROM meter WHERE serial = ?");
            x.addBindValue(q(p.serial));
            if (!x.exec() || !x.next()) return fail(x, "cannot find the meter");
            const long long meter = x.value(0).toLongLong();

            std::string next_due;
            if (const auto interval = parse_interval(p.interval_text)) {
                const QDate day = local_day(p.started);
                if (day.isValid()) next_due = interval->after(day).toString("yyyy-MM-dd").toStdString();
            }
            x.prepare("INSERT INTO run (uid, meter_id, procedure, started, started_utc, ended, outcome, operator, "
                      "customer, temperature, humidity, adjustment_interval, next_due, verdict, bench, source, "
                      "imported_utc, format_version, record) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                      "?, ?, ?) RETURNING id");
            for (const QVariant& v :
                 {QVariant(q(p.uid)), QVariant(meter), QVariant(q(p.procedure)), QVariant(q(p.started)),
                  QVariant(q(p.started_utc)), text_or_null(p.ended), text_or_null(p.outcome),
                  QVariant(q(p.operator_name)), QVariant(q(p.customer)), QVariant(q(p.temperature)),
                  QVariant(q(p.humidity)), QVariant(q(p.interval_text)), text_or_null(next_due),
                  QVariant(q(p.verdict)), QVariant(q(p.bench)), QVariant(q(source)), QVariant(q(now_utc())),
                  QVariant(p.format_version), QVariant(q(p.compact))})
                x.addBindValue(v);
            if (!x.exec() || !x.next()) return fail(x, "cannot add the run");
            const long long run = x.value(0).toLongLong();
            x.finish();

            QSqlQuery pt(db());
            pt.prepare("INSERT INTO point_result (run_id, phase, state, seq, row_no, label, function, range_label, "
                       "unit, nominal, frequency, status, reading, reading_text, overload, limit_min, limit_max, "
                       "band_min, band_max, in_band, verdict, measured_at, error_pct_tol, u_expanded, "
                       "coverage_factor, tur, decision_rule, zone, false_accept) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (const ParsedPoint& o : p.points) {
                for (const QVariant& v :
                     {QVariant(run), QVariant(q(o.phase)), QVariant(q(o.state)), QVariant(o.seq), opt(o.row),
                      QVariant(q(o.label)), QVariant(q(o.function)), QVariant(q(o.range)), QVariant(q(o.unit)),
                      opt(o.value), opt(o.frequency), QVariant(q(o.status)), opt(o.reading), opt(o.reading_text),
                      QVariant(o.overload ? 1 : 0), opt(o.limit_min), opt(o.limit_max), opt(o.band_min),
                      opt(o.band_max), opt(o.in_band), QVariant(q(o.verdict)), opt(o.time), opt(o.error_percent),
                      opt(o.u_expanded), opt(o.coverage_factor), opt(o.tur), opt(o.decision_rule), opt(o.zone),
                      opt(o.false_accept)})
                    pt.addBindValue(v);
                if (!pt.exec()) return fail(pt, "cannot add a point result");
            }
            QSqlQuery ar(db());
            ar.prepare("INSERT INTO adjustment_row (run_id, row_no, label, unit, standard, window_min, window_max, "
                       "as_found, as_found_text, as_left, as_left_text, limit_min, limit_max, result, adjusted_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (const ParsedRow& o : p.rows) {
                for (const QVariant& v :
                     {QVariant(run), QVariant(o.row), QVariant(q(o.label)), QVariant(q(o.unit)), opt(o.standard),
                      opt(o.window_min), opt(o.window_max), opt(o.as_found), opt(o.as_found_text), opt(o.as_left),
                      opt(o.as_left_text), opt(o.limit_min), opt(o.limit_max), QVariant(q(o.result)), opt(o.time)})
                    ar.addBindValue(v);
                if (!ar.exec()) return fail(ar, "cannot add an adjustment row");
            }
            QSqlQuery cw(db());
            cw.prepare("INSERT INTO coefficient_word (run_id, address, word_before, word_after) VALUES (?, ?, ?, ?)");
            for (const ParsedWord& o : p.words) {
                for (const QVariant& v : {QVariant(run), QVariant(o.address), opt(o.before), opt(o.after)})
                    cw.addBindValue(v);
                if (!cw.exec()) return fail(cw, "cannot add a coefficient word");
            }
            const QDate day = local_day(p.started);
            for (const ParsedInstrument& in : p.instruments) {
                std::optional<Standard> entry;
                for (const StandardCheck& c : check_standards({{in.model, in.serial}}, day)) entry = c.entry;
                bool overridden = false;
                for (const ParsedOverride& o : p.overrides) overridden = overridden || o.serial == in.serial;
                const bool expired = entry && day.isValid() && QDate::fromString(q(entry->due), "yyyy-MM-dd") < day;
                x.prepare("INSERT INTO run_standard (run_id, position, model, serial, adjusted_on, interval_text, "
                          "standard_id, due, expired, overridden) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                for (const QVariant& v :
                     {QVariant(run), QVariant(in.position), QVariant(q(in.model)), QVariant(q(in.serial)),
                      QVariant(q(in.adjusted_on)), QVariant(q(in.interval)),
                      entry ? QVariant(entry->id) : QVariant(QMetaType(QMetaType::LongLong)),
                      entry ? QVariant(q(entry->due)) : QVariant(QMetaType(QMetaType::QString)),
                      QVariant(expired ? 1 : 0), QVariant(overridden ? 1 : 0)})
                    x.addBindValue(v);
                if (!x.exec()) return fail(x, "cannot add a reference standard of the run");
            }
            const std::string actor = p.operator_name.empty() ? "unknown" : p.operator_name;
            std::string e;
            for (const ParsedOverride& o : p.overrides)
                if (!audit(o.by.empty() ? actor : o.by, "run with a standard override", o.model + " " + o.serial,
                           "due " + o.due + "; reason: " + o.reason + "; run " + p.uid + " at " + o.time, &e)) {
                    result.message = source + ": " + e;
                    result.status = ImportResult::Status::failed;
                    rollback();
                    return false;
                }
            if (!audit(actor, "run imported", "run " + std::to_string(run) + " " + p.uid,
                       "meter " + p.serial + ", " + p.procedure + ", " + p.verdict + "; from " + source + " by " +
                           os_user(),
                       &e)) {
                result.message = source + ": " + e;
                result.status = ImportResult::Status::failed;
                rollback();
                return false;
            }
            // The meter's last run decides its next due date.
            x.prepare("UPDATE meter SET last_run_id = ?, last_started_utc = ?, next_due = ? WHERE id = ? AND "
                      "(last_started_utc IS NULL OR last_started_utc < ? OR (last_started_utc = ? AND last_run_id < ?))");
            for (const QVariant& v : {QVariant(run), QVariant(q(p.started_utc)), text_or_null(next_due), QVariant(meter),
                                      QVariant(q(p.started_utc)), QVariant(q(p.started_utc)), QVariant(run)})
                x.addBindValue(v);
            if (!x.exec()) return fail(x, "cannot update the meter");
            if (!commit(&error)) {
                result.status = ImportResult::Status::failed;
                result.message = source + ": " + error;
                return false;
            }
            result.status = ImportResult::Status::imported;
            result.run_id = run;
            result.message = source + ": imported as run " + std::to_string(run) + " (meter " + p.serial + ", " +
                             p.procedure + ", " + p.verdict + ")";
            return true;
        };
        if (run_step() || !duplicate) return result;
    }
    return result;
}

// ------------------------------------------------------------------ queries

std::vector<RunSummary> Database::list(const ListFilter& f) {
    std::vector<RunSummary> out;
    QSqlQuery x(db());
    std::string sql = std::string("SELECT ") + kSummaryColumns + " WHERE 1 = 1";
    if (!f.serial.empty()) sql += " AND m.serial = ?";
    if (f.since) sql += " AND r.started_utc >= ?";
    sql += " ORDER BY r.started_utc, r.id";
    x.prepare(q(sql));
    if (!f.serial.empty()) x.addBindValue(q(f.serial));
    if (f.since) x.addBindValue(f.since->toString("yyyy-MM-dd"));
    if (!x.exec()) return out;
    while (x.next()) out.push_back(summary(x));
    return out;
}

std::optional<RunSummary> Database::run(const std::string& id_or_uid) {
    QSqlQuery x(db());
    const bool number = !id_or_uid.empty() && id_or_uid.find_first_not_of("0123456789") == std::string::npos &&
                        id_or_uid.size() < 18;
    x.prepare(q(std::string("SELECT ") + kSummaryColumns + (number ? " WHERE r.id = ?" : " WHERE r.uid = ?")));
    if (number) x.addBindValue(std::stoll(id_or_uid));
    else x.addBindValue(q(id_or_uid));
    if (!x.exec() || !x.next()) return std::nullopt;
    return summary(x);
}

std::optional<std::string> Database::record(long long run_id) {
    QSqlQuery x(db());
    x.prepare("SELECT record FROM run WHERE id = ?");
    x.addBindValue(run_id);
    if (!x.exec() || !x.next()) return std::nullopt;
    return x.value(0).toString().toStdString();
}

std::optional<RunSummary> Database::previous_run(const std::string& serial, long long before) {
    QSqlQuery x(db());
    std::string sql = std::string("SELECT ") + kSummaryColumns + " WHERE m.serial = ?";
    if (before > 0)
        sql += " AND (r.started_utc < (SELECT started_utc FROM run WHERE id = ?) OR "
               "(r.started_utc = (SELECT started_utc FROM run WHERE id = ?) AND r.id < ?))";
    sql += " ORDER BY r.started_utc DESC, r.id DESC LIMIT 1";
    x.prepare(q(sql));
    x.addBindValue(q(serial));
    if (before > 0)
        for (int i = 0; i < 3; ++i) x.addBindValue(before);
    if (!x.exec() || !x.next()) return std::nullopt;
    return summary(x);
}

std::vector<PointHistory> Database::history(const std::string& serial) {
    std::vector<PointHistory> out;
    QSqlQuery x(db());
    x.prepare("SELECT p.function, p.range_label, p.unit, p.nominal, p.frequency, r.id, r.started, p.reading, "
              "p.error_pct_tol, p.verdict FROM point_result p JOIN run r ON r.id = p.run_id "
              "WHERE r.meter_id = (SELECT id FROM meter WHERE serial = ?) AND p.state = 'as found' "
              "ORDER BY p.function, p.range_label, p.nominal, p.frequency, r.started_utc, r.id, p.seq");
    x.addBindValue(q(serial));
    if (!x.exec()) return out;
    std::map<std::tuple<std::string, std::string, double, int>, size_t> index;
    while (x.next()) {
        const std::string f = s(x.value(0)), g = s(x.value(1));
        const double v = x.value(3).isNull() ? 0.0 : x.value(3).toDouble();
        const int freq = x.value(4).isNull() ? -1 : x.value(4).toInt();
        const auto key = std::make_tuple(f, g, v, freq);
        auto it = index.find(key);
        if (it == index.end()) {
            PointHistory h;
            h.function = f;
            h.range = g;
            h.unit = s(x.value(2));
            h.value = v;
            if (freq >= 0) h.frequency = freq;
            out.push_back(h);
            it = index.emplace(key, out.size() - 1).first;
        }
        PointHistory::Entry e;
        e.run_id = x.value(5).toLongLong();
        e.started = s(x.value(6));
        if (!x.value(7).isNull()) e.reading = x.value(7).toDouble();
        if (!x.value(8).isNull()) e.error_percent_of_tolerance = x.value(8).toDouble();
        e.verdict = s(x.value(9));
        out[it->second].runs.push_back(e);
    }
    return out;
}

std::vector<Due> Database::due(int days, const QDate& today) {
    std::vector<Due> out;
    QSqlQuery x(db());
    x.prepare("SELECT m.serial, m.model, m.next_due, r.id, r.started FROM meter m JOIN run r ON r.id = m.last_run_id "
              "WHERE m.next_due IS NOT NULL AND m.next_due <= ? ORDER BY m.next_due, m.serial");
    x.addBindValue(today.addDays(days).toString("yyyy-MM-dd"));
    if (!x.exec()) return out;
    while (x.next()) {
        Due d;
        d.serial = s(x.value(0));
        d.model = s(x.value(1));
        d.due = s(x.value(2));
        d.last_run_id = x.value(3).toLongLong();
        d.last_started = s(x.value(4));
        d.days_left = static_cast<int>(today.daysTo(QDate::fromString(q(d.due), "yyyy-MM-dd")));
        out.push_back(d);
    }
    return out;
}

namespace {

// A query of the exports, narrowed by the filter and run in that order.
bool run_filtered(QSqlQuery& x, std::string sql, const ListFilter& f, const char* order, std::string* error) {
    if (!f.serial.empty()) sql += " AND m.serial = ?";
    if (f.since) sql += " AND r.started_utc >= ?";
    sql += std::string(" ORDER BY ") + order;
    x.prepare(q(sql));
    if (!f.serial.empty()) x.addBindValue(q(f.serial));
    if (f.since) x.addBindValue(f.since->toString("yyyy-MM-dd"));
    x.setForwardOnly(true);
    if (x.exec()) return true;
    *error = x.lastError().text().toStdString();
    return false;
}

}  // namespace

bool Database::export_csv(const ListFilter& f, std::string* out, std::string* error) {
    QSqlQuery x(db());
    std::string sql =
        "SELECT r.id, r.uid, m.serial, r.procedure, r.started, p.phase, p.state, p.seq, p.function, p.range_label, "
        "p.unit, p.nominal, p.frequency, p.status, p.reading, p.reading_text, p.overload, p.limit_min, p.limit_max, "
        "p.band_min, p.band_max, p.in_band, p.verdict, p.error_pct_tol, p.measured_at FROM point_result p "
        "JOIN run r ON r.id = p.run_id JOIN meter m ON m.id = r.meter_id WHERE 1 = 1";
    if (!run_filtered(x, sql, f, "r.started_utc, r.id, p.id", error)) return false;
    *out = "run,run_id,serial,procedure,started,phase,state,index,function,range,unit,value,frequency,status,"
           "reading,reading_text,overload,limit_min,limit_max,band_min,band_max,in_band,verdict,"
           "error_percent_of_tolerance,time\n";
    const int n = x.record().count();
    while (x.next()) {
        for (int i = 0; i < n; ++i) *out += (i ? "," : "") + csv_value(x.value(i));
        *out += "\n";
    }
    return true;
}

bool Database::export_json(const ListFilter& f, std::string* out, std::string* error) {
    QSqlQuery x(db());
    std::string sql = "SELECT r.record FROM run r JOIN meter m ON m.id = r.meter_id WHERE 1 = 1";
    if (!run_filtered(x, sql, f, "r.started_utc, r.id", error)) return false;
    *out = "[";
    bool first = true;
    while (x.next()) {
        *out += first ? "\n" : ",\n";
        *out += x.value(0).toString().toStdString();
        first = false;
    }
    *out += first ? "]\n" : "\n]\n";
    return true;
}

// ------------------------------------------------------------------ standards and audit

std::optional<long long> Database::add_standard(const Standard& st, const std::string& actor, std::string* error) {
    if (st.model.empty() || st.serial.empty() || st.certificate.empty()) {
        *error = "a reference standard needs a model, a serial number and a certificate number";
        return std::nullopt;
    }
    if (!valid_date(st.calibrated) || !valid_date(st.due)) {
        *error = "the calibration and due dates are written YYYY-MM-DD";
        return std::nullopt;
    }
    if (st.due < st.calibrated) {
        *error = "the due date comes before the calibration date";
        return std::nullopt;
    }
    if (!begin(error)) return std::nullopt;
    QSqlQuery x(db());
    x.prepare("INSERT INTO reference_standard (model, serial, certificate, calibrated, due, added_utc) VALUES "
              "(?, ?, ?, ?, ?, ?) RETURNING id");
    for (const QVariant& v : {QVariant(q(st.model)), QVariant(q(st.serial)), QVariant(q(st.certificate)),
                              QVariant(q(st.calibrated)), QVariant(q(st.due)), QVariant(q(now_utc()))})
        x.addBindValue(v);
    if (!x.exec() || !x.next()) {
        *error = "the standard was not added: " + x.lastError().text().trimmed().toStdString();
        rollback();
        return std::nullopt;
    }
    const long long id = x.value(0).toLongLong();
    x.finish();
    if (!audit(actor, "standard added", st.model + " " + st.serial,
               "certificate " + st.certificate + ", calibrated " + st.calibrated + ", due " + st.due, error)) {
        rollback();
        return std::nullopt;
    }
    if (!commit(error)) return std::nullopt;
    return id;
}

std::vector<Standard> Database::standards(bool with_retired) {
    std::vector<Standard> out;
    QSqlQuery x(db());
    if (!x.exec(QString("SELECT id, model, serial, certificate, calibrated, due, retired_utc FROM reference_standard") +
                (with_retired ? "" : " WHERE retired_utc IS NULL") + " ORDER BY due, id"))
        return out;
    while (x.next())
        out.push_back({x.value(0).toLongLong(), s(x.value(1)), s(x.value(2)), s(x.value(3)), s(x.value(4)),
                       s(x.value(5)), s(x.value(6))});
    return out;
}

bool Database::retire_standard(long long id, const std::string& actor, std::string* error) {
    if (!begin(error)) return false;
    QSqlQuery x(db());
    x.prepare("UPDATE reference_standard SET retired_utc = ? WHERE id = ? AND retired_utc IS NULL");
    x.addBindValue(q(now_utc()));
    x.addBindValue(id);
    if (!x.exec()) {
        *error = x.lastError().text().toStdString();
        rollback();
        return false;
    }
    if (x.numRowsAffected() != 1) {
        *error = "no reference standard " + std::to_string(id) + " in use";
        rollback();
        return false;
    }
    if (!audit(actor, "standard retired", "standard " + std::to_string(id), "", error)) {
        rollback();
        return false;
    }
    return commit(error);
}

std::vector<StandardCheck> Database::check_standards(
    const std::vector<std::pair<std::string, std::string>>& model_serial, const QDate& day) {
    std::vector<StandardCheck> out;
    for (const auto& [model, serial] : model_serial) {
        StandardCheck c;
        c.model = model;
        c.serial = serial;
        QSqlQuery x(db());
        // The entry in force on the day, else the latest of that standard.
        x.prepare("SELECT id, model, serial, certificate, calibrated, due, retired_utc FROM reference_standard "
                  "WHERE lower(serial) = lower(?) AND (? = '' OR lower(model) = lower(?)) ORDER BY due DESC, id DESC");
        x.addBindValue(q(serial));
        x.addBindValue(q(model));
        x.addBindValue(q(model));
        if (x.exec()) {
            const std::string d = day.toString("yyyy-MM-dd").toStdString();
            while (x.next()) {
                Standard st{x.value(0).toLongLong(), s(x.value(1)), s(x.value(2)), s(x.value(3)),
                            s(x.value(4)), s(x.value(5)), s(x.value(6))};
                if (!c.entry) c.entry = st;
                if (st.calibrated <= d && d <= st.due) {
                    c.entry = st;
                    break;
                }
            }
        }
        c.expired = c.entry && day.isValid() && c.entry->due < day.toString("yyyy-MM-dd").toStdString();
        out.push_back(c);
    }
    return out;
}

bool Database::log_override(const std::string& model, const std::string& serial, const std::string& due,
                            const std::string& actor, const std::string& reason, std::string* error) {
    if (reason.empty()) {
        *error = "an override of an expired standard needs its reason";
        return false;
    }
    return audit(actor, "standard override", model + " " + serial, "due " + due + "; reason: " + reason, error);
}

bool Database::audit(const std::string& actor, const std::string& action, const std::string& subject,
                     const std::string& detail, std::string* error) {
    QSqlQuery x(db());
    x.prepare("INSERT INTO audit_log (at_utc, actor, bench, action, subject, detail) VALUES (?, ?, ?, ?, ?, ?)");
    for (const QVariant& v : {QVariant(q(now_utc())), QVariant(q(actor.empty() ? "unknown" : actor)),
                              text_or_null(bench_), QVariant(q(action)), QVariant(q(subject)), QVariant(q(detail))})
        x.addBindValue(v);
    if (!x.exec()) {
        *error = "the audit log refused the entry: " + x.lastError().text().toStdString();
        return false;
    }
    return true;
}

std::vector<AuditEntry> Database::audit_log(int last) {
    std::vector<AuditEntry> out;
    QSqlQuery x(db());
    x.prepare("SELECT id, at_utc, actor, bench, action, subject, detail FROM (SELECT * FROM audit_log ORDER BY id DESC "
              "LIMIT ?) a ORDER BY id");
    x.addBindValue(last);
    if (!x.exec()) return out;
    while (x.next())
        out.push_back({x.value(0).toLongLong(), s(x.value(1)), s(x.value(2)), s(x.value(3)), s(x.value(4)),
                       s(x.value(5)), s(x.value(6))});
    return out;
}

}  // namespace records
