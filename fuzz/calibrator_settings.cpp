// The calibrator settings file: any bytes are refused with the line that
// made it, or give settings whose written text reads back the same and is
// written again byte for byte.
#include <cstdint>
#include <string>

#include "fuzz_verif.h"
#include "instruments/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const instruments::SettingsResult r = instruments::parse_calibrator_settings(text);
    QX_FUZZ_VERIF(r.settings.has_value() == r.error.empty());
    if (!r.settings) return 0;
    QX_FUZZ_VERIF(r.settings->settle_timeout >= 1 && r.settings->settle_timeout <= 600);
    const instruments::SteadySaving& s = r.settings->steady;
    QX_FUZZ_VERIF(s.readings >= 2 && s.readings <= 20);
    QX_FUZZ_VERIF(s.digits >= 0 && s.digits <= 100);
    QX_FUZZ_VERIF(s.timeout >= 5 && s.timeout <= 600);
    const std::string written = instruments::format_calibrator_settings(*r.settings);
    const instruments::SettingsResult again = instruments::parse_calibrator_settings(written);
    QX_FUZZ_VERIF(again.settings.has_value());
    QX_FUZZ_VERIF(*again.settings == *r.settings);
    QX_FUZZ_VERIF(instruments::format_calibrator_settings(*again.settings) == written);
    return 0;
}
