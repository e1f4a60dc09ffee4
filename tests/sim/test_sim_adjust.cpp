// The simulated meter adjusted the way the program adjusts a meter: the
// reading without correction, the coefficient computed and encoded as the
// program does, the word written over the wire, and then the corrected
// reading must sit on the standard.
#include "sim_link.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>

namespace {

// ---------------------------------------------------------------- the program's conversions

std::string signed_word(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", std::abs(n) % 10000);
    if (n < 0) text[0] = "0123456789ABCDEF"[(text[0] - '0') + 8];
    return text;
}

int scan_without_point(std::string text) {
    size_t p = text.find('.');
    if (p != std::string::npos) text.erase(p, 1);
    int n = 0;
    std::sscanf(text.c_str(), "%d", &n);
    return n;
}

std::string conversion_offset1(const std::string& reading) {
    std::string w = signed_word(scan_without_point(reading) * 10);
    w[3] = '0';
    return w;
}

std::string conversion_offset2(const std::string& text) { return signed_word(scan_without_point(text)); }

std::string conversion_pente1(float slope) {
    float d = slope - 1.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", d);
    const char* point = std::strchr(text, '.');
    std::string digits(point + 2, 4);
    return conversion_offset2((d < 0 ? "-" : " ") + digits);
}

void conversion_pente2(float slope, std::string* tenths, std::string* digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", slope);
    const char* point = std::strchr(text, '.');
    *tenths = std::string("000") + point[1];
    *digits = std::string(point + 2, 4);
}

std::string conversion_pente3(float slope) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", slope);
    return std::string(std::strchr(text, '.') + 1, 4);
}

// ---------------------------------------------------------------- the adjustment points

enum Kind {
    OFFSET,       // zero reading -> conversion_offset1
    OFFSET2,      // zero reading -> conversion_offset2 (diode)
    SLOPE_Z,      // S / (m - Z) -> conversion_pente1
    SLOPE_NEG,    // S / (P1 (m - Z0)) -> conversion_pente1
    SLOPE,        // S / m -> conversion_pente1, then the range's offset word <- 0000
    OHM_Z,        // S / (m - Z) -> pente1, 1/slope -> pente1 at the reciprocal word
    OHM,          // S / m, same two words
    SLOPE3,       // S / m -> conversion_pente3
    CAPA,         // S P14 / (m - Z) -> conversion_pente3
    DIODE,        // S / (m - Z) -> conversion_pente3
    AC,           // S / (P1 (m - R)) -> conversion_pente2 into 37 and 38
};

struct Point {
    int row;
    int commut;
    const char* select;   // configuration selection command
    const char* range;    // range command
    SimQuantity quantity; // SIM_SHORT / SIM_OPEN for zero points
    double standard;      // in the unit of the label
    double si;            // SI value of one label unit
    double frequency;
    int terminals;
    Kind kind;
    int word;
    int word2;            // reciprocal word, or offset word set to 0000 after the slope
    std::vector<int> neutral;  // words set to 0000 when the point is prepared
    double tol_pct, tol_abs;   // acceptance after adjustment (model column 1)
};

const Point kPoints[] = {
    {0, 5, "210", "24:0", SIM_SHORT, 0, 1e-3, 0, SIM_TERM_V, OFFSET, 0, -1, {33, 5}, 0.05, 0.02},
    {1, 5, "210", "24:0", SIM_VOLT, 490, 1e-3, 0, SIM_TERM_V, SLOPE_Z, 5, -1, {}, 0.05, 0.02},
    {2, 5, "210", "24:0", SIM_VOLT, -490, 1e-3, 0, SIM_TERM_V, SLOPE_NEG, 33, -1, {}, 0.05, 0.02},
    {3, 6, "210", "24:1", SIM_SHORT, 0, 1, 0, SIM_TERM_V, OFFSET, 1, -1, {6}, 0.05, 0.0002},
    {4, 6, "210", "24:1", SIM_VOLT, 4.9, 1, 0, SIM_TERM_V, SLOPE_Z, 6, -1, {}, 0.05, 0.0002},
    {5, 6, "210", "24:2", SIM_VOLT, 49, 1, 0, SIM_TERM_V, SLOPE, 7, 2, {}, 0.05, 0.002},
    {6, 6, "210", "24:3", SIM_VOLT, 490, 1, 0, SIM_TERM_V, SLOPE, 8, 3, {}, 0.05, 0.02},
    {7, 6, "210", "24:4", SIM_VOLT, 990, 1, 0, SIM_TERM_V, SLOPE, 9, 4, {}, 0.05, 0.2},
    {9, 5, "216", "24:0", SIM_VOLT, 490, 1e-3, 400, SIM_TERM_V, AC, 37, 38, {}, 0.3, 0.3},
    {10, 0, "20>", "24:0", SIM_SHORT, 0, 1, 0, SIM_TERM_V, OFFSET, 22, -1, {23}, 0.07, 0.05},
    {11, 0, "20>", "24:0", SIM_OHM, 490, 1, 0, SIM_TERM_V, OHM_Z, 23, 39, {}, 0.07, 0.05},
    {12, 0, "20>", "24:1", SIM_OHM, 4.9, 1e3, 0, SIM_TERM_V, OHM, 24, 40, {}, 0.07, 0.0002},
    {13, 0, "20>", "24:2", SIM_OHM, 49, 1e3, 0, SIM_TERM_V, OHM, 25, 41, {}, 0.07, 0.002},
    {14, 0, "20>", "24:3", SIM_OHM, 490, 1e3, 0, SIM_TERM_V, OHM, 26, 42, {}, 0.07, 0.02},
    {15, 0, "20>", "24:4", SIM_OHM, 4.9, 1e6, 0, SIM_TERM_V, OHM, 27, 43, {}, 0.3, 0.0002},
    {16, 0, "20>", "24:5", SIM_OHM, 49, 1e6, 0, SIM_TERM_V, SLOPE3, 28, -1, {}, 1, 0.002},
    {17, 1, "20?", "24:0", SIM_OPEN, 0, 1e-9, 0, SIM_TERM_NONE, OFFSET, 29, -1, {30}, 1, 0.02},
    {18, 1, "20?", "24:1", SIM_FARAD, 490, 1e-9, 0, SIM_TERM_V, CAPA, 30, -1, {}, 1, 0.2},
    {19, 1, "20=", "", SIM_SHORT, 0, 1, 0, SIM_TERM_V, OFFSET2, 31, -1, {32}, 1, 0.02},
    {20, 1, "20=", "", SIM_VOLT, 1.9, 1, 0, SIM_TERM_V, DIODE, 32, -1, {}, 1, 0.02},
    {21, 8, "210", "24:0", SIM_OPEN, 0, 1e-6, 0, SIM_TERM_NONE, OFFSET, 10, -1, {16}, 0.2, 0.05},
    {22, 8, "210", "24:0", SIM_AMPERE, 490, 1e-6, 0, SIM_TERM_MA, SLOPE_Z, 16, -1, {}, 0.2, 0.05},
    {23, 8, "210", "24:1", SIM_AMPERE, 4.9, 1e-3, 0, SIM_TERM_MA, SLOPE, 17, 11, {}, 0.2, 0.0002},
    {24, 8, "210", "24:2", SIM_AMPERE, 49, 1e-3, 0, SIM_TERM_MA, SLOPE, 18, 12, {}, 0.05, 0.002},
    {25, 8, "210", "24:3", SIM_AMPERE, 490, 1e-3, 0, SIM_TERM_MA, SLOPE, 19, 13, {}, 0.2, 0.02},
    {26, 9, "210", "24:5", SIM_AMPERE, 9.9, 1, 0, SIM_TERM_10A, SLOPE, 21, 15, {}, 0.5, 0.005},
};

// Acceptance window of the reading before adjustment, as the program sets it.
void window(const Point& p, double* lo, double* hi) {
    const double S = p.standard;
    switch (p.row) {
    case 0: case 10: case 21: *lo = -0.799; *hi = 0.799; break;
    case 3: *lo = -0.00799; *hi = 0.00799; break;
    case 17: *lo = -0.799; *hi = 3.196; break;
    case 19: *lo = -79.99; *hi = 79.99; break;
    case 1: case 4: case 11: case 22: *lo = S / 1.07999 - 0.00799; *hi = S / 0.92001 + 0.00799; break;
    case 2: *lo = S / 0.92001 + 0.00799; *hi = S / 1.07999 - 0.00799; break;
    case 9: *lo = S / 1.39999; *hi = S / 0.4; break;
    case 16: case 18: *lo = S / 1.79999; *hi = S / 0.8; break;
    case 20: *lo = S * 2.3 / 1.79999 - 0.7999; *hi = S * 2.3 / 0.8 + 0.7999; break;
    default: *lo = S / 1.07999; *hi = S / 0.92001; break;
    }
}

// Verification points that no adjustment point measures directly: AC ranges
// through the DC slopes and the AC slope, capacitance ranges through the
// reciprocal resistance slopes, a peak function.
const Point kVerification[] = {
    {37, 4, "214", "24:1", SIM_VOLT, 4.9, 1, 400, SIM_TERM_V, SLOPE, -1, -1, {}, 0.3, 0.003},
    {39, 4, "214", "24:3", SIM_VOLT, 490, 1, 400, SIM_TERM_V, SLOPE, -1, -1, {}, 0.3, 0.3},
    {41, 6, "216", "24:1", SIM_VOLT, 4.9, 1, 400, SIM_TERM_V, SLOPE, -1, -1, {}, 0.3, 0.003},
    {56, 8, "214", "24:1", SIM_AMPERE, 4.9, 1e-3, 400, SIM_TERM_MA, SLOPE, -1, -1, {}, 0.6, 0.003},
    {66, 1, "20?", "24:0", SIM_FARAD, 49, 1e-9, 0, SIM_TERM_V, SLOPE, -1, -1, {}, 1, 0.02},
    {67, 1, "20?", "24:2", SIM_FARAD, 4.9, 1e-6, 0, SIM_TERM_V, SLOPE, -1, -1, {}, 1, 0.002},
    {68, 1, "20?", "24:3", SIM_FARAD, 49, 1e-6, 0, SIM_TERM_V, SLOPE, -1, -1, {}, 1, 0.02},
    {69, 1, "20?", "24:4", SIM_FARAD, 490, 1e-6, 0, SIM_TERM_V, SLOPE, -1, -1, {}, 1, 0.2},
    {28, 6, "212", "24:1", SIM_VOLT, 4.9, 1, 0, SIM_TERM_V, SLOPE, -1, -1, {}, 1.05, 0.0052},
};

class SimAdjust : public SimLink {
protected:
    // Readings as the program keeps them: the text of "30" (a minus sign
    // followed by a blank swapped, as the measurement loop does) and its value.
    std::string text() {
        std::string f = reading();
        EXPECT_EQ(f.size(), 15u);
        std::string t = f.substr(0, 7);
        if (t[0] == '-' && t[1] == ' ') std::swap(t[0], t[1]);
        return t;
    }
    float number(const std::string& t) {
        float v = 0;
        std::sscanf(t.c_str(), "%f", &v);
        return v;
    }
    void write(int address, const std::string& word) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", address);
        ASSERT_TRUE(command("00" + wire_hex(hex) + wire_hex(word))) << address << " " << word;
    }
    void mode(int uncorrected) {
        if (sim_state().flags.type != (uncorrected != 0)) {
            ASSERT_TRUE(command("248"));
        }
    }
    void set_up(const Point& p) {
        sim_set_switch(p.commut);
        ASSERT_TRUE(command(p.select));
        if (*p.range) {
            ASSERT_TRUE(command(p.range));
        }
    }
    void apply(const Point& p, double standard) {
        SimSignal s;
        s.quantity = p.quantity;
        s.value = standard * p.si;
        s.frequency = p.frequency;
        s.terminals = p.terminals;
        sim_apply(s);
    }

    // Part of an adjustment run: prepare, read without correction, compute
    // and write, as the program does for the row.
    void adjust(const Point& p) {
        SCOPED_TRACE("row " + std::to_string(p.row));
        mode(1);
        set_up(p);
        for (int w : p.neutral) write(w, "0000");
        apply(p, p.standard);
        std::string t = text();
        float m = number(t);
        double lo, hi;
        window(p, &lo, &hi);
        EXPECT_GE(m, lo);  // the program would refuse the point otherwise
        EXPECT_LE(m, hi);
        before_[p.row] = m;
        double S = p.standard;
        float slope = 0;
        switch (p.kind) {
        case OFFSET: write(p.word, conversion_offset1(t)); break;
        case OFFSET2: write(p.word, conversion_offset2(t)); break;
        case SLOPE_Z:
            slope = static_cast<float>(S / (m - before_[p.row - 1]));
            write(p.word, conversion_pente1(slope));
            break;
        case SLOPE_NEG:
            slope = static_cast<float>(S / (slopes_[1] * (m - before_[0])));
            write(p.word, conversion_pente1(slope));
            break;
        case SLOPE:
            slope = static_cast<float>(S / m);
            write(p.word, conversion_pente1(slope));
            write(p.word2, "0000");
            break;
        case OHM_Z: case OHM:
            slope = static_cast<float>(p.kind == OHM_Z ? S / (m - before_[p.row - 1]) : S / m);
            write(p.word, conversion_pente1(slope));
            write(p.word2, conversion_pente1(static_cast<float>(1.0 / slope)));
            break;
        case SLOPE3:
            slope = static_cast<float>(S / m);
            write(p.word, conversion_pente3(slope));
            break;
        case CAPA:
            slope = static_cast<float>(S * slopes_[14] / (m - before_[17]));
            write(p.word, conversion_pente3(slope));
            break;
        case DIODE:
            slope = static_cast<float>(S / (m - before_[19]));
            write(p.word, conversion_pente3(slope));
            break;
        case AC: {
            slope = static_cast<float>(S / (slopes_[1] * (m - residu_rms_)));
            std::string tenths, digits;
            conversion_pente2(slope, &tenths, &digits);
            write(37, digits);
            write(38, tenths);
            break;
        }
        }
        slopes_[p.row] = slope;
        mode(0);
    }

    // Corrected reading at value v of the point: inside the point's
    // tolerance, and no further off than the resolution of the words and of
    // the display explains (the meter's model is exact otherwise).
    void check(const Point& p, double v) {
        SCOPED_TRACE("row " + std::to_string(p.row) + " at " + std::to_string(v));
        mode(0);
        set_up(p);
        apply(p, v);
        double t = std::fabs(v * p.tol_pct) / 100.0 + p.tol_abs;
        double resolution = std::fabs(v) * 3e-4 + p.tol_abs;
        EXPECT_NEAR(number(text()), v, std::min(t, resolution));
    }

    // The RMS converter adjustment of the program, on the 1000 V AC range.
    float rms_reading(int code) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04x", code);
        write(35, hex);
        return number(text());
    }
    void adjust_rms() {
        sim_set_switch(4);
        sim_apply(SIM_SHORT, 0);
        write(34, "0000");
        mode(1);
        EXPECT_TRUE(command("214"));
        EXPECT_TRUE(command("24:4"));
        int narrow = sim_model() == 0 || sim_model() == 8;
        int lo = 0, hi = narrow ? 255 : 1023, d = narrow ? 10 : 50;
        float rlo = rms_reading(lo), rhi = rms_reading(hi);
        double a1, b1, a2, b2;
        int mid;
        if (rhi < rlo) {
            mid = (hi - lo) / 2 - d;
            float rm = rms_reading(mid);
            a1 = (rm - rlo) / (mid - lo);
            b1 = rlo - a1 * lo;
            a2 = -a1;
            b2 = rhi - a2 * hi;
        } else {
            mid = (hi - lo) / 2 + d;
            float rm = rms_reading(mid);
            a1 = (rm - rhi) / (mid - hi);
            b1 = rhi - a1 * hi;
            a2 = -a1;
            b2 = rlo - a2 * lo;
        }
        middle_ = mid;
        int x0 = static_cast<int>((b2 - b1) / (a1 - a2));
        int k1 = x0 - d, k2 = x0 + d;
        float r1 = rms_reading(k1), r2 = rms_reading(k2);
        double a3 = (rlo - r1) / (lo - k1), b3 = rlo - a3 * lo;
        double a4 = (rhi - r2) / (hi - k2), b4 = rhi - a4 * hi;
        code_ = static_cast<int>(std::lround((b4 - b3) / (a3 - a4)));
        double y = (a3 * b4 - a4 * b3) / (a3 - a4);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04x", code_);
        write(35, hex);
        residu_rms_ = static_cast<float>(y / 10);
        int z = static_cast<int>(std::lround(y * 100));
        if (narrow) z = -z;
        write(34, signed_word(z));
        residue_ = y;
        mode(0);
    }

    std::map<int, float> before_, slopes_;
    float residu_rms_ = 0;
    int code_ = -1, middle_ = -1;
    double residue_ = 0;
};

TEST_F(SimAdjust, AdjustmentRunBringsEveryRangeOntoItsStandard) {
    for (const Point& p : kPoints) {
        if (p.row == 9) adjust_rms();  // row 8 comes before the AC slope
        adjust(p);
    }
    // Readings after adjustment: at the standard, at zero where the range has
    // an offset point, and away from the standard on the same range.
    for (const Point& p : kPoints) {
        if (p.kind == OFFSET || p.kind == OFFSET2) {
            if (p.quantity == SIM_SHORT) check(p, 0.0);
            continue;
        }
        check(p, p.standard);
        check(p, p.standard / 4);
    }
    for (const Point& p : kVerification) {
        check(p, p.standard);
        check(p, p.standard / 4);
    }
}

TEST_F(SimAdjust, WithoutAdjustmentTheErrorsShow) {
    // The factory words are neutral: the corrected readings carry the
    // range errors, so a verification of a new meter fails.
    const Point& p = kPoints[4];  // 5 V DC
    set_up(p);
    apply(p, p.standard);
    double t = std::fabs(p.standard * p.tol_pct) / 100.0 + p.tol_abs;
    EXPECT_GT(std::fabs(number(text()) - p.standard), t);
    // And the uncorrected reading stays inside the adjustment window.
    mode(1);
    float m = number(text());
    EXPECT_GT(m, p.standard / 1.07999 - 0.00799);
    EXPECT_LT(m, p.standard / 0.92001 + 0.00799);
}

TEST_F(SimAdjust, NegativeSideOfTheMillivoltRangeHasItsOwnSlope) {
    for (int i = 0; i < 3; ++i) adjust(kPoints[i]);
    // Only the positive side adjusted: a negative input is off again.
    write(33, "0000");
    const Point& p = kPoints[2];
    set_up(p);
    apply(p, -490);
    EXPECT_GT(std::fabs(number(text()) + 490), 0.2);
    adjust(kPoints[2]);
    check(p, -490);
    check(p, -100);
}

TEST_F(SimAdjust, RmsAdjustmentFindsTheConverterZero) {
    struct Case { int model; int best; double per_code; int middle_a, middle_b; };
    const Case cases[] = {
        {1, 600, 0.25, 461, 561},   // 10-bit trim: R(1023) < R(0), middle 511 - 50
        {8, 130, 1.0, 117, 137},    // 8-bit trim: middle 127 -/+ 10
        {8, 60, 1.0, 117, 137},
        {2, 300, 0.4, 461, 561},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model) + " best " + std::to_string(c.best));
        sim_set_model(c.model);
        sim_set_rms_zero(c.best, c.per_code);
        adjust_rms();
        EXPECT_TRUE(middle_ == c.middle_a || middle_ == c.middle_b) << middle_;
        EXPECT_NEAR(code_, c.best, 3);
        EXPECT_NEAR(residue_, 0.3, 0.15);  // 3 counts of 0.1 V
        // The residue word carries the residue, negated on models 0 and 8.
        EXPECT_EQ(sim_eeprom(34) >= 0x8000, c.model == 8) << sim_eeprom_text(34);
        // Corrected readings take the residue off: a short shows zero.
        sim_set_switch(4);
        sim_apply(SIM_SHORT, 0);
        mode(0);
        EXPECT_TRUE(command("24:4"));
        EXPECT_NEAR(number(text()), 0.0, 0.15);
    }
}

TEST_F(SimAdjust, RmsCodeMovesTheAcZero) {
    sim_set_switch(4);
    sim_apply(SIM_SHORT, 0);
    mode(1);
    ASSERT_TRUE(command("24:4"));
    // Zero error 0.25 count per code away from code 600, residue 3 counts
    // of 0.1 V on the 1000 V range.
    struct Case { int code; double volts; };
    const Case cases[] = {{600, 0.3}, {0, 15.3}, {1023, 10.9}, {400, 5.3}, {800, 5.3}, {640, 1.3}};
    for (const Case& c : cases) EXPECT_NEAR(rms_reading(c.code), c.volts, 0.051) << c.code;
    // The code does not act on the DC ranges.
    sim_set_switch(6);
    ASSERT_TRUE(command("24:1"));
    float before = number(text());
    rms_reading(0);
    EXPECT_EQ(number(text()), before);
}

TEST_F(SimAdjust, ReadingsOnTheWrongTerminalsOrOpenInputs) {
    struct Case { int commut; const char* select; SimQuantity q; double value; int terminals; const char* expect; };
    const Case cases[] = {
        {6, "210", SIM_AMPERE, 0.0049, SIM_TERM_MA, " 0.0012"},  // volts position, current applied: offset only
        {0, "20>", SIM_OPEN, 0, SIM_TERM_NONE, " XX.XXX"},       // open resistance: overflow
        {1, "20=", SIM_OPEN, 0, SIM_TERM_NONE, " X.XXXX"},       // open diode: overflow
        {3, "20:", SIM_OPEN, 0, SIM_TERM_NONE, " XXX.XX"},       // no sensor
    };
    for (const Case& c : cases) {
        sim_set_switch(c.commut);
        ASSERT_TRUE(command(c.select));
        SimSignal s;
        s.quantity = c.q;
        s.value = c.value;
        s.terminals = c.terminals;
        sim_apply(s);
        EXPECT_EQ(text(), c.expect) << c.commut << " " << c.select;
    }
}

TEST_F(SimAdjust, TemperatureFollowsSensorUnitAndResistanceWords) {
    sim_set_switch(3);
    SimSignal s;
    s.quantity = SIM_CELSIUS;
    s.value = 25.0;
    sim_apply(s);
    sim_set_range_error(SIM_R_500OHM, 1.0, 0.0);
    sim_set_range_error(SIM_R_5KOHM, 1.0, 0.0);
    EXPECT_NEAR(number(text()), 25.0, 0.01);  // Pt1000
    ASSERT_TRUE(command("23="));              // Pt100
    EXPECT_NEAR(number(text()), 25.0, 0.01);
    ASSERT_TRUE(command("239"));              // Fahrenheit
    EXPECT_NEAR(number(text()), 77.0, 0.01);
    EXPECT_EQ(reading().substr(7), " F      ");
    // A 500 ohm slope word of +1 % moves the Pt100 reading by about 2.6 degrees C per %.
    ASSERT_TRUE(command("239"));
    write(23, conversion_pente1(1.01f));
    EXPECT_NEAR(number(text()), (1.01 * 109.625 / 100 - 1) / 0.00385, 0.01);
}

}  // namespace
