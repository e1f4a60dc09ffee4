// Inside the records library: what the files of the Database share.
#pragma once

#include "records/records.h"
#include "records/store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace records {

namespace detail {
QString q(const std::string& s);
std::string s(const QVariant& v);
std::string now_utc();
std::string os_user();
Failure classify(const QSqlError& e, bool lite);
std::string text_of(const QSqlError& e);
// The register's entry of a standard in force on a day, else its latest
// (`all` in the register's order: by due date, oldest first).
std::optional<Standard> entry_in_force(const std::vector<Standard>& all, const std::string& model,
                                       const std::string& serial, const QDate& day);
// A run's summary from a row of `SELECT kSummaryColumns`.
extern const char* const kSummaryColumns;
RunSummary summary(const QSqlQuery& row);
// A CSV text cell (formulas neutralised, quoted where needed) added to *out.
void csv_text(std::string* out, std::string_view t);
}  // namespace detail

// A run read back with the canonical bytes its hash covers: its fields, its
// record as kept (compressed), its rows.
struct RunBytes {
    long long id = 0;
    std::string uid, hash;
    std::string fields, rows;  // canonical bytes of its fields, of its rows
    QByteArray kept;           // the record compressed, as stored
    std::string canonical() const;
};

struct Database::Impl {
    Database* self = nullptr;
    bool lite = true;
    bool in_transaction = false;
    int schema = kSchemaVersion;  // of the connection: older only in tests of the migrations
    // The SQLite file opened, to notice it deleted or replaced.
    bool identity = false;
    unsigned long long device = 0, inode = 0;
    // Statements prepared once for the connection (and, where SQLite's own
    // interface is at hand, its statements of the rows of runs).
    std::map<std::string, std::unique_ptr<QSqlQuery>> statements;
    std::map<std::string, void*> native;
    void finalize_native();

    QSqlDatabase db() const;
    // nullptr and *error when the database refused it.
    QSqlQuery* statement(const std::string& sql, std::string* error);
    void remember_file(const std::string& path);
    bool file_still_there(std::string* error);
    bool failed(const QSqlQuery& x, std::string* error, const std::string& what) {
        return self->query_failed(x, error, what);
    }
    bool fail(Failure f, std::string* error, const std::string& text) { return self->fail(f, error, text); }

    // The chain: one writer at a time; the last hash of a table.
    bool lock_chain(std::string* error);
    bool head(const char* table, std::string* hash, std::string* error);
    store::Row audit_row(const std::string& actor, const std::string& action, const std::string& subject,
                         const std::string& detail, std::string* previous);
    static const std::vector<store::Column>& audit_columns();

    // Rows into a table, in their order: prepared once, bound row by row on
    // SQLite; on a server, one statement for all of them (a column each, as arrays).
    bool insert_rows(const char* table, const std::vector<store::Column>& columns,
                     const std::vector<store::Row>& rows, std::string* error);

    // Runs after `after` (by id), at most `count`, with their canonical
    // bytes; old_layout: the record still in its text column.
    bool read_runs(long long after, int count, bool old_layout, std::vector<RunBytes>* out, std::string* error);

    // The audit entry of a reverse-traceability query, in a transaction of
    // its own; on a server through the owner's qx_audit_query.
    bool note_query(const std::string& actor, const std::string& subject, const std::string& detail,
                    std::string* error);
};

}  // namespace records
