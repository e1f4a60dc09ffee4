// When a point's readings count as steady, and the time the points ahead
// will take.
#include <gtest/gtest.h>

#include "pacing/pacing.h"

#include <optional>
#include <vector>

using namespace pacing;

namespace {

Reading r(double v, double digit = 0.01) { return Reading{v, digit}; }
Reading surcharge() { return Reading{std::nullopt, 0.01}; }

struct Serie {
    const char* quoi;
    SteadyRule regle;
    std::vector<Reading> lectures;  // one a second from t = 1
    Steadiness attendu;             // after the last
    int lecture_decisive;           // 1-based reading at which it was decided (0: not decided)
};

TEST(SteadyWatch, SeriesOfReadings) {
    const SteadyRule trois{3, 1.0, 30.0};
    const Serie kSeries[] = {
        {"three equal readings", trois, {r(489.99), r(489.99), r(489.99)}, Steadiness::steady, 3},
        {"within one digit", trois, {r(489.99), r(490.00), r(489.99)}, Steadiness::steady, 3},
        {"a spread of two digits", trois, {r(489.98), r(489.99), r(490.00)}, Steadiness::waiting, 0},
        {"a drift settles on its last three", trois,
         {r(489.90), r(489.95), r(489.98), r(489.99), r(489.99)}, Steadiness::steady, 5},
        {"an overload breaks the series", trois, {r(1.0), r(1.0), surcharge(), r(1.0), r(1.0)},
         Steadiness::waiting, 0},
        {"a change of range starts again", trois, {r(4.9, 0.0001), r(4.9, 0.0001), r(4.9, 0.001)},
         Steadiness::waiting, 0},
        {"indications must be equal", SteadyRule{3, 1.0, 30.0}, {r(1, 0), r(1, 0), r(1, 0)}, Steadiness::steady, 3},
        {"unequal indications", SteadyRule{3, 1.0, 30.0}, {r(1, 0), r(0, 0), r(1, 0)}, Steadiness::waiting, 0},
        {"five readings within half a digit", SteadyRule{5, 0.5, 30.0},
         {r(1.00), r(1.00), r(1.01), r(1.01), r(1.01), r(1.01), r(1.01)}, Steadiness::steady, 7},
        {"never steady, timed out", SteadyRule{3, 1.0, 4.0}, {r(1.0), r(1.5), r(1.0), r(1.5), r(1.0)},
         Steadiness::timed_out, 4},
        {"overloads until the time-out", SteadyRule{3, 1.0, 2.0}, {surcharge(), surcharge(), surcharge()},
         Steadiness::timed_out, 2},
        {"no fewer than two readings", SteadyRule{1, 1.0, 30.0}, {r(1.0), r(1.0)}, Steadiness::steady, 2},
    };
    for (const Serie& s : kSeries) {
        SCOPED_TRACE(s.quoi);
        SteadyWatch w(s.regle);
        w.restart(0.0);
        int decisive = 0;
        for (size_t i = 0; i < s.lectures.size(); ++i) {
            const Steadiness e = w.add(1.0 + static_cast<double>(i), s.lectures[i]);
            if (e != Steadiness::waiting && decisive == 0) decisive = static_cast<int>(i) + 1;
        }
        EXPECT_EQ(w.state(), s.attendu);
        EXPECT_EQ(decisive, s.lecture_decisive);
    }
}

TEST(SteadyWatch, TheAnswerStaysUntilRestart) {
    SteadyWatch w(SteadyRule{2, 1.0, 10.0});
    w.restart(0.0);
    w.add(1.0, r(5.0));
    EXPECT_EQ(w.add(2.0, r(5.0)), Steadiness::steady);
    EXPECT_EQ(w.add(3.0, r(9.0)), Steadiness::steady) << "a steady point does not go back to waiting";
    w.restart(3.0);
    EXPECT_EQ(w.state(), Steadiness::waiting);
    EXPECT_EQ(w.agreeing(), 0);
    EXPECT_EQ(w.add(4.0, r(9.0)), Steadiness::waiting);
    EXPECT_EQ(w.agreeing(), 1);
    // The time-out runs from the restart, not from the first watch.
    EXPECT_EQ(w.add(12.5, r(1.0)), Steadiness::waiting);
    EXPECT_EQ(w.add(13.0, r(3.0)), Steadiness::timed_out);
    EXPECT_DOUBLE_EQ(w.elapsed(13.0), 10.0);
}

TEST(TimeLeft, AveragesByKindOfPoint) {
    TimeLeft t(3);
    EXPECT_FALSE(t.estimate(std::vector<int>{1, 2}).has_value()) << "nothing timed yet";
    t.done(1, 10.0);
    t.done(1, 20.0);
    t.done(2, 40.0);
    // Kind 1 averages 15, kind 2 40, kind 3 (not seen) the run's 70/3.
    const std::vector<int> devant = {1, 1, 2, 3};
    ASSERT_TRUE(t.estimate(devant).has_value());
    EXPECT_NEAR(*t.estimate(devant), 15 + 15 + 40 + 70.0 / 3, 1e-9);
    // The moving average forgets the oldest beyond its window.
    t.done(1, 30.0);
    t.done(1, 30.0);
    EXPECT_NEAR(*t.average(1), (20 + 30 + 30) / 3.0, 1e-9);
    EXPECT_NEAR(*t.estimate(std::vector<int>{}), 0.0, 1e-9);
    // A slow point of one kind does not move another kind's estimate.
    t.done(2, 400.0);
    EXPECT_NEAR(*t.average(1), (20 + 30 + 30) / 3.0, 1e-9);
    t.done(1, -5.0);  // not a duration
    EXPECT_NEAR(*t.average(1), (20 + 30 + 30) / 3.0, 1e-9);
    t.clear();
    EXPECT_FALSE(t.average(1).has_value());
}

}  // namespace
