// The waiting list of records with real programs sharing one data folder:
// two at once against a server that takes connections and never answers,
// one killed while it waits for it; a run whose folder was given relatively,
// found from another working directory; a database in force that is not the
// one the waiting runs are for; entries that cannot be handed on, kept and
// said.
#include "interruption/banc_processus.h"

#include <QThread>

namespace {

struct Demo {
    QProcess p;
    QString sortie, erreurs;
    void lancer(const ProgrammePrive& prog, const QString& dossier, const QString& base,
                const QString& repertoire = QString()) {
        p.setProgram(prog.programme());
        p.setArguments({"--records", base, "--language", "en", "--demo", dossier, "adjustment"});
        p.setProcessEnvironment(environnement_hors_ecran());
        if (!repertoire.isEmpty()) p.setWorkingDirectory(repertoire);
        p.start();
    }
    int finir() {
        if (!p.waitForFinished(120000)) p.kill();
        p.waitForFinished(5000);
        sortie += QString::fromUtf8(p.readAllStandardOutput());
        erreurs += QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

// The entries of the waiting list, as qxtorv2-records shows them.
QJsonArray en_attente(const ProgrammePrive& prog, int* code) {
    return outil_json(prog.outil(), {"pending", "--json"}, code).array();
}

QJsonObject entree_de(const QJsonArray& liste, const QString& dossier) {
    for (const QJsonValue& v : liste)
        if (v.toObject()["record"].toString().startsWith(dossier + "/")) return v.toObject();
    return {};
}

QString releve_dans(const QString& dossier) {
    const QStringList j = QDir(dossier).entryList({"*.json"}, QDir::Files);
    return j.size() == 1 ? QDir(dossier).filePath(j[0]) : QString();
}

}  // namespace

TEST(ListeAttenteProgrammes, TwoProgramsAndASilentServerLoseNoRun) {
    ProgrammePrive prog;
    ASSERT_TRUE(prog.ok());
    QTemporaryDir d;
    // Takes connections (the system completes them) and never answers.
    QTcpServer muet;
    ASSERT_TRUE(muet.listen(QHostAddress::LocalHost, 0));
    const QString serveur = "postgresql://qxtest@127.0.0.1:" + QString::number(muet.serverPort()) + "/qxtest";
    Demo a, b;
    a.lancer(prog, d.filePath("a"), serveur);
    b.lancer(prog, d.filePath("b"), serveur);
    ASSERT_TRUE(a.p.waitForStarted(10000));
    ASSERT_TRUE(b.p.waitForStarted(10000));
    // A's run is on the list before its first attempt: killed while it
    // waits for the server, it is not lost.
    QElapsedTimer t;
    t.start();
    while (!prog.liste_attente().contains(d.filePath("a") + "/") && t.elapsed() < 60000) QThread::msleep(20);
    ASSERT_TRUE(prog.liste_attente().contains(d.filePath("a") + "/")) << prog.liste_attente().toStdString();
    ::kill(static_cast<pid_t>(a.p.processId()), SIGKILL);
    a.finir();
    // The run waits: the demonstration itself passed.
    EXPECT_EQ(b.finir(), 0) << b.sortie.toStdString();
    EXPECT_TRUE(b.sortie.contains("Nothing is lost")) << b.sortie.toStdString();

    int code = -1;
    QJsonArray liste = en_attente(prog, &code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(liste.size(), 2) << QJsonDocument(liste).toJson().toStdString();
    const QJsonObject ea = entree_de(liste, d.filePath("a")), eb = entree_de(liste, d.filePath("b"));
    ASSERT_FALSE(ea.isEmpty());
    ASSERT_FALSE(eb.isEmpty());
    for (const QJsonObject& e : {ea, eb}) {
        EXPECT_TRUE(QFileInfo(e["record"].toString()).isAbsolute());
        EXPECT_TRUE(e["record_readable"].toBool());
        EXPECT_TRUE(e["database"].toString().contains(QString::number(muet.serverPort())));
    }
    EXPECT_EQ(ea["attempts"].toInt(), 0) << "killed before its attempt ended";
    EXPECT_GE(eb["attempts"].toInt(), 1);
    EXPECT_FALSE(eb["reason"].toString().isEmpty());

    // A start with another database in force: the waiting runs are for the
    // server and stay for it; the start's own run goes where it was told.
    const QString autre = "sqlite:" + d.filePath("one-off.sqlite");
    Demo c;
    c.lancer(prog, d.filePath("c"), autre);
    EXPECT_EQ(c.finir(), 0) << c.sortie.toStdString() << c.erreurs.toStdString();
    liste = en_attente(prog, &code);
    EXPECT_EQ(liste.size(), 2) << QJsonDocument(liste).toJson().toStdString();
    EXPECT_FALSE(entree_de(liste, d.filePath("a")).isEmpty());
    EXPECT_EQ(passages_de(prog.outil(), autre, lire_json(releve_dans(d.filePath("c")))["run_id"].toString()), 1);
    int tous = -1;
    EXPECT_EQ(outil_json(prog.outil(), {"--records", autre, "list", "--json"}, &tous).array().size(), 1)
        << "nothing of the server's runs in the one-off database";
}

TEST(ListeAttenteProgrammes, ARunWaitsForItsOwnDatabaseFoundFromAnyFolder) {
    ProgrammePrive prog;
    ASSERT_TRUE(prog.ok());
    QTemporaryDir d;
    QDir(d.path()).mkpath("bench/here");
    QDir(d.path()).mkpath("elsewhere");
    // The laboratory's database, out of reach: a file where its folder should be.
    ASSERT_TRUE(QFile(d.filePath("lab")).open(QIODevice::WriteOnly));
    const QString labo = "sqlite:" + d.filePath("lab/records.sqlite");
    Demo a;
    // The runs' folder given relatively to the working directory.
    a.lancer(prog, "../runs", labo, d.filePath("bench/here"));
    EXPECT_EQ(a.finir(), 0) << a.sortie.toStdString();
    const QString releve = releve_dans(d.filePath("bench/runs"));
    ASSERT_FALSE(releve.isEmpty()) << a.sortie.toStdString();
    int code = -1;
    QJsonArray liste = en_attente(prog, &code);
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(QFileInfo(liste[0].toObject()["record"].toString()).canonicalFilePath(),
              QFileInfo(releve).canonicalFilePath());

    // Back again; a start from another folder with another database in force
    // writes the run into the laboratory's, and the entry goes.
    ASSERT_TRUE(QFile::remove(d.filePath("lab")));
    ASSERT_TRUE(QDir(d.path()).mkdir("lab"));
    const QString autre = "sqlite:" + d.filePath("one-off.sqlite");
    Demo b;
    b.lancer(prog, d.filePath("runs-b"), autre, d.filePath("elsewhere"));
    EXPECT_EQ(b.finir(), 0) << b.sortie.toStdString() << b.erreurs.toStdString();
    liste = en_attente(prog, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(liste.isEmpty()) << QJsonDocument(liste).toJson().toStdString();
    const QString uid = lire_json(releve)["run_id"].toString();
    EXPECT_EQ(passages_de(prog.outil(), labo, uid), 1);
    EXPECT_EQ(passages_de(prog.outil(), autre, uid), 0);
}

// What cannot be handed on stays in the list and is said, at the start and
// by qxtorv2-records pending (exit 1).
TEST(ListeAttenteProgrammes, EntriesThatCannotBeHandedOnAreKeptAndSaid) {
    ProgrammePrive prog;
    ASSERT_TRUE(prog.ok());
    QTemporaryDir d;
    const QString base = "sqlite:" + d.filePath("records.sqlite");
    const QString ligne = "{\"record\": \"" + d.filePath("gone.json") + "\", \"database\": \"" + base + "\"}\n"
                          "{this line was cut short\n";
    QFile f(prog.chemin("records-pending.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ligne.toUtf8());
    f.close();
    Demo a;
    a.lancer(prog, d.filePath("runs"), base);
    EXPECT_EQ(a.finir(), 0) << a.sortie.toStdString();
    EXPECT_TRUE(a.erreurs.contains("cannot be handed on")) << a.erreurs.toStdString();
    EXPECT_TRUE(a.erreurs.contains("gone.json: the record cannot be read")) << a.erreurs.toStdString();
    EXPECT_TRUE(a.erreurs.contains("{this line was cut short")) << a.erreurs.toStdString();
    EXPECT_TRUE(prog.liste_attente().contains("{this line was cut short\n"));
    int code = -1;
    const QJsonArray liste = en_attente(prog, &code);
    EXPECT_EQ(code, 1) << "an entry that cannot be read";
    ASSERT_EQ(liste.size(), 2);
    EXPECT_FALSE(liste[0].toObject()["record_readable"].toBool());
    EXPECT_EQ(liste[0].toObject()["attempts"].toInt(), 1);
    EXPECT_EQ(liste[1].toObject()["problem"].toString(), "not a JSON object");
    // The terminal's view names them too.
    QProcess p;
    p.start(prog.outil(), {"pending"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString vue = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(vue.contains("THE RECORD CANNOT BE READ")) << vue.toStdString();
    EXPECT_TRUE(vue.contains("line 2 cannot be read")) << vue.toStdString();
    EXPECT_TRUE(vue.contains("2 record(s) waiting")) << vue.toStdString();
}
