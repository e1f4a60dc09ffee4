// The calibration records database: every run record (the JSON file a
// procedure leaves) imported into one database, with the meters, the point
// results of each phase, the coefficient words before and after, the
// reference standards used, a register of reference standards, and an
// append-only audit log.
//
// Where it lives, written as a location:
//   sqlite:PATH                         one file, created on first use (one bench)
//   postgresql://USER@HOST:PORT/DB      a server shared by the benches of a laboratory
// A PostgreSQL password is never part of the location: the server's own
// client rules find it (PGPASSWORD, the file named by PGPASSFILE, or
// ~/.pgpass).
//
// The schema is versioned (table schema_version). Opening a database brings
// an older schema up to date in one transaction and refuses a newer one.
// Importing a record is one transaction and is idempotent: the same record
// twice is one run (records are told apart by their run_id).
//
// Nothing here knows the procedures: the program hands over the record's
// bytes (calib/registre.h is its seam), the command-line tool
// qxtorv2-records reads files. One Database is used from one thread.
#pragma once

#include <QDate>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QSqlDatabase;

namespace records {

// The schema this program writes; a database of a later one is refused.
constexpr int kSchemaVersion = 2;
// The newest run-record layout this program reads.
constexpr int kRecordFormatVersion = 2;

// ------------------------------------------------------------------ location
struct Location {
    enum class Kind { sqlite, postgresql };
    Kind kind = Kind::sqlite;
    std::string path;  // sqlite
    std::string user, host, database;  // postgresql
    int port = 5432;
};
struct LocationParse {
    std::optional<Location> location;
    std::string error;  // why the text is not a location
};
// Plain function of its input.
LocationParse parse_location(std::string_view text);
// The location as text, for messages (never a password).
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

// ------------------------------------------------------------------ results
struct RunSummary {
    long long id = 0;
    std::string uid;
    std::string serial;
    std::string model;
    std::string procedure;
    std::string started;      // as the record has it (local time and offset)
    std::string ended;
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
        std::string started;
        std::optional<double> reading;
        std::optional<double> error_percent_of_tolerance;  // (reading - value) / half-width x 100
        std::string verdict;
    };
    std::vector<Entry> runs;  // oldest first
};

struct Due {
    std::string serial, model;
    std::string due;  // YYYY-MM-DD
    long long last_run_id = 0;
    std::string last_started;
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

struct AuditEntry {
    long long id = 0;
    std::string at;  // UTC
    std::string actor, bench, action, subject, detail;
};

struct ImportResult {
    // refused: the record cannot be imported as it is (corrupt, newer,
    // a serial it cannot have...); failed: the database did not take it
    // (unreachable, lost connection): try again later.
    enum class Status { imported, already_there, refused, failed };
    Status status = Status::refused;
    long long run_id = 0;
    std::string message;  // for the technician: what was done, or why not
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

// ------------------------------------------------------------------ the database
class Database {
public:
    // Opens (and creates, for SQLite) the database, bringing its schema up
    // to date. nullptr and *error when it cannot be reached or is refused.
    static std::unique_ptr<Database> open(const Location& location, std::string* error);
    // Opens a database at the first schema only (tests of the migrations).
    static std::unique_ptr<Database> open_at_version(const Location& location, int version, std::string* error);
    // Looks at a location without changing it. false and *error when it
    // cannot be reached.
    static bool probe(const Location& location, Probe* out, std::string* error);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    int schema_version();
    const Location& location() const { return location_; }

    // One run record's bytes (UTF-8 JSON). `source` names where they came
    // from (a file name) for the audit log. Nothing changes unless imported.
    ImportResult import_record(std::string_view bytes, const std::string& source);

    std::vector<RunSummary> list(const ListFilter& filter);
    // By number or by run_id.
    std::optional<RunSummary> run(const std::string& id_or_uid);
    // The record of a run, whole (as imported).
    std::optional<std::string> record(long long run_id);
    // The run of a serial before the given one (latest when 0).
    std::optional<RunSummary> previous_run(const std::string& serial, long long before_run_id = 0);
    // As-found error of each point over the runs of a serial.
    std::vector<PointHistory> history(const std::string& serial);
    // Meters whose next calibration falls on or before today + days (overdue included).
    std::vector<Due> due(int days, const QDate& today);

    // Exports: every run (filter applies), CSV one line per point result
    // with a heading line, JSON an array of the records whole.
    bool export_csv(const ListFilter& filter, std::string* out, std::string* error);
    bool export_json(const ListFilter& filter, std::string* out, std::string* error);

    // Register of reference standards.
    std::optional<long long> add_standard(const Standard& s, const std::string& actor, std::string* error);
    std::vector<Standard> standards(bool with_retired);
    bool retire_standard(long long id, const std::string& actor, std::string* error);
    // The register's view of standards named for a run on a day.
    std::vector<StandardCheck> check_standards(const std::vector<std::pair<std::string, std::string>>& model_serial,
                                               const QDate& day);
    // The technician keeps an expired standard: the decision goes into the
    // audit log ("standard override"), when it is taken. A run imported with
    // an override in its record adds "run with a standard override" (the
    // only entry for a run of a bench that could not reach the database).
    bool log_override(const std::string& model, const std::string& serial, const std::string& due,
                      const std::string& actor, const std::string& reason, std::string* error);

    // The audit log, newest last; append only.
    bool audit(const std::string& actor, const std::string& action, const std::string& subject,
               const std::string& detail, std::string* error);
    std::vector<AuditEntry> audit_log(int last = 100);

    // The bench name written into the audit log.
    void set_bench(const std::string& bench) { bench_ = bench; }

private:
    Database(const Location& location, const std::string& connection);
    // read_only: an SQLite file is opened as it is, never made.
    bool connect(std::string* error, bool read_only = false);
    bool migrate(int target, std::string* error);
    bool begin(std::string* error);
    bool commit(std::string* error);
    void rollback();
    QSqlDatabase db() const;

    Location location_;
    std::string connection_;
    std::string bench_;
};

}  // namespace records
