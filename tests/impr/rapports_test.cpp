// The three report files byte for byte against files written by hand from
// their layout, in English, French and German; the diagnostic page; the
// report directory; a file that cannot be written.
#include "impr_fixture.h"

#include "reports/rapport_texte.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

// Equality of two texts, or where they first differ with the lines around.
::testing::AssertionResult memes_octets(const std::string& obtenu, const std::string& attendu) {
    // The common prefix is measured first and everything else is worked out from it, so a failing
    // comparison points at one line instead of printing two whole reports.
    if (obtenu == attendu) return ::testing::AssertionSuccess();
    // Ends at the length of the shorter text when one is a prefix of the other; the two sizes in
    // the message then tell them apart.
    size_t i = 0;
    while (i < obtenu.size() && i < attendu.size() && obtenu[i] == attendu[i]) ++i;
    // The search starts at i - 1 so that a difference on a newline itself still counts as part of
    // the line it ends. With "ab\ncd" expected and "ab\ncx" obtained, i is 4, the newline found is
    // at 2, and the line starts at 3.
    const size_t debut = attendu.rfind('\n', i > 0 ? i - 1 : 0);
    const size_t d = debut == std::string::npos ? 0 : debut + 1;
    const size_t ligne = static_cast<size_t>(std::count(attendu.begin(), attendu.begin() + d, '\n')) + 1;
    // Both extracts start at d, an offset taken from the expected text; the texts are equal up to
    // the difference, so it marks the same line in both.
    return ::testing::AssertionFailure()
           << "sizes " << obtenu.size() << " / " << attendu.size() << ", first difference at byte " << i
           << " (line " << ligne << ")\n  got:      [" << obtenu.substr(d, 100) << "]\n  expected: ["
           << attendu.substr(d, 100) << "]";
}

// One row to write into calib_etalon: ligne is the index there, and the other members go to the
// fields of the same names.
struct EtatLigne {
    int ligne;
    float etalon;
    unsigned char ajuste;
    float fenetre_min, fenetre_max, mesure_avant, limite_min, limite_max, mesure_apres;
};

// Rows adjusted, impossible to adjust, not adjusted, at the window's bound,
// with a zero tolerance; a meter to repair with 53 failed rows.
void etat_ajustage() {
    // Rows 10 and 13 to 25 are missing here and keep what they already hold. Row 5 has both limits
    // at 49.0, so its error of 0.5 stands against a tolerance of width 0, and row 7 reads 993.0
    // after adjustment, above its limit of 991.5.
    const EtatLigne lignes[] = {
        {0, 0.0f, 1, -0.5f, 0.5f, 0.25f, -0.0625f, 0.0625f, 0.03125f},
        {1, 490.0f, 1, 480.0f, 500.0f, 485.0f, 489.5f, 490.5f, 490.375f},
        {2, -490.0f, 1, -500.0f, -480.0f, -481.0f, -490.75f, -489.25f, -490.5f},
        {3, 0.0f, 1, -0.5f, 0.5f, 0.75f, -0.1f, 0.1f, 0.0f},          // reading above its window
        {4, 4.75f, 1, 4.5f, 5.0f, 5.0f, 4.5f, 5.0f, 4.8125f},        // reading on the bound
        {5, 49.0f, 1, 48.0f, 50.0f, 49.25f, 49.0f, 49.0f, 49.5f},    // zero tolerance
        {6, 490.0f, 0, 480.0f, 500.0f, 490.0f, 489.5f, 490.5f, 490.0f},  // readings of an earlier run
        {7, 990.0f, 1, 980.0f, 1000.0f, 985.0f, 988.5f, 991.5f, 993.0f},
        {8, 0.0f, 1, 0.0f, 0.5f, 0.25f, -0.003f, 0.003f, 0.001f},    // RMS zero: never listed
        {9, 490.0f, 1, 480.0f, 500.0f, 490.0f, 488.5f, 491.5f, 489.25f},
        {11, 490.0f, 1, 480.0f, 500.0f, 489.0f, 489.5f, 490.5f, 490.0f},
        {12, 4.9f, 1, 4.0f, 6.0f, 3.5f, 4.8f, 5.0f, 4.9f},           // reading below its window
        {26, 9.5f, 1, 9.0f, 10.0f, 9.5f, 9.375f, 9.625f, 9.4375f},
    };
    for (const EtatLigne& e : lignes) {
        point_etalon& p = calib_etalon[e.ligne];
        p.etalon = e.etalon;
        p.ajuste = e.ajuste;
        p.fenetre_min = e.fenetre_min;
        p.fenetre_max = e.fenetre_max;
        p.mesure_avant = e.mesure_avant;
        p.limite_min = e.limite_min;
        p.limite_max = e.limite_max;
        p.mesure_apres = e.mesure_apres;
    }
    repare = 1;
    // The modulo keeps the index within rows 0 to 26, so rows 0 to 25 are added twice and row 26
    // once. 53 is past the fifty rows that the diagnostic lists.
    for (int i = 0; i < 53; ++i) calib_pb_ajoute(i % 27);
}

}  // namespace

using Rapports = Impression;

TEST_F(Rapports, AdjustmentReportInEveryLanguage) {
    etat_ajustage();
    // The language codes are 0 for French, 1 for English and 2 for German, each with its own
    // expected file.
    const struct {
        short langue;
        const char* attendu;
    } cas[] = {{1, "rapport_calib_en.dra"}, {0, "rapport_calib_fr.dra"}, {2, "rapport_calib_de.dra"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        calib_langue = c.langue;
        // The qualified name is needed: the variable being declared is already in scope in its own
        // initializer and hides the fixture's attendu function.
        const std::string attendu = Impression::attendu(c.attendu);
        EXPECT_TRUE(memes_octets(texte_rapport_calib(), attendu));

        // A wrong folder is put in beforehand, so the last check of the loop passes only if
        // writing the file sets the reports' folder again, in each language.
        CopyString(calib_repertoire_pv, "/ailleurs");
        const std::string path = chemin("releve.dra");
        EXPECT_EQ(fichier_rapport_calib(path.c_str()), 0);
        EXPECT_TRUE(memes_octets(lire(path), en_fichier(attendu)));
        EXPECT_EQ(std::string(calib_repertoire_pv), repertoire());
    }
    // Three successful saves must not have raised a message.
    EXPECT_TRUE(popups_.empty());
}

TEST_F(Rapports, MeasurementReportPagesAndEntries) {
    // 60 measured points, unmeasured ones between them and after the last.
    point(F_VDC, 0, 490.0f, 400, 490.125f, 1, 489.75f, 490.25f);
    // The sixth argument is the state of the point: 1 puts it in the report, while 0, and the 2
    // used further down, leave it out.
    point(F_VDC, 1, 4.5f, 400, 0.0f, 0);
    point(F_VAC, 1, 49.0f, 1000, 49.0625f, 1, 48.75f, 49.25f);
    point(F_CYCLE_P, 0, 50.0f, 2000, 49.5f, 1, 0.0f, 100.0f);
    // The line test is given without limits, once with a result of 1 and once with 0, so both
    // outcomes are printed.
    point(F_TEST_LIGNE, 0, 0.0f, 5000, 1.0f, 1);
    point(F_TEST_LIGNE, 0, 0.0f, 5000, 0.0f, 1);
    point(F_FREQ, 0, 0.0f, 400, 0.0f, 1, 0.0f, 0.0f);  // zero tolerance
    point(F_IACDC, 4, 9.5f, 60, 9.625f, 1, 9.25f, 9.75f);
    point(F_TEMP, 0, 100.0f, 400, 100.5f, 1, 99.5f, 100.5f);
    point(F_CAPA, 5, 4500.0f, 400, 4512.5f, 1, 4400.0f, 4600.0f);
    point(F_FREQ, 1, 10000.0f, 400, 10002.5f, 1, 9997.0f, 10003.0f);
    // A negative value has its limits in numeric order, -300.5 below -299.5, so the tolerance must
    // not be worked out from absolute values alone.
    point(F_VDC, 0, -300.0f, 400, -300.25f, 1, -300.5f, -299.5f);
    point(F_OHM, 0, 100.0f, 400, 100.0f, 0);
    const auto standard = [] { point(F_VDC, 1, 4.5f, 400, 4.5625f, 1, 4.25f, 4.75f); };
    // Eleven measured points come before these, and 11 + 17 = 28 fills the first English page
    // exactly. The two points left out that follow therefore fall right on the page break.
    for (int i = 0; i < 17; ++i) standard();
    point(F_VDC, 1, 4.5f, 400, 4.5f, 0);
    point(F_VDC, 1, 4.5f, 400, 4.5f, 2);
    // 32 more make 60 entries, that is 28 + 28 + 4: a second full page and a short third one.
    for (int i = 0; i < 32; ++i) standard();
    point(F_VDC, 1, 4.5f, 400, 4.5f, 0);
    point(F_OHM, 5, 10.0f, 400, 10.0f, 0);

    const struct {
        short langue;
        const char* attendu;
    } cas[] = {{1, "rapport_verif_en.drv"}, {0, "rapport_verif_fr.drv"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu);
        calib_langue = c.langue;
        const std::string attendu = Impression::attendu(c.attendu);
        // Set on the third point, so that a report walking from the current point would differ
        // from one walking from the head of the list.
        pt_mesure_courante = liste_courante->suivant->suivant;
        EXPECT_TRUE(memes_octets(texte_rapport_verif(), attendu));

        const std::string path = chemin("mesures.drv");
        EXPECT_EQ(fichier_rapport_verif(path.c_str()), 0);
        EXPECT_TRUE(memes_octets(lire(path), en_fichier(attendu)));
        // Writing the report leaves no current point, whatever it was before the call.
        EXPECT_EQ(pt_mesure_courante, nullptr);
        EXPECT_EQ(std::string(calib_repertoire_pv), repertoire());
    }
}

// An empty list and a list with only unmeasured points must give the same text: the header page,
// then one page with its heading and no entry. The language is the one the fixture leaves, as
// nothing here sets it.
TEST_F(Rapports, MeasurementReportWithoutMeasuredPointHasOneEmptyPage) {
    // Keeps the expected file up to and including its first form feed, which is the header page
    // alone.
    const std::string en_tete = attendu("rapport_verif_en.drv").substr(0, attendu("rapport_verif_en.drv").find('\f') + 1);
    const std::string page_vide =
        " Ranges      Measurement value  (AC Frequency)   Measure         tolerance(%)\n" +
        std::string(75, '_') + "\n\n" + "\n\f";
    // The first round runs on the empty list, the second after adding two points whose state is 0.
    for (int avec_points = 0; avec_points < 2; ++avec_points) {
        if (avec_points) {
            point(F_VDC, 0, 490.0f, 400, 490.0f, 0);
            point(F_VAC, 1, 49.0f, 1000, 49.0f, 0);
        }
        EXPECT_TRUE(memes_octets(texte_rapport_verif(), en_tete + page_vide)) << avec_points;
    }
}

TEST_F(Rapports, StatementBothVerdictLayoutsListPagesAndRepair) {
    // English: satisfied, Other not ticked, 120 points of which 10 measured.
    for (int i = 1; i <= 120; ++i) {
        switch (i) {
        case 1: point(F_VDC, 0, 490.0f, 400, 490.0f, 1); break;
        case 2: point(F_VDC, 0, -490.0f, 400, -490.0f, 1); break;
        case 30: point(F_VAC, 0, 4.5f, 1000, 4.5f, 1); break;
        case 56: point(F_OHM, 0, 100.0f, 400, 100.0f, 1); break;
        case 57: point(F_IDC, 4, 9.5f, 400, 9.5f, 1); break;
        case 90: point(F_CYCLE_M, 0, 25.0f, 50, 25.0f, 1); break;
        case 114: point(F_TEST_LIGNE, 0, 0.0f, 5000, 1.0f, 1); break;
        case 115: point(F_DIODE, 0, 1.9f, 400, 1.9f, 1); break;
        case 118: point(F_IAC, 0, 250.0f, 400, 250.0f, 1); break;
        case 120: point(F_CAPA, 6, 12.5f, 400, 12.5f, 1); break;
        // The 110 other positions hold unmeasured points, which spread the ten measured ones over
        // the whole list.
        default: point(F_VDC, 1, 4.5f, 400, 0.0f, 0); break;
        }
    }
    calib_langue = 1;
    // The text is present but its box is not, so a statement that printed the message without
    // looking at the verdict would fail the comparison.
    CopyString(message_autre, "not printed while Other is not ticked");
    pt_mesure_courante = nullptr;  // where the run and the measurement report leave it
    EXPECT_TRUE(memes_octets(texte_constat_verif(), attendu("constat_en.dcv")));
    const std::string path = chemin("constat.dcv");
    EXPECT_EQ(fichier_constat_verif(path.c_str()), 0);
    EXPECT_TRUE(memes_octets(lire(path), en_fichier(attendu("constat_en.dcv"))));
    EXPECT_EQ(pt_mesure_courante, nullptr);

    // French: does not satisfy, must be repaired, Other ticked, 55 failed ranges.
    liberer_liste();
    point(F_VAC, 0, 4.5f, 1000, 4.5f, 1);
    point(F_VDC, 1, 4.5f, 400, 4.5f, 0);
    point(F_CYCLE_M, 0, 25.0f, 50, 25.0f, 1);
    // Entries 1, 3 and 6 are set. The copy replaces the whole array, so no mark of the English
    // statement is left in the French one.
    const int verdict[NB_JUGEMENTS] = {0, 1, 0, 1, 0, 0, 1};
    std::copy(verdict, verdict + NB_JUGEMENTS, jugement);
    CopyString(message_autre, "Afficheur : segment manquant");
    repare = 1;
    for (int i = 0; i < 55; ++i) calib_pb_ajoute(i % 27);
    calib_langue = 0;
    EXPECT_TRUE(memes_octets(texte_constat_verif(), attendu("constat_fr.dcv")));
    // The path is the one the English statement was saved under, so this also checks that saving
    // replaces an existing file completely.
    EXPECT_EQ(fichier_constat_verif(path.c_str()), 0);
    EXPECT_TRUE(memes_octets(lire(path), en_fichier(attendu("constat_fr.dcv"))));
    EXPECT_TRUE(popups_.empty());
}

// Each case puts in row 5 only, so counting one known line counts the rows listed. 50 rows fit
// without a mark, the 51st is replaced by a line of dots, and without a repair even 60 rows print
// nothing.
TEST_F(Rapports, DiagnosticListsAtMostFiftyRowsAndOnlyForARepair) {
    const std::string ligne = std::string(15, ' ') + " 50 VDC \n";
    const struct {
        int repare, lignes;
        std::string fin;  // expected end of both documents
    } cas[] = {
        {1, 0, "Deficient range(s) : \n\nThe multimeter needs to be repaired.\n\n\f"},
        {1, 50, "\n\nThe multimeter needs to be repaired.\n\n\f"},
        {1, 51, "\n     ...\nThe multimeter needs to be repaired.\n\n\f"},
        {0, 60, "\n\f"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << "repare " << c.repare << ", rows " << c.lignes);
        // Without this the rows would add up from one case to the next, and the case of 51 would
        // start with 50 already there.
        calib_pb_libere();
        for (int i = 0; i < c.lignes; ++i) calib_pb_ajoute(5);
        repare = c.repare;
        for (const std::string& t : {texte_rapport_calib(), texte_constat_verif()}) {
            // Guards the subtraction below: the sizes are unsigned and a shorter text would wrap
            // round.
            ASSERT_GE(t.size(), c.fin.size());
            EXPECT_EQ(t.substr(t.size() - c.fin.size()), c.fin);
            size_t n = 0;
            for (size_t i = t.find(ligne); i != std::string::npos; i = t.find(ligne, i + 1)) ++n;
            // With 51 rows the count is min(51, 50) = 50; without a repair it is 0 whatever was
            // added.
            EXPECT_EQ(n, static_cast<size_t>(c.repare ? std::min(c.lignes, 50) : 0));
            EXPECT_EQ(t.find("DIAGNOSTIC") != std::string::npos, c.repare == 1);
        }
    }
}

// The three writers share one signature and must fail alike: return -1, show one message and leave
// the earlier file as it was.
TEST_F(Rapports, AFileThatCannotBeWrittenShowsSavingFailedAndKeepsThePreviousOne) {
    point(F_VDC, 0, 490.0f, 400, 490.0f, 1, 489.5f, 490.5f);
    int (*const ecrivains[])(const char*) = {fichier_rapport_calib, fichier_rapport_verif,
                                             fichier_constat_verif};
    for (auto* ecrivain : ecrivains) {
        popups_.clear();
        const std::string path = chemin("ancien.txt");
        ecrire(path, "previous report\n");
        CopyString(calib_repertoire_pv, "/ailleurs");
        // Writing is made to fail for this one call. The setting of -1 ends that, so the second
        // failure below comes from the missing folder alone.
        rt_set_ecriture_defaillante(100);
        EXPECT_EQ(ecrivain(path.c_str()), -1);
        rt_set_ecriture_defaillante(-1);
        EXPECT_EQ(lire(path), "previous report\n");
        // A third file would be a partly written report left behind.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2) << "only the resource file and the report";
        // The reports' folder follows the path asked for even though the save failed.
        EXPECT_EQ(std::string(calib_repertoire_pv), repertoire());
        ASSERT_EQ(popups_.size(), 1u);
        EXPECT_EQ(popups_[0].kind, PopupRequest::Message);
        EXPECT_EQ(popups_[0].title, "Error!");
        EXPECT_EQ(popups_[0].text, "Saving failed.");

        popups_.clear();
        EXPECT_EQ(ecrivain(chemin("absent/rapport.txt").c_str()), -1);
        ASSERT_EQ(popups_.size(), 1u);
        EXPECT_EQ(popups_[0].text, "Saving failed.");
    }
}

TEST(RepertoireRapports, DirectoryIsCutAtTheLastSeparatorAndKeptTo128Characters) {
    const std::string long_repertoire = "/" + std::string(200, 'r');
    // Either separator counts, whichever comes last, so the mixed path is cut at its backslash. A
    // bare file name gives an empty folder, and the 201-character folder keeps its slash and 127
    // letters.
    const struct {
        std::string path, repertoire;
    } cas[] = {
        {"/data/rapports/juillet.dra", "/data/rapports"},
        {"C:\\Rapports\\Juillet\\a.drv", "C:\\Rapports\\Juillet"},
        {"C:\\Rapports/mixte\\b.dcv", "C:\\Rapports/mixte"},
        {"torvtemp.tmp", ""},
        {long_repertoire + "/r.dra", long_repertoire.substr(0, 128)},
    };
    for (const auto& c : cas) {
        // The filler shows that an empty result is really written and does not just leave the
        // former folder.
        CopyString(calib_repertoire_pv, "before");
        rapport_repertoire_pv(c.path.c_str());
        EXPECT_EQ(std::string(calib_repertoire_pv), c.repertoire) << c.path;
    }
    calib_repertoire_pv[0] = '\0';
}

// A report under a folder with blanks and a non-Latin name: written there,
// and the reports' folder taken from the path as the file system names it.
TEST_F(Rapports, ReportUnderANonLatinFolderWithSpaces) {
    const QString sous = QString::fromStdString(repertoire()) + QString::fromUtf8("/rapports du labo/\u03A9-m\u00E8tre");
    ASSERT_TRUE(QDir().mkpath(sous));
    // The writer takes a char path, so the folder's name is put in the encoding that Qt uses for
    // file names.
    const std::string dossier = QFile::encodeName(sous).toStdString();
    const std::string chemin_rapport = dossier + "/ajustage \u00E9t\u00E9.dra";
    ASSERT_EQ(fichier_rapport_calib(chemin_rapport.c_str()), 0);
    EXPECT_TRUE(QFileInfo::exists(sous + QString::fromUtf8("/ajustage \u00E9t\u00E9.dra")));
    // Holds only while the temporary folder is short enough for the whole name to stay within the
    // 128 characters kept.
    EXPECT_EQ(std::string(calib_repertoire_pv), dossier);
    std::string texte;
    ASSERT_TRUE(rt_lire_fichier(chemin_rapport, &texte));
    EXPECT_EQ(texte, texte_rapport_calib());
}

// German and Spanish have no texts for these documents: the measurement
// report keeps the English heading on each page, which leaves room for 27
// entries instead of 28, and the statement keeps only its fixed characters
// and the values.
TEST_F(Rapports, GermanAndSpanishKeepTheLayoutWithoutTheTexts) {
    // 30 measured points make a page of 27 and a page of 3; the unmeasured one added next must not
    // show.
    for (int i = 0; i < 30; ++i) point(F_VDC, 1, 4.5f, 400, 4.5625f, 1, 4.25f, 4.75f);
    point(F_VDC, 1, 4.5f, 400, 4.5f, 0);
    // An entry holds no text: the English report's (checked byte for byte above).
    calib_langue = 1;
    pt_mesure_courante = liste_courante;
    const std::string anglais = texte_rapport_verif();
    const std::string souligne = std::string(75, '_') + "\n\n";
    // Skips the header page, then the heading of the first page, whose underline ends just before
    // the first entry.
    const size_t debut_entree = anglais.find(souligne, anglais.find('\f')) + souligne.size();
    const std::string entree = anglais.substr(debut_entree, anglais.find("\n\n", debut_entree) + 2 - debut_entree);
    // The reading is 0.0625 above its value and the limit 0.25 above, and 0.0625 / 0.25 is 25.00
    // %. This makes sure that the piece cut out really is an entry.
    ASSERT_NE(entree.find("25.00"), std::string::npos) << entree;
    const std::string en_tete = "\n" + std::string(msg_verif_entete_gb) + "\n" + souligne;
    for (short langue : {2, 3}) {
        SCOPED_TRACE(langue);
        calib_langue = langue;
        pt_mesure_courante = liste_courante;
        const std::string t = texte_rapport_verif();
        std::vector<std::string> pages;
        // Each piece keeps its form feed; text after the last one would not be collected.
        for (size_t debut = 0, fin; (fin = t.find('\f', debut)) != std::string::npos; debut = fin + 1)
            pages.push_back(t.substr(debut, fin - debut + 1));
        ASSERT_EQ(pages.size(), 3u) << "the header and two pages of entries";
        EXPECT_EQ(pages[1], en_tete + [&] {
            std::string s;
            for (int i = 0; i < 27; ++i) s += entree;
            return s;
        }() + "\n\f");
        EXPECT_EQ(pages[2], en_tete + entree + entree + entree + "\n\f");
    }

    // The statement: with no text, what is left is blanks and marks, the
    // values and the list of the verifications made.
    liberer_liste();
    point(F_VDC, 1, 4.5f, 400, 4.5f, 1);
    point(F_VAC, 1, 49.0f, 1000, 49.0f, 1);
    CopyString(message_autre, "");
    const int verdict[NB_JUGEMENTS] = {0, 1, 0, 1, 0, 0, 0};
    std::copy(verdict, verdict + NB_JUGEMENTS, jugement);
    repare = 1;
    calib_pb_ajoute(5);
    // All the values that may appear as words: the entered fields, the label of the failed row,
    // the labels of the two verified points, found through t_correspond_c_v, and the model's name.
    const char* valeurs[] = {calib_ste_calib,    calib_ville,          calib_service,       calib_operateur,
                             calib_ste_client,   calib_num_dossier,    calib_num_multimetre, calib_periodicite,
                             calib_temperature,  calib_humidite,       calib_calibrateur1,  calib_calib1_num,
                             calib_calib1_valid, calib_calib1_interval, calib_calibrateur2, calib_calib2_num,
                             calib_calib2_valid, calib_calib2_interval, calib_commentaire,
                             calib_etalon[5].libelle, calib_etalon[t_correspond_c_v[F_VDC][1]].libelle,
                             calib_etalon[t_correspond_c_v[F_VAC][1]].libelle,
                             calib_nom_modele(torv2_benchtop, torv2_point)};
    for (short langue : {2, 3}) {
        SCOPED_TRACE(langue);
        calib_langue = langue;
        std::string t = texte_constat_verif();
        ASSERT_FALSE(t.empty());
        for (const char* v : valeurs) {
            // An empty value must be skipped: it would be found at each position and erase
            // nothing, so the loop below would not end.
            if (!*v) continue;
            // The search goes on from i and not after it, because erasing moves the following text
            // back to that place.
            for (size_t i = t.find(v); i != std::string::npos; i = t.find(v, i)) t.erase(i, std::strlen(v));
        }
        for (size_t i = t.find("-page "); i != std::string::npos; i = t.find("-page ", i)) t.erase(i, 6);
        // Digits are allowed because removing "-page " leaves the page numbers behind, and x is
        // the mark of a ticked verdict.
        const std::string reste_permis = " \n\f:.|x-_/0123456789";
        const size_t autre = t.find_first_not_of(reste_permis);
        EXPECT_EQ(autre, std::string::npos) << "unexpected text: [" << t.substr(autre == std::string::npos ? 0 : autre, 60)
                                            << "]";
        EXPECT_NE(t.find("x"), std::string::npos) << "the verdict's marks stay";
    }
    calib_langue = 0;
}
