// The program asked to stop from outside: SIGTERM (kill, a shutdown),
// SIGINT (Ctrl-C in the terminal that started it), SIGHUP (that terminal
// closed, the user logged out); on Windows the console's Ctrl-C and
// Ctrl-Break, its window closed, the user logging off, the system shutting
// down (SetConsoleCtrlHandler), and the session ending for the window
// (Windows asks a program with windows through its messages: Qt's
// commitDataRequest).
//
// Nothing is done inside the signal handler: it writes the signal's number
// into a pipe (async-signal-safe), which a QSocketNotifier reads on the
// interface thread; the console's handler thread of Windows posts it there.
// From there the program gets two ordinary calls:
//
//   urgent(n)  at once, wherever the interface thread is waiting or pumping
//              events. For what must not wait (a calibrator to standby); it
//              must not use the meter's link, since a pump may be in the
//              middle of an exchange with the meter.
//   fin(n)     once, at the first safe point: the main event loop, a popup
//              about to be shown or on the screen, the start of a simulated
//              event (rt_send_event, rt_step_idle), rt_signal_point_sur.
//              Never inside a pump (Delay, KeyHit, ProcessSystemEvents, the
//              waits of a serial read), so never in the middle of an
//              exchange with the meter. While it runs no idle callback runs
//              and no click or key reaches the program. It ends what is
//              under way and then the process (rt_signal_quitter); when it
//              returns, the process exits with rt_signal_statut(n).
//
// A signal that comes after the first is noted on standard error and
// changes nothing: a second Ctrl-C does not cut a standby short. SIGKILL
// cannot be caught; what it leaves is for the next start to find.
//
// n is the signal's number (SIGHUP 1, SIGINT 2, SIGTERM 15); the events of
// Windows take the number of the signal that means the same there: Ctrl-C
// and Ctrl-Break 2, the console closed and a log-off 1, a shutdown 15.
// SIGPIPE is ignored from the installation on: a write to a closed pipe or
// socket (standard output after the terminal went) fails instead of killing
// the program in the middle of its standby.
#pragma once

enum {
    RT_SIGNAL_HUP = 1,
    RT_SIGNAL_INT = 2,
    RT_SIGNAL_TERM = 15,
};

// Installs the handlers (after the QApplication is made). Either call may be null.
void rt_signaux_installer(void (*urgent)(int n), void (*fin)(int n));
// 0, or the first signal received since the installation.
int rt_signal_recu();
// The signal as the technician reads it: "SIGTERM", "SIGINT", "SIGHUP";
// on Windows "Ctrl-C", "console closed", "log-off", "shutdown".
const char* rt_signal_nom(int n);
// The exit status that says so: 128 + n.
int rt_signal_statut(int n);
// A safe point: a signal waiting for its fin gets it here.
void rt_signal_point_sur();
// Standard output and error flushed, then the process ends with the status
// at once (no destructors: what the program started is stopped by it before).
[[noreturn]] void rt_signal_quitter(int statut);

// ---------------------------------------------------------------- for the run-time layer
// A pump of events (repaint during a wait, keyboard poll): fin waits until
// the last one ends.
struct RtPompe {
    RtPompe();
    ~RtPompe();
    RtPompe(const RtPompe&) = delete;
    RtPompe& operator=(const RtPompe&) = delete;
};
// A wait on a person (a popup): a safe point while it lasts, whatever
// pumps it was called from.
struct RtAttenteSure {
    RtAttenteSure();
    ~RtAttenteSure();
    RtAttenteSure(const RtAttenteSure&) = delete;
    RtAttenteSure& operator=(const RtAttenteSure&) = delete;
private:
    int profondeur_;
};
