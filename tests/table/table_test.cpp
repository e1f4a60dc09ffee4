// Point table: values a technician relies on, the tolerance rules, the
// model names and the binding of the function fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calib/table.h"

namespace {

// Tests that write into the table put it back afterwards.
class TableModifiee : public ::testing::Test {
protected:
    void SetUp() override { std::copy(std::begin(calib_etalon), std::end(calib_etalon), copie_); }
    // TearDown runs even when an ASSERT has ended the test body early, so a failing test cannot
    // leave a changed row behind for the plain TEST cases, which read the same global table.
    void TearDown() override { std::copy(std::begin(copie_), std::end(copie_), calib_etalon); }

private:
    point_etalon copie_[NB_POINTS_ETALON];
};

// Turns the flags of one row into the set of marked adjustment rows, so a failure prints row
// numbers. Row 1 gives {0, 1, 2} and row 65 gives the empty set. ligne indexes the table
// unchecked, so callers must pass 0 to NB_POINTS_ETALON - 1.
std::set<int> dependances_de(int ligne) {
    std::set<int> d;
    for (int k = 0; k < NB_POINTS_AJUSTAGE; ++k)
        if (calib_etalon[ligne].dependances[k]) d.insert(k);
    return d;
}

// Length of a text field, never reading past the field.
size_t longueur(const char* champ, size_t taille) {
    // memchr stops after taille bytes, where strlen would run into the next field if the
    // terminator were missing.
    const void* fin = std::memchr(champ, '\0', taille);
    // With no terminator the result is taille itself, a length that a terminated field cannot
    // reach. The label test relies on this to detect an unterminated label.
    return fin ? static_cast<size_t>(static_cast<const char*>(fin) - champ) : taille;
}

// True when both parts of the tolerance are exactly zero, so the accepted band shrinks to the
// value itself. One part left is enough to fail it: row 72 column 3 has 0.03 % and no absolute
// part, row 130 column 2 has 0 % and 0.1 absolute.
bool tolerances_nulles(int ligne, int j) {
    return calib_etalon[ligne].tol_pourcent[j] == 0.0f && calib_etalon[ligne].tol_absolue[j] == 0.0f;
}

// ---------------------------------------------------------------- rows

struct LigneAttendue {
    int ligne;
    const char* libelle;  // bytes and blanks as printed
    float etalon, etalon_min, etalon_max;
    unsigned char avec_valeur, connexion;
    // Two switch positions for the same row: image_a and code_a serve model codes 0 and 8, image
    // and code the other models. Row 24 has 7, 8 against 8, 11. A pair of zeros, as in row 22,
    // means there is no position on those two models.
    unsigned char image, code, image_a, code_a;
    message_groupe message, message2;
    ajustage_id ajustage;
    mesure_id mesure;
};

// Entries are initialised by position, so their order must follow the fields of LigneAttendue.
// Non-ASCII characters are written as one-byte octal escapes. An octal escape ends after three
// digits, so \265ADC is one byte followed by ADC, whereas a hexadecimal escape would swallow A, D
// and C as further digits.
const LigneAttendue lignes_attendues[] = {
    {0, " 500 mVDC(0) ", 0.0f, 0.0f, 0.0f, 0, 0, 2, 5, 2, 5, msg_calib_vi_court_circuit1, msg_calib_vi_court_circuit, AJ_MVDC_OFFSET, ME_VOLTAGE},
    {2, " 500 mVDC(-) ", -490.0f, -499.0f, 0.0f, 1, 0, 2, 5, 2, 5, msg_calib_vi_mv, nullptr, AJ_MVDC_PENTE2, ME_VOLTAGE},
    {4, " 5 VDC  ", 4.9f, 0.0f, 4.99f, 1, 0, 3, 6, 3, 6, msg_calib_vi_v, nullptr, AJ_5VDC_PENTE, ME_VOLTAGE},
    {8, " Z\351ro RMS ", 0.0f, 0.0f, 0.499f, 0, 0, 1, 4, 1, 4, msg_calib_vi_court_circuit_rms, nullptr, AJ_RMS, ME_AUCUNE},
    {9, " 500 mVAC+DC", 490.0f, 0.0f, 499.0f, 1, 0, 2, 5, 2, 5, msg_calib_vi_mvacdc, nullptr, AJ_MVAC_PENTE, ME_VOLTAGE},
    {10, " ohm (0) ", 0.0f, 0.0f, 0.0f, 0, 0, 4, 0, 4, 0, msg_calib_vi_court_circuit1, msg_calib_vi_court_circuit, AJ_500OHM_OFFSET, ME_RESISTANCE},
    {12, " 5 kohm ", 4.9f, 0.0f, 49.9f, 1, 0, 4, 0, 4, 0, msg_calib_vi_kohm, nullptr, AJ_5KOHM_PENTE, ME_RESISTANCE},
    {17, " nF (0) ", 0.0f, 0.0f, 0.0f, 0, 3, 5, 1, 5, 1, msg_calib_vi_en_l_air_bis, msg_calib_vi_en_l_air, AJ_50NF_OFFSET, ME_CAPACITANCE},
    {20, " Diode ", 1.9f, 0.0f, 3.0f, 1, 0, 5, 1, 5, 1, msg_calib_vi_v, nullptr, AJ_DIODE_PENTE, ME_DIODE},
    {21, " ADC(0) ", 0.0f, 0.0f, 0.0f, 0, 3, 7, 8, 7, 10, msg_calib_vi_circuit_ouvert, msg_calib_vi_court_circuit, AJ_500UA_OFFSET, ME_CURRENT},
    {22, " 500 \265ADC  ", 490.0f, 0.0f, 499.0f, 1, 1, 7, 8, 0, 0, msg_calib_vi_uadc, nullptr, AJ_500UA_PENTE, ME_CURRENT},
    {24, " 50 mADC    ", 49.0f, 0.0f, 49.9f, 1, 1, 7, 8, 8, 11, msg_calib_vi_madc, nullptr, AJ_50MA_PENTE, ME_CURRENT},
    {26, " 10 ADC  ", 9.9f, 0.0f, 9.99f, 1, 2, 8, 9, 10, 9, msg_calib_vi_adc, nullptr, AJ_10A_PENTE, ME_CURRENT},
    {27, " 500 mVDC pk+", 0.0f, 0.0f, 0.0f, 1, 0, 2, 5, 2, 5, msg_calib_vi_mv, nullptr, AJ_AUCUNE, ME_VOLTAGE},
    {41, " 5 VAC+DC", 0.0f, 0.0f, 0.0f, 1, 0, 3, 6, 3, 6, msg_calib_vi_vacdc, nullptr, AJ_AUCUNE, ME_VOLTAGE},
    {50, " 500 \265ADC pk- ", 0.0f, 0.0f, 0.0f, 1, 1, 7, 8, 0, 0, msg_calib_vi_uadc, nullptr, AJ_AUCUNE, ME_CURRENT},
    {58, " 500 mA AC    ", 0.0f, 0.0f, 0.0f, 1, 1, 7, 8, 9, 12, msg_calib_vi_maac, nullptr, AJ_AUCUNE, ME_CURRENT},
    {64, " 10 A AC+DC  ", 0.0f, 0.0f, 0.0f, 1, 2, 8, 9, 10, 9, msg_calib_vi_aacdc, nullptr, AJ_AUCUNE, ME_CURRENT},
    {65, "Continuity test", 0.0f, 0.0f, 0.0f, 1, 0, 4, 0, 4, 0, msg_calib_vi_court_circuit1, nullptr, AJ_AUCUNE, ME_CONTINUITY},
    {70, " 5000 \265F ", 0.0f, 0.0f, 0.0f, 1, 0, 5, 1, 5, 1, msg_calib_vi_uf, nullptr, AJ_AUCUNE, ME_CAPACITANCE},
    {76, "Freq.500mVAC+DC", 0.0f, 0.0f, 0.0f, 1, 0, 1, 4, 1, 4, msg_calib_vi_500mvacdc, nullptr, AJ_AUCUNE, ME_FREQUENCY},
    {85, " Freq.10AAC", 0.0f, 0.0f, 0.0f, 1, 2, 1, 4, 1, 4, msg_calib_vi_10aac, nullptr, AJ_AUCUNE, ME_FREQUENCY},
    {86, "Freq.500\265AAC+DC", 0.0f, 0.0f, 0.0f, 1, 1, 1, 4, 1, 4, msg_calib_vi_500uaacdc, nullptr, AJ_AUCUNE, ME_FREQUENCY},
    {91, " DutyC+ VAC", 0.0f, 0.0f, 0.0f, 1, 0, 1, 4, 1, 4, msg_calib_vi_pourc, nullptr, AJ_AUCUNE, ME_CYCLE},
    {104, " DC+ 10AAC", 0.0f, 0.0f, 0.0f, 1, 2, 1, 4, 1, 4, msg_calib_vi_pourc, nullptr, AJ_AUCUNE, ME_CYCLE},
    {119, "DC- 500\265AAC", 0.0f, 0.0f, 0.0f, 1, 1, 1, 4, 1, 4, msg_calib_vi_pourc, nullptr, AJ_AUCUNE, ME_CYCLE},
    {128, "DC- 10AAC+DC", 0.0f, 0.0f, 0.0f, 1, 2, 1, 4, 1, 4, msg_calib_vi_pourc, nullptr, AJ_AUCUNE, ME_CYCLE},
    {129, " Temp \260C pt1000", 0.0f, 0.0f, 0.0f, 1, 0, 9, 3, 0, 0, msg_calib_vi_deg_C, nullptr, AJ_AUCUNE, ME_TEMPERATURE},
    {132, " Temp \260F pt100", 0.0f, 0.0f, 0.0f, 1, 0, 9, 3, 0, 0, msg_calib_vi_deg_F, nullptr, AJ_AUCUNE, ME_TEMPERATURE},
    {133, " Line Test ", 0.0f, 0.0f, 0.0f, 1, 0, 1, 4, 0, 0, msg_calib_vi_test_line, nullptr, AJ_AUCUNE, ME_TESTLIGNE},
    {134, " dB ", 0.0f, 0.0f, 0.0f, 1, 0, 1, 4, 0, 0, msg_calib_vi_db, nullptr, AJ_AUCUNE, ME_DB},
};

TEST(TableEtalon, RowsCarryTheirLabelValuesSwitchAndMessages) {
    for (const LigneAttendue& a : lignes_attendues) {
        SCOPED_TRACE("row " + std::to_string(a.ligne));
        const point_etalon& p = calib_etalon[a.ligne];
        // Whole field compared, so a blank too many or too few shows.
        EXPECT_EQ(std::string(p.libelle, longueur(p.libelle, TAILLE_LIBELLE)), std::string(a.libelle));
        EXPECT_FLOAT_EQ(p.etalon, a.etalon);
        EXPECT_FLOAT_EQ(p.etalon_min, a.etalon_min);
        EXPECT_FLOAT_EQ(p.etalon_max, a.etalon_max);
        EXPECT_EQ(p.avec_valeur, a.avec_valeur);
        EXPECT_EQ(p.connexion, a.connexion);
        EXPECT_EQ(p.commut_image, a.image);
        EXPECT_EQ(p.commut_code, a.code);
        EXPECT_EQ(p.commut_image_a, a.image_a);
        EXPECT_EQ(p.commut_code_a, a.code_a);
        // Messages are compared by address: the row must point to that very message group, and an
        // equal text stored elsewhere would fail.
        EXPECT_EQ(p.message, a.message);
        EXPECT_EQ(p.message2, a.message2);
        EXPECT_EQ(p.id_ajustage, a.ajustage);
        EXPECT_EQ(p.id_mesure, a.mesure);
    }
}

TEST(TableEtalon, LabelsFitTheirFieldAndAreDistinct) {
    std::set<std::string> vus;
    for (int i = 0; i < NB_POINTS_ETALON; ++i) {
        const char* l = calib_etalon[i].libelle;
        const size_t n = longueur(l, TAILLE_LIBELLE);
        EXPECT_LT(n, static_cast<size_t>(TAILLE_LIBELLE)) << "row " << i << " not terminated";
        EXPECT_GT(n, 0u) << "row " << i;
        EXPECT_TRUE(vus.insert(std::string(l, n)).second) << "row " << i << " repeats \"" << l << "\"";
    }
}

TEST(TableEtalon, AdjustmentRowsAreConsistent) {
    std::set<int> fonctions;
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const point_etalon& p = calib_etalon[i];
        EXPECT_EQ(p.actif, 1);
        // Both bounds are inclusive. Row 0 has standard, minimum and maximum all 0, and row 2 has
        // -490 between -499 and 0, so the minimum is the lower number and not the smaller
        // magnitude.
        EXPECT_GE(p.etalon, p.etalon_min);
        EXPECT_LE(p.etalon, p.etalon_max);
        // A zero point applies nothing; only zero points give a second instruction (row 8 excepted).
        EXPECT_EQ(p.avec_valeur == 0, p.etalon == 0.0f);
        // A point with a value has a single instruction. Row 8 is a zero point whose message2 is
        // null, as the expected rows show, so it is left out of the second branch.
        if (p.avec_valeur) {
            EXPECT_EQ(p.message2, nullptr);
        } else if (i != 8) {
            EXPECT_NE(p.message2, nullptr);
        }
        EXPECT_NE(p.message, nullptr);
        // Each adjustment function writes its own coefficients: one row each.
        EXPECT_NE(p.id_ajustage, AJ_AUCUNE);
        EXPECT_TRUE(fonctions.insert(p.id_ajustage).second);
        // The accuracy at an adjustment point depends on that point.
        EXPECT_EQ(p.dependances[i], 1);
    }
}

// These rows run from NB_POINTS_AJUSTAGE to the end of the table. They carry no standard and no
// adjustment id, but each must name a set-up function, which adjustment row 8 does not.
TEST(TableEtalon, VerificationRowsAreConsistent) {
    for (int i = NB_POINTS_AJUSTAGE; i < NB_POINTS_ETALON; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const point_etalon& p = calib_etalon[i];
        EXPECT_EQ(p.etalon, 0.0f);
        EXPECT_EQ(p.id_ajustage, AJ_AUCUNE);
        EXPECT_NE(p.id_mesure, ME_AUCUNE);
        EXPECT_NE(p.message, nullptr);
        EXPECT_EQ(p.message2, nullptr);
        EXPECT_LE(p.connexion, 2);
    }
}

// Reads the table as it stands when this test runs, so it also depends on TableModifiee having put
// back what other tests wrote. A limit left behind in row 4, for example, would fail here.
TEST(TableEtalon, StartsWithRunTimeFieldsClearAndSavedCopiesEqual) {
    for (int i = 0; i < NB_POINTS_ETALON; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const point_etalon& p = calib_etalon[i];
        EXPECT_EQ(p.actif_sauve, p.actif);
        EXPECT_EQ(p.etalon_sauve, p.etalon);
        EXPECT_EQ(p.mesure_avant, 0.0f);
        EXPECT_EQ(p.mesure_apres, 0.0f);
        EXPECT_EQ(p.texte_apres[0], '\0');
        EXPECT_EQ(p.fenetre_min, 0.0f);
        EXPECT_EQ(p.fenetre_max, 0.0f);
        EXPECT_EQ(p.limite_min, 0.0f);
        EXPECT_EQ(p.limite_max, 0.0f);
        EXPECT_EQ(p.texte_coefficient[0], '\0');
        EXPECT_EQ(p.pente, 0.0f);
        EXPECT_EQ(p.ajuste, 0);
    }
}

// ---------------------------------------------------------------- tolerances

struct ToleranceAttendue {
    int ligne;
    // Tolerance column as calib_colonne_tolerance returns it, not the model code: codes 0 and 8
    // both read column 0, codes 5 and 13 both read column 5.
    int colonne;
    float pourcent;
    float absolue;
};

const ToleranceAttendue tolerances_attendues[] = {
    {0, 0, 0.1f, 0.02f},    {0, 2, 0.025f, 0.02f},   {3, 5, 0.025f, 0.0002f}, {6, 0, 0.2f, 0.02f},
    {7, 0, 0.3f, 0.2f},     {7, 4, 0.025f, 0.2f},    {8, 0, 1.0f, 0.003f},    {9, 1, 0.3f, 0.3f},
    {12, 0, 0.1f, 0.0003f}, {12, 1, 0.07f, 0.0002f}, {15, 0, 0.3f, 0.0003f},  {16, 3, 1.0f, 0.002f},
    {21, 0, 0.0f, 0.0f},    {21, 3, 0.2f, 0.05f},    {22, 0, 0.0f, 0.0f},     {22, 5, 0.2f, 0.05f},
    {24, 0, 0.2f, 0.002f},  {24, 1, 0.05f, 0.002f},  {26, 0, 0.2f, 0.005f},   {26, 2, 0.5f, 0.005f},
    {28, 0, 1.1f, 0.0052f}, {28, 1, 1.05f, 0.0052f}, {28, 2, 1.025f, 0.0052f}, {31, 0, 1.3f, 5.2f},
    {40, 0, 1.0f, 3.0f},    {40, 1, 0.3f, 3.0f},     {45, 0, 0.0f, 0.0f},     {45, 1, 1.2f, 0.55f},
    {49, 0, 1.2f, 0.052f},  {49, 1, 1.5f, 0.052f},   {50, 0, 0.0f, 0.0f},     {52, 3, 1.05f, 0.052f},
    {55, 0, 0.0f, 0.0f},    {55, 4, 0.75f, 0.3f},    {58, 1, 0.7f, 0.3f},     {60, 0, 0.0f, 0.0f},
    {60, 2, 0.75f, 0.3f},   {70, 0, 2.0f, 2.0f},     {70, 1, 1.0f, 2.0f},     {71, 0, 2.0f, 0.02f},
    {72, 3, 0.03f, 0.0f},   {90, 0, 0.03f, 0.0f},    {130, 2, 0.0f, 0.1f},    {134, 5, 0.27f, 0.01f},
};

TEST(TableEtalon, ToleranceColumnsHoldTheirValues) {
    for (const ToleranceAttendue& a : tolerances_attendues) {
        SCOPED_TRACE("row " + std::to_string(a.ligne) + " column " + std::to_string(a.colonne));
        EXPECT_FLOAT_EQ(calib_etalon[a.ligne].tol_pourcent[a.colonne], a.pourcent);
        EXPECT_FLOAT_EQ(calib_etalon[a.ligne].tol_absolue[a.colonne], a.absolue);
    }
}

// A column that collapses to zero accepts only the exact value: only the
// 500 uA ranges, which model index 0 lacks, may do that.
TEST(TableEtalon, OnlyTheMissingRangesHaveAnEmptyColumn) {
    std::vector<int> lignes;
    for (int i = 0; i < NB_POINTS_ETALON; ++i) {
        bool vide = false, pleine = false;
        // The conditional yields one of the two flags as something that can be assigned, so each
        // column sets vide or pleine. Both end up true for a row that mixes empty and filled
        // columns; a row empty throughout sets vide alone and is left to the next test.
        for (int j = 0; j < NB_COLONNES_TOLERANCE; ++j) (tolerances_nulles(i, j) ? vide : pleine) = true;
        if (vide && pleine) lignes.push_back(i);
    }
    EXPECT_EQ(lignes, (std::vector<int>{21, 22, 45, 50, 55, 60}));
    for (int i : lignes) {
        // The list alone would accept the hole in any column. This part pins it to column 0, the
        // one that model codes 0 and 8 read, and requires a tolerance in each of the others.
        EXPECT_TRUE(tolerances_nulles(i, 0)) << "row " << i;
        for (int j = 1; j < NB_COLONNES_TOLERANCE; ++j) EXPECT_FALSE(tolerances_nulles(i, j)) << "row " << i;
    }
}

// Rows without tolerance at all: continuity, duty cycles, line test.
TEST(TableEtalon, RowsWithoutToleranceAreTheUnmeasuredOnes) {
    std::vector<int> lignes, attendues{65};
    for (int i = 91; i <= 128; ++i) attendues.push_back(i);
    attendues.push_back(133);
    for (int i = 0; i < NB_POINTS_ETALON; ++i) {
        bool toutes = true;
        for (int j = 0; j < NB_COLONNES_TOLERANCE; ++j) toutes = toutes && tolerances_nulles(i, j);
        if (toutes) lignes.push_back(i);
    }
    EXPECT_EQ(lignes, attendues);
}

// Both fields must be zero. Row 10 has code 0 as a real position with image 4, so testing the code
// alone would report the resistance rows as well.
TEST(TableEtalon, RangesModelsZeroAndEightLackHaveNoSwitchPosition) {
    std::vector<int> lignes;
    for (int i = 0; i < NB_POINTS_ETALON; ++i)
        if (calib_etalon[i].commut_image_a == 0 && calib_etalon[i].commut_code_a == 0) lignes.push_back(i);
    EXPECT_EQ(lignes, (std::vector<int>{22, 45, 50, 55, 60, 129, 130, 131, 132, 133, 134}));
}

// ---------------------------------------------------------------- dependencies

TEST(TableEtalon, DependenciesNameTheAdjustmentsToRedo) {
    // Each pair is a row and the adjustment rows its accuracy rests on. An adjustment row contains
    // itself, as 5 does, while a verification row such as 27 cannot, because the flags cover
    // adjustment rows alone. An empty set, as for row 80, means that no adjustment has to be
    // redone for it.
    const std::pair<int, std::set<int>> cas[] = {
        {0, {0}},
        {1, {0, 1, 2}},
        {5, {0, 1, 2, 3, 5}},
        {7, {0, 1, 2, 3, 7}},
        {8, {8}},
        {13, {13}},
        {18, {10, 14, 17, 18}},
        {20, {19, 20}},
        {22, {0, 1, 2, 21, 22}},
        {26, {0, 1, 2, 26}},
        {27, {0, 1, 2}},
        {28, {0, 1, 2, 3, 4}},
        {36, {0, 1, 2, 7}},
        {37, {0, 1, 2, 3, 4, 8, 9}},
        {44, {0, 1, 2, 7, 8, 9}},
        {45, {0, 1, 2, 21, 22}},
        {53, {0, 1, 2, 25}},
        {55, {0, 1, 2, 8, 9, 22}},
        {64, {0, 1, 2, 8, 9, 26}},
        {65, {}},
        {66, {14, 15, 17, 18}},
        {67, {13, 17, 18}},
        {68, {12, 17, 18}},
        {71, {10, 11, 17, 18}},
        {80, {}},
        {110, {}},
        {129, {10, 11, 12}},
        {133, {}},
        {134, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& [ligne, attendu] : cas) EXPECT_EQ(dependances_de(ligne), attendu) << "row " << ligne;
}

// ---------------------------------------------------------------- rules

TEST(TableEtalon, ModelCodeSelectsItsToleranceColumn) {
    // For codes 8 to 13 the column is the code less 8: 9 gives 1 and 13 gives 5.
    const std::pair<int, int> cas[] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {8, 0}, {9, 1}, {11, 3}, {13, 5}};
    for (const auto& [code, colonne] : cas) EXPECT_EQ(calib_colonne_tolerance(code), colonne) << "code " << code;
    // Codes the driver refuses must still give a column that exists.
    for (int code = -20; code <= 40; ++code) {
        // The result is used as an index into the tolerance arrays, so an unbounded answer for -20
        // or 40 would read outside them. The test requires a valid column but leaves open which
        // one.
        const int j = calib_colonne_tolerance(code);
        EXPECT_TRUE(j >= 0 && j < NB_COLONNES_TOLERANCE) << "code " << code << " gives " << j;
    }
}

struct LimitesAttendues {
    int ligne;
    int code;
    double valeur;
    double min, max;
};

// Traced for row 1 with code 10: the code gives column 2, 0.025 % of 490 is 0.1225, the absolute
// 0.02 makes 0.1425, and the band is 489.8575 to 490.1425. For row 2 the percentage is taken from
// 490 and not -490, so the margin stays positive and min remains the more negative limit. Where
// both parts are zero the band is the value alone.
TEST(TableEtalon, LimitsAreValuePlusOrMinusPercentAndAbsolute) {
    const LimitesAttendues cas[] = {
        {1, 0, 490.0, 489.49, 490.51},            // 0.1 % + 0.02
        {1, 10, 490.0, 489.8575, 490.1425},       // column 2: 0.025 % + 0.02
        {2, 1, -490.0, -490.265, -489.735},       // from |V|: 0.05 % + 0.02
        {0, 3, 0.0, -0.02, 0.02},                 // zero point: absolute only
        {22, 0, 490.0, 490.0, 490.0},             // range absent on model index 0
        {22, 8, 490.0, 490.0, 490.0},
        {22, 1, 490.0, 488.97, 491.03},           // 0.2 % + 0.05
        {26, 13, 9.9, 9.8455, 9.9545},            // column 5: 0.5 % + 0.005
        {31, 0, 1000.0, 981.8, 1018.2},           // 1.3 % + 5.2
        {134, 4, -10.0, -10.037, -9.963},         // 0.27 % + 0.01
        {72, 2, 1000.0, 999.7, 1000.3},           // 0.03 %, nothing absolute
    };
    for (const LimitesAttendues& a : cas) {
        SCOPED_TRACE("row " + std::to_string(a.ligne) + " code " + std::to_string(a.code));
        const limites_acceptation l = calib_limites_ligne(a.ligne, a.code, a.valeur);
        // 1e-5 leaves room for percentages that have no exact binary form, and is far below the
        // smallest absolute part used above, 0.005.
        EXPECT_NEAR(l.min, a.min, 1e-5);
        EXPECT_NEAR(l.max, a.max, 1e-5);
        EXPECT_LE(l.min, l.max);
    }
}

TEST(TableEtalon, ToleranceIsComputedInDouble) {
    // In float the 0.0001 would be lost beside 10000.
    EXPECT_DOUBLE_EQ(calib_tolerance(1.0e6, 1.0, 1.0e-4), 10000.0001);
    // The magnitude is taken first: 1 % of 3.0 gives +0.03. A negative tolerance would swap the
    // two limits.
    EXPECT_DOUBLE_EQ(calib_tolerance(-3.0, 1.0, 0.0), 0.03);
    const limites_acceptation l = calib_limites(100.0, 0.5, 0.25);
    EXPECT_DOUBLE_EQ(l.min, 99.25);
    EXPECT_DOUBLE_EQ(l.max, 100.75);
}

// -1 and NB_POINTS_ETALON are the first indices outside each end. The caller gets its own value
// back as both limits, so nothing but an exact match would be accepted.
TEST(TableEtalon, UnknownRowGivesNoBand) {
    for (int ligne : {-1, NB_POINTS_ETALON}) {
        const limites_acceptation l = calib_limites_ligne(ligne, 1, 5.0);
        EXPECT_EQ(l.min, 5.0);
        EXPECT_EQ(l.max, 5.0);
    }
}

TEST_F(TableModifiee, AdjustmentLimitsAreStoredAroundTheStandard) {
    // 0.1 % of 4.5 is 0.0045, plus 0.0002 makes 0.0047, hence 4.4953 and 4.5047. The original 4.9
    // would give other limits, so the check proves that the value now in the row is the one used.
    calib_etalon[4].etalon = 4.5f;  // value changed by the operator
    ASSERT_EQ(calib_limites_etalon(4, 8), 0);  // column 0: 0.1 % + 0.0002
    EXPECT_FLOAT_EQ(calib_etalon[4].limite_min, 4.4953f);
    EXPECT_FLOAT_EQ(calib_etalon[4].limite_max, 4.5047f);

    ASSERT_EQ(calib_limites_etalon(2, 12), 0);  // column 4, negative standard
    EXPECT_FLOAT_EQ(calib_etalon[2].limite_min, -490.1425f);
    EXPECT_FLOAT_EQ(calib_etalon[2].limite_max, -489.8575f);

    // NB_POINTS_AJUSTAGE is a real row of the table but not an adjustment row, so it is refused as
    // well and must keep its zero limits.
    for (int ligne : {-1, NB_POINTS_AJUSTAGE}) EXPECT_EQ(calib_limites_etalon(ligne, 1), -1);
    EXPECT_EQ(calib_etalon[NB_POINTS_AJUSTAGE].limite_min, 0.0f);
    EXPECT_EQ(calib_etalon[NB_POINTS_AJUSTAGE].limite_max, 0.0f);
}

// Codes 0 and 8 get the second pair of positions, the other codes listed get the first: row 24
// gives 8, 11 for code 8 but 7, 8 for code 9. An unknown row answers 0, 0, the same as row 22 for
// code 0, so a caller cannot tell the two cases apart from the result.
TEST(TableEtalon, ModelsZeroAndEightUseTheirOwnSwitchPositions) {
    struct {
        int ligne, code;
        unsigned char image, commut;
    } const cas[] = {
        {24, 0, 8, 11}, {24, 8, 8, 11}, {24, 1, 7, 8}, {24, 9, 7, 8},
        {26, 8, 10, 9}, {26, 13, 8, 9}, {21, 0, 7, 10}, {21, 4, 7, 8},
        {22, 0, 0, 0},  {22, 5, 7, 8},  {-1, 1, 0, 0},  {NB_POINTS_ETALON, 0, 0, 0},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(calib_commut_image_modele(c.ligne, c.code), c.image) << "row " << c.ligne << " code " << c.code;
        EXPECT_EQ(calib_commut_code_modele(c.ligne, c.code), c.commut) << "row " << c.ligne << " code " << c.code;
    }
}

// ---------------------------------------------------------------- model names

TEST(TableEtalon, EveryMeterOfTheFamilyIsNamedWithinTheTable) {
    // The entries hold the same text, so comparing text cannot tell which entry was returned. The
    // rest of the test therefore works with addresses.
    for (int i = 0; i < NB_NOMS_APPAREIL; ++i)
        EXPECT_STREQ(calib_nom_appareil[i], "TORV II") << "entry " << i;
    const char* debut = calib_nom_appareil[0];
    const char* fin = calib_nom_appareil[NB_NOMS_APPAREIL - 1];
    for (int benchtop : {0, 1, 2, -1}) {
        for (int code = -3; code <= 17; ++code) {
            const char* nom = calib_nom_modele(benchtop, code);
            ASSERT_TRUE(nom >= debut && nom <= fin) << "benchtop " << benchtop << " code " << code;
            // Entries follow one another in TAILLE_NOM_APPAREIL bytes each, so a remainder of 0
            // means the pointer is at the start of an entry and not inside a name.
            EXPECT_EQ((nom - debut) % TAILLE_NOM_APPAREIL, 0);
            EXPECT_STREQ(nom, "TORV II");
        }
    }
    // Inside the table the entry is 4 x benchtop + model index.
    EXPECT_EQ(calib_nom_modele(1, 3), calib_nom_appareil[7]);
    EXPECT_EQ(calib_nom_modele(0, 10), calib_nom_appareil[2]);
    EXPECT_EQ(calib_nom_modele(1, 0), calib_nom_appareil[4]);
}

// ---------------------------------------------------------------- function binding

// Fake functions that answer their own number.
template <int N> int fausse() { return N; }
// Builds an array in which entry N is a function that returns N. The binder picks entries by id,
// so calling the pointer found in a row tells which id it was bound with.
template <int... N> constexpr auto fausses(std::integer_sequence<int, N...>) {
    return std::array<fonction_point, sizeof...(N)>{&fausse<N>...};
}
constexpr int MESURE_BASE = 100;  // set-up functions answer 100 + their number
template <int... N> constexpr auto fausses_mesure(std::integer_sequence<int, N...>) {
    return std::array<fonction_point, sizeof...(N)>{&fausse<MESURE_BASE + N>...};
}

TEST_F(TableModifiee, BindingGivesEachRowItsNamedFunctions) {
    const auto ajustage = fausses(std::make_integer_sequence<int, NB_ID_AJUSTAGE>{});
    const auto mesure = fausses_mesure(std::make_integer_sequence<int, NB_ID_MESURE>{});
    // 0 is expected although row 8 and the verification rows name no function for one of their
    // fields: AJ_AUCUNE and ME_AUCUNE count as nothing to bind, not as a gap.
    ASSERT_EQ(calib_etalon_lier(ajustage.data(), mesure.data()), 0);

    // The adjustment function of each row, by the name the calib module gives it.
    const char* const noms[NB_POINTS_AJUSTAGE] = {
        "calib_mvdc_offset",   "calib_mvdc_pente1",   "calib_mvdc_pente2",   "calib_5vdc_offset",
        "calib_5vdc_pente",    "calib_50vdc_pente",   "calib_500vdc_pente",  "calib_1000vdc_pente",
        "calib_rms",           "calib_mvac_pente",    "calib_500ohm_offset", "calib_500ohm_pente",
        "calib_5kohm_pente",   "calib_50kohm_pente",  "calib_500kohm_pente", "calib_5mohm_pente",
        "calib_50mohm_pente",  "calib_50nf_offset",   "calib_500nf_pente",   "calib_diode_offset",
        "calib_diode_pente",   "calib_500ua_offset",  "calib_500ua_pente",   "calib_5ma_pente",
        "calib_50ma_pente",    "calib_500ma_pente",   "calib_10a_pente",
    };
    for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) {
        const point_etalon& p = calib_etalon[i];
        ASSERT_NE(p.fonction_ajustage, nullptr) << "row " << i;
        const int id = p.fonction_ajustage();
        ASSERT_TRUE(id > 0 && id < NB_ID_AJUSTAGE) << "row " << i;
        EXPECT_STREQ(calib_nom_ajustage[id], noms[i]) << "row " << i;
    }
    // Each entry of the ajustage array is filled, so a null here shows that the binder skips
    // AJ_AUCUNE rather than copying its entry.
    for (int i = NB_POINTS_AJUSTAGE; i < NB_POINTS_ETALON; ++i)
        EXPECT_EQ(calib_etalon[i].fonction_ajustage, nullptr) << "row " << i;

    const std::pair<int, const char*> mesures[] = {
        {0, "voltage"},     {9, "voltage"},       {10, "resistance"}, {18, "capacitance"},
        {20, "diode"},      {21, "current"},      {36, "voltage"},    {49, "current"},
        {65, "continuity"}, {71, "capacitance"},  {90, "frequency"},  {128, "cycle"},
        {131, "temperature"}, {133, "testligne"}, {134, "db"},
    };
    for (const auto& [ligne, nom] : mesures) {
        const point_etalon& p = calib_etalon[ligne];
        ASSERT_NE(p.fonction_mesure, nullptr) << "row " << ligne;
        EXPECT_STREQ(calib_nom_mesure[p.fonction_mesure() - MESURE_BASE], nom) << "row " << ligne;
    }
    EXPECT_EQ(calib_etalon[8].fonction_mesure, nullptr);
}

TEST_F(TableModifiee, IncompleteBindingIsReported) {
    auto ajustage = fausses(std::make_integer_sequence<int, NB_ID_AJUSTAGE>{});
    const auto mesure = fausses_mesure(std::make_integer_sequence<int, NB_ID_MESURE>{});
    ajustage[AJ_RMS] = nullptr;
    // -1 reports the gap, but the binding goes on through the table instead of stopping at row 8.
    EXPECT_EQ(calib_etalon_lier(ajustage.data(), mesure.data()), -1);
    EXPECT_EQ(calib_etalon[8].fonction_ajustage, nullptr);
    ASSERT_NE(calib_etalon[9].fonction_ajustage, nullptr);  // the others are still bound
    EXPECT_EQ(calib_etalon[9].fonction_ajustage(), AJ_MVAC_PENTE);

    // Binding again with nothing clears every pointer rather than keeping stale ones.
    EXPECT_EQ(calib_etalon_lier(nullptr, nullptr), -1);
    // The earlier call left valid pointers in the table, as row 9 showed, so null here means they
    // were really cleared.
    for (int i = 0; i < NB_POINTS_ETALON; ++i) {
        EXPECT_EQ(calib_etalon[i].fonction_ajustage, nullptr) << "row " << i;
        EXPECT_EQ(calib_etalon[i].fonction_mesure, nullptr) << "row " << i;
    }
}

}  // namespace
