#include "records/journal.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace records {

namespace {

using json = nlohmann::ordered_json;

QString qt_path(const std::string& p) { return QFile::decodeName(QByteArray(p.data(), static_cast<qsizetype>(p.size()))); }
std::string std_path(const QString& p) { return QFile::encodeName(p).toStdString(); }

std::string join(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    const char last = directory.back();
    return directory + (last == '/' || last == '\\' ? "" : "/") + name;
}

std::unique_ptr<QLockFile> lock_of(const std::string& directory, const std::string& run_id) {
    auto l = std::make_unique<QLockFile>(qt_path(join(directory, run_id + ".lock")));
    // A run lasts hours: only a holder that is no longer running lets it go.
    l->setStaleLockTime(0);
    return l;
}

}  // namespace

std::string format_journal(const JournalEntry& e) {
    const json h{{"format", "qxtorv2-run-journal"}, {"run_id", e.header.run_id}, {"folder", e.header.folder},
                 {"stem", e.header.stem},           {"database", e.header.database}, {"written", e.header.written}};
    return h.dump(-1, ' ', false, json::error_handler_t::replace) + "\n" + e.record;
}

std::optional<JournalEntry> parse_journal(std::string_view bytes, std::string* error) {
    const size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
        *error = "no header line";
        return std::nullopt;
    }
    const json h = json::parse(bytes.substr(0, end), nullptr, false);
    if (h.is_discarded() || !h.is_object() || h.value("format", std::string()) != "qxtorv2-run-journal") {
        *error = "not a run journal";
        return std::nullopt;
    }
    JournalEntry e;
    for (auto [key, field] : {std::pair<const char*, std::string*>{"run_id", &e.header.run_id},
                              {"folder", &e.header.folder},
                              {"stem", &e.header.stem},
                              {"database", &e.header.database},
                              {"written", &e.header.written}}) {
        const auto it = h.find(key);
        if (it == h.end() || !it->is_string()) {
            *error = std::string("no text ") + key + " in the header";
            return std::nullopt;
        }
        *field = it->get<std::string>();
    }
    if (e.header.run_id.empty() || e.header.stem.empty()) {
        *error = "the header names no run";
        return std::nullopt;
    }
    e.record = std::string(bytes.substr(end + 1));
    // The record itself must be whole: a journal is never half written, but a
    // file put there by hand may be.
    if (json::parse(e.record, nullptr, false).is_discarded()) {
        *error = "the record in it is not whole";
        return std::nullopt;
    }
    return e;
}

RunJournal::RunJournal(std::string directory, std::string run_id, Writer write)
    : directory_(std::move(directory)), run_id_(std::move(run_id)), write_(std::move(write)) {
    path_ = join(directory_, run_id_ + ".journal");
    if (!QDir().mkpath(qt_path(directory_))) return;
    lock_ = lock_of(directory_, run_id_);
    ok_ = lock_->tryLock(0);
}

RunJournal::~RunJournal() = default;

bool RunJournal::write(const JournalHeader& header, const std::string& record, std::string* error) {
    if (!ok_) {
        *error = "the journal " + path_ + " is not held";
        return false;
    }
    JournalEntry e{header, record};
    e.header.run_id = run_id_;
    if (!write_ || !write_(path_, format_journal(e))) {
        *error = "cannot write the journal " + path_;
        return false;
    }
    return true;
}

bool RunJournal::close(std::string* error) {
    if (!ok_) return true;
    const QString p = qt_path(path_);
    if (QFile::exists(p) && !QFile::remove(p)) {
        *error = "cannot take away the journal " + path_;
        return false;
    }
    lock_->unlock();
    ok_ = false;
    return true;
}

int recover_left_open(const std::string& directory, const std::function<bool(const JournalEntry&)>& handle,
                      std::vector<std::string>* problems) {
    int done = 0;
    const QDir dir(qt_path(directory));
    if (!dir.exists()) return 0;
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name)) {
        const std::string run_id = std_path(f.completeBaseName());
        std::unique_ptr<QLockFile> lock = lock_of(directory, run_id);
        // Held: a run under way in another program.
        if (!lock->tryLock(0)) continue;
        QFile in(f.filePath());
        std::string why;
        std::optional<JournalEntry> e;
        if (!in.open(QIODevice::ReadOnly)) {
            why = in.errorString().toStdString();
        } else {
            const QByteArray b = in.readAll();
            e = parse_journal(std::string_view(b.constData(), static_cast<size_t>(b.size())), &why);
        }
        if (!e) {
            if (problems) problems->push_back(std_path(f.filePath()) + ": " + why);
            continue;
        }
        if (!handle(*e)) continue;
        in.close();
        if (!QFile::remove(f.filePath())) {
            if (problems) problems->push_back(std_path(f.filePath()) + ": cannot be taken away");
            continue;
        }
        ++done;
    }
    return done;
}

}  // namespace records
