// The records database on Qt SQL: SQLite (QSQLITE) or PostgreSQL (QPSQL):
// connections, the schema and its migrations, roles, the register of
// standards and the audit log. Imports are in import.cpp, queries and
// exports in query.cpp, the chain's walk in verify.cpp.
#include "records/database_impl.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <cstdlib>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace records {

using namespace store;

namespace {

// ------------------------------------------------------------------ schema
// Each migration in the SQL both servers take, with the statements of one
// dialect alone marked; {pk} is the identity column, {blob} the bytes type.
// A migration may have a step of code between its statements (data to turn
// into the new layout).
enum class Only { both, sqlite, postgresql };
struct Statement {
    Only only;
    const char* sql;
};
using Step = bool (*)(Database::Impl& d, std::string* error);
struct Migration {
    int version;
    const char* description;
    std::vector<Statement> before;
    Step step;
    std::vector<Statement> after;
};

bool chain_existing(Database::Impl& d, std::string* error);

// Append-only tables of each dialect: a change raises an error.
#define QX_SQLITE_KEPT(t, what)                                                                              \
    {Only::sqlite, "CREATE TRIGGER " t "_no_update BEFORE UPDATE ON " t " BEGIN SELECT RAISE(ABORT, '" what \
                   "'); END"},                                                                                \
    {                                                                                                         \
        Only::sqlite, "CREATE TRIGGER " t "_no_delete BEFORE DELETE ON " t " BEGIN SELECT RAISE(ABORT, '" what \
                      "'); END"                                                                               \
    }
#define QX_PG_KEPT(t)                                                                                       \
    {Only::postgresql, "CREATE TRIGGER " t "_kept BEFORE UPDATE OR DELETE ON " t                            \
                       " FOR EACH ROW EXECUTE FUNCTION qx_kept_as_written()"},                              \
    {                                                                                                        \
        Only::postgresql, "CREATE TRIGGER " t "_kept_truncate BEFORE TRUNCATE ON " t                         \
                          " FOR EACH STATEMENT EXECUTE FUNCTION qx_kept_as_written()"                        \
    }

const std::vector<Migration>& migrations() {
    static const std::vector<Migration> m = {
        {1,
         "meters, runs, point results, adjustment rows, coefficient words, reference standards, audit log",
         {
             {Only::both,
              "CREATE TABLE meter (id {pk}, serial TEXT NOT NULL UNIQUE, model TEXT, model_code INTEGER, "
              "bench_top INTEGER, status_version INTEGER, last_run_id BIGINT, last_started_utc TEXT, next_due TEXT)"},
             {Only::both, "CREATE INDEX meter_next_due ON meter (next_due)"},
             {Only::both,
              "CREATE TABLE run (id {pk}, uid TEXT NOT NULL UNIQUE, meter_id BIGINT NOT NULL REFERENCES meter (id), "
              "procedure TEXT NOT NULL, started TEXT NOT NULL, started_utc TEXT NOT NULL, ended TEXT, outcome TEXT, "
              "operator TEXT, customer TEXT, temperature TEXT, humidity TEXT, adjustment_interval TEXT, "
              "next_due TEXT, verdict TEXT, bench TEXT, source TEXT, imported_utc TEXT NOT NULL, "
              "format_version INTEGER NOT NULL, record TEXT NOT NULL)"},
             {Only::both, "CREATE INDEX run_meter ON run (meter_id, started_utc)"},
             {Only::both, "CREATE INDEX run_started ON run (started_utc)"},
             {Only::both,
              "CREATE TABLE point_result (id {pk}, run_id BIGINT NOT NULL REFERENCES run (id), phase TEXT NOT NULL, "
              "state TEXT NOT NULL, seq INTEGER NOT NULL, row_no INTEGER, label TEXT, function TEXT NOT NULL, "
              "range_label TEXT NOT NULL, unit TEXT, nominal DOUBLE PRECISION, frequency INTEGER, "
              "status TEXT NOT NULL, reading DOUBLE PRECISION, reading_text TEXT, overload INTEGER NOT NULL, "
              "limit_min DOUBLE PRECISION, limit_max DOUBLE PRECISION, band_min DOUBLE PRECISION, "
              "band_max DOUBLE PRECISION, in_band INTEGER, verdict TEXT NOT NULL, measured_at TEXT, "
              "error_pct_tol DOUBLE PRECISION)"},
             {Only::both, "CREATE INDEX point_result_run ON point_result (run_id)"},
             {Only::both,
              "CREATE TABLE adjustment_row (id {pk}, run_id BIGINT NOT NULL REFERENCES run (id), "
              "row_no INTEGER NOT NULL, label TEXT, unit TEXT, standard DOUBLE PRECISION, "
              "window_min DOUBLE PRECISION, window_max DOUBLE PRECISION, as_found DOUBLE PRECISION, "
              "as_found_text TEXT, as_left DOUBLE PRECISION, as_left_text TEXT, limit_min DOUBLE PRECISION, "
              "limit_max DOUBLE PRECISION, result TEXT NOT NULL, adjusted_at TEXT)"},
             {Only::both, "CREATE INDEX adjustment_row_run ON adjustment_row (run_id)"},
             {Only::both,
              "CREATE TABLE coefficient_word (id {pk}, run_id BIGINT NOT NULL REFERENCES run (id), "
              "address INTEGER NOT NULL, word_before TEXT, word_after TEXT)"},
             {Only::both, "CREATE INDEX coefficient_word_run ON coefficient_word (run_id)"},
             {Only::both,
              "CREATE TABLE reference_standard (id {pk}, model TEXT NOT NULL, serial TEXT NOT NULL, "
              "certificate TEXT NOT NULL, calibrated TEXT NOT NULL, due TEXT NOT NULL, added_utc TEXT NOT NULL, "
              "retired_utc TEXT, UNIQUE (model, serial, certificate))"},
             {Only::both,
              "CREATE TABLE run_standard (id {pk}, run_id BIGINT NOT NULL REFERENCES run (id), "
              "position INTEGER NOT NULL, model TEXT, serial TEXT, adjusted_on TEXT, interval_text TEXT, "
              "standard_id BIGINT REFERENCES reference_standard (id), due TEXT, expired INTEGER NOT NULL, "
              "overridden INTEGER NOT NULL)"},
             {Only::both, "CREATE INDEX run_standard_run ON run_standard (run_id)"},
             {Only::both,
              "CREATE TABLE audit_log (id {pk}, at_utc TEXT NOT NULL, actor TEXT NOT NULL, bench TEXT, "
              "action TEXT NOT NULL, subject TEXT, detail TEXT)"},
             {Only::sqlite,
              "CREATE TRIGGER audit_log_no_update BEFORE UPDATE ON audit_log "
              "BEGIN SELECT RAISE(ABORT, 'the audit log is append-only'); END"},
             {Only::sqlite,
              "CREATE TRIGGER audit_log_no_delete BEFORE DELETE ON audit_log "
              "BEGIN SELECT RAISE(ABORT, 'the audit log is append-only'); END"},
             {Only::postgresql,
              "CREATE FUNCTION audit_log_append_only() RETURNS trigger LANGUAGE plpgsql AS "
              "$$ BEGIN RAISE EXCEPTION 'the audit log is append-only'; END $$"},
             {Only::postgresql,
              "CREATE TRIGGER audit_log_no_change BEFORE UPDATE OR DELETE ON audit_log "
              "FOR EACH ROW EXECUTE FUNCTION audit_log_append_only()"},
             {Only::postgresql,
              "CREATE TRIGGER audit_log_no_truncate BEFORE TRUNCATE ON audit_log "
              "FOR EACH STATEMENT EXECUTE FUNCTION audit_log_append_only()"},
         },
         nullptr,
         {}},
        {2,
         "measurement uncertainty and decision-rule verdict of each point",
         {
             {Only::both, "ALTER TABLE point_result ADD COLUMN u_expanded DOUBLE PRECISION"},
             {Only::both, "ALTER TABLE point_result ADD COLUMN coverage_factor DOUBLE PRECISION"},
             {Only::both, "ALTER TABLE point_result ADD COLUMN tur DOUBLE PRECISION"},
             {Only::both, "ALTER TABLE point_result ADD COLUMN decision_rule TEXT"},
             {Only::both, "ALTER TABLE point_result ADD COLUMN zone TEXT"},
             {Only::both, "ALTER TABLE point_result ADD COLUMN false_accept DOUBLE PRECISION"},
         },
         nullptr,
         {}},
        {3,
         "tamper evidence: runs and audit entries chained by SHA-256, records kept compressed, rows kept as written, "
         "the meter's due date through a function of the owner",
         {
             {Only::both, "ALTER TABLE run ADD COLUMN record_z {blob}"},
             {Only::both, "ALTER TABLE run ADD COLUMN hash TEXT"},
             {Only::both, "ALTER TABLE audit_log ADD COLUMN hash TEXT"},
             {Only::sqlite, "DROP TRIGGER audit_log_no_update"},
             {Only::postgresql, "ALTER TABLE audit_log DISABLE TRIGGER audit_log_no_change"},
         },
         chain_existing,
         {
             {Only::both, "ALTER TABLE run DROP COLUMN record"},
             {Only::sqlite,
              "CREATE TRIGGER audit_log_no_update BEFORE UPDATE ON audit_log "
              "BEGIN SELECT RAISE(ABORT, 'the audit log is append-only'); END"},
             {Only::postgresql, "ALTER TABLE audit_log ENABLE TRIGGER audit_log_no_change"},
             QX_SQLITE_KEPT("run", "runs are kept as they were imported"),
             QX_SQLITE_KEPT("point_result", "point results are kept as they were imported"),
             QX_SQLITE_KEPT("adjustment_row", "adjustment rows are kept as they were imported"),
             QX_SQLITE_KEPT("coefficient_word", "coefficient words are kept as they were imported"),
             QX_SQLITE_KEPT("run_standard", "the standards of a run are kept as they were imported"),
             {Only::postgresql,
              "CREATE FUNCTION qx_kept_as_written() RETURNS trigger LANGUAGE plpgsql AS "
              "$$ BEGIN RAISE EXCEPTION '% keeps its rows as they were written', TG_TABLE_NAME; END $$"},
             QX_PG_KEPT("run"),
             QX_PG_KEPT("point_result"),
             QX_PG_KEPT("adjustment_row"),
             QX_PG_KEPT("coefficient_word"),
             QX_PG_KEPT("run_standard"),
             // A bench sets a meter's last run and due date only through this, from runs it added.
             {Only::postgresql,
              "CREATE FUNCTION qx_meter_after_runs(runs BIGINT[]) RETURNS void LANGUAGE sql SECURITY DEFINER "
              "SET search_path = public, pg_temp AS $$ "
              "UPDATE meter m SET last_run_id = l.id, last_started_utc = l.started_utc, next_due = l.next_due "
              "FROM (SELECT DISTINCT ON (meter_id) id, meter_id, started_utc, next_due FROM run "
              "WHERE id = ANY (runs) ORDER BY meter_id, started_utc DESC, id DESC) l "
              "WHERE m.id = l.meter_id AND (m.last_started_utc IS NULL OR m.last_started_utc < l.started_utc OR "
              "(m.last_started_utc = l.started_utc AND m.last_run_id < l.id)) $$"},
             {Only::postgresql, "REVOKE ALL ON FUNCTION qx_meter_after_runs(BIGINT[]) FROM PUBLIC"},
         }},
        {4,
         "reverse traceability: the standards of the runs found by their number, and the audit entry of a query "
         "added through a function of the owner",
         {
             {Only::both, "CREATE INDEX run_standard_number ON run_standard (lower(trim(serial)))"},
             // A reader adds nothing but the entry of its own query: this, and no INSERT on the log.
             {Only::postgresql,
              "CREATE FUNCTION qx_audit_query(TEXT, TEXT, TEXT, TEXT, TEXT, TEXT) RETURNS void LANGUAGE sql "
              "SECURITY DEFINER SET search_path = public, pg_temp AS $$ "
              "INSERT INTO audit_log (at_utc, actor, bench, action, subject, detail, hash) "
              "VALUES ($1, $2, $3, 'affected query', $4, $5, $6) $$"},
             {Only::postgresql, "REVOKE ALL ON FUNCTION qx_audit_query(TEXT, TEXT, TEXT, TEXT, TEXT, TEXT) FROM PUBLIC"},
         },
         nullptr,
         {}},
    };
    return m;
}

#undef QX_SQLITE_KEPT
#undef QX_PG_KEPT

// What differs between the two dialects.
struct Dialect {
    const char* driver;
    const char* package;
    const char* pk;
    const char* blob;
    const char* begin;
};
constexpr Dialect kSqlite{"QSQLITE", "libqt6sql6-sqlite", "INTEGER PRIMARY KEY", "BLOB", "BEGIN IMMEDIATE"};
constexpr Dialect kPostgresql{"QPSQL", "libqt6sql6-psql", "BIGSERIAL PRIMARY KEY", "BYTEA", "BEGIN"};

// Advisory locks of a server: one migration at a time; one writer of the chain at a time.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7271704)";

std::string quoted_option(const std::string& v) {
    std::string r = "'";
    for (char c : v) {
        if (c == '\\' || c == '\'') r += '\\';
        r += c;
    }
    return r + "'";
}

bool valid_role(const std::string& r) {
    if (r.empty() || r.size() > 63) return false;
    if (!(std::islower(static_cast<unsigned char>(r[0])) || r[0] == '_')) return false;
    for (char c : r)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return !r.starts_with("pg_");
}

}  // namespace

// ------------------------------------------------------------------ helpers shared by the library's files

namespace detail {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QVariant& v) { return v.isNull() ? std::string() : v.toString().toStdString(); }

std::string now_utc() { return QDateTime::currentDateTimeUtc().toString("yyyy-MM-ddTHH:mm:ssZ").toStdString(); }

std::string os_user() {
    for (const char* v : {"USER", "USERNAME", "LOGNAME"})
        if (const char* u = std::getenv(v); u && *u) return u;
    return "unknown";
}

Failure classify(const QSqlError& e, bool lite) {
    const QString code = e.nativeErrorCode();
    if (lite) {
        const int c = code.toInt() & 0xff;
        if (c == 11 || c == 26) return Failure::damaged;  // SQLITE_CORRUPT, SQLITE_NOTADB
        if (c == 14) return Failure::unreachable;         // SQLITE_CANTOPEN
        if (c == 8 || c == 3) return Failure::denied;     // SQLITE_READONLY, SQLITE_PERM
        return Failure::failed;
    }
    if (code == "42501") return Failure::denied;  // insufficient privilege
    if (code == "XX001" || code == "XX002") return Failure::damaged;
    if (code.startsWith("08") || e.type() == QSqlError::ConnectionError) return Failure::unreachable;
    return Failure::failed;
}

std::string text_of(const QSqlError& e) {
    // The server's lines (LINE 1: ..., the caret under it) as one line.
    QString l = e.text().trimmed();
    l.replace(QRegularExpression("\\s*\\n\\s*"), " ");
    std::string t = l.toStdString();
    return t.empty() ? "the database gave no reason" : t;
}

}  // namespace detail

using namespace detail;

const char* failure_name(Failure f) {
    switch (f) {
    case Failure::none: return "none";
    case Failure::unreachable: return "unreachable";
    case Failure::missing: return "missing";
    case Failure::damaged: return "damaged";
    case Failure::vanished: return "vanished";
    case Failure::schema_older: return "schema older";
    case Failure::schema_newer: return "schema newer";
    case Failure::denied: return "denied";
    case Failure::failed: return "failed";
    }
    return "failed";
}

// ------------------------------------------------------------------ opening

Database::Database(const Location& location, const std::string& connection, Access access)
    : location_(location), connection_(connection), access_(access), impl_(std::make_unique<Impl>()) {
    impl_->self = this;
    impl_->lite = location.kind == Location::Kind::sqlite;
}

Database::~Database() {
    impl_->statements.clear();
    impl_->finalize_native();
    {
        QSqlDatabase d = QSqlDatabase::database(q(connection_), false);
        if (d.isValid()) d.close();
    }
    QSqlDatabase::removeDatabase(q(connection_));
}

QSqlDatabase Database::db() const { return QSqlDatabase::database(q(connection_), false); }
QSqlDatabase Database::Impl::db() const { return self->db(); }

bool Database::fail(Failure f, std::string* error, const std::string& text) {
    failure_ = f;
    if (error) *error = text;
    return false;
}

bool Database::query_failed(const QSqlQuery& x, std::string* error, const std::string& what) {
    const Failure f = classify(x.lastError(), impl_->lite);
    std::string t = what + ": " + text_of(x.lastError());
    if (f == Failure::damaged && impl_->lite && (x.lastError().nativeErrorCode().toInt() & 0xff) == 26)
        t = describe(location_) + " is not an SQLite database (" + text_of(x.lastError()) + ")";
    else if (f == Failure::damaged)
        t = "the records database " + describe(location_) + " is damaged (" + text_of(x.lastError()) +
            "); nothing was changed: keep the file aside and restore the last backup";
    else if (f == Failure::denied && !impl_->lite)
        t = what + ": the server refused it to this role (" + text_of(x.lastError()) + ")";
    return fail(f, error, t);
}

namespace {
std::string new_connection_name(const char* kind) {
    return std::string("qxrecords-") + kind + "-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}
}  // namespace

bool Database::connect(std::string* error) {
    const Dialect& dialect = impl_->lite ? kSqlite : kPostgresql;
    if (!QSqlDatabase::isDriverAvailable(dialect.driver))
        return fail(Failure::unreachable, error,
                    std::string("the Qt SQL driver ") + dialect.driver + " is not installed (" + dialect.package + ")");
    QSqlDatabase d = QSqlDatabase::addDatabase(dialect.driver, q(connection_));
    const bool reading = access_ == Access::read;
    if (impl_->lite) {
        const QFileInfo f(q(location_.path));
        if (!f.exists() && reading)
            return fail(Failure::missing, error,
                        "the records database " + describe(location_) + " does not exist (nothing was created)");
        if (!reading && !QDir().mkpath(f.absolutePath()))
            return fail(Failure::unreachable, error, "cannot create the folder " + f.absolutePath().toStdString());
        d.setDatabaseName(f.absoluteFilePath());
        d.setConnectOptions(QString(reading ? "QSQLITE_OPEN_READONLY;" : "") +
                            "QSQLITE_BUSY_TIMEOUT=" + QString::number(limits_.lock_ms));
    } else {
        d.setHostName(q(location_.host));
        d.setPort(location_.port);
        d.setDatabaseName(q(location_.database));
        if (!location_.user.empty()) d.setUserName(q(location_.user));
        // The location's parameters go to the client library as they are,
        // after the program's defaults, which they may replace.
        std::map<std::string, std::string> options = {{"connect_timeout", "5"}, {"application_name", "qxtorv2"}};
        for (const auto& [k, v] : location_.parameters) options[k] = v;
        QStringList o;
        for (const auto& [k, v] : options) o << q(k + "=" + quoted_option(v));
        d.setConnectOptions(o.join(';'));
    }
    if (!d.open())
        return fail(impl_->lite ? classify(d.lastError(), true) : Failure::unreachable, error,
                    "cannot open the records database " + describe(location_) + ": " + text_of(d.lastError()));
    QSqlQuery p(d);
    if (impl_->lite) {
        // A copy on a medium nobody writes (a CD, a read-only share) has no
        // -shm file and cannot make one: it is then read as unchanging.
        if (reading && !p.exec("SELECT COUNT(*) FROM sqlite_master")) {
            const int code = p.lastError().nativeErrorCode().toInt() & 0xff;
            if (code != 14 && code != 8) return query_failed(p, error, "cannot read the records database");
            p = QSqlQuery();
            d.close();
            d.setDatabaseName(QUrl::fromLocalFile(QFileInfo(q(location_.path)).absoluteFilePath())
                                  .toString(QUrl::FullyEncoded) +
                              "?immutable=1");
            d.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
            if (!d.open())
                return fail(Failure::unreachable, error,
                            "cannot open the records database " + describe(location_) + ": " + text_of(d.lastError()));
            p = QSqlQuery(d);
            if (!p.exec("SELECT COUNT(*) FROM sqlite_master"))
                return query_failed(p, error, "cannot read the records database " + describe(location_));
        }
        if (!reading) {
            // Several readers beside one writer; every commit on the disk.
            for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"})
                if (!p.exec(pragma)) return query_failed(p, error, "the records database refused " + std::string(pragma));
            // A damaged file is said to be so before anything is written into it.
            if (!p.exec("PRAGMA quick_check")) return query_failed(p, error, "cannot check the records database");
            std::vector<std::string> problems;
            while (p.next()) problems.push_back(s(p.value(0)));
            if (p.lastError().isValid()) return query_failed(p, error, "cannot check the records database");
            if (problems != std::vector<std::string>{"ok"}) {
                std::string t;
                for (size_t i = 0; i < problems.size() && i < 3; ++i) t += (i ? "; " : "") + problems[i];
                return fail(Failure::damaged, error,
                            "the records database " + describe(location_) + " is damaged (" + t +
                                "); nothing was written: keep the file aside and restore the last backup");
            }
        }
        impl_->remember_file(location_.path);
    } else {
        // The server's notices (a table already there...) are not the user's business.
        if (!p.exec("SET client_min_messages TO warning"))
            return query_failed(p, error, "the records database refused a setting");
        if (!p.exec(q("SET lock_timeout = " + std::to_string(limits_.lock_ms))))
            return query_failed(p, error, "the records database refused a lock time-out");
    }
    return true;
}

void Database::set_time_limits(const TimeLimits& limits) {
    limits_ = limits;
    QSqlQuery p(db());
    if (impl_->lite) p.exec(q("PRAGMA busy_timeout = " + std::to_string(limits.lock_ms)));
    else p.exec(q("SET lock_timeout = " + std::to_string(limits.lock_ms)));
}

void Database::Impl::remember_file(const std::string& path) {
#ifndef _WIN32
    struct stat st {};
    if (::stat(QFile::encodeName(QFileInfo(q(path)).absoluteFilePath()).constData(), &st) == 0) {
        device = static_cast<unsigned long long>(st.st_dev);
        inode = static_cast<unsigned long long>(st.st_ino);
        identity = true;
    }
#else
    (void)path;
#endif
}

bool Database::Impl::file_still_there(std::string* error) {
    if (!lite) return true;
    const std::string& path = self->location_.path;
    const QString abs = QFileInfo(q(path)).absoluteFilePath();
    bool there = QFileInfo::exists(abs);
#ifndef _WIN32
    struct stat st {};
    if (there && identity)
        there = ::stat(QFile::encodeName(abs).constData(), &st) == 0 &&
                static_cast<unsigned long long>(st.st_dev) == device &&
                static_cast<unsigned long long>(st.st_ino) == inode;
#endif
    if (there) return true;
    return self->fail(Failure::vanished, error,
                      "the records database " + describe(self->location_) +
                          " is no longer at its path (deleted or replaced while it was open): nothing was written");
}

namespace {

// The schema version a connection finds: 0 without a version table.
int read_version(QSqlDatabase d, bool* readable) {
    QSqlQuery x(d);
    *readable = true;
    if (!x.exec("SELECT MAX(version) FROM schema_version")) {
        const bool missing = x.lastError().text().contains("no such table") ||
                             x.lastError().nativeErrorCode() == "42P01";
        *readable = missing;
        return 0;
    }
    if (!x.next()) return 0;
    return x.value(0).isNull() ? 0 : x.value(0).toInt();
}

std::string schema_words(const Location& l, int current) {
    if (current == 0) return "the records database " + describe(l) + " has no schema yet";
    return "the records database " + describe(l) + " has schema version " + std::to_string(current) +
           ", older than this program's (" + std::to_string(kSchemaVersion) + ")";
}

}  // namespace

std::unique_ptr<Database> Database::open(const Location& location, std::string* error, Access access,
                                         Failure* failure) {
    std::unique_ptr<Database> d(new Database(location, new_connection_name("open"), access));
    auto refuse = [&](Failure f, const std::string& text) -> std::unique_ptr<Database> {
        if (error) *error = text;
        if (failure) *failure = f;
        return nullptr;
    };
    std::string e;
    if (!d->connect(&e)) return refuse(d->failure_, e);
    bool readable = true;
    const int current = read_version(d->db(), &readable);
    if (!readable) {
        QSqlQuery x(d->db());
        x.exec("SELECT MAX(version) FROM schema_version");
        d->query_failed(x, &e, "cannot read the schema version of " + describe(location));
        return refuse(d->failure_, e);
    }
    if (current > kSchemaVersion)
        return refuse(Failure::schema_newer,
                      "the records database " + describe(location) + " has schema version " + std::to_string(current) +
                          ", newer than this program knows (" + std::to_string(kSchemaVersion) +
                          "): update the program on this bench; the database was not changed");
    if (current < kSchemaVersion) {
        // An SQLite file belongs to its bench: made or brought up to date here.
        if (location.kind == Location::Kind::sqlite && access == Access::write) {
            if (!migrate(location, &e)) return refuse(Failure::failed, e);
        } else {
            return refuse(Failure::schema_older,
                          schema_words(location, current) +
                              (location.kind == Location::Kind::sqlite
                                   ? ": open it once for writing (qxtorv2-records migrate)"
                                   : ": the database's owner runs qxtorv2-records migrate") +
                              "; nothing was changed");
        }
    }
    if (failure) *failure = Failure::none;
    return d;
}

std::unique_ptr<Database> Database::open_at_version(const Location& location, int version, std::string* error) {
    if (!migrate(location, error, {}, version)) return nullptr;
    std::unique_ptr<Database> d(new Database(location, new_connection_name("at"), Access::write));
    if (!d->connect(error)) return nullptr;
    d->impl_->schema = version;
    return d;
}

bool Database::migrate(const Location& location, std::string* error,
                       const std::function<void(const std::string&)>& said, int target) {
    Database d(location, new_connection_name("migrate"), Access::write);
    if (!d.connect(error)) return false;
    const bool lite = location.kind == Location::Kind::sqlite;
    const Dialect& dialect = lite ? kSqlite : kPostgresql;
    if (!d.begin(error)) return false;
    QSqlQuery x(d.db());
    auto run = [&](const QString& sql, const std::string& what) {
        if (said) said(sql.toStdString() + ";");
        if (x.exec(sql)) return true;
        d.query_failed(x, error, what);
        d.rollback();
        return false;
    };
    // One owner at a time brings a shared server's schema up to date.
    if (!lite && !run(kSchemaLock, "cannot lock the schema")) return false;
    if (!run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_utc TEXT NOT NULL, "
             "description TEXT)",
             "cannot create the schema version table"))
        return false;
    if (!x.exec("SELECT MAX(version) FROM schema_version") || !x.next()) {
        d.query_failed(x, error, "cannot read the schema version");
        d.rollback();
        return false;
    }
    const int current = x.value(0).isNull() ? 0 : x.value(0).toInt();
    x.finish();
    if (current > kSchemaVersion) {
        d.rollback();
        *error = "the records database " + describe(location) + " has schema version " + std::to_string(current) +
                 ", newer than this program knows (" + std::to_string(kSchemaVersion) +
                 "): update the program; the database was not changed";
        return false;
    }
    auto statements = [&](const std::vector<Statement>& list, int version) {
        for (const Statement& st : list) {
            if (st.only == (lite ? Only::postgresql : Only::sqlite)) continue;
            QString sql = st.sql;
            sql.replace("{pk}", dialect.pk).replace("{blob}", dialect.blob);
            if (!run(sql, "schema version " + std::to_string(version) + " could not be made")) return false;
        }
        return true;
    };
    for (const Migration& m : migrations()) {
        if (m.version <= current || m.version > target) continue;
        if (!statements(m.before, m.version)) return false;
        if (m.step) {
            if (said) said("-- the rows already there are brought into the new layout (records compressed, chained)");
            if (!m.step(*d.impl_, error)) {
                d.rollback();
                return false;
            }
        }
        if (!statements(m.after, m.version)) return false;
        if (!x.prepare("INSERT INTO schema_version (version, applied_utc, description) VALUES (?, ?, ?)"))
        {
            d.query_failed(x, error, "cannot note the schema version");
            d.rollback();
            return false;
        }
        x.addBindValue(m.version);
        x.addBindValue(q(now_utc()));
        x.addBindValue(QString(m.description));
        if (said) said("INSERT INTO schema_version (version, applied_utc, description) VALUES (" +
                       std::to_string(m.version) + ", '" + now_utc() + "', '" + m.description + "');");
        if (!x.exec()) {
            d.query_failed(x, error, "cannot note schema version " + std::to_string(m.version));
            d.rollback();
            return false;
        }
    }
    return d.commit(error);
}

std::vector<std::string> Database::setup_statements(const Roles& roles, std::string* error) {
    for (const std::string* r : {&roles.bench, &roles.reader}) {
        if (r == &roles.reader && r->empty()) continue;
        if (!valid_role(*r)) {
            *error = "a role name is written in small letters, digits and _ (at most 63, not beginning pg_)";
            return {};
        }
    }
    if (roles.bench == roles.reader) {
        *error = "the bench role and the reader role are two roles";
        return {};
    }
    std::vector<std::string> out;
    auto role = [&](const std::string& r) {
        out.push_back("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '" + r +
                      "') THEN CREATE ROLE \"" + r + "\" LOGIN; END IF; END $$");
        out.push_back("DO $$ BEGIN EXECUTE format('GRANT CONNECT ON DATABASE %I TO \"" + r +
                      "\"', current_database()); END $$");
        out.push_back("GRANT USAGE ON SCHEMA public TO \"" + r + "\"");
        out.push_back("GRANT SELECT ON ALL TABLES IN SCHEMA public TO \"" + r + "\"");
        out.push_back("GRANT EXECUTE ON FUNCTION qx_audit_query(TEXT, TEXT, TEXT, TEXT, TEXT, TEXT) TO \"" + r + "\"");
    };
    // Nobody but the owner makes anything in the schema.
    out.push_back("REVOKE CREATE ON SCHEMA public FROM PUBLIC");
    role(roles.bench);
    out.push_back("GRANT INSERT ON meter, run, point_result, adjustment_row, coefficient_word, run_standard, "
                  "audit_log TO \"" + roles.bench + "\"");
    out.push_back("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO \"" + roles.bench + "\"");
    out.push_back("GRANT EXECUTE ON FUNCTION qx_meter_after_runs(BIGINT[]) TO \"" + roles.bench + "\"");
    if (!roles.reader.empty()) role(roles.reader);
    return out;
}

bool Database::setup(const Location& owner, const Roles& roles, std::string* error,
                     const std::function<void(const std::string&)>& said) {
    if (owner.kind != Location::Kind::postgresql) {
        *error = "roles are a PostgreSQL server's: an SQLite file is kept by its file permissions";
        return false;
    }
    const std::vector<std::string> statements = setup_statements(roles, error);
    if (statements.empty()) return false;
    if (!migrate(owner, error, said)) return false;
    Database d(owner, new_connection_name("setup"), Access::write);
    if (!d.connect(error) || !d.begin(error)) return false;
    QSqlQuery x(d.db());
    if (!x.exec(kSchemaLock)) {
        d.query_failed(x, error, "cannot lock the schema");
        d.rollback();
        return false;
    }
    for (const std::string& sql : statements) {
        if (said) said(sql + ";");
        if (!x.exec(q(sql))) {
            d.query_failed(x, error, "setup stopped");
            d.rollback();
            return false;
        }
    }
    return d.commit(error);
}

bool Database::probe(const Location& location, Probe* out, std::string* error) {
    *out = Probe{};
    if (location.kind == Location::Kind::sqlite && !QFileInfo::exists(q(location.path))) return true;
    Database d(location, new_connection_name("probe"), Access::read);
    if (!d.connect(error)) return false;
    out->exists = true;
    QSqlQuery x(d.db());
    if (location.kind == Location::Kind::sqlite && !x.exec("SELECT COUNT(*) FROM sqlite_master")) {
        *error = describe(location) + " is not an SQLite database: " + text_of(x.lastError());
        return false;
    }
    bool readable = true;
    out->schema_version = read_version(d.db(), &readable);
    if (!readable) {
        *error = "cannot read the schema version of " + describe(location);
        return false;
    }
    if (out->schema_version <= 0) return true;
    if (!x.exec("SELECT COUNT(*) FROM run") || !x.next()) {
        *error = "cannot count the runs: " + text_of(x.lastError());
        return false;
    }
    out->runs = x.value(0).toLongLong();
    if (!x.exec("SELECT COUNT(*) FROM reference_standard WHERE retired_utc IS NULL") || !x.next()) {
        *error = "cannot count the reference standards: " + text_of(x.lastError());
        return false;
    }
    out->standards = x.value(0).toLongLong();
    return true;
}

int Database::schema_version() {
    QSqlQuery x(db());
    if (!x.exec("SELECT MAX(version) FROM schema_version") || !x.next()) return 0;
    return x.value(0).toInt();
}

bool Database::begin(std::string* error) {
    QSqlQuery b(db());
    // SQLite takes the write lock at once, so two benches queue instead of failing.
    if (!b.exec(impl_->lite ? kSqlite.begin : kPostgresql.begin))
        return query_failed(b, error, "the records database cannot start a transaction");
    if (!impl_->lite && !b.exec(q("SET LOCAL statement_timeout = " + std::to_string(limits_.statement_ms)))) {
        query_failed(b, error, "the records database refused a statement time-out");
        rollback();
        return false;
    }
    impl_->in_transaction = true;
    return true;
}

bool Database::commit(std::string* error) {
    QSqlQuery c(db());
    if (!c.exec("COMMIT")) {
        query_failed(c, error, "the records database did not commit");
        rollback();
        return false;
    }
    impl_->in_transaction = false;
    failure_ = Failure::none;
    return true;
}

void Database::rollback() {
    QSqlQuery r(db());
    r.exec("ROLLBACK");
    impl_->in_transaction = false;
}

// ------------------------------------------------------------------ statements kept for a connection

QSqlQuery* Database::Impl::statement(const std::string& sql, std::string* error) {
    auto it = statements.find(sql);
    if (it != statements.end()) return it->second.get();
    auto x = std::make_unique<QSqlQuery>(db());
    if (!x->prepare(q(sql))) {
        failed(*x, error, "the records database refused a statement");
        return nullptr;
    }
    return statements.emplace(sql, std::move(x)).first->second.get();
}

// ------------------------------------------------------------------ the chain of the audit log

bool Database::Impl::lock_chain(std::string* error) {
    if (lite) return true;  // BEGIN IMMEDIATE: one writer already
    QSqlQuery x(db());
    if (x.exec("SELECT pg_advisory_xact_lock(7271705)")) return true;
    return self->query_failed(x, error, "cannot lock the records' chain");
}

bool Database::Impl::head(const char* table, std::string* hash, std::string* error) {
    QSqlQuery x(db());
    if (!x.exec(QString("SELECT hash FROM %1 ORDER BY id DESC LIMIT 1").arg(table)))
        return self->query_failed(x, error, std::string("cannot read the chain of ") + table);
    *hash = x.next() ? s(x.value(0)) : std::string();
    if (x.lastError().isValid()) return self->query_failed(x, error, std::string("cannot read the chain of ") + table);
    return true;
}

Row Database::Impl::audit_row(const std::string& actor, const std::string& action, const std::string& subject,
                              const std::string& detail, std::string* previous) {
    Row r = {now_utc(), actor.empty() ? std::string("unknown") : actor,
             self->bench_.empty() ? Value() : Value(self->bench_), action, subject, detail};
    std::string bytes;
    canonical("audit_log", r, &bytes);
    *previous = chained(*previous, bytes);
    r.push_back(*previous);
    return r;
}

bool Database::audit(const std::string& actor, const std::string& action, const std::string& subject,
                     const std::string& detail, std::string* error) {
    const bool own = !impl_->in_transaction;
    if (own && !begin(error)) return false;
    std::string previous;
    bool ok = impl_->lock_chain(error) && (impl_->schema < 3 || impl_->head("audit_log", &previous, error));
    if (ok) {
        Row r = impl_->audit_row(actor, action, subject, detail, &previous);
        if (impl_->schema < 3) r.pop_back();  // before the chain (tests of the migrations)
        ok = impl_->insert_rows("audit_log", impl_->schema < 3 ? audit_fields() : impl_->audit_columns(), {r}, error);
    }
    if (!ok) {
        if (own) rollback();
        return false;
    }
    return own ? commit(error) : true;
}

const std::vector<Column>& Database::Impl::audit_columns() {
    static const std::vector<Column> c = [] {
        std::vector<Column> v = audit_fields();
        v.push_back({"hash", Kind::text});
        return v;
    }();
    return c;
}

// ------------------------------------------------------------------ standards

std::optional<long long> Database::add_standard(const Standard& st, const std::string& actor, std::string* error) {
    auto valid_date = [](const std::string& d) {
        return d.size() == 10 && QDate::fromString(q(d), "yyyy-MM-dd").isValid();
    };
    if (st.model.empty() || st.serial.empty() || st.certificate.empty()) {
        fail(Failure::failed, error, "a reference standard needs a model, a serial number and a certificate number");
        return std::nullopt;
    }
    if (!valid_date(st.calibrated) || !valid_date(st.due)) {
        fail(Failure::failed, error, "the calibration and due dates are written YYYY-MM-DD");
        return std::nullopt;
    }
    if (st.due < st.calibrated) {
        fail(Failure::failed, error, "the due date comes before the calibration date");
        return std::nullopt;
    }
    if (!begin(error)) return std::nullopt;
    QSqlQuery x(db());
    if (!x.prepare("INSERT INTO reference_standard (model, serial, certificate, calibrated, due, added_utc) VALUES "
              "(?, ?, ?, ?, ?, ?) RETURNING id"))
    {
        query_failed(x, error, "the standard was not added");
        rollback();
        return std::nullopt;
    }
    for (const QVariant& v : {QVariant(q(st.model)), QVariant(q(st.serial)), QVariant(q(st.certificate)),
                              QVariant(q(st.calibrated)), QVariant(q(st.due)), QVariant(q(now_utc()))})
        x.addBindValue(v);
    if (!x.exec() || !x.next()) {
        query_failed(x, error, "the standard was not added");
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

bool Database::retire_standard(long long id, const std::string& actor, std::string* error) {
    if (!begin(error)) return false;
    QSqlQuery x(db());
    if (!x.prepare("UPDATE reference_standard SET retired_utc = ? WHERE id = ? AND retired_utc IS NULL"))
    {
        query_failed(x, error, "the standard was not retired");
        rollback();
        return false;
    }
    x.addBindValue(q(now_utc()));
    x.addBindValue(id);
    if (!x.exec()) {
        query_failed(x, error, "the standard was not retired");
        rollback();
        return false;
    }
    if (x.numRowsAffected() != 1) {
        rollback();
        return fail(Failure::none, error, "no reference standard " + std::to_string(id) + " in use");
    }
    if (!audit(actor, "standard retired", "standard " + std::to_string(id), "", error)) {
        rollback();
        return false;
    }
    return commit(error);
}

bool Database::log_override(const std::string& model, const std::string& serial, const std::string& due,
                            const std::string& actor, const std::string& reason, std::string* error) {
    if (reason.empty()) return fail(Failure::failed, error, "an override of an expired standard needs its reason");
    return audit(actor, "standard override", model + " " + serial, "due " + due + "; reason: " + reason, error);
}

// ------------------------------------------------------------------ migration 3: the rows already there

namespace {

bool chain_existing(Database::Impl& d, std::string* error) {
    QSqlDatabase db = d.db();
    // The runs, window by window, with their rows, hashed in order.
    std::string previous;
    long long after = 0;
    for (;;) {
        std::vector<RunBytes> runs;
        if (!d.read_runs(after, 200, /*old_layout=*/true, &runs, error)) return false;
        if (runs.empty()) break;
        QSqlQuery u(db);
        if (!u.prepare("UPDATE run SET record_z = ?, hash = ? WHERE id = ?"))
            return d.failed(u, error, "the chain could not be made");
        for (RunBytes& r : runs) {
            previous = chained(previous, r.canonical());
            u.addBindValue(r.kept);
            u.addBindValue(q(previous));
            u.addBindValue(r.id);
            if (!u.exec()) return d.failed(u, error, "cannot keep run " + std::to_string(r.id) + " compressed");
            after = r.id;
        }
    }
    previous.clear();
    QSqlQuery a(db);
    a.setForwardOnly(true);
    if (!a.exec("SELECT id, at_utc, actor, bench, action, subject, detail FROM audit_log ORDER BY id"))
        return d.failed(a, error, "cannot read the audit log");
    std::vector<std::pair<long long, std::string>> hashes;
    while (a.next()) {
        Row r;
        for (int i = 0; i < 6; ++i) r.push_back(value_of(a.value(i + 1), Kind::text));
        std::string bytes;
        canonical("audit_log", r, &bytes);
        previous = chained(previous, bytes);
        hashes.emplace_back(a.value(0).toLongLong(), previous);
    }
    if (a.lastError().isValid()) return d.failed(a, error, "cannot read the audit log");
    QSqlQuery u(db);
    if (!u.prepare("UPDATE audit_log SET hash = ? WHERE id = ?"))
        return d.failed(u, error, "the chain could not be made");
    for (const auto& [id, h] : hashes) {
        u.addBindValue(q(h));
        u.addBindValue(id);
        if (!u.exec()) return d.failed(u, error, "cannot chain the audit log");
    }
    return true;
}

}  // namespace

}  // namespace records
