// Run records to certificates: any bytes give either a certificate or a
// reason, never both; a record the end of a procedure may certify always
// gives one; what a certificate holds is within its bounds (dates real or
// unknown, points of the record's phases with their zone, no pass where U
// reaches the tolerance), what it lacks is named, and the same bytes give
// the same certificate twice.
#include <cmath>
#include <cstdint>
#include <string>

#include "certificate/record.h"
#include "fuzz_verif.h"

namespace {

bool date_ok(const cert::Date& d) {
    return (d.year == 0 && d.month == 0 && d.day == 0) ||
           (d.year >= 1900 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31);
}

bool zone_ok(unc::Zone z) {
    return z == unc::Zone::pass || z == unc::Zone::conditional_pass || z == unc::Zone::conditional_fail ||
           z == unc::Zone::fail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::map<std::string, std::string> lab = {{"certificate.number_prefix", "F-"},
                                                    {"standard-a.model", "QX-TORV2 SIM"},
                                                    {"standard-a.due", "2026-02-30"}};
    const cert::FromRecord f = cert::certificate_from_record(text, lab, cert::Language::english, {2025, 1, 1});
    QX_FUZZ_VERIF(f.certificate.has_value() != !f.error.empty());
    const auto why = cert::record_not_certifiable(text);
    if (!why) QX_FUZZ_VERIF(f.certificate.has_value());
    if (!f.certificate) return 0;
    const cert::Certificate& c = *f.certificate;
    QX_FUZZ_VERIF(c.number.rfind("F-", 0) == 0);
    QX_FUZZ_VERIF(date_ok(c.calibration_date));
    QX_FUZZ_VERIF(c.issue_date.year == 2025);
    for (const cert::Standard& s : c.standards) {
        QX_FUZZ_VERIF(date_ok(s.due));
        QX_FUZZ_VERIF(!s.model.empty());
    }
    for (const auto* list : {&c.before, &c.after})
        for (const cert::Point& p : *list) {
            QX_FUZZ_VERIF(zone_ok(p.zone));
            QX_FUZZ_VERIF(p.decimals >= 0);
            QX_FUZZ_VERIF(std::isfinite(p.nominal) && std::isfinite(p.lower) && std::isfinite(p.upper));
            if (p.expanded) QX_FUZZ_VERIF(std::isfinite(*p.expanded));
            // No pass where U reaches the tolerance, whatever the record says.
            QX_FUZZ_VERIF(!p.pass_withheld || p.zone == unc::Zone::conditional_pass);
            if (p.zone == unc::Zone::pass && p.expanded)
                QX_FUZZ_VERIF(unc::pass_possible((p.upper - p.lower) / 2, *p.expanded, c.minimum_tur,
                                                 c.pass_needs_minimum_tur));
        }
    const std::vector<cert::Missing> missing = cert::missing_elements(c);
    QX_FUZZ_VERIF(missing.empty() == cert::describe(missing, c, cert::Language::english).empty());
    QX_FUZZ_VERIF(c.before.size() + c.after.size() > 0);
    const cert::FromRecord again = cert::certificate_from_record(text, lab, cert::Language::english, {2025, 1, 1});
    QX_FUZZ_VERIF(again.certificate && again.certificate->number == c.number &&
                  again.certificate->before.size() == c.before.size() &&
                  again.certificate->remarks == c.remarks);
    return 0;
}
