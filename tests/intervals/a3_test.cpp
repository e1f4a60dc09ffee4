// The interval test from worked counts. The ranges were worked apart from
// this code, as the beta quantiles that the Clopper-Pearson limits are
// (lower = B(0.05; x, n - x + 1), upper = B(0.95; x + 1, n - x), bisected
// on the regularized incomplete beta at 40 digits); the ends have their
// closed forms (x = n: lower = 0.05^(1/n); x = 0: upper = 1 - 0.05^(1/n)).
#include <gtest/gtest.h>

#include "intervals/intervals.h"

#include <cmath>

using intervals::Decision;

TEST(IntervalTest, TheBinomialRangeIsClopperPearsons) {
    const struct {
        int n, x;
        double lower, upper;
    } cas[] = {
        {20, 17, 0.656336195686, 0.957830592114},
        {20, 14, 0.492181593385, 0.860446250998},
        {400, 340, 0.81745778964, 0.878614763458},
        {50, 40, 0.68440393858, 0.887278386586},
        {60, 60, 0.95129708669, 1},       // 0.05^(1/60)
        {5, 0, 0, 0.450719728347},        // 1 - 0.05^(1/5)
        {1, 1, 0.05, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.x) + "/" + std::to_string(c.n));
        const intervals::Range r = intervals::reliability_range(c.n, c.x, 0.90);
        EXPECT_NEAR(r.lower, c.lower, 1e-9);
        EXPECT_NEAR(r.upper, c.upper, 1e-9);
    }
    // A wider confidence gives a wider range.
    const auto r95 = intervals::reliability_range(20, 17, 0.95), r90 = intervals::reliability_range(20, 17, 0.90);
    EXPECT_LT(r95.lower, r90.lower);
    EXPECT_GT(r95.upper, r90.upper);
}

// 365 days in force, target 90 %, confidence 90 %, changes bounded to
// 0.5..1.5 times: which way the interval goes, what the model gives
// (365 ln 0.9 / ln R) and what is recommended.
TEST(IntervalTest, WorkedCountsGiveTheirRecommendation) {
    const struct {
        const char* why;
        int n, x;
        Decision decision;
        double model;  // 0: none computed
        long days;
        bool bounded;
    } cas[] = {
        {"17 of 20: 90 % lies in 0.656..0.958", 20, 17, Decision::keep, 0, 365, false},
        {"28 of 28: 0.05^(1/28) = 0.8985, still below 90 %", 28, 28, Decision::keep, 0, 365, false},
        {"29 of 29: 0.05^(1/29) = 0.9019 is above 90 %: 372.28 days", 29, 29, Decision::lengthen, 372.276611, 372, false},
        {"30 of 30: R taken at 0.9050, 385.11 days", 30, 30, Decision::lengthen, 385.113735508984, 385, false},
        {"60 of 60: 770 days, bounded to 1.5 x 365 = 547.5", 60, 60, Decision::lengthen, 770.2, 548, true},
        {"340 of 400: 0.85, 90 % above 0.879: 236.63 days", 400, 340, Decision::shorten, 236.628362824855, 237, false},
        {"14 of 20: 0.70, 107.8 days, bounded to 182.5", 20, 14, Decision::shorten, 107.819707744070, 183, true},
        {"0 of 5: R taken at the upper limit 0.4507, 48.3 days, bounded", 5, 0, Decision::shorten, 48.2571540082259, 183, true},
        {"4 calibrations: too few, nothing tested", 4, 0, Decision::too_few, 0, 365, false},
        {"none at all", 0, 0, Decision::too_few, 0, 365, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.why);
        intervals::Inputs in;
        in.interval_days = 365;
        in.calibrations = c.n;
        in.in_tolerance = c.x;
        const intervals::Recommendation r = intervals::recommend(in);
        ASSERT_EQ(r.problem, "");
        EXPECT_EQ(r.decision, c.decision) << intervals::decision_name(r.decision);
        EXPECT_NEAR(r.observed, c.n ? double(c.x) / c.n : 0.0, 1e-12);
        if (c.model > 0) {
            EXPECT_NEAR(r.model_days, c.model, c.model > 700 ? 0.1 : 1e-5);
        } else {
            EXPECT_EQ(r.model_days, 0);
        }
        if (c.days > 0) {
            EXPECT_EQ(r.interval_days, c.days);
        }
        EXPECT_EQ(r.bounded, c.bounded);
    }
}

// The bounds and the target are inputs: a laboratory at 95 % shortens what
// 90 % keeps, and the days bound holds whatever the model says.
TEST(IntervalTest, TheTargetAndTheBoundsAreTheLaboratorys) {
    intervals::Inputs in;
    in.interval_days = 365;
    in.calibrations = 50;
    in.in_tolerance = 40;  // 0.684..0.887
    in.target = 0.85;
    EXPECT_EQ(intervals::recommend(in).decision, Decision::keep);
    in.target = 0.95;
    const auto r = intervals::recommend(in);
    EXPECT_EQ(r.decision, Decision::shorten);
    EXPECT_NEAR(r.model_days, 365 * std::log(0.95) / std::log(0.8), 1e-9);  // 84.0 days
    EXPECT_EQ(r.interval_days, 183);
    in.shortest_change = 0.1;
    in.minimum_days = 90;
    const auto s = intervals::recommend(in);
    EXPECT_EQ(s.interval_days, 90) << "the model's 84 days held at the shortest interval";
    EXPECT_TRUE(s.bounded);
    in.minimum_days = 30;
    EXPECT_EQ(intervals::recommend(in).interval_days, 84);
    EXPECT_FALSE(intervals::recommend(in).bounded);
}

TEST(IntervalTest, InputsThatCannotBeTestedAreSaidSo) {
    const struct {
        const char* why;
        void (*change)(intervals::Inputs&);
        const char* words;
    } cas[] = {
        {"no interval", [](intervals::Inputs& i) { i.interval_days = 0; }, "interval in force"},
        {"more in tolerance than made", [](intervals::Inputs& i) { i.in_tolerance = 11; }, "in tolerance"},
        {"a target of 100 %", [](intervals::Inputs& i) { i.target = 1; }, "target"},
        {"a confidence of 0", [](intervals::Inputs& i) { i.confidence = 0; }, "confidence"},
        {"bounds that exclude the interval", [](intervals::Inputs& i) { i.shortest_change = 1.2; }, "bounds"},
        {"shortest after longest", [](intervals::Inputs& i) { i.minimum_days = 4000; }, "shortest"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.why);
        intervals::Inputs in;
        in.calibrations = 10;
        in.in_tolerance = 9;
        c.change(in);
        EXPECT_NE(intervals::recommend(in).problem.find(c.words), std::string::npos) << intervals::recommend(in).problem;
    }
}

TEST(IntervalTest, MonthsAreAQuarterOfADayOverAYear) {
    EXPECT_DOUBLE_EQ(intervals::days_of(12, 0), 365.25);
    EXPECT_DOUBLE_EQ(intervals::days_of(6, 0), 182.625);
    EXPECT_DOUBLE_EQ(intervals::days_of(0, 90), 90);
}
