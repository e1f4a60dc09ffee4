// A small record of a combined run (a point out then in, an overload, a
// point not measured, one passed over, the line test) and the laboratory's
// settings that complete it, as the program and a laboratory write them.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace record_fixture {

using json = nlohmann::json;

inline json point(const char* function, const char* range, const char* unit, double value, const char* text,
                  double lower, double upper, double u, double tur, const char* zone, bool low = false) {
    return json{{"label", " 500 mVDC(+) "}, {"function", function}, {"range", range}, {"unit", unit},
                {"value", value},          {"frequency", nullptr}, {"status", "measured"},
                {"reading", std::stod(text)}, {"reading_text", text}, {"overload", false},
                {"limits", {lower, upper}}, {"verdict", "in band"}, {"line_test_stages", nullptr},
                {"uncertainty", {{"expanded", u}, {"tur", tur}, {"zone", zone}, {"low_tur", low}}}};
}

inline json phase(const char* name, json points) {
    return json{{"phase", name}, {"completed", true}, {"points", std::move(points)}};
}

// A combined run of four points and the line test, as the program writes it.
inline json record() {
    json before = json::array({
        point("VDC", "500 mV", "mV", 490, " 490.31", 489.735, 490.265, 0.0084, 31.5, "fail"),
        point("Ohm", "5 kOhm", "kOhm", 4.9, " 4.9011", 4.8964, 4.9036, 0.00014, 25.9, "conditional pass"),
        point("VDC", "500 mV", "mV", 0, " 000.00", -0.02, 0.02, 0.0058, 3.4, "pass", true),
    });
    before[0]["verdict"] = "out of tolerance";
    json over = point("VAC", "50 V", "V", 49, " 49.000", 48.823, 49.177, 0.012, 14.7, "fail");
    over["reading"] = nullptr;
    over["reading_text"] = " .OL ";
    over["overload"] = true;
    over["frequency"] = 30000;
    before.push_back(over);
    json skipped = point("Temperature", "\xC2\xB0" "C pt100", "\xC2\xB0" "C", 100, " 100.00", 99, 101, 0.039, 25.6, "pass");
    skipped["status"] = "skipped";
    before.push_back(skipped);
    before.push_back(json{{"label", " Line Test "}, {"function", "Test Line"}, {"range", "Vac AutoRange"},
                          {"unit", nullptr}, {"value", nullptr}, {"frequency", 5000}, {"status", "measured"},
                          {"reading", nullptr}, {"reading_text", nullptr}, {"limits", nullptr},
                          {"verdict", "failed"}, {"line_test_stages", json::array()}, {"uncertainty", nullptr}});
    json after = before;
    after[0]["reading"] = 490.02;
    after[0]["reading_text"] = " 490.02";
    after[0]["uncertainty"]["zone"] = "pass";
    // A point not measured, as the program writes it: nothing of a reading, no limits.
    after[1]["status"] = "not measured";
    after[1]["verdict"] = "not measured";
    for (const char* k : {"reading", "reading_text", "limits", "uncertainty"}) after[1][k] = nullptr;
    after[3] = point("VAC", "50 V", "V", 49, " 49.020", 48.823, 49.177, 0.012, 14.7, "pass");
    after[3]["frequency"] = 30000;
    after[5]["verdict"] = "passed";
    return json{
        {"format", "qxtorv2-run-record"},
        {"format_version", 2},
        {"run_id", "3f2a9c1b-0d4e-4a5b-9c6d-7e8f90a1b2c3"},
        {"procedure", "verification and adjustment"},
        {"started", "2025-07-14T09:30:00+02:00"},
        {"language", "fr"},
        {"meter", {{"model", "TORV II"}, {"serial_number", "SN-4711"}}},
        {"information",
         {{"calibration_center", "Banc Nord"},
          {"town", "Lille"},
          {"department", "Métrologie"},
          {"operator", "J. Martin"},
          {"customer", "Hydro Vosges"},
          {"file_number", "D-2025-118"},
          {"temperature", "23 +/- 1"},
          {"humidity", "45 %"},
          {"instruments",
           {{{"type", "QX-TORV2 SIM"}, {"number", "SIM-000001"}, {"adjusted_on", ""}, {"interval", ""}},
            {{"type", "PRT 100"}, {"number", "P-77"}, {"adjusted_on", "15/03/2025"}, {"interval", "1 an"}},
            {{"type", ""}, {"number", ""}, {"adjusted_on", ""}, {"interval", ""}}}},
          {"comments", "Fusible 10 A remplacé."}}},
        {"decision", {{"rule", "guarded"}, {"minimum_tur", 4}, {"laboratory_term", {{"name", "Cordons"}}}}},
        {"standard_overrides", json::array({{{"model", "PRT 100"}, {"serial", "P-77"}, {"due", "2025-03-15"},
                                             {"by", "C. Dumont"}, {"reason", "remplacement en commande"}}})},
        {"adjustment", {{"rows", json::array({{{"row", 1}, {"result", "adjusted"}}})}}},
        {"verifications", json::array({phase("first verification", before), phase("second verification", after)})},
        {"statements", json::array({{{"phase", "first verification"}}, {{"phase", "second verification"}}})},
    };
}

inline const std::map<std::string, std::string> laboratoire = {
    {"laboratory.name", "Laboratoire de Métrologie du Nord"},
    {"laboratory.address1", "12 rue des Mesures"},
    {"certificate.number_prefix", "QX-"},
    {"standard-cal.model", "qx-torv2  sim"},
    {"standard-cal.description", "Calibrateur multifonction"},
    {"standard-cal.certificate", "CAL-2025-0042"},
    {"standard-cal.due", "2026-03-31"},
    // Another serial number: not this calibrator's entry.
    {"standard-other.model", "QX-TORV2 SIM"},
    {"standard-other.serial", "SIM-999"},
    {"standard-other.certificate", "WRONG"},
};

}  // namespace record_fixture
