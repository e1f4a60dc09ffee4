// The adjustment points file: its exact text, reading back, short and
// damaged files, and independence from the locale's decimal separator.
#include "etalon_fixture.h"

#include "runtime/rt_fichier.h"

#include <QDir>
#include <QFileInfo>

#include <clocale>
#include <cmath>
#include <locale>

namespace {

// These tests take the point table through a file and back, with calib_etalon_sauve,
// calib_etalon_charge and the text decoder calib_etalon_decoder. A row is written as its integer,
// a space, its value with six decimals, a space and a line feed, and the row's position in the
// file is its index in the table. Reading fills rows from the first one on and stops at the first
// pair that does not parse, leaving later rows as they were. Most tests change the table between
// saving and loading, or use values that differ from the initial ones, so that a load that did
// nothing would show.
const char* const kFichierInitial =
    "1 0.000000 \n1 490.000000 \n1 -490.000000 \n1 0.000000 \n1 4.900000 \n"
    "1 49.000000 \n1 490.000000 \n1 990.000000 \n1 0.000000 \n1 490.000000 \n"
    "1 0.000000 \n1 490.000000 \n1 4.900000 \n1 49.000000 \n1 490.000000 \n"
    "1 4.900000 \n1 49.000000 \n1 0.000000 \n1 490.000000 \n1 0.000000 \n"
    "1 1.900000 \n1 0.000000 \n1 490.000000 \n1 4.900000 \n1 49.000000 \n"
    "1 490.000000 \n1 9.900000 \n";

}  // namespace

using FichierEtalon = EditeurEtalon;

TEST_F(FichierEtalon, InitialTableIsWrittenAs27LinesWithSixDecimals) {
    ASSERT_EQ(calib_etalon_sauve(chemin("initial.cfg").c_str()), 0);
    EXPECT_EQ(lire_texte(chemin("initial.cfg")), kFichierInitial);
}

TEST_F(FichierEtalon, SavingAndOpeningAgainGivesTheSameSelectionAndValues) {
    // Six decimals can be off by 5e-7, which is the fixed part of the tolerance below; the
    // relative part allows for rounding to float. 1.0f / 3, for example, is written as 0.333333.
    const float valeurs[NB_POINTS_AJUSTAGE] = {
        0.125f,   123.456789f, -0.5f,   -1e-6f, 4.987654f, 49.25f, 1.0f / 3,  999.999f, 0.499f,
        12.3456f, 0.0f,        -0.0f,   5e-7f,  49.9f,     499.0f, 3.14159f,  2e5f,     -7.75f,
        0.1f,     0.2f,        2.999f,  1e-3f,  498.5f,    4.99f,  49.875f,   456.789f, 9.99f};
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        // Row 4 gets 7 to show that the integer comes back unchanged and is not reduced to 0 or 1.
        calib_etalon[i].actif = i % 3 == 0 ? 0 : (i == 4 ? 7 : 1);  // nothing is validated
        calib_etalon[i].etalon = valeurs[i];
    }
    const std::vector<int> a = actifs();
    ASSERT_EQ(calib_etalon_sauve(chemin("aller.cfg").c_str()), 0);

    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        // Neither 5 nor 777 is in the file, so a row the load skipped would fail the comparison.
        calib_etalon[i].actif = 5;
        calib_etalon[i].etalon = 777.0f;
    }
    ASSERT_EQ(calib_etalon_charge(chemin("aller.cfg").c_str()), 0);
    EXPECT_EQ(actifs(), a);
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i)
        EXPECT_NEAR(calib_etalon[i].etalon, valeurs[i], 5e-7 + 1e-7 * std::abs(valeurs[i]))
            << "row " << i;
    // Exact equality holds here: floats near 123 are about 7.6e-6 apart, so six decimals still
    // identify this one.
    EXPECT_EQ(calib_etalon[1].etalon, 123.456789f);
}

TEST_F(FichierEtalon, ShortOrDamagedFileKeepsTheRowsAfterTheFirstBadPair) {
    struct Cas {
        const char* nom;
        std::string texte;
        // Number of leading rows the file must replace; the rows from this index on must keep
        // their earlier contents.
        int lignes_lues;
    };
    std::string dix;
    for (int i = 0; i < 10; ++i) dix += "0 " + std::to_string(100 + i) + ".5 \n";
    // White space of any kind separates the numbers, so the third case holds four pairs although
    // its line breaks fall inside them. A bad pair is dropped whole: in "7x 101.5" the 7 is read
    // but the value fails at x, so row 1 does not receive 7. After "0 abc" the valid pair "0
    // 103.5" is not reached. Thirty pairs fill the 27 rows and the rest is ignored.
    const Cas cas[] = {
        {"ten lines", dix, 10},
        {"empty", "", 0},
        {"tabs and CR LF, no line structure", "0\t100.5\r\n0 101.5 0\r\n102.5\n\n\n0 103.5", 4},
        {"text instead of a value", "0 100.5\n0 101.5\n0 abc\n0 103.5\n", 2},
        {"value missing at the end", "0 100.5\n0 101.5\n0", 2},
        {"integer then garbage", "0 100.5\n7x 101.5\n", 1},
        {"more than 27 pairs", dix + dix + dix, 27},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case starts from the initial table; otherwise rows loaded by the previous case
        // would pass for kept ones.
        poser_table(initiale());
        const std::vector<int> a = actifs();
        const std::vector<float> e = etalons();
        ecrire_texte(chemin("court.cfg"), c.texte);
        vus_.clear();
        EXPECT_EQ(calib_etalon_charge(chemin("court.cfg").c_str()), 0);
        EXPECT_TRUE(vus_.empty()) << "no message";
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
            if (i < c.lignes_lues) {
                EXPECT_EQ(calib_etalon[i].actif, 0) << "row " << i;
                // The values repeat every ten rows in the longest case: row 13 expects 100.5 + 3 =
                // 103.5.
                EXPECT_FLOAT_EQ(calib_etalon[i].etalon, 100.5f + (i % 10)) << "row " << i;
            } else {
                EXPECT_EQ(calib_etalon[i].actif, a[i]) << "row " << i;
                EXPECT_EQ(calib_etalon[i].etalon, e[i]) << "row " << i;
            }
        }
    }
}

// "%d %f" pairs: a number too large or too small for a float reads as
// infinity or zero and the reading goes on.
TEST(TexteEtalon, NumbersBeyondAFloatReadAsInfinityOrZeroAndTheRowsGoOn) {
    // Six hundred digits exceed the range of a double too, so this covers more than the 4e38 case,
    // which fits a double but not a float.
    const std::string six_cents(600, '7');
    struct Cas {
        std::string texte;
        size_t lues;
        float premiere;
    } cas[] = {
        {"1 1e400\n0 2.5\n", 2, INFINITY},
        {"1 -1e400\n0 2.5\n", 2, -INFINITY},
        {"1 1e-400\n0 2.5\n", 2, 0.0f},
        {"1 " + six_cents + "\n0 2.5\n", 2, INFINITY},
        {"1 0." + std::string(600, '0') + "1\n0 2.5\n", 2, 0.0f},
        {"1 4e38\n0 2.5\n", 2, INFINITY},
        {"1 +3.5\n0 2.5\n", 2, 3.5f},
        {"1 1e\n0 2.5\n", 2, 1.0f},
        {"99999999999 1.5\n0 2.5\n", 2, 1.5f},
        {"1 .\n0 2.5\n", 0, 0.0f},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte.substr(0, 40));
        const std::vector<ligne_etalon> l = calib_etalon_decoder(c.texte);
        // Stops before l[0] and l[1] are read when the number of rows is wrong.
        ASSERT_EQ(l.size(), c.lues);
        if (c.lues == 0) continue;
        EXPECT_EQ(l[0].etalon, c.premiere);
        // The second row shows that reading resumed just after the extreme number, with no digits
        // left over.
        EXPECT_EQ(l[1].actif, 0);
        EXPECT_EQ(l[1].etalon, 2.5f);
    }
    // Integers out of range are clamped to the limits of a 32-bit int. The minimum is written as a
    // subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(calib_etalon_decoder("99999999999 1.5\n")[0].actif, 2147483647);
    EXPECT_EQ(calib_etalon_decoder("-99999999999 1.5\n")[0].actif, -2147483647 - 1);
}

TEST_F(FichierEtalon, FailedSaveLeavesThePreviousFileByteForByte) {
    ASSERT_EQ(calib_etalon_sauve(chemin("garde.cfg").c_str()), 0);
    const std::string avant = lire_texte(chemin("garde.cfg"));
    // Makes the new text differ from the saved one, so a partial or completed overwrite would be
    // seen.
    calib_etalon[4].etalon = 5.125f;
    // The failure points run from the very start to one byte short of the full text, where nearly
    // everything has been written.
    for (long long n : {0LL, 1LL, 100LL, static_cast<long long>(avant.size()) - 1}) {
        SCOPED_TRACE(n);
        rt_set_ecriture_defaillante(n);
        const int r = calib_etalon_sauve(chemin("garde.cfg").c_str());
        // The fault setting outlives the call, so it is switched off before anything else is
        // checked.
        rt_set_ecriture_defaillante(-1);
        EXPECT_EQ(r, -1);
        EXPECT_EQ(lire_texte(chemin("garde.cfg")), avant);
    }
    // Hidden files are counted too, so a leftover with a dot name would raise the count above the
    // one expected file.
    EXPECT_EQ(QDir(QString::fromStdString(repertoire())).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file left behind";
}

TEST_F(FichierEtalon, SaveThatFailsHalfWayIsReportedAndTheNameIsNotTaken) {
    ASSERT_EQ(calib_etalon_sauve(chemin("garde.cfg").c_str()), 0);
    const std::string avant = lire_texte(chemin("garde.cfg"));
    ouvrir_editeur();
    fichier(chemin("garde.cfg"), VAL_EXISTING_FILE_SELECTED);
    // The text has 27 lines of at least 12 characters, so a limit of 50 falls well inside it.
    rt_set_ecriture_defaillante(50);
    presser(P_INPUT_ENREGISTRER);
    rt_set_ecriture_defaillante(-1);
    EXPECT_EQ(lire_texte(chemin("garde.cfg")), avant);
    ASSERT_FALSE(vus_.empty());
    // Messages are stored four to a group, one per language: 4 * 3 + 1 picks entry 13.
    EXPECT_EQ(vus_.back().text, calib_mess_err[4 * 3 + calib_langue]);
}

TEST_F(FichierEtalon, ANameWithALineBreakIsRefusedWithAMessage) {
    ouvrir_editeur();
    const std::string nom = chemin("deux\nlignes.cfg");
    fichier(nom, VAL_NEW_FILE_SELECTED);
    presser(P_INPUT_ENREGISTRER);
    EXPECT_FALSE(rt_file_exists(nom));
    EXPECT_STRNE(calib_fichier_etalon, nom.c_str());
    // The first request is the file selection and the second the refusal, which the responder
    // dismisses since its queue is then empty.
    ASSERT_EQ(vus_.size(), 2u);
    EXPECT_EQ(vus_[1].text, T(msg_chemin_saut_ligne));
}

TEST_F(FichierEtalon, FileUnderANonLatinFolderWithSpaces) {
    const QString sous = QString::fromStdString(repertoire()) + QString::fromUtf8("/dossier avec espaces");
    ASSERT_TRUE(QDir().mkpath(sous));
    // The save function takes a narrow string, so the name is converted to the encoding Qt uses
    // for file names.
    const std::string nom = QFile::encodeName(sous + QString::fromUtf8("/\u03A9-m\u00E8tre.cfg")).toStdString();
    calib_etalon[3].etalon = 0.25f;
    ASSERT_EQ(calib_etalon_sauve(nom.c_str()), 0);
    // Looks the file up by its Unicode name; loading it back with the same bytes would not reveal
    // a wrongly encoded name.
    EXPECT_TRUE(QFileInfo::exists(sous + QString::fromUtf8("/\u03A9-m\u00E8tre.cfg")));
    calib_etalon[3].etalon = 9.0f;
    ASSERT_EQ(calib_etalon_charge(nom.c_str()), 0);
    EXPECT_EQ(calib_etalon[3].etalon, 0.25f);
}

TEST_F(FichierEtalon, FileThatCannotBeOpenedOrCreatedGivesMinusOne) {
    const std::vector<float> e = etalons();
    EXPECT_EQ(calib_etalon_charge(chemin("absent.cfg").c_str()), -1);
    EXPECT_EQ(etalons(), e);
    // The parent folders do not exist, and saving must not create them.
    EXPECT_EQ(calib_etalon_sauve(chemin("pas/de/dossier.cfg").c_str()), -1);
}

TEST_F(FichierEtalon, AnyNameIsAccepted) {
    ecrire_texte(chemin("points.txt"), "0 12.5\n");
    EXPECT_EQ(calib_etalon_charge(chemin("points.txt").c_str()), 0);
    EXPECT_EQ(calib_etalon[0].actif, 0);
    EXPECT_EQ(calib_etalon[0].etalon, 12.5f);
}

TEST_F(FichierEtalon, RowEightOffFromAFileCannotBeSwitchedOnFromThePanel) {
    // Nine pairs, so the last one lands in row 8 with its integer at 0.
    ecrire_texte(chemin("rms.cfg"), "1 0\n1 490\n1 -490\n1 0\n1 4.9\n1 49\n1 490\n1 990\n0 0.125\n");
    ASSERT_EQ(calib_etalon_charge(chemin("rms.cfg").c_str()), 0);
    EXPECT_EQ(calib_etalon[8].actif, 0);
    EXPECT_EQ(calib_etalon[8].etalon, 0.125f);
    ouvrir_editeur();
    // Clicks the twenty odd identifiers from 3 to 41, then the panel is read back into the table;
    // row 8 must still be off.
    for (int bascule = 3; bascule <= 41; bascule += 2) cliquer(bascule);
    calib_etalon_lecture_panel();
    EXPECT_EQ(calib_etalon[8].actif, 0);
}

// A decimal comma in the C library's and in C++'s locale must change neither
// what is written nor what is read.
TEST_F(FichierEtalon, DecimalCommaLocaleStillWritesAndReadsAPoint) {
    struct Virgule : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // Copied into a string because later setlocale calls may overwrite the returned text.
    const std::string ancien_c = std::setlocale(LC_ALL, nullptr);
    // The locale owns the new facet and deletes it. Having no name, this locale leaves the C
    // library's own setting alone, hence the separate setlocale loop.
    const std::locale ancien_cpp = std::locale::global(std::locale(std::locale::classic(), new Virgule));
    bool c_virgule = false;
    // Locale names vary by platform; the first one that is installed and really uses a comma is
    // kept.
    for (const char* nom : {"fr_FR.UTF-8", "fr_FR.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR",
                            "de_DE", "French_France.1252", "fr-FR"}) {
        if (std::setlocale(LC_ALL, nom) && std::localeconv()->decimal_point[0] == ',') {
            c_virgule = true;
            break;
        }
    }

    calib_etalon[4].etalon = 4.75f;
    // Results are stored and checked after the locales are restored, so a failed check cannot
    // leave the comma active for later tests.
    const int sauve = calib_etalon_sauve(chemin("virgule.cfg").c_str());
    ecrire_texte(chemin("point.cfg"), "0 12.25 \n1 -3.5 \n");
    const int charge = calib_etalon_charge(chemin("point.cfg").c_str());

    std::setlocale(LC_ALL, ancien_c.c_str());
    std::locale::global(ancien_cpp);

    EXPECT_EQ(sauve, 0);
    const std::string texte = lire_texte(chemin("virgule.cfg"));
    EXPECT_NE(texte.find("1 4.750000 \n"), std::string::npos) << texte;
    EXPECT_EQ(texte.find(','), std::string::npos) << texte;
    EXPECT_EQ(charge, 0);
    EXPECT_EQ(calib_etalon[0].etalon, 12.25f);
    EXPECT_EQ(calib_etalon[1].etalon, -3.5f);
    EXPECT_EQ(calib_etalon[1].actif, 1);
    // The skip comes last, so the checks under the C++ locale have already run; it reports that
    // the C library's half was not exercised.
    if (!c_virgule) GTEST_SKIP() << "no installed locale with a decimal comma for the C library";
}
