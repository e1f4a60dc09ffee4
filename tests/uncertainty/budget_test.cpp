// Uncertainty budgets: points of the built-in measurement list worked out by
// hand from the simulated calibrator's table, the rounding of U, the inputs
// a budget refuses, and the degrees of freedom of U: Student's t against its
// closed forms and the GUM's table, nu_eff worked by hand
// (Welch-Satterthwaite), a point read once or alike keeping k = 2.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "calib/incertitude.h"
#include "calib/liste.h"
#include "calib/table.h"
#include "uncertainty/uncertainty.h"

namespace {

using unc::Quantity;

const unc::AccuracyTable& simulated_calibrator() {
    static const unc::TableFolder folder =
        unc::load_accuracy_tables(std::filesystem::path(QX_BIN_DIR) / "accuracy");
    static const unc::AccuracyTable* t = unc::table_for_identity(folder.tables, "QX-TORV2 SIM");
    if (!t) throw std::runtime_error("no table for QX-TORV2 SIM beside the program");
    return *t;
}

pt_mesure point_of(int entry) {
    pt_mesure p{};
    p.fonction = valeur_defaut[entry].fonction;
    p.gamme = valeur_defaut[entry].gamme;
    p.valeur = valeur_defaut[entry].valeur;
    p.frequence = valeur_defaut[entry].frequence;
    return p;
}

constexpr int model_code = 2;  // tolerance column 2

// The worked point of the documentation: VDC 490 mV, four readings, T = 0.1425 mV.
unc::PointInput worked_point() {
    unc::PointInput in;
    in.quantity = Quantity::dc_voltage;
    in.standard_value = 0.49;
    in.unit = 1e-3;
    in.resolution = 0.01;
    in.readings = {490.01, 490.02, 490.02, 490.03};
    in.lower = 490 - 0.1425;
    in.upper = 490 + 0.1425;
    return in;
}

unc::PointInput with_readings(std::vector<double> readings) {
    unc::PointInput in = worked_point();
    in.readings = std::move(readings);
    return in;
}

constexpr double infinite = std::numeric_limits<double>::infinity();

unc::Contribution term(double standard, double nu) {
    unc::Contribution c;
    c.standard = standard;
    c.degrees_of_freedom = nu;
    return c;
}

// A point of the built-in list, its readings, and the figures worked out by
// hand (docs/uncertainty.md shows the first one step by step). The
// calibrator's figures are at 99 %, k = 2.5758; half a digit of resolution
// is divided by sqrt 3.
struct HandCase {
    int entry;            // in valeur_defaut
    const char* display;  // a reading as the meter shows it: its digit is the resolution
    double unit;          // SI size of the unit of the readings, as the seam must find it
    std::vector<double> readings;
    double reference;     // the calibrator's accuracy, in the unit of the readings
    double combined;      // u_c
    const char* expanded; // U as printed
    double tur;
};

TEST(Budget, PointsOfTheBuiltInListWorkedOutByHand) {
    const HandCase cases[] = {
        // VDC 500 mV, 490 mV: the 3.3 V range, 12 ppm x 0.49 V + 2 uV = 7.88 uV = 0.00788 mV,
        // u = 0.00788 / 2.5758 = 0.0030592; resolution 0.01 mV: 0.005 / sqrt 3 = 0.0028868;
        // four readings 490.01 490.02 490.02 490.03: s = sqrt(0.0002 / 3) = 0.0081650, nu = 3.
        // u_c = sqrt(0.0030592^2 + 0.0028868^2 + 0.0081650^2) = 0.0091847; nu_eff =
        // 3 (u_c^2 / s^2)^2 = 4.80, truncated 4: k = 2.87, k u_c = 0.026360, U = 0.026 mV;
        // T = 490 x 0.025 % + 0.02 = 0.1425 mV, TUR = 5.48.
        {0, "490.02", 1e-3, {490.01, 490.02, 490.02, 490.03}, 0.00788, 0.0091847, "0.026", 5.4808},
        // VDC 500 mV, 0 mV (short circuit): the 330 mV range's floor, 1 uV = 0.001 mV,
        // u = 0.00038822; resolution 0.0028868; u_c = 0.0029127, U = 0.0058 mV;
        // T = 0.02 mV, TUR = 3.45.
        {3, "0.00", 1e-3, {0.0}, 0.001, 0.0029127, "0.0058", 3.4483},
        // VAC+DC 500 mV, 0 mV at 400 Hz (a short): an RMS function's zero takes the AC row of
        // its frequency, acv 330 mV 45 Hz..10 kHz, floor 20 uV = 0.020 mV (not dcv's 1 uV):
        // u = 0.020 / 2.5758 = 0.0077646; resolution 0.0028868; u_c = 0.0082838, U = 0.017 mV;
        // T = 0.3 mV, TUR = 17.6.
        {11, "0.00", 1e-3, {0.0}, 0.020, 0.0082838, "0.017", 17.647},
        // VAC 50 V at 30 kHz, 49 V: the 330 V range, 20-50 kHz band, 400 ppm x 49 V + 50 mV
        // = 0.0696 V, u = 0.027020; resolution 0.001 V: 0.00028868; u_c = 0.027022,
        // U = 0.054 V; T = 49 x 0.3 % + 0.03 = 0.177 V, TUR = 3.28.
        {18, "49.012", 1, {49.012}, 0.0696, 0.027022, "0.054", 3.2778},
        // IDC 10 A, 9.9 A: the 11 A range, 380 ppm x 9.9 A + 0.5 mA = 4.262 mA,
        // u = 0.0016546; resolution 0.001 A: 0.00028868; u_c = 0.0016796, U = 0.0034 A;
        // T = 9.9 x 0.5 % + 0.005 = 0.0545 A, TUR = 16.0.
        {30, "9.901", 1, {9.901}, 0.004262, 0.0016796, "0.0034", 16.029},
        // Ohm 5 MOhm, 4.9 MOhm: the 11 MOhm range, 60 ppm x 4.9 MOhm + 30 ohm = 324 ohm
        // = 0.000324 MOhm, u = 0.00012579; resolution 0.0001 MOhm: 0.000028868;
        // u_c = 0.00012906, U = 0.00026 MOhm; T = 4.9 x 0.3 % + 0.0002 = 0.0149, TUR = 57.3.
        {46, "4.9003", 1e6, {4.9003}, 0.000324, 0.00012906, "0.00026", 57.308},
        // Temperature pt100, 100 C: 0.05 C, u = 0.019411; resolution 0.01 C: 0.0028868;
        // u_c = 0.019625, U = 0.039 C; T = 0.1 C, TUR = 2.56.
        {52, "100.02", 1, {100.02}, 0.05, 0.019625, "0.039", 2.5641},
    };
    const unc::AccuracyTable& table = simulated_calibrator();
    for (const HandCase& c : cases) {
        pt_mesure p = point_of(c.entry);
        SCOPED_TRACE("entry " + std::to_string(c.entry) + " of the built-in list");
        const limites_acceptation limits =
            calib_limites_ligne(t_correspond_c_v[p.fonction][p.gamme], model_code, p.valeur);
        p.limite_min = static_cast<float>(limits.min);
        p.limite_max = static_cast<float>(limits.max);
        // The procedures' seam makes the budget's input from the list point.
        const auto made = incertitude_entree(p, c.display, c.readings);
        ASSERT_TRUE(made);
        const unc::PointInput& in = *made;
        EXPECT_DOUBLE_EQ(in.unit, c.unit);
        std::string why;
        const auto b = unc::point_budget(table, in, nullptr, &why);
        ASSERT_TRUE(b) << why;

        ASSERT_GE(b->contributions.size(), 2u);
        const unc::Contribution& ref = b->contributions[0];
        EXPECT_EQ(ref.source, unc::Source::reference_standard);
        EXPECT_EQ(ref.name, "QX-TORV2 SIM");
        EXPECT_NEAR(ref.figure, c.reference, c.reference * 1e-6);
        EXPECT_NEAR(ref.divisor, 2.5758, 1e-4);
        const unc::Contribution& res = b->contributions[1];
        EXPECT_EQ(res.source, unc::Source::resolution);
        EXPECT_EQ(res.distribution, unc::Distribution::rectangular);
        EXPECT_DOUBLE_EQ(res.figure, in.resolution / 2);
        // Repeatability only with two readings or more.
        EXPECT_EQ(b->contributions.size(), c.readings.size() >= 2 ? 3u : 2u);

        EXPECT_NEAR(b->combined, c.combined, c.combined * 2e-4);
        EXPECT_EQ(unc::format_two_digits(b->expanded), c.expanded);
        EXPECT_NEAR(b->tur, c.tur, c.tur * 1e-3);
    }
}

TEST(Budget, ALabWideTermJoinsTheBudget) {
    // The 490 mV point above with 2 ppm + half a digit, rectangular:
    // (0.00098 + 0.005) / sqrt 3 = 0.0034526 mV; u_c = 0.0098122; nu_eff =
    // 3 (u_c^2 / s^2)^2 = 6.26, k = 2.52: k u_c = 0.024727, U = 0.025 mV.
    const unc::PointInput in = worked_point();
    const unc::LabTerm lab{"Leads and thermal EMF", 2, 0.5, unc::Distribution::rectangular};
    const auto b = unc::point_budget(simulated_calibrator(), in, &lab);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->contributions.size(), 4u);
    const unc::Contribution& l = b->contributions[3];
    EXPECT_EQ(l.source, unc::Source::laboratory);
    EXPECT_EQ(l.name, "Leads and thermal EMF");
    EXPECT_NEAR(l.standard, 0.0034526, 1e-7);
    EXPECT_NEAR(b->combined, 0.0098122, 1e-7);
    EXPECT_NEAR(b->effective_dof, 6.2570, 1e-4);
    EXPECT_DOUBLE_EQ(b->coverage, 2.52);
    EXPECT_EQ(unc::format_two_digits(b->expanded), "0.025");

    // Given as a standard uncertainty, the same figure is not divided.
    const unc::LabTerm standard{"Leads", 2, 0.5, unc::Distribution::normal};
    const auto b2 = unc::point_budget(simulated_calibrator(), in, &standard);
    ASSERT_TRUE(b2);
    EXPECT_NEAR(b2->contributions[3].standard, 0.00598, 1e-9);
}

TEST(Budget, TheSimulatedCalibratorCoversEveryPointOfTheBuiltInList) {
    const unc::AccuracyTable& table = simulated_calibrator();
    for (int i = 0; i < NB_VALEURS_DEFAUT; ++i) {
        const pt_mesure p = point_of(i);
        const auto e = incertitude_etalon_point(p);
        // Only the line test states no standard of the tables in the built-in list.
        if (p.fonction == F_TEST_LIGNE) {
            EXPECT_FALSE(e) << "entry " << i;
            continue;
        }
        ASSERT_TRUE(e) << "entry " << i;
        EXPECT_NE(unc::accuracy_row(table, e->grandeur, e->valeur, e->frequence), nullptr)
            << "entry " << i << ": " << unc::quantity_keyword(e->grandeur) << " " << e->valeur << " at "
            << e->frequence << " Hz";
    }
}

TEST(Budget, RefusedInputsSayWhy) {
    unc::PointInput good;
    good.quantity = Quantity::dc_voltage;
    good.standard_value = 1;
    good.resolution = 0.0001;
    good.lower = 0.999;
    good.upper = 1.001;
    const struct {
        const char* what;
        void (*spoil)(unc::PointInput&);
        const char* words;
    } cases[] = {
        {"no row", [](unc::PointInput& p) { p.standard_value = 2000; }, "no row of the table of QX-TORV2 SIM holds dcv 2000 V"},
        {"AC without a band", [](unc::PointInput& p) { p.quantity = Quantity::ac_voltage; p.frequency = 1e6; }, "at 1000000 Hz"},
        {"unit 0", [](unc::PointInput& p) { p.unit = 0; }, "unit"},
        {"negative resolution", [](unc::PointInput& p) { p.resolution = -1; }, "resolution"},
        {"limits reversed", [](unc::PointInput& p) { std::swap(p.lower, p.upper); }, "limits"},
        {"NaN reading", [](unc::PointInput& p) { p.readings = {1.0, std::nan("")}; }, "reading"},
        {"infinite value", [](unc::PointInput& p) { p.standard_value = INFINITY; }, "applied value"},
    };
    ASSERT_TRUE(unc::point_budget(simulated_calibrator(), good, nullptr));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        unc::PointInput p = good;
        c.spoil(p);
        std::string why;
        EXPECT_FALSE(unc::point_budget(simulated_calibrator(), p, nullptr, &why));
        EXPECT_NE(why.find(c.words), std::string::npos) << why;
    }
}

// The floor a zero point takes: the row of the function's own kind, at the
// point's frequency for the RMS functions (AC and AC+DC), whatever the
// calibrator then applies (a short, an open output).
TEST(Budget, ZeroPointsTakeTheFloorOfTheirFunctionsKind) {
    const struct {
        int fonction, gamme, frequence;
        Quantity quantity;
        double floor;  // SI
    } cases[] = {
        {F_VACDC, 0, 400, Quantity::ac_voltage, 20e-6},   // acv 330 mV, 45 Hz..10 kHz
        {F_VACDC, 0, 30, Quantity::ac_voltage, 20e-6},    // acv 330 mV, 10..45 Hz
        {F_VAC, 1, 400, Quantity::ac_voltage, 20e-6},     // the smallest AC range holds 0
        {F_IAC, 0, 400, Quantity::ac_current, 100e-9},    // aci 330 uA, 45 Hz..1 kHz
        {F_IACDC, 1, 2000, Quantity::ac_current, 150e-9}, // aci 330 uA, 1..5 kHz
        {F_VDC, 0, 400, Quantity::dc_voltage, 1e-6},      // dcv 330 mV
        {F_IDC, 0, 400, Quantity::dc_current, 20e-9},     // dci 330 uA
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fonction) + "/" + std::to_string(c.gamme) + " at " + std::to_string(c.frequence));
        pt_mesure p{};
        p.fonction = c.fonction;
        p.gamme = c.gamme;
        p.valeur = 0.0f;
        p.frequence = c.frequence;
        const auto e = incertitude_etalon_point(p);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->grandeur, c.quantity);
        EXPECT_EQ(e->valeur, 0.0);
        EXPECT_EQ(e->frequence, unc::quantity_is_ac(c.quantity) ? c.frequence : 0.0);
        const unc::AccuracyRow* row = unc::accuracy_row(simulated_calibrator(), e->grandeur, e->valeur, e->frequence);
        ASSERT_NE(row, nullptr);
        EXPECT_DOUBLE_EQ(unc::accuracy_limit(*row, 0.0), c.floor);
    }
}

TEST(Budget, ExpandedUncertaintyKeepsTwoSignificantDigits) {
    const struct {
        double u;
        const char* text;
        double rounded;
    } cases[] = {
        {0.018369, "0.018", 0.018}, {0.0058254, "0.0058", 0.0058}, {0.0196244, "0.020", 0.02},
        {0.125, "0.13", 0.13},      {0.1249, "0.12", 0.12},        {1.25, "1.3", 1.3},
        {9.96, "10", 10},           {99.5, "100", 100},            {123.4, "120", 120},
        {0.001, "0.0010", 0.001},   {1, "1.0", 1},                 {15, "15", 15},
        {0.0, "0", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unc::format_two_digits(c.u), c.text) << c.u;
        EXPECT_DOUBLE_EQ(unc::round_two_digits(c.u), c.rounded) << c.u;
    }
}

TEST(Budget, RoundedUpUNeverUnderstatesTheUncertainty) {
    const struct {
        double u;
        const char* nearest;
        const char* up;
    } cases[] = {
        // 0.001038 to the nearest understates it by 3.7 %; up, 0.0011.
        {0.001038, "0.0010", "0.0011"}, {0.018369, "0.018", "0.019"}, {0.0196244, "0.020", "0.020"},
        {9.91, "9.9", "10"},            {99.01, "99", "100"},         {123.4, "120", "130"},
        // A value already of two digits stays as it is, whatever its last bit.
        {0.0012, "0.0012", "0.0012"},   {0.018, "0.018", "0.018"},   {1.5, "1.5", "1.5"},
        {0.29, "0.29", "0.29"},         {120, "120", "120"},         {0.0, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unc::format_two_digits(unc::round_two_digits(c.u, unc::Rounding::nearest)), c.nearest) << c.u;
        EXPECT_EQ(unc::format_two_digits(unc::round_two_digits(c.u, unc::Rounding::up)), c.up) << c.u;
        EXPECT_GE(unc::round_two_digits(c.u, unc::Rounding::up), c.u * (1 - 1e-12)) << c.u;
    }
    // The worked point of the documentation: k u_c = 2.87 x 0.0091847 = 0.026360 mV
    // gives U = 0.027 mV rounded up, and its TUR is taken with the U printed:
    // 0.1425 / 0.027 = 5.28.
    const unc::PointInput in = worked_point();
    const auto b = unc::point_budget(simulated_calibrator(), in, nullptr, nullptr, unc::Rounding::up);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->coverage * b->combined, 0.026360, 1e-6);
    EXPECT_EQ(unc::format_two_digits(b->expanded), "0.027");
    EXPECT_NEAR(b->tur, 0.1425 / 0.027, 1e-9);
}

TEST(Budget, ResolutionOfADisplayedReading) {
    const struct {
        const char* text;
        double digit;
    } cases[] = {{"490.02", 0.01}, {" -4.9003 ", 0.0001}, {"-12", 1}, {"1000.0 V", 0.1}, {"OL", 0}, {"", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(unc::resolution_of_text(c.text), c.digit) << c.text;
}

TEST(Budget, StandardDeviationOfTheReadings) {
    EXPECT_EQ(unc::standard_deviation(std::vector<double>{}), 0);
    EXPECT_EQ(unc::standard_deviation(std::vector<double>{5.0}), 0);
    EXPECT_DOUBLE_EQ(unc::standard_deviation(std::vector<double>{1, 2, 3, 4}), std::sqrt(5.0 / 3.0));
}

}  // namespace

TEST(DegreesOfFreedom, StudentsTAgainstItsClosedFormsAndTheNormal) {
    const double p = unc::coverage_probability;
    // One degree of freedom is Cauchy's: t = tan(p pi / 2) = 13.968.
    EXPECT_NEAR(unc::student_t(1, p), std::tan(p * std::numbers::pi / 2), 1e-9);
    // Two: P(|T| <= t) = t / sqrt(2 + t^2), so t = p sqrt(2 / (1 - p^2)) = 4.5265.
    EXPECT_NEAR(unc::student_t(2, p), p * std::sqrt(2 / (1 - p * p)), 1e-9);
    EXPECT_NEAR(unc::student_t(2, p), 4.5265, 1e-4);
    // At 95 % with 2: 0.95 sqrt(2 / 0.0975) = 4.3027 (the two-sided 95 % of every table).
    EXPECT_NEAR(unc::student_t(2, 0.95), 4.3027, 1e-4);
    // Many degrees of freedom are the normal's: 95.45 % is k = 2.
    EXPECT_NEAR(unc::student_t(1e7, p), 2.0, 1e-6);
    EXPECT_NEAR(unc::student_t(infinite, p), 2.0, 1e-9);
    // t falls as nu grows.
    for (double nu = 1; nu < 60; ++nu) EXPECT_GT(unc::student_t(nu, p), unc::student_t(nu + 1, p)) << nu;
    EXPECT_TRUE(std::isnan(unc::student_t(0.5, p)));
    EXPECT_TRUE(std::isnan(unc::student_t(3, 1.0)));
}

TEST(DegreesOfFreedom, KIsTheGumsTableAtNuEffTruncated) {
    // GUM (JCGM 100:2008) table G.2, p = 95.45 %.
    const struct {
        double nu_eff;
        double k;
    } cases[] = {
        {1, 13.97}, {2, 4.53},  {3, 3.31},  {4, 2.87},  {5, 2.65},  {6, 2.52},  {7, 2.43},
        {8, 2.37},  {9, 2.32},  {10, 2.28}, {15, 2.18}, {20, 2.13}, {30, 2.09}, {50, 2.05},
        // Truncated to the integer below; below 1 taken as 1.
        {2.77, 4.53}, {4.999, 2.87}, {0.4, 13.97},
        {infinite, 2.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(unc::coverage_for_degrees_of_freedom(c.nu_eff), c.k) << c.nu_eff;
}

TEST(DegreesOfFreedom, WelchSatterthwaiteWorkedByHand) {
    // Two Type A terms of 1 with 4 degrees of freedom each: u_c^2 = 2,
    // nu_eff = 2^2 / (1/4 + 1/4) = 8.
    EXPECT_DOUBLE_EQ(unc::effective_degrees_of_freedom(std::vector{term(1, 4), term(1, 4)}), 8);
    // Beside a Type B term of 1: nu_eff = 9 / (1/4 + 1/4) = 18.
    EXPECT_DOUBLE_EQ(unc::effective_degrees_of_freedom(std::vector{term(1, 4), term(1, 4), term(1, infinite)}), 18);
    // Type B alone, or a repeatability of 0: infinite.
    EXPECT_TRUE(std::isinf(unc::effective_degrees_of_freedom(std::vector{term(0.3, infinite), term(0.4, infinite)})));
    EXPECT_TRUE(std::isinf(unc::effective_degrees_of_freedom(std::vector{term(0.3, infinite), term(0, 2)})));
    EXPECT_TRUE(std::isinf(unc::effective_degrees_of_freedom(std::vector<unc::Contribution>{})));

    // Three readings 490.01, 490.02, 490.03 mV at VDC 490 mV: the repeatability
    // s = 0.01 mV with nu = 2; beside it the calibrator 0.0030592 and half a
    // digit 0.0028868 (infinite). u_c^2 = 9.3588e-6 + 8.3333e-6 + 1e-4 =
    // 1.17692e-4, u_c = 0.010849; nu_eff = 2 (u_c^2 / s^2)^2 = 2.7703, truncated
    // 2: k = 4.53, U = 4.53 x 0.010849 = 0.049146, 0.049 mV; TUR 0.1425 / 0.049 = 2.91.
    const auto b = unc::point_budget(simulated_calibrator(), with_readings({490.01, 490.02, 490.03}), nullptr);
    ASSERT_TRUE(b);
    ASSERT_EQ(b->contributions.size(), 3u);
    const unc::Contribution& rep = b->contributions[2];
    EXPECT_EQ(rep.source, unc::Source::repeatability);
    EXPECT_DOUBLE_EQ(rep.degrees_of_freedom, 2);
    EXPECT_NEAR(rep.standard, 0.01, 1e-12);
    EXPECT_TRUE(std::isinf(b->contributions[0].degrees_of_freedom));
    EXPECT_TRUE(std::isinf(b->contributions[1].degrees_of_freedom));
    EXPECT_NEAR(b->combined, 0.010849, 1e-6);
    EXPECT_NEAR(b->effective_dof, 2.7703, 1e-4);
    EXPECT_DOUBLE_EQ(b->coverage, 4.53);
    EXPECT_EQ(unc::format_two_digits(b->expanded), "0.049");
    EXPECT_NEAR(b->tur, 0.1425 / 0.049, 1e-9);
}

// What the bench records today (one reading, or several alike): no finite
// degrees of freedom, k = 2 and the very U of before.
TEST(DegreesOfFreedom, APointReadOnceOrAlikeKeepsKTwoAndItsU) {
    const std::vector<double> cases[] = {{490.02}, {490.02, 490.02, 490.02, 490.02}, {}};
    for (const auto& readings : cases) {
        SCOPED_TRACE(readings.size());
        const auto b = unc::point_budget(simulated_calibrator(), with_readings(readings), nullptr);
        ASSERT_TRUE(b);
        EXPECT_TRUE(std::isinf(b->effective_dof));
        EXPECT_EQ(b->coverage, unc::coverage_k);
        // u_c = sqrt(0.0030592^2 + 0.0028868^2) = 0.0042062, 2 u_c = 0.0084124.
        EXPECT_NEAR(b->combined, 0.0042062, 1e-7);
        EXPECT_EQ(unc::format_two_digits(b->expanded), "0.0084");
    }
}

// The false-accept probability takes the standard uncertainty U / k: at the
// acceptance limit of guarded acceptance Phi(-k), 2.275 % at k = 2 and
// Phi(-4.53) = 2.95e-6 at k = 4.53.
TEST(DegreesOfFreedom, TheFalseAcceptProbabilityTakesTheCoverageFactor) {
    EXPECT_NEAR(unc::decide(unc::Rule::guarded, 10.5, 9, 11, 0.5).false_accept, 0.022750, 1e-6);
    EXPECT_NEAR(unc::decide(unc::Rule::guarded, 10.5, 9, 11, 0.5, 4, false, 4.53).false_accept, 2.9492e-6, 1e-9);
}
