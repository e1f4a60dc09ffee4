// The waiting list of run records: the runs whose record is on disk but not
// yet committed in the records database they are for (the database was out
// of reach, the program stopped while it connected...). One file, one entry
// a line; several programs may share it (two technicians on one PC, a second
// start while the first is connecting, qxtorv2-records reading it).
//
// The list cannot lose an entry:
//   - an entry names its record by an absolute path and the database it is
//     for (a location, as parse_location reads it), and is written before
//     the first attempt to put the run into that database;
//   - the file is locked (QLockFile, FILE.lock) while it is read and while it
//     is rewritten, so that an entry another program adds in between stays;
//     it is rewritten whole through the caller's atomic writer and read back;
//   - an entry leaves the list only when its run is committed in its own
//     database (remove), whatever database is in force at the time;
//   - a line that cannot be read is kept as it is and returned as unreadable,
//     for the caller to report; it is never dropped.
//
// A line is a JSON object:
//   {"record": PATH, "database": LOCATION, "run_id": UID, "added": UTC,
//    "attempts": N, "last_attempt": UTC, "reason": TEXT}
// A line that is not one (the list of older versions held one path a line)
// is an entry for its path and the database in force ("database" empty).
// Times are UTC, ISO 8601 ("2025-07-14T07:30:00Z").
//
// Nothing here connects to a database: the caller tries, then reports with
// remove or note_failure. No state outside the objects.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace records {

struct PendingEntry {
    std::string record;        // absolute path of the run record (file system's encoding)
    std::string database;      // the location the run is for; "" for a line of an older list
    std::string run_id;        // of the record, "" when unknown
    std::string added;         // when the entry was written
    int attempts = 0;          // failed attempts so far
    std::string last_attempt;  // the last of them, "" before any
    std::string reason;        // why it failed ("" before any)
};

// One line of the file: an entry, or a line kept as it was (`text`) because
// it cannot be read (`problem` says why).
struct PendingLine {
    std::optional<PendingEntry> entry;
    std::string text;
    std::string problem;
};

// Plain functions of their input: the file's bytes to lines, lines to bytes
// (an unreadable line is written back as it was).
std::vector<PendingLine> parse_pending(std::string_view bytes);
std::string format_pending(const std::vector<PendingLine>& lines);
// The entry as a line of the file.
std::string format_pending_entry(const PendingEntry& entry);

class PendingList {
public:
    // true when the whole file was written and is on disk.
    using Writer = std::function<bool(const std::string& path, const std::string& bytes)>;
    // `path` is the list's file (file system's encoding); `write` writes a
    // file whole or not at all.
    PendingList(std::string path, Writer write);

    const std::string& path() const { return path_; }

    // The list as it is. false and *error when it cannot be locked or read
    // (an absent file is an empty list).
    bool read(std::vector<PendingLine>* lines, std::string* error) const;
    // The entry of (record, database) written, or refreshed when it is there
    // (its attempts kept). false and *error when the list could not be written.
    bool add(const PendingEntry& entry, std::string* error);
    // Its run is committed in its database: the entry of (record, database) leaves.
    bool remove(const std::string& record, const std::string& database, std::string* error);
    // An attempt failed: counted, with the moment and the reason.
    bool note_failure(const std::string& record, const std::string& database, const std::string& reason,
                      std::string* error);

    // How long a program waits for another one's lock (milliseconds).
    void set_lock_timeout(int milliseconds) { lock_timeout_ = milliseconds; }

private:
    bool update(const std::function<void(std::vector<PendingLine>&)>& change, std::string* error);
    bool read_unlocked(std::vector<PendingLine>* lines, std::string* error) const;

    std::string path_;
    Writer write_;
    int lock_timeout_ = 10000;
};

// The time now, as the list writes it.
std::string pending_now_utc();

}  // namespace records
