// The bench as separate processes: the program in a folder of its own (its
// data folder, waiting list and journals the test's alone), the simulated
// calibrator qxtorv2-calsim with its log, and the records tool.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>
#include <string>
#include <unistd.h>

// The program's folder, as an installation of the build's: the programs
// linked hard (copied where that cannot be), the panels, pictures and
// tables linked.
class ProgrammePrive {
public:
    ProgrammePrive() {
        if (!dir_.isValid()) return;
        ok_ = true;
        for (const char* exe : {"qxtorv2c", "qxtorv2-records"}) {
            const QByteArray de = QFile::encodeName(QStringLiteral(QX_BIN_DIR "/") + exe);
            const QByteArray vers = QFile::encodeName(dir_.filePath(exe));
            if (::link(de.constData(), vers.constData()) != 0)
                ok_ = ok_ && QFile::copy(QString::fromUtf8(de), QString::fromUtf8(vers));
        }
        for (const char* f : {"qx_torv2.uir", "toolbar", "accuracy"})
            ok_ = ok_ && QFile::link(QStringLiteral(QX_BIN_DIR "/") + f, dir_.filePath(f));
    }
    bool ok() const { return ok_; }
    QString dossier() const { return dir_.path(); }
    QString chemin(const QString& nom) const { return dir_.filePath(nom); }
    QString programme() const { return chemin("qxtorv2c"); }
    QString outil() const { return chemin("qxtorv2-records"); }
    // The journals of runs under way or left open.
    QStringList journaux() const { return QDir(chemin("runs-open")).entryList({"*.journal"}, QDir::Files); }
    QString liste_attente() const {
        QFile f(chemin("records-pending.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

inline QProcessEnvironment environnement_hors_ecran() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// A port nobody listens on just now.
inline int port_libre() {
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
    return s.serverPort();
}

// Reads what a process writes on standard output until a text comes (true),
// it ends or the time is over (false); everything read is added to *lu.
inline bool attendre_texte(QProcess& p, const QString& texte, QString* lu, int ms = 60000) {
    QElapsedTimer t;
    t.start();
    while (!lu->contains(texte)) {
        if (t.elapsed() > ms) return false;
        if (p.state() == QProcess::NotRunning) {
            *lu += QString::fromUtf8(p.readAllStandardOutput());
            return lu->contains(texte);
        }
        p.waitForReadyRead(50);
        *lu += QString::fromUtf8(p.readAllStandardOutput());
    }
    return true;
}

// qxtorv2-calsim on a loopback port, its cable to the simulated meter's
// control port; its log (every line it received and sent) kept.
class Calsim {
public:
    Calsim(int port_metre, double reglage, const QStringList& options = {}) {
        p_.setProgram(QStringLiteral(QX_BIN_DIR "/qxtorv2-calsim"));
        p_.setArguments(QStringList{"--tcp", "0", "--meter", "127.0.0.1:" + QString::number(port_metre), "--settle",
                                    QString::number(reglage)} +
                        options);
        p_.start();
        if (!p_.waitForStarted(5000) || !attendre_texte(p_, "calibrator tcp 127.0.0.1:", &journal_, 10000)) return;
        const int at = journal_.indexOf("calibrator tcp 127.0.0.1:");
        port_ = journal_.mid(at + 25).section('\n', 0, 0).trimmed().toInt();
    }
    ~Calsim() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.write("quit\n");
        if (!p_.waitForFinished(3000)) p_.kill();
        p_.waitForFinished(3000);
    }
    int port() const { return port_; }
    QString uri() const { return "tcp:127.0.0.1:" + QString::number(port_); }
    // A control line on its standard input (fault ...), its reply read.
    void commande(const QString& ligne) {
        p_.write((ligne + "\n").toUtf8());
        p_.waitForBytesWritten(2000);
    }
    // Its output as it says now: "standby ..." or "operating ...".
    QString etat() {
        const int debut = journal_.size();
        commande("status");
        QString reste;
        for (int i = 0; i < 100; ++i) {
            lire();
            reste = journal_.mid(debut);
            for (const QString& l : reste.split('\n'))
                if (l.startsWith("standby ") || l.startsWith("operating ")) return l;
        }
        return {};
    }
    // The log so far.
    const QString& journal() {
        lire();
        return journal_;
    }
    // The output commands it took (OPER, STBY, OUT ...), in order.
    QStringList commandes_sortie() {
        QStringList c;
        for (const QString& l : journal().split('\n')) {
            const QString t = l.trimmed();
            const int r = t.indexOf(" r ");
            if (r < 0) continue;
            const QString cmd = t.mid(r + 3);
            if (cmd == "OPER" || cmd == "STBY" || cmd.startsWith("OUT ")) c << cmd;
        }
        return c;
    }
    QProcess& processus() { return p_; }

private:
    void lire() {
        p_.waitForReadyRead(20);
        journal_ += QString::fromUtf8(p_.readAllStandardOutput());
    }
    QProcess p_;
    QString journal_;
    int port_ = 0;
};

// The records tool's JSON answer (and its exit status).
inline QJsonDocument outil_json(const QString& outil, const QStringList& args, int* code) {
    QProcess p;
    p.start(outil, args);
    p.waitForFinished(60000);
    *code = p.exitCode();
    return QJsonDocument::fromJson(p.readAllStandardOutput());
}

inline QJsonObject lire_json(const QString& chemin) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// How many runs of the database have this run_id.
inline int passages_de(const QString& outil, const QString& base, const QString& uid) {
    int code = -1;
    const QJsonArray runs = outil_json(outil, {"--records", base, "list", "--json"}, &code).array();
    int n = 0;
    for (const QJsonValue& r : runs) n += r.toObject()["run_id"].toString() == uid;
    return code == 0 ? n : -1;
}
