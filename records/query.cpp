// The records' queries and exports; each query's error checked after its last row.
#include "records/database_impl.h"

#include <QSqlDriver>
#include <QSqlField>

#include <algorithm>
#include <charconv>
#include <cstring>

#ifdef QX_RECORDS_SQLITE_API
#include <sqlite3.h>
#endif
#include <map>
#include <tuple>

namespace records {

using namespace store;
using namespace detail;

namespace detail {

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
    x.started_utc = s(r.value(12));
    return x;
}

const char* const kSummaryColumns =
    "r.id, r.uid, m.serial, m.model, r.procedure, r.started, r.ended, r.outcome, r.verdict, r.operator, r.bench, "
    "r.next_due, r.started_utc FROM run r JOIN meter m ON m.id = r.meter_id";

}  // namespace detail

namespace {

std::string number(double d) {
    char t[32];
    const auto r = std::to_chars(t, t + sizeof t, d);
    return std::string(t, r.ptr);
}

}  // namespace

namespace detail {

// A CSV text cell: one a spreadsheet would take for a formula begins with an
// apostrophe; quoted where a comma, a quote or a line end is in it.
void csv_text(std::string* out, std::string_view t) {
    const bool formula = !t.empty() && (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@' || t[0] == '\t' ||
                                        t[0] == '\r');
    if (!formula && t.find_first_of(",\"\n\r") == std::string_view::npos) {
        *out += t;
        return;
    }
    *out += '"';
    if (formula) *out += '\'';
    for (const char c : t) {
        if (c == '"') *out += '"';
        *out += c;
    }
    *out += '"';
}

}  // namespace detail

// A query run, and its rows walked; false when it failed, before or after its last row.
#define QX_ROWS_CHECKED(x, what)                                                  \
    if (x.lastError().isValid()) return query_failed(x, error, what);             \
    failure_ = Failure::none;                                                     \
    return true

bool Database::list(const ListFilter& f, std::vector<RunSummary>* out, std::string* error) {
    out->clear();
    QSqlQuery x(db());
    x.setForwardOnly(true);
    std::string sql = std::string("SELECT ") + kSummaryColumns + " WHERE 1 = 1";
    if (!f.serial.empty()) sql += " AND m.serial = ?";
    if (f.since) sql += " AND r.started_utc >= ?";
    sql += " ORDER BY r.started_utc, r.id";
    if (!x.prepare(q(sql)))
        return query_failed(x, error, "the records database refused a query");
    if (!f.serial.empty()) x.addBindValue(q(f.serial));
    if (f.since) x.addBindValue(f.since->toString("yyyy-MM-dd"));
    if (!x.exec()) return query_failed(x, error, "cannot list the runs");
    while (x.next()) out->push_back(summary(x));
    QX_ROWS_CHECKED(x, "the list of runs stopped");
}

bool Database::run(const std::string& id_or_uid, std::optional<RunSummary>* out, std::string* error) {
    out->reset();
    QSqlQuery x(db());
    const bool number = !id_or_uid.empty() && id_or_uid.find_first_not_of("0123456789") == std::string::npos &&
                        id_or_uid.size() < 18;
    if (!x.prepare(q(std::string("SELECT ") + kSummaryColumns + (number ? " WHERE r.id = ?" : " WHERE r.uid = ?"))))
        return query_failed(x, error, "the records database refused a query");
    if (number) x.addBindValue(std::stoll(id_or_uid));
    else x.addBindValue(q(id_or_uid));
    if (!x.exec()) return query_failed(x, error, "cannot look the run up");
    if (x.next()) *out = summary(x);
    QX_ROWS_CHECKED(x, "cannot look the run up");
}

bool Database::record(long long run_id, std::optional<std::string>* out, std::string* error) {
    out->reset();
    QSqlQuery x(db());
    if (!x.prepare("SELECT record_z FROM run WHERE id = ?"))
        return query_failed(x, error, "the records database refused a query");
    x.addBindValue(run_id);
    if (!x.exec()) return query_failed(x, error, "cannot read the run's record");
    if (x.next()) {
        std::string r;
        if (!uncompressed(x.value(0).toByteArray(), &r))
            return fail(Failure::damaged, error, "the record of run " + std::to_string(run_id) + " cannot be read back");
        *out = std::move(r);
    }
    QX_ROWS_CHECKED(x, "cannot read the run's record");
}

bool Database::previous_run(const std::string& serial, long long before, std::optional<RunSummary>* out,
                            std::string* error) {
    out->reset();
    QSqlQuery x(db());
    std::string sql = std::string("SELECT ") + kSummaryColumns + " WHERE m.serial = ?";
    if (before > 0)
        sql += " AND (r.started_utc < (SELECT started_utc FROM run WHERE id = ?) OR "
               "(r.started_utc = (SELECT started_utc FROM run WHERE id = ?) AND r.id < ?))";
    sql += " ORDER BY r.started_utc DESC, r.id DESC LIMIT 1";
    if (!x.prepare(q(sql)))
        return query_failed(x, error, "the records database refused a query");
    x.addBindValue(q(serial));
    if (before > 0)
        for (int i = 0; i < 3; ++i) x.addBindValue(before);
    if (!x.exec()) return query_failed(x, error, "cannot look the previous run up");
    if (x.next()) *out = summary(x);
    QX_ROWS_CHECKED(x, "cannot look the previous run up");
}

bool Database::history(const std::string& serial, std::vector<PointHistory>* out, std::string* error) {
    out->clear();
    QSqlQuery x(db());
    x.setForwardOnly(true);
    if (!x.prepare("SELECT p.function, p.range_label, p.unit, p.nominal, p.frequency, r.id, r.started, p.reading, "
              "p.error_pct_tol, p.verdict, r.started_utc FROM point_result p JOIN run r ON r.id = p.run_id "
              "WHERE r.meter_id = (SELECT id FROM meter WHERE serial = ?) AND p.state = 'as found' "
              "ORDER BY p.function, p.range_label, p.nominal, p.frequency, r.started_utc, r.id, p.seq"))
        return query_failed(x, error, "the records database refused a query");
    x.addBindValue(q(serial));
    if (!x.exec()) return query_failed(x, error, "cannot read the history");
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
            out->push_back(h);
            it = index.emplace(key, out->size() - 1).first;
        }
        PointHistory::Entry e;
        e.run_id = x.value(5).toLongLong();
        e.started = s(x.value(6));
        e.started_utc = s(x.value(10));
        if (!x.value(7).isNull()) e.reading = x.value(7).toDouble();
        if (!x.value(8).isNull()) e.error_percent_of_tolerance = x.value(8).toDouble();
        e.verdict = s(x.value(9));
        (*out)[it->second].runs.push_back(e);
    }
    QX_ROWS_CHECKED(x, "the history stopped");
}

bool Database::due(int days, const QDate& today, std::vector<Due>* out, std::string* error) {
    out->clear();
    QSqlQuery x(db());
    x.setForwardOnly(true);
    if (!x.prepare("SELECT m.serial, m.model, m.next_due, r.id, r.started, r.started_utc, r.adjustment_interval FROM meter m "
              "JOIN run r ON r.id = m.last_run_id WHERE m.next_due IS NOT NULL AND m.next_due <= ? "
              "ORDER BY m.next_due, m.serial"))
        return query_failed(x, error, "the records database refused a query");
    x.addBindValue(today.addDays(days).toString("yyyy-MM-dd"));
    if (!x.exec()) return query_failed(x, error, "cannot read the meters due");
    while (x.next()) {
        Due d;
        d.serial = s(x.value(0));
        d.model = s(x.value(1));
        d.due = s(x.value(2));
        d.last_run_id = x.value(3).toLongLong();
        d.last_started = s(x.value(4));
        d.last_started_utc = s(x.value(5));
        d.interval = s(x.value(6));
        d.days_left = static_cast<int>(today.daysTo(QDate::fromString(q(d.due), "yyyy-MM-dd")));
        out->push_back(d);
    }
    QX_ROWS_CHECKED(x, "the meters due stopped");
}

bool Database::standards(bool with_retired, std::vector<Standard>* out, std::string* error) {
    out->clear();
    QSqlQuery x(db());
    if (!x.exec(QString("SELECT id, model, serial, certificate, calibrated, due, retired_utc FROM reference_standard") +
                (with_retired ? "" : " WHERE retired_utc IS NULL") + " ORDER BY due, id"))
        return query_failed(x, error, "cannot read the register of standards");
    while (x.next())
        out->push_back({x.value(0).toLongLong(), s(x.value(1)), s(x.value(2)), s(x.value(3)), s(x.value(4)),
                        s(x.value(5)), s(x.value(6))});
    QX_ROWS_CHECKED(x, "the register of standards stopped");
}

bool Database::check_standards(const std::vector<std::pair<std::string, std::string>>& model_serial,
                               const QDate& day, std::vector<StandardCheck>* out, std::string* error) {
    out->clear();
    std::vector<Standard> all;
    if (!standards(true, &all, error)) return false;
    for (const auto& [model, serial] : model_serial) {
        StandardCheck c;
        c.model = model;
        c.serial = serial;
        c.entry = entry_in_force(all, model, serial, day);
        c.expired = c.entry && day.isValid() && c.entry->due < day.toString("yyyy-MM-dd").toStdString();
        out->push_back(c);
    }
    return true;
}

bool Database::audit_log(int last, std::vector<AuditEntry>* out, std::string* error) {
    out->clear();
    QSqlQuery x(db());
    if (!x.prepare("SELECT id, at_utc, actor, bench, action, subject, detail FROM (SELECT * FROM audit_log ORDER BY id DESC "
              "LIMIT ?) a ORDER BY id"))
        return query_failed(x, error, "the records database refused a query");
    x.addBindValue(last);
    if (!x.exec()) return query_failed(x, error, "cannot read the audit log");
    while (x.next())
        out->push_back({x.value(0).toLongLong(), s(x.value(1)), s(x.value(2)), s(x.value(3)), s(x.value(4)),
                        s(x.value(5)), s(x.value(6))});
    QX_ROWS_CHECKED(x, "the audit log stopped");
}

// ------------------------------------------------------------------ exports

namespace {

// A query of the exports, narrowed by the filter and run in that order, its
// rows read one at a time.
bool run_filtered(QSqlQuery& x, std::string sql, const ListFilter& f, const char* order, const char* group = "") {
    if (!f.serial.empty()) sql += " AND m.serial = ?";
    if (f.since) sql += " AND r.started_utc >= ?";
    sql += std::string(group) + " ORDER BY " + order;
    x.setForwardOnly(true);
    if (!x.prepare(q(sql)))
        return false;
    if (!f.serial.empty()) x.addBindValue(q(f.serial));
    if (f.since) x.addBindValue(f.since->toString("yyyy-MM-dd"));
    return x.exec();
}

constexpr size_t kPiece = 1 << 16;

}  // namespace

bool Database::export_csv(const ListFilter& f, const Sink& sink, std::string* error) {
    std::string sql =
        "SELECT r.id, r.uid, m.serial, r.procedure, r.started, p.phase, p.state, p.seq, p.function, p.range_label, "
        "p.unit, p.nominal, p.frequency, p.status, p.reading, p.reading_text, p.overload, p.limit_min, p.limit_max, "
        "p.band_min, p.band_max, p.in_band, p.verdict, p.error_pct_tol, p.measured_at FROM point_result p "
        "JOIN run r ON r.id = p.run_id JOIN meter m ON m.id = r.meter_id WHERE 1 = 1";
    std::string out =
        "run,run_id,serial,procedure,started,phase,state,index,function,range,unit,value,frequency,status,"
        "reading,reading_text,overload,limit_min,limit_max,band_min,band_max,in_band,verdict,"
        "error_percent_of_tolerance,time\n";
    out.reserve(kPiece + 4096);
    // The lines go to the sink some 64 KiB at a time; at the end, the rest.
    const auto flush = [&](bool last) {
        if ((!last && out.size() < kPiece) || sink(out)) {
            if (out.size() >= kPiece || last) out.clear();
            return true;
        }
        return fail(Failure::failed, error, "the export could not be written");
    };
    const auto finish = [&](const QSqlQuery& x) {
        if (x.lastError().isValid()) return query_failed(x, error, "the export stopped before its end");
        if (!flush(true)) return false;
        failure_ = Failure::none;
        return true;
    };
#ifdef QX_RECORDS_SQLITE_API
    // The driver's own connection: each value read as it is stored.
    const QVariant handle = impl_->lite ? db().driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
        if (!f.serial.empty()) sql += " AND m.serial = ?";
        if (f.since) sql += " AND r.started_utc >= ?";
        sql += " ORDER BY r.started_utc, r.id, p.id";
        sqlite3_stmt* st = nullptr;
        auto sqlite_failed = [&](const char* what) {
            const int c = sqlite3_extended_errcode(h) & 0xff;
            const std::string t = std::string(what) + ": " + sqlite3_errmsg(h);
            if (st) sqlite3_finalize(st);
            if (c == SQLITE_CORRUPT || c == SQLITE_NOTADB)
                return fail(Failure::damaged, error, "the records database " + describe(location_) + " is damaged (" +
                                                         t + "): keep the file aside and restore the last backup");
            return fail(Failure::failed, error, t);
        };
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return sqlite_failed("the export failed");
        int k = 1;
        const std::string since = f.since ? f.since->toString("yyyy-MM-dd").toStdString() : std::string();
        if (!f.serial.empty()) sqlite3_bind_text(st, k++, f.serial.c_str(), -1, SQLITE_TRANSIENT);
        if (f.since) sqlite3_bind_text(st, k++, since.c_str(), -1, SQLITE_TRANSIENT);
        const int n = sqlite3_column_count(st);
        int rc;
        char t[40];
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                if (i) out += ',';
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_NULL: break;
                case SQLITE_FLOAT: {
                    const auto r = std::to_chars(t, t + sizeof t, sqlite3_column_double(st, i));
                    out.append(t, r.ptr);
                    break;
                }
                case SQLITE_INTEGER: {
                    const auto r = std::to_chars(t, t + sizeof t, static_cast<long long>(sqlite3_column_int64(st, i)));
                    out.append(t, r.ptr);
                    break;
                }
                default:
                    csv_text(&out, std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                    static_cast<size_t>(sqlite3_column_bytes(st, i))));
                    break;
                }
            }
            out += '\n';
            if (!flush(false)) {
                sqlite3_finalize(st);
                return false;
            }
        }
        if (rc != SQLITE_DONE) return sqlite_failed("the export stopped before its end");
        sqlite3_finalize(st);
        if (!flush(true)) return false;
        failure_ = Failure::none;
        return true;
    }
#endif
    QSqlQuery x(db());
    if (!impl_->lite) {
        // Each row comes as one text, the server's own writing of a row
        // (done in its C, as its COPY is): one value a row to carry instead
        // of 25, read back here field by field.
        constexpr bool kNumber[] = {true,  false, false, false, false, false, false, true,  false,
                                    false, false, true,  true,  false, true,  false, true,  true,
                                    true,  true,  true,  true,  false, true,  false};
        const std::string rows = "SELECT x::text FROM (SELECT " + sql.substr(7);
        x.setForwardOnly(true);
        if (!run_filtered(x, rows, f, "r.started_utc, r.id, p.id) x")) return query_failed(x, error, "the export failed");
        std::string field;
        while (x.next()) {
            const QByteArray b = x.value(0).toString().toUtf8();
            const char* c = b.constData();
            const char* const e = c + b.size();
            if (c < e && *c == '(') ++c;
            for (int i = 0; c < e && *c != ')'; ++i) {
                if (i) out += ',';
                field.clear();
                bool present = false;
                if (*c == '"') {
                    present = true;
                    for (++c; c < e; ++c) {
                        if (*c == '\\' && c + 1 < e) {
                            field += *++c;
                        } else if (*c == '"') {
                            if (c + 1 < e && c[1] == '"') field += *++c;
                            else break;
                        } else {
                            field += *c;
                        }
                    }
                    ++c;
                } else {
                    while (c < e && *c != ',' && *c != ')') field += *c++;
                    present = !field.empty();
                }
                if (present) {
                    if (i < 25 && kNumber[i]) out += field;
                    else csv_text(&out, field);
                }
                if (c < e && *c == ',') ++c;
            }
            out += '\n';
            if (!flush(false)) return false;
        }
        return finish(x);
    }
    if (!run_filtered(x, sql, f, "r.started_utc, r.id, p.id")) return query_failed(x, error, "the export failed");
    const int n = x.record().count();
    while (x.next()) {
        for (int i = 0; i < n; ++i) {
            if (i) out += ',';
            const QVariant v = x.value(i);
            if (v.isNull()) continue;
            switch (v.typeId()) {
            case QMetaType::Double: out += number(v.toDouble()); break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong: out += std::to_string(v.toLongLong()); break;
            default: csv_text(&out, v.toString().toStdString()); break;
            }
        }
        out += '\n';
        if (!flush(false)) return false;
    }
    return finish(x);
}

bool Database::export_json(const ListFilter& f, const Sink& sink, std::string* error) {
    QSqlQuery x(db());
    if (!run_filtered(x, "SELECT r.id, r.record_z FROM run r JOIN meter m ON m.id = r.meter_id WHERE 1 = 1", f,
                      "r.started_utc, r.id"))
        return query_failed(x, error, "the export failed");
    std::string out = "[";
    bool first = true;
    std::string record;
    while (x.next()) {
        if (!uncompressed(x.value(1).toByteArray(), &record))
            return fail(Failure::damaged, error,
                        "the record of run " + std::to_string(x.value(0).toLongLong()) + " cannot be read back");
        out += first ? "\n" : ",\n";
        out += record;
        first = false;
        if (out.size() >= kPiece) {
            if (!sink(out)) return fail(Failure::failed, error, "the export could not be written");
            out.clear();
        }
    }
    if (x.lastError().isValid()) return query_failed(x, error, "the export stopped before its end");
    out += first ? "]\n" : "\n]\n";
    if (!sink(out)) return fail(Failure::failed, error, "the export could not be written");
    return true;
}

#undef QX_ROWS_CHECKED

}  // namespace records
