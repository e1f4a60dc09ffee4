// The plot on the statement panel: beside the verdict controls in both
// layouts, fitted to the height the layout gives, scrolling through a long
// list, drawn with the worst point on top, and the panel's help on a right
// click. With QX_GRAPHE_CAPTURES set to a folder, the two layouts are also
// saved there as pictures to be looked at.
#include "graphe/graphe_fixture.h"

#include "calib/calib_interne.h"
#include "calib/table.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QRect>
#include <QScrollBar>

namespace {

// Readings of a meter in fair shape, as fractions of each point's
// tolerance: most well inside, a few past the band, one out.
constexpr float kEcarts[] = {0.05f, -0.12f, 0.3f, -0.02f, 0.45f, 0.62f, -0.08f, 0.15f, -1.4f, 0.01f, -0.35f, 0.85f};

QWidget* widget(int panel, int control) { return static_cast<QWidget*>(rt_control_widget(panel, control)); }

QRect geometrie(int panel, int control) {
    int x = 0, y = 0, w = 0, h = 0;
    GetCtrlAttribute(panel, control, ATTR_LEFT, &x);
    GetCtrlAttribute(panel, control, ATTR_TOP, &y);
    GetCtrlAttribute(panel, control, ATTR_WIDTH, &w);
    GetCtrlAttribute(panel, control, ATTR_HEIGHT, &h);
    return QRect(x, y, w, h);
}

int etat_du_pixel(QColor c) {
    const int r = c.red(), g = c.green(), b = c.blue();
    if (r > 190 && g < 80 && b < 80) return RT_BANDE_ROUGE;
    if (r > 200 && g > 160 && g < 220 && b < 60) return RT_BANDE_JAUNE;
    if (g > 130 && r < 90 && b < 110) return RT_BANDE_VERT;
    return -1;
}

class PanneauGraphe : public Graphe {
protected:
    // The built-in list of 55 points, every one measured; `echelle` scales
    // the readings' deviations (small enough, every point is green).
    void liste_de_55_points(float echelle = 1.0f) {
        vider();
        int i = 0;
        for (const enregistrement_mes& e : valeur_defaut) {
            const int ligne = t_correspond_c_v[e.fonction][e.gamme];
            float min = 0, max = 0, mesure = 0;
            if (e.fonction == F_TEST_LIGNE) {
                mesure = 1.0f;
            } else if (e.fonction == F_CYCLE_P || e.fonction == F_CYCLE_M) {
                max = 100.0f;
                mesure = e.valeur + 0.3f;
            } else {
                const limites_acceptation l = calib_limites_ligne(ligne, 1, e.valeur);
                min = static_cast<float>(l.min);
                max = static_cast<float>(l.max);
                const double demi = (l.max - l.min) / 2;
                mesure = static_cast<float>(e.valeur + demi * echelle * kEcarts[i % std::size(kEcarts)]);
            }
            ajouter(e.fonction, e.gamme, e.valeur, mesure, min, max, frequence_regle(e.fonction, e.frequence));
            ++i;
        }
    }

    void montrer(bool satisfait) {
        if (satisfait) std::copy(jugement_0, jugement_0 + NB_JUGEMENTS, jugement);
        else {
            const int pas_satisfait[NB_JUGEMENTS] = {0, 1, 1, 0, 0, 0, 0};
            std::copy(pas_satisfait, pas_satisfait + NB_JUGEMENTS, jugement);
        }
        DisplayPanel(tab_fenetre[P_PRINCIPAL]);
        afficher_constat();
        // Filled as the statement's display will fill it: laid out, not yet shown.
        HidePanel(panneau());
        constat_graphe_remplir();
        DisplayPanel(panneau());
        QApplication::processEvents();
    }

    std::string texte_aide() const {
        std::string t;
        GetCtrlVal(tab_fenetre[P_AIDE_TEXTE], 2, &t);
        return t;
    }
};

}  // namespace

TEST_F(PanneauGraphe, ThePlotFitsBesideTheVerdictInBothLayoutsAndScrolls) {
    const int p = panneau();
    // Where the resource puts the verdict controls: the plot must not move them.
    const struct {
        int control, left, top;  // top -1: set by the layout
    } places[] = {{P_CONSTAT_ENTETE, 16, 8},     {P_CONSTAT_RECALIBRE, 32, 62}, {P_CONSTAT_REPARE, 32, 94},
                  {P_CONSTAT_DECLASSE, 32, 126}, {P_CONSTAT_REFORME, 32, 158},  {P_CONSTAT_AUTRE, 32, -1},
                  {P_CONSTAT_AUTRE_TEXTE, 56, -1}, {P_CONSTAT_OK, 226, -1},      {P_CONSTAT_ABANDON, 354, -1}};
    for (const bool satisfait : {true, false}) {
        SCOPED_TRACE(satisfait ? "satisfied layout" : "not satisfied layout");
        // What each verdict comes from: every reading in its band, or a few out.
        liste_de_55_points(satisfait ? 0.3f : 1.0f);
        montrer(satisfait);
        ASSERT_TRUE(rt_panel_visible(p));
        int hauteur = 0, largeur = 0;
        GetPanelAttribute(p, ATTR_HEIGHT, &hauteur);
        GetPanelAttribute(p, ATTR_WIDTH, &largeur);
        // Both layouts as tall: the plot shows as many rows in either.
        EXPECT_EQ(hauteur, 298);

        const QRect graphe = geometrie(p, P_CONSTAT_GRAPHE);
        EXPECT_EQ(graphe, QRect(486, 8, 482, hauteur - 16));
        EXPECT_TRUE(QRect(0, 0, largeur, hauteur).contains(graphe));
        for (const auto& c : places) {
            const QRect g = geometrie(p, c.control);
            EXPECT_EQ(g.left(), c.left) << c.control;
            if (c.top >= 0) {
                EXPECT_EQ(g.top(), c.top) << c.control;
            }
            EXPECT_FALSE(g.intersects(graphe)) << c.control;
        }
        // The panel stays inside the main window.
        int largeur_principale = 0, gauche = 0;
        GetPanelAttribute(tab_fenetre[P_PRINCIPAL], ATTR_WIDTH, &largeur_principale);
        GetPanelAttribute(p, ATTR_LEFT, &gauche);
        EXPECT_LE(gauche + largeur + 2, largeur_principale);

        auto* plot = qobject_cast<QxBandes*>(widget(p, P_CONSTAT_GRAPHE));
        ASSERT_NE(plot, nullptr);
        EXPECT_EQ(plot->bandes().size(), 55u);
        EXPECT_TRUE(plot->barre()->isVisible()) << "55 rows scroll in either height";
        EXPECT_GE(plot->lignesVisibles(), 13);
        // Every label of the built-in list whole: the 400 Hz and 30 kHz points of a row told apart.
        EXPECT_FALSE(plot->libellesCoupes());
        EXPECT_EQ(plot->barre()->value(), 0);

        // The worst point on top: red when some are out, else green.
        const int pire = satisfait ? RT_BANDE_VERT : RT_BANDE_ROUGE;
        EXPECT_EQ(plot->bandes()[0].etat, pire);
        int jaunes = 0;
        for (const RtBande& b : plot->bandes()) jaunes += b.etat == RT_BANDE_JAUNE;
        EXPECT_EQ(jaunes == 0, satisfait);
        // On screen, within the panel, where the plot says.
        QWidget* fenetre = static_cast<QWidget*>(rt_panel_widget(p));
        const QImage image = fenetre->grab().toImage();
        const QPoint m = plot->mapTo(fenetre, plot->centreMarqueur(0).toPoint());
        int vus = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) vus += etat_du_pixel(image.pixelColor(m + QPoint(dx, dy))) == pire;
        EXPECT_GE(vus, 8);
        // Scrolled to the end: the passed line test, last, as a green mark.
        plot->barre()->setValue(plot->barre()->maximum());
        const QImage fin = fenetre->grab().toImage();
        ASSERT_EQ(plot->bandes().back().genre, RT_BANDE_MARQUE);
        const QPoint d = plot->mapTo(fenetre, plot->centreMarqueur(54).toPoint());
        vus = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) vus += etat_du_pixel(fin.pixelColor(d + QPoint(dx, dy))) == RT_BANDE_VERT;
        EXPECT_GE(vus, 8);
        const QByteArray dossier = qgetenv("QX_GRAPHE_CAPTURES");
        if (!dossier.isEmpty()) {
            const QDir d(QString::fromLocal8Bit(dossier));
            const QString nom = d.filePath(QStringLiteral("constat_%1.png").arg(hauteur));
            const QString nom_fin = d.filePath(QStringLiteral("constat_%1_fin.png").arg(hauteur));
            EXPECT_TRUE(image.save(nom)) << nom.toStdString();
            EXPECT_TRUE(fin.save(nom_fin)) << nom_fin.toStdString();
        }
        HidePanel(p);
    }
}

TEST_F(PanneauGraphe, ARightClickOnThePlotShowsThePanelsHelpAndGoesNoFurther) {
    liste_de_55_points();
    montrer(false);
    const int p = panneau();
    HidePanel(tab_fenetre[P_AIDE_TEXTE]);
    EXPECT_EQ(rt_send_event(p, P_CONSTAT_GRAPHE, EVENT_LEFT_CLICK), 0);
    EXPECT_FALSE(rt_panel_visible(tab_fenetre[P_AIDE_TEXTE])) << "a left click shows no help";

    // As the user does it, through the control's callback named in the resource.
    QWidget* w = widget(p, P_CONSTAT_GRAPHE);
    const QPointF at(w->width() / 3.0, w->height() / 2.0);
    QMouseEvent clic(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &clic);
    EXPECT_TRUE(rt_panel_visible(tab_fenetre[P_AIDE_TEXTE]));
    EXPECT_EQ(texte_aide(), calib_msg_aide[4 * 112 + 1]);

    HidePanel(tab_fenetre[P_AIDE_TEXTE]);
    EXPECT_TRUE(rt_right_click(p, P_CONSTAT_GRAPHE)) << "the click is swallowed";
    EXPECT_TRUE(rt_panel_visible(tab_fenetre[P_AIDE_TEXTE]));
    EXPECT_EQ(texte_aide(), calib_msg_aide[4 * 112 + 1]);
    EXPECT_TRUE(rt_panel_visible(p)) << "the statement panel stays";
}
