// qxtorv2-records: the calibration records database from a terminal.
#include "calib/registre.h"
#include "certificate/record.h"
#include "records/pending.h"
#include "records/records.h"
#include "runtime/rt_fichier.h"
#include "runtime/rt_util.h"

#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <clocale>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Exit codes.
constexpr int kOk = 0;           // done
constexpr int kRefused = 1;      // some input refused, or nothing found
constexpr int kUsage = 2;        // wrong command line
constexpr int kUnreachable = 3;  // the database cannot be opened, or is refused

const char* const kUsageText =
    "usage: qxtorv2-records [--records URI] COMMAND\n"
    "\n"
    "  import FILE...|DIR          import run records (a folder: every *.json in it and below)\n"
    "  list [--serial S] [--since YYYY-MM-DD] [--json]\n"
    "                              the runs, oldest first\n"
    "  show RUN [--json]           one run (its number or its run_id); --json: its record whole\n"
    "  history SERIAL [--json]     each point's as-found error, in % of its tolerance, run after run\n"
    "  due [--days N] [--json]     meters due for calibration within N days (30), overdue ones too\n"
    "  export --format csv|json [--serial S] [--since YYYY-MM-DD] [-o FILE]\n"
    "                              csv: one line per point result; json: the records whole\n"
    "  standards add MODEL SERIAL CERTIFICATE CALIBRATED DUE [--by NAME]\n"
    "  standards list [--all] [--json]\n"
    "  standards retire ID [--by NAME]\n"
    "  audit [--last N]            the audit log, newest last\n"
    "  certificate RUN -o FILE.pdf [--language fr|en]\n"
    "                              the calibration certificate of a run, from its record\n"
    "                              (the laboratory's laboratory.ini beside the program)\n"
    "  pending [--json]            the records waiting for their database, each with the\n"
    "                              database it is for (opens no database)\n"
    "\n"
    "URI: sqlite:PATH or postgresql://USER@HOST:PORT/DB (the password from ~/.pgpass,\n"
    "PGPASSFILE or PGPASSWORD). Without --records: the program's own database (records.ini\n"
    "beside qx_torv2.ini, else records.sqlite in the program's folder).\n"
    "\n"
    "exit codes: 0 done, 1 some input refused or nothing found, 2 wrong usage,\n"
    "3 the database cannot be opened or is of a newer schema\n";

int usage(const char* why = nullptr) {
    if (why) std::fprintf(stderr, "qxtorv2-records: %s\n\n", why);
    std::fputs(kUsageText, stderr);
    return kUsage;
}

struct Args {
    std::vector<std::string> words;
    std::string serial, since, format, output, by, language;
    int days = 30, last = 50;
    bool json = false, all = false;
};

bool take_value(int& i, int argc, char** argv, std::string* out) {
    if (i + 1 >= argc) return false;
    *out = argv[++i];
    return true;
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

QJsonObject run_json(const records::RunSummary& r) {
    return QJsonObject{{"id", static_cast<double>(r.id)},      {"run_id", QString::fromStdString(r.uid)},
                       {"serial", QString::fromStdString(r.serial)}, {"model", QString::fromStdString(r.model)},
                       {"procedure", QString::fromStdString(r.procedure)},
                       {"started", QString::fromStdString(r.started)}, {"ended", QString::fromStdString(r.ended)},
                       {"outcome", QString::fromStdString(r.outcome)}, {"verdict", QString::fromStdString(r.verdict)},
                       {"operator", QString::fromStdString(r.operator_name)},
                       {"bench", QString::fromStdString(r.bench)},
                       {"next_due", r.next_due.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(r.next_due))}};
}

void print_json(const QJsonDocument& d) { std::fputs(d.toJson(QJsonDocument::Indented).constData(), stdout); }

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
            std::fprintf(stderr, "%s: no such file or folder\n", n.c_str());
            *missing = true;
        }
    }
    return out;
}

int import(records::Database& db, const Args& a) {
    if (a.words.size() < 2) return usage("import needs files or a folder");
    bool missing = false;
    const auto files = record_files({a.words.begin() + 1, a.words.end()}, &missing);
    int imported = 0, already = 0, refused = 0, failed = 0;
    for (const std::string& f : files) {
        QFile in(QString::fromLocal8Bit(f.c_str()));
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot be read\n", f.c_str());
            ++refused;
            continue;
        }
        const QByteArray bytes = in.readAll();
        const auto r = db.import_record(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), f);
        switch (r.status) {
        case records::ImportResult::Status::imported: ++imported; break;
        case records::ImportResult::Status::already_there: ++already; break;
        case records::ImportResult::Status::refused: ++refused; break;
        case records::ImportResult::Status::failed: ++failed; break;
        }
        if (r.status != records::ImportResult::Status::imported) std::fprintf(stderr, "%s\n", r.message.c_str());
    }
    std::printf("%d imported, %d already there, %d refused, %d failed\n", imported, already, refused, failed);
    if (failed) return kUnreachable;
    return refused || missing ? kRefused : kOk;
}

std::optional<QDate> date_of(const std::string& s, bool* bad) {
    if (s.empty()) return std::nullopt;
    const QDate d = QDate::fromString(QString::fromStdString(s), "yyyy-MM-dd");
    if (!d.isValid()) *bad = true;
    return d;
}

int list(records::Database& db, const Args& a) {
    bool bad = false;
    const records::ListFilter f{a.serial, date_of(a.since, &bad)};
    if (bad) return usage("--since takes a date YYYY-MM-DD");
    const auto runs = db.list(f);
    if (a.json) {
        QJsonArray arr;
        for (const auto& r : runs) arr.append(run_json(r));
        print_json(QJsonDocument(arr));
        return kOk;
    }
    if (runs.empty()) {
        std::printf("no run\n");
        return kOk;
    }
    std::printf("%6s  %-25s  %-16s  %-27s  %s\n", "RUN", "STARTED", "SERIAL", "PROCEDURE", "VERDICT");
    for (const auto& r : runs)
        std::printf("%6lld  %-25s  %-16s  %-27s  %s\n", r.id, r.started.c_str(), r.serial.c_str(), r.procedure.c_str(),
                    r.verdict.c_str());
    std::printf("%zu run(s)\n", runs.size());
    return kOk;
}

int show(records::Database& db, const Args& a) {
    if (a.words.size() != 2) return usage("show needs one run (its number or its run_id)");
    const auto r = db.run(a.words[1]);
    if (!r) {
        std::fprintf(stderr, "no run %s\n", a.words[1].c_str());
        return kRefused;
    }
    const auto rec = db.record(r->id);
    if (a.json) {
        std::printf("%s\n", rec ? rec->c_str() : "null");
        return kOk;
    }
    std::printf("run %lld (%s)\n  meter      %s %s\n  procedure  %s\n  started    %s\n  ended      %s\n"
                "  outcome    %s\n  verdict    %s\n  operator   %s\n  bench      %s\n  next due   %s\n",
                r->id, r->uid.c_str(), r->model.c_str(), r->serial.c_str(), r->procedure.c_str(), r->started.c_str(),
                r->ended.c_str(), r->outcome.c_str(), r->verdict.c_str(), r->operator_name.c_str(), r->bench.c_str(),
                r->next_due.empty() ? "-" : r->next_due.c_str());
    if (!rec) return kOk;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(*rec)).object();
    for (const QJsonValue& ph : o["verifications"].toArray()) {
        std::printf("\n  %s\n", ph.toObject()["phase"].toString().toUtf8().constData());
        for (const QJsonValue& v : ph.toObject()["points"].toArray()) {
            const QJsonObject p = v.toObject();
            const QString reading = p["reading"].isNull() ? (p["overload"].toBool() ? "OL" : "-")
                                                          : QString::number(p["reading"].toDouble(), 'g', 8);
            std::printf("    %-16s %-14s %10s %-5s -> %10s  %s\n", p["function"].toString().toUtf8().constData(),
                        p["range"].toString().toUtf8().constData(),
                        p["value"].isNull() ? "" : QString::number(p["value"].toDouble(), 'g', 8).toUtf8().constData(),
                        p["unit"].toString().toUtf8().constData(), reading.toUtf8().constData(),
                        p["verdict"].toString().toUtf8().constData());
        }
    }
    if (o["adjustment"].isObject()) {
        std::printf("\n  adjustment\n");
        for (const QJsonValue& v : o["adjustment"].toObject()["rows"].toArray()) {
            const QJsonObject l = v.toObject();
            if (l["time"].isNull()) continue;
            std::printf("    row %2d %-14s %s\n", l["row"].toInt(), l["label"].toString().trimmed().toUtf8().constData(),
                        l["result"].toString().toUtf8().constData());
        }
    }
    return kOk;
}

int history(records::Database& db, const Args& a) {
    if (a.words.size() != 2) return usage("history needs a serial number");
    if (const std::string why = records::serial_problem(a.words[1]); !why.empty()) {
        std::fprintf(stderr, "\"%s\": %s\n", a.words[1].c_str(), why.c_str());
        return kRefused;
    }
    const auto h = db.history(a.words[1]);
    if (a.json) {
        QJsonArray arr;
        for (const auto& p : h) {
            QJsonArray runs;
            for (const auto& e : p.runs)
                runs.append(QJsonObject{{"run", static_cast<double>(e.run_id)},
                                        {"started", QString::fromStdString(e.started)},
                                        {"reading", e.reading ? QJsonValue(*e.reading) : QJsonValue()},
                                        {"error_percent_of_tolerance", e.error_percent_of_tolerance
                                                                           ? QJsonValue(*e.error_percent_of_tolerance)
                                                                           : QJsonValue()},
                                        {"verdict", QString::fromStdString(e.verdict)}});
            arr.append(QJsonObject{{"function", QString::fromStdString(p.function)},
                                   {"range", QString::fromStdString(p.range)},
                                   {"unit", QString::fromStdString(p.unit)},
                                   {"value", p.value},
                                   {"frequency", p.frequency ? QJsonValue(*p.frequency) : QJsonValue()},
                                   {"runs", runs}});
        }
        print_json(QJsonDocument(arr));
        return kOk;
    }
    if (h.empty()) {
        std::printf("no as-found result for %s\n", a.words[1].c_str());
        return kRefused;
    }
    for (const auto& p : h) {
        std::printf("%s %s  %s %s%s\n", p.function.c_str(), p.range.c_str(), number(p.value).c_str(), p.unit.c_str(),
                    p.frequency ? ("  " + std::to_string(*p.frequency) + " Hz").c_str() : "");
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
            std::printf("  %-25s  %8s %%  [%s]  %s\n", e.started.c_str(),
                        e.error_percent_of_tolerance ? fixed(*e.error_percent_of_tolerance, 1).c_str() : "-",
                        bar.c_str(), e.verdict.c_str());
        }
    }
    return kOk;
}

int due(records::Database& db, const Args& a) {
    const auto d = db.due(a.days, QDate::currentDate());
    if (a.json) {
        QJsonArray arr;
        for (const auto& x : d)
            arr.append(QJsonObject{{"serial", QString::fromStdString(x.serial)},
                                   {"model", QString::fromStdString(x.model)},
                                   {"due", QString::fromStdString(x.due)},
                                   {"days_left", x.days_left},
                                   {"last_run", static_cast<double>(x.last_run_id)},
                                   {"last_started", QString::fromStdString(x.last_started)}});
        print_json(QJsonDocument(arr));
        return kOk;
    }
    if (d.empty()) {
        std::printf("no meter due within %d days\n", a.days);
        return kOk;
    }
    std::printf("%-16s  %-10s  %9s  %s\n", "SERIAL", "DUE", "DAYS", "LAST RUN");
    for (const auto& x : d)
        std::printf("%-16s  %-10s  %9s  %lld (%s)\n", x.serial.c_str(), x.due.c_str(),
                    x.days_left < 0 ? (std::to_string(-x.days_left) + " late").c_str()
                                    : std::to_string(x.days_left).c_str(),
                    x.last_run_id, x.last_started.c_str());
    return kOk;
}

int export_runs(records::Database& db, const Args& a) {
    if (a.format != "csv" && a.format != "json") return usage("export needs --format csv or --format json");
    bool bad = false;
    const records::ListFilter f{a.serial, date_of(a.since, &bad)};
    if (bad) return usage("--since takes a date YYYY-MM-DD");
    std::string out, error;
    if (!(a.format == "csv" ? db.export_csv(f, &out, &error) : db.export_json(f, &out, &error))) {
        std::fprintf(stderr, "export failed: %s\n", error.c_str());
        return kUnreachable;
    }
    if (a.output.empty()) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        return kOk;
    }
    // Whole or not at all, as every file of the program.
    if (rt_ecrire_fichier(a.output, out, RT_ECRITURE_BINAIRE) != 0) {
        std::fprintf(stderr, "%s: cannot be written\n", a.output.c_str());
        return kRefused;
    }
    return kOk;
}

std::string who(const Args& a) {
    if (!a.by.empty()) return a.by;
    const char* u = std::getenv("USER");
    return u && *u ? u : "unknown";
}

int standards(records::Database& db, const Args& a) {
    const std::string sub = a.words.size() > 1 ? a.words[1] : "";
    std::string error;
    if (sub == "add") {
        if (a.words.size() != 7) return usage("standards add MODEL SERIAL CERTIFICATE CALIBRATED DUE");
        const auto id = db.add_standard({0, a.words[2], a.words[3], a.words[4], a.words[5], a.words[6], ""}, who(a),
                                        &error);
        if (!id) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return kRefused;
        }
        std::printf("standard %lld added\n", *id);
        return kOk;
    }
    if (sub == "retire") {
        if (a.words.size() != 3 || a.words[2].find_first_not_of("0123456789") != std::string::npos)
            return usage("standards retire ID");
        if (!db.retire_standard(std::stoll(a.words[2]), who(a), &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return kRefused;
        }
        std::printf("standard %s retired\n", a.words[2].c_str());
        return kOk;
    }
    if (sub != "list") return usage("standards add|list|retire");
    const auto all = db.standards(a.all);
    const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    if (a.json) {
        QJsonArray arr;
        for (const auto& s : all)
            arr.append(QJsonObject{{"id", static_cast<double>(s.id)},
                                   {"model", QString::fromStdString(s.model)},
                                   {"serial", QString::fromStdString(s.serial)},
                                   {"certificate", QString::fromStdString(s.certificate)},
                                   {"calibrated", QString::fromStdString(s.calibrated)},
                                   {"due", QString::fromStdString(s.due)},
                                   {"expired", s.due < today},
                                   {"retired", s.retired.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(s.retired))}});
        print_json(QJsonDocument(arr));
        return kOk;
    }
    if (all.empty()) {
        std::printf("no reference standard in the register\n");
        return kOk;
    }
    std::printf("%4s  %-16s  %-14s  %-14s  %-10s  %-10s  %s\n", "ID", "MODEL", "SERIAL", "CERTIFICATE", "CALIBRATED",
                "DUE", "");
    for (const auto& s : all)
        std::printf("%4lld  %-16s  %-14s  %-14s  %-10s  %-10s  %s\n", s.id, s.model.c_str(), s.serial.c_str(),
                    s.certificate.c_str(), s.calibrated.c_str(), s.due.c_str(),
                    !s.retired.empty() ? "retired" : s.due < today ? "EXPIRED" : "");
    return kOk;
}

int audit(records::Database& db, const Args& a) {
    for (const auto& e : db.audit_log(a.last))
        std::printf("%s  %-12s  %-18s  %s  %s\n", e.at.c_str(), e.actor.c_str(), e.action.c_str(), e.subject.c_str(),
                    e.detail.c_str());
    return kOk;
}

int certificate(records::Database& db, const Args& a) {
    if (a.words.size() != 2 || a.output.empty()) return usage("certificate needs one run and -o FILE.pdf");
    const auto r = db.run(a.words[1]);
    const auto rec = r ? db.record(r->id) : std::nullopt;
    if (!rec) {
        std::fprintf(stderr, "no run %s\n", a.words[1].c_str());
        return kRefused;
    }
    std::vector<std::string> problems;
    const auto sections = cert::laboratory_sections(rt_fichier_programme("laboratory.ini"), false, &problems);
    for (const std::string& e : problems) std::fprintf(stderr, "qxtorv2-records: %s\n", e.c_str());
    if (!sections) return kRefused;
    const cert::Language langue = a.language.empty() ? cert::record_language(*rec)
                                  : a.language == "fr" ? cert::Language::french
                                                       : cert::Language::english;
    const QDate jour = QDate::currentDate();
    const cert::Issued c =
        cert::issue_record_certificate(*rec, *sections, langue, {jour.year(), jour.month(), jour.day()}, a.output);
    if (!c.written) {
        std::fprintf(stderr, "qxtorv2-records: %s\n", c.error.c_str());
        return kRefused;
    }
    std::printf("%s: certificate %s of run %lld, %d page%s%s\n", a.output.c_str(), c.number.c_str(), r->id, c.pages,
                c.pages == 1 ? "" : "s", c.signature == cert::SignOutcome::signed_ok ? ", signed" : "");
    if (c.signature == cert::SignOutcome::failed)
        std::fprintf(stderr, "qxtorv2-records: written without a signature: %s\n", c.signature_error.c_str());
    return kOk;
}

// The program's waiting list as it stands; 1 when a line or a record of it
// cannot be read (it stays in the list).
int pending(const Args& a) {
    const records::PendingList list(registre_fichier_attente(), nullptr);
    std::vector<records::PendingLine> lines;
    std::string error;
    if (!list.read(&lines, &error)) {
        std::fprintf(stderr, "qxtorv2-records: %s\n", error.c_str());
        return kRefused;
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
            else std::printf("line %zu cannot be read (%s), kept as it is:\n  %s\n", i + 1, l.problem.c_str(), l.text.c_str());
            continue;
        }
        const records::PendingEntry& e = *l.entry;
        const bool readable = QFileInfo(QString::fromLocal8Bit(e.record.c_str())).isReadable();
        faults += readable ? 0 : 1;
        if (a.json) {
            arr.append(QJsonObject{{"record", QString::fromLocal8Bit(e.record.c_str())},
                                   {"database", QString::fromStdString(database(e.database))},
                                   {"run_id", QString::fromStdString(e.run_id)},
                                   {"added", QString::fromStdString(e.added)},
                                   {"attempts", e.attempts},
                                   {"last_attempt", QString::fromStdString(e.last_attempt)},
                                   {"reason", QString::fromStdString(e.reason)},
                                   {"record_readable", readable}});
            continue;
        }
        std::printf("%s\n  for %s%s%s\n  waiting since %s", e.record.c_str(), database(e.database).c_str(),
                    e.run_id.empty() ? "" : ", run ", e.run_id.c_str(), e.added.empty() ? "(unknown)" : e.added.c_str());
        if (e.attempts > 0)
            std::printf(", %d attempt(s), the last at %s: %s", e.attempts, e.last_attempt.c_str(), e.reason.c_str());
        std::printf("\n%s", readable ? "" : "  THE RECORD CANNOT BE READ\n");
    }
    if (a.json) print_json(QJsonDocument(arr));
    else std::printf("%zu record(s) waiting in %s\n", lines.size(), registre_fichier_attente().c_str());
    return faults ? kRefused : kOk;
}

}  // namespace

int main(int argc, char** argv) {
    // A certificate is laid out with fonts: that one command needs Qt's GUI.
    bool gui = false;
    for (int i = 1; i < argc; ++i) gui = gui || std::strcmp(argv[i], "certificate") == 0;
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        gui ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    Args a;
    std::string uri;
    for (int i = 1; i < argc; ++i) {
        const std::string w = argv[i];
        bool ok = true;
        if (w == "--records") ok = take_value(i, argc, argv, &uri);
        else if (w == "--serial") ok = take_value(i, argc, argv, &a.serial);
        else if (w == "--since") ok = take_value(i, argc, argv, &a.since);
        else if (w == "--format") ok = take_value(i, argc, argv, &a.format);
        else if (w == "-o" || w == "--output") ok = take_value(i, argc, argv, &a.output);
        else if (w == "--by") ok = take_value(i, argc, argv, &a.by);
        else if (w == "--language") ok = take_value(i, argc, argv, &a.language) && (a.language == "fr" || a.language == "en");
        else if (w == "--days" || w == "--last") {
            std::string n;
            ok = take_value(i, argc, argv, &n) && !n.empty() && n.size() < 6 &&
                 n.find_first_not_of("0123456789") == std::string::npos;
            if (ok) (w == "--days" ? a.days : a.last) = std::stoi(n);
        } else if (w == "--json") a.json = true;
        else if (w == "--all") a.all = true;
        else if (w == "--help" || w == "-h") {
            std::fputs(kUsageText, stdout);
            return kOk;
        } else if (w.size() > 1 && w[0] == '-' && w[1] == '-') return usage(("unknown option " + w).c_str());
        else a.words.push_back(w);
        if (!ok) return usage(("missing or bad value after " + w).c_str());
    }
    if (a.words.empty()) return usage();
    const std::string& c = a.words[0];
    if (c != "import" && c != "list" && c != "show" && c != "history" && c != "due" && c != "export" &&
        c != "standards" && c != "audit" && c != "certificate" && c != "pending")
        return usage(("unknown command " + c).c_str());
    if (c == "pending") return pending(a);
    if (uri.empty()) uri = registre_emplacement();
    const records::LocationParse l = records::parse_location(uri);
    if (!l.location) {
        std::fprintf(stderr, "qxtorv2-records: %s\n", l.error.c_str());
        return kUsage;
    }
    std::string error;
    auto db = records::Database::open(*l.location, &error);
    if (!db) {
        std::fprintf(stderr, "qxtorv2-records: %s\n", error.c_str());
        return kUnreachable;
    }
    db->set_bench(registre_poste());
    if (c == "import") return import(*db, a);
    if (c == "list") return list(*db, a);
    if (c == "show") return show(*db, a);
    if (c == "history") return history(*db, a);
    if (c == "due") return due(*db, a);
    if (c == "export") return export_runs(*db, a);
    if (c == "standards") return standards(*db, a);
    if (c == "certificate") return certificate(*db, a);
    return audit(*db, a);
}
