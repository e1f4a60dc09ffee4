#include "rt_time.h"

#include "rt_signal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
bool g_fake = false;
double g_fake_now = 1000.0;  // virtual seconds
double g_wait_scale = 0.02;
std::string g_fixed_datetime;
const auto g_origin = std::chrono::steady_clock::now();

double real_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_origin).count();
}
}  // namespace

double Timer() { return g_fake ? g_fake_now : real_now(); }

void rt_pump_draw_events() {
    // Only from the GUI thread: repaint, but deliver no user input, so a
    // handler that waits is not re-entered by a click.
    auto* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        RtPompe pompe;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
}

void Delay(double seconds) {
    if (!(seconds > 0)) return;  // NaN too: it would never end
    if (g_fake) {
        g_fake_now += seconds;
        rt_pump_draw_events();
        return;
    }
    const double end = real_now() + seconds;
    for (;;) {
        double left = end - real_now();
        if (left <= 0) break;
        rt_pump_draw_events();
        left = end - real_now();
        if (left <= 0) break;
        QThread::usleep(static_cast<unsigned long>(std::min(left, 0.02) * 1e6));
    }
}

void rt_use_fake_clock(bool on) { g_fake = on; }
bool rt_fake_clock() { return g_fake; }
void rt_advance_clock(double seconds) {
    if (g_fake && seconds > 0) g_fake_now += seconds;
}
void rt_set_wait_scale(double scale) { g_wait_scale = scale < 0 ? 0 : scale; }
double rt_wait_scale() { return g_wait_scale; }
void rt_set_fixed_datetime(const std::string& when) { g_fixed_datetime = when; }

RtDateTime rt_now_local() {
    RtDateTime t{};
    if (!g_fixed_datetime.empty()) {
        if (std::sscanf(g_fixed_datetime.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day,
                        &t.hour, &t.minute, &t.second) == 6)
            return t;
    }
    const QDateTime now = QDateTime::currentDateTime();
    t.year = now.date().year();
    t.month = now.date().month();
    t.day = now.date().day();
    t.hour = now.time().hour();
    t.minute = now.time().minute();
    t.second = now.time().second();
    return t;
}

std::string DateStr() {
    const RtDateTime t = rt_now_local();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
    return buf;
}

std::string TimeStr() {
    const RtDateTime t = rt_now_local();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}
