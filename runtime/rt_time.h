// Time services: one clock for every wait and time-out in the program.
// In normal runs the clock is the steady clock. Tests switch to a fake clock:
// Delay() then advances virtual time at once, and I/O time-outs wait only
// timeout * wait scale of real time (the virtual clock still moves by the
// full time-out), so a 5 s time-out does not cost 5 s.
#pragma once

#include <string>

// Seconds since an arbitrary origin, from the run-time clock.
double Timer();

// Waits the given seconds. The window keeps repainting meanwhile; no user
// input is delivered.
void Delay(double seconds);

// "MM-DD-YYYY" and "HH:MM:SS" of the current local date and time (the
// date/time source can be fixed by tests).
std::string DateStr();
std::string TimeStr();

// --- control of the clock (tests, simulator) ---
void rt_use_fake_clock(bool on);
bool rt_fake_clock();
void rt_advance_clock(double seconds);
// Real time spent by an I/O time-out under the fake clock, as a fraction of
// the nominal time-out (default 0.02).
void rt_set_wait_scale(double scale);
double rt_wait_scale();
// Fixes the local date/time returned by DateStr/TimeStr (empty = real time).
// Format "YYYY-MM-DD HH:MM:SS".
void rt_set_fixed_datetime(const std::string& when);
// Local date and time parts as used by DateStr/TimeStr.
struct RtDateTime { int year, month, day, hour, minute, second; };
RtDateTime rt_now_local();

// Lets the window repaint (no user input); called from inside long waits.
void rt_pump_draw_events();
