// The journal of a run under way: its record as it stands, rewritten whole
// after each step of the run (a point saved, a row adjusted, a statement),
// so that a crash, a kill or a power cut loses at most the step under way.
// The next start finds the runs left open and hands their record on.
//
// A journal is one file in a folder of journals, DIRECTORY/RUN_ID.journal:
// a first line, a JSON object that says where the run's record goes
//   {"format": "qxtorv2-run-journal", "run_id": UID, "folder": DIR,
//    "stem": STEM, "database": LOCATION, "written": UTC}
// ("database" empty when the run goes into none), then the record's text
// exactly as the program would write it if the run stopped at that moment
// (a whole run record). The program that runs the run holds DIRECTORY/
// RUN_ID.lock (QLockFile) for as long as the run is open: a journal whose
// lock no living program holds is a run left open.
//
// The journal is written through the caller's atomic writer: a crash while
// it is written leaves the previous one. No state outside the objects.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLockFile;

namespace records {

// Where a run's record goes, and the record as it stood.
struct JournalHeader {
    std::string run_id;
    std::string folder;    // the folder of the run's files
    std::string stem;      // the stem of its files (SERIAL_YYYY-MM-DD_HHMMSS)
    std::string database;  // the location it is for; "" none
    std::string written;   // UTC, when the journal was written
};
struct JournalEntry {
    JournalHeader header;
    std::string record;  // the record's text
};

// Plain functions of their input.
std::string format_journal(const JournalEntry& entry);
// nullopt and *error when the bytes are not a journal.
std::optional<JournalEntry> parse_journal(std::string_view bytes, std::string* error);

class RunJournal {
public:
    using Writer = std::function<bool(const std::string& path, const std::string& bytes)>;
    // The journal of a run in `directory` (made when missing), locked for as
    // long as the object lives. ok() is false when it cannot be locked.
    RunJournal(std::string directory, std::string run_id, Writer write);
    ~RunJournal();
    RunJournal(const RunJournal&) = delete;
    RunJournal& operator=(const RunJournal&) = delete;

    bool ok() const { return ok_; }
    const std::string& path() const { return path_; }
    // The run as it stands: false and *error when it could not be written
    // (the previous journal, if any, stays).
    bool write(const JournalHeader& header, const std::string& record, std::string* error);
    // The run's record is where it goes: the journal and its lock leave.
    bool close(std::string* error);

private:
    std::string directory_, run_id_, path_;
    Writer write_;
    std::unique_ptr<QLockFile> lock_;
    bool ok_ = false;
};

// The runs left open in `directory`: each journal that no living program
// holds is locked, read and handed to `handle`; when `handle` returns true
// its record is safe and the journal leaves. A journal that cannot be read
// is left where it is and named in *problems (path: why). Returns how many
// were handed on and taken away.
int recover_left_open(const std::string& directory, const std::function<bool(const JournalEntry&)>& handle,
                      std::vector<std::string>* problems);

}  // namespace records
