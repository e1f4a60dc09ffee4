// The point value panel: limits, opening on a point, OK.
#include "controles_fixture.h"

#include <QEvent>
#include <QWidget>

#include <map>
#include <set>

namespace {

// Notes the controls that get enabled.
class Activations : public QObject {
public:
    std::set<int> activees;
    template <size_t N> void suivre(int panel, const int (&controls)[N]) {
        for (int c : controls) {
            auto* w = static_cast<QWidget*>(rt_control_widget(panel, c));
            ids_[w] = c;
            w->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::EnabledChange && static_cast<QWidget*>(o)->isEnabled()) activees.insert(ids_[o]);
        return false;
    }

private:
    std::map<QObject*, int> ids_;
};

}  // namespace

class Modif : public ControlesTest {
protected:
    static int modif() { return tab_fenetre[P_MODIF]; }
    static double attribut(int a) {
        double v = -1;
        GetCtrlAttribute(modif(), P_MODIF_VALEUR, a, &v);
        return v;
    }
    static float valeur() {
        float v = -1;
        GetCtrlVal(modif(), P_MODIF_VALEUR, &v);
        return v;
    }
    static std::string titre() {
        std::string t;
        GetPanelAttribute(modif(), ATTR_TITLE, &t);
        return t;
    }
    // The operator's value, then OK; the four controls Again dimmed are
    // watched on the way.
    int valider(double v) {
        // Focus first: a field that loses it takes its text in again.
        SetActiveCtrl(modif(), P_MODIF_OK);
        SetCtrlVal(modif(), P_MODIF_VALEUR, v);
        for (int c : kRallumees) SetCtrlAttribute(calib(), c, ATTR_DIMMED, 1);
        activations.activees.clear();
        return rt_send_event(modif(), P_MODIF_OK, EVENT_COMMIT);
    }
    static constexpr int kRallumees[] = {P_CALIB_AUX, P_CALIB_MESURE_AVANT, P_CALIB_ACTION,
                                         P_CALIB_ABANDON};
    static std::set<int> rallumees() { return {std::begin(kRallumees), std::end(kRallumees)}; }
    void SetUp() override {
        ControlesTest::SetUp();
        if (IsSkipped()) return;
        activations.suivre(calib(), kRallumees);
        MIN = -7.0f;
        MAX = 7.0f;
    }
    Activations activations;
};

TEST_F(Modif, LimitsOfAVerificationValue) {
    const struct {
        int fonction, gamme;
        bool combinee;
        float min, max;
    } cas[] = {
        {F_VDC, 1, false, -4.99f, 4.99f},        {F_VDC, 1, true, -5.0f, 5.0f},
        {F_VDC, 4, false, -999.99f, 999.99f},    {F_VDC_PKP, 2, false, 0.0f, 49.99f},
        {F_VDC_PKP, 2, true, -49.999f, 49.999f}, {F_VDC_PKM, 1, false, -4.99f, 0.0f},
        {F_VDC_PKM, 1, true, -5.0f, 5.0f},       {F_VAC, 0, false, 0.0f, 4.99f},
        {F_VAC, 0, true, -5.0f, 5.0f},           {F_VAC, 3, false, 0.0f, 999.99f},
        {F_VACDC, 0, false, -499.99f, 499.99f},  {F_IDC, 4, false, -9.99f, 9.99f},
        {F_IDC, 4, true, -10.0f, 10.0f},         {F_IDC_PKM, 4, false, -9.99f, 0.0f},
        {F_IDC_PKP, 1, true, -5.0f, 5.0f},       {F_IAC, 2, false, 0.0f, 49.99f},
        {F_IACDC, 3, false, -499.99f, 499.99f},  {F_OHM, 5, false, 0.0f, 49.99f},
        {F_OHM, 1, true, 0.0f, 5.0f},            {F_CAPA, 1, false, 0.0f, 499.9f},
        {F_CAPA, 5, false, 0.0f, 4999.0f},       {F_CAPA, 5, true, -4999.0f, 4999.0f},
        {F_DIODE, 0, false, 0.0f, 2.0f},         {F_DIODE, 0, true, 0.0f, 1000.0f},
        {F_FREQ, 3, true, 0.62f, 500.0f},        {F_CYCLE_M, 0, false, 0.0f, 100.0f},
        {F_TEMP, 1, false, -200.0f, 800.0f},     {F_TEMP, 2, true, -328.0f, 1472.0f},
        // Outside the tables.
        {F_TEST_LIGNE, 0, false, 0.0f, 0.0f},    {F_VAC, 4, false, 0.0f, 0.0f},
        {F_VDC, -1, true, 0.0f, 0.0f},           {F_DIODE, 1, false, 0.0f, 0.0f},
        {NB_FONCTIONS_LISTE, 0, false, 0.0f, 0.0f}, {-1, 0, true, 0.0f, 0.0f},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE("function " + std::to_string(c.fonction) + ", range " + std::to_string(c.gamme) +
                     (c.combinee ? ", table B" : ", table A"));
        const limites_modif l = modif_limites(c.fonction, c.gamme, c.combinee);
        EXPECT_EQ(l.min, c.min);
        EXPECT_EQ(l.max, c.max);
    }
}

TEST_F(Modif, OpensOnTheAdjustmentStandard) {
    for (int sous_mode : {-1, 0}) {
        SCOPED_TRACE(sous_mode);
        MODE = sous_mode < 0 ? 0 : 2;
        SOUS_MODE = sous_mode;
        calib_indice = 4;  // 5 VDC: 4.9, from 0 to 4.99
        HidePanel(modif());
        modif_present = 0;
        modif_ouvrir();
        EXPECT_EQ(valeur(), 4.9f);
        EXPECT_EQ(attribut(ATTR_MIN_VALUE), 0.0);
        EXPECT_EQ(attribut(ATTR_MAX_VALUE), static_cast<double>(4.99f));
        EXPECT_EQ(titre(), T(msg_modif_etalon));
        EXPECT_EQ(modif_present, 1);
        EXPECT_TRUE(rt_panel_visible(modif()));
        EXPECT_EQ(MIN, -7.0f);
        EXPECT_EQ(MAX, 7.0f);
    }
}

TEST_F(Modif, OpensOnTheListPointWithTheLimitsOfItsProcedure) {
    creer_liste({{F_VDC_PKM, 1, -2.5f, 0}});
    const struct {
        int mode, sous_mode;
        float min, max;
    } cas[] = {{1, 0, -4.99f, 0.0f}, {2, 3, -5.0f, 5.0f}, {2, 4, -5.0f, 5.0f}};
    for (const auto& c : cas) {
        SCOPED_TRACE("MODE " + std::to_string(c.mode));
        MODE = c.mode;
        SOUS_MODE = c.sous_mode;
        modif_present = 0;
        modif_ouvrir();
        EXPECT_EQ(MIN, c.min);
        EXPECT_EQ(MAX, c.max);
        EXPECT_EQ(attribut(ATTR_MIN_VALUE), static_cast<double>(c.min));
        EXPECT_EQ(attribut(ATTR_MAX_VALUE), static_cast<double>(c.max));
        EXPECT_EQ(valeur(), -2.5f);
        EXPECT_EQ(titre(), T(msg_modif_etalon_verif));
        EXPECT_EQ(modif_present, 1);
        EXPECT_TRUE(rt_panel_visible(modif()));
    }
}

// The point starts again with the new standard; a refused value keeps the
// panel, but the adjustment points count as modified all the same.
TEST_F(Modif, OkOnAnAdjustmentPoint) {
    const struct {
        const char* nom;
        int mode, sous_mode;
        double v;
        bool accepte;
        int ajuste;  // after OK, from 1
    } cas[] = {
        {"upper limit", 0, 0, 4.99, true, 0},
        {"lower limit", 0, 0, 0.0, true, 0},
        {"above", 0, 0, 5.5, false, 0},
        {"combined procedure", 2, 0, 4.0, true, 1},
        {"combined procedure, below", 2, 0, -1.0, false, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        MODE = c.mode;
        SOUS_MODE = c.sous_mode;
        calib_indice = 4;
        calib_etalon[4].etalon = 4.9f;
        calib_etalon[4].ajuste = 1;
        calib_flag_modif_etalon = 0;
        modif_ouvrir();

        const int r = valider(c.v);

        EXPECT_EQ(calib_flag_modif_etalon, 1);
        EXPECT_EQ(calib_etalon[4].ajuste, c.ajuste);
        EXPECT_EQ(calib_etalon[4].etalon, c.accepte ? static_cast<float>(c.v) : 4.9f);
        EXPECT_EQ(modif_present, c.accepte ? 0 : 1);
        EXPECT_EQ(rt_panel_visible(modif()), !c.accepte);
        if (c.accepte) {
            EXPECT_EQ(activations.activees, rallumees());
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(activations.activees.empty());
            EXPECT_EQ(GetActiveCtrl(modif()), P_MODIF_VALEUR);
        }
    }
}

TEST_F(Modif, OkOnAListPoint) {
    creer_liste({{F_VDC, 1, 1.0f, 0}, {F_VDC_PKM, 1, -2.5f, 0}});
    const struct {
        int mode, sous_mode;
        double v;
        bool accepte;
    } cas[] = {
        {1, 0, -4.99, true}, {1, 0, 0.0, true},  {1, 0, 0.5, false}, {1, 0, -5.0, false},
        {2, 3, 4.99, true},  {2, 4, -5.0, true}, {2, 3, 5.01, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE("MODE " + std::to_string(c.mode) + ", value " + std::to_string(c.v));
        MODE = c.mode;
        SOUS_MODE = c.sous_mode;
        pt_mesure_courante = liste_courante->suivant;
        pt_mesure_courante->valeur = -2.5f;
        modif_ouvrir();

        const int r = valider(c.v);

        EXPECT_EQ(liste_courante->suivant->valeur, c.accepte ? static_cast<float>(c.v) : -2.5f);
        EXPECT_EQ(liste_courante->valeur, 1.0f);
        EXPECT_EQ(calib_flag_modif_etalon, 0);
        EXPECT_EQ(modif_present, c.accepte ? 0 : 1);
        EXPECT_EQ(rt_panel_visible(modif()), !c.accepte);
        if (c.accepte) {
            EXPECT_EQ(activations.activees, rallumees());
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(GetActiveCtrl(modif()), P_MODIF_VALEUR);
        }
    }
}

TEST_F(Modif, RightClickShowsHelp) {
    MODE = 0;
    calib_indice = 4;
    modif_ouvrir();
    const struct {
        int control, entree;
        bool avale;
    } cas[] = {{P_MODIF_OK, 111, true}, {P_MODIF_VALEUR, 110, true}, {0, 109, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.entree);
        ResetTextBox(tab_fenetre[P_AIDE_TEXTE], P_AIDE_TEXTE_MESSAGE, "");
        EXPECT_EQ(rt_right_click(modif(), c.control), c.avale);
        EXPECT_EQ(aide_affichee(), aide(c.entree));
    }
    EXPECT_EQ(modif_present, 1);
    EXPECT_TRUE(rt_panel_visible(modif()));
    EXPECT_EQ(calib_flag_modif_etalon, 0);
}
