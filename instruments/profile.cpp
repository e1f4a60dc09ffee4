#include "instruments/profile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace instruments {

namespace {

constexpr double kNoFrequency = 0.0;

// The dialect of the command language most multifunction calibrators share,
// with the limits of a 1000 V / 20 A instrument.
const Profile kMultifunction = {
    "multifunction",
    "1000 V / 20 A, every quantity",
    {
        {Quantity::Short, false, "OUT 0 OHM", {{nullptr, 0}}, 0, 0, 0, 0},
        {Quantity::Open, false, nullptr, {{nullptr, 0}}, 0, 0, 0, 0},
        {Quantity::Voltage, false, "OUT {value} {unit}", {{"V", 1}, {"MV", 1e-3}, {"UV", 1e-6}, {nullptr, 0}},
         0, 1020, kNoFrequency, kNoFrequency},
        {Quantity::Voltage, true, "OUT {value} {unit}, {frequency} HZ",
         {{"V", 1}, {"MV", 1e-3}, {nullptr, 0}}, 1e-3, 1020, 10, 500e3},
        {Quantity::Current, false, "OUT {value} {unit}", {{"A", 1}, {"MA", 1e-3}, {"UA", 1e-6}, {nullptr, 0}},
         0, 20.5, kNoFrequency, kNoFrequency},
        {Quantity::Current, true, "OUT {value} {unit}, {frequency} HZ",
         {{"A", 1}, {"MA", 1e-3}, {"UA", 1e-6}, {nullptr, 0}}, 29e-6, 20.5, 10, 30e3},
        {Quantity::Resistance, false, "OUT {value} {unit}",
         {{"MOHM", 1e6}, {"KOHM", 1e3}, {"OHM", 1}, {nullptr, 0}}, 0, 1100e6, kNoFrequency, kNoFrequency},
        {Quantity::Capacitance, false, "OUT {value} {unit}",
         {{"UF", 1e-6}, {"NF", 1e-9}, {"PF", 1e-12}, {nullptr, 0}}, 0.19e-9, 110e-3, kNoFrequency, kNoFrequency},
        {Quantity::Temperature, false, "OUT {value} {unit}", {{"CEL", 1}, {nullptr, 0}}, -200, 850, kNoFrequency,
         kNoFrequency},
        {Quantity::Off, false, nullptr, {{nullptr, 0}}, 0, 0, 0, 0},
    },
    "DUTY {duty}",
    1,
    99,
    30.0,
};

// The same language on a smaller instrument: 330 V, 2 A, no capacitance,
// no temperature, no duty cycle, and its zero volts as the short circuit.
const Profile kCompact = {
    "compact",
    "330 V / 2 A, no capacitance, temperature or duty cycle",
    {
        {Quantity::Short, false, "OUT 0 V", {{nullptr, 0}}, 0, 0, 0, 0},
        {Quantity::Open, false, nullptr, {{nullptr, 0}}, 0, 0, 0, 0},
        {Quantity::Voltage, false, "OUT {value} {unit}", {{"V", 1}, {"MV", 1e-3}, {nullptr, 0}}, 0, 330,
         kNoFrequency, kNoFrequency},
        {Quantity::Voltage, true, "OUT {value} {unit}, {frequency} HZ", {{"V", 1}, {"MV", 1e-3}, {nullptr, 0}},
         1e-3, 330, 10, 100e3},
        {Quantity::Current, false, "OUT {value} {unit}", {{"A", 1}, {"MA", 1e-3}, {nullptr, 0}}, 0, 2.0,
         kNoFrequency, kNoFrequency},
        {Quantity::Current, true, "OUT {value} {unit}, {frequency} HZ", {{"A", 1}, {"MA", 1e-3}, {nullptr, 0}},
         1e-3, 2.0, 10, 5e3},
        {Quantity::Resistance, false, "OUT {value} {unit}",
         {{"MOHM", 1e6}, {"KOHM", 1e3}, {"OHM", 1}, {nullptr, 0}}, 0, 40e6, kNoFrequency, kNoFrequency},
        {Quantity::Off, false, nullptr, {{nullptr, 0}}, 0, 0, 0, 0},
    },
    nullptr,
    0,
    0,
    30.0,
};

const char* quantity_name(Quantity q) {
    switch (q) {
    case Quantity::Off: return "standby";
    case Quantity::Short: return "short circuit";
    case Quantity::Open: return "nothing connected";
    case Quantity::Voltage: return "voltage";
    case Quantity::Current: return "current";
    case Quantity::Resistance: return "resistance";
    case Quantity::Capacitance: return "capacitance";
    case Quantity::Temperature: return "temperature";
    }
    return "?";
}

// At most seven significant digits, never an exponent.
std::string number(double v) {
    char t[64];
    std::snprintf(t, sizeof t, "%.7g", v);
    if (std::strchr(t, 'e')) {
        std::snprintf(t, sizeof t, "%.12f", v);
        std::string s = t;
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    return t;
}

void replace(std::string& s, const char* key, const std::string& by) {
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + by.size()))
        s.replace(at, std::strlen(key), by);
}

const Unit& unit_for(const QuantityForm& f, double v) {
    const Unit* chosen = &f.units[0];
    for (const Unit& u : f.units) {
        if (!u.token) break;
        chosen = &u;
        if (std::fabs(v) >= u.scale) break;
    }
    // Zero in the unit of one, when there is one.
    if (v == 0.0)
        for (const Unit& u : f.units) {
            if (!u.token) break;
            if (u.scale == 1.0) return u;
        }
    return *chosen;
}

const char* si_unit(Quantity q) {
    switch (q) {
    case Quantity::Voltage: return "V";
    case Quantity::Current: return "A";
    case Quantity::Resistance: return "ohm";
    case Quantity::Capacitance: return "F";
    case Quantity::Temperature: return "\xB0" "C";
    default: return "";
    }
}

}  // namespace

const std::vector<Profile>& profiles() {
    static const std::vector<Profile> kTable = {kMultifunction, kCompact};
    return kTable;
}

const Profile* find_profile(const std::string& name) {
    if (name.empty()) return &profiles().front();
    for (const Profile& p : profiles())
        if (name == p.name) return &p;
    return nullptr;
}

ComposeResult compose(const Profile& profile, const SetPoint& p) {
    ComposeResult r;
    if (p.quantity == Quantity::Off) {
        r.commands = Commands{};
        return r;
    }
    if (!std::isfinite(p.value) || !std::isfinite(p.frequency) || !std::isfinite(p.duty) || p.frequency < 0) {
        r.error = "the set-point is not a number";
        return r;
    }
    const bool ac = p.frequency > 0;
    const bool zero_like = p.quantity == Quantity::Short || p.quantity == Quantity::Open;
    const QuantityForm* form = nullptr;
    for (const QuantityForm& f : profile.forms) {
        if (f.quantity == Quantity::Off) break;
        if (f.quantity == p.quantity && (zero_like || f.ac == ac)) {
            form = &f;
            break;
        }
    }
    if (!form) {
        r.error = std::string("this calibrator (") + profile.name + ") has no " + (ac ? "alternating " : "") +
                  quantity_name(p.quantity) + " output";
        return r;
    }
    Commands c;
    if (!form->command) {
        // Nothing connected: the output stays in standby.
        r.commands = c;
        return r;
    }
    if (zero_like) {
        c.lines.push_back(form->command);
        c.operate = true;
        r.commands = c;
        return r;
    }
    // Direct voltages and currents go both ways; the rest stays within [min, max].
    const bool bipolar = !ac && (p.quantity == Quantity::Voltage || p.quantity == Quantity::Current);
    const double low = bipolar ? -form->max : form->min;
    if (p.value < low || p.value > form->max) {
        r.error = describe(p) + " is outside this calibrator's range (" + profile.name + ")";
        return r;
    }
    if (ac && (p.frequency < form->min_frequency || p.frequency > form->max_frequency)) {
        r.error = number(p.frequency) + " Hz is outside this calibrator's frequency range (" + profile.name + ")";
        return r;
    }
    const Unit& u = unit_for(*form, p.value);
    std::string line = form->command;
    replace(line, "{value}", number(p.value / u.scale));
    replace(line, "{unit}", u.token);
    replace(line, "{frequency}", number(p.frequency));
    c.lines.push_back(line);
    const bool square = ac && p.duty != 50.0;
    if (square) {
        if (!profile.duty || p.duty < profile.min_duty || p.duty > profile.max_duty) {
            r.error = "a duty cycle of " + number(p.duty) + " % is beyond this calibrator (" + profile.name + ")";
            return r;
        }
        std::string d = profile.duty;
        replace(d, "{duty}", number(p.duty));
        c.lines.push_back(d);
    }
    c.operate = true;
    r.commands = c;
    return r;
}

std::string describe(const SetPoint& p) {
    switch (p.quantity) {
    case Quantity::Off: return "standby";
    case Quantity::Short: return "short circuit";
    case Quantity::Open: return "nothing connected";
    default: break;
    }
    // Five significant digits in the unit of the magnitude, as a display shows them.
    static const struct { double scale; const char* prefix; } kPrefixes[] = {
        {1e6, "M"}, {1e3, "k"}, {1, ""}, {1e-3, "m"}, {1e-6, "\xB5"}, {1e-9, "n"}, {1e-12, "p"}};
    double scale = 1;
    const char* prefix = "";
    if (p.quantity != Quantity::Temperature && p.value != 0.0) {
        for (const auto& k : kPrefixes) {
            // Kilo and mega for resistances only: 1000.0 V reads better than 1.0000 kV.
            if (k.scale > 1 && p.quantity != Quantity::Resistance) continue;
            scale = k.scale;
            prefix = k.prefix;
            if (std::fabs(p.value) >= k.scale * 0.9999995) break;
        }
    }
    const double v = p.value / scale;
    const double a = std::fabs(v);
    const int decimals = a >= 1000 ? 1 : a >= 100 ? 2 : a >= 10 ? 3 : 4;
    char t[96];
    std::snprintf(t, sizeof t, "%.*f %s%s", decimals, v, prefix, si_unit(p.quantity));
    std::string out = t;
    if (p.frequency > 0) out += ", " + number(p.frequency) + " Hz";
    if (p.frequency > 0 && p.duty != 50.0) out += ", " + number(p.duty) + " %";
    return out;
}

double voltage_of(const SetPoint& p) {
    return p.quantity == Quantity::Voltage ? std::fabs(p.value) : 0.0;
}

}  // namespace instruments
