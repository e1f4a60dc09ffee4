// Importing run records: parsed once, written in batches (statements
// prepared once for the connection; a server gets each table's rows of a
// batch in one statement), every run and audit entry chained.
#include "records/database_impl.h"

#include <QDate>
#include <QFile>

#include <QSqlDriver>

#include <charconv>
#include <future>

#ifdef QX_RECORDS_SQLITE_API
#include <sqlite3.h>
#endif
#include <set>
#include <unordered_map>

namespace records {

using namespace store;
using namespace detail;

namespace {

// Runs written in one transaction at most, and their record bytes at most.
constexpr size_t kBatchRuns = 200;
constexpr size_t kBatchBytes = 16u << 20;

const char* pg_type(Kind k) {
    switch (k) {
    case Kind::text: return "text";
    case Kind::real: return "float8";
    case Kind::integer: return "bigint";
    case Kind::blob: return "bytea";
    }
    return "text";
}

// One element of a server's array literal.
void element(std::string* a, const Value& v, Kind kind) {
    static const char* hex = "0123456789abcdef";
    char t[40];
    if (const auto* s = std::get_if<std::string>(&v)) {
        *a += '"';
        if (kind == Kind::blob) {
            *a += "\\\\x";
            for (unsigned char c : *s) {
                *a += hex[c >> 4];
                *a += hex[c & 15];
            }
        } else {
            for (char c : *s) {
                if (c == '"' || c == '\\') *a += '\\';
                *a += c;
            }
        }
        *a += '"';
    } else if (const auto* d = std::get_if<double>(&v)) {
        const auto r = std::to_chars(t, t + sizeof t, *d);
        a->append(t, r.ptr);
    } else if (const auto* n = std::get_if<long long>(&v)) {
        const auto r = std::to_chars(t, t + sizeof t, *n);
        a->append(t, r.ptr);
    } else {
        *a += "NULL";
    }
}

QDate local_day(const std::string& t) { return QDate::fromString(q(t.substr(0, 10)), "yyyy-MM-dd"); }

std::string lower(const std::string& t) { return q(t).toLower().toStdString(); }

}  // namespace

namespace detail {

std::optional<Standard> entry_in_force(const std::vector<Standard>& all, const std::string& model,
                                       const std::string& serial, const QDate& day) {
    // The entry in force on the day, else the latest of that standard.
    const std::string d = day.toString("yyyy-MM-dd").toStdString();
    const std::string m = lower(model), n = lower(serial);
    std::optional<Standard> found;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {  // latest due date first
        const Standard& st = *it;
        if (lower(st.serial) != n || (!m.empty() && lower(st.model) != m)) continue;
        if (!found) found = st;
        if (st.calibrated <= d && d <= st.due) return st;
    }
    return found;
}

}  // namespace detail

bool Database::Impl::insert_rows(const char* table, const std::vector<Column>& columns, const std::vector<Row>& rows,
                                 std::string* error) {
    if (rows.empty()) return true;
    std::string names;
    for (size_t i = 0; i < columns.size(); ++i) names += (i ? ", " : "") + std::string(columns[i].name);
#ifdef QX_RECORDS_SQLITE_API
    // The driver's own connection: values bound as they are, no conversion.
    const QVariant handle = lite ? db().driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
        std::string sql = std::string("INSERT INTO ") + table + " (" + names + ") VALUES (";
        for (size_t i = 0; i < columns.size(); ++i) sql += i ? ", ?" : "?";
        sql += ")";
        auto it = native.find(sql);
        if (it == native.end()) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, sql.c_str(), static_cast<int>(sql.size() + 1), &st, nullptr) != SQLITE_OK)
                return fail(Failure::failed, error, std::string("cannot add to ") + table + ": " + sqlite3_errmsg(h));
            it = native.emplace(sql, st).first;
        }
        sqlite3_stmt* st = static_cast<sqlite3_stmt*>(it->second);
        for (const Row& r : rows) {
            for (size_t i = 0; i < columns.size(); ++i) {
                const int k = static_cast<int>(i + 1);
                const Value& v = r[i];
                if (const auto* t = std::get_if<std::string>(&v)) {
                    if (columns[i].kind == Kind::blob) sqlite3_bind_blob64(st, k, t->data(), t->size(), SQLITE_STATIC);
                    else sqlite3_bind_text64(st, k, t->data(), t->size(), SQLITE_STATIC, SQLITE_UTF8);
                } else if (const auto* d = std::get_if<double>(&v)) {
                    sqlite3_bind_double(st, k, *d);
                } else if (const auto* n = std::get_if<long long>(&v)) {
                    sqlite3_bind_int64(st, k, *n);
                } else {
                    sqlite3_bind_null(st, k);
                }
            }
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) {
                const int c = sqlite3_extended_errcode(h) & 0xff;
                const Failure f = c == SQLITE_CORRUPT || c == SQLITE_NOTADB ? Failure::damaged
                                  : c == SQLITE_READONLY                    ? Failure::denied
                                                                            : Failure::failed;
                return fail(f, error, std::string("cannot add to ") + table + ": " + sqlite3_errmsg(h));
            }
        }
        return true;
    }
#endif
    if (lite) {
        // Several rows a statement (at most 999 values, what any SQLite takes).
        const size_t per = std::max<size_t>(1, 999 / columns.size());
        std::string one = "(";
        for (size_t i = 0; i < columns.size(); ++i) one += i ? ", ?" : "?";
        one += ")";
        for (size_t at = 0; at < rows.size(); at += per) {
            const size_t n = std::min(per, rows.size() - at);
            std::string sql = std::string("INSERT INTO ") + table + " (" + names + ") VALUES " + one;
            for (size_t k = 1; k < n; ++k) sql += ", " + one;
            QSqlQuery* p = statement(sql, error);
            if (!p) return false;
            QSqlQuery& x = *p;
            int b = 0;
            for (size_t k = at; k < at + n; ++k)
                for (size_t i = 0; i < columns.size(); ++i) x.bindValue(b++, variant_of(rows[k][i], columns[i].kind));
            if (!x.exec()) return failed(x, error, std::string("cannot add to ") + table);
        }
        return true;
    }
    // unnest gives the rows in the arrays' order, and the ids follow it.
    std::string sql = std::string("INSERT INTO ") + table + " (" + names + ") SELECT * FROM unnest(";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += std::string(i ? ", " : "") + "CAST(? AS " + pg_type(columns[i].kind) + "[])";
    sql += ")";
    QSqlQuery* p = statement(sql, error);
    if (!p) return false;
    QSqlQuery& x = *p;
    for (size_t i = 0; i < columns.size(); ++i) {
        std::string a = "{";
        for (size_t k = 0; k < rows.size(); ++k) {
            if (k) a += ',';
            element(&a, rows[k][i], columns[i].kind);
        }
        a += '}';
        x.bindValue(static_cast<int>(i), q(a));
    }
    if (!x.exec()) return failed(x, error, std::string("cannot add to ") + table);
    return true;
}

void Database::Impl::finalize_native() {
#ifdef QX_RECORDS_SQLITE_API
    for (auto& [sql, st] : native) sqlite3_finalize(static_cast<sqlite3_stmt*>(st));
#endif
    native.clear();
}

namespace {

// The run's columns as written, after its own fields (which the chain covers).
const std::vector<Column>& run_columns() {
    static const std::vector<Column> c = [] {
        std::vector<Column> v;
        for (const Column& f : run_fields())
            if (std::string(f.name) != "serial") v.push_back(f);
        v.push_back({"meter_id", Kind::integer});
        v.push_back({"record_z", Kind::blob});
        v.push_back({"hash", Kind::text});
        return v;
    }();
    return c;
}

const std::vector<Column>& child_columns(const Table& t) {
    static std::map<const Table*, std::vector<Column>> all;
    auto it = all.find(&t);
    if (it != all.end()) return it->second;
    std::vector<Column> v = {{"run_id", Kind::integer}};
    v.insert(v.end(), t.columns.begin(), t.columns.end());
    return all.emplace(&t, v).first->second;
}

struct Ready {
    size_t index;
    ParsedRun p;
    std::string_view bytes;  // as kept
    QByteArray kept;         // compressed
    std::string why;         // refused: why
};

// A run about to be written: its fields, its rows (without run_id) and its hash.
struct Pending {
    const Ready* r;
    Row fields;  // run_fields() order
    std::vector<Row> children[4];
    std::string next_due, hash;
    long long id = 0;
};

bool same_record(std::string_view a, const std::string& b) {
    if (a == b) return true;
    ParsedRun x, y;
    std::string e;
    // Written out differently (blanks, order of the file), the same run is the same.
    return parse_run(a, &x, &e) && parse_run(b, &y, &e) && x.compact == y.compact;
}

}  // namespace

ImportResult Database::import_record(std::string_view bytes, const std::string& source) {
    return import_records({{bytes, source}}).front();
}

std::vector<ImportResult> Database::import_records(const std::vector<Incoming>& in) {
    std::vector<ImportResult> results(in.size());
    // Batches of the input, by count and by size.
    std::vector<std::pair<size_t, size_t>> batches;
    for (size_t at = 0; at < in.size();) {
        size_t end = at, size = 0;
        while (end < in.size() && end - at < kBatchRuns && (end == at || size < kBatchBytes)) size += in[end++].bytes.size();
        batches.emplace_back(at, end);
        at = end;
    }
    // Each record read and compressed once, apart from the database: the
    // next batch on a thread of its own while this one is written.
    const auto prepare = [&in](std::pair<size_t, size_t> range) {
        std::vector<Ready> out;
        for (size_t i = range.first; i < range.second; ++i) {
            Ready r{i, {}, kept_bytes(in[i].bytes), {}, {}};
            if (r.bytes.find("\\u0000") != std::string_view::npos) r.why = "a text of the record holds a NUL character";
            else if (!parse_run(r.bytes, &r.p, &r.why, false) && r.why.empty()) r.why = "the record cannot be read";
            if (r.why.empty()) r.kept = compressed(r.bytes);
            out.push_back(std::move(r));
        }
        return out;
    };
    std::future<std::vector<Ready>> next;
    for (size_t b = 0; b < batches.size(); ++b) {
        std::vector<Ready> all = b == 0 ? prepare(batches[0]) : next.get();
        if (b + 1 < batches.size()) next = std::async(std::launch::async, prepare, batches[b + 1]);
        std::vector<Ready> ready;
        for (Ready& r : all) {
            if (r.why.empty()) {
                ready.push_back(std::move(r));
                continue;
            }
            results[r.index].status = ImportResult::Status::refused;
            results[r.index].message = in[r.index].source + ": " + r.why + "; nothing was imported";
        }
        if (ready.empty()) continue;
        std::string error;
        bool done = false;
        // Another bench may import the same run at the same moment: once more then.
        for (int attempt = 0; attempt < 3 && !done; ++attempt) {
            bool duplicate = false;
            done = write_batch_(ready.data(), ready.size(), in, &results, &error, &duplicate);
            if (!done && !duplicate) break;
        }
        if (!done)
            for (const Ready& r : ready) {
                ImportResult& res = results[r.index];
                res.status = ImportResult::Status::failed;
                res.run_id = 0;
                res.message = in[r.index].source + ": " + error + "; nothing was imported";
            }
    }
    return results;
}

bool Database::write_batch_(const void* batch_ptr, size_t n, const std::vector<Incoming>& in,
                            std::vector<ImportResult>* results, std::string* error, bool* duplicate) {
    const Ready* batch = static_cast<const Ready*>(batch_ptr);
    Impl& d = *impl_;
    if (!begin(error)) return false;
    auto abandon = [&](const QSqlQuery* x, const std::string& what) {
        if (x) {
            const QSqlError e = x->lastError();
            *duplicate = e.nativeErrorCode() == "23505" || (e.nativeErrorCode().toInt() & 0xff) == 19 ||
                         e.text().contains("UNIQUE constraint failed: run.uid");
            query_failed(*x, error, what);
        }
        rollback();
        return false;
    };
    if (!d.lock_chain(error)) return abandon(nullptr, "");

    // The runs already there.
    std::string list;
    for (size_t k = 0; k < n; ++k) list += k ? ", ?" : "?";
    QSqlQuery* lookup = d.statement("SELECT id, uid, record_z FROM run WHERE uid IN (" + list + ")", error);
    if (!lookup) return abandon(nullptr, "");
    QSqlQuery& x = *lookup;
    for (size_t k = 0; k < n; ++k) x.bindValue(static_cast<int>(k), q(batch[k].p.uid));
    if (!x.exec()) return abandon(&x, "cannot look the runs up");
    std::unordered_map<std::string, std::pair<long long, QByteArray>> there;
    while (x.next()) there[s(x.value(1))] = {x.value(0).toLongLong(), x.value(2).toByteArray()};
    if (x.lastError().isValid()) return abandon(&x, "cannot look the runs up");
    x.finish();

    std::vector<Pending> pending;
    std::unordered_map<std::string, size_t> in_batch;  // uid -> pending index
    std::set<std::string> serials;
    bool instruments = false;
    for (size_t k = 0; k < n; ++k) {
        const Ready& r = batch[k];
        ImportResult& res = (*results)[r.index];
        const std::string& source = in[r.index].source;
        if (auto it = there.find(r.p.uid); it != there.end()) {
            std::string stored;
            res.run_id = it->second.first;
            if (uncompressed(it->second.second, &stored) && same_record(r.bytes, stored)) {
                res.status = ImportResult::Status::already_there;
                res.message = source + ": already in the records (run " + std::to_string(res.run_id) + ")";
            } else {
                res.status = ImportResult::Status::refused;
                res.message = source + ": another record with the same run_id is already in the records (run " +
                              std::to_string(res.run_id) + "); nothing was imported";
            }
            continue;
        }
        if (auto it = in_batch.find(r.p.uid); it != in_batch.end()) {
            const bool same = same_record(r.bytes, std::string(pending[it->second].r->bytes));
            res.status = same ? ImportResult::Status::already_there : ImportResult::Status::refused;
            res.message = source + (same ? ": the same record twice in one import"
                                         : ": another record with the same run_id in the same import; nothing was "
                                           "imported");
            continue;
        }
        in_batch[r.p.uid] = pending.size();
        Pending fresh;
        fresh.r = &r;
        pending.push_back(std::move(fresh));
        serials.insert(r.p.serial);
        instruments = instruments || !r.p.instruments.empty();
    }

    if (!pending.empty()) {
        // The meters, made when new, and their ids.
        QSqlQuery* mp = d.statement("INSERT INTO meter (serial, model, model_code, bench_top, status_version) "
                                    "VALUES (?, ?, ?, ?, ?) ON CONFLICT (serial) DO NOTHING",
                                    error);
        if (!mp) return abandon(nullptr, "");
        QSqlQuery& m = *mp;
        std::set<std::string> made;
        for (const Pending& p : pending) {
            if (!made.insert(p.r->p.serial).second) continue;
            m.bindValue(0, q(p.r->p.serial));
            m.bindValue(1, q(p.r->p.model));
            m.bindValue(2, p.r->p.model_code);
            m.bindValue(3, p.r->p.bench_top ? 1 : 0);
            m.bindValue(4, p.r->p.status_version);
            if (!m.exec()) return abandon(&m, "cannot add the meter");
        }
        std::string names;
        for (size_t k = 0; k < serials.size(); ++k) names += k ? ", ?" : "?";
        QSqlQuery* mq = d.statement("SELECT id, serial FROM meter WHERE serial IN (" + names + ")", error);
        if (!mq) return abandon(nullptr, "");
        int k = 0;
        for (const std::string& sn : serials) mq->bindValue(k++, q(sn));
        if (!mq->exec()) return abandon(mq, "cannot find the meters");
        std::unordered_map<std::string, long long> meters;
        while (mq->next()) meters[s(mq->value(1))] = mq->value(0).toLongLong();
        if (mq->lastError().isValid()) return abandon(mq, "cannot find the meters");
        mq->finish();

        // The register, read once for the batch.
        std::vector<Standard> register_;
        if (instruments && !standards(true, &register_, error)) return abandon(nullptr, "");

        std::string run_head, audit_head;
        {
            QSqlQuery* hq = d.statement("SELECT (SELECT hash FROM run ORDER BY id DESC LIMIT 1), "
                                        "(SELECT hash FROM audit_log ORDER BY id DESC LIMIT 1)",
                                        error);
            if (!hq) return abandon(nullptr, "");
            if (!hq->exec() || !hq->next()) return abandon(hq, "cannot read the chain");
            run_head = s(hq->value(0));
            audit_head = s(hq->value(1));
            hq->finish();
        }
        const std::string imported = now_utc();
        std::vector<Row> run_rows;
        for (Pending& p : pending) {
            const ParsedRun& r = p.r->p;
            const std::string& source = in[p.r->index].source;
            if (const auto interval = parse_interval(r.interval_text)) {
                const QDate day = local_day(r.started);
                if (day.isValid()) p.next_due = interval->after(day).toString("yyyy-MM-dd").toStdString();
            }
            auto text_or_null = [](const std::string& t) { return t.empty() ? Value() : Value(t); };
            p.fields = {r.uid,         r.serial,           r.procedure,         r.started,
                        r.started_utc, text_or_null(r.ended), text_or_null(r.outcome), r.operator_name,
                        r.customer,    r.temperature,      r.humidity,          r.interval_text,
                        text_or_null(p.next_due),          r.verdict,           r.bench,
                        source,        imported,           static_cast<long long>(r.format_version)};
            for (const ParsedPoint& o : r.points) p.children[0].push_back(point_row(o));
            for (const ParsedRow& o : r.rows) p.children[1].push_back(adjustment_row(o));
            for (const ParsedWord& o : r.words) p.children[2].push_back(word_row(o));
            const QDate day = local_day(r.started);
            for (const ParsedInstrument& i : r.instruments) {
                const std::optional<Standard> entry = entry_in_force(register_, i.model, i.serial, day);
                bool overridden = false;
                for (const ParsedOverride& o : r.overrides) overridden = overridden || o.serial == i.serial;
                const bool expired = entry && day.isValid() && QDate::fromString(q(entry->due), "yyyy-MM-dd") < day;
                p.children[3].push_back({static_cast<long long>(i.position), i.model, i.serial, i.adjusted_on,
                                         i.interval, entry ? Value(entry->id) : Value(),
                                         entry ? Value(entry->due) : Value(), static_cast<long long>(expired),
                                         static_cast<long long>(overridden)});
            }
            // The record as kept, compressed: what the chain covers of it.
            std::string kept(p.r->kept.constData(), static_cast<size_t>(p.r->kept.size()));
            std::string bytes;
            canonical("run", p.fields, &bytes);
            canonical("record", {kept}, &bytes);
            for (size_t t = 0; t < 4; ++t)
                for (const Row& row : p.children[t]) canonical(run_tables()[t]->name, row, &bytes);
            p.hash = run_head = chained(run_head, bytes);
            Row row;
            for (size_t c = 0; c < run_fields().size(); ++c)
                if (c != 1) row.push_back(p.fields[c]);
            row.push_back(meters[r.serial]);
            row.push_back(std::move(kept));
            row.push_back(p.hash);
            run_rows.push_back(std::move(row));
        }
        if (!d.insert_rows("run", run_columns(), run_rows, error)) return abandon(nullptr, "");
        std::string uids;
        for (size_t k = 0; k < pending.size(); ++k) uids += k ? ", ?" : "?";
        QSqlQuery* rq = d.statement("SELECT id, uid FROM run WHERE uid IN (" + uids + ")", error);
        if (!rq) return abandon(nullptr, "");
        k = 0;
        for (const Pending& p : pending) rq->bindValue(k++, q(p.r->p.uid));
        if (!rq->exec()) return abandon(rq, "cannot find the runs added");
        while (rq->next()) pending[in_batch[s(rq->value(1))]].id = rq->value(0).toLongLong();
        if (rq->lastError().isValid()) return abandon(rq, "cannot find the runs added");
        rq->finish();

        std::vector<Row> children[4], audits;
        for (const Pending& p : pending) {
            for (size_t t = 0; t < 4; ++t)
                for (const Row& row : p.children[t]) {
                    Row full = {p.id};
                    full.insert(full.end(), row.begin(), row.end());
                    children[t].push_back(std::move(full));
                }
            const ParsedRun& r = p.r->p;
            const std::string actor = r.operator_name.empty() ? "unknown" : r.operator_name;
            for (const ParsedOverride& o : r.overrides)
                audits.push_back(d.audit_row(o.by.empty() ? actor : o.by, "run with a standard override",
                                             o.model + " " + o.serial,
                                             "due " + o.due + "; reason: " + o.reason + "; run " + r.uid + " at " +
                                                 o.time,
                                             &audit_head));
            audits.push_back(d.audit_row(actor, "run imported", "run " + std::to_string(p.id) + " " + r.uid,
                                         "meter " + r.serial + ", " + r.procedure + ", " + r.verdict + "; from " +
                                             in[p.r->index].source + " by " + os_user(),
                                         &audit_head));
        }
        for (size_t t = 0; t < 4; ++t)
            if (!d.insert_rows(run_tables()[t]->name, child_columns(*run_tables()[t]), children[t], error))
                return abandon(nullptr, "");
        if (!d.insert_rows("audit_log", Impl::audit_columns(), audits, error)) return abandon(nullptr, "");

        // The meter's last run decides its next due date.
        if (d.lite) {
            QSqlQuery* up = d.statement(
                "UPDATE meter SET last_run_id = ?, last_started_utc = ?, next_due = ? WHERE id = ? AND "
                "(last_started_utc IS NULL OR last_started_utc < ? OR (last_started_utc = ? AND last_run_id < ?))",
                error);
            if (!up) return abandon(nullptr, "");
            QSqlQuery& u = *up;
            for (const Pending& p : pending) {
                const std::string& t = p.r->p.started_utc;
                const QVariant due = p.next_due.empty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(q(p.next_due));
                const QVariant values[] = {p.id, q(t), due, meters[p.r->p.serial], q(t), q(t), p.id};
                for (int i = 0; i < 7; ++i) u.bindValue(i, values[i]);
                if (!u.exec()) return abandon(&u, "cannot update the meter");
            }
        } else {
            std::string ids = "{";
            for (size_t k = 0; k < pending.size(); ++k) ids += (k ? "," : "") + std::to_string(pending[k].id);
            QSqlQuery* up = d.statement("SELECT qx_meter_after_runs(CAST(? AS bigint[]))", error);
            if (!up) return abandon(nullptr, "");
            QSqlQuery& u = *up;
            u.bindValue(0, q(ids + "}"));
            if (!u.exec()) return abandon(&u, "cannot update the meters");
            u.finish();
        }
    }
    // A file deleted under the program: the commit would go nowhere.
    if (!d.file_still_there(error)) return abandon(nullptr, "");
    if (!commit(error)) return false;
    if (!d.file_still_there(error)) return false;
    for (const Pending& p : pending) {
        ImportResult& res = (*results)[p.r->index];
        res.status = ImportResult::Status::imported;
        res.run_id = p.id;
        res.message = in[p.r->index].source + ": imported as run " + std::to_string(p.id) + " (meter " +
                      p.r->p.serial + ", " + p.r->p.procedure + ", " + p.r->p.verdict + ")";
    }
    return true;
}

}  // namespace records
