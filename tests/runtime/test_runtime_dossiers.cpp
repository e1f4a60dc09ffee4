// Where the program writes what it keeps beside itself: its own directory
// while files can be made there, the user's data folder when the directory
// refuses them (an installed program), and the files it reads from either.
#include <gtest/gtest.h>

#include "common/lecture_seule.h"
#include "runtime/rt_serial.h"
#include "runtime/rt_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class Dossiers : public ::testing::Test {
protected:
    QTemporaryDir racine;
    std::string programme, donnees;
    QByteArray xdg_avant, com_avant;

    void SetUp() override {
        ASSERT_TRUE(racine.isValid());
        ASSERT_TRUE(QDir().mkpath(racine.path() + "/programme"));
        programme = QFile::encodeName(racine.path() + "/programme").toStdString();
        donnees = QFile::encodeName(racine.path() + "/xdg/qxtorv2c").toStdString();
        xdg_avant = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(racine.path() + "/xdg"));
        com_avant = qgetenv("QXTORV2_COM3");
        qunsetenv("QXTORV2_COM3");
        rt_set_project_dir(programme);
    }
    void TearDown() override {
        rt_set_project_dir("");
        rt_set_com_device(3, "");
        if (xdg_avant.isEmpty()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", xdg_avant);
        if (!com_avant.isEmpty()) qputenv("QXTORV2_COM3", com_avant);
    }
    static void ecrire(const std::string& dossier, const char* nom, const QByteArray& contenu) {
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(dossier.c_str())));
        QFile f(QFile::decodeName(MakePathname(dossier, nom).c_str()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    QStringList fichiers_du_programme() const {
        return QDir(QFile::decodeName(programme.c_str())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    std::string com3() {
        rt_set_com_device(3, "");
        return rt_com_device(3);
    }
};

}  // namespace

TEST_F(Dossiers, AWritableProgramDirectoryKeepsEverything) {
    EXPECT_EQ(rt_dossier_ecriture(), programme);
    EXPECT_TRUE(fichiers_du_programme().isEmpty()) << "the check leaves nothing behind";
    EXPECT_FALSE(QDir(QFile::decodeName(donnees.c_str())).exists()) << "no data folder made for nothing";
    ecrire(programme, "qx_torv2.ports", "COM3=/dev/ttyPROGRAMME\n");
    EXPECT_EQ(rt_fichier_programme("qx_torv2.ports"), MakePathname(programme, "qx_torv2.ports"));
    EXPECT_EQ(com3(), "/dev/ttyPROGRAMME");

    // A directory that is not there refuses nothing here: the writes into it fail, and say so.
    rt_set_project_dir(programme + "/absent");
    EXPECT_EQ(rt_dossier_ecriture(), programme + "/absent");
}

TEST_F(Dossiers, AProgramDirectoryThatRefusesFilesSendsThemToTheUsersDataFolder) {
    ecrire(programme, "qx_torv2.ports", "COM3=/dev/ttyPROGRAMME\n");
    ecrire(programme, "qx_torv2.ini", "installed");
    const QStringList avant = fichiers_du_programme();
    QX_LECTURE_SEULE(lecture_seule, programme);

    EXPECT_EQ(rt_dossier_ecriture(), donnees);
    EXPECT_TRUE(QDir(QFile::decodeName(donnees.c_str())).exists()) << "made when needed";
    // What was installed beside the program is read while the user has no copy.
    EXPECT_EQ(rt_fichier_programme("qx_torv2.ini"), MakePathname(programme, "qx_torv2.ini"));
    EXPECT_EQ(com3(), "/dev/ttyPROGRAMME");
    ecrire(donnees, "qx_torv2.ports", "COM3=/dev/ttyUTILISATEUR\n");
    EXPECT_EQ(rt_fichier_programme("qx_torv2.ports"), MakePathname(donnees, "qx_torv2.ports"));
    EXPECT_EQ(com3(), "/dev/ttyUTILISATEUR");
    EXPECT_EQ(fichiers_du_programme(), avant);

    // Without XDG_DATA_HOME: the usual place under the home folder.
    qunsetenv("XDG_DATA_HOME");
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(racine.path() + "/maison"));
    const std::string attendu = QFile::encodeName(racine.path() + "/maison/.local/share/qxtorv2c").toStdString();
    EXPECT_EQ(rt_dossier_ecriture(), attendu);
    qputenv("HOME", home);
}

// Installed as the package lays it out: the program in usr/bin, its own
// files in usr/share/qxtorv2c, the laboratory's in etc/qxtorv2c. Whoever runs
// it, root included, writes only into the user's data folder; what the
// laboratory put in etc/qxtorv2c is read while the user has no copy.
TEST_F(Dossiers, AnInstalledProgramReadsItsTreeAndWritesOnlyForTheUser) {
    const std::string bin = QFile::encodeName(racine.path() + "/usr/bin").toStdString();
    const std::string partage = QFile::encodeName(racine.path() + "/usr/share/qxtorv2c").toStdString();
    const std::string etc = QFile::encodeName(racine.path() + "/etc/qxtorv2c").toStdString();
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(bin.c_str())));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(partage.c_str())));
    ecrire(etc, "qx_torv2.ports", "COM3=/dev/ttyLABORATOIRE\n");
    rt_set_project_dir(bin);

    EXPECT_TRUE(rt_programme_installe());
    EXPECT_EQ(rt_dossier_donnees(), partage);
    EXPECT_EQ(rt_dossier_laboratoire(), etc);
    // The program's directory can be written here (a test's folder, or root):
    // an installed program writes there all the same never.
    EXPECT_EQ(rt_dossier_ecriture(), donnees);
    EXPECT_EQ(rt_fichier_programme("qx_torv2.ports"), MakePathname(etc, "qx_torv2.ports"));
    EXPECT_EQ(com3(), "/dev/ttyLABORATOIRE");
    ecrire(donnees, "qx_torv2.ports", "COM3=/dev/ttyUTILISATEUR\n");
    EXPECT_EQ(com3(), "/dev/ttyUTILISATEUR");
    EXPECT_TRUE(QDir(QFile::decodeName(bin.c_str())).isEmpty());

    // A folder of its own (the build tree) keeps everything beside the program.
    rt_set_project_dir(programme);
    EXPECT_FALSE(rt_programme_installe());
    EXPECT_EQ(rt_dossier_donnees(), programme);
    EXPECT_EQ(rt_dossier_laboratoire(), programme);
    EXPECT_EQ(rt_dossier_ecriture(), programme);
}
