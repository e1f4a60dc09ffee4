// The tolerance a verification point is judged by: which row it is taken
// from, the frequency and temperature bands with their bounds, the
// connection and instruction that go with it, and the limits and threshold
// band computed from it. Expected figures are worked out by hand from the
// point table's tolerance columns.
#include "calib/calib.h"
#include "calib/calib_interne.h"
#include "calib/liste.h"
#include "calib/table.h"
#include "shell/messages.h"
#include "torv2/torv2.h"

#include <gtest/gtest.h>

#include <string>

namespace {

pt_mesure point(float valeur, int frequence) {
    pt_mesure p{};
    p.valeur = valeur;
    p.frequence = frequence;
    return p;
}

}  // namespace

TEST(ToleranceVerification, RowBandAndColumnChooseTheTolerance) {
    const struct {
        int ligne, j;
        float valeur;
        int frequence;
        float p, d;
    } cas[] = {
        // 500 VAC (row 39): percent by frequency band, upper bounds inclusive.
        {39, 1, 490.0f, 1000, 0.3f, 0.3f},
        {39, 1, 490.0f, 1001, 0.5f, 0.3f},
        {39, 1, 490.0f, 10000, 0.5f, 0.3f},
        {39, 1, 490.0f, 10001, 1.0f, 0.3f},
        {39, 1, 490.0f, 30000, 1.0f, 0.3f},
        {39, 1, 490.0f, 30001, 2.5f, 0.5f},  // D = 5 x 0.3 / 3
        {39, 4, 490.0f, 25000, 3.0f, 0.3f},
        {37, 0, 4.9f, 40000, 3.0f, 0.003f},  // the wide columns keep their own D
        {43, 5, 490.0f, 20000, 1.0f, 0.3f},  // AC+DC rows share the bands
        // 500 mV AC+DC (row 9): its own bands, zero point included.
        {9, 0, 490.0f, 4000, 4.0f, 0.3f},
        {9, 2, 490.0f, 4001, 5.0f, 0.3f},
        {9, 3, 490.0f, 1000, 0.3f, 0.3f},
        {9, 1, 0.0f, 2000, 1.0f, 0.3f},
        // Zero points judged by another row's tolerance, or by their own.
        {1, 2, 0.0f, 0, 0.025f, 0.02f},   // row 0
        {12, 0, 0.0f, 0, 0.1f, 0.05f},    // row 10
        {70, 1, 0.0f, 0, 1.0f, 0.02f},    // row 17
        {20, 1, 0.0f, 0, 1.0f, 0.02f},    // row 19
        {5, 1, 0.0f, 0, 0.05f, 0.002f},   // own, connection of row 3
        {40, 1, 0.0f, 0, 0.3f, 3.0f},     // own
        // With a value: the row's own column, e.g. the negative 500 mV point.
        {2, 1, -490.0f, 0, 0.05f, 0.02f},
        {12, 0, 4.9f, 0, 0.1f, 0.0003f},
        // Temperature: at zero, the column's absolute figure as percent.
        {129, 1, 0.0f, 0, 0.1f, 0.5f},
        {132, 1, 0.0f, 0, 0.1f, 0.9f},
        // Temperature bands by value, bounds inclusive.
        {129, 1, -125.0f, 0, 0.0f, 1.0f},
        {130, 1, -124.5f, 0, 0.0f, 0.5f},
        {129, 1, 75.0f, 0, 0.0f, 0.5f},
        {130, 1, 75.5f, 0, 0.0f, 1.0f},
        {131, 1, -193.0f, 0, 0.0f, 1.8f},
        {131, 1, 167.0f, 0, 0.0f, 0.9f},
        {132, 1, 167.5f, 0, 0.0f, 1.8f},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE("row " + std::to_string(c.ligne) + " column " + std::to_string(c.j) + " value " +
                     std::to_string(c.valeur) + " at " + std::to_string(c.frequence) + " Hz");
        calib_p = calib_D = -1.0f;
        verif_regler_point(c.ligne, point(c.valeur, c.frequence), c.j);
        EXPECT_FLOAT_EQ(calib_p, c.p);
        EXPECT_FLOAT_EQ(calib_D, c.d);
    }
}

TEST(ToleranceVerification, ZeroPointsTakeTheConnectionOfTheirGroup) {
    const struct {
        int ligne;
        float valeur;
        int connexion_de;  // row, or -1: inputs short-circuited on V/Ohm
    } cas[] = {
        {1, 0.0f, 0},    {9, 0.0f, 3},    {13, 0.0f, -1}, {37, 0.0f, -1}, {44, 0.0f, -1},
        {24, 0.0f, 21},  {58, 0.0f, 21},  {67, 0.0f, 17}, {20, 0.0f, 19},
        // With a value every row is connected as itself.
        {13, 4.9f, 13}, {58, 490.0f, 58}, {37, 4.9f, 37},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE("row " + std::to_string(c.ligne) + " value " + std::to_string(c.valeur));
        connexion = 99;
        input_msg = nullptr;
        verif_regler_point(c.ligne, point(c.valeur, 1000), 1);
        if (c.connexion_de < 0) {
            EXPECT_EQ(connexion, 0);
            EXPECT_EQ(input_msg, msg_calib_vi_court_circuit1);
        } else {
            EXPECT_EQ(connexion, calib_etalon[c.connexion_de].connexion);
            EXPECT_EQ(input_msg, calib_etalon[c.connexion_de].message);
        }
    }
}

TEST(ToleranceVerification, FunctionsTheModelLacks) {
    const struct {
        int ligne, j, benchtop;
        bool disponible;
    } cas[] = {
        {21, 0, 0, false}, {21, 1, 0, true},   {60, 0, 0, false},  {76, 3, 0, false},
        {76, 2, 0, true},  {81, 0, 0, false},  {72, 0, 0, true},   {91, 3, 0, false},
        {91, 0, 0, true},  {110, 0, 0, true},  {95, 0, 0, false},  {128, 3, 0, false},
        {129, 2, 0, false}, {129, 1, 0, true}, {132, 5, 0, true},  {133, 1, 0, true},
        {133, 1, 1, false}, {133, 3, 0, false}, {133, 0, 0, false}, {134, 0, 0, false},
        {134, 5, 0, true},  {39, 0, 1, true},
    };
    const int benchtop = torv2_benchtop;
    for (const auto& c : cas) {
        SCOPED_TRACE("row " + std::to_string(c.ligne) + " column " + std::to_string(c.j) + " bench-top " +
                     std::to_string(c.benchtop));
        torv2_benchtop = c.benchtop;
        EXPECT_EQ(verif_disponible(c.ligne, c.j), c.disponible);
    }
    torv2_benchtop = benchtop;
}

TEST(ToleranceVerification, LimitsAndThresholdBandAroundTheValue) {
    const struct {
        int ligne, j;
        float valeur;
        int frequence, seuil;
        double min, max, seuil_min, seuil_max;
    } cas[] = {
        // t = 490 x 0.3 / 100 + 0.3 = 1.77; the band is 70 % of it.
        {39, 1, 490.0f, 400, 70, 488.23, 491.77, 488.761, 491.239},
        // A negative value: t = |-490 x 0.05| / 100 + 0.02 = 0.265.
        {2, 1, -490.0f, 0, 50, -490.265, -489.735, -490.1325, -489.8675},
        // A zero point: the tolerance is the absolute part alone.
        {1, 2, 0.0f, 0, 100, -0.02, 0.02, -0.02, 0.02},
        // Duty cycle: the whole scale, whatever the threshold.
        {100, 1, 40.0f, 1000, 70, 0.0, 100.0, 0.0, 100.0},
    };
    const int indice = calib_indice, seuil = calib_seuil;
    for (const auto& c : cas) {
        SCOPED_TRACE("row " + std::to_string(c.ligne));
        pt_mesure p = point(c.valeur, c.frequence);
        calib_indice = c.ligne;
        calib_seuil = c.seuil;
        verif_regler_point(c.ligne, p, c.j);
        limites_point_liste(&p);
        EXPECT_NEAR(p.limite_min, c.min, 1e-4);
        EXPECT_NEAR(p.limite_max, c.max, 1e-4);
        EXPECT_NEAR(seuil_min_calib, c.seuil_min, 1e-4);
        EXPECT_NEAR(seuil_max_calib, c.seuil_max, 1e-4);
    }
    calib_indice = indice;
    calib_seuil = seuil;
}
