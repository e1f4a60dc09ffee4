// What the history tells of the past: the runs a standard served and what
// its error found later does to their verdicts (reverse traceability), and
// each model's as-found results for the interval test.
#include "records/database_impl.h"
#include "records/record.h"
#include "intervals/intervals.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace records {

using namespace store;
using namespace detail;

namespace {

std::string key_of(const std::string& t) { return q(t).trimmed().toLower().toStdString(); }

RunRule rule_of(const ParsedRun& r) {
    RunRule rule;
    if (r.rule)
        if (const auto k = unc::rule_from_key(*r.rule)) rule.rule = *k;
    if (r.minimum_tur > 0) rule.minimum_tur = r.minimum_tur;
    rule.pass_needs_minimum_tur = r.pass_needs_minimum_tur;
    rule.rounding = r.rounding == "up" ? unc::Rounding::up : unc::Rounding::nearest;
    return rule;
}

bool has_tolerance(const std::string& function) {
    return function != "Test Line" && function != "Duty cycle+" && function != "Duty cycle-";
}

// The points of a run judged again; *run and *changed take what was found.
void judge_run(const ParsedRun& p, const std::optional<StandardError>& error, AffectedRun* run,
               std::vector<AffectedPoint>* changed) {
    const RunRule rule = rule_of(p);
    run->rule = std::string(unc::rule_info(rule.rule).key);
    // The phase the run's statement is about: its last verification.
    std::string last_phase;
    for (const ParsedPoint& pt : p.points) last_phase = pt.phase;
    std::vector<unc::Zone> before, after;
    for (const ParsedPoint& pt : p.points) {
        if (pt.status != "measured" || !pt.value || !pt.limit_min || !pt.limit_max || !has_tolerance(pt.function))
            continue;
        const double expanded = pt.u_expanded.value_or(0.0);
        std::optional<unc::Zone> stated;
        if (pt.zone) stated = zone_of_name(*pt.zone);
        if (!pt.reading) {
            // An overload: no reading to move; it stays as the run stated it.
            if (pt.phase == last_phase) {
                const unc::Zone z = stated.value_or(unc::Zone::fail);
                before.push_back(z);
                after.push_back(z);
            }
            continue;
        }
        const unc::Zone was = stated.value_or(judge(rule, *pt.reading, *pt.limit_min, *pt.limit_max, expanded));
        unc::Zone now = was;
        const std::optional<double> e = error ? error_at_point(*error, *pt.value, pt.unit) : std::nullopt;
        if (e) ++run->judged;
        // No error at the point (a ppm of a zero): the run's own verdict stands as it was stated.
        if (e && *e != 0) {
            const Rejudged r = rejudge(rule, *pt.reading, *pt.limit_min, *pt.limit_max, expanded, *e);
            now = r.zone;
            if (now != was) {
                ++run->changed;
                AffectedPoint a;
                a.run_id = run->run.id;
                a.run_uid = run->run.uid;
                a.serial = run->run.serial;
                a.customer = run->customer;
                a.phase = pt.phase;
                a.state = pt.state;
                a.index = pt.seq;
                a.function = pt.function;
                a.range = pt.range;
                a.unit = pt.unit;
                a.value = *pt.value;
                a.frequency = pt.frequency;
                a.lower = *pt.limit_min;
                a.upper = *pt.limit_max;
                a.reading = *pt.reading;
                a.expanded = expanded;
                a.error = *e;
                a.reading_after = r.reading;
                a.expanded_after = r.expanded;
                a.before = was;
                a.after = now;
                changed->push_back(a);
            }
        }
        if (pt.phase == last_phase) {
            before.push_back(was);
            after.push_back(now);
        }
    }
    if (!before.empty()) {
        run->conformity_before = unc::conformity(before);
        run->conformity_after = unc::conformity(after);
    }
}

std::string list_of(const std::vector<long long>& ids) {
    std::string t;
    for (size_t i = 0; i < ids.size() && i < 100; ++i) t += (i ? ", " : "") + std::to_string(ids[i]);
    if (ids.size() > 100) t += ", ...";
    return t;
}

}  // namespace

bool Database::Impl::note_query(const std::string& actor, const std::string& subject, const std::string& detail,
                                std::string* error) {
    if (!self->begin(error)) return false;
    std::string previous;
    if (!lock_chain(error) || !head("audit_log", &previous, error)) {
        self->rollback();
        return false;
    }
    const Row r = audit_row(actor, "affected query", subject, detail, &previous);
    bool ok;
    if (lite) {
        ok = insert_rows("audit_log", audit_columns(), {r}, error);
    } else {
        QSqlQuery* x = statement("SELECT qx_audit_query(?, ?, ?, ?, ?, ?)", error);
        ok = x != nullptr;
        if (ok) {
            // at, actor, bench, (action), subject, detail, hash
            int k = 0;
            for (const size_t i : {0u, 1u, 2u, 4u, 5u, 6u}) x->bindValue(k++, variant_of(r[i], Kind::text));
            ok = x->exec() || failed(*x, error, "qx_audit_query");
            x->finish();
        }
    }
    if (!ok) {
        self->rollback();
        return false;
    }
    return self->commit(error);
}

bool Database::affected(const AffectedQuery& query, AffectedReport* out, std::string* error) {
    *out = AffectedReport{};
    out->standard = query.standard;
    out->error = query.error;
    const std::string wanted = key_of(query.standard);
    if (wanted.empty() || wanted.size() > 127)
        return fail(Failure::none, error, "a standard is named by its number (1 to 127 characters)");

    // The window, from the register.
    std::vector<Standard> all;
    if (!standards(true, &all, error)) return false;
    std::vector<Standard> its;
    for (const Standard& st : all)
        if (key_of(st.serial) == wanted) its.push_back(st);
    std::stable_sort(its.begin(), its.end(), [](const Standard& a, const Standard& b) { return a.calibrated < b.calibrated; });
    if (query.since) {
        out->from = query.since->toString("yyyy-MM-dd").toStdString();
    } else if (!its.empty()) {
        out->from = its.back().calibrated;
    } else {
        return fail(Failure::none, error,
                    "the register has no calibration of standard " + query.standard +
                        ": give the day the window starts (--since YYYY-MM-DD)");
    }
    for (const Standard& st : its) {
        if (st.calibrated <= out->from) out->calibration = st;
        if (st.calibrated > out->from && out->until.empty()) out->until = st.calibrated;
    }

    QSqlQuery x(db());
    x.setForwardOnly(true);
    std::string sql = std::string("SELECT ") + kSummaryColumns +
                      " JOIN run_standard s ON s.run_id = r.id WHERE lower(trim(s.serial)) = lower(trim(?)) "
                      "AND r.started_utc >= ?";
    if (!out->until.empty()) sql += " AND r.started_utc < ?";
    sql += " ORDER BY r.started_utc, r.id, s.position";
    // The summary's columns, then the standard's place and the run's customer.
    sql.replace(sql.find(" FROM run r"), 0, ", s.position, r.customer");
    if (!x.prepare(q(sql))) return query_failed(x, error, "the records database refused a query");
    x.addBindValue(q(query.standard));
    x.addBindValue(q(out->from));
    if (!out->until.empty()) x.addBindValue(q(out->until));
    if (!x.exec()) return query_failed(x, error, "cannot find the runs of the standard");
    while (x.next()) {
        const long long id = x.value(0).toLongLong();
        if (out->runs.empty() || out->runs.back().run.id != id) {
            AffectedRun r;
            r.run = summary(x);
            r.customer = s(x.value(14));
            out->runs.push_back(r);
        }
        out->runs.back().positions.push_back(x.value(13).toInt());
    }
    if (x.lastError().isValid()) return query_failed(x, error, "the runs of the standard stopped");
    x.finish();

    // Each run's points, from its record as it was imported.
    std::set<std::string> told;
    for (AffectedRun& run : out->runs) {
        std::optional<std::string> rec;
        if (!record(run.run.id, &rec, error)) return false;
        ParsedRun p;
        std::string why;
        if (!rec || !parse_run(*rec, &p, &why, false))
            return fail(Failure::damaged, error, "the record of run " + std::to_string(run.run.id) + " cannot be read back" +
                                                     (why.empty() ? "" : " (" + why + ")"));
        run.file_number = p.file_number;
        judge_run(p, query.error, &run, &out->changed);
        if (run.changed > 0 && told.insert(run.customer).second) out->customers.push_back(run.customer);
    }

    // The query and its answer, in the audit log.
    std::vector<long long> with_changes, every;
    for (const AffectedRun& r : out->runs) {
        every.push_back(r.run.id);
        if (r.changed) with_changes.push_back(r.run.id);
    }
    std::string detail = "from " + out->from + (out->until.empty() ? " to now" : " to " + out->until) + ", ";
    detail += query.error ? "error " + query.error->text : std::string("no error given");
    detail += ": " + std::to_string(out->runs.size()) + " run(s)";
    if (!every.empty()) detail += " (" + list_of(every) + ")";
    if (query.error) {
        detail += "; " + std::to_string(out->changed.size()) + " point(s) change in " +
                  std::to_string(with_changes.size()) + " run(s)";
        if (!with_changes.empty()) detail += " (" + list_of(with_changes) + ")";
        std::string names;
        for (const std::string& c : out->customers) names += (names.empty() ? "" : ", ") + (c.empty() ? "(no customer)" : c);
        if (!names.empty()) detail += "; customers: " + names;
    }
    if (!impl_->note_query(query.actor, "standard " + query.standard, detail, error)) {
        if (error) *error = "the query could not be written into the audit log, so nothing is answered: " + *error;
        return false;
    }
    failure_ = Failure::none;
    return true;
}

namespace {

std::string number_text(double v) {
    char t[32];
    const auto r = std::to_chars(t, t + sizeof t, v);
    return std::string(t, r.ptr);
}

std::string conformity_text(const std::optional<unc::Conformity>& c) {
    if (!c) return {};
    switch (*c) {
    case unc::Conformity::conforms: return "conforms";
    case unc::Conformity::does_not_conform: return "does not conform";
    case unc::Conformity::undetermined: return "undetermined";
    }
    return {};
}

}  // namespace

std::string affected_csv(const AffectedReport& report) {
    std::string out;
    const auto text = [&out](std::string_view t) {
        out += ',';
        csv_text(&out, t);
    };
    const auto value = [&out](std::optional<double> v) {
        out += ',';
        if (v) out += number_text(*v);
    };
    std::map<long long, const AffectedRun*> runs;
    for (const AffectedRun& r : report.runs) runs[r.run.id] = &r;
    if (report.error) {
        out += "run,run_id,started,serial,customer,certificate,phase,state,index,function,range,unit,value,frequency,"
               "limit_min,limit_max,reading,u_expanded,error,reading_after,u_expanded_after,zone_before,zone_after\n";
        for (const AffectedPoint& p : report.changed) {
            const AffectedRun& r = *runs.at(p.run_id);
            out += std::to_string(p.run_id);
            for (const std::string* t : {&p.run_uid, &r.run.started_utc, &p.serial, &p.customer, &r.certificate, &p.phase,
                                         &p.state})
                text(*t);
            out += ',' + std::to_string(p.index);
            for (const std::string* t : {&p.function, &p.range, &p.unit}) text(*t);
            value(p.value);
            value(p.frequency ? std::optional<double>(*p.frequency) : std::nullopt);
            for (const double v : {p.lower, p.upper, p.reading, p.expanded, p.error, p.reading_after, p.expanded_after})
                value(v);
            text(unc::zone_name(p.before));
            text(unc::zone_name(p.after));
            out += '\n';
        }
        return out;
    }
    out += "run,run_id,started,serial,model,procedure,verdict,customer,file_number,certificate,positions,rule\n";
    for (const AffectedRun& r : report.runs) {
        out += std::to_string(r.run.id);
        std::string list;
        for (const int k : r.positions) list += (list.empty() ? "" : " ") + std::to_string(k);
        const std::string& positions = list;
        for (const std::string* t : {&r.run.uid, &r.run.started_utc, &r.run.serial, &r.run.model, &r.run.procedure,
                                     &r.run.verdict, &r.customer, &r.file_number, &r.certificate, &positions, &r.rule})
            text(*t);
        out += '\n';
    }
    return out;
}

std::string conformity_name(const std::optional<unc::Conformity>& c) { return conformity_text(c); }

bool Database::calibrations(const std::string& model, std::vector<ModelCalibrations>* out, std::string* error) {
    out->clear();
    QSqlQuery x(db());
    x.setForwardOnly(true);
    std::string sql =
        "SELECT r.id, m.serial, m.model, r.started_utc, r.adjustment_interval, "
        "SUM(CASE WHEN p.state = 'as found' AND p.verdict IN ('in band', 'in tolerance', 'passed') THEN 1 ELSE 0 END), "
        "SUM(CASE WHEN p.state = 'as found' AND p.verdict IN ('out of tolerance', 'failed') THEN 1 ELSE 0 END), "
        "SUM(CASE WHEN p.state = 'as found' AND p.status = 'not measured' THEN 1 ELSE 0 END), "
        "SUM(CASE WHEN p.status = 'measured' THEN 1 ELSE 0 END), "
        "(SELECT COUNT(*) FROM adjustment_row a WHERE a.run_id = r.id AND a.result = 'adjusted') "
        "FROM run r JOIN meter m ON m.id = r.meter_id LEFT JOIN point_result p ON p.run_id = r.id";
    if (!model.empty()) sql += " WHERE lower(m.model) = lower(?)";
    sql += " GROUP BY r.id, m.serial, m.model, r.started_utc, r.adjustment_interval ORDER BY m.serial, r.started_utc, r.id";
    if (!x.prepare(q(sql))) return query_failed(x, error, "the records database refused a query");
    if (!model.empty()) x.addBindValue(q(model));
    if (!x.exec()) return query_failed(x, error, "cannot read the as-found results");

    struct Model {
        std::string latest_started, latest_interval;
        // By interval in force (months, days): its text, calibrations, in tolerance.
        std::map<std::pair<int, int>, ModelCalibrations::AtInterval> at;
        int not_counted = 0;
    };
    std::map<std::string, Model> models;
    std::string serial, previous_started, previous_interval;
    bool previous = false;
    while (x.next()) {
        const std::string sn = s(x.value(1)), name = s(x.value(2)), started = s(x.value(3)), interval = s(x.value(4));
        const long long good = x.value(5).toLongLong(), bad = x.value(6).toLongLong(), open = x.value(7).toLongLong();
        // A run that measured nothing and adjusted nothing (cancelled at once) leaves the meter as it was.
        const bool did = x.value(8).toLongLong() > 0 || x.value(9).toLongLong() > 0;
        if (sn != serial) {
            serial = sn;
            previous = false;
        }
        Model& m = models[name];
        if (started >= m.latest_started) {
            m.latest_started = started;
            m.latest_interval = interval;
        }
        if (good + bad > 0) {
            const auto in_force = previous ? parse_interval(previous_interval) : std::nullopt;
            const QDateTime a = QDateTime::fromString(q(previous_started), Qt::ISODate),
                            b = QDateTime::fromString(q(started), Qt::ISODate);
            const double elapsed = previous ? a.secsTo(b) / 86400.0 : 0.0;
            const double days = in_force ? intervals::days_of(in_force->months, in_force->days) : 0.0;
            const bool on_time = in_force && elapsed >= days / 2 && elapsed <= days * 2;
            if (!on_time || (bad == 0 && open > 0)) {
                ++m.not_counted;
            } else {
                ModelCalibrations::AtInterval& c = m.at[{in_force->months, in_force->days}];
                c.interval = *in_force;
                if (c.text.empty()) c.text = previous_interval;
                ++c.calibrations;
                c.in_tolerance += bad == 0 ? 1 : 0;
            }
        }
        if (!did) continue;
        previous = true;
        previous_started = started;
        previous_interval = interval;
    }
    if (x.lastError().isValid()) return query_failed(x, error, "the as-found results stopped");
    for (auto& [name, m] : models) {
        ModelCalibrations c;
        c.model = name;
        c.interval_text = m.latest_interval;
        c.interval = parse_interval(m.latest_interval);
        c.not_counted = m.not_counted;
        for (auto& [k, at] : m.at) {
            if (c.interval && k == std::make_pair(c.interval->months, c.interval->days)) {
                c.calibrations = at.calibrations;
                c.in_tolerance = at.in_tolerance;
            } else {
                c.other_intervals.push_back(at);
            }
        }
        out->push_back(c);
    }
    failure_ = Failure::none;
    return true;
}

}  // namespace records
