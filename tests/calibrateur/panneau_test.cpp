// Options > Calibrator: the fields read into an address, Test asks the
// calibrator for its identification, OK keeps the choice in the
// calibrator's own settings file (never in qx_torv2.ini) and attaches it.
#include "pilote.h"

#include "calib/calibrateur_panneau.h"
#include "runtime/rt_fichier.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class PanneauCalibrateur : public Pilote {
protected:
    void SetUp() override {
        Pilote::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        tab_fenetre[P_CALIBRATEUR] = LoadPanel(tab_fenetre[P_PRINCIPAL], "qx_torv2.uir", P_CALIBRATEUR);
        ASSERT_GT(tab_fenetre[P_CALIBRATEUR], 0);
        calibrateur_change_langue();
    }
    static int p() { return tab_fenetre[P_CALIBRATEUR]; }
    static void choisir(int control, int valeur) {
        SetCtrlVal(p(), control, valeur);
        rt_send_event(p(), control, EVENT_COMMIT);
    }
    static void ecrire(int control, const char* t) {
        SetCtrlVal(p(), control, t);
        rt_send_event(p(), control, EVENT_COMMIT);
    }
    static std::string reponse() { return texte(p(), P_CALIBRATEUR_REPONSE); }
    static int grise_sur(int control) {
        int v = -1;
        GetCtrlAttribute(p(), control, ATTR_DIMMED, &v);
        return v;
    }
    static int menu_grise(int item) {
        int d = -1;
        GetMenuBarAttribute(GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]), item, ATTR_DIMMED, &d);
        return d;
    }
    std::string fichier() const { return lire(calibrateur_chemin_reglages()); }
    static int entier(int panel, int control) {
        int v = -1;
        GetCtrlVal(panel, control, &v);
        return v;
    }
};

TEST_F(PanneauCalibrateur, TheFieldsMakeAnAddressThatTestAsksAndOkKeeps) {
    const std::string ini = chemin("qx_torv2.ini");
    const bool ini_avant = QFileInfo::exists(QString::fromStdString(ini));
    const std::string ini_texte = lire(ini);

    cf_menu_calibrateur(0, MENU_OPTIONS_CALIBRATEUR, nullptr, 0);
    ASSERT_TRUE(rt_panel_visible(p()));
    EXPECT_EQ(texte(p(), P_CALIBRATEUR_PORT), "127.0.0.1:" + std::to_string(port)) << "the calibrator in force";
    EXPECT_EQ(texte(p(), P_CALIBRATEUR_URI), uri());
    EXPECT_EQ(menu_grise(MENU_OPTIONS), 1);

    cliquer(p(), P_CALIBRATEUR_TESTER);
    EXPECT_EQ(reponse(), "Answer: QXSIM,CAL-5000,SN-0042,1.0");

    // Behind a GPIB adapter at address 4, nobody answers at address 7.
    cal->set_gpib_address(4);
    choisir(P_CALIBRATEUR_LIAISON, 4);
    choisir(P_CALIBRATEUR_ADRESSE, 7);
    EXPECT_EQ(texte(p(), P_CALIBRATEUR_URI), "gpib-tcp:127.0.0.1:" + std::to_string(port) + "?addr=7&timeout=0.3");
    cliquer(p(), P_CALIBRATEUR_TESTER);
    EXPECT_NE(reponse().find("no answer to *IDN?"), std::string::npos) << reponse();
    choisir(P_CALIBRATEUR_ADRESSE, 4);
    cliquer(p(), P_CALIBRATEUR_TESTER);
    EXPECT_EQ(reponse(), "Answer: QXSIM,CAL-5000,SN-0042,1.0");
    cal->set_gpib_address(-1);

    // An address that cannot be is refused; nothing is written.
    choisir(P_CALIBRATEUR_LIAISON, 2);
    ecrire(P_CALIBRATEUR_PORT, "127.0.0.1:99999");
    cliquer(p(), P_CALIBRATEUR_OK);
    EXPECT_TRUE(rt_panel_visible(p()));
    EXPECT_EQ(reponse(), "Address refused: the port is a number from 1 to 65535");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(calibrateur_chemin_reglages())));

    ecrire(P_CALIBRATEUR_PORT, ("127.0.0.1:" + std::to_string(port)).c_str());
    choisir(P_CALIBRATEUR_PROFIL, 1);
    // Steady readings saved by the program: on unless unticked, its figures only then to be set.
    EXPECT_EQ(entier(p(), P_CALIBRATEUR_AUTO), 1);
    EXPECT_EQ(grise_sur(P_CALIBRATEUR_LECTURES), 0);
    choisir(P_CALIBRATEUR_AUTO, 0);
    for (int c : {P_CALIBRATEUR_LECTURES, P_CALIBRATEUR_CHIFFRES, P_CALIBRATEUR_DELAI}) EXPECT_EQ(grise_sur(c), 1) << c;
    choisir(P_CALIBRATEUR_AUTO, 1);
    choisir(P_CALIBRATEUR_LECTURES, 5);
    SetCtrlVal(p(), P_CALIBRATEUR_CHIFFRES, 0.5);
    choisir(P_CALIBRATEUR_DELAI, 45);
    cliquer(p(), P_CALIBRATEUR_OK);
    EXPECT_FALSE(rt_panel_visible(p()));
    EXPECT_EQ(menu_grise(MENU_OPTIONS), 0);
    EXPECT_EQ(fichier(), "# QX-TORV2 C calibrator\nuri=tcp:127.0.0.1:" + std::to_string(port) +
                             "?profile=compact&timeout=0.3\nsettle=30\nautosave=on\nsteady_readings=5\n"
                             "steady_digits=0.5\nsteady_timeout=45\n");
    EXPECT_EQ(calib_auto_reglages(), (instruments::SteadySaving{true, 5, 0.5, 45.0})) << "in force at once";
    EXPECT_TRUE(calibrateur_pilote());
    EXPECT_STREQ(calibrateur_reglages().address.profile.c_str(), "compact");
    EXPECT_EQ(QFileInfo::exists(QString::fromStdString(ini)), ini_avant);
    EXPECT_EQ(lire(ini), ini_texte) << "qx_torv2.ini stays as it was";

    // Read back at the next start.
    instruments::CalibratorSettings aucun;
    calibrateur_installer(aucun, nullptr);
    ASSERT_FALSE(calibrateur_pilote());
    std::string e;
    ASSERT_EQ(calibrateur_lire_reglages(&e), 0) << e;
    EXPECT_TRUE(calibrateur_pilote());
    EXPECT_EQ(calibrateur_reglages().address.tcp_port, port);

    // None: the technician sets the standards again.
    cf_menu_calibrateur(0, MENU_OPTIONS_CALIBRATEUR, nullptr, 0);
    choisir(P_CALIBRATEUR_LIAISON, 0);
    EXPECT_EQ(grise_sur(P_CALIBRATEUR_PORT), 1);
    EXPECT_EQ(grise_sur(P_CALIBRATEUR_TESTER), 1);
    cliquer(p(), P_CALIBRATEUR_OK);
    EXPECT_FALSE(calibrateur_pilote());
    EXPECT_NE(fichier().find("\nuri=none\n"), std::string::npos) << fichier();
}

// Installed, the program's folders are the system's: OK saves beside the
// user's own settings, and the laboratory's file in /etc, read while the
// user has none, is never written.
TEST_F(PanneauCalibrateur, InstalledOkSavesWhereTheUsersSettingsGo) {
    QTemporaryDir racine;
    ASSERT_TRUE(racine.isValid());
    const QString r = racine.path();
    for (const char* d : {"/usr/bin", "/usr/share/qxtorv2c", "/etc/qxtorv2c", "/home"}) ASSERT_TRUE(QDir().mkpath(r + d));
    const std::string du_labo = (r + "/etc/qxtorv2c/qx_torv2.calibrator").toStdString();
    ASSERT_EQ(rt_ecrire_fichier(du_labo, "uri=none\n"), 0);
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(r + "/home"));
    rt_set_project_dir((r + "/usr/bin").toStdString());
    EXPECT_EQ(calibrateur_chemin_reglages(), du_labo) << "the laboratory's while the user has none";

    cf_menu_calibrateur(0, MENU_OPTIONS_CALIBRATEUR, nullptr, 0);
    cliquer(p(), P_CALIBRATEUR_OK);
    const std::string de_l_utilisateur = (r + "/home/qxtorv2c/qx_torv2.calibrator").toStdString();
    EXPECT_EQ(calibrateur_chemin_enregistrement(), de_l_utilisateur);
    EXPECT_EQ(calibrateur_chemin_reglages(), de_l_utilisateur);
    EXPECT_NE(lire(de_l_utilisateur).find("\nuri=tcp:127.0.0.1:" + std::to_string(port)), std::string::npos)
        << lire(de_l_utilisateur);
    EXPECT_EQ(lire(du_labo), "uri=none\n");
    EXPECT_TRUE(QDir(r + "/usr/bin").isEmpty());

    rt_set_project_dir(repertoire());
    if (xdg.isEmpty()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", xdg);
}

TEST_F(PanneauCalibrateur, AChoiceThatCannotBeSavedIsNotTaken) {
    ASSERT_EQ(rt_ecrire_fichier(calibrateur_chemin_reglages(), "uri=none\n"), 0);
    cf_menu_calibrateur(0, MENU_OPTIONS_CALIBRATEUR, nullptr, 0);
    choisir(P_CALIBRATEUR_PROFIL, 1);
    rt_set_ecriture_defaillante(0);
    cliquer(p(), P_CALIBRATEUR_OK);
    rt_set_ecriture_defaillante(-1);
    EXPECT_TRUE(rt_panel_visible(p())) << "the panel stays";
    EXPECT_TRUE(vu_texte("The calibrator settings could not be saved"));
    EXPECT_EQ(fichier(), "uri=none\n");
    EXPECT_TRUE(calibrateur_pilote()) << "the calibrator in force is kept";
    EXPECT_EQ(calibrateur_reglages().address.profile, "");
}

TEST_F(PanneauCalibrateur, TextsFollowTheLanguage) {
    calib_langue = 0;
    calibrateur_change_langue();
    std::string titre;
    GetPanelAttribute(p(), ATTR_TITLE, &titre);
    EXPECT_EQ(titre, "Calibrateur");
    std::string nom;
    GetMenuBarAttribute(GetPanelMenuBar(tab_fenetre[P_PRINCIPAL]), MENU_OPTIONS_CALIBRATEUR, ATTR_ITEM_NAME, &nom);
    EXPECT_EQ(nom, "__Calibrateur...");
    calib_langue = 1;
    calibrateur_change_langue();
    GetPanelAttribute(p(), ATTR_TITLE, &titre);
    EXPECT_EQ(titre, "Calibrator");
}

}  // namespace
