// Records locations and adjustment intervals: a location read from any text
// is written back by describe() as a text that reads as the same location
// (parameters included), and no refusal repeats a password; printable()
// leaves no control character; an interval is a positive span; a
// standard's error is finite and reads back the same.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_verif.h"
#include "records/records.h"

namespace {

bool same(const records::Location& a, const records::Location& b) {
    return a.kind == b.kind && a.path == b.path && a.user == b.user && a.host == b.host && a.port == b.port &&
           a.database == b.database && a.parameters == b.parameters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const records::LocationParse p = records::parse_location(text);
    QX_FUZZ_VERIF(p.location.has_value() != !p.error.empty());
    if (p.location) {
        const std::string d = records::describe(*p.location);
        const records::LocationParse back = records::parse_location(d);
        QX_FUZZ_VERIF(back.location && same(*back.location, *p.location));
        QX_FUZZ_VERIF(records::describe(*back.location) == d);
    }
    // A password put anywhere a user might type one is refused and never repeated.
    // (Elsewhere the marker may be a part of a valid location, a database's name say.)
    const std::string in_user[] = {"postgresql://u:ZQ9xPw@" + text, "postgresql://u%3AZQ9xPw@" + text};
    for (const std::string& t : in_user) QX_FUZZ_VERIF(!records::parse_location(t).location);
    if (text.find("ZQ9xPw") == std::string::npos)
        for (const std::string& t : {in_user[0], in_user[1], text + "://u:ZQ9xPw@h/d", text + ":ZQ9xPw@h/d",
                                     "postgresql://h/d?password=ZQ9xPw&" + text})
            QX_FUZZ_VERIF(records::parse_location(t).error.find("ZQ9xPw") == std::string::npos);
    const std::string shown = records::printable(text);
    for (const unsigned char c : shown) QX_FUZZ_VERIF(c >= 0x20 && c != 0x7f);
    QX_FUZZ_VERIF(shown.find("\xE2\x80\xAE") == std::string::npos);
    if (const auto i = records::parse_interval(text)) {
        QX_FUZZ_VERIF(i->months >= 0 && i->days >= 0 && (i->months > 0 || i->days > 0));
    }
    (void)records::serial_problem(text);
    // A standard's error: finite, of a known unit, and its text reads back as the same error.
    const records::StandardErrorParse e = records::parse_standard_error(text);
    QX_FUZZ_VERIF(e.error.has_value() != !e.problem.empty());
    if (e.error) {
        QX_FUZZ_VERIF(std::isfinite(e.error->ppm) && std::isfinite(e.error->value));
        QX_FUZZ_VERIF(e.error->relative == e.error->unit.empty());
        const records::StandardErrorParse again = records::parse_standard_error(e.error->text);
        QX_FUZZ_VERIF(again.error && again.error->ppm == e.error->ppm && again.error->value == e.error->value &&
                      again.error->unit == e.error->unit);
        if (const auto at = records::error_at_point(*e.error, 4.9, text)) QX_FUZZ_VERIF(std::isfinite(*at));
    }
    if (const auto u = records::unit_scale(text)) QX_FUZZ_VERIF(u->factor > 0 && !u->si.empty());
    return 0;
}
