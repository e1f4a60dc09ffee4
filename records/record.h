// Reading a run record (the library's own use; the layout is
// docs/run-record.schema.json). A plain function of the record's bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace records {

struct ParsedPoint {
    std::string phase;  // first verification, verification, second verification
    std::string state;  // as found, as left
    int seq = 0;
    std::optional<int> row;
    std::string label, function, range, unit;
    std::optional<double> value;
    std::optional<int> frequency;
    std::string status, verdict;
    std::optional<double> reading, limit_min, limit_max, band_min, band_max;
    std::optional<std::string> reading_text, time;
    bool overload = false;
    std::optional<bool> in_band;
    std::optional<double> error_percent;  // of the half tolerance, where a tolerance applies
    // Filled once the record carries a decision rule's verdict.
    std::optional<double> u_expanded, coverage_factor, tur, false_accept;
    std::optional<std::string> decision_rule, zone;
};

struct ParsedRow {
    int row = 0;
    std::string label, unit, result;
    std::optional<double> standard, window_min, window_max, as_found, as_left, limit_min, limit_max;
    std::optional<std::string> as_found_text, as_left_text, time;
};

struct ParsedWord {
    int address = 0;
    std::optional<std::string> before, after;
};

struct ParsedInstrument {
    int position = 0;
    std::string model, serial, adjusted_on, interval;
};

struct ParsedOverride {
    std::string model, serial, due, by, reason, time;
};

struct ParsedRun {
    std::string uid;
    int format_version = 0;
    std::string procedure, started, started_utc, ended, outcome, bench, language;
    std::string serial, model;
    int model_code = 0, status_version = 0;
    bool bench_top = false;
    std::string operator_name, customer, temperature, humidity, interval_text;
    std::string file_number;  // "" in a record without one
    std::string verdict;
    // The run's decision rule, as its record states it (none: an adjustment
    // alone, or a record from before the rules): rule key, minimum TUR,
    // whether a pass needs it, how U was rounded.
    std::optional<std::string> rule;
    double minimum_tur = 4.0;
    bool pass_needs_minimum_tur = false;
    std::string rounding = "nearest";
    std::vector<ParsedPoint> points;
    std::vector<ParsedRow> rows;
    std::vector<ParsedWord> words;
    std::vector<ParsedInstrument> instruments;
    std::vector<ParsedOverride> overrides;
    std::string compact;  // the record whole, without its layout blanks (when asked for)
};

// false and *error (naming the field) when the bytes are not a run record
// this program can read. `with_compact`: also fill `compact` (an import
// keeps the bytes as they came and does not need it).
bool parse_run(std::string_view bytes, ParsedRun* out, std::string* error, bool with_compact = true);

}  // namespace records
