// Paths stay in the file system's encoding from the file dialog to the open
// call, under a folder whose name has spaces and characters that Windows-1252
// does not have; the file dialog's buttons and default extension.
#include <gtest/gtest.h>

#include "runtime/rt_messages_qt.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_ui.h"
#include "runtime/rt_util.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QAbstractButton>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// The bytes of a path as the file system has them.
std::string octets(const QString& path) {
#ifdef _WIN32
    return QDir::toNativeSeparators(path).toUtf8().toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

// "Ω" has no Windows-1252 byte; "è" has one, but not the same as in UTF-8.
const char* const kDossier = "/dossier avec espaces/\xCE\xA9-m\xC3\xA8tre";
const char* const kFichier = "\xCE\xA9-meter.cfg";

class Chemins : public ::testing::Test {
protected:
    QTemporaryDir racine;
    QString dossier;   // Qt's form
    std::string rep;   // the bytes the program keeps

    void SetUp() override {
        ASSERT_TRUE(racine.isValid());
        dossier = racine.path() + QString::fromUtf8(kDossier);
        ASSERT_TRUE(QDir().mkpath(dossier));
        rep = octets(dossier);
    }
    void TearDown() override {
        rt_set_project_dir("");
        rt_set_popup_responder({});
        rt_reset_ui();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString q(const char* nom) const { return dossier + QLatin1Char('/') + QString::fromUtf8(nom); }
    std::string chemin(const char* nom) const { return MakePathname(rep, nom); }
    void ecrire(const char* nom, const QByteArray& contenu) const {
        QFile f(q(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
};

// Acts on the layer's next file dialog as the user would, once it shows;
// closes whatever is left up afterwards so that a fault cannot hang the test.
class Utilisateur {
public:
    explicit Utilisateur(std::function<void(QFileDialog*)> geste) : geste_(std::move(geste)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(10);
    }
    bool vu() const { return vu_; }
    bool messageVu() const { return message_; }

private:
    void tick() {
        if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message_ = true;
            m->reject();
            return;
        }
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) {
            if (++vide_ > 500) timer_.stop();
            return;
        }
        // A dialog still up long after the gesture did not take it: close it,
        // so that the test fails instead of waiting. A loaded machine may
        // take a while to process the gesture's queued accept.
        // The dialog may still be filling its folder view, which can take the
        // typed name back: the user types it again.
        if (vu_) {
            ++apres_;
            if (apres_ > 300) d->reject();
            else if (apres_ % 50 == 0) geste_(d);
            return;
        }
        vu_ = true;
        geste_(d);
    }
    std::function<void(QFileDialog*)> geste_;
    QTimer timer_;
    bool vu_ = false, message_ = false;
    int vide_ = 0;
    int apres_ = 0;
};

QString sans_mnemonique(QString s) { return s.remove(QLatin1Char('&')); }

}  // namespace

TEST_F(Chemins, FileOperationsOpenTheFileTheyAreGiven) {
    ecrire(kFichier, "0 1.5\n");
    const std::string f = chemin(kFichier);
    EXPECT_TRUE(rt_file_exists(f));
    EXPECT_TRUE(rt_file_exists(rep));
    {
        std::unique_ptr<std::FILE, RtFileCloser> in(rt_fopen(f, "rb"));
        ASSERT_TRUE(in);
        char line[32];
        EXPECT_EQ(rt_read_line(in.get(), line, sizeof line, 30), 5);
        EXPECT_STREQ(line, "0 1.5");
    }
    long size = 0;
    EXPECT_EQ(GetFileSize(f.c_str(), &size), 0);
    EXPECT_EQ(size, 6);
    int month = 0, day = 0, year = 0;
    EXPECT_EQ(GetFileDate(f.c_str(), &month, &day, &year), 0);
    const QDate d = QFileInfo(q(kFichier)).lastModified().date();
    EXPECT_EQ(year, d.year());
    EXPECT_EQ(month, d.month());
    EXPECT_EQ(day, d.day());

    // A file written through the layer lands under its own name, not a "?" in its place.
    const std::string neuf = chemin("\xCE\xA9-neuf.txt");
    {
        std::unique_ptr<std::FILE, RtFileCloser> out(rt_fopen(neuf, "w"));
        ASSERT_TRUE(out);
        std::fputs("x\n", out.get());
    }
    EXPECT_TRUE(QFile::exists(q("\xCE\xA9-neuf.txt")));
    EXPECT_FALSE(QFile::exists(q("?-neuf.txt")));
    EXPECT_EQ(rt_delete_file(neuf), 0);
    EXPECT_FALSE(QFile::exists(q("\xCE\xA9-neuf.txt")));
    EXPECT_NE(rt_delete_file(neuf), 0);
    EXPECT_FALSE(rt_file_exists(neuf));
}

TEST_F(Chemins, ProgramDirectoryFindsItsResourceAndPortsFiles) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_RT_TEST_UIR), q("rt_test.uir")));
    rt_set_project_dir(rep);
    EXPECT_EQ(GetProjectDir(), rep);
    EXPECT_GT(LoadPanel(0, "rt_test.uir", 1), 0);
    EXPECT_GT(LoadPanel(0, "RT_TEST.UIR", 2), 0) << "a name in another case than on disk";

    ecrire("qx_torv2.ports", "COM4 = /dev/ttyQX9\n");
    const QByteArray env = qgetenv("QXTORV2_COM4");
    qunsetenv("QXTORV2_COM4");
    rt_set_com_device(4, "");
    EXPECT_EQ(rt_com_device(4), "/dev/ttyQX9");
    if (!env.isEmpty()) qputenv("QXTORV2_COM4", env);
}

TEST_F(Chemins, FileDialogHandsBackThePathItShows) {
    ecrire(kFichier, "0 1.5\n");
    QString shown;
    Utilisateur u([&](QFileDialog* d) {
        shown = d->directory().absolutePath();
        d->selectFile(QString::fromUtf8(kFichier));
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
    std::string path;
    const int r = FileSelectPopup(rep.c_str(), "*.cfg", "", "Open", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path);
    ASSERT_TRUE(u.vu());
    EXPECT_FALSE(u.messageVu());
    EXPECT_EQ(shown, QDir(dossier).absolutePath()) << "the dialog opens in the directory asked for";
    EXPECT_EQ(r, VAL_EXISTING_FILE_SELECTED);
    EXPECT_EQ(path, chemin(kFichier));
    std::unique_ptr<std::FILE, RtFileCloser> in(rt_fopen(path, "rb"));
    EXPECT_TRUE(in) << path;
}

TEST_F(Chemins, SaveDialogAddsTheExtensionOfItsPattern) {
    ecrire("existe.cfg", "");
    const struct {
        const char* typed;
        const char* saved;
        int result;
    } cases[] = {
        {"t1", "t1.cfg", VAL_NEW_FILE_SELECTED},
        {"\xCE\xA9-sauv\xC3\xA9", "\xCE\xA9-sauv\xC3\xA9.cfg", VAL_NEW_FILE_SELECTED},
        {"t2.txt", "t2.txt", VAL_NEW_FILE_SELECTED},  // an extension typed is kept
        {"t3.cfg", "t3.cfg", VAL_NEW_FILE_SELECTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // As the user does it: the name typed into the name field, then the
        // dialog's own accept button.
        Utilisateur u([&](QFileDialog* d) {
            auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* boutons = d->findChild<QDialogButtonBox*>();
            if (!nom || !boutons) return;
            nom->setText(QString::fromUtf8(c.typed));
            if (QPushButton* b = boutons->button(QDialogButtonBox::Save)) b->click();
            else if (QPushButton* b2 = boutons->button(QDialogButtonBox::Open)) b2->click();
        });
        std::string path;
        const int r = FileSelectPopup(rep.c_str(), "*.cfg", "", "Save", VAL_SAVE_BUTTON, 0, 0, 1, 1, &path);
        ASSERT_TRUE(u.vu());
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(path, chemin(c.saved));
    }

    // The program's own dialogs answer through the responder: the same rule.
    const struct {
        std::string answered, kept;
        int result;
    } responder[] = {
        {chemin("t4"), chemin("t4.cfg"), VAL_NEW_FILE_SELECTED},
        {chemin("existe"), chemin("existe.cfg"), VAL_EXISTING_FILE_SELECTED},
        {chemin("t5.mes"), chemin("t5.mes"), VAL_NEW_FILE_SELECTED},
    };
    for (const auto& c : responder) {
        SCOPED_TRACE(c.answered);
        rt_set_popup_responder([&](const PopupRequest&) { return PopupAnswer{VAL_NEW_FILE_SELECTED, c.answered}; });
        std::string path;
        EXPECT_EQ(FileSelectPopup(rep.c_str(), "*.cfg", "", "Save", VAL_SAVE_BUTTON, 0, 0, 1, 1, &path), c.result);
        EXPECT_EQ(path, c.kept);
    }
    // An Open dialog leaves the name alone.
    rt_set_popup_responder([&](const PopupRequest&) { return PopupAnswer{VAL_EXISTING_FILE_SELECTED, chemin("t6")}; });
    std::string path;
    FileSelectPopup(rep.c_str(), "*.cfg", "", "Open", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path);
    EXPECT_EQ(path, chemin("t6"));
}

TEST_F(Chemins, FileDialogButtonSaysWhatTheProgramAsks) {
    const struct {
        int button;
        const char* label;
    } cases[] = {
        {VAL_LOAD_BUTTON, "Load"},
        {VAL_SAVE_BUTTON, "Save"},
        {VAL_SELECT_BUTTON, "Select"},
        {VAL_OK_BUTTON, "OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QString label;
        Utilisateur u([&](QFileDialog* d) {
            label = sans_mnemonique(d->labelText(QFileDialog::Accept));
            d->reject();
        });
        std::string path = "x";
        EXPECT_EQ(FileSelectPopup(rep.c_str(), "*.cfg", "", "Title", c.button, 0, 0, 1, 0, &path),
                  VAL_NO_FILE_SELECTED);
        ASSERT_TRUE(u.vu());
        EXPECT_EQ(label, QLatin1String(c.label));
        EXPECT_EQ(path, "");
    }
}

// A list of patterns such as the reports' lets the dialog show a file of
// each of them, and only those; the responder still sees the list as given.
TEST_F(Chemins, FileDialogListsEveryPatternOfAList) {
    for (const char* nom : {"a.dra", "b.drv", "c.dcv", "d.txt", "e.dra.bak"}) ecrire(nom, "");
    const char* const types = "*.dra;*.drv;*.dcv";
    QStringList montres, filtres;
    Utilisateur u([&](QFileDialog* d) {
        filtres = d->nameFilters();
        auto* vue = d->findChild<QListView*>(QStringLiteral("listView"));
        if (!vue || !vue->model()) return;
        montres.clear();
        const QModelIndex racine = vue->rootIndex();
        for (int i = 0; i < vue->model()->rowCount(racine); ++i)
            montres << vue->model()->index(i, 0, racine).data().toString();
        montres.sort();
        // The folder is read in the background: seen whole, the user gives up.
        if (montres.size() >= 3) d->reject();
    });
    std::string path;
    EXPECT_EQ(FileSelectPopup(rep.c_str(), types, types, "Print", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path),
              VAL_NO_FILE_SELECTED);
    ASSERT_TRUE(u.vu());
    EXPECT_EQ(montres.join(QLatin1String(", ")).toStdString(), "a.dra, b.drv, c.dcv");
    EXPECT_EQ(filtres.join(QLatin1String(" | ")).toStdString(), "*.dra *.drv *.dcv | *.dra | *.drv | *.dcv | *");

    PopupRequest vue;
    rt_set_popup_responder([&](const PopupRequest& r) {
        vue = r;
        return PopupAnswer{VAL_NO_FILE_SELECTED, ""};
    });
    FileSelectPopup(rep.c_str(), types, types, "Print", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path);
    EXPECT_EQ(vue.fileSpec, types);
    EXPECT_EQ(vue.fileTypes, types);
}

// Qt's own texts in the dialog follow the language the program asks for,
// and go back to English.
TEST_F(Chemins, FileDialogSpeaksTheLanguageAskedFor) {
    const struct {
        const char* langue;
        int resultat;
        const char* voir_dans;
        const char* nom_fichier;
    } cas[] = {
        {"fr", 0, "Voir dans :", "Nom de fichier :"},
        {"de", 0, "Suchen in:", "Dateiname:"},
        {"es", 0, "Ver en:", "Nombre de fichero:"},
        {"en", 0, "Look in:", "File name:"},
        {"fr", 0, "Voir dans :", "Nom de fichier :"},
        // A language Qt has no catalogue for: Qt's English.
        {"xx", -1, "Look in:", "File name:"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.langue);
        EXPECT_EQ(rt_set_qt_language(c.langue), c.resultat);
        QString voir, nom;
        Utilisateur u([&](QFileDialog* d) {
            voir = d->labelText(QFileDialog::LookIn);
            nom = sans_mnemonique(d->labelText(QFileDialog::FileName));
            d->reject();
        });
        std::string path;
        FileSelectPopup(rep.c_str(), "*.cfg", "", "Open", VAL_LOAD_BUTTON, 0, 0, 1, 0, &path);
        ASSERT_TRUE(u.vu());
        EXPECT_EQ(voir.toStdString(), c.voir_dans);
        EXPECT_EQ(nom.toStdString(), c.nom_fichier);
    }

    // The question before a file is replaced, in French.
    ASSERT_EQ(rt_set_qt_language("fr"), 0);
    ecrire("existe.cfg", "garde");
    QStringList boutons;
    bool tape = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* m = qobject_cast<QMessageBox*>(w)) {
            for (QAbstractButton* b : m->buttons()) boutons << sans_mnemonique(b->text());
            boutons.sort();
            m->reject();
        } else if (auto* d = qobject_cast<QFileDialog*>(w)) {
            if (tape) {
                if (!boutons.isEmpty()) d->reject();
                return;
            }
            auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* accepter = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (!nom || !accepter) return;
            nom->setText(QStringLiteral("existe.cfg"));
            tape = true;
            // Queued: the question runs its own loop, which this timer must be free to see.
            if (QPushButton* b = accepter->button(QDialogButtonBox::Save))
                QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
        }
    });
    t.start(10);
    // Whatever is left up after a while is closed, so that a fault cannot hang the test.
    QTimer garde;
    QObject::connect(&garde, &QTimer::timeout, [] {
        if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) w->reject();
    });
    garde.start(5000);
    std::string path;
    FileSelectPopup(rep.c_str(), "*.cfg", "", "Save", VAL_SAVE_BUTTON, 0, 0, 1, 0, &path);
    t.stop();
    EXPECT_EQ(boutons.join(QLatin1String(", ")).toStdString(), "Non, Oui");
    ASSERT_EQ(rt_set_qt_language("en"), 0);
}

TEST_F(Chemins, PrintingAndLaunchingTakeSuchPaths) {
    ecrire("relev\xC3\xA9.txt", "page one\n\fpage two\n");
    const std::string pdf = chemin("\xCE\xA9-relev\xC3\xA9.pdf");
    ASSERT_EQ(PrintTextFile(chemin("relev\xC3\xA9.txt").c_str(), pdf.c_str()), 0);
    EXPECT_TRUE(QFile::exists(q("\xCE\xA9-relev\xC3\xA9.pdf")));

    // A program installed there, given a path there as its argument: here
    // the test program itself, writing its (empty) report where it is told.
    const QString programme = q("programme \xCE\xA9");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), programme));
    const std::string rapport = chemin("r\xC3\xA9sultat \xCE\xA9.xml");
    int handle = 0;
    ASSERT_EQ(LaunchExecutableEx({octets(programme), "--gtest_filter=Aucun.Essai", "--gtest_output=xml:" + rapport},
                                 LE_HIDE, &handle),
              0);
    EXPECT_GT(handle, 0);
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(q("r\xC3\xA9sultat \xCE\xA9.xml")) && t.elapsed() < 30000) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(q("r\xC3\xA9sultat \xCE\xA9.xml")));
    TerminateExecutable(handle);
}

// Run by the test below from a copy of this program in such a folder: the
// program's own directory is found as it is on disk.
TEST(ProgrammeInstalle, DISABLED_TrouveLesFichiersDeSonRepertoire) {
    rt_set_project_dir("");
    EXPECT_TRUE(rt_file_exists(MakePathname(GetProjectDir(), "t\xC3\xA9moin.txt"))) << GetProjectDir();
    EXPECT_GT(LoadPanel(0, "rt_test.uir", 1), 0);
    rt_reset_ui();
}

TEST_F(Chemins, ProgramInstalledUnderSuchAFolderFindsItsFiles) {
    const QString programme = q("qx_tests_runtime");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), programme));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_RT_TEST_UIR), q("rt_test.uir")));
    ecrire("t\xC3\xA9moin.txt", "");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, {QStringLiteral("--gtest_also_run_disabled_tests"),
                        QStringLiteral("--gtest_filter=ProgrammeInstalle.*")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << out.toStdString();
}

// qx_torv2.ports in the syntax of the small settings files: each port's
// device, and what cannot be taken named with its line.
TEST(PortsFile, DevicesByPortAndTheLinesThatCannotBeTaken) {
    const struct {
        const char* what;
        const char* text;
        const char* com1;
        const char* com4;
        const char* problem;  // "" none
    } cases[] = {
        {"as the program wrote it", "COM1=/dev/ttyUSB0\nCOM4=/dev/ttyQX9\n", "/dev/ttyUSB0", "/dev/ttyQX9", ""},
        {"by hand", "# bench 2\r\n com1 = /dev/serial/by-id/usb-FTDI 1 \r\n", "/dev/serial/by-id/usb-FTDI 1", "", ""},
        {"a port it does not have", "COM5 = /dev/ttyS4\n", "", "",
         "line 1: unknown key com5 (com1, com2, com3, com4); the line is ignored"},
        {"no device", "COM1 =\nCOM4 = /dev/ttyQX9\n", "", "/dev/ttyQX9",
         "line 1: com1 names a device (a path or a port name); the port's usual device is used"},
        {"a port twice", "COM1 = /dev/a\nCOM1 = /dev/b\n", "/dev/a", "",
         "line 2: com1 is already given on line 1; this line is ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RtPortsFile f = rt_com_parse_ports(c.text);
        EXPECT_EQ(f.devices[1], c.com1);
        EXPECT_EQ(f.devices[4], c.com4);
        if (*c.problem) {
            ASSERT_EQ(f.problems.size(), 1u);
            EXPECT_EQ(ini::describe(f.problems[0]), c.problem);
        } else {
            EXPECT_TRUE(f.problems.empty()) << ini::describe(f.problems[0]);
        }
    }
}

// Qt's messages that say nothing to a technician stay off standard error;
// the program's and Qt's real warnings go on.
TEST(QtMessages, OnlyWhatSaysNothingToTheTechnicianIsKeptOff) {
    const struct {
        QtMsgType type;
        const char* text;
        bool kept_off;
    } cases[] = {
        {QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", true},
        {QtWarningMsg, "This plugin does not support raise()", true},
        {QtWarningMsg, "QStandardPaths: wrong permissions on runtime directory /tmp/x, 0777 instead of 0700", false},
        {QtCriticalMsg, "This plugin does not support raise()", false},
        {QtWarningMsg, "QSerialPort: cannot open /dev/ttyUSB0", false},
        {QtWarningMsg, "qxtorv2c: the simulated meter cannot be started here", false},
    };
    static std::vector<std::string> seen;
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { seen.push_back(m.toStdString()); });
    rt_filtrer_messages_qt();
    for (const auto& c : cases) {
        EXPECT_EQ(rt_message_qt_ecarte(c.type, QString::fromUtf8(c.text)), c.kept_off) << c.text;
        seen.clear();
        if (c.type == QtWarningMsg) qWarning("%s", c.text);
        else qCritical("%s", c.text);
        EXPECT_EQ(seen.size(), c.kept_off ? 0u : 1u) << c.text;
    }
    qInstallMessageHandler(before);
}
