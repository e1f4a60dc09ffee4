// Run records as the records database reads them: any bytes are either
// refused with a reason, or give a run whose identity, serial and time are
// valid, and whose text kept whole reads back as the same run.
#include <cstdint>
#include <string>

#include "fuzz_verif.h"
#include "records/record.h"
#include "records/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    records::ParsedRun run;
    std::string error;
    if (!records::parse_run(bytes, &run, &error)) {
        QX_FUZZ_VERIF(!error.empty());
        return 0;
    }
    QX_FUZZ_VERIF(run.uid.size() == 36);
    QX_FUZZ_VERIF(records::serial_problem(run.serial).empty());
    QX_FUZZ_VERIF(run.started_utc.size() == 20 && run.started_utc.back() == 'Z');
    QX_FUZZ_VERIF(run.format_version >= 1 && run.format_version <= records::kRecordFormatVersion);
    QX_FUZZ_VERIF(!run.verdict.empty());
    for (const records::ParsedPoint& p : run.points) {
        QX_FUZZ_VERIF(p.state == "as found" || p.state == "as left");
        QX_FUZZ_VERIF(!p.error_percent || (p.reading && p.limit_min && p.limit_max));
    }
    records::ParsedRun again;
    QX_FUZZ_VERIF(records::parse_run(run.compact, &again, &error));
    QX_FUZZ_VERIF(again.compact == run.compact);
    QX_FUZZ_VERIF(again.points.size() == run.points.size() && again.words.size() == run.words.size());
    return 0;
}
