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
    // on the limit passes, the next single beyond fails, whatever U is below
    // T (0.1425); from U = T on, what is within its limits is a conditional pass.
    const float lower = 489.8575f, upper = 490.1425f;
    for (float reading : {lower, upper, std::nextafter(lower, -1e9f), std::nextafter(upper, 1e9f), 490.0f}) {
        const bool today = reading >= lower && reading <= upper;
        for (double u : {0.0, 0.018, 0.1424, 0.15, 1.0}) {
            const unc::Verdict v = unc::decide(Rule::simple, reading, lower, upper, u);
            const Zone in = u < 0.1425 ? Zone::pass : Zone::conditional_pass;
            EXPECT_EQ(v.zone, today ? in : Zone::fail) << reading << " U " << u;
            EXPECT_EQ(v.pass_withheld, today && in != Zone::pass) << reading << " U " << u;
        }
    }
}

// Band 9..11 (T = 1). Where U reaches T no rule states a pass: what would
// be one is a conditional pass, the zone from which nothing is stated.
// At TUR 0.73 (U = 1.369863): method 6 has M = 1.04 - exp(0.38 ln 0.73 -
// 0.54) = 1.04 - 0.517063 = 0.522937, A = 1 - M U = 0.283648; RSS has A = 0;
// guarded has A < 0.
TEST(DecisionRule, NoPassWhenUReachesTheTolerance) {
    const struct {
        Rule rule;
        double tur, reading;
        bool needs_minimum;
        double minimum;
        Zone zone;
        bool withheld;
    } cases[] = {
        // TUR 0.73, on the nominal value: every rule used to pass it but guarded.
        {Rule::simple, 0.73, 10, false, 4, Zone::conditional_pass, true},
        {Rule::rss, 0.73, 10, false, 4, Zone::conditional_pass, true},
        {Rule::method6, 0.73, 10, false, 4, Zone::conditional_pass, true},
        {Rule::method6, 0.73, 10.28, false, 4, Zone::conditional_pass, true},
        {Rule::method6, 0.73, 10.29, false, 4, Zone::conditional_pass, false},  // the rule's own guard band
        {Rule::guarded, 0.73, 10, false, 4, Zone::conditional_pass, false},
        // Out of tolerance stays what it was.
        {Rule::simple, 0.73, 11.5, false, 4, Zone::fail, false},
        {Rule::guarded, 0.73, 11.5, false, 4, Zone::conditional_fail, false},
        {Rule::rss, 0.73, 8.5, false, 4, Zone::conditional_fail, false},
        // U = T exactly: "reaches".
        {Rule::simple, 1, 10, false, 4, Zone::conditional_pass, true},
        {Rule::guarded, 1, 10, false, 4, Zone::conditional_pass, true},
        {Rule::method6, 1, 10, false, 4, Zone::conditional_pass, true},
        {Rule::rss, 1, 10, false, 4, Zone::conditional_pass, true},
        // Just above TUR 1 a pass is possible again (guarded: A = 0.0099).
        {Rule::simple, 1.01, 10, false, 4, Zone::pass, false},
        {Rule::guarded, 1.01, 10, false, 4, Zone::pass, false},
        {Rule::method6, 1.01, 10, false, 4, Zone::pass, false},
        {Rule::rss, 1.01, 10, false, 4, Zone::pass, false},
        // The laboratory's minimum, when it asks for it: below, no pass; at it, a pass.
        {Rule::simple, 3.99, 10, true, 4, Zone::conditional_pass, true},
        {Rule::guarded, 2, 10, true, 4, Zone::conditional_pass, true},
        {Rule::simple, 4, 10, true, 4, Zone::pass, false},
        {Rule::simple, 3.99, 10, false, 4, Zone::pass, false},
        // A minimum below 1 does not let TUR 1 and below pass.
        {Rule::simple, 0.73, 10, true, 0.5, Zone::conditional_pass, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(unc::rule_info(c.rule).key) + " TUR " + std::to_string(c.tur) + " at " +
                     std::to_string(c.reading) + (c.needs_minimum ? " needing the minimum" : ""));
        const unc::Verdict v = unc::decide(c.rule, c.reading, 9, 11, 1 / c.tur, c.minimum, c.needs_minimum);
        EXPECT_EQ(v.zone, c.zone);
        EXPECT_EQ(v.pass_withheld, c.withheld);
        EXPECT_EQ(unc::pass_possible(1, 1 / c.tur, c.minimum, c.needs_minimum), c.tur > 1 && !(c.needs_minimum && c.tur < c.minimum));
    }
    EXPECT_NEAR(unc::acceptance_method6(1, 1 / 0.73), 0.283648, 5e-6);
    // The risk those passes took: on the nominal value at TUR 0.73, 2 Phi(-1.46) = 14.4 %.
    EXPECT_NEAR(unc::decide(Rule::rss, 10, 9, 11, 1 / 0.73).false_accept, 0.14429, 5e-5);
    // Without U nothing stands against a pass.
    EXPECT_TRUE(unc::pass_possible(1, 0));
    EXPECT_EQ(unc::decide(Rule::simple, 10, 9, 11, 0, 4, true).zone, Zone::pass);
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
