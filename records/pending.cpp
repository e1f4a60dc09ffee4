#include "records/pending.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QString>

#include <algorithm>

namespace records {

namespace {

using json = nlohmann::ordered_json;

QString qt_path(const std::string& p) { return QFile::decodeName(QByteArray(p.data(), static_cast<qsizetype>(p.size()))); }

std::optional<std::string> text_field(const json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

PendingLine parse_line(const std::string& line) {
    PendingLine l;
    l.text = line;
    if (line.front() != '{') {
        // A line of an older list: the path alone, for the database in force.
        PendingEntry e;
        e.record = line;
        l.entry = e;
        return l;
    }
    const json o = json::parse(line, nullptr, false);
    if (o.is_discarded() || !o.is_object()) {
        l.problem = "not a JSON object";
        return l;
    }
    PendingEntry e;
    const auto record = text_field(o, "record");
    if (!record || record->empty()) {
        l.problem = "no record path";
        return l;
    }
    e.record = *record;
    const auto database = text_field(o, "database"), run_id = text_field(o, "run_id"), added = text_field(o, "added"),
               last = text_field(o, "last_attempt"), reason = text_field(o, "reason");
    if (!database || !run_id || !added || !last || !reason) {
        l.problem = "a field that is not a text";
        return l;
    }
    e.database = *database;
    e.run_id = *run_id;
    e.added = *added;
    e.last_attempt = *last;
    e.reason = *reason;
    if (const auto a = o.find("attempts"); a != o.end()) {
        if (!a->is_number_integer() || a->get<long long>() < 0) {
            l.problem = "attempts is not a count";
            return l;
        }
        e.attempts = static_cast<int>(std::min<long long>(a->get<long long>(), 1000000));
    }
    l.entry = e;
    return l;
}

bool same(const PendingLine& l, const std::string& record, const std::string& database) {
    return l.entry && l.entry->record == record && l.entry->database == database;
}

std::string lock_holder(const QLockFile& lock) {
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app)) return "another program";
    return (app.isEmpty() ? QStringLiteral("a program") : app).toStdString() + " (process " + std::to_string(pid) +
           " on " + host.toStdString() + ")";
}

}  // namespace

std::string pending_now_utc() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

std::vector<PendingLine> parse_pending(std::string_view bytes) {
    std::vector<PendingLine> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string line(bytes.substr(at, end - at));
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        lines.push_back(parse_line(line));
    }
    return lines;
}

std::string format_pending_entry(const PendingEntry& e) {
    json o{{"record", e.record},     {"database", e.database},         {"run_id", e.run_id},
           {"added", e.added},       {"attempts", e.attempts},         {"last_attempt", e.last_attempt},
           {"reason", e.reason}};
    return o.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string format_pending(const std::vector<PendingLine>& lines) {
    std::string out;
    for (const PendingLine& l : lines) out += (l.entry && l.problem.empty() ? format_pending_entry(*l.entry) : l.text) + "\n";
    return out;
}

PendingList::PendingList(std::string path, Writer write) : path_(std::move(path)), write_(std::move(write)) {}

bool PendingList::read_unlocked(std::vector<PendingLine>* lines, std::string* error) const {
    QFile f(qt_path(path_));
    if (!f.exists()) {
        lines->clear();
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        *error = "cannot read the waiting list " + path_ + ": " + f.errorString().toStdString();
        return false;
    }
    const QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *error = "cannot read the waiting list " + path_ + ": " + f.errorString().toStdString();
        return false;
    }
    *lines = parse_pending(std::string_view(b.constData(), static_cast<size_t>(b.size())));
    return true;
}

bool PendingList::read(std::vector<PendingLine>* lines, std::string* error) const {
    QLockFile lock(qt_path(path_ + ".lock"));
    if (!lock.tryLock(lock_timeout_)) {
        *error = "the waiting list " + path_ + " is held by " + lock_holder(lock);
        return false;
    }
    return read_unlocked(lines, error);
}

bool PendingList::update(const std::function<void(std::vector<PendingLine>&)>& change, std::string* error) {
    QLockFile lock(qt_path(path_ + ".lock"));
    if (!lock.tryLock(lock_timeout_)) {
        *error = "the waiting list " + path_ + " is held by " + lock_holder(lock);
        return false;
    }
    std::vector<PendingLine> lines;
    if (!read_unlocked(&lines, error)) return false;
    change(lines);
    const std::string bytes = format_pending(lines);
    if (!write_ || !write_(path_, bytes)) {
        *error = "cannot write the waiting list " + path_;
        return false;
    }
    // What must not be lost is read back.
    QFile f(qt_path(path_));
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))) {
        *error = "the waiting list " + path_ + " does not read back as written";
        return false;
    }
    return true;
}

bool PendingList::add(const PendingEntry& entry, std::string* error) {
    return update(
        [&](std::vector<PendingLine>& lines) {
            for (PendingLine& l : lines)
                if (same(l, entry.record, entry.database)) {
                    // Refreshed, not doubled: what was tried already stays counted.
                    PendingEntry e = entry;
                    e.attempts = l.entry->attempts;
                    e.last_attempt = l.entry->last_attempt;
                    e.reason = l.entry->reason;
                    if (e.added.empty()) e.added = l.entry->added;
                    if (e.run_id.empty()) e.run_id = l.entry->run_id;
                    l.entry = e;
                    l.problem.clear();
                    return;
                }
            PendingLine l;
            l.entry = entry;
            if (l.entry->added.empty()) l.entry->added = pending_now_utc();
            lines.push_back(l);
        },
        error);
}

bool PendingList::remove(const std::string& record, const std::string& database, std::string* error) {
    return update(
        [&](std::vector<PendingLine>& lines) {
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [&](const PendingLine& l) { return same(l, record, database); }),
                        lines.end());
        },
        error);
}

bool PendingList::note_failure(const std::string& record, const std::string& database, const std::string& reason,
                               std::string* error) {
    return update(
        [&](std::vector<PendingLine>& lines) {
            for (PendingLine& l : lines)
                if (same(l, record, database)) {
                    ++l.entry->attempts;
                    l.entry->last_attempt = pending_now_utc();
                    l.entry->reason = reason;
                }
        },
        error);
}

}  // namespace records
