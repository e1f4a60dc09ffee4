// Laboratory settings: any bytes give settings within their bounds and
// errors on lines of the input; the text written for the settings reads
// back without an error as the same settings, and is written again byte
// for byte.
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

bool same(const unc::LaboratorySettings& a, const unc::LaboratorySettings& b) {
    if (a.rule != b.rule || a.minimum_tur != b.minimum_tur || a.other != b.other) return false;
    if (a.pass_needs_minimum_tur != b.pass_needs_minimum_tur || a.rounding != b.rounding) return false;
    if (a.reliability_target != b.reliability_target) return false;
    if (a.term.has_value() != b.term.has_value()) return false;
    return !a.term || (a.term->name == b.term->name && a.term->ppm == b.term->ppm &&
                       a.term->digits == b.term->digits && a.term->distribution == b.term->distribution);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const unc::SettingsParse p = unc::parse_laboratory_settings(text);
    for (const unc::FileError& e : p.errors) {
        QX_FUZZ_VERIF(e.line >= 0 && static_cast<size_t>(e.line) <= line_count(text));
        QX_FUZZ_VERIF(!e.message.empty());
    }
    const unc::LaboratorySettings& s = p.settings;
    QX_FUZZ_VERIF(std::isfinite(s.minimum_tur) && s.minimum_tur > 0);
    QX_FUZZ_VERIF(s.reliability_target >= 50 && s.reliability_target < 100);
    if (s.term) {
        QX_FUZZ_VERIF(!s.term->name.empty());
        QX_FUZZ_VERIF(std::isfinite(s.term->ppm) && s.term->ppm >= 0);
        QX_FUZZ_VERIF(std::isfinite(s.term->digits) && s.term->digits >= 0);
    }
    for (const auto& [key, value] : s.other) {
        const size_t dot = key.find('.');
        QX_FUZZ_VERIF(dot != std::string::npos && dot > 0 && dot + 1 < key.size());
        QX_FUZZ_VERIF(key.compare(0, dot, "decision") != 0 && key.compare(0, dot, "uncertainty") != 0 &&
                      key.compare(0, dot, "intervals") != 0);
    }

    const std::string written = unc::encode_laboratory_settings(s);
    const unc::SettingsParse again = unc::parse_laboratory_settings(written);
    QX_FUZZ_VERIF(again.errors.empty());
    QX_FUZZ_VERIF(same(again.settings, s));
    QX_FUZZ_VERIF(unc::encode_laboratory_settings(again.settings) == written);
    return 0;
}
