// qxtorv2-records: the calibration records database from a terminal.
#include "calib/registre.h"
#include "certificate/record.h"
#include "dcc/dcc.h"
#include "intervals/intervals.h"
#include "records/pending.h"
#include "records/records.h"
#include "runtime/rt_cli.h"
#include "runtime/rt_messages_qt.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_util.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Exit statuses.
constexpr int kOk = 0;           // done
constexpr int kNo = 1;           // nothing found, some input refused, the chain broken
constexpr int kUsage = 2;        // wrong command line
constexpr int kUnreachable = 3;  // the database does not exist, cannot be reached, or is refused
constexpr int kDamaged = 4;      // the database is damaged

const char* const kDescription =
    "The calibration records database from a terminal.\n"
    "\n"
    "Commands:\n"
    "  import FILE...|DIR          import run records (a folder: every *.json in it and below)\n"
    "  list [--serial S] [--since YYYY-MM-DD] [--json]\n"
    "                              the runs, oldest first\n"
    "  show RUN [--json]           one run (its number or its run_id); --json: its record whole\n"
    "  history SERIAL [--json]     each point's as-found error, in % of its tolerance, run after run\n"
    "  due [--days N] [--recommended] [--json]\n"
    "                              meters due for calibration within N days (30), overdue ones too;\n"
    "                              --recommended: the interval the history gives their model beside\n"
    "                              the one in force (see interval)\n"
    "  affected STANDARD [--since YYYY-MM-DD] [--error ERROR] [--json|--format csv] [-o FILE [--force]]\n"
    "                              the runs a reference standard served since its last calibration in\n"
    "                              the register (or --since) up to its next one; with the error its own\n"
    "                              calibration found (300ppm, -0.03%, 30uV: its nominal value minus what\n"
    "                              it gave), every point judged again with the error added to its\n"
    "                              reading and to its U under the run's rule: the points whose zone\n"
    "                              changes, the certificates and the customers to tell. Recorded in\n"
    "                              the audit log. csv: one line per point that changes (per run\n"
    "                              without --error)\n"
    "  interval [MODEL] [--json]   the calibration interval each model's as-found history gives for\n"
    "                              the laboratory's reliability target (laboratory.ini, [intervals]\n"
    "                              reliability_target, 90 %), by the interval test (method A3)\n"
    "  export --format csv|json [--serial S] [--since YYYY-MM-DD] [-o FILE [--force]]\n"
    "                              csv: one line per point result (text cells that a spreadsheet\n"
    "                              would take for a formula begin with '); json: the records whole\n"
    "  standards add MODEL SERIAL CERTIFICATE CALIBRATED DUE [--by NAME]\n"
    "  standards list [--all] [--json]\n"
    "  standards retire ID [--by NAME]\n"
    "  audit [--last N]            the audit log, newest last\n"
    "  certificate RUN -o FILE.pdf [--force] [--language fr|en]\n"
    "                              the calibration certificate of a run, from its record\n"
    "                              (the laboratory's laboratory.ini beside the program)\n"
    "  dcc RUN -o FILE.xml [--force] [--language fr|en]\n"
    "                              the Digital Calibration Certificate of a run (XML, DCC 3.1.2),\n"
    "                              its PDF certificate inside\n"
    "  verify                      walks the chain of runs and of audit entries: names the first\n"
    "                              one whose stored bytes no longer match their hash\n"
    "  check                       reads the whole database back (SQLite's integrity check)\n"
    "  migrate                     the database's owner brings its schema up to date (prints the SQL)\n"
    "  setup --bench ROLE [--reader ROLE]\n"
    "                              the owner makes a server's roles and grants (prints the SQL;\n"
    "                              running it again changes nothing)\n"
    "  pending [--json]            the records waiting for their database, each with the\n"
    "                              database it is for (opens no database)\n"
    "\n"
    "Locations: sqlite:PATH, or postgresql://USER@HOST:PORT/DB with sslmode, sslrootcert,\n"
    "sslcert, sslkey, application_name, connect_timeout or options after ?; the password\n"
    "from ~/.pgpass, PGPASSFILE or PGPASSWORD, never in the location. Without --records: the\n"
    "program's own database (records.ini beside qx_torv2.ini, else records.sqlite beside it).\n"
    "Commands that read open the database read-only and never create it.\n"
    "\n"
    "Times are printed in UTC (2025-03-10T09:00:00Z). Texts from the database are printed\n"
    "with their control characters escaped (\\n, \\x1b, \\u202e).\n"
    "\n"
    "Exit status: 0 done; 1 nothing found, some input refused, or the chain broken;\n"
    "2 wrong usage; 3 the database does not exist, cannot be reached, or is of another\n"
    "schema; 4 the database is damaged.";

// What a command needs of the database.
// none: the command opens no database (the waiting list); audit: it reads
// and adds its own audit entry (the database must exist: nothing is made).
enum class Needs { none, read, audit, write, owner };

struct Args {
    std::vector<std::string> words;
    std::string serial, since, format, output, by, language, bench, reader, error;
    int days = 30, last = 50;
    bool json = false, all = false, force = false, recommended = false;
};

using Handler = int (*)(records::Database& db, const Args& a);

struct Command {
    const char* name;
    int min_words, max_words;  // after the command's name (-1: no limit)
    std::vector<const char*> options;
    Needs needs;
    Handler run;  // nullptr: the owner's commands, run on the location itself
    const char* synopsis;
};

std::string shown(const std::string& t) { return records::printable(t); }

void say(std::FILE* f, const std::string& line) {
    const std::string t = line + "\n";
    std::fwrite(t.data(), 1, t.size(), f);
}

// One time form for everything printed: UTC, ending in Z.
std::string utc(const std::string& iso) {
    if (iso.empty()) return "-";
    const std::string u = records::utc_of(iso);
    return u.empty() ? shown(iso) : u;
}

std::string fixed(double v, int decimals) {
    char t[64];
    std::snprintf(t, sizeof t, "%.*f", decimals, v);
    return t;
}

std::string number(double v) {
    char t[64];
    std::snprintf(t, sizeof t, "%.10g", v);
    return t;
}

std::string pad(const std::string& t, size_t width) { return t.size() >= width ? t : t + std::string(width - t.size(), ' '); }
std::string lpad(const std::string& t, size_t width) { return t.size() >= width ? t : std::string(width - t.size(), ' ') + t; }

QString qs(const std::string& s) { return QString::fromStdString(s); }
QJsonValue utc_json(const std::string& iso) {
    if (iso.empty()) return QJsonValue();
    const std::string u = records::utc_of(iso);
    return qs(u.empty() ? iso : u);
}

void print_json(const QJsonDocument& d) { std::fputs(d.toJson(QJsonDocument::Indented).constData(), stdout); }

// The exit status of a database's failure.
int status_of(records::Failure f) {
    if (f == records::Failure::damaged) return kDamaged;
    return kUnreachable;
}

int failed(records::Database& db, const std::string& error) {
    say(stderr, "qxtorv2-records: " + shown(error));
    return status_of(db.last_failure());
}

int usage(const std::string& why) { return rt_cli_usage_error(qs(why)); }

QJsonObject run_json(const records::RunSummary& r) {
    return QJsonObject{{"id", static_cast<double>(r.id)},
                       {"run_id", qs(r.uid)},
                       {"serial", qs(r.serial)},
                       {"model", qs(r.model)},
                       {"procedure", qs(r.procedure)},
                       {"started", qs(r.started_utc)},
                       {"ended", utc_json(r.ended)},
                       {"outcome", qs(r.outcome)},
                       {"verdict", qs(r.verdict)},
                       {"operator", qs(r.operator_name)},
                       {"bench", qs(r.bench)},
                       {"next_due", r.next_due.empty() ? QJsonValue() : QJsonValue(qs(r.next_due))}};
}

std::vector<std::string> record_files(const std::vector<std::string>& names, bool* missing) {
    std::vector<std::string> out;
    for (const std::string& n : names) {
        const QFileInfo f(QString::fromLocal8Bit(n.c_str()));
        if (f.isDir()) {
            QStringList found;
            QDirIterator it(f.filePath(), {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) found << it.next();
            found.sort();
            for (const QString& s : found) out.push_back(s.toLocal8Bit().toStdString());
        } else if (f.isFile()) {
            out.push_back(n);
        } else {
            say(stderr, shown(n) + ": no such file or folder");
            *missing = true;
        }
    }
    return out;
}

int import(records::Database& db, const Args& a) {
    bool missing = false;
    const auto files = record_files({a.words.begin() + 1, a.words.end()}, &missing);
    int imported = 0, already = 0, refused = 0, failed_ = 0;
#ifndef _WIN32
    const bool terminal = isatty(2);
#else
    const bool terminal = false;
#endif
    // Read and handed over some thousand at a time: memory holds those files.
    size_t at = 0;
    while (at < files.size()) {
        std::vector<std::string> texts;
        std::vector<records::Incoming> batch;
        size_t bytes = 0;
        size_t end = at;
        while (end < files.size() && texts.size() < 2000 && bytes < (64u << 20)) {
            std::string t;
            if (!rt_lire_fichier(files[end], &t)) {
                say(stderr, shown(files[end]) + ": cannot be read");
                ++refused;
                ++end;
                continue;
            }
            bytes += t.size();
            texts.push_back(std::move(t));
            batch.push_back({{}, files[end]});
            ++end;
        }
        for (size_t k = 0; k < batch.size(); ++k) batch[k].bytes = texts[k];
        for (const records::ImportResult& r : db.import_records(batch)) {
            switch (r.status) {
            case records::ImportResult::Status::imported: ++imported; break;
            case records::ImportResult::Status::already_there: ++already; break;
            case records::ImportResult::Status::refused: ++refused; break;
            case records::ImportResult::Status::failed: ++failed_; break;
            }
            if (r.status != records::ImportResult::Status::imported) say(stderr, shown(r.message));
        }
        at = end;
        if (terminal && files.size() > 1000)
            std::fprintf(stderr, "  %zu of %zu records read\n", at, files.size());
    }
    std::printf("%d imported, %d already there, %d refused, %d failed\n", imported, already, refused, failed_);
    if (failed_) return status_of(db.last_failure());
    return refused || missing ? kNo : kOk;
}

std::optional<QDate> date_of(const std::string& s) {
    if (s.empty()) return std::nullopt;
    return QDate::fromString(qs(s), "yyyy-MM-dd");
}

int list(records::Database& db, const Args& a) {
    std::vector<records::RunSummary> runs;
    std::string error;
    if (!db.list({a.serial, date_of(a.since)}, &runs, &error)) return failed(db, error);
    if (a.json) {
        QJsonArray arr;
        for (const auto& r : runs) arr.append(run_json(r));
        print_json(QJsonDocument(arr));
        return runs.empty() ? kNo : kOk;
    }
    if (runs.empty()) {
        say(stdout, "no run");
        return kNo;
    }
    say(stdout, lpad("RUN", 6) + "  " + pad("STARTED", 20) + "  " + pad("SERIAL", 16) + "  " + pad("PROCEDURE", 27) +
                    "  VERDICT");
    for (const auto& r : runs)
        say(stdout, lpad(std::to_string(r.id), 6) + "  " + pad(r.started_utc, 20) + "  " + pad(shown(r.serial), 16) +
                        "  " + pad(shown(r.procedure), 27) + "  " + shown(r.verdict));
    say(stdout, std::to_string(runs.size()) + " run(s)");
    return kOk;
}

// The run named on the command line; kNo when there is none.
int find_run(records::Database& db, const std::string& id, std::optional<records::RunSummary>* r,
             std::optional<std::string>* record) {
    std::string error;
    if (!db.run(id, r, &error)) return failed(db, error);
    if (!*r) {
        say(stderr, "no run " + shown(id));
        return kNo;
    }
    if (record && !db.record((*r)->id, record, &error)) return failed(db, error);
    return kOk;
}

int show(records::Database& db, const Args& a) {
    std::optional<records::RunSummary> r;
    std::optional<std::string> rec;
    if (const int s = find_run(db, a.words[1], &r, &rec); s != kOk) return s;
    if (a.json) {
        say(stdout, rec ? *rec : "null");
        return kOk;
    }
    const auto line = [](const char* k, const std::string& v) { say(stdout, std::string("  ") + pad(k, 11) + v); };
    say(stdout, "run " + std::to_string(r->id) + " (" + shown(r->uid) + ")");
    line("meter", shown(r->model) + " " + shown(r->serial));
    line("procedure", shown(r->procedure));
    line("started", r->started_utc);
    line("ended", utc(r->ended));
    line("outcome", shown(r->outcome));
    line("verdict", shown(r->verdict));
    line("operator", shown(r->operator_name));
    line("bench", shown(r->bench));
    line("next due", r->next_due.empty() ? "-" : shown(r->next_due));
    if (!rec) return kOk;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(*rec)).object();
    const auto t = [](const QJsonValue& v) { return shown(v.toString().toStdString()); };
    for (const QJsonValue& ph : o["verifications"].toArray()) {
        say(stdout, "\n  " + t(ph.toObject()["phase"]));
        for (const QJsonValue& v : ph.toObject()["points"].toArray()) {
            const QJsonObject p = v.toObject();
            const std::string reading = p["reading"].isNull() ? (p["overload"].toBool() ? "OL" : "-")
                                                              : number(p["reading"].toDouble());
            say(stdout, "    " + pad(t(p["function"]), 16) + " " + pad(t(p["range"]), 14) + " " +
                            lpad(p["value"].isNull() ? "" : number(p["value"].toDouble()), 10) + " " +
                            pad(t(p["unit"]), 5) + " -> " + lpad(reading, 10) + "  " + t(p["verdict"]));
        }
    }
    if (o["adjustment"].isObject()) {
        say(stdout, "\n  adjustment");
        for (const QJsonValue& v : o["adjustment"].toObject()["rows"].toArray()) {
            const QJsonObject l = v.toObject();
            if (l["time"].isNull()) continue;
            say(stdout, "    row " + lpad(std::to_string(l["row"].toInt()), 2) + " " +
                            pad(shown(l["label"].toString().trimmed().toStdString()), 14) + " " + t(l["result"]));
        }
    }
    return kOk;
}

int history(records::Database& db, const Args& a) {
    const std::string& serial = a.words[1];
    if (const std::string why = records::serial_problem(serial); !why.empty()) {
        say(stderr, "\"" + shown(serial) + "\": " + why);
        return kNo;
    }
    std::vector<records::PointHistory> h;
    std::string error;
    if (!db.history(serial, &h, &error)) return failed(db, error);
    if (a.json) {
        QJsonArray arr;
        for (const auto& p : h) {
            QJsonArray runs;
            for (const auto& e : p.runs)
                runs.append(QJsonObject{{"run", static_cast<double>(e.run_id)},
                                        {"started", qs(e.started_utc)},
                                        {"reading", e.reading ? QJsonValue(*e.reading) : QJsonValue()},
                                        {"error_percent_of_tolerance", e.error_percent_of_tolerance
                                                                           ? QJsonValue(*e.error_percent_of_tolerance)
                                                                           : QJsonValue()},
                                        {"verdict", qs(e.verdict)}});
            arr.append(QJsonObject{{"function", qs(p.function)},
                                   {"range", qs(p.range)},
                                   {"unit", qs(p.unit)},
                                   {"value", p.value},
                                   {"frequency", p.frequency ? QJsonValue(*p.frequency) : QJsonValue()},
                                   {"runs", runs}});
        }
        print_json(QJsonDocument(arr));
        return h.empty() ? kNo : kOk;
    }
    if (h.empty()) {
        say(stdout, "no as-found result for " + shown(serial));
        return kNo;
    }
    for (const auto& p : h) {
        say(stdout, shown(p.function) + " " + shown(p.range) + "  " + number(p.value) + " " + shown(p.unit) +
                        (p.frequency ? "  " + std::to_string(*p.frequency) + " Hz" : ""));
        for (const auto& e : p.runs) {
            std::string bar;
            if (e.error_percent_of_tolerance) {
                // -100 %..+100 % of the tolerance on 21 columns, | the nominal.
                const double x = std::max(-110.0, std::min(110.0, *e.error_percent_of_tolerance));
                const int col = static_cast<int>((x + 100.0) / 10.0 + 0.5);
                bar = std::string(21, ' ');
                bar[10] = '|';
                bar[0] = bar[20] = ':';
                if (col >= 0 && col <= 20) bar[col] = '*';
                else bar = col < 0 ? "<" + bar.substr(1) : bar.substr(0, 20) + ">";
            }
            say(stdout, "  " + pad(e.started_utc, 20) + "  " +
                            lpad(e.error_percent_of_tolerance ? fixed(*e.error_percent_of_tolerance, 1) : "-", 8) +
                            " %  [" + bar + "]  " + shown(e.verdict));
        }
    }
    return kOk;
}

std::string who(const Args& a) {
    if (!a.by.empty()) return a.by;
    const char* u = std::getenv("USER");
    return u && *u ? u : "unknown";
}

// ------------------------------------------------------------------ calibration intervals

// The laboratory's reliability target, in percent (laboratory.ini beside
// the program, [intervals] reliability_target; 90 without it).
double reliability_target() {
    std::string bytes;
    if (!rt_lire_fichier(rt_fichier_programme("laboratory.ini"), &bytes)) return 90;
    const unc::SettingsParse p = unc::parse_laboratory_settings(bytes);
    for (const unc::FileError& e : p.errors)
        if (e.message.find("reliability_target") != std::string::npos)
            say(stderr, "qxtorv2-records: laboratory.ini: " + shown(unc::describe(e)));
    return p.settings.reliability_target;
}

struct ModelInterval {
    records::ModelCalibrations counts;
    std::optional<double> in_force;  // days
    intervals::Recommendation recommendation;
};

ModelInterval model_interval(const records::ModelCalibrations& c, double target_percent) {
    ModelInterval m{c, std::nullopt, {}};
    if (c.interval) m.in_force = intervals::days_of(c.interval->months, c.interval->days);
    intervals::Inputs in;
    in.interval_days = m.in_force.value_or(0);
    in.calibrations = c.calibrations;
    in.in_tolerance = c.in_tolerance;
    in.target = target_percent / 100.0;
    m.recommendation = intervals::recommend(in);
    return m;
}

bool model_intervals(records::Database& db, const std::string& model, double target, std::vector<ModelInterval>* out,
                     std::string* error) {
    std::vector<records::ModelCalibrations> counts;
    if (!db.calibrations(model, &counts, error)) return false;
    out->clear();
    for (const auto& c : counts) out->push_back(model_interval(c, target));
    return true;
}

std::string days_text(double d) { return std::to_string(static_cast<long>(std::floor(d + 0.5))) + " days"; }
std::string percent(double v) { return fixed(100 * v, 1) + " %"; }

QJsonValue recommended_json(const ModelInterval& m) {
    return m.recommendation.problem.empty() ? QJsonValue(static_cast<double>(m.recommendation.interval_days))
                                            : QJsonValue();
}

int interval(records::Database& db, const Args& a) {
    const std::string model = a.words.size() > 1 ? a.words[1] : std::string();
    const double target = reliability_target();
    const intervals::Inputs method;
    std::vector<ModelInterval> all;
    std::string error;
    if (!model_intervals(db, model, target, &all, &error)) return failed(db, error);
    if (a.json) {
        QJsonArray arr;
        for (const ModelInterval& m : all) {
            const intervals::Recommendation& r = m.recommendation;
            const bool tested = r.problem.empty() && r.decision != intervals::Decision::too_few;
            QJsonArray others;
            for (const auto& o : m.counts.other_intervals)
                others.append(QJsonObject{{"interval", qs(o.text)},
                                          {"interval_days", intervals::days_of(o.interval.months, o.interval.days)},
                                          {"calibrations", o.calibrations},
                                          {"in_tolerance", o.in_tolerance}});
            arr.append(QJsonObject{
                {"model", qs(m.counts.model)},
                {"interval_in_force", qs(m.counts.interval_text)},
                {"interval_in_force_days", m.in_force ? QJsonValue(*m.in_force) : QJsonValue()},
                {"calibrations", m.counts.calibrations},
                {"in_tolerance", m.counts.in_tolerance},
                {"observed_reliability", m.counts.calibrations ? QJsonValue(r.observed) : QJsonValue()},
                {"confidence_range", tested ? QJsonValue(QJsonArray{r.lower, r.upper}) : QJsonValue()},
                {"confidence", method.confidence},
                {"target", target / 100.0},
                {"decision", r.problem.empty() ? qs(std::string(intervals::decision_name(r.decision)))
                                               : QStringLiteral("no interval in force")},
                {"interval", recommended_json(m)},
                {"model_interval", r.model_days > 0 ? QJsonValue(r.model_days) : QJsonValue()},
                {"bounded", r.bounded},
                {"other_intervals", others},
                {"not_counted", m.counts.not_counted},
            });
        }
        print_json(QJsonDocument(arr));
        return all.empty() ? kNo : kOk;
    }
    if (all.empty()) {
        say(stdout, model.empty() ? "no run in the records" : "no run of the model " + shown(model));
        return kNo;
    }
    say(stdout, "interval test (method A3): reliability target " + fixed(target, 1) + " %, confidence " +
                    fixed(100 * method.confidence, 0) + " %, changes from " + fixed(method.shortest_change, 1) +
                    " to " + fixed(method.longest_change, 1) + " times the interval in force, at least " +
                    std::to_string(method.minimum_calibrations) + " calibrations");
    say(stdout, pad("MODEL", 16) + "  " + pad("IN FORCE", 10) + "  " + lpad("CALS", 5) + "  " + lpad("IN TOL", 6) + "  " +
                    lpad("OBSERVED", 8) + "  " + pad("RANGE", 15) + "  " + pad("DECISION", 20) + "  RECOMMENDED");
    for (const ModelInterval& m : all) {
        const intervals::Recommendation& r = m.recommendation;
        const bool tested = r.problem.empty() && r.decision != intervals::Decision::too_few;
        const std::string decision =
            r.problem.empty() ? std::string(intervals::decision_name(r.decision)) : "no interval in force";
        say(stdout, pad(shown(m.counts.model), 16) + "  " + pad(m.in_force ? days_text(*m.in_force) : "-", 10) + "  " +
                        lpad(std::to_string(m.counts.calibrations), 5) + "  " +
                        lpad(std::to_string(m.counts.in_tolerance), 6) + "  " +
                        lpad(m.counts.calibrations ? percent(r.observed) : "-", 8) + "  " +
                        pad(tested ? fixed(100 * r.lower, 1) + "-" + fixed(100 * r.upper, 1) + " %" : "-", 15) + "  " +
                        pad(decision, 20) + "  " +
                        (r.problem.empty() ? std::to_string(r.interval_days) + " days" +
                                                 (r.bounded ? " (bounded; the model gives " + days_text(r.model_days) + ")" : "")
                                           : "-"));
        for (const auto& o : m.counts.other_intervals)
            say(stdout, "    earlier at " + shown(o.text) + ": " + std::to_string(o.in_tolerance) + " of " +
                            std::to_string(o.calibrations) + " in tolerance");
        if (m.counts.not_counted)
            say(stdout, "    " + std::to_string(m.counts.not_counted) +
                            " run(s) not counted (a meter's first, off its interval, or stopped half way)");
    }
    return kOk;
}

int due(records::Database& db, const Args& a) {
    std::vector<records::Due> d;
    std::string error;
    if (!db.due(a.days, QDate::currentDate(), &d, &error)) return failed(db, error);
    // The recommendation of each model, when asked.
    std::map<std::string, ModelInterval> by_model;
    if (a.recommended) {
        std::vector<ModelInterval> all;
        if (!model_intervals(db, "", reliability_target(), &all, &error)) return failed(db, error);
        for (const ModelInterval& m : all) by_model.emplace(m.counts.model, m);
    }
    const auto recommendation = [&](const records::Due& x) -> const ModelInterval* {
        const auto it = by_model.find(x.model);
        return it == by_model.end() ? nullptr : &it->second;
    };
    const auto in_force = [](const records::Due& x) -> std::optional<double> {
        const auto i = records::parse_interval(x.interval);
        if (!i) return std::nullopt;
        return intervals::days_of(i->months, i->days);
    };
    if (a.json) {
        QJsonArray arr;
        for (const auto& x : d) {
            QJsonObject o{{"serial", qs(x.serial)},
                          {"model", qs(x.model)},
                          {"due", qs(x.due)},
                          {"days_left", x.days_left},
                          {"last_run", static_cast<double>(x.last_run_id)},
                          {"last_started", qs(x.last_started_utc)}};
            if (a.recommended) {
                const auto f = in_force(x);
                const ModelInterval* m = recommendation(x);
                o["interval"] = qs(x.interval);
                o["interval_days"] = f ? QJsonValue(*f) : QJsonValue();
                o["recommended_interval_days"] = m ? recommended_json(*m) : QJsonValue();
                o["recommendation"] =
                    m && m->recommendation.problem.empty()
                        ? QJsonValue(qs(std::string(intervals::decision_name(m->recommendation.decision))))
                        : QJsonValue();
            }
            arr.append(o);
        }
        print_json(QJsonDocument(arr));
        return d.empty() ? kNo : kOk;
    }
    if (d.empty()) {
        say(stdout, "no meter due within " + std::to_string(a.days) + " days");
        return kNo;
    }
    say(stdout, pad("SERIAL", 16) + "  " + pad("DUE", 10) + "  " + lpad("DAYS", 9) + "  " +
                    (a.recommended ? pad("INTERVAL", 10) + "  " + pad("RECOMMENDED", 30) + "  " : std::string()) +
                    "LAST RUN");
    for (const auto& x : d) {
        std::string columns;
        if (a.recommended) {
            const auto f = in_force(x);
            const ModelInterval* m = recommendation(x);
            std::string r = "-";
            if (m && m->recommendation.problem.empty())
                r = std::to_string(m->recommendation.interval_days) + " days (" +
                    std::string(intervals::decision_name(m->recommendation.decision)) + ")";
            columns = pad(f ? days_text(*f) : "-", 10) + "  " + pad(r, 30) + "  ";
        }
        say(stdout, pad(shown(x.serial), 16) + "  " + pad(shown(x.due), 10) + "  " +
                        lpad(x.days_left < 0 ? std::to_string(-x.days_left) + " late" : std::to_string(x.days_left),
                             9) +
                        "  " + columns + std::to_string(x.last_run_id) + " (" + x.last_started_utc + ")");
    }
    return kOk;
}

// ------------------------------------------------------------------ reverse traceability

std::string conformity_words(const std::optional<unc::Conformity>& c) {
    const std::string t = records::conformity_name(c);
    return t.empty() ? "-" : t;
}

// The certificate number of each run, as its certificate bears it (none
// for a run that could not have one).
void fill_certificates(records::Database& db, records::AffectedReport* r) {
    std::vector<std::string> problems;
    const auto sections = cert::laboratory_sections(rt_fichier_programme("laboratory.ini"), false, &problems);
    const QDate jour = QDate::currentDate();
    for (records::AffectedRun& run : r->runs) {
        std::optional<std::string> rec;
        std::string error;
        if (!db.record(run.run.id, &rec, &error) || !rec || cert::record_not_certifiable(*rec)) continue;
        const cert::FromRecord c = cert::certificate_from_record(
            *rec, sections ? *sections : std::map<std::string, std::string>{}, cert::record_language(*rec),
            {jour.year(), jour.month(), jour.day()});
        if (c.certificate) run.certificate = c.certificate->number;
    }
}

QJsonObject affected_json(const records::AffectedReport& r) {
    QJsonArray runs, changed, customers;
    for (const records::AffectedRun& x : r.runs) {
        QJsonArray positions;
        for (const int k : x.positions) positions.append(k);
        QJsonObject o = run_json(x.run);
        o["customer"] = qs(x.customer);
        o["file_number"] = qs(x.file_number);
        o["certificate"] = x.certificate.empty() ? QJsonValue() : QJsonValue(qs(x.certificate));
        o["positions"] = positions;
        o["rule"] = qs(x.rule);
        o["points_judged"] = x.judged;
        o["points_changed"] = x.changed;
        o["statement_before"] = x.conformity_before ? QJsonValue(qs(records::conformity_name(x.conformity_before))) : QJsonValue();
        o["statement_after"] = x.conformity_after ? QJsonValue(qs(records::conformity_name(x.conformity_after))) : QJsonValue();
        runs.append(o);
    }
    for (const records::AffectedPoint& p : r.changed)
        changed.append(QJsonObject{{"run", static_cast<double>(p.run_id)},
                                   {"run_id", qs(p.run_uid)},
                                   {"serial", qs(p.serial)},
                                   {"customer", qs(p.customer)},
                                   {"phase", qs(p.phase)},
                                   {"state", qs(p.state)},
                                   {"index", p.index},
                                   {"function", qs(p.function)},
                                   {"range", qs(p.range)},
                                   {"unit", qs(p.unit)},
                                   {"value", p.value},
                                   {"frequency", p.frequency ? QJsonValue(*p.frequency) : QJsonValue()},
                                   {"limits", QJsonArray{p.lower, p.upper}},
                                   {"reading", p.reading},
                                   {"u_expanded", p.expanded},
                                   {"error", p.error},
                                   {"reading_after", p.reading_after},
                                   {"u_expanded_after", p.expanded_after},
                                   {"zone_before", qs(std::string(unc::zone_name(p.before)))},
                                   {"zone_after", qs(std::string(unc::zone_name(p.after)))}});
    for (const std::string& c : r.customers) customers.append(qs(c));
    QJsonValue calibration;
    if (r.calibration)
        calibration = QJsonObject{{"model", qs(r.calibration->model)},
                                  {"serial", qs(r.calibration->serial)},
                                  {"certificate", qs(r.calibration->certificate)},
                                  {"calibrated", qs(r.calibration->calibrated)},
                                  {"due", qs(r.calibration->due)}};
    QJsonValue error;
    if (r.error) {
        QJsonObject e{{"text", qs(r.error->text)}};
        if (r.error->relative) e["ppm"] = r.error->ppm;
        else {
            e["value"] = r.error->value;
            e["unit"] = qs(r.error->unit);
        }
        error = e;
    }
    return QJsonObject{{"standard", qs(r.standard)},
                       {"from", qs(r.from)},
                       {"until", r.until.empty() ? QJsonValue() : QJsonValue(qs(r.until))},
                       {"calibration", calibration},
                       {"error", error},
                       {"runs", runs},
                       {"changed", changed},
                       {"customers", customers}};
}

std::string affected_text(const records::AffectedReport& r) {
    std::string t = "standard " + shown(r.standard) + ": runs from " + r.from;
    if (r.calibration && r.calibration->calibrated == r.from)
        t += " (its calibration of certificate " + shown(r.calibration->certificate) + ")";
    t += r.until.empty() ? " to now" : " to " + r.until + " (its next calibration)";
    t += r.error ? "; error " + shown(r.error->text) + " added to each reading and to its U\n"
                 : "; no error given: the runs alone\n";
    if (r.runs.empty()) return t + "no run used it in that time\n";
    t += lpad("RUN", 6) + "  " + pad("STARTED", 20) + "  " + pad("SERIAL", 14) + "  " + pad("CUSTOMER", 18) + "  " +
         pad("CERTIFICATE", 22) + (r.error ? "  " + lpad("CHANGED", 7) + "  STATEMENT" : std::string()) + "\n";
    for (const records::AffectedRun& x : r.runs) {
        t += lpad(std::to_string(x.run.id), 6) + "  " + pad(x.run.started_utc, 20) + "  " + pad(shown(x.run.serial), 14) +
             "  " + pad(shown(x.customer), 18) + "  " + pad(x.certificate.empty() ? "-" : shown(x.certificate), 22);
        if (r.error) {
            t += "  " + lpad(std::to_string(x.changed) + "/" + std::to_string(x.judged), 7) + "  " +
                 conformity_words(x.conformity_before);
            if (x.conformity_after != x.conformity_before) t += " -> " + conformity_words(x.conformity_after);
        }
        t += "\n";
    }
    t += std::to_string(r.runs.size()) + " run(s)";
    if (!r.error) return t + "\n";
    size_t with = 0;
    for (const auto& x : r.runs) with += x.changed > 0;
    t += "; " + std::to_string(r.changed.size()) + " point(s) change in " + std::to_string(with) + " run(s)\n";
    if (r.changed.empty()) return t;
    t += "\npoints whose zone changes:\n";
    for (const records::AffectedPoint& p : r.changed)
        t += "  run " + std::to_string(p.run_id) + "  " + shown(p.phase) + " #" + std::to_string(p.index) + "  " +
             shown(p.function) + " " + shown(p.range) + " " + number(p.value) + " " + shown(p.unit) +
             (p.frequency ? " " + std::to_string(*p.frequency) + " Hz" : "") + "  limits " + number(p.lower) + ".." +
             number(p.upper) + "  reading " + number(p.reading) + " -> " + number(p.reading_after) + "  U " +
             number(p.expanded) + " -> " + number(p.expanded_after) + "  " + std::string(unc::zone_name(p.before)) +
             " -> " + std::string(unc::zone_name(p.after)) + "\n";
    std::string names;
    for (const std::string& c : r.customers) names += (names.empty() ? "" : ", ") + (c.empty() ? "(no customer)" : shown(c));
    return t + "\ncustomers to tell: " + names + "\n";
}

int affected(records::Database& db, const Args& a) {
    records::AffectedQuery query;
    query.standard = a.words[1];
    query.since = date_of(a.since);
    query.actor = who(a);
    if (!a.error.empty()) {
        const records::StandardErrorParse e = records::parse_standard_error(a.error);
        if (!e.error) return usage("--error: " + e.problem);
        query.error = e.error;
    }
    if (!a.format.empty() && a.format != "csv" && a.format != "json") return usage("affected takes --format csv or json");
    records::AffectedReport report;
    std::string error;
    if (!db.affected(query, &report, &error)) {
        if (db.last_failure() == records::Failure::none) {
            say(stderr, "qxtorv2-records: " + shown(error));
            return kNo;
        }
        return failed(db, error);
    }
    fill_certificates(db, &report);
    std::string out;
    if (a.format == "csv") out = records::affected_csv(report);
    else if (a.json || a.format == "json") out = QJsonDocument(affected_json(report)).toJson(QJsonDocument::Indented).toStdString();
    else out = affected_text(report);
    if (a.output.empty()) {
        std::fwrite(out.data(), 1, out.size(), stdout);
    } else {
        if (!a.force && QFileInfo::exists(QString::fromLocal8Bit(a.output.c_str()))) {
            say(stderr, "qxtorv2-records: " + shown(a.output) + " exists: give --force to replace it");
            return kNo;
        }
        if (rt_ecrire_fichier(a.output, out, RT_ECRITURE_BINAIRE) != 0) {
            say(stderr, "qxtorv2-records: " + shown(a.output) + ": cannot be written");
            return kNo;
        }
    }
    return report.runs.empty() ? kNo : kOk;
}

int export_runs(records::Database& db, const Args& a) {
    const records::ListFilter f{a.serial, date_of(a.since)};
    std::string error;
    const bool csv = a.format == "csv";
    auto produce = [&](const records::Database::Sink& sink) {
        return csv ? db.export_csv(f, sink, &error) : db.export_json(f, sink, &error);
    };
    if (a.output.empty()) {
        bool written = true;
        const bool ok = produce([&](std::string_view piece) {
            return written = std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
        });
        if (!ok && written) return failed(db, error);
        if (std::fflush(stdout) != 0 || !ok) {
            say(stderr, "qxtorv2-records: the export could not be written to standard output");
            return kNo;
        }
        return kOk;
    }
    // Whole or not at all, piece by piece into a temporary file renamed at the end.
    bool database_failed = false;
    const int w = rt_ecrire_fichier_flux(
        a.output,
        [&](const rt_ecrire_morceau& write) {
            bool written = true;
            const bool ok = produce([&](std::string_view piece) { return written = write(piece); });
            database_failed = !ok && written;
            return ok;
        },
        a.force);
    if (w == RT_FICHIER_EXISTE) {
        say(stderr, "qxtorv2-records: " + shown(a.output) + " exists: give --force to replace it");
        return kNo;
    }
    if (database_failed) return failed(db, error);
    if (w != 0) {
        say(stderr, "qxtorv2-records: " + shown(a.output) + ": cannot be written" +
                        (error.empty() ? "" : " (" + shown(error) + ")"));
        return kNo;
    }
    return kOk;
}

int standards(records::Database& db, const Args& a) {
    const std::string& sub = a.words[1];
    std::string error;
    if (sub == "add") {
        if (a.words.size() != 7) return usage("standards add takes MODEL SERIAL CERTIFICATE CALIBRATED DUE");
        const auto id = db.add_standard({0, a.words[2], a.words[3], a.words[4], a.words[5], a.words[6], ""}, who(a),
                                        &error);
        if (!id) {
            say(stderr, "qxtorv2-records: " + shown(error));
            return db.last_failure() == records::Failure::failed ? kNo : status_of(db.last_failure());
        }
        say(stdout, "standard " + std::to_string(*id) + " added");
        return kOk;
    }
    if (sub == "retire") {
        if (a.words.size() != 3 || a.words[2].empty() || a.words[2].size() > 15 ||
            a.words[2].find_first_not_of("0123456789") != std::string::npos)
            return usage("standards retire takes the number of a standard");
        if (!db.retire_standard(std::stoll(a.words[2]), who(a), &error)) {
            say(stderr, "qxtorv2-records: " + shown(error));
            return db.last_failure() == records::Failure::none ? kNo : status_of(db.last_failure());
        }
        say(stdout, "standard " + a.words[2] + " retired");
        return kOk;
    }
    if (sub != "list" || a.words.size() != 2) return usage("standards takes add, list or retire");
    std::vector<records::Standard> all;
    if (!db.standards(a.all, &all, &error)) return failed(db, error);
    const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    if (a.json) {
        QJsonArray arr;
        for (const auto& s : all)
            arr.append(QJsonObject{{"id", static_cast<double>(s.id)},
                                   {"model", qs(s.model)},
                                   {"serial", qs(s.serial)},
                                   {"certificate", qs(s.certificate)},
                                   {"calibrated", qs(s.calibrated)},
                                   {"due", qs(s.due)},
                                   {"expired", s.due < today},
                                   {"retired", s.retired.empty() ? QJsonValue() : QJsonValue(qs(s.retired))}});
        print_json(QJsonDocument(arr));
        return all.empty() ? kNo : kOk;
    }
    if (all.empty()) {
        say(stdout, "no reference standard in the register");
        return kNo;
    }
    say(stdout, lpad("ID", 4) + "  " + pad("MODEL", 16) + "  " + pad("SERIAL", 14) + "  " + pad("CERTIFICATE", 14) +
                    "  " + pad("CALIBRATED", 10) + "  " + pad("DUE", 10));
    for (const auto& s : all)
        say(stdout, lpad(std::to_string(s.id), 4) + "  " + pad(shown(s.model), 16) + "  " + pad(shown(s.serial), 14) +
                        "  " + pad(shown(s.certificate), 14) + "  " + pad(shown(s.calibrated), 10) + "  " +
                        pad(shown(s.due), 10) + "  " +
                        (!s.retired.empty() ? "retired " + shown(s.retired) : s.due < today ? "EXPIRED" : ""));
    return kOk;
}

int audit(records::Database& db, const Args& a) {
    std::vector<records::AuditEntry> log;
    std::string error;
    if (!db.audit_log(a.last, &log, &error)) return failed(db, error);
    if (log.empty()) {
        say(stdout, "the audit log is empty");
        return kNo;
    }
    for (const auto& e : log)
        say(stdout, shown(e.at) + "  " + pad(shown(e.actor), 12) + "  " + pad(shown(e.action), 18) + "  " +
                        shown(e.subject) + "  " + shown(e.detail));
    return kOk;
}

// What the certificate and the DCC of a run are made from: its record, the
// laboratory's settings, the language and the day of issue. kOk, else the
// exit status (the reason already said).
struct RunDocument {
    std::optional<records::RunSummary> run;
    std::string record;
    std::map<std::string, std::string> laboratory;
    cert::Language language = cert::Language::english;
    cert::Date day;
};

int run_document(records::Database& db, const Args& a, const char* file, RunDocument* d) {
    if (a.output.empty()) return usage(a.words[0] + " needs -o " + file);
    std::optional<std::string> rec;
    if (const int s = find_run(db, a.words[1], &d->run, &rec); s != kOk) return s;
    if (!rec) {
        say(stderr, "no record of run " + shown(a.words[1]));
        return kNo;
    }
    if (!a.force && QFileInfo::exists(QString::fromLocal8Bit(a.output.c_str()))) {
        say(stderr, "qxtorv2-records: " + shown(a.output) + " exists: give --force to replace it");
        return kNo;
    }
    std::vector<std::string> problems;
    const auto sections = cert::laboratory_sections(rt_fichier_programme("laboratory.ini"), false, &problems);
    for (const std::string& e : problems) say(stderr, "qxtorv2-records: " + shown(e));
    if (!sections) return kNo;
    d->record = *rec;
    d->laboratory = *sections;
    d->language = a.language.empty() ? cert::record_language(*rec)
                  : a.language == "fr" ? cert::Language::french
                                       : cert::Language::english;
    const QDate jour = QDate::currentDate();
    d->day = {jour.year(), jour.month(), jour.day()};
    return kOk;
}

int certificate(records::Database& db, const Args& a) {
    RunDocument d;
    if (const int s = run_document(db, a, "FILE.pdf", &d); s != kOk) return s;
    const cert::Issued c = cert::issue_record_certificate(d.record, d.laboratory, d.language, d.day, a.output);
    if (!c.written) {
        say(stderr, "qxtorv2-records: " + shown(c.error));
        return kNo;
    }
    say(stdout, shown(a.output) + ": certificate " + shown(c.number) + " of run " + std::to_string(d.run->id) + ", " +
                    std::to_string(c.pages) + (c.pages == 1 ? " page" : " pages") +
                    (c.signature == cert::SignOutcome::signed_ok ? ", signed" : ""));
    if (c.signature == cert::SignOutcome::failed)
        say(stderr, "qxtorv2-records: written without a signature: " + shown(c.signature_error));
    return kOk;
}

// The Digital Calibration Certificate of a run, its PDF inside made now from
// the same record.
int dcc_of_run(records::Database& db, const Args& a) {
    RunDocument d;
    if (const int s = run_document(db, a, "FILE.xml", &d); s != kOk) return s;
    const dcc::Issued x = dcc::issue_record_dcc(d.record, d.laboratory, d.language, d.day, a.output, a.force);
    if (!x.written) {
        say(stderr, "qxtorv2-records: " + shown(x.error));
        for (const std::string& m : x.missing) say(stderr, "  missing: " + shown(m));
        return kNo;
    }
    say(stdout, shown(a.output) + ": DCC " + shown(x.identifier) + " of run " + std::to_string(d.run->id) +
                    (x.draft ? ", a draft" : ""));
    return kOk;
}

int verify(records::Database& db, const Args&) {
    records::Verification v;
    std::string error;
    if (!db.verify(&v, &error)) return failed(db, error);
    if (!v.intact) {
        say(stdout, "the chain is broken at " + shown(v.broken));
        return kNo;
    }
    say(stdout, "the chain holds: " + std::to_string(v.runs) + " run(s), " + std::to_string(v.audit_entries) +
                    " audit entr" + (v.audit_entries == 1 ? "y" : "ies"));
    say(stdout, "last run's hash         " + (v.run_head.empty() ? std::string("-") : v.run_head));
    say(stdout, "last audit entry's hash " + (v.audit_head.empty() ? std::string("-") : v.audit_head));
    return kOk;
}

int check(records::Database& db, const Args&) {
    records::Check c;
    std::string error;
    if (!db.check(&c, &error)) return failed(db, error);
    if (c.sound) {
        say(stdout, "the records database " + shown(records::describe(db.location())) + " holds together");
        return kOk;
    }
    say(stdout, "the records database " + shown(records::describe(db.location())) + " is damaged:");
    for (const std::string& p : c.problems) say(stdout, "  " + shown(p));
    say(stdout, "keep the file aside and restore the last backup");
    return kDamaged;
}

const std::vector<Command>& commands() {
    static const std::vector<Command> c = {
        {"import", 1, -1, {}, Needs::write, import, "import FILE...|DIR"},
        {"list", 0, 0, {"serial", "since", "json"}, Needs::read, list, "list"},
        {"show", 1, 1, {"json"}, Needs::read, show, "show RUN"},
        {"history", 1, 1, {"json"}, Needs::read, history, "history SERIAL"},
        {"due", 0, 0, {"days", "recommended", "json"}, Needs::read, due, "due"},
        {"affected", 1, 1, {"since", "error", "json", "format", "output", "force", "by"}, Needs::audit, affected,
         "affected STANDARD [--since YYYY-MM-DD] [--error ERROR]"},
        {"interval", 0, 1, {"json"}, Needs::read, interval, "interval [MODEL]"},
        {"export", 0, 0, {"format", "serial", "since", "output", "force"}, Needs::read, export_runs, "export"},
        {"standards", 1, 6, {"by", "all", "json"}, Needs::write, standards, "standards add|list|retire"},
        {"audit", 0, 0, {"last"}, Needs::read, audit, "audit"},
        {"certificate", 1, 1, {"output", "force", "language"}, Needs::read, certificate, "certificate RUN -o FILE.pdf"},
        {"dcc", 1, 1, {"output", "force", "language"}, Needs::read, dcc_of_run, "dcc RUN -o FILE.xml"},
        {"verify", 0, 0, {}, Needs::read, verify, "verify"},
        {"check", 0, 0, {}, Needs::read, check, "check"},
        {"migrate", 0, 0, {}, Needs::owner, nullptr, "migrate"},
        {"setup", 0, 0, {"bench", "reader"}, Needs::owner, nullptr, "setup --bench ROLE [--reader ROLE]"},
        {"pending", 0, 0, {"json"}, Needs::none, nullptr, "pending"},
    };
    return c;
}

int owner_command(const std::string& name, const records::Location& l, const Args& a) {
    std::string error;
    const auto print = [](const std::string& sql) { say(stdout, sql); };
    bool ok;
    if (name == "migrate") {
        ok = records::Database::migrate(l, &error, print);
    } else {
        if (a.bench.empty()) return usage("setup needs --bench ROLE");
        ok = records::Database::setup(l, {a.bench, a.reader}, &error, print);
    }
    if (!ok) {
        say(stderr, "qxtorv2-records: " + shown(error));
        return kUnreachable;
    }
    return kOk;
}

// The program's waiting list as it stands; 1 when a line or a record of it
// cannot be read (it stays in the list).
int pending(const Args& a) {
    const records::PendingList list(registre_fichier_attente(), nullptr);
    std::vector<records::PendingLine> lines;
    std::string error;
    if (!list.read(&lines, &error)) {
        say(stderr, "qxtorv2-records: " + shown(error));
        return kNo;
    }
    auto database = [](const std::string& uri) {
        if (uri.empty()) return std::string("the database in force");
        const records::LocationParse l = records::parse_location(uri);
        return l.location ? records::describe(*l.location) : "(a location that cannot be read)";
    };
    int faults = 0;
    QJsonArray arr;
    for (size_t i = 0; i < lines.size(); ++i) {
        const records::PendingLine& l = lines[i];
        if (!l.entry) {
            ++faults;
            if (a.json) arr.append(QJsonObject{{"line", static_cast<int>(i + 1)}, {"text", QString::fromStdString(l.text)},
                                               {"problem", QString::fromStdString(l.problem)}});
            else say(stdout, "line " + std::to_string(i + 1) + " cannot be read (" + shown(l.problem) + "), kept as it is:\n  " + shown(l.text));
            continue;
        }
        const records::PendingEntry& e = *l.entry;
        const bool readable = QFileInfo(QString::fromLocal8Bit(e.record.c_str())).isReadable();
        faults += readable ? 0 : 1;
        if (a.json) {
            arr.append(QJsonObject{{"record", QString::fromLocal8Bit(e.record.c_str())},
                                   {"database", QString::fromStdString(database(e.database))},
                                   {"run_id", QString::fromStdString(e.run_id)},
                                   {"added", QString::fromStdString(e.added.empty() ? e.added : utc(e.added))},
                                   {"attempts", e.attempts},
                                   {"last_attempt", QString::fromStdString(e.last_attempt.empty() ? e.last_attempt : utc(e.last_attempt))},
                                   {"reason", QString::fromStdString(e.reason)},
                                   {"record_readable", readable}});
            continue;
        }
        std::string t = shown(e.record) + "\n  for " + shown(database(e.database)) +
                        (e.run_id.empty() ? "" : ", run " + shown(e.run_id)) + "\n  waiting since " +
                        (e.added.empty() ? std::string("(unknown)") : utc(e.added));
        if (e.attempts > 0)
            t += ", " + std::to_string(e.attempts) + " attempt(s), the last at " + utc(e.last_attempt) + ": " + shown(e.reason);
        if (!readable) t += "\n  THE RECORD CANNOT BE READ";
        say(stdout, t);
    }
    if (a.json) print_json(QJsonDocument(arr));
    else say(stdout, std::to_string(lines.size()) + " record(s) waiting in " + shown(registre_fichier_attente()));
    return faults ? kNo : kOk;
}

}  // namespace

int main(int argc, char** argv) {
    // A certificate is laid out with fonts: that one command needs Qt's GUI.
    bool gui = false;
    for (int i = 1; i < argc; ++i) gui = gui || std::strcmp(argv[i], "certificate") == 0 || std::strcmp(argv[i], "dcc") == 0;
    rt_filtrer_messages_qt();
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        gui ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName("qxtorv2-records");
    QCoreApplication::setApplicationVersion(rt_cli_version());
    std::setlocale(LC_NUMERIC, "C");

    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QList<QCommandLineOption> options = {
        {"records", "The records database: sqlite:PATH or postgresql://USER@HOST:PORT/DB[?...].", "location"},
        {"serial", "Only the runs of this meter (list, export).", "serial"},
        {"since", "Only the runs started on or after this day (list, export, affected).", "YYYY-MM-DD"},
        {"error", "The error a standard's calibration found: 300ppm, -0.03%, 30uV (affected).", "error"},
        {"recommended", "The interval the history gives each model beside the one in force (due)."},
        {"format", "The format: csv or json (export, affected).", "format"},
        {{"o", "output"}, "The file written (export, certificate, affected).", "file"},
        {"force", "Replace the file named by -o when it exists."},
        {"by", "Who adds or retires a standard, or asks affected (default: the login name).", "name"},
        {"language", "The certificate's language: fr or en (default: the record's).", "language"},
        {"days", "Meters due within this many days (due; default 30).", "N"},
        {"last", "The last N entries of the audit log (default 50).", "N"},
        {"json", "Output as JSON (list, show, history, due, standards list, affected, interval)."},
        {"all", "Retired standards too (standards list)."},
        {"bench", "The bench role that setup makes and grants.", "role"},
        {"reader", "The reader role that setup makes and grants.", "role"},
    };
    parser.addOptions(options);
    parser.addPositionalArgument("command", "One of the commands above, with its arguments.", "command [arguments]");
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (const auto done = rt_cli_parse(parser, args)) return *done;

    Args a;
    for (const QString& w : parser.positionalArguments()) a.words.push_back(w.toLocal8Bit().toStdString());
    if (a.words.empty()) return usage("a command is needed");
    const Command* c = nullptr;
    for (const Command& k : commands())
        if (a.words[0] == k.name) c = &k;
    if (!c) return usage("unknown command '" + shown(a.words[0]) + "'");
    const int n = static_cast<int>(a.words.size()) - 1;
    if (n < c->min_words || (c->max_words >= 0 && n > c->max_words))
        return usage(std::string(c->name) + " is written: " + c->synopsis);
    // An option that means nothing to the command is a mistake, said as such.
    for (const QString& o : parser.optionNames()) {
        const QString name = o == "o" ? QStringLiteral("output") : o;
        if (name == "records") continue;
        if (std::none_of(c->options.begin(), c->options.end(), [&](const char* k) { return name == k; }))
            return usage("--" + name.toStdString() + " does not apply to " + c->name);
    }
    const auto value = [&](const char* k) { return parser.value(k).toStdString(); };
    a.serial = value("serial");
    a.since = value("since");
    a.format = value("format");
    a.output = parser.value("output").toLocal8Bit().toStdString();
    a.by = value("by");
    a.language = value("language");
    a.bench = value("bench");
    a.reader = value("reader");
    a.error = value("error");
    a.recommended = parser.isSet("recommended");
    a.json = parser.isSet("json");
    a.all = parser.isSet("all");
    a.force = parser.isSet("force");
    if (parser.isSet("days")) {
        const auto d = rt_cli_integer(parser, "days", 0, 36500);
        if (!d) return kUsage;
        a.days = static_cast<int>(*d);
    }
    if (parser.isSet("last")) {
        const auto l = rt_cli_integer(parser, "last", 1, 1000000);
        if (!l) return kUsage;
        a.last = static_cast<int>(*l);
    }
    if (!a.since.empty() && !date_of(a.since)->isValid())
        return usage("--since takes a date YYYY-MM-DD, not '" + shown(a.since) + "'");
    if (!a.language.empty() && a.language != "fr" && a.language != "en")
        return usage("--language takes fr or en, not '" + shown(a.language) + "'");
    if (c->name == std::string("export") && a.format != "csv" && a.format != "json")
        return usage("export needs --format csv or --format json");
    if (c->name == std::string("standards") && a.words[1] == "list" && a.by.size())
        return usage("--by does not apply to standards list");

    if (c->needs == Needs::none) return pending(a);

    std::string uri = parser.value("records").toStdString();
    if (uri.empty()) uri = registre_emplacement();
    const records::LocationParse l = records::parse_location(uri);
    if (!l.location) return usage("--records: " + l.error);
    if (c->needs == Needs::owner) return owner_command(c->name, *l.location, a);

    std::string error;
    records::Failure why = records::Failure::none;
    const bool reads = c->needs == Needs::read || (c->name == std::string("standards") && a.words[1] == "list");
    // A command that adds its audit entry to a file makes none that is not there.
    if (c->needs == Needs::audit && l.location->kind == records::Location::Kind::sqlite &&
        !QFileInfo::exists(QString::fromStdString(l.location->path))) {
        say(stderr, "qxtorv2-records: the records database " + shown(records::describe(*l.location)) +
                        " does not exist (nothing was created)");
        return kUnreachable;
    }
    auto db = records::Database::open(*l.location, &error, reads ? records::Access::read : records::Access::write, &why);
    if (!db) {
        say(stderr, "qxtorv2-records: " + shown(error));
        return status_of(why);
    }
    db->set_bench(registre_poste());
    return c->run(*db, a);
}
