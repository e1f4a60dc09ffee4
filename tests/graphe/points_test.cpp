// What the statement plot shows of each measured point: its place in its
// tolerance with the measurement report's figure, its colour by the
// threshold band and the limits, the marks of the checks that have no
// tolerance, the worst points first, nothing not a number, and the
// uncertainty of each point.
#include "graphe/graphe_fixture.h"

#include "calib/calibrateur.h"
#include "calib/incertitude.h"
#include "reports/rapport_texte.h"
#include "torv2/torv2.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Cas {
    const char* quoi;
    int fonction;
    float valeur, mesure, limite_min, limite_max;
    int genre;
    double position;
    int etat;
    const char* texte;
};

}  // namespace

TEST_F(Graphe, EachPointIsPlacedInItsToleranceWithTheReportsFigureAndColouredByBandAndLimits) {
    const Cas cas[] = {
        {"on the value", F_VDC, 0, 0, -1, 1, RT_BANDE_POSITION, 0, RT_BANDE_VERT, "0.00"},
        {"inside the band", F_VDC, 0, 0.25f, -1, 1, RT_BANDE_POSITION, 25, RT_BANDE_VERT, "+25.00"},
        {"on the band's lower edge", F_VDC, 0, -0.5f, -1, 1, RT_BANDE_POSITION, -50, RT_BANDE_VERT, "-50.00"},
        {"past the band", F_VDC, 0, 0.75f, -1, 1, RT_BANDE_POSITION, 75, RT_BANDE_JAUNE, "+75.00"},
        {"on the lower limit", F_VDC, 0, -1, -1, 1, RT_BANDE_POSITION, -100, RT_BANDE_JAUNE, "-100.00"},
        {"past the upper limit", F_VDC, 0, 1.25f, -1, 1, RT_BANDE_POSITION, 125, RT_BANDE_ROUGE, "+125.00"},
        {"far below", F_VDC, 0, -40, -1, 1, RT_BANDE_POSITION, -4000, RT_BANDE_ROUGE, "-4000.00"},
        {"an overload's stand-in", F_VDC, 0, 100, -0.5f, 0.5f, RT_BANDE_POSITION, 20000, RT_BANDE_ROUGE, "+20000"},
        {"on the band's upper edge", F_OHM, 10, 10.5f, 9, 11, RT_BANDE_POSITION, 50, RT_BANDE_VERT, "+50.00"},
        {"zero tolerance, met", F_FREQ, 0, 0, 0, 0, RT_BANDE_POSITION, 0, RT_BANDE_VERT, "-----"},
        {"zero tolerance, above", F_FREQ, 0, 2, 0, 0, RT_BANDE_POSITION, kInf, RT_BANDE_ROUGE, "-----"},
        {"zero tolerance, below", F_FREQ, 0, -2, 0, 0, RT_BANDE_POSITION, -kInf, RT_BANDE_ROUGE, "-----"},
        {"line test passed", F_TEST_LIGNE, 0, 1, 0, 0, RT_BANDE_MARQUE, 0, RT_BANDE_VERT, "Successful"},
        {"line test failed", F_TEST_LIGNE, 0, 0, 0, 0, RT_BANDE_MARQUE, 0, RT_BANDE_ROUGE, "Failled"},
        {"line test, not exactly 1", F_TEST_LIGNE, 0, 0.999f, 0, 0, RT_BANDE_MARQUE, 0, RT_BANDE_ROUGE, "Failled"},
        {"duty cycle inside", F_CYCLE_P, 50, 49.8f, 0, 100, RT_BANDE_MARQUE, 0, RT_BANDE_VERT, "49.799"},
        {"duty cycle outside", F_CYCLE_M, 50, 100.5f, 0, 100, RT_BANDE_MARQUE, 0, RT_BANDE_ROUGE, "100.50"},
    };
    for (const Cas& c : cas) {
        vider();
        ajouter(c.fonction, 0, c.valeur, c.mesure, c.limite_min, c.limite_max);
        constat_graphe_remplir();
        const std::vector<RtBande> b = bandes();
        ASSERT_EQ(b.size(), 1u) << c.quoi;
        EXPECT_EQ(b[0].genre, c.genre) << c.quoi;
        EXPECT_EQ(b[0].etat, c.etat) << c.quoi;
        EXPECT_EQ(b[0].texte, c.texte) << c.quoi;
        if (c.genre == RT_BANDE_POSITION) {
            EXPECT_EQ(b[0].position, c.position) << c.quoi;
        }
        EXPECT_EQ(b[0].texte.find("inf"), std::string::npos) << c.quoi;
        EXPECT_EQ(b[0].texte.find("nan"), std::string::npos) << c.quoi;
    }
}

TEST_F(Graphe, TheFigureIsTheMeasurementReportsWithItsSign) {
    // A 5 V point as the verification leaves it: limits from the tolerance in
    // double, kept as singles.
    const float valeur = 4.9f;
    const float t = static_cast<float>(std::fabs(static_cast<double>(valeur) * 0.05f) / 100.0 + 0.0002f);
    const float min = static_cast<float>(valeur - static_cast<double>(t));
    const float max = static_cast<float>(valeur + static_cast<double>(t));
    const struct {
        float mesure;
        int etat;
    } cas[] = {{4.9013f, RT_BANDE_VERT}, {4.8987f, RT_BANDE_VERT}, {4.9021f, RT_BANDE_JAUNE}, {4.8970f, RT_BANDE_ROUGE}};
    for (const auto& [mesure, etat] : cas) {
        vider();
        ajouter(F_VDC, 1, valeur, mesure, min, max);
        constat_graphe_remplir();
        const std::vector<RtBande> b = bandes();
        ASSERT_EQ(b.size(), 1u);
        const std::string rapport = rapport_pourcentage(mesure - valeur, min, max);
        EXPECT_EQ(b[0].texte, (mesure > valeur ? "+" : "-") + rapport) << mesure;
        EXPECT_EQ(b[0].position > 0, mesure > valeur) << mesure;
        EXPECT_NEAR(std::fabs(b[0].position), std::stod(rapport), 0.01) << mesure;
        EXPECT_EQ(b[0].etat, etat) << mesure;
    }
}

TEST_F(Graphe, WorstPointsComeFirstAndUnmeasuredOnesAreLeftOut) {
    ajouter(F_VDC, 0, 0, 0.125f, -1, 1);         // green 12.5
    ajouter(F_VDC, 0, 1, 2.5f, 0, 2);            // red 150
    ajouter(F_VDC, 0, 2, 2.75f, 1, 3);           // yellow 75
    ajouter(F_TEST_LIGNE, 0, 0, 1, 0, 0);        // passed mark
    ajouter(F_VDC, 0, 3, 6, 2, 4);               // red 300
    ajouter(F_VDC, 0, 4, 1, -10, 10, 400, 0);    // not measured in this run
    ajouter(F_VDC, 0, 5, 4.4f, 4, 6);            // yellow -60
    ajouter(F_VDC, 0, 6, 5.875f, 5, 7);          // green -12.5, as far out as the first
    ajouter(F_TEST_LIGNE, 0, 0, 0, 0, 0);        // failed mark
    ajouter(F_FREQ, 0, 7, 8, 7, 7);              // red, zero tolerance
    constat_graphe_remplir();
    const std::vector<RtBande> b = bandes();
    std::vector<std::string> attendus, vus;
    for (const char* v : {"Line Test ", "Freq. 5VAC 7.0000", "500 mVDC(+) 3.0000", "500 mVDC(+) 1.0000",
                          "500 mVDC(+) 2.0000", "500 mVDC(+) 5.0000", "500 mVDC(+) 0.0000",
                          "500 mVDC(+) 6.0000", "Line Test "})
        attendus.push_back(v);
    for (const RtBande& x : b) vus.push_back(x.libelle + " " + x.complement);
    EXPECT_EQ(vus, attendus);
    ASSERT_EQ(b.size(), 9u);
    EXPECT_EQ(b.front().etat, RT_BANDE_ROUGE);
    EXPECT_EQ(b.front().genre, RT_BANDE_MARQUE) << "a failed check before any figure";
    EXPECT_EQ(b.back().genre, RT_BANDE_MARQUE) << "a passed check after every figure";
    EXPECT_EQ(b.back().etat, RT_BANDE_VERT);
    for (const RtBande& x : b) EXPECT_NE(x.complement, "4.0000");

    // Nothing measured: an empty plot.
    for (pt_mesure* p = liste_courante; p; p = p->suivant) p->mesuree = 0;
    constat_graphe_remplir();
    EXPECT_TRUE(bandes().empty());
    // The run's current point is not moved by the plot.
    pt_mesure_courante = nullptr;
    constat_graphe_remplir();
    EXPECT_EQ(pt_mesure_courante, nullptr);
}

// The label names the row; its complement, never cut, tells apart the
// points of one row: the value and the frequency the operator chose.
TEST_F(Graphe, LabelsNameTheRowTheValueAndTheChosenFrequency) {
    struct {
        int fonction, gamme;
        float valeur;
        int frequence;
        const char* libelle;
        const char* complement;
    } cas[] = {
        {F_VDC, 0, 490, 400, "500 mVDC(+)", "490.00"},
        {F_VDC, 0, -490, 400, "500 mVDC(+)", "-490.00"},
        {F_VAC, 2, 490, 30000, "500 VAC", "490.00 30 kHz"},
        {F_VACDC, 1, 4.9f, 400, "5 VAC+DC", "4.9000 400 Hz"},
        {F_VACDC, 1, 4.9f, 1500, "5 VAC+DC", "4.9000 1.5 kHz"},
        {F_IDC, 0, 490, 400, "500 \xB5" "ADC", "490.00"},
        {F_CYCLE_P, 0, 50, 1000, "DutyC+ VAC", "50.000 1 kHz"},
        {F_FREQ, 0, 100, 400, "Freq. 5VAC", "100.00"},
        {F_TEST_LIGNE, 0, 0, 5000, "Line Test", ""},
    };
    for (const auto& c : cas) {
        vider();
        ajouter(c.fonction, c.gamme, c.valeur, c.valeur, c.valeur - 1, c.valeur + 1, c.frequence);
        constat_graphe_remplir();
        const std::vector<RtBande> b = bandes();
        ASSERT_EQ(b.size(), 1u) << c.libelle;
        EXPECT_EQ(b[0].libelle, c.libelle);
        EXPECT_EQ(b[0].complement, c.complement);
    }
}

TEST_F(Graphe, TheBandFollowsTheThresholdOfTheRun) {
    struct {
        int seuil;
        float mesure;
        int etat;
    } cas[] = {
        {70, 0.70f, RT_BANDE_VERT}, {70, -0.71f, RT_BANDE_JAUNE},
        // A band as wide as the tolerance leaves nothing yellow, even at the limit.
        {100, 0.9f, RT_BANDE_VERT}, {100, -1, RT_BANDE_VERT}, {100, 1.01f, RT_BANDE_ROUGE},
        // No band: only the value itself is green.
        {0, 0, RT_BANDE_VERT}, {0, 0.01f, RT_BANDE_JAUNE},
    };
    for (const auto& c : cas) {
        calib_seuil = c.seuil;
        vider();
        ajouter(F_VDC, 0, 0, c.mesure, -1, 1);
        constat_graphe_remplir();
        double seuil = -1;
        const std::vector<RtBande> b = bandes(&seuil);
        EXPECT_EQ(seuil, c.seuil);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].etat, c.etat) << c.seuil << " " << c.mesure;
    }
}

TEST_F(Graphe, AReadingOnALimitAsSavedIsInsideTheToleranceWhateverTheSingleFigureSays) {
    // A 50 V point whose limits, kept as singles, put a reading on either
    // limit a hair past 100 % in single precision.
    const float valeur = 49.0f;
    const float t = static_cast<float>(std::fabs(static_cast<double>(valeur) * 0.3f) / 100.0 + 3.0f);
    const float min = static_cast<float>(valeur - static_cast<double>(t));
    const float max = static_cast<float>(valeur + static_cast<double>(t));
    const struct {
        int seuil;
        float mesure;
        int etat;
    } cas[] = {{100, max, RT_BANDE_VERT}, {100, min, RT_BANDE_VERT}, {70, max, RT_BANDE_JAUNE},
               {70, min, RT_BANDE_JAUNE}, {100, std::nextafter(max, 100.0f), RT_BANDE_ROUGE}};
    for (const auto& c : cas) {
        calib_seuil = c.seuil;
        vider();
        ajouter(F_VDC, 2, valeur, c.mesure, min, max);
        constat_graphe_remplir();
        const std::vector<RtBande> b = bandes();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].etat, c.etat) << c.seuil << " " << c.mesure;
        EXPECT_GE(std::fabs(b[0].position), 100.0);
    }
}

TEST_F(Graphe, CheckTextsFollowTheLanguage) {
    ajouter(F_TEST_LIGNE, 0, 0, 1, 0, 0);
    ajouter(F_TEST_LIGNE, 0, 0, 0, 0, 0);
    calib_langue = 0;
    constat_graphe_remplir();
    const std::vector<RtBande> b = bandes();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].texte, "Echou\xE9");
    EXPECT_EQ(b[1].texte, "R\xE9ussi");
}

// With the run's accuracy table (by the first reference instrument here),
// every point saved gets its U as a bar in percent of its tolerance, a mark
// when its TUR is below the minimum, and a tooltip line; the legend says what
// they are and names the rule.
TEST_F(Graphe, EachPointCarriesItsUncertaintyBarAndTheLowTurMark) {
    const QString accuracy = QString::fromStdString(GetProjectDir()) + "/accuracy";
    QDir().mkpath(accuracy);
    ASSERT_TRUE(QFile::copy(QStringLiteral(QX_BIN_DIR "/accuracy/qx-torv2-sim.acc"), accuracy + "/qx-torv2-sim.acc"));
    const calibrateur* avant = calib_calibrateur_courant();
    calib_calibrateur_installer(nullptr);
    char instrument[sizeof calib_calibrateur1];
    CopyString(instrument, calib_calibrateur1);
    CopyString(calib_calibrateur1, "QX-TORV2 SIM");
    incertitude_debut();
    ASSERT_TRUE(incertitude_procedure_courante().table);

    // VDC 500 mV, T = 0.265 mV at 490 mV (U = 0.0084 mV) and 0.02 mV at 0 (U = 0.0058 mV, TUR 3.4).
    const struct {
        float valeur, mesure, demi;
        const char* texte;
    } sauves[] = {{490, 490.02f, 0.265f, "490.02"}, {0, 0.0f, 0.02f, "000.00"}};
    for (const auto& s : sauves) {
        pt_mesure* p = ajouter(F_VDC, 0, s.valeur, s.mesure, s.valeur - s.demi, s.valeur + s.demi);
        CopyString(torv2_smeasure, s.texte);
        incertitude_nouveau_point();
        incertitude_lecture(true, s.mesure, VAL_GREEN);
        incertitude_point_enregistre(p);
    }
    ajouter(F_TEST_LIGNE, 0, 0, 1, 0, 0);
    constat_graphe_remplir();
    const std::vector<RtBande> b = bandes();
    ASSERT_EQ(b.size(), 3u);
    auto rang = [&](const char* complement) {
        for (const RtBande& x : b)
            if (x.complement == complement) return &x;
        return static_cast<const RtBande*>(nullptr);
    };
    const RtBande* haut = rang("490.00");
    const RtBande* zero = rang("0.0000");
    ASSERT_TRUE(haut && zero);
    EXPECT_NEAR(haut->incertitude, 100 * 0.0084 / 0.265, 0.01);
    EXPECT_FALSE(haut->marque_alerte);
    EXPECT_EQ(haut->detail, "U = 0.0084 mV (k = 2)   TUR 31.5   Pass");
    EXPECT_NEAR(zero->incertitude, 100 * 0.0058 / 0.02, 0.01);
    EXPECT_TRUE(zero->marque_alerte);
    EXPECT_EQ(zero->detail, "U = 0.0058 mV (k = 2)   TUR 3.4 below 4:1   Pass");
    const RtBande& ligne = b.back();
    EXPECT_TRUE(std::isnan(ligne.incertitude)) << "the line test has no U";
    EXPECT_FALSE(ligne.marque_alerte);

    auto* plot = qobject_cast<QxBandes*>(static_cast<QWidget*>(rt_control_widget(panneau(), P_CONSTAT_GRAPHE)));
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->legende().barre, "U (k = 2)");
    EXPECT_EQ(plot->legende().alerte, "TUR < 4:1");
    EXPECT_EQ(plot->legende().fin, "Rule: simple acceptance");

    CopyString(calib_calibrateur1, instrument);
    calib_calibrateur_installer(avant);
    MODE = 0;
    incertitude_debut();  // nothing of this run left for the next
    MODE = 1;
}
