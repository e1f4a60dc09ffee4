// The 26 range adjustment functions against the simulated meter: what they
// set on the meter, the words they write and in which order, the window of
// the reading, and what happens when an exchange fails or a coefficient does
// not fit its word.
#include "convert_fixture.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

struct CasLigne {
    int ligne;
    fonction_point fn;
    float etalon;
    const char* lecture;
    float zero;  // mesure_avant of the row before (the zero of the range)
    float fenetre_min, fenetre_max;
    std::vector<Ecriture> preparation;  // neutral words, in order
    std::vector<Ecriture> calcul;       // coefficient words, in order
    const char* texte;                  // texte_coefficient afterwards
    float pente;                        // 0: offset row, slope untouched
    int config, gamme;                  // what the set-up leaves on the meter (-1: not checked)
    const char* texte_reglage;          // the set-up call named by a fatal error
};

// Readings chosen so that every slope and offset lands inside its word; the
// expected words and windows were worked out independently (slope stored as
// a float, windows in double then stored as floats). Context of every case:
// row 0 zero -0.25, row 1 slope 0.98, row 14 slope 1.005, RMS residue 0.03.
const CasLigne kLignes[] = {
    {0, calib_mvdc_offset, 0.0f, "-000.25", 0.0f, -0.799000025f, 0.799000025f, {{33, "0000"}, {5, "0000"}}, {{0, "8250"}}, "8250", 0.0f, 16, 0, "torv2_voltage (0, 0, 0, 0, 0, 0, 0, 0)"},
    {1, calib_mvdc_pente1, 490.0f, " 500.25", -0.25f, 453.699921f, 532.610901f, {}, {{5, "A098"}}, "A098", 0.979020953f, 16, 0, "torv2_voltage (0, 0, 0, 0, 0, 0, 0, 0)"},
    {2, calib_mvdc_pente2, -490.0f, "-510.25", 0.0f, -532.59491f, -453.715881f, {}, {{33, "9961"}}, "9961", 0.980392158f, 16, 0, "torv2_voltage (0, 0, 0, 0, 0, 0, 0, 0)"},
    {3, calib_5vdc_offset, 0.0f, " 0.0012", 0.0f, -0.00798999984f, 0.00798999984f, {{6, "0000"}}, {{1, "0120"}}, "0120", 0.0f, 16, 1, "torv2_voltage (0, 1, 0, 0, 0, 0, 0, 0)"},
    {4, calib_5vdc_pente, 4.9000001f, " 4.8672", 0.00120000006f, 4.52908897f, 5.33401918f, {}, {{6, "0699"}}, "0699", 1.00698733f, 16, 1, "torv2_voltage (0, 1, 0, 0, 0, 0, 0, 0)"},
    {5, calib_50vdc_pente, 49.0f, " 49.512", 0.0f, 45.3707886f, 53.2602921f, {}, {{7, "9034"}, {2, "0000"}}, "9034", 0.989659071f, 16, 2, "torv2_voltage (0, 2, 0, 0, 0, 0, 0, 0)"},
    {6, calib_500vdc_pente, 490.0f, " 487.23", 0.0f, 453.707916f, 532.602905f, {}, {{8, "0569"}, {3, "0000"}}, "0569", 1.00568521f, 16, 3, "torv2_voltage (0, 3, 0, 0, 0, 0, 0, 0)"},
    {7, calib_1000vdc_pente, 990.0f, " 0998.2", 0.0f, 916.675171f, 1076.07532f, {}, {{9, "8821"}, {4, "0000"}}, "8821", 0.991785228f, 16, 4, "torv2_voltage (0, 4, 0, 0, 0, 0, 0, 0)"},
    {9, calib_mvac_pente, 490.0f, " 512.43", 0.0f, 350.002502f, 1225.0f, {}, {{37, "7580"}, {38, "0009"}}, "0009 7580", 0.975800157f, 22, 0, "torv2_voltage (6, 0, 0, 0, 0, 0, 0, 0)"},
    {10, calib_500ohm_offset, 0.0f, " 000.12", 0.0f, -0.799000025f, 0.799000025f, {{23, "0000"}}, {{22, "0120"}}, "0120", 0.0f, 14, 0, "torv2_resistance (0, 0, 0, 0, 0, 0);"},
    {11, calib_500ohm_pente, 490.0f, " 493.65", 0.119999997f, 453.699921f, 532.610901f, {}, {{23, "8715"}, {39, "0720"}}, "8715", 0.992847443f, 14, 0, "torv2_resistance (0, 0, 0, 0, 0, 0);"},
    {12, calib_5kohm_pente, 4.9000001f, " 4.8795", 0.0f, 4.53707933f, 5.3260293f, {}, {{24, "0420"}, {40, "8418"}}, "0420", 1.00420129f, 14, 1, "torv2_resistance (1, 0, 0, 0, 0, 0);"},
    {13, calib_50kohm_pente, 49.0f, " 49.176", 0.0f, 45.3707886f, 53.2602921f, {}, {{25, "8358"}, {41, "0359"}}, "8358", 0.996421039f, 14, 2, "torv2_resistance (2, 0, 0, 0, 0, 0);"},
    {14, calib_500kohm_pente, 490.0f, " 487.50", 0.0f, 453.707916f, 532.602905f, {}, {{26, "0513"}, {42, "8510"}}, "0513", 1.00512826f, 14, 3, "torv2_resistance (3, 0, 0, 0, 0, 0);"},
    {15, calib_5mohm_pente, 4.9000001f, " 4.9578", 0.0f, 4.53707933f, 5.3260293f, {}, {{27, "9166"}, {43, "1180"}}, "9166", 0.98834163f, 14, 4, "torv2_resistance (4, 0, 0, 0, 0, 0);"},
    {16, calib_50mohm_pente, 49.0f, " 56.350", 0.0f, 27.222374f, 61.25f, {}, {{28, "8696"}}, "8696", 0.869565248f, 14, 5, "torv2_resistance (5, 0, 0, 0, 0, 0);"},
    {17, calib_50nf_offset, 0.0f, "  00.90", 0.0f, -0.799000025f, 3.1960001f, {{30, "0000"}}, {{29, "0900"}}, "0900", 0.0f, 15, 0, "torv2_capacitance (0, 0, 0, 0, 0, 0);"},
    {18, calib_500nf_pente, 490.0f, "  520.4", 0.899999976f, 272.223724f, 612.5f, {}, {{30, "9479"}}, "9479", 0.947930634f, 15, 1, "torv2_capacitance (1, 0, 0, 0, 0, 0);"},
    {19, calib_diode_offset, 0.0f, " 0.0012", 0.0f, -79.9899979f, 79.9899979f, {{32, "0000"}}, {{31, "0012"}}, "0012", 0.0f, 13, -1, "torv2_diode (0, 0, 0, 0)"},
    {20, calib_diode_pente, 1.89999998f, " 4.1622", 0.00120000006f, 1.62789118f, 6.26240015f, {}, {{32, "4566"}}, "4566", 0.456620991f, 13, -1, "torv2_diode (0, 0, 0, 0) !=0)"},
    {21, calib_500ua_offset, 0.0f, " 000.35", 0.0f, -0.799000025f, 0.799000025f, {{16, "0000"}}, {{10, "0350"}}, "0350", 0.0f, 16, 0, "torv2_current (0, 0, 0, 0, 0, 0, 0)"},
    {22, calib_500ua_pente, 490.0f, " 497.90", 0.349999994f, 453.699921f, 532.610901f, {}, {{16, "9517"}}, "9517", 0.984825671f, 16, 0, "torv2_current (0, 0, 0, 0, 0, 0, 0)"},
    {23, calib_5ma_pente, 4.9000001f, " 4.8400", 0.0f, 4.53707933f, 5.3260293f, {}, {{17, "1240"}, {11, "0000"}}, "1240", 1.01239669f, 16, 1, "torv2_current (0, 1, 0, 0, 0, 0, 0)"},
    {24, calib_50ma_pente, 49.0f, " 49.301", 0.0f, 45.3707886f, 53.2602921f, {}, {{18, "8611"}, {12, "0000"}}, "8611", 0.993894696f, 16, 2, "torv2_current (0, 2, 0, 0, 0, 0, 0)"},
    {25, calib_500ma_pente, 490.0f, " 486.33", 0.0f, 453.707916f, 532.602905f, {}, {{19, "0755"}, {13, "0000"}}, "0755", 1.00754631f, 16, 3, "torv2_current (0, 3, 0, 0, 0, 0, 0)"},
    {26, calib_10a_pente, 9.89999962f, " 10.112", 0.0f, 9.16675091f, 10.7607517f, {}, {{21, "A097"}, {15, "0000"}}, "A097", 0.979034722f, 16, 5, "torv2_current (0, 5, 0, 0, 0, 0, 0)"},
};

constexpr float kZeroLigne0 = -0.25f;
constexpr float kPenteLigne1 = 0.98f;
constexpr float kPenteLigne14 = 1.005f;
constexpr float kResidu = 0.03f;

void contexte(const CasLigne& c) {
    calib_etalon[0].mesure_avant = kZeroLigne0;
    calib_etalon[1].pente = kPenteLigne1;
    calib_etalon[14].pente = kPenteLigne14;
    residu_rms = kResidu;
    if (c.ligne > 0) calib_etalon[c.ligne - 1].mesure_avant = c.zero;
    calib_etalon[c.ligne].etalon = c.etalon;
    calib_indice = c.ligne;
}

int position(int ligne) { return calib_commut_code_modele(ligne, 1); }

const CasLigne& cas_ligne(int ligne) {
    for (const CasLigne& c : kLignes)
        if (c.ligne == ligne) return c;
    throw std::out_of_range("row");
}

}  // namespace

class Ajustage : public MeterTest {
protected:
    void TearDown() override {
        for (int i = 0; i < NB_POINTS_AJUSTAGE; ++i) calib_etalon[i].etalon = calib_etalon[i].etalon_sauve;
        MeterTest::TearDown();
    }

    int appel(const CasLigne& c, int type) {
        calib_type = type;
        calib_connexion = 99;
        const int r = c.fn();
        EXPECT_EQ(calib_connexion, calib_etalon[c.ligne].connexion) << "type " << type;
        return r;
    }
};

TEST_F(Ajustage, EachRowSetsTheMeterUpAndWritesItsWordsInOrder) {
    ouvrir();
    for (const CasLigne& c : kLignes) {
        SCOPED_TRACE("row " + std::to_string(c.ligne));
        sim_set_switch(position(c.ligne));
        contexte(c);

        sim_clear_log();
        ASSERT_EQ(appel(c, 1), 0) << calib_texte_erreur_fatale;
        EXPECT_EQ(calib_etalon[c.ligne].fenetre_min, c.fenetre_min);
        EXPECT_EQ(calib_etalon[c.ligne].fenetre_max, c.fenetre_max);
        EXPECT_EQ(ecritures(), c.preparation);
        const SimState etat = sim_state();
        EXPECT_EQ(etat.config, c.config);
        if (c.gamme >= 0) {
            EXPECT_EQ(etat.range, c.gamme);
        }

        std::strcpy(torv2_smeasure, c.lecture);
        sim_clear_log();
        ASSERT_EQ(appel(c, 2), 0) << calib_texte_erreur_fatale;
        EXPECT_EQ(ecritures(), c.calcul);
        for (const Ecriture& e : c.calcul) EXPECT_EQ(sim_eeprom_text(e.first), e.second) << "word " << e.first;
        EXPECT_STREQ(calib_etalon[c.ligne].texte_coefficient, c.texte);
        EXPECT_EQ(calib_etalon[c.ligne].pente, c.pente);
    }
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(pb_ajust, 0);
    EXPECT_STREQ(calib_texte_erreur_fatale, "");
}

// The program binds the rows to these functions by their numbers.
TEST_F(Ajustage, BindingTableFollowsTheRows) {
    calib_etalon_lier(calib_fonctions_ajustage, nullptr);
    for (const CasLigne& c : kLignes) EXPECT_EQ(calib_etalon[c.ligne].fonction_ajustage, c.fn) << c.ligne;
    EXPECT_EQ(calib_etalon[8].fonction_ajustage, &calib_rms);
    for (int i = NB_POINTS_AJUSTAGE; i < NB_POINTS_ETALON; ++i) EXPECT_EQ(calib_etalon[i].fonction_ajustage, nullptr) << i;
}

// A set-up the meter refuses ends the procedure with the call's text and
// writes nothing.
TEST_F(Ajustage, RefusedSetUpEndsTheProcedureWithItsText) {
    for (const CasLigne& c : kLignes) {
        SCOPED_TRACE("row " + std::to_string(c.ligne));
        ASSERT_NO_FATAL_FAILURE(ouvrir());
        // A switch position that none of the row's functions accepts.
        sim_set_switch(position(c.ligne) == 0 ? 1 : 0);
        contexte(c);
        calib_etalon[c.ligne].fenetre_min = calib_etalon[c.ligne].fenetre_max = 1234.0f;
        const int r = appel(c, 1);
        EXPECT_NE(r, 0);
        EXPECT_EQ(std::string(calib_texte_erreur_fatale), std::string(c.texte_reglage) + " : " + std::to_string(r));
        EXPECT_TRUE(ecritures().empty());
        EXPECT_EQ(calib_etalon[c.ligne].fenetre_min, 1234.0f);
        EXPECT_EQ(torv2_port, 0) << "the link stays open";
    }
}

// A write that the meter does not acknowledge: its text, the steps after it
// skipped, and the coefficient's text only once its word is in the meter.
TEST_F(Ajustage, FailedWriteEndsTheProcedureWithItsText) {
    struct {
        int ligne, type;
        size_t ecriture;  // which EEPROM write of the call fails
        const char* texte;
        const char* texte_coefficient;  // afterwards ("----": unchanged)
    } const cas[] = {
        {0, 1, 0, "torv2_write_eeprom (33, 0000)", "----"},
        {0, 1, 1, "torv2_write_eeprom (5, 0000)", "----"},
        {0, 2, 0, "torv2_write_eeprom (0, result)", "----"},
        {10, 1, 0, "torv2_write_eeprom (23, 0000)", "----"},
        {19, 1, 0, "torv2_write_eeprom (32,0000)", "----"},
        {5, 2, 1, "torv2_write_eeprom (2, 0000)", "9034"},
        {9, 2, 0, "torv2_write_eeprom (37, result1)", "----"},
        {9, 2, 1, "torv2_write_eeprom (38, result2)", "----"},
        {11, 2, 1, "torv2_write_eeprom (39, result)", "8715"},
        {20, 2, 0, "torv2_write_eeprom (32, result)", "----"},
    };
    for (const auto& k : cas) {
        const CasLigne& c = cas_ligne(k.ligne);
        SCOPED_TRACE(k.texte);
        ASSERT_NO_FATAL_FAILURE(ouvrir());
        sim_set_switch(position(c.ligne));
        contexte(c);
        std::strcpy(torv2_smeasure, c.lecture);
        // Twice through the set-up, so that the meter has nothing left to
        // change; then once more to learn where the write falls.
        ASSERT_EQ(appel(c, 1), 0);
        ASSERT_EQ(appel(c, k.type), 0);
        sim_clear_log();
        ASSERT_EQ(appel(c, k.type), 0);
        const std::vector<std::string> avant = commandes();
        size_t n = 0, ecrit = 0;
        for (; n < avant.size(); ++n)
            if (avant[n].compare(0, 2, "00") == 0 && ecrit++ == k.ecriture) break;
        ASSERT_LT(n, avant.size());

        std::strcpy(calib_etalon[c.ligne].texte_coefficient, "----");
        std::thread faute = echec_apres(n);
        const int r = appel(c, k.type);
        faute.join();
        EXPECT_NE(r, 0);
        EXPECT_EQ(std::string(calib_texte_erreur_fatale), std::string(k.texte) + " : " + std::to_string(r));
        EXPECT_STREQ(calib_etalon[c.ligne].texte_coefficient, k.texte_coefficient);
        // Nothing is sent after the failing write (its attempts are the last commands).
        const std::vector<std::string> apres = commandes();
        ASSERT_GT(apres.size(), n);
        for (size_t i = n; i < apres.size(); ++i) EXPECT_EQ(apres[i], avant[n]);
        sim_set_fault(SIM_FAULT_NONE);
    }
}

// A coefficient its word cannot carry is not written: the point is found
// impossible to adjust, as a reading outside its window is.
TEST_F(Ajustage, CoefficientThatDoesNotFitItsWordIsNeverWritten) {
    struct {
        int ligne;
        float etalon, zero;
        const char* lecture;
        const char* raison;
    } const cas[] = {
        {1, 490.0f, 0.0f, " 450.00", "slope deviation 0.0889"},
        {0, 0.0f, 0.0f, " ", "overflow: no number"},
        {4, 4.9f, 0.0012f, " 0.0012", "reading equal to the zero"},
        {12, 4.9f, 0.0f, " 5.2973", "slope fits, its reciprocal does not"},
        {9, 490.0f, 0.0f, " 355.00", "AC slope 1.41"},
        {16, 49.0f, 0.0f, " 27.000", "slope 1.81"},
        {18, 490.0f, 0.9f, "  270.9", "slope 1.82"},
        {20, 1.9f, 0.0012f, " 1.9012", "diode slope 1.0"},
        {19, 0.0f, 0.0f, " 0.8123", "offset 8123"},
    };
    ouvrir();
    for (const auto& k : cas) {
        SCOPED_TRACE(k.raison);
        CasLigne c = cas_ligne(k.ligne);
        c.etalon = k.etalon;
        c.zero = k.zero;
        contexte(c);
        pb_ajust = repare_provisoire = indice_pb_provisoire = 0;
        popups.clear();
        std::strcpy(calib_etalon[c.ligne].texte_coefficient, "----");
        calib_etalon[c.ligne].pente = 7.0f;
        std::strcpy(torv2_smeasure, k.lecture);
        sim_clear_log();
        EXPECT_EQ(appel(c, 2), 0);
        EXPECT_TRUE(ecritures().empty());
        EXPECT_EQ(pb_ajust, 1);
        EXPECT_EQ(repare_provisoire, 1);
        EXPECT_EQ(indice_pb_provisoire, c.ligne);
        EXPECT_EQ(warnings(), 1);
        EXPECT_STREQ(calib_etalon[c.ligne].texte_coefficient, "----");
        EXPECT_EQ(calib_etalon[c.ligne].pente, 7.0f);
        EXPECT_EQ(torv2_port, 1) << "the procedure goes on";
    }
}
