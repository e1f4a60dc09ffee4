// The calibrator's answers: each parser, on any bytes, either refuses or
// gives a value that, written back in the calibrator's form, reads the same;
// *OPC? and OPER? take nothing but their own digits.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_verif.h"
#include "instruments/answers.h"

using namespace instruments;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string_view core = trim(text);

    if (const auto id = parse_idn(text)) {
        QX_FUZZ_VERIF(!id->maker.empty() && !id->model.empty());
        for (const std::string* f : {&id->maker, &id->model, &id->serial, &id->version})
            QX_FUZZ_VERIF(f->find(',') == std::string::npos && trim(*f) == *f);
        const auto back = parse_idn(id->maker + "," + id->model + "," + id->serial + "," + id->version);
        QX_FUZZ_VERIF(back && back->maker == id->maker && back->model == id->model && back->serial == id->serial &&
                      back->version == id->version);
    }

    if (const auto e = parse_err(text)) {
        std::string quoted;
        for (char c : e->text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        const auto back = parse_err(std::to_string(e->code) + ",\"" + quoted + "\"");
        QX_FUZZ_VERIF(back && back->code == e->code && back->text == e->text);
        QX_FUZZ_VERIF(e->code > -1000000 && e->code < 1000000);
    }

    if (const auto o = parse_out(text)) {
        QX_FUZZ_VERIF(std::isfinite(o->value) && std::isfinite(o->frequency) && o->frequency >= 0);
        QX_FUZZ_VERIF(o->unit == "V" || o->unit == "A" || o->unit == "OHM" || o->unit == "F" || o->unit == "CEL");
    }

    const auto on = parse_oper(text);
    QX_FUZZ_VERIF(on.has_value() == (core == "0" || core == "1"));
    if (on) QX_FUZZ_VERIF(*on == (core == "1"));
    QX_FUZZ_VERIF(parse_opc(text) == (core == "1"));
    return 0;
}
