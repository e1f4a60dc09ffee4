// How the simulated meter turns what is applied to its inputs into the
// digits it shows: the raw reading of each range (with its gain and offset
// errors), the correction by the coefficient words of its EEPROM, and the
// layout of the display text. docs/simulator.md describes the model.
#include "sim_internal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

enum SimFunction {
    FN_NONE, FN_VOLT, FN_CURRENT, FN_OHM, FN_CONT, FN_CAPA, FN_DIODE, FN_TEMP,
    FN_DB, FN_TESTLINE, FN_POWER, FN_FREQ, FN_CHRONO, FN_CYCLE, FN_COUNT
};

// One range: its digit, how its digits read, and which words correct it.
struct RangeDef {
    int digit;
    const char* prefix;  // first character of the unit text
    double si;           // one display unit in SI
    int dec5;            // decimals with 5 digits (high resolution)
    double fs;           // full scale (automatic ranging moves up past it)
    int err;             // SimRange of its errors, -1 none
    int off_word;        // offset word, -1 none
    double off_unit;     // display units per unit of the offset word
    int slope_word;      // slope word, -1 none
    int slope_kind;      // 1 deviation in 1e-5 (signed word), 3 four decimals
    int ref_word;        // capacitance: reciprocal slope of the reference resistor range
};

const RangeDef kVolt[] = {
    {0, "m", 1e-3, 2, 500, SIM_R_500MV, 0, 1e-3, 5, 1, -1},
    {1, " ", 1, 4, 5, SIM_R_5V, 1, 1e-5, 6, 1, -1},
    {2, " ", 1, 3, 50, SIM_R_50V, 2, 1e-4, 7, 1, -1},
    {3, " ", 1, 2, 500, SIM_R_500V, 3, 1e-3, 8, 1, -1},
    {4, " ", 1, 1, 1000, SIM_R_1000V, 4, 1e-2, 9, 1, -1},
};
const RangeDef kCurrent[] = {
    {0, "u", 1e-6, 2, 500, SIM_R_500UA, 10, 1e-3, 16, 1, -1},
    {1, "m", 1e-3, 4, 5, SIM_R_5MA, 11, 1e-5, 17, 1, -1},
    {2, "m", 1e-3, 3, 50, SIM_R_50MA, 12, 1e-4, 18, 1, -1},
    {3, "m", 1e-3, 2, 500, SIM_R_500MA, 13, 1e-3, 19, 1, -1},
    {5, " ", 1, 3, 10, SIM_R_10A, 15, 1e-4, 21, 1, -1},
};
// The lead resistance (word 22, in units of 0.001 ohm) is taken off every range.
const RangeDef kOhm[] = {
    {0, " ", 1, 2, 500, SIM_R_500OHM, 22, 1e-3, 23, 1, 39},
    {1, "k", 1e3, 4, 5, SIM_R_5KOHM, 22, 1e-6, 24, 1, 40},
    {2, "k", 1e3, 3, 50, SIM_R_50KOHM, 22, 1e-6, 25, 1, 41},
    {3, "k", 1e3, 2, 500, SIM_R_500KOHM, 22, 1e-6, 26, 1, 42},
    {4, "M", 1e6, 4, 5, SIM_R_5MOHM, 22, 1e-9, 27, 1, 43},
    {5, "M", 1e6, 3, 50, SIM_R_50MOHM, 22, 1e-9, 28, 3, -1},
};
// Capacitance shows 4 digits whatever the resolution (dec5 - 1 decimals);
// word 29 holds the stray capacitance in units of 0.001 nF.
const RangeDef kCapa[] = {
    {0, "n", 1e-9, 3, 50, SIM_R_CAPA, 29, 1e-3, 30, 3, 42},
    {1, "n", 1e-9, 2, 500, SIM_R_CAPA, 29, 1e-3, 30, 3, 42},
    {2, "u", 1e-6, 4, 5, SIM_R_CAPA, 29, 1e-6, 30, 3, 41},
    {3, "u", 1e-6, 3, 50, SIM_R_CAPA, 29, 1e-6, 30, 3, 40},
    {4, "u", 1e-6, 2, 500, SIM_R_CAPA, 29, 1e-6, 30, 3, 39},
    {5, "u", 1e-6, 1, 5000, SIM_R_CAPA, 29, 1e-6, 30, 3, 39},
    {6, "m", 1e-3, 3, 50, SIM_R_CAPA, 29, 1e-9, 30, 3, 39},
};
const RangeDef kDiode[] = {{0, " ", 1, 4, 9.9999, SIM_R_DIODE, 31, 1e-4, 32, 0, -1}};
const RangeDef kTemp[] = {{1, " ", 1, 2, 999.99, -1, -1, 0, -1, 0, -1}};
const RangeDef kCont[] = {{0, " ", 1, 2, 500, SIM_R_500OHM, 22, 1e-3, 23, 1, -1}};
const RangeDef kDb[] = {{0, " ", 1, 2, 999.99, -1, -1, 0, -1, 0, -1}};
const RangeDef kTestline[] = {{1, " ", 1, 2, 999.99, -1, -1, 0, -1, 0, -1}};
const RangeDef kPower[] = {
    {0, " ", 1, 4, 5, -1, -1, 0, -1, 0, -1},
    {1, " ", 1, 3, 50, -1, -1, 0, -1, 0, -1},
    {2, " ", 1, 2, 500, -1, -1, 0, -1, 0, -1},
    {3, " ", 1, 1, 5000, -1, -1, 0, -1, 0, -1},
};
const RangeDef kFreq[] = {
    {0, " ", 1, 4, 5, -1, -1, 0, -1, 0, -1},
    {1, " ", 1, 3, 50, -1, -1, 0, -1, 0, -1},
    {2, " ", 1, 2, 500, -1, -1, 0, -1, 0, -1},
    {3, "k", 1e3, 4, 5, -1, -1, 0, -1, 0, -1},
    {4, "k", 1e3, 3, 50, -1, -1, 0, -1, 0, -1},
    {5, "k", 1e3, 2, 500, -1, -1, 0, -1, 0, -1},
};
const RangeDef kChrono[] = {
    {0, "m", 1e-3, 2, 500, -1, -1, 0, -1, 0, -1},
    {1, " ", 1, 4, 5, -1, -1, 0, -1, 0, -1},
    {2, " ", 1, 3, 50, -1, -1, 0, -1, 0, -1},
};
const RangeDef kCycle[] = {{0, " ", 1, 3, 99.999, -1, -1, 0, -1, 0, -1}};
const RangeDef kCount[] = {{0, " ", 1, 0, 99999, -1, -1, 0, -1, 0, -1}};

struct FunctionDef {
    SimFunction fn;
    const RangeDef* ranges;
    int count;
};

template <size_t N> FunctionDef def(SimFunction fn, const RangeDef (&r)[N]) {
    return FunctionDef{fn, r, static_cast<int>(N)};
}

constexpr double kDiodeNominalSlope = 1.0 / 2.3;
constexpr double kPtAlpha = 0.00385;
constexpr double kSqrt2 = 1.4142135623730951;

bool current_position(int commut) { return commut >= 8 && commut <= 13; }

int ac_kind(int config) { return config - 16; }  // 0 DC, 2 pk+, 3 pk-, 4 AC, 6 AC+DC

FunctionDef function_of(const SimMeter& m) {
    switch (m.config) {
    case 10: return def(FN_TEMP, kTemp);
    case 11: return def(FN_CONT, kCont);
    case 13: return def(FN_DIODE, kDiode);
    case 14: return def(FN_OHM, kOhm);
    case 15: return def(FN_CAPA, kCapa);
    case 16: case 18: case 19: case 20: case 22:
        return current_position(m.commut) ? def(FN_CURRENT, kCurrent) : def(FN_VOLT, kVolt);
    case 24: return def(FN_DB, kDb);
    case 25: return def(FN_TESTLINE, kTestline);
    case 26: return def(FN_POWER, kPower);
    case 41: return def(FN_FREQ, kFreq);
    case 42: case 43: return def(FN_CHRONO, kChrono);
    case 44: case 45: return def(FN_CYCLE, kCycle);
    case 46: case 47: return def(FN_COUNT, kCount);
    default: return FunctionDef{FN_NONE, nullptr, 0};
    }
}

// ---------------------------------------------------------------- coefficient words

int nib(unsigned short w, int i) { return (w >> (12 - 4 * i)) & 15; }

int digits_word(unsigned short w) { return nib(w, 0) * 1000 + nib(w, 1) * 100 + nib(w, 2) * 10 + nib(w, 3); }

// Magnitude in four digits, the sign in bit 3 of the first one.
int signed_word(unsigned short w) {
    int mag = (nib(w, 0) & 7) * 1000 + nib(w, 1) * 100 + nib(w, 2) * 10 + nib(w, 3);
    return (nib(w, 0) & 8) ? -mag : mag;
}

double slope_of(const SimMeter& m, int word, int kind) {
    if (word < 0) return 1.0;
    unsigned short w = m.eeprom[word];
    if (kind == 1) return 1.0 + signed_word(w) * 1e-5;
    if (kind == 3) {
        // Four decimals, integer part dropped: 0.8 to 1.7999.
        int d = digits_word(w);
        return d >= 8000 ? d / 10000.0 : 1.0 + d / 10000.0;
    }
    // Diode: a slope below 1, four decimals; an erased word means nominal.
    int d = digits_word(w);
    return d == 0 ? kDiodeNominalSlope : d / 10000.0;
}

// Words 38 (first decimal) and 37 (decimals 2 to 5): 0.4 to 1.39999.
double ac_slope(const SimMeter& m) {
    int t = nib(m.eeprom[38], 3);
    double f = t / 10.0 + digits_word(m.eeprom[37]) / 100000.0;
    return t >= 4 ? f : 1.0 + f;
}

bool narrow_model(int code) { return code == 0 || code == 8; }

int rms_code(const SimMeter& m) {
    return m.eeprom[35] & (narrow_model(sim_model_code(m)) ? 0xFF : 0x3FF);
}

int rms_best(const SimMeter& m) {
    if (m.rms_best >= 0) return m.rms_best;
    return narrow_model(sim_model_code(m)) ? 130 : 600;
}

double rms_per_code(const SimMeter& m) {
    if (m.rms_per_code > 0.0) return m.rms_per_code;
    return narrow_model(sim_model_code(m)) ? 1.0 : 0.25;
}

// Residue of word 34 in counts; models 0 and 8 keep it negated.
double rms_residue_word(const SimMeter& m) {
    double z = signed_word(m.eeprom[34]) / 10.0;
    return narrow_model(sim_model_code(m)) ? -z : z;
}

double gain(const SimMeter& m, int err) { return err >= 0 ? m.gain[err] : 1.0; }
double offset(const SimMeter& m, int err) { return err >= 0 ? m.offset[err] : 0.0; }

// ---------------------------------------------------------------- inputs

// What the function sees. quantity: the SI value; nan when the input is open
// for a function that then shows an overflow.
struct Input {
    double dc = 0.0;
    double ac = 0.0;   // RMS of the alternating part
    double frequency = 0.0;
    bool open = false;
};

Input input_for(const SimMeter& m, SimFunction fn, const RangeDef& r) {
    const SimSignal& s = m.signal;
    Input in;
    auto take = [&](SimQuantity q, int terminals) {
        if (s.quantity != q || s.terminals != terminals) return false;
        if (s.frequency > 0.0) {
            in.ac = std::fabs(s.value);
            in.dc = s.dc;
            in.frequency = s.frequency;
        } else {
            in.dc = s.value;
        }
        return true;
    };
    switch (fn) {
    case FN_VOLT: case FN_DB: case FN_TESTLINE: case FN_FREQ: case FN_CYCLE: case FN_CHRONO: case FN_COUNT:
        if (!take(SIM_VOLT, SIM_TERM_V) && (fn == FN_FREQ || fn == FN_CYCLE || fn == FN_CHRONO)) {
            // Frequency functions also count a current signal.
            bool fuse_ok = s.terminals == SIM_TERM_10A ? !m.flags.fuse2 : !m.flags.fuse1;
            if (fuse_ok) take(SIM_AMPERE, s.terminals);
        }
        break;
    case FN_CURRENT: {
        int terminals = r.digit == 5 ? SIM_TERM_10A : SIM_TERM_MA;
        bool fuse_ok = r.digit == 5 ? !m.flags.fuse2 : !m.flags.fuse1;
        if (fuse_ok) take(SIM_AMPERE, terminals);
        break;
    }
    case FN_OHM: case FN_CONT:
        if (s.quantity == SIM_SHORT && s.terminals == SIM_TERM_V) in.dc = 0.0;
        else if (!take(SIM_OHM, SIM_TERM_V)) in.open = true;
        break;
    case FN_CAPA:
        if (s.quantity == SIM_SHORT && s.terminals == SIM_TERM_V) in.open = true;  // no charge builds up
        else take(SIM_FARAD, SIM_TERM_V);
        break;
    case FN_DIODE:
        if (s.quantity == SIM_SHORT && s.terminals == SIM_TERM_V) in.dc = 0.0;
        else if (!take(SIM_VOLT, SIM_TERM_V)) in.open = true;
        break;
    case FN_TEMP:
        if (!take(SIM_CELSIUS, SIM_TERM_V)) in.open = true;
        break;
    case FN_POWER:
        take(SIM_VA, SIM_TERM_V);
        break;
    case FN_NONE:
        break;
    }
    return in;
}

// ---------------------------------------------------------------- raw and corrected readings

// Reading of a resistance range in display units, raw or corrected.
double ohm_reading(const SimMeter& m, const RangeDef& r, double ohms, bool corrected) {
    double raw = gain(m, r.err) * ohms / r.si + m.offset[SIM_R_500OHM] / r.si;
    if (!corrected) return raw;
    return (raw - signed_word(m.eeprom[22]) * r.off_unit) * slope_of(m, r.slope_word, r.slope_kind);
}

// RMS converter: gain of the path, its trimmed zero and its residue, in
// display units of range r (both are a number of counts on every range).
double rms_raw(const SimMeter& m, const RangeDef& r, double path_gain, double rms_units) {
    double count = std::pow(10.0, -r.dec5);
    double zero = rms_per_code(m) * (rms_code(m) - rms_best(m)) * count;
    double signal = path_gain * m.gain[SIM_R_RMS] * rms_units;
    return std::sqrt(signal * signal + zero * zero) + m.offset[SIM_R_RMS] * count;
}

// Value in display units of range r, before relative mode and memory.
// Returns false for an open input (overflow).
bool measure(const SimMeter& m, SimFunction fn, const RangeDef& r, double* value) {
    Input in = input_for(m, fn, r);
    if (in.open) return false;
    bool corrected = !m.flags.type;
    switch (fn) {
    case FN_VOLT: case FN_CURRENT: {
        int kind = ac_kind(m.config);
        double g = gain(m, r.err);
        if (kind == 4 || kind == 6) {
            double rms = kind == 4 ? in.ac : std::sqrt(in.ac * in.ac + in.dc * in.dc);
            double raw = rms_raw(m, r, g, rms / r.si);
            if (!corrected) {
                *value = raw;
                return true;
            }
            double count = std::pow(10.0, -r.dec5);
            *value = (raw - rms_residue_word(m) * count) * slope_of(m, r.slope_word, 1) * ac_slope(m);
            return true;
        }
        double x = in.dc;
        if (kind == 2) x = in.dc + in.ac * kSqrt2;
        if (kind == 3) x = in.dc - in.ac * kSqrt2;
        x /= r.si;
        if (r.err == SIM_R_500MV && x < 0) g = m.gain[SIM_R_500MV_NEG];
        double raw = g * x + offset(m, r.err);
        if (!corrected) {
            *value = raw;
            return true;
        }
        double c = (raw - signed_word(m.eeprom[r.off_word]) * r.off_unit) * slope_of(m, r.slope_word, 1);
        if (r.err == SIM_R_500MV && c < 0) c *= slope_of(m, 33, 1);
        *value = c;
        return true;
    }
    case FN_OHM: case FN_CONT:
        *value = ohm_reading(m, r, in.dc, corrected);
        return true;
    case FN_CAPA: {
        // Charge time through the reference resistor of the range: the raw
        // reading carries that resistor's error, the reciprocal slope word
        // takes it off again.
        const RangeDef& ref = kOhm[r.ref_word - 39];
        double raw = m.gain[SIM_R_CAPA] * (in.dc / r.si + m.offset[SIM_R_CAPA] * 1e-9 / r.si) / m.gain[ref.err];
        if (!corrected) {
            *value = raw;
            return true;
        }
        *value = (raw - signed_word(m.eeprom[29]) * r.off_unit) * slope_of(m, 30, 3) *
                 slope_of(m, r.ref_word, 1);
        return true;
    }
    case FN_DIODE: {
        double raw = m.gain[SIM_R_DIODE] * in.dc + m.offset[SIM_R_DIODE];
        *value = corrected ? (raw - signed_word(m.eeprom[31]) * r.off_unit) * slope_of(m, 32, 0) : raw;
        return true;
    }
    case FN_TEMP: {
        // Pt100 through the 500 ohm range, Pt1000 through the 5 kohm range.
        double r0 = m.flags.sensorpt ? 100.0 : 1000.0;
        const RangeDef& ohm = m.flags.sensorpt ? kOhm[0] : kOhm[1];
        double shown = ohm_reading(m, ohm, r0 * (1.0 + kPtAlpha * in.dc), corrected) * ohm.si;
        double celsius = (shown / r0 - 1.0) / kPtAlpha;
        *value = m.flags.degre ? celsius * 9.0 / 5.0 + 32.0 : celsius;
        return true;
    }
    case FN_DB: {
        double volts = in.ac > 0 ? in.ac : std::fabs(in.dc);
        if (volts <= 0.0) return false;
        double ref = std::sqrt(0.001 * (m.ohm_value > 0 ? m.ohm_value : 600));
        *value = 20.0 * std::log10(volts / ref);
        return true;
    }
    case FN_TESTLINE:
        *value = in.ac;
        return true;
    case FN_POWER:
        *value = std::fabs(in.dc);
        return true;
    case FN_FREQ:
        *value = in.frequency / r.si;
        return true;
    case FN_CHRONO:
        *value = in.frequency > 0 ? (1.0 / in.frequency) / r.si : 0.0;
        return true;
    case FN_CYCLE: {
        double duty = in.frequency > 0 ? m.signal.duty : 0.0;
        *value = m.config == 45 && in.frequency > 0 ? 100.0 - duty : duty;
        return true;
    }
    case FN_COUNT:
        *value = 0.0;
        return true;
    case FN_NONE:
        break;
    }
    return false;
}

int digits_of(const SimMeter& m, SimFunction fn) {
    if (fn == FN_CAPA) return 4;
    return m.flags.resol ? 5 : 4;
}

int decimals_of(const RangeDef& r, int digits) {
    int d = digits == 5 ? r.dec5 : r.dec5 - 1;
    return d < 0 ? 0 : d;
}

// Automatic ranging moves up past full scale; the display shows up to 10 %
// more before it overflows, as far as its digits go.
constexpr double kOverrange = 1.1;

bool fits(double value, const RangeDef& r, int digits, double limit = 1.0) {
    int dec = decimals_of(r, digits);
    double counts = std::fabs(value) * std::pow(10.0, dec);
    return std::llround(counts) <= std::llround(limit * r.fs * std::pow(10.0, dec)) &&
           std::llround(counts) < std::llround(std::pow(10.0, digits));
}

// Candidate ranges for automatic ranging, in the order they are tried.
void auto_candidates(const SimMeter& m, const FunctionDef& f, int* first, int* last) {
    *first = 0;
    *last = f.count - 1;
    if (f.fn == FN_VOLT) {
        if (m.commut == 5) *last = 0;
        else *first = 1;
    } else if (f.fn == FN_CURRENT) {
        if (m.commut == 9) *first = *last = 4;  // 10 A
        else if (m.commut >= 10 && m.commut <= 12) *first = *last = m.commut - 9;
        else *last = 3;
    }
}

// The range in use: the fixed one, or the smallest that shows the input.
const RangeDef* range_in_use(const SimMeter& m, const FunctionDef& f) {
    if (!f.ranges) return nullptr;
    if (f.count == 1) return &f.ranges[0];
    // The range chosen before a frequency or time function is that of the
    // input voltage; the frequency display always finds its own range.
    const bool temps = f.fn == FN_FREQ || f.fn == FN_CHRONO || f.fn == FN_CYCLE || f.fn == FN_COUNT;
    if (!m.autorange && !temps) {
        for (int i = 0; i < f.count; ++i)
            if (f.ranges[i].digit == m.range) return &f.ranges[i];
        return nullptr;
    }
    int first, last;
    auto_candidates(m, f, &first, &last);
    int digits = digits_of(m, f.fn);
    for (int i = first; i <= last; ++i) {
        double v = 0;
        if (!measure(m, f.fn, f.ranges[i], &v)) return &f.ranges[last];
        if (fits(v, f.ranges[i], digits)) return &f.ranges[i];
    }
    return &f.ranges[last];
}

std::string unit_text(const SimMeter& m, SimFunction fn, const RangeDef& r) {
    std::string base;
    int kind = ac_kind(m.config);
    switch (fn) {
    case FN_VOLT: base = kind == 4 ? "VAC" : kind == 6 ? "VAC+DC" : "VDC"; break;
    case FN_CURRENT: base = kind == 4 ? "AAC" : kind == 6 ? "AAC+DC" : "ADC"; break;
    case FN_OHM: case FN_CONT: base = "OHM"; break;
    case FN_CAPA: base = "F"; break;
    case FN_DIODE: base = "VD"; break;
    case FN_TEMP: base = m.flags.degre ? "F" : "C"; break;
    case FN_DB: base = "dB"; break;
    case FN_TESTLINE: base = "VACTL"; break;
    case FN_POWER: base = "VA"; break;
    case FN_FREQ: base = "HZ"; break;
    case FN_CHRONO: base = m.config == 42 ? "s+" : "s-"; break;
    case FN_CYCLE: base = m.config == 44 ? "%+" : "%-"; break;
    case FN_COUNT: base = m.config == 46 ? "CNT+" : "CNT-"; break;
    case FN_NONE: base = "---"; break;
    }
    std::string u = std::string(r.prefix) + base;
    u.resize(8, ' ');
    return u;
}

}  // namespace

// ---------------------------------------------------------------- entry points

int sim_model_code(const SimMeter& m) {
    int v = m.eeprom[60];
    if ((v >= 0 && v <= 5) || (v >= 8 && v <= 13)) return v;
    return -1;
}

int sim_model_range(const SimMeter& m) {
    FunctionDef f = function_of(m);
    const bool temps = f.fn == FN_FREQ || f.fn == FN_CHRONO || f.fn == FN_CYCLE || f.fn == FN_COUNT;
    if ((!m.autorange && !temps) || !f.ranges) return m.range;
    const RangeDef* r = range_in_use(m, f);
    return r ? r->digit : m.range;
}

SimReading sim_model_read(SimMeter& m) {
    SimReading out;
    FunctionDef f = function_of(m);
    const RangeDef* r = range_in_use(m, f);
    static const RangeDef kNone = {0, " ", 1, 4, 0, -1, -1, 0, -1, 0, -1};
    if (!r) {
        out.overflow = true;
        r = f.ranges ? &f.ranges[0] : &kNone;
    }
    out.range = r->digit;
    out.digits = digits_of(m, f.fn);
    out.decimals = decimals_of(*r, out.digits);
    out.si_factor = r->si;
    out.unit = unit_text(m, f.fn, *r);
    if (out.overflow) return out;

    double v = 0;
    bool ok = measure(m, f.fn, *r, &v);
    double si = v * r->si;
    if (ok && m.flags.rel) si -= m.reference_si;
    if (m.held) {
        ok = !m.held_overflow;
        si = m.held_si;
    } else if (m.flags.lrhd && ok) {
        if (!m.peak_valid || std::fabs(si) > std::fabs(m.peak_si)) {
            m.peak_si = si;
            m.peak_valid = true;
        }
        si = m.peak_si;
    }
    v = si / r->si;
    out.overflow = !ok || !fits(v, *r, out.digits, kOverrange);
    out.value = out.overflow ? 0.0 : v;
    if (m.flags.mem && !m.held) {
        m.held = true;
        m.held_si = si;
        m.held_overflow = out.overflow;
    }
    return out;
}

std::string sim_model_frame(const SimReading& r) {
    int dec = r.decimals < 0 ? 0 : (r.decimals > 6 ? 6 : r.decimals);
    int whole = r.digits - dec;
    if (whole < 1) whole = 1;
    if (whole > 6) whole = 6;
    std::string body;
    char sign = ' ';
    if (r.overflow) {
        body = std::string(static_cast<size_t>(whole), 'X');
        if (dec > 0) body += "." + std::string(static_cast<size_t>(dec), 'X');
    } else {
        long long counts = std::llround(std::fabs(r.value) * std::pow(10.0, dec));
        if (counts > 999999999999LL) counts = 999999999999LL;
        char digits[32];
        std::snprintf(digits, sizeof digits, "%0*lld", whole + dec, counts);
        body = digits;
        if (dec > 0) body.insert(body.size() - static_cast<size_t>(dec), ".");
        if (r.value < 0 && counts != 0) sign = '-';
    }
    if (body.size() > 6) body = body.substr(body.size() - 6);
    std::string text(1, sign);
    text += std::string(6 - body.size(), ' ') + body;
    return text + r.unit;
}

std::string sim_model_secondary(const SimMeter& m, const SimReading& r) {
    std::string s(10, '0');
    long long counts = 0;
    bool tenth = false;
    if (!r.overflow) {
        // The secondary frame carries four digits; a fifth one is flagged
        // by bit 0 of byte 6 (value divided by 10).
        int dec4 = r.digits == 5 ? r.decimals - 1 : r.decimals;
        tenth = r.digits == 5;
        counts = std::llround(std::fabs(r.value) * std::pow(10.0, dec4 + (tenth ? 1 : 0)));
        if (counts > 99999) counts = 99999;
    }
    for (int i = 0; i < 5; ++i) {
        s[static_cast<size_t>(i)] = static_cast<char>('0' + counts % 10);
        counts /= 10;
    }
    s[5] = static_cast<char>('0' + r.range + (!r.overflow && r.value < 0 ? 8 : 0));
    s[6] = r.overflow ? '8' : (tenth ? '1' : '0');
    s[7] = static_cast<char>('0' + (m.commut & 15));
    s[8] = static_cast<char>('0' + (m.config & 15));
    s[9] = static_cast<char>('0' + ((m.config >> 4) & 15));
    return s;
}

bool sim_model_set_reference(SimMeter& m, const std::string& six) {
    if (six.size() != 6) return false;
    auto digit = [&](size_t i) {
        char c = six[i];
        return (c >= '0' && c <= '9') ? c - '0' : 0;  // blanks of the field count as 0
    };
    FunctionDef f = function_of(m);
    double value = 0;
    switch (f.fn) {
    case FN_VOLT: case FN_CURRENT: case FN_OHM: case FN_CAPA: {
        // Least significant digit first; the last character is the range k
        // (plus 8 for a negative value). Factor 1e-5 of V, mA, kohm or uF.
        int k = six[5] - '0';
        bool negative = k >= 8;
        if (negative) k -= 8;
        int count = 5, shift = 0;
        if (f.fn == FN_CAPA) count = 4;
        else if (!m.flags.resol) { count = 4; shift = 1; }
        for (int i = 0; i < count; ++i) value += digit(static_cast<size_t>(i)) * std::pow(10.0, k + shift + i) * 1e-5;
        double unit = f.fn == FN_VOLT ? 1.0 : f.fn == FN_CURRENT ? 1e-3 : f.fn == FN_OHM ? 1e3 : 1e-6;
        value *= negative ? -unit : unit;
        break;
    }
    case FN_TEMP: {
        int p = m.flags.sensorpt ? 0 : 1;
        for (int i = 0; i < 5; ++i) value += digit(static_cast<size_t>(i)) * std::pow(10.0, i + p) * 0.01;
        break;
    }
    case FN_DB: {
        // d5 d4 d2 d1 d0 (high resolution) or d4 d2 d1 d0 "0", then the sign digit.
        static const double hi[] = {0.01, 0.1, 1, 10, 100};
        static const double lo[] = {0.1, 1, 10, 100};
        if (m.flags.resol) for (int i = 0; i < 5; ++i) value += digit(static_cast<size_t>(i)) * hi[i];
        else for (int i = 0; i < 4; ++i) value += digit(static_cast<size_t>(i)) * lo[i];
        if (six[5] == '9') value = -value;
        break;
    }
    case FN_CONT: case FN_TESTLINE: case FN_CYCLE: {
        bool five = f.fn == FN_CONT && m.flags.resol;
        static const double hi[] = {0.01, 0.1, 1, 10, 100};
        static const double lo[] = {0.1, 1, 10, 100};
        if (five) for (int i = 0; i < 5; ++i) value += digit(static_cast<size_t>(i)) * hi[i];
        else if (f.fn == FN_CYCLE) for (int i = 0; i < 4; ++i) value += digit(static_cast<size_t>(i)) * hi[i] ;
        else for (int i = 0; i < 4; ++i) value += digit(static_cast<size_t>(i)) * lo[i];
        break;
    }
    case FN_DIODE: {
        static const double w[] = {0.001, 0.01, 0.1, 1};
        for (int i = 0; i < 4; ++i) value += digit(static_cast<size_t>(i)) * w[i];
        break;
    }
    default:
        return false;
    }
    m.reference_si = value;
    return true;
}

void sim_model_switch_defaults(SimMeter& m) {
    m.autorange = true;
    m.range = 0;
    switch (m.commut) {
    case 0: m.config = 14; break;
    case 1: m.config = 15; break;
    case 3: m.config = 10; m.autorange = false; m.range = 1; break;
    case 4: m.config = 20; m.range = 1; break;
    case 5: m.config = 16; m.autorange = false; m.range = 0; break;
    case 9: m.config = 16; m.autorange = false; m.range = 5; break;
    case 10: case 11: case 12: m.config = 16; m.autorange = false; m.range = m.commut - 9; break;
    default: m.config = 16; m.range = current_position(m.commut) ? 0 : 1; break;
    }
    m.flags.ranging = m.autorange;
}

void sim_model_factory(SimMeter& m) {
    for (auto& w : m.eeprom) w = 0;
    m.eeprom[35] = 550;       // RMS converter trim, not yet adjusted
    m.eeprom[55] = 0x0600;    // reference resistance 600 ohm
    m.eeprom[60] = 1;         // model code
    m.eeprom[61] = 0x0015;    // last adjustment 15/06/24
    m.eeprom[62] = 0x0624;

    struct Err { SimRange r; double gain, offset; };
    static const Err kErrors[] = {
        {SIM_R_500MV, 1.0125, -0.25}, {SIM_R_500MV_NEG, 1.0098, 0.0},
        {SIM_R_5V, 0.9931, 0.0012}, {SIM_R_50V, 1.0047, 0.002}, {SIM_R_500V, 0.9962, 0.01},
        {SIM_R_1000V, 1.0083, 0.1},
        {SIM_R_500UA, 1.0154, 0.35}, {SIM_R_5MA, 0.9877, 0.0001}, {SIM_R_50MA, 1.0061, 0.002},
        {SIM_R_500MA, 0.9925, 0.02}, {SIM_R_10A, 1.0085, 0.004},
        {SIM_R_500OHM, 1.0072, 0.12}, {SIM_R_5KOHM, 0.9958, 0}, {SIM_R_50KOHM, 1.0036, 0},
        {SIM_R_500KOHM, 0.9949, 0}, {SIM_R_5MOHM, 1.0118, 0}, {SIM_R_50MOHM, 0.935, 0},
        {SIM_R_CAPA, 0.94, 0.45}, {SIM_R_DIODE, 2.19, 0.0012}, {SIM_R_RMS, 1.035, 3.0},
    };
    for (const Err& e : kErrors) {
        m.gain[e.r] = e.gain;
        m.offset[e.r] = e.offset;
    }
    m.rms_best = -1;
    m.rms_per_code = 0.0;
}

const char* sim_model_range_name(SimRange r) {
    static const char* const kNames[SIM_R_COUNT] = {
        "500mV", "500mV-", "5V", "50V", "500V", "1000V",
        "500uA", "5mA", "50mA", "500mA", "10A",
        "500ohm", "5kohm", "50kohm", "500kohm", "5Mohm", "50Mohm",
        "capa", "diode", "rms",
    };
    return (r >= 0 && r < SIM_R_COUNT) ? kNames[r] : "";
}
