#include "pacing/pacing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pacing {

SteadyWatch::SteadyWatch(SteadyRule rule) : rule_(rule) {
    rule_.readings = std::max(2, rule_.readings);
    if (!(rule_.digits >= 0.0)) rule_.digits = 0.0;
    if (!(rule_.timeout > 0.0)) rule_.timeout = 0.0;
}

void SteadyWatch::restart(double now) {
    series_.clear();
    start_ = now;
    started_ = true;
    state_ = Steadiness::waiting;
}

bool SteadyWatch::agrees(const Reading& r) const {
    if (series_.empty()) return true;
    // A change of resolution is a change of range: the series starts again.
    if (series_.front().digit != r.digit) return false;
    // Half a part in a million of a digit for the decimal texts' rounding.
    const double band = rule_.digits * r.digit * (1.0 + 1e-6) + 1e-12 * std::fabs(*r.value);
    for (const Reading& x : series_)
        if (std::fabs(*x.value - *r.value) > band) return false;
    return true;
}

Steadiness SteadyWatch::add(double now, const Reading& r) {
    if (!started_) restart(now);
    if (state_ != Steadiness::waiting) return state_;
    if (!r.value || !std::isfinite(*r.value)) {
        series_.clear();
    } else {
        // The series keeps the latest readings that all agree with the new one.
        while (!series_.empty() && !agrees(r)) series_.pop_front();
        series_.push_back(r);
        if (static_cast<int>(series_.size()) > rule_.readings) series_.pop_front();
    }
    if (static_cast<int>(series_.size()) >= rule_.readings) state_ = Steadiness::steady;
    else if (rule_.timeout > 0.0 && now - start_ >= rule_.timeout) state_ = Steadiness::timed_out;
    return state_;
}

TimeLeft::TimeLeft(std::size_t window) : window_(std::max<std::size_t>(1, window)) {}

void TimeLeft::done(int kind, double seconds) {
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) return;
    std::deque<double>& d = by_kind_[kind];
    d.push_back(seconds);
    if (d.size() > window_) d.pop_front();
    all_.push_back(seconds);
    // Every kind's recent points, as many as the kinds' windows hold.
    if (all_.size() > window_ * 4) all_.pop_front();
}

std::optional<double> TimeLeft::average(int kind) const {
    const auto it = by_kind_.find(kind);
    const std::deque<double>& d = it != by_kind_.end() && !it->second.empty() ? it->second : all_;
    if (d.empty()) return std::nullopt;
    return std::accumulate(d.begin(), d.end(), 0.0) / static_cast<double>(d.size());
}

std::optional<double> TimeLeft::estimate(std::span<const int> kinds_ahead) const {
    if (all_.empty()) return std::nullopt;
    double t = 0.0;
    for (int k : kinds_ahead) t += *average(k);
    return t;
}

void TimeLeft::clear() {
    by_kind_.clear();
    all_.clear();
}

}  // namespace pacing
