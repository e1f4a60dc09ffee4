// The pace of a bench run, as plain arithmetic on readings and durations:
// when the readings of a point have settled enough to be saved without a
// person looking, and how long the points still ahead will take.
//
// This is the manual of the library; it knows nothing of the meter, the
// panels or the procedures. The caller hands it the time of each reading
// (seconds on any steady clock), the value read (none for an overload) and
// the value of one digit of the reading (its resolution), and the kind of
// each point as a number of its own choosing.
//
//   SteadyWatch   one point: "steady" once the last N readings lie within
//                 a band of D digits of one another, with the same
//                 resolution; "timed out" once a time-out has passed
//                 without that. A reading without a value (an overload)
//                 breaks the series.
//   TimeLeft      the run: the time each point took, by kind; the time the
//                 points ahead will take, from the moving average of the
//                 last durations of their own kind (of every kind for a
//                 kind not seen yet); none before a point has been timed.
//
// No state is kept outside the objects.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <span>

namespace pacing {

// ================================================================ steady readings

struct SteadyRule {
    int readings = 3;        // successive readings that must agree, 2 or more
    double digits = 1.0;     // the band they must lie within, in digits of the resolution
    double timeout = 30.0;   // seconds from the first reading before giving up
};

// One reading: its value (none: an overload or no number) and the value of
// one digit of it (0.01 for "489.99"; 0 for indications that must be equal).
struct Reading {
    std::optional<double> value;
    double digit = 0.0;
};

enum class Steadiness { waiting, steady, timed_out };

class SteadyWatch {
public:
    explicit SteadyWatch(SteadyRule rule = {});

    // A new point (or a new series on the same point) from this moment.
    void restart(double now);
    // After each reading. Once steady or timed out, the answer stays until restart.
    Steadiness add(double now, const Reading& reading);

    Steadiness state() const { return state_; }
    // Readings of the current series that agree (0 to readings).
    int agreeing() const { return static_cast<int>(series_.size()); }
    const SteadyRule& rule() const { return rule_; }
    // Seconds since restart, at `now`.
    double elapsed(double now) const { return started_ ? now - start_ : 0.0; }

private:
    bool agrees(const Reading& r) const;

    SteadyRule rule_;
    std::deque<Reading> series_;
    double start_ = 0.0;
    bool started_ = false;
    Steadiness state_ = Steadiness::waiting;
};

// ================================================================ time left

class TimeLeft {
public:
    // How many of the last durations of a kind make its average.
    explicit TimeLeft(std::size_t window = 5);

    // A point of that kind took so long (seconds, 0 or more).
    void done(int kind, double seconds);
    // The time the points of these kinds will take; none before any point was timed.
    std::optional<double> estimate(std::span<const int> kinds_ahead) const;
    // The average of one kind (of all kinds when that one has not been seen).
    std::optional<double> average(int kind) const;
    void clear();

private:
    std::size_t window_;
    std::map<int, std::deque<double>> by_kind_;
    std::deque<double> all_;
};

}  // namespace pacing
