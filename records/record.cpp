// Reading a run record: every field the database keeps, checked for its
// type; anything else in the record is kept in the whole text only.
#include "records/record.h"

#include "records/records.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QString>

#include <map>

namespace records {

namespace {

using json = nlohmann::ordered_json;

struct Reader {
    std::string* error;
    bool ok = true;

    bool fail(const std::string& where, const std::string& what) {
        if (ok) *error = "the record's " + where + " " + what;
        ok = false;
        return false;
    }
    const json* field(const json& o, const char* key, const std::string& where) {
        if (!o.is_object()) {
            fail(where, "is not an object");
            return nullptr;
        }
        const auto it = o.find(key);
        if (it == o.end()) {
            fail(where + key, "is missing");
            return nullptr;
        }
        return &*it;
    }
    std::string text(const json& o, const char* key, const std::string& where) {
        const json* v = field(o, key, where);
        if (!v) return {};
        if (!v->is_string()) {
            fail(where + key, "is not a text");
            return {};
        }
        return v->get<std::string>();
    }
    std::optional<std::string> text_or_null(const json& o, const char* key, const std::string& where) {
        const json* v = field(o, key, where);
        if (!v || v->is_null()) return std::nullopt;
        if (!v->is_string()) {
            fail(where + key, "is not a text");
            return std::nullopt;
        }
        return v->get<std::string>();
    }
    std::optional<double> number_or_null(const json& o, const char* key, const std::string& where) {
        const json* v = field(o, key, where);
        if (!v || v->is_null()) return std::nullopt;
        if (!v->is_number()) {
            fail(where + key, "is not a number");
            return std::nullopt;
        }
        return v->get<double>();
    }
    std::optional<int> integer_or_null(const json& o, const char* key, const std::string& where) {
        const json* v = field(o, key, where);
        if (!v || v->is_null()) return std::nullopt;
        if (!v->is_number_integer()) {
            fail(where + key, "is not a whole number");
            return std::nullopt;
        }
        const auto n = v->get<long long>();
        if (n < -2147483647 || n > 2147483647) {
            fail(where + key, "is out of range");
            return std::nullopt;
        }
        return static_cast<int>(n);
    }
    int integer(const json& o, const char* key, const std::string& where) {
        const json* v = field(o, key, where);
        if (v && v->is_null()) fail(where + key, "is null");
        const auto n = integer_or_null(o, key, where);
        return n.value_or(0);
    }
    std::optional<bool> boolean_or_null(const json& o, const char* key, const std::string& where) {
        const json* v = field(o, key, where);
        if (!v || v->is_null()) return std::nullopt;
        if (!v->is_boolean()) {
            fail(where + key, "is not true or false");
            return std::nullopt;
        }
        return v->get<bool>();
    }
    const json& array(const json& o, const char* key, const std::string& where) {
        static const json empty = json::array();
        const json* v = field(o, key, where);
        if (!v) return empty;
        if (!v->is_array()) {
            fail(where + key, "is not a list");
            return empty;
        }
        return *v;
    }
    bool pair(const json& o, const char* key, const std::string& where, std::optional<double>* a,
              std::optional<double>* b) {
        const json* v = field(o, key, where);
        if (!v || v->is_null()) return true;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            return fail(where + key, "is not a pair of numbers");
        *a = (*v)[0].get<double>();
        *b = (*v)[1].get<double>();
        return true;
    }
};

// ISO 8601 with an offset, to UTC ("YYYY-MM-DDTHH:MM:SSZ"); "" when it is not one.
std::string to_utc(const std::string& t) {
    const QDateTime d = QDateTime::fromString(QString::fromStdString(t), Qt::ISODate);
    if (!d.isValid() || t.size() < 20) return {};
    return d.toUTC().toString("yyyy-MM-ddTHH:mm:ssZ").toStdString();
}

std::string state_of(const std::string& phase) { return phase == "second verification" ? "as left" : "as found"; }

bool has_tolerance(const std::string& function) {
    return function != "Test Line" && function != "Duty cycle+" && function != "Duty cycle-";
}

}  // namespace

bool parse_run(std::string_view bytes, ParsedRun* out, std::string* error, bool with_compact) {
    *out = ParsedRun{};
    json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) {
        *error = "the file is not JSON (corrupt or cut short)";
        return false;
    }
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != "qxtorv2-run-record") {
        *error = "the file is JSON but not a QX-TORV2 C run record";
        return false;
    }
    Reader r{error};
    ParsedRun& p = *out;
    p.format_version = r.integer(doc, "format_version", "");
    if (!r.ok) return false;
    if (p.format_version > kRecordFormatVersion) {
        *error = "the record is of format " + std::to_string(p.format_version) + ", newer than this program reads (" +
                 std::to_string(kRecordFormatVersion) + "): update the program";
        return false;
    }
    if (p.format_version < 1) {
        *error = "the record's format_version " + std::to_string(p.format_version) + " is not valid";
        return false;
    }
    p.uid = r.text(doc, "run_id", "");
    p.procedure = r.text(doc, "procedure", "");
    p.started = r.text(doc, "started", "");
    p.ended = r.text_or_null(doc, "ended", "").value_or("");
    p.outcome = r.text_or_null(doc, "outcome", "").value_or("");
    p.bench = r.text(doc, "bench", "");
    p.language = r.text(doc, "language", "");
    if (!r.ok) return false;
    if (p.uid.size() != 36 || p.uid.find_first_not_of("0123456789abcdef-") != std::string::npos) {
        *error = "the record's run_id is not a run identity";
        return false;
    }
    if (p.procedure != "adjustment" && p.procedure != "verification" && p.procedure != "verification and adjustment") {
        *error = "the record's procedure \"" + p.procedure + "\" is not one the program runs";
        return false;
    }
    p.started_utc = to_utc(p.started);
    if (p.started_utc.empty()) {
        *error = "the record's started time is not an ISO 8601 time with its offset";
        return false;
    }

    const json* meter = r.field(doc, "meter", "");
    if (!meter) return false;
    p.serial = r.text(*meter, "serial_number", "meter/");
    p.model = r.text(*meter, "model", "meter/");
    p.model_code = r.integer(*meter, "model_code", "meter/");
    p.status_version = r.integer(*meter, "status_version", "meter/");
    p.bench_top = r.boolean_or_null(*meter, "bench_top", "meter/").value_or(false);
    if (!r.ok) return false;
    if (const std::string why = serial_problem(p.serial); !why.empty()) {
        *error = why;
        return false;
    }

    const json* info = r.field(doc, "information", "");
    if (!info) return false;
    p.operator_name = r.text(*info, "operator", "information/");
    p.customer = r.text(*info, "customer", "information/");
    p.temperature = r.text(*info, "temperature", "information/");
    p.humidity = r.text(*info, "humidity", "information/");
    p.interval_text = r.text(*info, "adjustment_interval", "information/");
    if (const auto f = info->find("file_number"); f != info->end() && f->is_string()) p.file_number = f->get<std::string>();
    int position = 0;
    for (const json& i : r.array(*info, "instruments", "information/")) {
        ++position;
        const std::string w = "information/instruments/" + std::to_string(position) + "/";
        ParsedInstrument in{position, r.text(i, "type", w), r.text(i, "number", w), r.text(i, "adjusted_on", w),
                            r.text(i, "interval", w)};
        if (!in.model.empty() || !in.serial.empty()) p.instruments.push_back(in);
    }
    for (const json& o : r.array(doc, "standard_overrides", "")) {
        const std::string w = "standard_overrides/";
        p.overrides.push_back({r.text(o, "model", w), r.text(o, "serial", w), r.text(o, "due", w), r.text(o, "by", w),
                               r.text(o, "reason", w), r.text(o, "time", w)});
    }
    if (!r.ok) return false;
    // Older records have no decision; what is not there keeps its default.
    if (const auto d = doc.find("decision"); d != doc.end() && d->is_object()) {
        const auto take = [&](const char* key) -> const json* {
            const auto it = d->find(key);
            return it == d->end() ? nullptr : &*it;
        };
        if (const json* v = take("rule"); v && v->is_string()) p.rule = v->get<std::string>();
        if (const json* v = take("minimum_tur"); v && v->is_number()) p.minimum_tur = v->get<double>();
        if (const json* v = take("pass_needs_minimum_tur"); v && v->is_boolean()) p.pass_needs_minimum_tur = v->get<bool>();
        if (const json* v = take("rounding"); v && v->is_string()) p.rounding = v->get<std::string>();
    }

    // Words before, and the last written at each address.
    std::map<int, ParsedWord> words;
    if (const json* before = r.field(doc, "eeprom_before", ""); before && !before->is_null()) {
        if (!before->is_object()) return r.fail("eeprom_before", "is not an object");
        for (const auto& [k, v] : before->items()) {
            if (!v.is_string() || k.size() != 2 || k.find_first_not_of("0123456789") != std::string::npos)
                return r.fail("eeprom_before/" + k, "is not a word");
            const int a = std::stoi(k);
            words[a].address = a;
            words[a].before = v.get<std::string>();
        }
    }
    for (const json& w : r.array(doc, "words_written", "")) {
        const int a = r.integer(w, "address", "words_written/");
        const std::string word = r.text(w, "word", "words_written/");
        if (!r.ok) return false;
        words[a].address = a;
        words[a].after = word;
    }
    for (auto& [a, w] : words) {
        if (!w.after) w.after = w.before;
        p.words.push_back(w);
    }
    if (!r.ok) return false;

    bool adjusted = false, repair = false;
    if (const json* adj = r.field(doc, "adjustment", ""); adj && !adj->is_null()) {
        for (const json& l : r.array(*adj, "rows", "adjustment/")) {
            const std::string w = "adjustment/rows/";
            ParsedRow row;
            row.row = r.integer(l, "row", w);
            row.label = r.text(l, "label", w);
            row.unit = r.text(l, "unit", w);
            row.result = r.text(l, "result", w);
            row.standard = r.number_or_null(l, "standard", w);
            r.pair(l, "window", w, &row.window_min, &row.window_max);
            r.pair(l, "limits", w, &row.limit_min, &row.limit_max);
            row.as_found = r.number_or_null(l, "reading_before", w);
            row.as_left = r.number_or_null(l, "reading_after", w);
            row.as_found_text = r.text_or_null(l, "reading_before_text", w);
            row.as_left_text = r.text_or_null(l, "reading_after_text", w);
            row.time = r.text_or_null(l, "time", w);
            adjusted = adjusted || row.result == "adjusted";
            p.rows.push_back(row);
        }
        if (const json* rep = r.field(*adj, "repair", "adjustment/"))
            repair = r.boolean_or_null(*rep, "needed", "adjustment/repair/").value_or(false);
    }
    if (!r.ok) return false;

    for (const json& ph : r.array(doc, "verifications", "")) {
        const std::string phase = r.text(ph, "phase", "verifications/");
        for (const json& pt : r.array(ph, "points", "verifications/")) {
            const std::string w = "verifications/points/";
            ParsedPoint q;
            q.phase = phase;
            q.state = state_of(phase);
            q.seq = r.integer(pt, "index", w);
            q.row = r.integer_or_null(pt, "row", w);
            q.label = r.text_or_null(pt, "label", w).value_or("");
            q.function = r.text(pt, "function", w);
            q.range = r.text(pt, "range", w);
            q.unit = r.text_or_null(pt, "unit", w).value_or("");
            q.value = r.number_or_null(pt, "value", w);
            q.frequency = r.integer_or_null(pt, "frequency", w);
            q.status = r.text(pt, "status", w);
            q.verdict = r.text(pt, "verdict", w);
            q.reading = r.number_or_null(pt, "reading", w);
            q.reading_text = r.text_or_null(pt, "reading_text", w);
            q.time = r.text_or_null(pt, "time", w);
            q.overload = r.boolean_or_null(pt, "overload", w).value_or(false);
            q.in_band = r.boolean_or_null(pt, "in_band", w);
            r.pair(pt, "limits", w, &q.limit_min, &q.limit_max);
            r.pair(pt, "band", w, &q.band_min, &q.band_max);
            if (const json* u = r.field(pt, "uncertainty", w); u && !u->is_null()) {
                const std::string wu = w + "uncertainty/";
                q.u_expanded = r.number_or_null(*u, "expanded", wu);
                q.coverage_factor = r.number_or_null(*u, "coverage_factor", wu);
                q.tur = r.number_or_null(*u, "tur", wu);
                q.decision_rule = r.text_or_null(*u, "decision_rule", wu);
                q.zone = r.text_or_null(*u, "zone", wu);
                q.false_accept = r.number_or_null(*u, "false_accept_probability", wu);
            }
            if (!r.ok) return false;
            if (q.reading && q.value && q.limit_min && q.limit_max && has_tolerance(q.function)) {
                const double half = (*q.limit_max - *q.limit_min) / 2.0;
                if (half > 0) q.error_percent = (*q.reading - *q.value) / half * 100.0;
            }
            p.points.push_back(q);
        }
    }
    if (!r.ok) return false;

    std::optional<bool> satisfies;
    for (const json& s : r.array(doc, "statements", "")) satisfies = r.boolean_or_null(s, "satisfies", "statements/");
    if (!r.ok) return false;
    if (satisfies) p.verdict = *satisfies ? "satisfies" : "does not satisfy";
    else if (p.outcome.rfind("completed", 0) != 0) p.verdict = p.outcome.empty() ? "unknown" : p.outcome;
    else if (repair) p.verdict = "repair needed";
    else if (adjusted) p.verdict = "adjusted";
    else p.verdict = p.outcome.empty() ? "unknown" : p.outcome;
    if (with_compact) p.compact = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    return true;
}

}  // namespace records
