// Settings file: first start, reading, tolerance of bad files, round trip, Quit.
#include "shell_fixture.h"

#include "calib/table.h"
#include "common/lecture_seule.h"
#include "runtime/rt_fichier.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <fstream>
#include <functional>

using SettingsTest = ShellTest;

TEST_F(SettingsTest, FirstStartWritesDefaultsInFrench) {
    start();
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].title, "Attention!");
    EXPECT_EQ(popups.seen[0].text,
              "Impossible de charger le fichier d'initialisation.\nRestitution des valeurs par d\xE9" "faut.");
    const auto lines = iniLines();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], "0 0 1 1");
    EXPECT_EQ(lines[1], "1");
    EXPECT_EQ(lines[2], "1");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], progDir());
    EXPECT_EQ(lines[15], "70");
    EXPECT_EQ(calib_langue, 0);
    EXPECT_EQ(menuText(3), "Points de __mesure");
    EXPECT_EQ(checked(21), 1);
    EXPECT_EQ(checked(22), 0);
    for (int item : {15, 16, 17}) EXPECT_EQ(checked(item), 1) << item;
    EXPECT_EQ(checked(28), 0);
}

// The language asked for on the command line comes before the first
// start's message; German and Spanish have none of their own and say it in
// English. The language asked for then replaces the file's as the Language
// menu would, the file keeping its own.
TEST_F(SettingsTest, FirstStartSaysItInTheLanguageAskedFor) {
    const struct {
        int langue;
        const char* titre;
        const char* texte;
        const char* menu;
    } cases[] = {
        {-1, "Attention!", "Impossible de charger le fichier d'initialisation.\nRestitution des valeurs par d\xE9" "faut.",
         "__Fichier"},
        {1, "Warning!", "Initialization file not found.\nSet default values.", "__File"},
        {2, "Warning!", "Initialization file not found.\nSet default values.", "__Datei"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.langue);
        QFile::remove(QString::fromStdString(iniPath()));
        popups.seen.clear();
        rt_reset_ui();
        calib_langue_demandee(c.langue);
        start();
        ASSERT_EQ(popups.seen.size(), 1u);
        EXPECT_EQ(popups.seen[0].title, c.titre);
        EXPECT_EQ(popups.seen[0].text, c.texte);
        EXPECT_EQ(iniLines()[0], "0 0 1 1") << "the defaults written, in French";
        EXPECT_EQ(calib_langue, c.langue < 0 ? 0 : c.langue);
        EXPECT_EQ(calib_old_langue, 0) << "Quit without saving keeps the file's language";
        std::string fichier;
        GetMenuBarAttribute(menuBar(), 2, ATTR_MENU_NAME, &fichier);
        EXPECT_EQ(fichier, c.menu);
        EXPECT_EQ(checked(26), c.langue == 1 ? 1 : 0);
    }
}

// Installed, the program's folder refuses files: a new user's first start
// says nothing and writes the defaults in his own folder; a file of his
// that is damaged, or there but unreadable, is still said.
TEST_F(SettingsTest, AnInstalledProgramsNewUserIsToldNothingButADamagedFileIsSaid) {
    QTemporaryDir donnees;
    ASSERT_TRUE(donnees.isValid());
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(donnees.path()));
    const QString utilisateur = donnees.path() + "/qxtorv2c";
    {
        QX_LECTURE_SEULE(lecture_seule, progDir());
        struct Cas {
            const char* quoi;
            std::function<void()> preparer;
            std::vector<std::string> textes;  // what is said, in the language asked for
        };
        const Cas cases[] = {
            {"a new user", [] {}, {}},
            {"his file damaged",
             [&] {
                 QDir().mkpath(utilisateur);
                 std::ofstream(QFile::encodeName(utilisateur + "/qx_torv2.ini").toStdString()) << "0 1 2\n";
             },
             {"Initialization file not found.\nSet default values."}},
            {"his file there but unreadable (nor writable)",
             [&] { QDir().mkpath(utilisateur + "/qx_torv2.ini"); },
             {"Initialization file not found.\nSet default values.", "Unable to save Initialization file."}},
        };
        for (const Cas& c : cases) {
            SCOPED_TRACE(c.quoi);
            QDir(utilisateur).removeRecursively();
            popups.seen.clear();
            rt_reset_ui();
            c.preparer();
            calib_langue_demandee(1);
            start();
            std::vector<std::string> dits;
            for (const PopupRequest& r : popups.seen) dits.push_back(r.text);
            EXPECT_EQ(dits, c.textes);
            if (c.textes.empty()) {
                std::ifstream f(QFile::encodeName(utilisateur + "/qx_torv2.ini").toStdString());
                std::string premiere;
                EXPECT_TRUE(std::getline(f, premiere)) << "the defaults written in the user's folder";
                EXPECT_EQ(premiere, "0 0 1 1");
            }
        }
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/qx_torv2.ini")) << "nothing in the program's folder";
    }
    if (xdg.isEmpty()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", xdg);
}

// The small settings files: what cannot be taken is said once at start-up,
// each file with its lines, why and what is done instead; the calibrator's
// only when the run takes its calibrator from it.
TEST_F(SettingsTest, ProblemsOfTheSmallSettingsFilesAreSaidOnceAtStartUp) {
    start();
    const auto ecrire = [this](const char* nom, const char* texte) {
        std::ofstream(MakePathname(progDir(), nom), std::ios::binary) << texte;
    };
    popups.seen.clear();
    ecrire("records.ini", "location = sqlite:/srv/records.sqlite\nbench = Bench 2\n");
    ecrire("qx_torv2.ports", "COM1 = /dev/ttyUSB0\n");
    ecrire("qx_torv2.calibrator", "uri = none\n");
    ecrire("laboratory.ini", "[decision]\nrule = guarded\n[laboratory]\nname = Lab\n");
    EXPECT_EQ(calib_annoncer_problemes_reglages(true), 0);
    EXPECT_TRUE(popups.seen.empty()) << "good files say nothing";

    ecrire("records.ini", "locaton = sqlite:/srv/records.sqlite\n");
    ecrire("qx_torv2.ports", "COM1 = /dev/ttyUSB0\nCOM9 = /dev/ttyS8\n");
    ecrire("qx_torv2.calibrator", "uri = tcp:\n");
    ecrire("laboratory.ini", "[decision]\nrule = gaurded\n");
    EXPECT_EQ(calib_annoncer_problemes_reglages(true), 4);
    ASSERT_EQ(popups.seen.size(), 1u) << "once, in one message";
    const std::string& t = popups.seen[0].text;
    const std::string attendu[] = {
        MakePathname(progDir(), "records.ini") + ", line 1: unknown key locaton (location, bench); the line is ignored",
        MakePathname(progDir(), "qx_torv2.ports") + ", line 2: unknown key com9 (com1, com2, com3, com4)",
        MakePathname(progDir(), "qx_torv2.calibrator") + ", line 1: uri: no host",
        MakePathname(progDir(), "laboratory.ini") + ", line 2: unknown rule 'gaurded' (simple, guarded, method6 or rss); "
                                                    "simple acceptance applies",
    };
    for (const std::string& a : attendu) EXPECT_NE(t.find(a), std::string::npos) << a << "\nin\n" << t;
    EXPECT_NE(t.find("Il fait ainsi"), std::string::npos) << t;

    popups.seen.clear();
    EXPECT_EQ(calib_annoncer_problemes_reglages(false), 3) << "a run that names its calibrator does not read the file";
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].text.find("qx_torv2.calibrator"), std::string::npos);
}

TEST_F(SettingsTest, FileSelectsLanguagePortAndFlags) {
    writeIni(ini("1 1 2 0"));
    start();
    EXPECT_TRUE(popups.seen.empty());
    EXPECT_EQ(calib_langue, 1);
    EXPECT_EQ(menuText(3), "__Measurement points");
    EXPECT_EQ(checked(22), 1);
    EXPECT_EQ(checked(21), 0);
    EXPECT_EQ(checked(16), 0);
    EXPECT_EQ(checked(28), 1);
    EXPECT_EQ(checked(26), 1);
    EXPECT_STREQ(calib_ste_calib, "field7");
    EXPECT_STREQ(calib_humidite, "field15");
    EXPECT_EQ(calib_seuil, 55);
    EXPECT_STREQ(calib_periodicite, "field17");
    EXPECT_STREQ(calib_commentaire, "field30");
    EXPECT_STREQ(calib_repertoire_pv, "/tmp");
}

TEST_F(SettingsTest, FewerThanSixNumbersGivesErrorInLanguageReadSoFar) {
    writeIni("0 1 2\n");
    start();
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].title, "Error!");
    EXPECT_EQ(popups.seen[0].text, "Initialization file not found.\nSet default values.");
    EXPECT_EQ(iniLines().size(), 30u);
    EXPECT_EQ(iniLines()[0], "0 0 1 1");
    EXPECT_EQ(calib_langue, 0);  // defaults
}

TEST_F(SettingsTest, LongTextsAreCutAndFollowingFieldsStayInPlace) {
    std::string s = ini("0 1 1 1");
    const std::string longText(200, 'x');
    s.replace(s.find("field7"), 6, longText);
    s.replace(s.find("55\n"), 3, "abc\n");
    writeIni(s);
    calib_seuil = 42;  // the value before reading stays when the line has no number
    start();
    EXPECT_EQ(std::string(calib_ste_calib), std::string(125, 'x'));
    EXPECT_STREQ(calib_ste_client, "field8");
    EXPECT_EQ(calib_seuil, 42);
    EXPECT_STREQ(calib_periodicite, "field17");
}

TEST_F(SettingsTest, CrLfFileReadsLikeLf) {
    std::string s = ini("0 1 2 1");
    std::string crlf;
    for (char c : s) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    writeIni(crlf);
    start();
    EXPECT_EQ(calib_port, 2);
    EXPECT_STREQ(calib_ste_calib, "field7");
    EXPECT_STREQ(calib_repertoire_pv, "/tmp");
    EXPECT_EQ(calib_seuil, 55);
    EXPECT_STREQ(calib_commentaire, "field30");
}

TEST_F(SettingsTest, WrittenFileReadsBackUnchanged) {
    std::string s = ini("1 1 2 0");
    s.replace(s.find("field12"), 7, "Dupont \xE9quipe");  // Windows-1252 text kept as bytes
    writeIni(s);
    start();
    ASSERT_EQ(calib_ecriture_config(), 0);
    EXPECT_EQ(readIni(), s);
}

TEST_F(SettingsTest, OutOfRangeLanguageAndPortFallBack) {
    writeIni(ini("0 7 9 1"));
    start();
    EXPECT_EQ(calib_langue, 0);
    EXPECT_EQ(calib_port, 1);
    EXPECT_EQ(checked(21), 1);
}

TEST_F(SettingsTest, UnwritableFileShowsErrorOne) {
    start();
    popups.seen.clear();
    rt_set_project_dir(progDir() + "/missing-folder");
    EXPECT_NE(calib_ecriture_config(), 0);
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].text, calib_mess_err[4 * 1 + calib_langue]);
    rt_set_project_dir(progDir());
}

TEST(Precision, CountsCharactersAfterTheFirstPoint) {
    struct Case {
        const char* text;
        int want;
    } cases[] = {{"12.345", 3}, {"OVERFLOW", 0}, {"", 0}, {"12.", 0}, {"-0.0001", 4}, {"1.2.3", 3}};
    for (const auto& c : cases) EXPECT_EQ(precision(c.text), c.want) << c.text;
}

using QuitTest = ShellTest;

TEST_F(QuitTest, CancelLeavesSettingsFileUntouched) {
    writeIni(ini("1 1 2 0"));
    start();
    const std::string before = readIni();
    cf_menu_langue(menuBar(), 25, nullptr, 0);
    popups.answer(2);
    cf_menu_quitte(menuBar(), 8, nullptr, 0);
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].title, "Attention!");
    expectButtons(popups.seen[0], "OK", "Annuler", "", 1, 2);
    EXPECT_EQ(readIni(), before);
}

TEST_F(QuitTest, UntickedSaveOnExitPutsStartValuesBackButKeepsDirectories) {
    writeIni(ini("0 0 1 1"));
    start();
    cf_menu_langue(menuBar(), 26, nullptr, 0);
    cf_menu_com(menuBar(), 22, nullptr, 0);
    CopyString(calib_repertoire_pv, "/reports/now");
    CopyString(calib_ste_client, "changed");
    popups.answer(1);
    cf_menu_quitte(menuBar(), 8, nullptr, 0);
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].text, "You are about to quit QX-TORV2 C...");
    const auto lines = iniLines();
    EXPECT_EQ(lines[0], "0 0 1 1");
    EXPECT_EQ(lines[5], "/reports/now");
    EXPECT_EQ(lines[7], "field8");
}

TEST_F(QuitTest, TickedSaveOnExitWritesCurrentValues) {
    writeIni(ini("1 0 1 1"));
    start();
    cf_menu_com(menuBar(), 22, nullptr, 0);
    cf_menu_pv(menuBar(), 16, nullptr, 0);
    popups.answer(1);
    cf_menu_quitte(menuBar(), 8, nullptr, 0);
    EXPECT_EQ(iniLines()[0], "1 0 2 0");
}

TEST_F(SettingsTest, AdjustmentPointsFileNamedInTheSettingsIsLoaded) {
    const std::string cfg = MakePathname(progDir(), "bench.cfg");
    {
        std::ofstream f(cfg, std::ios::binary);
        for (int row = 0; row < 27; ++row) f << (row == 4 ? 0 : 1) << " " << (row == 4 ? "4.500000" : "0.000000") << " \n";
    }
    writeIni(ini("0 1 1 1", cfg + "\n\n/tmp\n"));
    start();
    EXPECT_TRUE(popups.seen.empty());
    EXPECT_EQ(std::string(calib_fichier_etalon), cfg);
    EXPECT_EQ(std::string(calib_old_fichier_etalon), cfg);
    EXPECT_EQ(calib_etalon[4].actif, 0);
    EXPECT_FLOAT_EQ(calib_etalon[4].etalon, 4.5f);
}

TEST_F(SettingsTest, MissingAdjustmentPointsFileFallsBackToPanelDefaults) {
    writeIni(ini("0 1 1 1", progDir() + "/gone.cfg\n\n/tmp\n"));
    calib_etalon[5].etalon = 12.0f;  // left over from an earlier load
    start();
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].text, "Unable to load Adjustment Point file.\nSet default values.");
    EXPECT_STREQ(calib_fichier_etalon, "");
    EXPECT_STREQ(calib_old_fichier_etalon, "");
    EXPECT_FLOAT_EQ(calib_etalon[5].etalon, 49.0f);  // the panel's default for 50 VDC
    EXPECT_EQ(calib_etalon[5].actif, 1);
}

// The file's text read as the format reads it: signs, overflowing numbers.
TEST(SettingsText, IntegersAndThresholdAreReadAsTheFormatReadsThem) {
    struct Cas {
        const char* texte;
        int nb_entiers;
        long long premier;
    } cas[] = {
        {"+1 1 2 0\n1\n1\n", 6, 1},
        {"0 -1 1 1 1 1\n", 6, 0},
        {"1\n\n1\t2 0 1 1 trailing\n", 6, 1},
        {"1 1 x 0 1 1\n", 2, 1},
        {"", 0, 0},
        {"+\n", 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        const config_lue l = calib_config_decoder(c.texte);
        EXPECT_EQ(l.nb_entiers, c.nb_entiers);
        if (c.nb_entiers > 0) {
            EXPECT_EQ(l.entiers[0], c.premier);
        }
    }
    struct Seuil {
        const char* ligne;
        bool lu;
        int seuil;
    } seuils[] = {
        {"55", true, 55},   {"  +40 %", true, 40}, {"99999999999", true, 70}, {"-5", true, 70},
        {"101", true, 70},  {"100", true, 100},    {"0", true, 0},            {"abc", false, 0},
        {"", false, 0},
    };
    for (const Seuil& s : seuils) {
        SCOPED_TRACE(s.ligne);
        int v = 0;
        EXPECT_EQ(calib_seuil_decoder(s.ligne, &v), s.lu);
        if (s.lu) {
            EXPECT_EQ(v, s.seuil);
        }
    }
}

TEST_F(SettingsTest, PlusSignIsANumberAndKeepsTheInformationTexts) {
    writeIni(ini("+1 1 2 0"));
    start();
    EXPECT_TRUE(popups.seen.empty());
    EXPECT_EQ(calib_flag_config, 1);
    EXPECT_STREQ(calib_ste_calib, "field7");
    EXPECT_STREQ(calib_commentaire, "field30");
}

TEST_F(SettingsTest, HugeThresholdTakesTheDefault) {
    std::string t = ini("0 1 1 1");
    t.replace(t.find("\n55\n"), 4, "\n99999999999\n");
    writeIni(t);
    start();
    EXPECT_EQ(calib_seuil, 70);
    EXPECT_STREQ(calib_periodicite, "field17");
}

TEST_F(SettingsTest, FailedWriteLeavesThePreviousFileAndSaysSo) {
    writeIni(ini("0 1 1 1"));
    start();
    const std::string avant = readIni();
    CopyString(calib_ste_calib, "a new centre");
    popups.seen.clear();
    rt_set_ecriture_defaillante(40);
    const int r = calib_ecriture_config();
    rt_set_ecriture_defaillante(-1);
    EXPECT_NE(r, 0);
    EXPECT_EQ(readIni(), avant);
    ASSERT_EQ(popups.seen.size(), 1u);
    EXPECT_EQ(popups.seen[0].text, calib_mess_err[4 * 1 + calib_langue]);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("qx_torv2.ini").size(), 1)
        << "no temporary file left beside it";
}

TEST_F(SettingsTest, AValueWithALineBreakNeverShiftsTheLinesAfterIt) {
    writeIni(ini("0 1 1 1"));
    start();
    CopyString(calib_repertoire_pv, "/tmp/two\nlines");
    ASSERT_EQ(calib_ecriture_config(), 0);
    const auto lines = iniLines();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "field7");
    EXPECT_EQ(lines[15], "55");
}

TEST_F(SettingsTest, SettingsFileUnderANonLatinFolderWithSpaces) {
    const QString sous = dir.path() + QString::fromUtf8("/dossier avec espaces/\u03A9-m\u00E8tre");
    ASSERT_TRUE(QDir().mkpath(sous));
    for (const QString& f : {QStringLiteral("qx_torv2.uir")}) QFile::copy(dir.path() + "/" + f, sous + "/" + f);
    QDir(sous).mkpath("toolbar");
    for (const QString& f : QDir(dir.path() + "/toolbar").entryList(QDir::Files))
        QFile::copy(dir.path() + "/toolbar/" + f, sous + "/toolbar/" + f);
    const std::string rep = QFile::encodeName(sous).toStdString();
    rt_set_project_dir(rep);
    start();
    EXPECT_TRUE(QFileInfo::exists(sous + "/qx_torv2.ini"));
    calib_flag_config = 1;
    ASSERT_EQ(calib_ecriture_config(), 0);
    std::string texte;
    ASSERT_TRUE(rt_lire_fichier(rep + "/qx_torv2.ini", &texte));
    EXPECT_EQ(texte.substr(0, 8), "1 0 1 1\n");
}
