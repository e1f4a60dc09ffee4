// Calibrator addresses: any bytes are either refused with a reason or read
// into an address whose written form reads back as the same address, holds
// no blank or line break, and is written again byte for byte.
#include <cstdint>
#include <string>

#include "fuzz_verif.h"
#include "instruments/uri.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const instruments::UriResult r = instruments::parse_calibrator_uri(text);
    QX_FUZZ_VERIF(r.address.has_value() == r.error.empty());
    if (!r.address) return 0;
    const instruments::CalibratorAddress& a = *r.address;
    const bool gpib = a.kind == instruments::TransportKind::GpibSerial || a.kind == instruments::TransportKind::GpibTcp;
    QX_FUZZ_VERIF(gpib == (a.gpib_address >= 0));
    QX_FUZZ_VERIF(a.gpib_address <= 30);
    QX_FUZZ_VERIF(a.timeout >= 0.05 && a.timeout <= 60);
    if (a.kind != instruments::TransportKind::None) {
        QX_FUZZ_VERIF(!a.device.empty());
        QX_FUZZ_VERIF(a.eol == "\r\n" || a.eol == "\n" || a.eol == "\r");
    }
    const std::string written = instruments::format_calibrator_uri(a);
    // Paths may hold non-ASCII bytes (their file-system encoding), never a blank or a control.
    for (unsigned char c : written) QX_FUZZ_VERIF(c > ' ' && c != 127);
    const instruments::UriResult again = instruments::parse_calibrator_uri(written);
    QX_FUZZ_VERIF(again.address.has_value());
    QX_FUZZ_VERIF(*again.address == a);
    QX_FUZZ_VERIF(instruments::format_calibrator_uri(*again.address) == written);
    return 0;
}
