// Decision rules: acceptance limits at TUR 2 and 4 worked out by hand, the
// four zones at their edges, the false-accept probability, the statement
// of conformity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "uncertainty/uncertainty.h"

namespace {

using unc::Rule;
using unc::Zone;

const double above = std::numeric_limits<double>::infinity();
double up(double x) { return std::nextafter(x, above); }
double down(double x) { return std::nextafter(x, -above); }

TEST(DecisionRule, AcceptanceLimitsAtTur2And4) {
    // T = 1; U = 0.5 (TUR 2) and 0.25 (TUR 4).
    // Method 6: M = 1.04 - exp(0.38 ln TUR - 0.54): TUR 2, exp(-0.276608) = 0.758355,
    // M = 0.281645, A = 1 - 0.281645 x 0.5 = 0.859177; TUR 4, exp(-0.013210) = 0.986877,
    // M = 0.053121, A = 1 - 0.053121 x 0.25 = 0.986720.
    // RSS: sqrt(1 - 1/4) = 0.866025, sqrt(1 - 1/16) = 0.968246.
    const struct {
        Rule rule;
        double u, a;
    } cases[] = {
        {Rule::simple, 0.5, 1.0},         {Rule::simple, 0.25, 1.0},
        {Rule::guarded, 0.5, 0.5},        {Rule::guarded, 0.25, 0.75},
        {Rule::method6, 0.5, 0.859177},   {Rule::method6, 0.25, 0.986720},
        {Rule::rss, 0.5, 0.866025},       {Rule::rss, 0.25, 0.968246},
        // Method 6 stops guarding where M turns negative (TUR 4.5918): from there A = T.
        {Rule::method6, 1 / 4.5, 1 - (1.04 - std::exp(0.38 * std::log(4.5) - 0.54)) / 4.5},
        {Rule::method6, 1 / 4.6, 1.0},    {Rule::method6, 0.1, 1.0},
        // Without uncertainty every rule is simple acceptance.
        {Rule::guarded, 0, 1.0},          {Rule::method6, 0, 1.0},      {Rule::rss, 0, 1.0},
        // At TUR 1 and below the RSS band takes the whole tolerance.
        {Rule::rss, 1.0, 0.0},            {Rule::rss, 2.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(unc::rule_info(c.rule).key) + " U = " + std::to_string(c.u));
        EXPECT_NEAR(unc::rule_info(c.rule).acceptance(1.0, c.u), c.a, 5e-7);
    }
    // The figure the handbook gives: A/T = 0.8592 at TUR 2, whatever T is.
    EXPECT_NEAR(unc::acceptance_method6(0.35, 0.175) / 0.35, 0.8592, 5e-5);
    EXPECT_NEAR(unc::method6_multiplier(2), 0.281645, 5e-7);
    EXPECT_EQ(unc::method6_multiplier(above), 0);
}

TEST(DecisionRule, RulesAreFoundByTheirKey) {
    for (const unc::RuleInfo& r : unc::rules) {
        EXPECT_EQ(unc::rule_from_key(r.key), r.rule);
        EXPECT_EQ(&unc::rule_info(r.rule), &r);
    }
    EXPECT_FALSE(unc::rule_from_key("Simple"));
    EXPECT_FALSE(unc::rule_from_key(""));
}

// Band 9..11 (T = 1) around 10, U = 0.5: every rule's zones at their edges.
TEST(DecisionRule, TheFourZonesAtTheirEdges) {
    const double lower = 9, upper = 11, u = 0.5;
    const double a6 = unc::acceptance_method6(1, u);  // 0.859177: guard 0.140823
    const double w6 = 1 - a6;
    const struct {
        Rule rule;
        double reading;
        Zone zone;
    } cases[] = {
        // Simple acceptance: the limits themselves, as the program always decided.
        {Rule::simple, 10, Zone::pass},
        {Rule::simple, 11, Zone::pass},
        {Rule::simple, 9, Zone::pass},
        {Rule::simple, up(11), Zone::fail},
        {Rule::simple, down(9), Zone::fail},
        // w = U: pass within 9.5..10.5, conditional up to the limits and U beyond.
        {Rule::guarded, 10.5, Zone::pass},
        {Rule::guarded, up(10.5), Zone::conditional_pass},
        {Rule::guarded, 11, Zone::conditional_pass},
        {Rule::guarded, up(11), Zone::conditional_fail},
        {Rule::guarded, 11.5, Zone::conditional_fail},
        {Rule::guarded, up(11.5), Zone::fail},
        {Rule::guarded, 9.5, Zone::pass},
        {Rule::guarded, down(9.5), Zone::conditional_pass},
        {Rule::guarded, 9, Zone::conditional_pass},
        {Rule::guarded, down(9), Zone::conditional_fail},
        {Rule::guarded, 8.5, Zone::conditional_fail},
        {Rule::guarded, down(8.5), Zone::fail},
        // Method 6 at TUR 2: a guard band of 0.1408 on either side of the limits.
        {Rule::method6, 10 + a6 - 1e-9, Zone::pass},
        {Rule::method6, 10 + a6 + 1e-9, Zone::conditional_pass},
        {Rule::method6, 11 + w6 - 1e-9, Zone::conditional_fail},
        {Rule::method6, 11 + w6 + 1e-9, Zone::fail},
        // RSS at TUR 2: A = 0.866, guard 0.134.
        {Rule::rss, 10.866, Zone::pass},
        {Rule::rss, 10.867, Zone::conditional_pass},
        {Rule::rss, 11.133, Zone::conditional_fail},
        {Rule::rss, 11.135, Zone::fail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(unc::rule_info(c.rule).key) + " at " + std::to_string(c.reading));
        EXPECT_EQ(unc::decide(c.rule, c.reading, lower, upper, u).zone, c.zone);
    }
    EXPECT_EQ(unc::decide(Rule::guarded, 10, lower, upper, u).guard, 0.5);
    EXPECT_EQ(unc::decide(Rule::simple, 10, lower, upper, u).guard, 0.0);
    EXPECT_EQ(unc::decide(Rule::guarded, std::nan(""), lower, upper, u).zone, Zone::fail);
}

TEST(DecisionRule, SimpleAcceptanceIsTodaysVerdictOnFloatLimits) {
    // Limits and readings as the procedures hold them (singles): a reading
    // on the limit passes, the next single beyond fails, whatever U is.
    const float lower = 489.8575f, upper = 490.1425f;
    for (float reading : {lower, upper, std::nextafter(lower, -1e9f), std::nextafter(upper, 1e9f), 490.0f}) {
        const bool today = reading >= lower && reading <= upper;
        for (double u : {0.0, 0.018, 1.0}) {
            const Zone z = unc::decide(Rule::simple, reading, lower, upper, u).zone;
            EXPECT_EQ(z, today ? Zone::pass : Zone::fail) << reading << " U " << u;
        }
    }
}

TEST(DecisionRule, FalseAcceptProbabilityAtTheReading) {
    const struct {
        const char* what;
        double reading, lower, upper, expanded, probability, tolerance;
    } cases[] = {
        // w = U, at the acceptance limit: one sided, z = U / (U/2) = 2, Phi(-2) = 2.275 %.
        {"guarded limit", 10.5, 9, 11, 0.5, 0.022750, 1e-6},
        {"on the limit", 11, 9, 11, 0.5, 0.5, 1e-9},
        // In the centre at TUR 2: both tails at z = 4, 2 Phi(-4) = 6.334e-5.
        {"centre, TUR 2", 10, 9, 11, 0.5, 6.3342e-5, 1e-8},
        // U beyond the limit: Phi(2), the risk of accepting a point that is out.
        {"U beyond", 11.5, 9, 11, 0.5, 0.97725, 1e-5},
        {"no uncertainty, in", 10.9, 9, 11, 0, 0, 0},
        {"no uncertainty, out", 11.1, 9, 11, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(unc::decide(Rule::guarded, c.reading, c.lower, c.upper, c.expanded).false_accept, c.probability,
                    c.tolerance);
    }
}

TEST(DecisionRule, ALowTurIsMarked) {
    // T = 1: TUR 4 exactly is not below the minimum; 3.9 is.
    EXPECT_FALSE(unc::decide(Rule::simple, 10, 9, 11, 0.25).low_tur);
    EXPECT_TRUE(unc::decide(Rule::simple, 10, 9, 11, 1 / 3.9).low_tur);
    EXPECT_FALSE(unc::decide(Rule::simple, 10, 9, 11, 1 / 3.9, 3.0).low_tur);
    EXPECT_FALSE(unc::decide(Rule::simple, 10, 9, 11, 0).low_tur);
}

TEST(DecisionRule, WhatASetOfPointsAllowsToState) {
    using Z = std::vector<Zone>;
    const struct {
        Z zones;
        unc::Conformity c;
    } cases[] = {
        {Z{Zone::pass, Zone::pass}, unc::Conformity::conforms},
        {Z{Zone::pass, Zone::conditional_pass}, unc::Conformity::undetermined},
        {Z{Zone::conditional_pass, Zone::conditional_fail}, unc::Conformity::does_not_conform},
        {Z{Zone::pass, Zone::fail}, unc::Conformity::does_not_conform},
        {Z{}, unc::Conformity::undetermined},
    };
    for (const auto& c : cases) EXPECT_EQ(unc::conformity(c.zones), c.c);
}

}  // namespace
