// The procedures' seam to the uncertainty library: a list point, its reading
// and the laboratory's settings give the budget of the simulated
// calibrator's table and the rule's zone, worked out by hand at the edges of
// the guard band; what has no budget is decided by its limits alone.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "calib/incertitude.h"
#include "calib/liste.h"
#include "uncertainty/uncertainty.h"

namespace {

const unc::AccuracyTable& simulated_calibrator() {
    static const unc::TableFolder folder = unc::load_accuracy_tables(std::filesystem::path(QX_BIN_DIR) / "accuracy");
    static const unc::AccuracyTable* t = unc::table_for_identity(folder.tables, "QX-TORV2,SIM,0,1.0");
    if (!t) throw std::runtime_error("no table for the simulated calibrator beside the program");
    return *t;
}

pt_mesure point(int fonction, int gamme, float valeur, double demi, int frequence = 400) {
    pt_mesure p{};
    p.fonction = fonction;
    p.gamme = gamme;
    p.valeur = valeur;
    p.frequence = frequence;
    p.limite_min = static_cast<float>(valeur - demi);
    p.limite_max = static_cast<float>(valeur + demi);
    return p;
}

unc::LaboratorySettings rule(unc::Rule r, double minimum_tur = 4) {
    unc::LaboratorySettings s;
    s.rule = r;
    s.minimum_tur = minimum_tur;
    return s;
}

}  // namespace

// VDC 500 mV at 490 mV, tolerance of model code 2: T = 0.1425 mV. One reading
// of two decimals: u = sqrt((0.00788 / 2.5758)^2 + (0.005 / sqrt 3)^2) =
// 0.0042062 mV, U = 0.0084 mV, TUR = 17.0. Guarded: A = T - U = 0.1341 mV.
TEST(Seam, TheRulesZonesAroundTheLimitsOfAListPoint) {
    const pt_mesure p = point(F_VDC, 0, 490.0f, 0.1425);
    const struct {
        unc::Rule rule;
        const char* text;
        unc::Zone zone;
    } cases[] = {
        {unc::Rule::guarded, "490.13", unc::Zone::pass},              // 0.13 <= 0.1341
        {unc::Rule::guarded, "489.87", unc::Zone::pass},
        {unc::Rule::guarded, "490.14", unc::Zone::conditional_pass},  // inside 0.1425, past 0.1341
        {unc::Rule::guarded, "489.86", unc::Zone::conditional_pass},
        {unc::Rule::guarded, "490.15", unc::Zone::conditional_fail},  // past 0.1425, within 0.1509
        {unc::Rule::guarded, "490.16", unc::Zone::fail},
        {unc::Rule::guarded, "489.84", unc::Zone::fail},
        // Simple acceptance: the program's own verdict at the same readings.
        {unc::Rule::simple, "490.14", unc::Zone::pass},
        {unc::Rule::simple, "490.15", unc::Zone::fail},
        // At TUR 17 method 6 takes no guard band.
        {unc::Rule::method6, "490.14", unc::Zone::pass},
        // RSS: A = sqrt(0.1425^2 - 0.0084^2) = 0.14225.
        {unc::Rule::rss, "490.14", unc::Zone::pass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(unc::rule_info(c.rule).key) + " " + c.text);
        const double reading = std::stod(c.text);
        const incertitude_point r =
            incertitude_evaluer(&simulated_calibrator(), rule(c.rule), p, reading, c.text, {reading});
        ASSERT_TRUE(r.evalue);
        ASSERT_TRUE(r.budget) << r.sans_budget;
        EXPECT_NEAR(r.budget->combined, 0.0042062, 1e-7);
        EXPECT_EQ(unc::format_two_digits(r.budget->expanded), "0.0084");
        // The limits are the program's singles: T = 0.14249 rather than 0.1425.
        EXPECT_NEAR(r.budget->tur, 0.1425 / 0.0084, 2e-3);
        EXPECT_EQ(r.verdict.zone, c.zone);
        EXPECT_FALSE(r.verdict.low_tur);
        if (c.rule == unc::Rule::guarded) {
            EXPECT_NEAR(r.acceptation_min, 490 - 0.1341, 3e-5);
            EXPECT_NEAR(r.acceptation_max, 490 + 0.1341, 3e-5);
        }
        if (c.rule == unc::Rule::simple) {
            // Exactly the limits the program judges by.
            EXPECT_EQ(r.acceptation_min, p.limite_min);
            EXPECT_EQ(r.acceptation_max, p.limite_max);
        }
    }
}

TEST(Seam, WhatHasNoBudgetIsDecidedByItsLimitsAlone) {
    const unc::LaboratorySettings guarded = rule(unc::Rule::guarded);
    const pt_mesure vdc = point(F_VDC, 0, 490.0f, 0.1425);
    // No table for the calibrator: no U, no guard band can be taken, no TUR to mark.
    incertitude_point r = incertitude_evaluer(nullptr, guarded, vdc, 490.14, "490.14", {490.14});
    EXPECT_TRUE(r.evalue);
    EXPECT_FALSE(r.budget);
    EXPECT_NE(r.sans_budget.find("no accuracy table"), std::string::npos);
    EXPECT_EQ(r.verdict.zone, unc::Zone::pass);
    EXPECT_FALSE(r.verdict.low_tur);
    EXPECT_TRUE(std::isnan(incertitude_pourcentage(r)));
    // A duty cycle: no table states its standard.
    const pt_mesure cycle = point(F_CYCLE_P, 0, 50.0f, 50.0);
    r = incertitude_evaluer(&simulated_calibrator(), guarded, cycle, 49.8, "49.8", {49.8});
    EXPECT_FALSE(r.budget);
    EXPECT_EQ(r.verdict.zone, unc::Zone::pass);
    // An overload: out whatever the rule, and certainly outside the limits.
    r = incertitude_evaluer(&simulated_calibrator(), guarded, vdc, std::nan(""), " .OL ", {});
    ASSERT_TRUE(r.budget);
    EXPECT_EQ(r.verdict.zone, unc::Zone::fail);
    EXPECT_EQ(r.verdict.false_accept, 1.0);
    // The line test is a functional check: nothing is decided here.
    const pt_mesure ligne = point(F_TEST_LIGNE, 0, 0.0f, 0.0, 5000);
    EXPECT_FALSE(incertitude_evaluer(&simulated_calibrator(), guarded, ligne, 1, "", {}).evalue);
}

TEST(Seam, ALowTurIsMarkedAgainstTheLaboratorysMinimum) {
    // VDC 500 mV at 0 mV (short circuit), T = 0.02 mV: U = 0.0058 mV, TUR 3.45.
    const pt_mesure zero = point(F_VDC, 0, 0.0f, 0.02);
    for (const auto& [minimum, marked] : {std::pair{4.0, true}, std::pair{3.0, false}}) {
        const incertitude_point r =
            incertitude_evaluer(&simulated_calibrator(), rule(unc::Rule::simple, minimum), zero, 0.0, "0.00", {0.0});
        ASSERT_TRUE(r.budget);
        EXPECT_EQ(unc::format_two_digits(r.budget->expanded), "0.0058");
        EXPECT_EQ(r.verdict.low_tur, marked) << minimum;
        // The plot's bar: U in percent of the tolerance's half-width.
        EXPECT_NEAR(incertitude_pourcentage(r), 100 * 0.0058 / 0.02, 1e-4);
    }
}

TEST(Seam, UnitsOfTheReadingsByFunctionAndRange) {
    const struct {
        int fonction, gamme;
        double unite;
        const char* nom;
    } cases[] = {
        {F_VDC, 0, 1e-3, "mV"},        {F_VDC, 1, 1, "V"},          {F_VAC, 0, 1, "V"},
        {F_VACDC, 0, 1e-3, "mV"},      {F_IDC, 0, 1e-6, "\xB5" "A"}, {F_IAC, 3, 1e-3, "mA"},
        {F_IDC, 4, 1, "A"},            {F_OHM, 0, 1, "Ohm"},         {F_OHM, 3, 1e3, "kOhm"},
        {F_OHM, 5, 1e6, "MOhm"},       {F_CAPA, 1, 1e-9, "nF"},      {F_CAPA, 2, 1e-6, "\xB5" "F"},
        {F_CAPA, 6, 1e-3, "mF"},       {F_TEMP, 1, 1, "\xB0" "C"},   {F_TEMP, 2, 5.0 / 9.0, "\xB0" "F"},
        {F_FREQ, 0, 1, "Hz"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(incertitude_unite(c.fonction, c.gamme), c.unite) << c.fonction << "/" << c.gamme;
        EXPECT_STREQ(incertitude_nom_unite(c.fonction, c.gamme), c.nom) << c.fonction << "/" << c.gamme;
    }
    EXPECT_EQ(incertitude_unite(F_VDC, 5), 0.0);
    EXPECT_EQ(incertitude_nom_unite(F_TEST_LIGNE, 0), nullptr);
}
