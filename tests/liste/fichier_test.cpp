// List files: the bytes of a record, the carriage returns of files written
// on Windows, short and empty files, refused records, saving whole or not
// at all, and the way back through a file.
#include "common/points_liste.h"
#include "liste_fixture.h"

#include <bit>
#include <limits>

namespace {

const std::string CRLF_OHM = std::string("\x0D\x0A\x00\x00\x00", 5) + std::string("\x01\x00\x00\x00", 4);

// A chain built from records, released at the end of the scope.
struct Chaine {
    pt_mesure* tete = nullptr;
    explicit Chaine(const std::vector<Pt>& pts) : tete(chaine_de_points(pts, false)) {}
    ~Chaine() { verif_liste_liberer(&tete); }
};

}  // namespace

TEST(ListeFichierOctets, DecoderCutsRecordsAfterTakingOutWindowsLineEnds) {
    const float v49 = 4.9f;
    std::string ohm_windows = CRLF_OHM;
    ohm_windows.append(reinterpret_cast<const char*>(&v49), 4);
    ohm_windows += std::string("\x90\x01\x00\x00", 4);  // 400

    struct Cas {
        const char* nom;
        std::string octets;
        std::vector<Pt> attendu;
    };
    const std::vector<Cas> cas = {
        {"empty file", "", {}},
        {"a record short of one byte", enregistrement(0, 0, 1.0f, 400).substr(0, 15), {}},
        {"an Ohm point written on Windows", ohm_windows, {{10, 1, 4.9f, 400}}},
        // 0x0D alone is a byte of the record (code 13), not a line end.
        {"a lone carriage return", enregistrement(13, 2, 100.0f, 400), {{13, 2, 100.0f, 400}}},
        {"40 bytes", enregistrement(0, 0, 490.0f, 400) + enregistrement(3, 1, 49.0f, 30000) +
                         std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8),
         {{0, 0, 490.0f, 400}, {3, 1, 49.0f, 30000}}},
        {"codes outside the tables",
         enregistrement(18, 0, 1.0f, 400) + enregistrement(-1, 0, 1.0f, 400) +
             enregistrement(0, 5, 1.0f, 400) + enregistrement(0, -1, 1.0f, 400) +
             enregistrement(F_CYCLE_P, 2, 50.0f, 400) + enregistrement(F_DIODE, 1, 1.0f, 400) +
             enregistrement(F_CAPA, 6, 10.0f, 400),
         {{F_CAPA, 6, 10.0f, 400}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(points(verif_liste_decoder(c.octets)), c.attendu);
    }
}

TEST(ListeFichierOctets, EncoderWritesAsWindowsAndEveryValueComesBack) {
    // Ohm is 0x0A; a value and a frequency whose bytes hold line ends.
    const float piege = std::bit_cast<float>(0x0A0D0A0Du);
    const Chaine liste({{F_OHM, 0, 490.0f, 400}, {F_VAC, 3, piege, 0x0D0A0A0D}, {F_FREQ, 0, 0.62f, 400}});
    const std::string octets = verif_liste_encoder(liste.tete);

    std::string attendu;
    for (const Pt& p : points(liste.tete))
        for (char c : enregistrement(p.fonction, p.gamme, p.valeur, p.frequence)) {
            if (c == '\n') attendu += '\r';
            attendu += c;
        }
    EXPECT_EQ(octets, attendu);
    EXPECT_EQ(octets.substr(0, 5), std::string("\x0D\x0A\x00\x00\x00", 5));
    EXPECT_EQ(octets.size(), 48u + 1 + 4);  // one CR before each of the five 0x0A bytes
    EXPECT_EQ(points(verif_liste_decoder(octets)), points(liste.tete));
    EXPECT_EQ(verif_liste_encoder(nullptr), "");
}

// ---------------------------------------------------------------- through the editor

TEST_F(Liste, EmptyListSavesAZeroByteFileAndLoadsBackEmpty) {
    const std::string f = chemin("vide.mes");
    ASSERT_EQ(verif_liste_sauve(f.c_str()), 0);
    EXPECT_TRUE(rt_file_exists(f));
    EXPECT_EQ(lire_octets(f), "");

    ouvrir_editeur();
    coller(F_VDC, 1, 4.9);
    ASSERT_EQ(points(liste_courante).size(), 1u);
    const Pt avant = edition();
    ASSERT_EQ(verif_liste_charge(f.c_str()), 0);
    EXPECT_EQ(liste_courante, nullptr);
    EXPECT_TRUE(lignes().empty());
    EXPECT_EQ(index_pt_mesure_liste, -1);
    // The editing record keeps what it held.
    EXPECT_EQ(edition(), avant);
    // The list before the file is the backup.
    EXPECT_EQ(points(liste_ancienne), std::vector<Pt>({{F_VDC, 1, 4.9f, 400}}));
}

TEST_F(Liste, OpenKeepsThePointsWithinLimitsAndDropsTheOthersSilently) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string contenu =
        enregistrement(F_VDC, 0, 490.0f, 400) +
        enregistrement(F_VDC, 3, 12000.0f, 400) +          // beyond the wide limits
        enregistrement(18, 0, 1.0f, 400) +                  // no such function
        enregistrement(F_VAC, 0, 4.0f, 100000) +            // frequency beyond 30000
        enregistrement(F_VDC, 1, nan, 400) +                // not a number
        enregistrement(F_IAC, 2, 49.0f, 39) +               // frequency under 40
        enregistrement(F_VDC, 4, 1500.0f, 0) +              // within the wide limits: kept
        enregistrement(F_FREQ, 0, 100.0f, 100000) +         // frequency rule: 400
        enregistrement(F_TEST_LIGNE, 0, 12000.0f, 7) +      // a line test always goes in
        CRLF_OHM + enregistrement(0, 0, 4.987654f, 400).substr(8) +  // Ohm, written on Windows
        enregistrement(F_VAC, 1, 49.0f, 30000).substr(0, 10);       // a fragment
    const std::string f = chemin("points.mes");
    ecrire_octets(f, contenu);

    ouvrir_editeur();
    fichier(f);
    presser(P_INPUT_2_CHARGER);

    const std::vector<Pt> attendu = {
        {F_VDC, 0, 490.0f, 400},  {F_VDC, 4, 1500.0f, 400},      {F_FREQ, 0, 100.0f, 400},
        {F_TEST_LIGNE, 0, 12000.0f, 5000}, {F_OHM, 1, 4.9876f, 400},
    };
    EXPECT_EQ(points(liste_courante), attendu);
    EXPECT_EQ(lignes(), chaines());
    EXPECT_EQ(nb(PopupRequest::FileSelect), 1);
    EXPECT_TRUE(messages().empty()) << messages()[0].text;
    // First point selected and in the editing fields.
    EXPECT_EQ(index_pt_mesure_liste, 0);
    EXPECT_EQ(pt_mesure_liste, nullptr);
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(edition(), attendu[0]);
    EXPECT_EQ(entier(P_INPUT_2_FONCTION), F_VDC);
    EXPECT_STREQ(verif_fichier_liste, f.c_str());
    EXPECT_STREQ(calib_repertoire_etalon, repertoire().c_str());
    for (int b : {P_INPUT_2_COPIER, P_INPUT_2_OK, P_INPUT_2_CHARGER, P_INPUT_2_DEFAUT})
        EXPECT_EQ(grise(b), 0) << "button " << b;
    EXPECT_EQ(activation_liste_defaut, 0);
}

TEST_F(Liste, OpenRefusesNamesNotEndingInLowerCaseMesAndUnreadableFiles) {
    const std::string bon = enregistrement(F_VDC, 0, 100.0f, 400);
    ecrire_octets(chemin("MAJ.MES"), bon);
    ecrire_octets(chemin("texte.txt"), bon);
    struct Cas {
        std::string fichier;
    };
    const Cas cas[] = {{chemin("MAJ.MES")}, {chemin("texte.txt")}, {chemin("absent.mes")}};

    ouvrir_editeur();
    coller(F_VDC, 1, 2.5);
    CopyString(calib_repertoire_etalon, "/avant");
    const std::vector<Pt> avant = points(liste_courante);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        vus_.clear();
        fichier(c.fichier);
        presser(P_INPUT_2_CHARGER);
        EXPECT_TRUE(seule_erreur(4));
        EXPECT_EQ(points(liste_courante), avant);
        EXPECT_EQ(lignes().size(), 1u);
        EXPECT_STREQ(calib_repertoire_etalon, "/avant");
        EXPECT_EQ(grise(P_INPUT_2_OK), 0);
    }
    EXPECT_EQ(messages()[0].text, "Unable to load selected file of measurement Points.\n");
}

TEST_F(Liste, DefaultListGoesThroughAFileAndComesBackTheSame) {
    ouvrir_editeur();
    presser(P_INPUT_2_DEFAUT);
    const std::vector<Pt> defaut = points(liste_courante);
    ASSERT_EQ(defaut.size(), 55u);

    // The dialog gives a name without extension: ".mes" is added.
    fichier(chemin("defaut"), VAL_NEW_FILE_SELECTED);
    presser(P_INPUT_2_ENREGISTRER);
    const std::string f = chemin("defaut.mes");
    EXPECT_TRUE(messages().empty());
    EXPECT_STREQ(verif_fichier_liste, f.c_str());
    EXPECT_STREQ(calib_repertoire_etalon, repertoire().c_str());
    const std::string octets = lire_octets(f);
    EXPECT_EQ(octets, verif_liste_encoder(liste_courante));
    // Seven Ohm points, each with one 0x0A byte written 0x0D 0x0A.
    EXPECT_EQ(octets.size(), 55u * 16 + 7);
    EXPECT_EQ(vus_[0].fileSpec, "*.mes");
    EXPECT_EQ(vus_[0].title, "Save measurement points");

    presser(P_INPUT_2_OK);
    liste_init_demarrage();
    ouvrir_editeur();
    fichier(f);
    presser(P_INPUT_2_CHARGER);
    EXPECT_EQ(points(liste_courante), defaut);
    presser(P_INPUT_2_OK);
    EXPECT_EQ(points(liste_courante), defaut);
}

TEST_F(Liste, FailedSaveLeavesThePreviousFileAndTheDirectory) {
    const std::string f = chemin("garde.mes");
    const std::string ancien = enregistrement(F_VDC, 0, 1.0f, 400);
    ecrire_octets(f, ancien);
    CopyString(calib_repertoire_etalon, "/avant");

    ouvrir_editeur();
    presser(P_INPUT_2_DEFAUT);
    rt_set_ecriture_defaillante(100);
    fichier(f);
    presser(P_INPUT_2_ENREGISTRER);

    EXPECT_TRUE(seule_erreur(5));
    EXPECT_EQ(messages()[0].text, "Unable to save measurement Point file.");
    EXPECT_EQ(lire_octets(f), ancien);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"garde.mes"});
    EXPECT_STREQ(calib_repertoire_etalon, "/avant");
    EXPECT_EQ(verif_liste_sauve(f.c_str()), -1);

    rt_set_ecriture_defaillante(-1);
    EXPECT_EQ(verif_liste_sauve(f.c_str()), 0);
    EXPECT_EQ(lire_octets(f), verif_liste_encoder(liste_courante));
}
