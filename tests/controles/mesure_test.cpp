// Meter set-up per point-table row: the commands on the wire, in order.
#include "controles_fixture.h"

namespace {

using Reglage = int (*)();

struct Cas {
    const char* nom;
    Reglage fn;
    int ligne;
    int modele;
    int commut;
    std::vector<std::string> commandes;  // besides the status requests
    int resultat;
};

}  // namespace

class Mesure : public ControlesTest {
protected:
    // The meter in a configuration no set-up leaves it in (power), so
    // that every selection shows on the wire.
    void preparer(int modele, int commut) {
        sim_reset();
        sim_set_pacing(false);
        sim_set_model(modele);
        ouvrir();
        sim_set_switch(commut);
        sim_set_config(26, 0);
        sim_clear_log();
    }
};

TEST_F(Mesure, EachRowSendsItsCommandsInOrder) {
    const Cas cas[] = {
        {"500 mVDC", voltage, 1, 1, 5, {"210"}, 0},
        {"5 VDC", voltage, 4, 1, 6, {"210", "24:1"}, 0},
        {"1000 VDC", voltage, 7, 1, 6, {"210", "24:4"}, 0},
        {"500 mVAC+DC", voltage, 9, 1, 5, {"216"}, 0},
        {"500 mVDC pk+", voltage, 27, 1, 5, {"210", "212"}, 0},
        {"5 VDC pk+", voltage, 28, 1, 6, {"210", "24:1", "212", "24:1"}, 0},
        {"1000 VDC pk-", voltage, 36, 1, 6, {"210", "24:4", "213", "24:4"}, 0},
        {"5 VAC", voltage, 37, 1, 4, {"214", "24:1"}, 0},
        {"1000 VAC+DC", voltage, 44, 1, 6, {"216", "24:4"}, 0},
        {"500 uADC", current, 22, 1, 8, {"210", "24:0"}, 0},
        {"500 mADC", current, 25, 1, 8, {"210", "24:3"}, 0},
        // The 10 A points use range 5: the meter refuses any other at switch 9.
        {"10 ADC", current, 26, 1, 9, {"210"}, 0},
        {"10 ADC pk+", current, 49, 1, 9, {"210", "212"}, 0},
        {"500 uADC pk-", current, 50, 1, 8, {"210", "24:0", "213", "24:0"}, 0},
        {"10 A AC", current, 59, 1, 9, {"214"}, 0},
        {"50 mA AC+DC", current, 62, 1, 8, {"216", "24:2"}, 0},
        {"10 A AC+DC", current, 64, 1, 9, {"216"}, 0},
        {"ohm (0)", resistance, 10, 1, 0, {"20>", "24:0"}, 0},
        {"50 Mohm", resistance, 16, 1, 0, {"20>", "24:5"}, 0},
        {"nF (0)", capacitance, 17, 1, 1, {"20?", "24:0"}, 0},
        {"500 nF", capacitance, 18, 1, 1, {"20?", "24:1"}, 0},
        {"50 nF", capacitance, 66, 1, 1, {"20?", "24:0"}, 0},
        {"50 mF", capacitance, 71, 1, 1, {"20?", "24:6"}, 0},
        {"diode", diode, 20, 1, 1, {"20="}, 0},
        {"continuity", continuity, 65, 1, 0, {"20;"}, 0},
        {"frequency 50 VAC", frequency, 73, 1, 4, {"214", "24:2", "229"}, 0},
        {"frequency 10 A AC", frequency, 85, 1, 9, {"214", "229"}, 0},
        {"frequency, other row", frequency, 1, 1, 4, {"229"}, 0},
        // At the row's own switch position the current is refused; the
        // frequency that follows is what counts.
        {"frequency 5 mA AC", frequency, 82, 1, 4, {"229"}, 0},
        // ... and the other way round.
        {"frequency 5 mA AC, model 3", frequency, 82, 3, 8, {"214", "24:1"}, 351},
        {"duty cycle+ 50 VAC", cycle, 92, 1, 4, {"214", "24:2", "22<"}, 0},
        {"duty cycle+ 10 A AC", cycle, 104, 1, 9, {"214", "22<"}, 0},
        {"duty cycle- 1000 VAC", cycle, 113, 1, 4, {"214", "24:4", "22="}, 0},
        {"duty cycle- 10 A AC+DC", cycle, 128, 1, 9, {"216", "22="}, 0},
        {"C pt1000", temperature, 129, 1, 3, {"20:"}, 0},
        {"C pt100", temperature, 130, 1, 3, {"20:", "23="}, 0},
        {"F pt1000", temperature, 131, 1, 3, {"20:", "239"}, 0},
        {"F pt100", temperature, 132, 1, 3, {"20:", "239", "23="}, 0},
        {"line test", testligne, 133, 1, 4, {"214", "24:2", "219"}, 0},
        {"line test, second form", testlignebis, 133, 1, 4, {"214", "24:3", "219"}, 0},
        {"dB", db, 134, 1, 4, {"214", "24::", "218"}, 0},
        // The meter refuses the second command: still 0 for these three.
        {"line test on model 0", testligne, 133, 0, 4, {"214", "24:2"}, 0},
        {"dB on model 8", db, 134, 8, 4, {"214", "24::"}, 0},
        {"temperature on model 2", temperature, 129, 2, 3, {}, 350},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_NO_FATAL_FAILURE(preparer(c.modele, c.commut));
        calib_indice = c.ligne;
        EXPECT_EQ(c.fn(), c.resultat) << "torv2_err " << torv2_err;
        EXPECT_EQ(sans_statut(commandes()), c.commandes);
        torv2_close();
    }
    EXPECT_TRUE(popups.empty());
}

// A set-up function on a row it does not handle talks to nobody.
TEST_F(Mesure, RowOfAnotherFunctionSendsNothing) {
    const struct {
        Reglage fn;
        int ligne;
    } cas[] = {{voltage, 10}, {voltage, 45}, {current, 4}, {current, 65}, {resistance, 1},
               {capacitance, 19}, {diode, 65}, {continuity, 64}, {cycle, 90}, {temperature, 133}};
    ASSERT_NO_FATAL_FAILURE(preparer(1, 6));
    for (const auto& c : cas) {
        SCOPED_TRACE("row " + std::to_string(c.ligne));
        calib_indice = c.ligne;
        EXPECT_EQ(c.fn(), 0);
    }
    EXPECT_TRUE(commandes().empty());
}

// Every row a measurement list can name, on a meter that has every function,
// with the switch where the row wants it: bound set-up, meter configured.
TEST_F(Mesure, EveryListRowIsSetUpOnItsOwnSwitchPosition) {
    ASSERT_EQ(calib_etalon_lier(calib_fonctions_ajustage, calib_fonctions_mesure), 0);
    ASSERT_NO_FATAL_FAILURE(preparer(1, 6));
    for (int f = 0; f < NB_FONCTIONS_LISTE; ++f) {
        for (int g = 0; g < NB_GAMMES_LISTE; ++g) {
            const int ligne = t_correspond_c_v[f][g];
            if (ligne == 0) continue;
            SCOPED_TRACE(std::string("row ") + std::to_string(ligne) + calib_etalon[ligne].libelle);
            ASSERT_NE(calib_etalon[ligne].fonction_mesure, nullptr);
            sim_set_switch(calib_commut_code_modele(ligne, 1));
            calib_indice = ligne;
            EXPECT_EQ(calib_etalon[ligne].fonction_mesure(), 0) << "torv2_err " << torv2_err;
        }
    }
    EXPECT_TRUE(popups.empty());
}

TEST_F(Mesure, PeakPointReportsTheSecondCommand) {
    // The first command's status request goes unanswered three times (the
    // operator gives the link up); the second command goes through.
    ASSERT_NO_FATAL_FAILURE(preparer(1, 6));
    sim_set_fault(SIM_FAULT_NO_ANSWER, 3);
    calib_indice = 28;
    EXPECT_EQ(voltage(), 0);
    const std::vector<std::string> c = commandes();
    EXPECT_EQ(nb_statuts(std::vector<std::string>(c.begin(), c.begin() + 3)), 3);
    EXPECT_EQ(sans_statut(c), (std::vector<std::string>{"212", "24:1"}));
    EXPECT_EQ(popups.size(), 1u) << "the link popup, given up";
    EXPECT_EQ(sim_state().config, 18);
}

TEST_F(Mesure, LineTestGoesOnWhenTheMeterDoesNotAnswer) {
    ASSERT_NO_FATAL_FAILURE(preparer(1, 4));
    sim_set_fault(SIM_FAULT_NO_ANSWER);
    for (Reglage fn : {testligne, testlignebis, db}) {
        calib_indice = 133;
        popups.clear();
        EXPECT_EQ(fn(), 0);
        EXPECT_NE(torv2_err, 0);
        EXPECT_EQ(popups.size(), 2u) << "one link popup per command";
    }
    EXPECT_TRUE(sans_statut(commandes()).empty());
}

TEST_F(Mesure, BindingTableFollowsTheNumbers) {
    ASSERT_EQ(calib_etalon_lier(calib_fonctions_ajustage, calib_fonctions_mesure), 0);
    const struct {
        int ligne;
        fonction_point fn;
    } cas[] = {{1, voltage},      {26, current},     {16, resistance}, {71, capacitance},
               {20, diode},       {65, continuity},  {80, frequency},  {128, cycle},
               {132, temperature}, {133, testligne}, {134, db},        {8, nullptr}};
    for (const auto& c : cas) EXPECT_EQ(calib_etalon[c.ligne].fonction_mesure, c.fn) << "row " << c.ligne;
}
