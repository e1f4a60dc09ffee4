#include "rt_signal.h"

#include "rt_ui_interne.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <QGuiApplication>
#include <QSessionManager>
#include <windows.h>
#else
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

void (*g_urgent)(int) = nullptr;
void (*g_fin)(int) = nullptr;
int g_recu = 0;           // the first signal
bool g_fin_en_cours = false;
int g_profondeur = 0;     // pumps under way
QTimer* g_relance = nullptr;  // tries the fin again once the pumps are over

void tenter_fin() {
    if (!g_recu || g_fin_en_cours) return;
    if (g_profondeur > 0) {
        if (g_relance && !g_relance->isActive()) g_relance->start();
        return;
    }
    if (g_relance) g_relance->stop();
    g_fin_en_cours = true;
    // No idle callback, no click: the end is the only thing running.
    rt_interne::CallbackScope pas_de_boucle;
    rt_interne::couper_saisie(true);
    if (g_fin) g_fin(g_recu);
    rt_signal_quitter(rt_signal_statut(g_recu));
}

void recu(int n) {
    if (g_recu) {
        std::fprintf(stderr, "%s: %s again: the program goes on with its standby and the end of the run\n",
                     qPrintable(QCoreApplication::applicationName()), rt_signal_nom(n));
        std::fflush(stderr);
        return;
    }
    g_recu = n;
    if (g_urgent) g_urgent(n);
    tenter_fin();
}

#ifndef _WIN32
int g_tube[2] = {-1, -1};

void gestionnaire(int n) {
    const int e = errno;
    const unsigned char c = static_cast<unsigned char>(n);
    // Nothing else here: the interface thread reads the pipe.
    const ssize_t r = ::write(g_tube[1], &c, 1);
    (void)r;
    errno = e;
}

bool installer_posix() {
    if (g_tube[0] < 0) {
        if (::pipe(g_tube) != 0) return false;
        for (int fd : g_tube) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        auto* n = new QSocketNotifier(g_tube[0], QSocketNotifier::Read, qApp);
        QObject::connect(n, &QSocketNotifier::activated, [] {
            unsigned char c = 0;
            while (::read(g_tube[0], &c, 1) == 1) recu(c);
        });
    }
    struct sigaction a {};
    a.sa_handler = gestionnaire;
    sigemptyset(&a.sa_mask);
    // The interrupted system calls go on: a serial read is not cut short.
    a.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &a, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}
#else
BOOL WINAPI gestionnaire_console(DWORD type) {
    int n = 0;
    switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: n = RT_SIGNAL_INT; break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT: n = RT_SIGNAL_HUP; break;
    case CTRL_SHUTDOWN_EVENT: n = RT_SIGNAL_TERM; break;
    default: return FALSE;
    }
    // This thread is the system's: the interface thread does the work.
    QMetaObject::invokeMethod(qApp, [n] { recu(n); }, Qt::QueuedConnection);
    if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) return TRUE;
    // The system ends the process when this returns: the program ends it
    // itself (within the system's own time limit).
    Sleep(INFINITE);
    return TRUE;
}

bool installer_windows() {
    SetConsoleCtrlHandler(gestionnaire_console, TRUE);
#if QT_CONFIG(sessionmanager)
    // A program with windows hears of the end of the session through its
    // messages, not through the console.
    if (auto* app = qobject_cast<QGuiApplication*>(qApp))
        QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) { recu(RT_SIGNAL_HUP); },
                         Qt::DirectConnection);
#endif
    return true;
}
#endif

}  // namespace

void rt_signaux_installer(void (*urgent)(int), void (*fin)(int)) {
    g_urgent = urgent;
    g_fin = fin;
    if (!qApp) return;
    if (!g_relance) {
        g_relance = new QTimer(qApp);
        g_relance->setInterval(20);
        QObject::connect(g_relance, &QTimer::timeout, [] { tenter_fin(); });
    }
#ifndef _WIN32
    installer_posix();
#else
    installer_windows();
#endif
}

int rt_signal_recu() { return g_recu; }

const char* rt_signal_nom(int n) {
#ifdef _WIN32
    switch (n) {
    case RT_SIGNAL_INT: return "Ctrl-C";
    case RT_SIGNAL_HUP: return "console closed or log-off";
    case RT_SIGNAL_TERM: return "shutdown";
    default: return "signal";
    }
#else
    switch (n) {
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "signal";
    }
#endif
}

int rt_signal_statut(int n) { return 128 + n; }

void rt_signal_point_sur() { tenter_fin(); }

void rt_signal_quitter(int statut) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(statut);
}

RtPompe::RtPompe() { ++g_profondeur; }
RtPompe::~RtPompe() { --g_profondeur; }

RtAttenteSure::RtAttenteSure() : profondeur_(g_profondeur) {
    g_profondeur = 0;
    tenter_fin();
}
RtAttenteSure::~RtAttenteSure() { g_profondeur = profondeur_; }
