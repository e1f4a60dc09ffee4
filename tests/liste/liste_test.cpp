// The display line of a point, the built-in list and the start-up point.
#include "liste_fixture.h"

namespace {

// 99 blanks with the given texts at their columns.
std::string ligne_attendue(std::initializer_list<std::pair<int, std::string>> textes) {
    std::string s(99, ' ');
    for (const auto& [col, t] : textes) s.replace(static_cast<size_t>(col), t.size(), t);
    return s;
}

}  // namespace

TEST(ListeChaine, EachPointShowsFunctionRangeValueAndFrequencyInFixedColumns) {
    struct Cas {
        Pt point;
        std::string attendu;
    };
    const Cas cas[] = {
        {{F_VDC, 0, 490.0f, 400}, ligne_attendue({{0, "VDC"}, {20, "500 mV"}, {35, "490.00"}})},
        {{F_VDC_PKM, 1, -4.9f, 400}, ligne_attendue({{0, "VDC pk-"}, {20, "5 V"}, {35, "-4.9000"}})},
        {{F_VACDC, 1, 4.9f, 30000},
         ligne_attendue({{0, "VAC+DC"}, {20, "5 V"}, {35, "4.9000"}, {47, "30000"}})},
        {{F_IAC, 0, 490.0f, 400},
         ligne_attendue({{0, "IAC"}, {20, "500 \xB5" "A"}, {35, "490.00"}, {47, "400"}})},
        {{F_CAPA, 5, 4999.0f, 400}, ligne_attendue({{0, "Capacity"}, {20, "5000 \xB5" "F"}, {35, "4999.0"}})},
        {{F_OHM, 5, 12345.678f, 400}, ligne_attendue({{0, "Ohm"}, {20, "50 MOhm"}, {35, "12345"}})},
        {{F_DIODE, 0, 1.6f, 400}, ligne_attendue({{0, "Diode"}, {20, "  "}, {35, "1.6000"}})},
        {{F_FREQ, 0, 100.0f, 400}, ligne_attendue({{0, "Frequency (VAC)"}, {20, "5 V"}, {35, "100.00"}})},
        {{F_CYCLE_M, 0, 50.0f, 1000},
         ligne_attendue({{0, "Duty cycle-"}, {20, "Vac AutoRange"}, {35, "50.000"}, {47, "1000"}})},
        {{F_TEMP, 2, -328.0f, 400}, ligne_attendue({{0, "Temperature"}, {20, "\xB0" "F pt1000"}, {35, "-328.00"}})},
        {{F_TEST_LIGNE, 0, 3.0f, 5000},
         ligne_attendue({{0, "Test Line"}, {20, "Vac AutoRange"}, {47, "5000"}})},
    };
    for (short langue : {1, 0}) {
        calib_langue = langue;  // the labels are the same in every language
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.attendu);
            pt_mesure p{};
            std::memset(p.chaine, 'x', sizeof p.chaine);
            p.fonction = c.point.fonction;
            p.gamme = c.point.gamme;
            p.valeur = c.point.valeur;
            p.frequence = c.point.frequence;
            creer_chaine(&p);
            EXPECT_EQ(p.chaine[99], '\0');
            EXPECT_EQ(std::string(p.chaine), c.attendu);
        }
    }
    calib_langue = 1;
}

TEST(ListeDemarrage, StartUpPointAndEmptyList) {
    liste_init_demarrage();
    EXPECT_EQ(liste_courante, nullptr);
    EXPECT_EQ(pt_mesure_init.fonction, F_VDC);
    EXPECT_EQ(pt_mesure_init.gamme, 0);
    EXPECT_EQ(pt_mesure_init.valeur, 0.0f);
    EXPECT_EQ(pt_mesure_init.frequence, 400);
    EXPECT_EQ(pt_mesure_init.mesuree, 0);
    EXPECT_EQ(pt_mesure_init.mesure, 0.0f);
    std::string attendu(51, ' ');
    attendu.replace(0, 3, "VDC");
    attendu.replace(25, 5, "500mV");
    attendu.replace(50, 1, "0");
    EXPECT_EQ(std::string(pt_mesure_init.chaine), attendu);
}

// ---------------------------------------------------------------- Default values

TEST_F(Liste, DefaultValuesPasteTheFiftyFivePointsAndKeepTheListBefore) {
    ouvrir_editeur();
    coller(F_OHM, 2, 20.0);
    coller(F_IDC, 4, -5.0);
    const std::vector<Pt> avant = points(liste_courante);
    ASSERT_EQ(avant.size(), 2u);
    CopyString(verif_fichier_liste, "/vieux/fichier.mes");

    presser(P_INPUT_2_DEFAUT);

    const std::vector<Pt> liste = points(liste_courante);
    ASSERT_EQ(liste.size(), 55u);
    // Every entry as the built-in table gives it, each on its own range; the
    // frequency rule only changes entry 54.
    for (int i = 0; i < 55; ++i) {
        const enregistrement_mes& d = valeur_defaut[i];
        const Pt attendu{d.fonction, d.gamme, d.valeur, i == 53 ? 400 : d.frequence};
        EXPECT_EQ(liste[i], attendu) << "entry " << i + 1;
    }
    // A few entries against the values they must hold.
    EXPECT_EQ(liste[0], (Pt{F_VDC, 0, 490.0f, 400}));
    EXPECT_EQ(liste[6], (Pt{F_VDC, 0, -490.0f, 400}));
    EXPECT_EQ(liste[10], (Pt{F_VDC, 4, 990.0f, 400}));
    EXPECT_EQ(liste[16], (Pt{F_VACDC, 1, 4.9f, 30000}));
    EXPECT_EQ(liste[21], (Pt{F_VAC, 3, 740.0f, 400}));
    EXPECT_EQ(liste[23], (Pt{F_VDC_PKM, 1, -4.9f, 400}));
    EXPECT_EQ(liste[47], (Pt{F_OHM, 5, 49.0f, 400}));
    EXPECT_EQ(liste[51], (Pt{F_TEMP, 0, 800.0f, 400}));
    EXPECT_EQ(liste[53], (Pt{F_FREQ, 0, 100.0f, 400}));
    EXPECT_EQ(liste[54], (Pt{F_TEST_LIGNE, 0, 0.0f, 5000}));
    EXPECT_EQ(valeur_defaut[53].frequence, 100000);

    EXPECT_EQ(lignes(), chaines());
    EXPECT_EQ(selection(), 0);
    EXPECT_EQ(index_pt_mesure_liste, 0);
    EXPECT_EQ(edition(), liste[0]);
    EXPECT_NE(pt_mesure_courante, liste_courante);  // a copy, not the point
    EXPECT_EQ(entier(P_INPUT_2_GAMME), 0);
    EXPECT_DOUBLE_EQ(reel(P_INPUT_2_VALEUR), 490.0);
    EXPECT_STREQ(verif_fichier_liste, "");
    EXPECT_EQ(points(liste_ancienne), avant);
    for (int b : {P_INPUT_2_COLLER, P_INPUT_2_COPIER, P_INPUT_2_COUPER, P_INPUT_2_OK,
                  P_INPUT_2_ABANDON, P_INPUT_2_CHARGER, P_INPUT_2_ENREGISTRER, P_INPUT_2_DEFAUT})
        EXPECT_EQ(grise(b), 0) << "button " << b;
    EXPECT_EQ(val_def, 0);
    EXPECT_EQ(activation_liste_defaut, 0);
    EXPECT_EQ(touche, 0);
    EXPECT_TRUE(messages().empty());

    // Cancel goes back to the list of just before Default values.
    presser(P_INPUT_2_ABANDON);
    EXPECT_EQ(points(liste_courante), avant);
    EXPECT_EQ(pt_mesure_courante, liste_courante);
}

TEST_F(Liste, DefaultValuesStopAtTheFirstPointThatFindsNoMemory) {
    ouvrir_editeur();
    verif_liste_set_allocation_defaillante(10);
    presser(P_INPUT_2_DEFAUT);
    EXPECT_EQ(points(liste_courante).size(), 10u);
    EXPECT_EQ(lignes().size(), 10u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, "Warning!");
    EXPECT_EQ(messages()[0].text,
              "Full memory.\nThe list of measurement points can't contain anymore elements.");
    EXPECT_EQ(pb_mem, 1);
    EXPECT_EQ(edition(), points(liste_courante)[0]);
}
