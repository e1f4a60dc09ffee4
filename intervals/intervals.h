// Calibration intervals from the history: the interval test, "method A3" of
// NCSLI RP-1 (Establishment and Adjustment of Calibration Intervals).
//
// A group of meters (one model) is calibrated at an interval; each
// calibration finds the meter in tolerance or not as found, before any
// adjustment. The share found in tolerance (the observed reliability) is
// tested against the laboratory's reliability target: the interval is
// changed only when the target lies outside the range the observations
// allow at the test's confidence; then the new interval is the one a
// simple model of reliability against time gives for the target, bounded.
//
// Exactly what is done here (every figure is a field of Inputs, with its
// default):
//   1. Too few calibrations: with fewer than `minimum_calibrations` (5) at
//      the interval in force nothing is tested; the interval in force is
//      recommended as it is (Decision::too_few).
//   2. The range: the exact binomial (Clopper-Pearson) two-sided range of
//      the reliability for x in tolerance out of n, at `confidence` (90 %):
//      the lower limit is the p at which P(X >= x) = (1 - confidence) / 2,
//      0 when x = 0; the upper one the p at which P(X <= x) = (1 -
//      confidence) / 2, 1 when x = n.
//   3. The test: the target inside [lower, upper] (bounds included) keeps
//      the interval (Decision::keep). Above the upper limit the meters are
//      found out of tolerance too often: the interval is shortened; below
//      the lower limit it is lengthened.
//   4. The new interval: reliability taken as decaying exponentially with
//      the time since calibration, R(t) = exp(-lambda t), lambda from the
//      observed reliability at the interval in force, so that
//          I_new = I x ln(target) / ln(R),
//      R being the observed reliability x / n; when every calibration was
//      in tolerance (ln 1 = 0) R is the lower limit, when none was, the
//      upper limit.
//   5. The change is bounded: I_new at most `longest_change` (1.5) times
//      and at least `shortest_change` (0.5) times the interval in force,
//      then within [minimum_days, maximum_days] (7 days, 10 years), and
//      rounded to whole days (halves up).
// What counts as a calibration and as in tolerance is the caller's (the
// records library: records/records.h, Database::calibrations).
//
// Everything here is a plain function of its arguments; no state is kept.
#pragma once

#include <string>
#include <string_view>

namespace intervals {

struct Inputs {
    double interval_days = 365;     // the interval in force
    int calibrations = 0;           // n: calibrations made at that interval
    int in_tolerance = 0;           // x: of them, found in tolerance as found
    double target = 0.90;           // reliability target, between 0 and 1
    double confidence = 0.90;       // of the two-sided binomial range, between 0 and 1
    int minimum_calibrations = 5;   // fewer: nothing is tested, the interval kept
    double longest_change = 1.5;    // the new interval at most this many times the one in force
    double shortest_change = 0.5;   // and at least this many times
    double minimum_days = 7;        // then never shorter
    double maximum_days = 3652;     // nor longer
};

enum class Decision { keep, lengthen, shorten, too_few };
// "keep", "lengthen", "shorten", "too few calibrations".
std::string_view decision_name(Decision d);

struct Recommendation {
    std::string problem;            // the inputs cannot be tested: why (English); nothing else is set
    Decision decision = Decision::too_few;
    double observed = 0;            // x / n (0 when n is 0)
    double lower = 0, upper = 1;    // the range of the reliability at the confidence
    double model_days = 0;          // what step 4 gives, before the bounds (0 when kept)
    long interval_days = 0;         // the recommended interval
    bool bounded = false;           // step 5, not the model, set it
};

// The test and, when it fails, the new interval.
Recommendation recommend(const Inputs& in);

// Step 2 alone: x in tolerance out of n (0 <= x <= n, n >= 1), at a
// confidence between 0 and 1.
struct Range {
    double lower = 0, upper = 1;
};
Range reliability_range(int n, int x, double confidence);

// An interval of months and days in days, months of 365.25 / 12 days
// (12 months: 365.25; callers round).
double days_of(int months, int days);

}  // namespace intervals
