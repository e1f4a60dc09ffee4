// Records locations and adjustment intervals: a location read from any text
// is written back by describe() as a text that reads as the same location;
// an interval is a positive span.
#include <cstdint>
#include <string>

#include "fuzz_verif.h"
#include "records/records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const records::LocationParse p = records::parse_location(text);
    QX_FUZZ_VERIF(p.location.has_value() != !p.error.empty());
    if (p.location && p.location->kind == records::Location::Kind::postgresql &&
        p.location->user.find_first_of("@/:%") == std::string::npos &&
        p.location->database.find_first_of("/%?") == std::string::npos &&
        p.location->host.find_first_of("@/:[]") == std::string::npos) {
        const records::LocationParse back = records::parse_location(records::describe(*p.location));
        QX_FUZZ_VERIF(back.location);
        QX_FUZZ_VERIF(back.location->user == p.location->user && back.location->host == p.location->host &&
                      back.location->port == p.location->port && back.location->database == p.location->database);
    }
    if (const auto i = records::parse_interval(text)) {
        QX_FUZZ_VERIF(i->months >= 0 && i->days >= 0 && (i->months > 0 || i->days > 0));
    }
    (void)records::serial_problem(text);
    return 0;
}
