// Accuracy tables of calibrators: the file format, the folder of files and
// the row that gives the accuracy of an output.
#include "uncertainty/parsing.h"
#include "uncertainty/uncertainty.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace unc {

using detail::number;
using detail::number_prefix;
using detail::shortest;
using detail::trim;
using detail::words;

namespace {

struct QuantityInfo {
    Quantity quantity;
    std::string_view keyword;
    std::string_view unit;
    std::string_view noun;  // for messages: "'1uA' is not a voltage"
    bool ac;
};

constexpr QuantityInfo quantities[] = {
    {Quantity::dc_voltage, "dcv", "V", "a voltage", false},
    {Quantity::ac_voltage, "acv", "V", "a voltage", true},
    {Quantity::dc_current, "dci", "A", "a current", false},
    {Quantity::ac_current, "aci", "A", "a current", true},
    {Quantity::resistance, "ohm", "ohm", "a resistance", false},
    {Quantity::capacitance, "cap", "F", "a capacitance", false},
    {Quantity::temperature, "temp", "C", "a temperature", false},
    {Quantity::frequency, "freq", "Hz", "a frequency", false},
};

const QuantityInfo& info(Quantity q) {
    for (const QuantityInfo& i : quantities)
        if (i.quantity == q) return i;
    return quantities[0];
}

// Other spellings of a unit: the ohm and degree signs in UTF-8.
bool is_unit(std::string_view text, std::string_view unit) {
    if (text == unit) return true;
    if (unit == "ohm") return text == "Ohm" || text == "\xCE\xA9" || text == "\xE2\x84\xA6";
    if (unit == "C") return text == "\xC2\xB0" "C";
    return false;
}

struct Prefix {
    std::string_view text;
    int exponent;
};
constexpr Prefix prefixes[] = {
    {"p", -12}, {"n", -9}, {"u", -6}, {"\xC2\xB5", -6}, {"\xCE\xBC", -6},
    {"m", -3},  {"k", 3},  {"M", 6},  {"G", 9},
};

// Scaled by a power of ten so that "330mV" is the double nearest 0.33.
double scaled(double v, int exponent) {
    return exponent < 0 ? v / detail::power_of_ten(-exponent) : v * detail::power_of_ten(exponent);
}

// A value with its unit glued on ("330mV"), in SI.
std::optional<double> value_in(std::string_view word, std::string_view unit) {
    const auto p = number_prefix(word);
    if (!p) return std::nullopt;
    if (is_unit(p->rest, unit)) return p->value;
    for (const Prefix& prefix : prefixes)
        if (p->rest.size() > prefix.text.size() && p->rest.substr(0, prefix.text.size()) == prefix.text &&
            is_unit(p->rest.substr(prefix.text.size()), unit)) {
            const double v = scaled(p->value, prefix.exponent);
            if (!std::isfinite(v)) return std::nullopt;
            return v;
        }
    return std::nullopt;
}

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

struct Interval {
    double low, high;
};

// "a..b", both with the unit; or, when `symmetric`, a single "R" for -R..R.
std::optional<Interval> interval(std::string_view word, std::string_view unit, bool symmetric,
                                 std::string* problem) {
    const size_t dots = word.find("..");
    if (dots == std::string_view::npos) {
        if (!symmetric) {
            *problem = "expected LOW..HIGH, found " + quoted(word);
            return std::nullopt;
        }
        const auto v = value_in(word, unit);
        if (!v) {
            *problem = quoted(word) + " is not a number with the unit " + std::string(unit);
            return std::nullopt;
        }
        if (!(*v > 0)) {
            *problem = "the range " + quoted(word) + " must be above zero";
            return std::nullopt;
        }
        return Interval{-*v, *v};
    }
    const std::string_view a = word.substr(0, dots);
    const std::string_view b = word.substr(dots + 2);
    const auto lo = value_in(a, unit);
    const auto hi = value_in(b, unit);
    if (!lo || !hi) {
        *problem = quoted(lo ? b : a) + " is not a number with the unit " + std::string(unit);
        return std::nullopt;
    }
    if (!(*lo < *hi)) {
        *problem = quoted(word) + " does not go from low to high";
        return std::nullopt;
    }
    return Interval{*lo, *hi};
}

struct Confidence {
    Distribution distribution;
    double confidence;
    double coverage;
};

std::optional<Confidence> confidence_of(std::string_view word, std::string* problem) {
    if (word == "rectangular") return Confidence{Distribution::rectangular, 0, std::sqrt(3.0)};
    if (word.size() > 2 && word.substr(0, 2) == "k=") {
        const auto k = number(word.substr(2));
        if (!k || !(*k > 0) || *k > 10) {
            *problem = "the coverage factor in " + quoted(word) + " must be a number above 0, at most 10";
            return std::nullopt;
        }
        return Confidence{Distribution::normal, 0, *k};
    }
    if (!word.empty() && word.back() == '%') {
        const auto p = number(word.substr(0, word.size() - 1));
        const double k = p ? coverage_factor(*p) : 0;
        if (!(k > 0)) {
            *problem = "the confidence level " + quoted(word) + " must lie between 0% and 100%";
            return std::nullopt;
        }
        return Confidence{Distribution::normal, *p, k};
    }
    *problem = "confidence takes a level (99%), a coverage factor (k=2) or rectangular, not " + quoted(word);
    return std::nullopt;
}

std::optional<double> ppm_of(std::string_view word) {
    std::string_view w = word;
    double factor = 1;
    if (w.size() > 3 && w.substr(w.size() - 3) == "ppm") w.remove_suffix(3);
    else if (w.size() > 1 && w.back() == '%') {
        w.remove_suffix(1);
        factor = 1e4;
    }
    const auto v = number(w);
    if (!v || *v < 0) return std::nullopt;
    const double ppm = *v * factor;
    if (!std::isfinite(ppm)) return std::nullopt;
    return ppm;
}

bool has_control(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

// The rest of a line after its first word.
std::string_view after_keyword(std::string_view line, std::string_view keyword) {
    const size_t at = line.find(keyword);
    return trim(line.substr(at + keyword.size()));
}

// Bounds compared with a relative slack of 1e-9, so that an output computed
// as 330 x 1e-3 still falls in a "330mV" range.
bool within(double v, double low, double high) {
    const double slack = 1e-9 * std::max(std::fabs(low), std::fabs(high));
    return v >= low - slack && v <= high + slack;
}

}  // namespace

std::string_view quantity_keyword(Quantity q) { return info(q).keyword; }
std::string_view quantity_unit(Quantity q) { return info(q).unit; }
bool quantity_is_ac(Quantity q) { return info(q).ac; }

std::optional<Quantity> quantity_from_keyword(std::string_view keyword) {
    for (const QuantityInfo& i : quantities)
        if (i.keyword == keyword) return i.quantity;
    return std::nullopt;
}

std::string_view distribution_name(Distribution d) {
    return d == Distribution::normal ? "normal" : "rectangular";
}

double coverage_factor(double confidence_percent) {
    if (!(confidence_percent > 0 && confidence_percent < 100)) return 0;
    const double p = confidence_percent / 100.0;
    // erf(k / sqrt 2) = p, by bisection: erf is increasing and k below 40.
    double lo = 0, hi = 40;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        if (std::erf(mid / std::sqrt(2.0)) < p) lo = mid;
        else hi = mid;
    }
    const double k = (lo + hi) / 2;
    // Levels so close to 100 % that erf cannot tell them apart give no factor.
    return k < 39 ? k : 0;
}

std::string describe(const FileError& e) {
    return e.line > 0 ? "line " + std::to_string(e.line) + ": " + e.message : e.message;
}

TableParse parse_accuracy_table(std::string_view bytes) {
    TableParse out;
    AccuracyTable table;
    bool have_model = false;
    int model_line = 0;
    std::optional<Confidence> confidence;
    const auto lines = detail::split_lines(bytes);
    auto error = [&](int line, std::string message) { out.errors.push_back({line, std::move(message)}); };

    for (size_t n = 0; n < lines.size(); ++n) {
        const int line = static_cast<int>(n) + 1;
        std::string_view text = lines[n];
        if (const size_t hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
        const auto w = words(text);
        if (w.empty()) continue;
        const std::string_view key = w[0];
        std::string problem;

        if (key == "model" || key == "title") {
            const std::string_view rest = after_keyword(text, key);
            if (rest.empty()) {
                error(line, std::string(key) + " is empty");
            } else if (has_control(rest)) {
                error(line, "control character in the " + std::string(key));
            } else if (key == "title") {
                table.title = std::string(rest);
            } else if (have_model) {
                error(line, "a second model line (the first is on line " + std::to_string(model_line) + ")");
            } else {
                table.model = std::string(rest);
                have_model = true;
                model_line = line;
            }
            continue;
        }
        if (key == "confidence") {
            if (w.size() != 2) {
                error(line, "confidence takes one value: 99%, k=2 or rectangular");
                confidence.reset();
                continue;
            }
            confidence = confidence_of(w[1], &problem);
            if (!confidence) error(line, problem);
            continue;
        }
        const auto q = quantity_from_keyword(key);
        if (!q) {
            error(line, "unknown statement " + quoted(key) +
                            " (model, title, confidence, or a quantity: dcv acv dci aci ohm cap temp freq)");
            continue;
        }
        const QuantityInfo& qi = info(*q);
        if (w.size() != 5) {
            error(line, std::string(key) + " takes four fields: range, band, ppm, floor (found " +
                            std::to_string(w.size() - 1) + ")");
            continue;
        }
        AccuracyRow row;
        row.quantity = *q;
        row.line = line;
        bool ok = true;
        if (const auto r = interval(w[1], qi.unit, true, &problem)) {
            row.range_low = r->low;
            row.range_high = r->high;
        } else {
            error(line, "range: " + problem + " (" + std::string(key) + " is " + std::string(qi.noun) + ")");
            ok = false;
        }
        if (qi.ac) {
            if (w[2] == "-") {
                error(line, std::string(key) + " needs a frequency band, e.g. 45Hz..1kHz");
                ok = false;
            } else if (const auto b = interval(w[2], "Hz", false, &problem)) {
                if (b->low < 0) {
                    error(line, "band: frequencies cannot be negative");
                    ok = false;
                }
                row.band_low = b->low;
                row.band_high = b->high;
            } else {
                error(line, "band: " + problem);
                ok = false;
            }
        } else if (w[2] != "-") {
            error(line, std::string(key) + " takes no frequency band: write - instead of " + quoted(w[2]));
            ok = false;
        }
        if (const auto ppm = ppm_of(w[3])) {
            row.ppm = *ppm;
        } else {
            error(line, "ppm: " + quoted(w[3]) + " is not a number of ppm at or above 0 (15, 15ppm or 0.0015%)");
            ok = false;
        }
        const auto floor = value_in(w[4], qi.unit);
        if (floor && *floor >= 0) {
            row.floor = *floor;
        } else {
            error(line, "floor: " + quoted(w[4]) + " is not " + std::string(qi.noun) + " at or above 0 in " +
                            std::string(qi.unit));
            ok = false;
        }
        if (!confidence) {
            error(line, "no valid confidence line above this row");
            ok = false;
        } else {
            row.distribution = confidence->distribution;
            row.confidence = confidence->confidence;
            row.coverage = confidence->coverage;
        }
        if (!ok) continue;
        for (const AccuracyRow& earlier : table.rows)
            if (earlier.quantity == row.quantity && earlier.range_low == row.range_low &&
                earlier.range_high == row.range_high && earlier.band_low == row.band_low &&
                earlier.band_high == row.band_high) {
                error(line, "same quantity, range and band as line " + std::to_string(earlier.line));
                ok = false;
                break;
            }
        if (ok) table.rows.push_back(row);
    }
    if (!have_model) error(0, "no model line (model NAME)");
    if (table.rows.empty() && out.errors.empty()) error(0, "no accuracy row");
    if (out.errors.empty()) out.table = std::move(table);
    return out;
}

std::string encode_accuracy_table(const AccuracyTable& table) {
    std::string out = "model " + table.model + "\n";
    if (!table.title.empty()) out += "title " + table.title + "\n";
    const AccuracyRow* previous = nullptr;
    for (const AccuracyRow& row : table.rows) {
        const bool same = previous && previous->distribution == row.distribution &&
                          previous->confidence == row.confidence && previous->coverage == row.coverage;
        if (!same) {
            if (row.distribution == Distribution::rectangular) out += "confidence rectangular\n";
            else if (row.confidence > 0) out += "confidence " + shortest(row.confidence) + "%\n";
            else out += "confidence k=" + shortest(row.coverage) + "\n";
        }
        previous = &row;
        const std::string unit(quantity_unit(row.quantity));
        out += std::string(quantity_keyword(row.quantity)) + " ";
        if (row.range_low == -row.range_high) out += shortest(row.range_high) + unit;
        else out += shortest(row.range_low) + unit + ".." + shortest(row.range_high) + unit;
        if (quantity_is_ac(row.quantity))
            out += " " + shortest(row.band_low) + "Hz.." + shortest(row.band_high) + "Hz";
        else out += " -";
        out += " " + shortest(row.ppm) + " " + shortest(row.floor) + unit + "\n";
    }
    return out;
}

namespace {

std::string normalised(std::string_view s) {
    std::string out;
    bool space = true;  // drops blanks at the start
    for (char c : s) {
        if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!space) out += ' ';
            space = true;
            continue;
        }
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        space = false;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

const AccuracyTable* table_for_identity(std::span<const AccuracyTable> tables, std::string_view identity) {
    const std::string id = normalised(identity);
    const AccuracyTable* best = nullptr;
    size_t best_length = 0;
    for (const AccuracyTable& t : tables) {
        const std::string model = normalised(t.model);
        if (model.empty() || model.size() <= best_length) continue;
        // The model as whole words of the identification.
        for (size_t at = id.find(model); at != std::string::npos; at = id.find(model, at + 1)) {
            const bool starts = at == 0 || id[at - 1] == ' ';
            const bool ends = at + model.size() == id.size() || id[at + model.size()] == ' ';
            if (starts && ends) {
                best = &t;
                best_length = model.size();
                break;
            }
        }
    }
    return best;
}

TableFolder load_accuracy_tables(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    TableFolder out;
    std::error_code ec;
    std::vector<fs::path> files;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        out.problems.push_back(folder.string() + ": cannot be read (" + ec.message() + ")");
        return out;
    }
    for (const fs::directory_entry& entry : it) {
        std::error_code type_ec;
        if (entry.is_regular_file(type_ec) && entry.path().extension() == ".acc") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    constexpr std::uintmax_t largest = 1 << 20;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        std::error_code size_ec;
        if (fs::file_size(file, size_ec) > largest || size_ec) {
            out.problems.push_back(name + ": larger than 1 MB or unreadable");
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) {
            out.problems.push_back(name + ": cannot be read");
            continue;
        }
        TableParse parse = parse_accuracy_table(bytes);
        if (!parse.table) {
            for (const FileError& e : parse.errors) out.problems.push_back(name + ": " + describe(e));
            continue;
        }
        const std::string model = normalised(parse.table->model);
        const auto same = std::find_if(out.tables.begin(), out.tables.end(),
                                       [&](const AccuracyTable& t) { return normalised(t.model) == model; });
        if (same != out.tables.end()) {
            out.problems.push_back(name + ": model " + parse.table->model + " is already given by another file");
            continue;
        }
        out.tables.push_back(std::move(*parse.table));
    }
    return out;
}

const AccuracyRow* accuracy_row(const AccuracyTable& table, Quantity q, double value, double frequency) {
    const AccuracyRow* best = nullptr;
    for (const AccuracyRow& row : table.rows) {
        if (row.quantity != q || !within(value, row.range_low, row.range_high)) continue;
        if (quantity_is_ac(q) && !(frequency > 0 && within(frequency, row.band_low, row.band_high))) continue;
        if (!best || row.range_high - row.range_low < best->range_high - best->range_low) best = &row;
    }
    return best;
}

double accuracy_limit(const AccuracyRow& row, double value) {
    return row.ppm * std::fabs(value) / 1e6 + row.floor;
}

}  // namespace unc
