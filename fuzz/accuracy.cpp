// Calibrator accuracy table: any bytes give a table or errors, never both;
// a table holds only usable figures, its canonical text reads back as the
// same table, every row is found again by the output it covers, and the
// model is found in an identification that names it.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_verif.h"
#include "uncertainty/uncertainty.h"

namespace {

size_t line_count(const std::string& t) {
    size_t n = 0;
    for (char c : t) n += c == '\n';
    return n + 1;
}

bool same_row(const unc::AccuracyRow& a, const unc::AccuracyRow& b) {
    return a.quantity == b.quantity && a.range_low == b.range_low && a.range_high == b.range_high &&
           a.band_low == b.band_low && a.band_high == b.band_high && a.ppm == b.ppm && a.floor == b.floor &&
           a.distribution == b.distribution && a.confidence == b.confidence && a.coverage == b.coverage;
}

bool names_something(const std::string& model) {
    for (char c : model)
        if (c != ',' && c != ';' && c != ' ' && c != '\t') return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const unc::TableParse p = unc::parse_accuracy_table(text);
    QX_FUZZ_VERIF(p.table.has_value() == p.errors.empty());
    for (const unc::FileError& e : p.errors) {
        QX_FUZZ_VERIF(e.line >= 0 && static_cast<size_t>(e.line) <= line_count(text));
        QX_FUZZ_VERIF(!e.message.empty());
    }
    if (!p.table) return 0;
    const unc::AccuracyTable& t = *p.table;
    QX_FUZZ_VERIF(!t.model.empty() && !t.rows.empty());
    for (const unc::AccuracyRow& r : t.rows) {
        QX_FUZZ_VERIF(std::isfinite(r.range_low) && std::isfinite(r.range_high) && r.range_low < r.range_high);
        QX_FUZZ_VERIF(std::isfinite(r.ppm) && r.ppm >= 0 && std::isfinite(r.floor) && r.floor >= 0);
        QX_FUZZ_VERIF(std::isfinite(r.coverage) && r.coverage > 0);
        if (unc::quantity_is_ac(r.quantity))
            QX_FUZZ_VERIF(r.band_low >= 0 && r.band_low < r.band_high && std::isfinite(r.band_high));
        else
            QX_FUZZ_VERIF(r.band_low == 0 && r.band_high == 0);
        QX_FUZZ_VERIF(r.line >= 1 && static_cast<size_t>(r.line) <= line_count(text));

        // The row's own outputs find a row at least as narrow that holds them.
        const double value = r.range_low / 2 + r.range_high / 2;
        const double frequency = unc::quantity_is_ac(r.quantity) ? r.band_low / 2 + r.band_high / 2 : 0;
        if (!unc::quantity_is_ac(r.quantity) || frequency > 0) {
            const unc::AccuracyRow* found = unc::accuracy_row(t, r.quantity, value, frequency);
            QX_FUZZ_VERIF(found != nullptr);
            QX_FUZZ_VERIF(found->quantity == r.quantity);
            QX_FUZZ_VERIF(found->range_high - found->range_low <= r.range_high - r.range_low);
            QX_FUZZ_VERIF(std::isfinite(unc::accuracy_limit(*found, value)) || !std::isfinite(value));
        }
    }

    const std::string canonical = unc::encode_accuracy_table(t);
    const unc::TableParse again = unc::parse_accuracy_table(canonical);
    QX_FUZZ_VERIF(again.table.has_value());
    QX_FUZZ_VERIF(again.table->model == t.model && again.table->title == t.title);
    QX_FUZZ_VERIF(again.table->rows.size() == t.rows.size());
    for (size_t i = 0; i < t.rows.size() && i < again.table->rows.size(); ++i)
        QX_FUZZ_VERIF(same_row(t.rows[i], again.table->rows[i]));
    QX_FUZZ_VERIF(unc::encode_accuracy_table(*again.table) == canonical);

    if (names_something(t.model)) {
        const unc::AccuracyTable* found = unc::table_for_identity({&t, 1}, t.model + ",12345,1.0");
        QX_FUZZ_VERIF(found == &t);
    }
    return 0;
}
