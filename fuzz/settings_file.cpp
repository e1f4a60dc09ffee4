// The reader of the small settings files: any bytes give problems on lines
// of the input, and values within their checks (no blank around them, no
// control character); the settings taken, written back as key = value
// lines, read again without a problem as the same settings.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz_verif.h"
#include "inifile/inifile.h"

namespace {

struct Reglages {
    std::string location, bench;
    double settle = 30;
    int port = 1;
    bool save = false;
    std::map<std::string, std::string> other;  // "section.name" of the catch-all rows
    bool operator==(const Reglages&) const = default;
};

std::string garder(const ini::Entry& e, Reglages& r) {
    r.other[e.section + "." + e.name] = e.value;
    return {};
}

const ini::Key<Reglages> kKeys[] = {
    {"location", ini::text(&Reglages::location), "the runs wait", true},
    {"bench", ini::text(&Reglages::bench), ""},
    {"settle", ini::number(&Reglages::settle, 1, 600), "30 s is used"},
    {"port", ini::integer(&Reglages::port, 1, 4), "COM1 is used"},
    {"save", ini::yes_no(&Reglages::save), ""},
    {"extra.*", garder, ""},
    {"*.*", garder, ""},
};

size_t line_count(const std::string& t) {
    size_t n = 0;
    for (char c : t) n += c == '\n';
    return n + 1;
}

bool clean(const std::string& v) {
    if (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t')) return false;
    for (char c : v)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) return false;
    return true;
}

std::string written(const Reglages& r) {
    std::string t = "location = " + r.location + "\nbench = " + r.bench + "\nsettle = " + ini::detail::shortest(r.settle) +
                    "\nport = " + std::to_string(r.port) + "\nsave = " + (r.save ? "yes" : "no") + "\n";
    std::string section;
    for (const auto& [full, value] : r.other) {
        const size_t dot = full.find('.');
        if (full.substr(0, dot) != section) t += "[" + (section = full.substr(0, dot)) + "]\n";
        t += full.substr(dot + 1) + " = " + value + "\n";
    }
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Reglages r;
    const std::vector<ini::Problem> problems = ini::read(text, kKeys, r);
    for (const ini::Problem& p : problems) {
        QX_FUZZ_VERIF(p.line >= 0 && static_cast<size_t>(p.line) <= line_count(text));
        QX_FUZZ_VERIF(!p.message.empty());
    }
    QX_FUZZ_VERIF(clean(r.location) && clean(r.bench));
    QX_FUZZ_VERIF(std::isfinite(r.settle) && r.settle >= 1 && r.settle <= 600);
    QX_FUZZ_VERIF(r.port >= 1 && r.port <= 4);
    for (const auto& [key, value] : r.other) {
        QX_FUZZ_VERIF(clean(value));
        QX_FUZZ_VERIF(key.rfind("extra.", 0) == 0 || key.find('.') > 0);
    }
    // Every line is an entry, a problem, or a comment or blank: never two of them.
    const ini::Lines lines = ini::split(text);
    QX_FUZZ_VERIF(lines.entries.size() + lines.problems.size() <= line_count(text));

    Reglages again;
    const std::vector<ini::Problem> back = ini::read(written(r), kKeys, again);
    QX_FUZZ_VERIF(back.empty());
    QX_FUZZ_VERIF(again == r);
    return 0;
}
