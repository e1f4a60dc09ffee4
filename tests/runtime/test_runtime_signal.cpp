// The run time's answer to a stopping signal, in a child process sent real
// signals: the urgent call comes at once, even inside a wait that pumps
// events; the end waits for a safe point (never inside a pump), comes once,
// and a signal during it changes nothing; the exit status says which signal.
#include <gtest/gtest.h>

#include "runtime/rt_signal.h"
#include "runtime/rt_time.h"
#include "runtime/rt_ui.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

bool g_dans_pompe = false;

void urgent(int n) {
    std::printf("urgent %d%s\n", n, g_dans_pompe ? " in-pump" : "");
    std::fflush(stdout);
}

void fin(int n) {
    std::printf("fin %d%s\n", n, g_dans_pompe ? " in-pump" : "");
    std::fflush(stdout);
    // A second signal while the end goes on: noted, nothing else.
    ::kill(::getpid(), SIGINT);
    Delay(0.2);
    std::printf("fin done\n");
    std::fflush(stdout);
    if (std::getenv("QX_SIGNAL_FIN_SORT")) rt_signal_quitter(7);
}

}  // namespace

// The child: a signal to itself in the middle of a wait, then a safe point.
TEST(SignalEnfant, Scenario) {
    const char* quand = std::getenv("QX_SIGNAL_ENFANT");
    if (!quand) GTEST_SKIP() << "the child of RtSignal";
    rt_signaux_installer(urgent, fin);
    rt_use_fake_clock(false);
    const std::string q = quand;
    g_dans_pompe = true;
    ::kill(::getpid(), q == "hup" ? SIGHUP : SIGTERM);
    Delay(0.3);
    g_dans_pompe = false;
    std::printf("after the wait, signal %d\n", rt_signal_recu());
    std::fflush(stdout);
    if (q == "popup") {
        // A popup is a safe point.
        MessagePopup("t", "m");
    } else {
        rt_signal_point_sur();
    }
    std::printf("went on\n");
}

namespace {

struct Fin {
    int code;
    QString sortie, erreurs;
};

Fin enfant(const char* quand, bool fin_sort) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QX_SIGNAL_ENFANT", quand);
    if (fin_sort) env.insert("QX_SIGNAL_FIN_SORT", "1");
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SignalEnfant.Scenario"});
    if (!p.waitForFinished(30000)) p.kill();
    p.waitForFinished();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(RtSignal, UrgentAtOnceTheEndAtASafePointOnceWithTheSignalsStatus) {
    struct Cas {
        const char* quand;
        bool fin_sort;  // the end ends the process itself
        int statut;
        int signal;
    };
    for (const Cas& c : {Cas{"point", false, 128 + SIGTERM, SIGTERM}, Cas{"hup", true, 7, SIGHUP},
                         Cas{"popup", false, 128 + SIGTERM, SIGTERM}}) {
        SCOPED_TRACE(c.quand);
        const Fin f = enfant(c.quand, c.fin_sort);
        EXPECT_EQ(f.code, c.statut) << f.sortie.toStdString() << f.erreurs.toStdString();
        const QString s = f.sortie;
        const int u = s.indexOf(QString("urgent %1 in-pump").arg(c.signal));
        const int apres = s.indexOf(QString("after the wait, signal %1").arg(c.signal));
        const int e = s.indexOf(QString("fin %1\n").arg(c.signal));
        EXPECT_GE(u, 0) << "urgent inside the wait: " << s.toStdString();
        EXPECT_GT(apres, u) << s.toStdString();
        EXPECT_GT(e, apres) << "the end after the wait, never inside it: " << s.toStdString();
        EXPECT_EQ(s.count("urgent"), 1) << s.toStdString();
        EXPECT_EQ(s.count(QString("fin %1").arg(c.signal)), 1) << "once, the second signal notwithstanding: "
                                                                << s.toStdString();
        EXPECT_TRUE(s.contains("fin done")) << "the second signal cut nothing short";
        EXPECT_TRUE(f.erreurs.contains("SIGINT again")) << f.erreurs.toStdString();
        EXPECT_FALSE(s.contains("went on"));
    }
}
