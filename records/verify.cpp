// The chains walked back: each run and audit entry's canonical bytes read
// again from the database and hashed; and the whole database read back.
#include "records/database_impl.h"

#include <map>

namespace records {

using namespace store;
using namespace detail;

std::string RunBytes::canonical() const {
    std::string c = fields;
    store::canonical("record", {std::string(kept.constData(), static_cast<size_t>(kept.size()))}, &c);
    return c + rows;
}

bool Database::Impl::read_runs(long long after, int count, bool old_layout, std::vector<RunBytes>* out,
                               std::string* error) {
    out->clear();
    QSqlQuery x(db());
    std::string sql = "SELECT r.id, r.hash, ";
    for (const Column& c : run_fields()) sql += std::string(c.name == std::string("serial") ? "m." : "r.") + c.name + ", ";
    sql += old_layout ? "r.record" : "r.record_z";
    sql += " FROM run r JOIN meter m ON m.id = r.meter_id WHERE r.id > ? ORDER BY r.id LIMIT ?";
    if (!x.prepare(q(sql)))
        return failed(x, error, "cannot read the runs");
    x.addBindValue(after);
    x.addBindValue(count);
    if (!x.exec()) return failed(x, error, "cannot read the runs");
    const size_t nf = run_fields().size();
    while (x.next()) {
        RunBytes r;
        r.id = x.value(0).toLongLong();
        r.hash = s(x.value(1));
        Row fields;
        for (size_t i = 0; i < nf; ++i) fields.push_back(value_of(x.value(static_cast<int>(i + 2)), run_fields()[i].kind));
        r.uid = std::get<std::string>(fields[0]);
        const QVariant rec = x.value(static_cast<int>(nf + 2));
        if (old_layout) {
            r.kept = compressed(kept_bytes(rec.toString().toStdString()));
        } else {
            r.kept = rec.toByteArray();
        }
        canonical("run", fields, &r.fields);
        out->push_back(std::move(r));
    }
    if (x.lastError().isValid()) return failed(x, error, "the runs stopped");
    if (out->empty()) return true;
    // Their rows, table by table, in the order they were written.
    std::map<long long, size_t> at;
    for (size_t i = 0; i < out->size(); ++i) at[(*out)[i].id] = i;
    for (const Table* t : run_tables()) {
        std::string cols;
        for (const Column& c : t->columns) cols += std::string(", ") + c.name;
        QSqlQuery c(db());
        c.setForwardOnly(true);
        if (!c.prepare(q(std::string("SELECT run_id") + cols + " FROM " + t->name +
                    " WHERE run_id >= ? AND run_id <= ? ORDER BY run_id, id")))
            return failed(c, error, "cannot read the rows of a run");
        c.addBindValue(out->front().id);
        c.addBindValue(out->back().id);
        if (!c.exec()) return failed(c, error, std::string("cannot read ") + t->name);
        while (c.next()) {
            const auto it = at.find(c.value(0).toLongLong());
            if (it == at.end()) continue;
            Row row;
            for (size_t i = 0; i < t->columns.size(); ++i)
                row.push_back(value_of(c.value(static_cast<int>(i + 1)), t->columns[i].kind));
            canonical(t->name, row, &(*out)[it->second].rows);
        }
        if (c.lastError().isValid()) return failed(c, error, std::string("the rows of ") + t->name + " stopped");
    }
    return true;
}

bool Database::verify(Verification* out, std::string* error) {
    *out = Verification{};
    std::string previous;
    long long after = 0;
    for (;;) {
        std::vector<RunBytes> runs;
        if (!impl_->read_runs(after, 200, false, &runs, error)) return false;
        if (runs.empty()) break;
        for (const RunBytes& r : runs) {
            ++out->runs;
            const std::string name = "run " + std::to_string(r.id) + " (" + r.uid + ")";
            // Only this run's record: one that cannot be read is named, and the walk stops.
            std::string record;
            if (!uncompressed(r.kept, &record)) {
                out->broken = name + ": its record can no longer be read back";
                return true;
            }
            if (chained(previous, r.canonical()) != r.hash) {
                out->broken = name + ": what is stored no longer matches its hash: it was changed, or the run "
                                     "before it in the chain was changed or removed";
                return true;
            }
            previous = r.hash;
            after = r.id;
        }
    }
    out->run_head = previous;

    previous.clear();
    QSqlQuery a(db());
    a.setForwardOnly(true);
    if (!a.exec("SELECT id, hash, at_utc, actor, bench, action, subject, detail FROM audit_log ORDER BY id"))
        return query_failed(a, error, "cannot read the audit log");
    while (a.next()) {
        ++out->audit_entries;
        Row r;
        for (int i = 0; i < 6; ++i) r.push_back(value_of(a.value(i + 2), Kind::text));
        std::string bytes;
        canonical("audit_log", r, &bytes);
        const std::string stored = s(a.value(1));
        if (chained(previous, bytes) != stored) {
            out->broken = "audit entry " + std::to_string(a.value(0).toLongLong()) +
                          ": what is stored no longer matches its hash: it was changed, or the entry before it in "
                          "the chain was changed or removed";
            return true;
        }
        previous = stored;
    }
    if (a.lastError().isValid()) return query_failed(a, error, "the audit log stopped");
    out->audit_head = previous;

    // The last run of the chain removed leaves the chain whole: the audit log still names it.
    QSqlQuery g(db());
    if (!g.exec("SELECT a.id, a.subject FROM audit_log a WHERE a.action = 'run imported' AND NOT EXISTS "
                "(SELECT 1 FROM run r WHERE 'run ' || r.id || ' ' || r.uid = a.subject) ORDER BY a.id LIMIT 1"))
        return query_failed(g, error, "cannot compare the audit log with the runs");
    if (g.next()) {
        out->broken = s(g.value(1)) + ", whose import is audit entry " + std::to_string(g.value(0).toLongLong()) +
                      ", is no longer in the database";
        return true;
    }
    if (g.lastError().isValid()) return query_failed(g, error, "cannot compare the audit log with the runs");
    out->intact = true;
    failure_ = Failure::none;
    return true;
}

bool Database::check(Check* out, std::string* error) {
    *out = Check{};
    QSqlQuery x(db());
    if (impl_->lite) {
        if (!x.exec("PRAGMA integrity_check")) return query_failed(x, error, "cannot check the records database");
        while (x.next()) out->problems.push_back(s(x.value(0)));
        if (x.lastError().isValid()) return query_failed(x, error, "the check stopped");
        if (out->problems == std::vector<std::string>{"ok"}) out->problems.clear();
    } else {
        // Every page of every table read: a damaged page (or checksum) shows here.
        for (const char* t : {"schema_version", "meter", "run", "point_result", "adjustment_row", "coefficient_word",
                              "reference_standard", "run_standard", "audit_log"}) {
            if (!x.exec(QString("SELECT COUNT(*) FROM %1").arg(t)) || !x.next()) {
                if (classify(x.lastError(), false) == Failure::damaged)
                    out->problems.push_back(std::string(t) + ": " + text_of(x.lastError()));
                else
                    return query_failed(x, error, std::string("cannot read ") + t);
            }
        }
    }
    out->sound = out->problems.empty();
    if (!out->sound) failure_ = Failure::damaged;
    return true;
}

}  // namespace records
