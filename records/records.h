// The calibration records database: every run record (the JSON file a
// procedure leaves) imported into one database, with the meters, the point
// results of each phase, the coefficient words before and after, the
// reference standards used, a register of reference standards, and an
// append-only audit log.
//
// Where it lives, written as a location:
//   sqlite:PATH                         one file, created on first use (one bench)
//   postgresql://USER@HOST:PORT/DB?sslmode=verify-full&sslrootcert=CA.crt
//                                       a server shared by the benches of a laboratory
// A PostgreSQL password is never part of a location: the server's own client
// rules find it (PGPASSWORD, the file named by PGPASSFILE, or ~/.pgpass).
// The parameters after ? are those of location_parameters(), handed to the
// server's client library as they are.
//
// Who may do what (enforced by the server, see docs/laboratory-server.md):
// - the owner of the database runs `migrate` (the only one that changes the
//   schema) and `setup`, and keeps the register of standards;
// - a bench role reads, and adds runs, audit entries and its decisions on
//   standards; it changes nothing it did not add, and never runs DDL;
// - a reader role reads (queries and exports).
// A bench opens the database with Access::write: it finds the schema it
// knows or refuses, naming the version (Failure::schema_older or newer).
// An SQLite file has no roles: it is made with its schema at first use and
// brought up to date when a bench opens it for writing.
//
// Tamper evidence: every run and every audit entry carries a SHA-256 chained
// over the canonical bytes of what was stored (the run record as imported,
// the run's rows) and the hash of the entry before it; verify() walks both
// chains and names the first entry that no longer matches.
//
// Importing a record is idempotent: the same record twice is one run
// (records are told apart by their run_id). A batch of records is written in
// few transactions; each record is in the database whole or not at all.
//
// Errors: every query is checked, after its last row too. A query that
// failed returns false with *error; "nothing found" is never a failure.
// SQLite files are checked (PRAGMA quick_check) when opened for writing; a
// damaged file is Failure::damaged, and so is a query the file's damage
// stopped. A file deleted or replaced while open is noticed before a commit.
//
// Nothing here knows the procedures: the program hands over the record's
// bytes (calib/registre.h is its seam), the command-line tool
// qxtorv2-records reads files. One Database is used from one thread.
#pragma once

#include "records/traceability.h"

#include <QDate>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

namespace records {

// The schema this program writes; a database of a later one is refused.
constexpr int kSchemaVersion = 4;
// The newest run-record layout this program reads.
constexpr int kRecordFormatVersion = 2;

// ------------------------------------------------------------------ location
struct Location {
    enum class Kind { sqlite, postgresql };
    Kind kind = Kind::sqlite;
    std::string path;  // sqlite
    std::string user, host, database;  // postgresql
    int port = 5432;
    // After ?: name and value, in the order given (names from location_parameters()).
    std::vector<std::pair<std::string, std::string>> parameters;
};
struct LocationParse {
    std::optional<Location> location;
    std::string error;  // why the text is not a location; never repeats a password
};
// The parameters a postgresql:// location may carry: sslmode, sslrootcert,
// sslcert, sslkey, application_name, connect_timeout, options.
const std::vector<std::string>& location_parameters();
// Plain function of its input.
LocationParse parse_location(std::string_view text);
// The location as text: it reads back as the same location (what would end
// a part is written %XX, a control character too), never with a password.
std::string describe(const Location& location);

// ------------------------------------------------------------------ plain parsers
// An adjustment interval as the information panel holds it ("12 months",
// "1 an", "6 mois", "2 years", "90 days", "26 semaines"); a number alone
// counts months. nullopt when it says no interval.
struct Interval {
    int months = 0;
    int days = 0;
    QDate after(const QDate& from) const { return from.addMonths(months).addDays(days); }
};
std::optional<Interval> parse_interval(std::string_view text);

// Whether a text (UTF-8) can be a meter's serial number: 1 to 127
// characters, letters of the Latin alphabet, digits, blank and - _ . / +;
// no quote, no control, no letter of another script. "" when it can, else why not.
std::string serial_problem(std::string_view serial);

// ISO 8601 with an offset ("2025-03-10T10:00:00+01:00") as UTC
// ("2025-03-10T09:00:00Z"); "" when the text is not such a time.
std::string utc_of(const std::string& iso_time);

// A stored or outside text fit for a terminal or a line of a log: control
// characters (C0, DEL, C1), bidirectional controls and line separators are
// written as escapes (\n, \x1b, \u202e), bytes that are not UTF-8 as \xNN;
// everything else as it is.
std::string printable(std::string_view text);

// ------------------------------------------------------------------ results
struct RunSummary {
    long long id = 0;
    std::string uid;
    std::string serial;
    std::string model;
    std::string procedure;
    std::string started;      // as the record has it (local time and offset)
    std::string started_utc;  // the same instant in UTC, ending in Z
    std::string ended;        // as the record has it, "" when it has none
    std::string outcome;
    std::string verdict;      // satisfies, does not satisfy, adjusted, repair needed, or the outcome
    std::string operator_name;
    std::string bench;
    std::string next_due;     // YYYY-MM-DD, "" when the interval says none
};

struct PointHistory {
    std::string function, range, unit;
    double value = 0;
    std::optional<int> frequency;
    struct Entry {
        long long run_id;
        std::string started;      // as the record has it
        std::string started_utc;
        std::optional<double> reading;
        std::optional<double> error_percent_of_tolerance;  // (reading - value) / half-width x 100
        std::string verdict;
    };
    std::vector<Entry> runs;  // oldest first
};

struct Due {
    std::string serial, model;
    std::string interval;  // the adjustment interval of the last run, as written
    std::string due;  // YYYY-MM-DD
    long long last_run_id = 0;
    std::string last_started, last_started_utc;
    int days_left = 0;  // negative: overdue
};

struct Standard {
    long long id = 0;
    std::string model, serial, certificate;
    std::string calibrated, due;  // YYYY-MM-DD
    std::string retired;          // UTC time, "" while in use
};

// A reference standard named on a run, against the register.
struct StandardCheck {
    std::string model, serial;
    std::optional<Standard> entry;  // the register's entry, when there is one
    bool expired = false;           // due date before the day of use
};

// ------------------------------------------------------------------ reverse traceability
// What Database::affected is asked: the standard's number (as the register
// and the runs' reference instruments write it, compared without regard to
// case or surrounding blanks; for a driven calibrator, the serial number of
// its identification, which the run put in its first reference instrument),
// the start of the window (else the register's latest calibration of it),
// and the error its calibration found (none: the runs alone).
struct AffectedQuery {
    std::string standard;
    std::optional<QDate> since;
    std::optional<StandardError> error;
    std::string actor;  // who asks, for the audit log
};

// A point whose zone the error changes.
struct AffectedPoint {
    long long run_id = 0;
    std::string run_uid, serial, customer;
    std::string phase, state;  // "first verification"..., "as found" / "as left"
    int index = 0;             // place in the run's list
    std::string function, range, unit;
    double value = 0;
    std::optional<int> frequency;
    double lower = 0, upper = 0;
    double reading = 0, expanded = 0;  // as the run had them (U 0: none stated)
    double error = 0;                  // at the point, in the unit of the readings
    double reading_after = 0, expanded_after = 0;
    unc::Zone before = unc::Zone::pass, after = unc::Zone::pass;
};

// A run that used the standard in the window.
struct AffectedRun {
    RunSummary run;
    std::string customer, file_number;
    std::vector<int> positions;  // of the standard among its reference instruments (1 to 3)
    std::string rule;            // the rule's key ("simple" for a record without one)
    int judged = 0;              // points judged again (measured, with a reading and limits, the error bearing on them)
    int changed = 0;             // of them, whose zone the error changes
    // What the run could state of the meter (its last verification), before and after.
    std::optional<unc::Conformity> conformity_before, conformity_after;
    std::string certificate;     // the number of its certificate; the caller fills it ("" none)
};

struct AffectedReport {
    std::string standard;         // as asked
    std::string from, until;      // the window, YYYY-MM-DD; until "": up to now
    std::optional<Standard> calibration;  // the register's entry the window starts at, when it does
    std::optional<StandardError> error;
    std::vector<AffectedRun> runs;        // oldest first
    std::vector<AffectedPoint> changed;   // run by run, in list order
    std::vector<std::string> customers;   // of the runs with a changed point, each once, in order
};

// The report as CSV, formula cells neutralised as the exports do: with an
// error, one line per point whose zone changes (its run's columns first);
// without one, one line per run.
std::string affected_csv(const AffectedReport& report);

// ------------------------------------------------------------------ calibration intervals
// The as-found results of a model, as the interval test counts them
// (intervals/intervals.h). A run counts as a calibration of its meter when:
//   - it verified the meter as found (a verification, or the first
//     verification of a combined run) with at least one point measured;
//   - the meter has an earlier run in the records that measured or adjusted
//     something (one cancelled at once left the meter as it was): its adjustment interval
//     (the information panel's, read by parse_interval) is the interval in
//     force, and the run came between half and twice that interval after it
//     (a re-check the same week, or a meter years overdue, says nothing of
//     the interval);
// and it was in tolerance when no as-found point was out of tolerance (or
// a failed line test) and none was left not measured (a run stopped half
// way that found nothing out is not counted).
struct ModelCalibrations {
    std::string model;
    std::string interval_text;   // in force now: that of the model's latest run
    std::optional<Interval> interval;
    int calibrations = 0, in_tolerance = 0;  // at the interval in force now
    struct AtInterval {
        Interval interval;
        std::string text;
        int calibrations = 0, in_tolerance = 0;
    };
    std::vector<AtInterval> other_intervals;  // earlier ones, as counted
    int not_counted = 0;  // runs verified as found that did not count (first, off time, stopped)
};

struct AuditEntry {
    long long id = 0;
    std::string at;  // UTC
    std::string actor, bench, action, subject, detail;
};

struct ImportResult {
    // refused: the record cannot be imported as it is (corrupt, newer,
    // a serial it cannot have...); failed: the database did not take it
    // (unreachable, lost connection, a lock held too long, a file that
    // vanished, a schema this program does not write): try again later.
    enum class Status { imported, already_there, refused, failed };
    Status status = Status::refused;
    long long run_id = 0;
    std::string message;  // for the technician: what was done, or why not
};

// One record to import: its bytes (UTF-8 JSON) and where they came from
// (a file name, for the audit log and the messages).
struct Incoming {
    std::string_view bytes;
    std::string source;
};

// What a location holds, looked at without changing it: no file made, no
// schema brought up to date.
struct Probe {
    bool exists = false;      // false: an SQLite file not made yet (the first run makes it)
    int schema_version = 0;   // 0: no schema yet; above kSchemaVersion: this program refuses it
    long long runs = 0;
    long long standards = 0;  // in use (not retired)
};

struct ListFilter {
    std::string serial;
    std::optional<QDate> since;
};

// Why a database could not be opened or used.
enum class Failure {
    none,
    unreachable,   // no connection (server down, refused, TLS refused, driver missing)
    missing,       // an SQLite file that does not exist, opened for reading
    damaged,       // an SQLite file whose check or a query found it damaged
    vanished,      // the SQLite file was deleted or replaced while open
    schema_older,  // no schema yet, or an older one: the owner runs migrate
    schema_newer,  // written by a later version of the program
    denied,        // the server refused a statement to this role
    failed,        // any other error of a query
};
// The name of a failure, for messages and tests ("damaged"...).
const char* failure_name(Failure f);

// How a database is opened.
enum class Access {
    read,   // never creates, never changes the schema; an SQLite file read-only
    write,  // a bench: adds runs, audit entries, standards
};

// Lock and statement time-outs of a connection: a bench never waits without
// end on a table another connection holds.
struct TimeLimits {
    int lock_ms = 10000;        // waiting for a lock (PostgreSQL lock_timeout, SQLite busy time-out)
    int statement_ms = 60000;   // one statement of a write (PostgreSQL statement_timeout)
};

// What verify() found.
struct Verification {
    bool intact = false;
    long long runs = 0, audit_entries = 0;
    std::string run_head, audit_head;  // hash of the last entry of each chain ("" when empty)
    std::string broken;                // the first entry that no longer matches, and why
};

// What check() found: "" when the database holds together.
struct Check {
    bool sound = false;
    std::vector<std::string> problems;
};

// What setup() makes: the role names (a bench role, and a reader role when not "").
struct Roles {
    std::string bench, reader;
};

// ------------------------------------------------------------------ the database
class Database {
public:
    // Opens the database. For writing: an SQLite file is made (with its
    // folder) when missing, checked, and brought up to date; a PostgreSQL
    // database must be at this program's schema. nullptr and *error (and
    // *failure, when given) when it cannot be reached or is refused.
    static std::unique_ptr<Database> open(const Location& location, std::string* error,
                                          Access access = Access::write, Failure* failure = nullptr);
    // Opens a database made at a given schema version (tests of the migrations).
    static std::unique_ptr<Database> open_at_version(const Location& location, int version, std::string* error);
    // The owner's command: brings the schema up to date (to `target`), every
    // statement told to `said` as it runs. false and *error when refused.
    static bool migrate(const Location& location, std::string* error,
                        const std::function<void(const std::string&)>& said = {}, int target = kSchemaVersion);
    // The owner's command on a PostgreSQL server: the schema brought up to
    // date, the roles made when missing (without a password) and their
    // grants; every statement told to `said`. Running it again changes nothing.
    static bool setup(const Location& owner, const Roles& roles, std::string* error,
                      const std::function<void(const std::string&)>& said = {});
    // The statements of setup() for these roles, as the documentation gives
    // them (after the migrations). Empty and *error when a name cannot be a role.
    static std::vector<std::string> setup_statements(const Roles& roles, std::string* error);
    // Looks at a location without changing it. false and *error when it
    // cannot be reached.
    static bool probe(const Location& location, Probe* out, std::string* error);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // 0 when it cannot be read.
    int schema_version();
    const Location& location() const { return location_; }
    Access access() const { return access_; }
    // The failure of the last operation that failed (Failure::none after a success).
    Failure last_failure() const { return failure_; }
    void set_time_limits(const TimeLimits& limits);

    // One run record's bytes (UTF-8 JSON). `source` names where they came
    // from (a file name) for the audit log. Nothing changes unless imported.
    ImportResult import_record(std::string_view bytes, const std::string& source);
    // Many records, in few transactions; one result each, in their order.
    // A record refused does not stop the others; a database failure fails
    // the records not yet committed.
    std::vector<ImportResult> import_records(const std::vector<Incoming>& records);

    // Queries: false and *error when the database failed them.
    bool list(const ListFilter& filter, std::vector<RunSummary>* out, std::string* error);
    // By number or by run_id; *out empty when there is none.
    bool run(const std::string& id_or_uid, std::optional<RunSummary>* out, std::string* error);
    // The record of a run, whole (as imported); *out empty when there is none.
    bool record(long long run_id, std::optional<std::string>* out, std::string* error);
    // The run of a serial before the given one (latest when 0).
    bool previous_run(const std::string& serial, long long before_run_id, std::optional<RunSummary>* out,
                      std::string* error);
    // As-found error of each point over the runs of a serial.
    bool history(const std::string& serial, std::vector<PointHistory>* out, std::string* error);
    // Meters whose next calibration falls on or before today + days (overdue included).
    bool due(int days, const QDate& today, std::vector<Due>* out, std::string* error);

    // Reverse traceability (records/traceability.h): the runs that used a
    // standard in the window, from `since` (else the register's latest
    // calibration of it) up to the register's next calibration of it after
    // that day (else now), and with the error the points whose zone it
    // changes. A standard the register does not know needs `since` (false,
    // last_failure() none, and why in *error). The
    // query and what it found go into the audit log ("affected query"):
    // the database must be open for writing (on a server the bench and
    // reader roles are granted it through setup); no entry, no answer.
    bool affected(const AffectedQuery& query, AffectedReport* out, std::string* error);
    // The as-found results of each model (all when `model` is ""), by model name.
    bool calibrations(const std::string& model, std::vector<ModelCalibrations>* out, std::string* error);

    // Exports, written piece by piece to `sink` (which returns false to
    // stop): every run (filter applies), CSV one line per point result with
    // a heading line, JSON an array of the records whole. Memory does not
    // grow with the number of runs. CSV text cells that a spreadsheet would
    // take for a formula (= + - @, a tab or a carriage return first) begin
    // with an apostrophe; numbers are written as numbers.
    using Sink = std::function<bool(std::string_view)>;
    bool export_csv(const ListFilter& filter, const Sink& sink, std::string* error);
    bool export_json(const ListFilter& filter, const Sink& sink, std::string* error);

    // Register of reference standards.
    std::optional<long long> add_standard(const Standard& s, const std::string& actor, std::string* error);
    bool standards(bool with_retired, std::vector<Standard>* out, std::string* error);
    bool retire_standard(long long id, const std::string& actor, std::string* error);
    // The register's view of standards named for a run on a day.
    bool check_standards(const std::vector<std::pair<std::string, std::string>>& model_serial, const QDate& day,
                         std::vector<StandardCheck>* out, std::string* error);
    // The technician keeps an expired standard: the decision goes into the
    // audit log ("standard override"), when it is taken. A run imported with
    // an override in its record adds "run with a standard override" (the
    // only entry for a run of a bench that could not reach the database).
    bool log_override(const std::string& model, const std::string& serial, const std::string& due,
                      const std::string& actor, const std::string& reason, std::string* error);

    // The audit log, newest last; append only.
    bool audit(const std::string& actor, const std::string& action, const std::string& subject,
               const std::string& detail, std::string* error);
    bool audit_log(int last, std::vector<AuditEntry>* out, std::string* error);

    // Walks the chains of runs and of audit entries.
    bool verify(Verification* out, std::string* error);
    // The whole database read back: SQLite's integrity check, every table
    // read to its end on a server.
    bool check(Check* out, std::string* error);

    // The bench name written into the audit log.
    void set_bench(const std::string& bench) { bench_ = bench; }

    struct Impl;

private:
    Database(const Location& location, const std::string& connection, Access access);
    bool connect(std::string* error);
    bool begin(std::string* error);
    bool commit(std::string* error);
    void rollback();
    QSqlDatabase db() const;
    bool fail(Failure f, std::string* error, const std::string& text);
    bool query_failed(const QSqlQuery& q, std::string* error, const std::string& what);
    bool write_batch_(const void* batch, size_t n, const std::vector<Incoming>& in, std::vector<ImportResult>* results,
                      std::string* error, bool* duplicate);

    Location location_;
    std::string connection_;
    Access access_;
    std::string bench_;
    Failure failure_ = Failure::none;
    TimeLimits limits_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace records
