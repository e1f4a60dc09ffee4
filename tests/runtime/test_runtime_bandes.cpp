// The band plot control: what the program gives it is what it keeps, every
// position lands on the axis whatever its value, the rows scroll inside the
// control, each marker is drawn in its state's colour where the geometry
// says, and the user's right click reaches the control's callback.
#include <gtest/gtest.h>

#include "runtime/rt_bandes.h"
#include "runtime/rt_ui.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

enum { T_BANDES = 4 };
enum { GRAPHE = 2, BOUTON = 3 };

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<int> g_events;
int rt_test_bandes_ctrl(int, int control, int event, void*, int, int) {
    if (control == GRAPHE) g_events.push_back(event);
    return event == EVENT_RIGHT_CLICK ? -1 : 0;
}

RtBande bande(const char* libelle, double position, int etat, int genre = RT_BANDE_POSITION,
              const char* texte = "") {
    RtBande b;
    b.libelle = libelle;
    b.texte = texte;
    b.genre = genre;
    b.position = position;
    b.etat = etat;
    return b;
}

std::vector<RtBande> nombreuses(int n) {
    std::vector<RtBande> v;
    for (int i = 0; i < n; ++i) {
        const std::string l = "point " + std::to_string(i);
        v.push_back(bande(l.c_str(), i * 5.0 - 100.0, i % 3));
    }
    return v;
}

// Which state's colour a pixel is, -1 when none: the markers' full colours
// are far apart, and far from the pale zones behind them.
int etat_du_pixel(QColor c) {
    const int r = c.red(), g = c.green(), b = c.blue();
    if (r > 190 && g < 80 && b < 80) return RT_BANDE_ROUGE;
    if (r > 200 && g > 160 && g < 220 && b < 60) return RT_BANDE_JAUNE;
    if (g > 130 && r < 90 && b < 110) return RT_BANDE_VERT;
    return -1;
}

class Bandes : public ::testing::Test {
protected:
    void SetUp() override {
        // The test panel names rt_test_ctrl; this suite answers it.
        RegisterCtrlCallback("rt_test_ctrl", rt_test_bandes_ctrl);
        g_events.clear();
        panel_ = LoadPanel(0, QX_RT_TEST_UIR, T_BANDES);
        ASSERT_GT(panel_, 0);
        graphe_ = static_cast<QxBandes*>(rt_control_widget(panel_, GRAPHE));
        ASSERT_NE(qobject_cast<QxBandes*>(graphe_), nullptr);
        DisplayPanel(panel_);
    }
    void TearDown() override {
        rt_reset_ui();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QImage image() const { return graphe_->grab().toImage(); }
    int panel_ = 0;
    QxBandes* graphe_ = nullptr;
};

}  // namespace

TEST_F(Bandes, KeepsWhatItIsGivenInOrderWithTheThresholdBroughtIntoRange) {
    const std::vector<RtBande> donnees = {
        bande("5 VDC  4.9000", 12.5, RT_BANDE_VERT, RT_BANDE_POSITION, "+12.50"),
        bande("500 \xB5" "A", -kInf, RT_BANDE_ROUGE, RT_BANDE_POSITION, "-----"),
        bande("Test line", 0, RT_BANDE_VERT, RT_BANDE_MARQUE, "Successful"),
        bande("odd state", 40, 7),
    };
    ASSERT_EQ(rt_bandes_definir(panel_, GRAPHE, 70, donnees), 0);
    double seuil = -1;
    std::vector<RtBande> lues;
    ASSERT_EQ(rt_bandes_lire(panel_, GRAPHE, &seuil, &lues), 0);
    EXPECT_EQ(seuil, 70);
    ASSERT_EQ(lues.size(), donnees.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lues[i].libelle, donnees[i].libelle) << i;
        EXPECT_EQ(lues[i].texte, donnees[i].texte) << i;
        EXPECT_EQ(lues[i].genre, donnees[i].genre) << i;
        EXPECT_EQ(lues[i].position, donnees[i].position) << i;
        EXPECT_EQ(lues[i].etat, donnees[i].etat) << i;
    }
    EXPECT_EQ(lues[3].etat, RT_BANDE_ROUGE) << "an unknown state must not pass for a good one";

    const struct {
        double donne, garde;
    } seuils[] = {{150, 100}, {-5, 0}, {kNaN, 0}, {kInf, 100}, {33.5, 33.5}};
    for (const auto& s : seuils) {
        ASSERT_EQ(rt_bandes_definir(panel_, GRAPHE, s.donne, {}), 0);
        ASSERT_EQ(rt_bandes_lire(panel_, GRAPHE, &seuil, &lues), 0);
        EXPECT_EQ(seuil, s.garde) << s.donne;
        EXPECT_TRUE(lues.empty());
    }

    EXPECT_EQ(rt_bandes_definir(panel_, 99, 50, donnees), -1);
    EXPECT_EQ(rt_bandes_lire(panel_, 99, &seuil, &lues), -1);
    EXPECT_EQ(rt_bandes_definir(panel_, BOUTON, 50, donnees), -2);
    EXPECT_EQ(rt_bandes_definir(panel_ + 100, GRAPHE, 50, donnees), -1);
}

TEST_F(Bandes, EveryPositionLandsOnTheAxisEvenInfiniteOrNotANumber) {
    rt_bandes_definir(panel_, GRAPHE, 50,
                      {bande("a", 0, 0), bande("b", 100, 1), bande("c", -100, 1), bande("d", kInf, 2),
                       bande("e", -kInf, 2), bande("f", kNaN, 2), bande("g", 1e30, 2), bande("h", 50, 0)});
    const QRectF axe = graphe_->zoneAxe();
    ASSERT_GT(axe.width(), 100) << "the axis keeps most of the width";
    const double centre = axe.left() + axe.width() / 2;
    EXPECT_NEAR(graphe_->xPosition(0), centre, 1e-9);
    EXPECT_NEAR(graphe_->xPosition(100) - centre, centre - graphe_->xPosition(-100), 1e-9);
    EXPECT_NEAR(graphe_->xPosition(100) - centre, axe.width() / 2 * 100 / RT_BANDES_ECHELLE, 1e-9);
    EXPECT_NEAR(graphe_->xPosition(50) - centre, (graphe_->xPosition(100) - centre) / 2, 1e-9);
    EXPECT_EQ(graphe_->xPosition(kInf), axe.right());
    EXPECT_EQ(graphe_->xPosition(1e30), axe.right());
    EXPECT_EQ(graphe_->xPosition(-kInf), axe.left());
    EXPECT_EQ(graphe_->xPosition(kNaN), graphe_->xPosition(0));
    for (int i = 0; i < 8; ++i) {
        const QPointF m = graphe_->centreMarqueur(i);
        EXPECT_TRUE(std::isfinite(m.x()) && std::isfinite(m.y())) << i;
        EXPECT_GE(m.x(), axe.left()) << i;
        EXPECT_LE(m.x(), axe.right()) << i;
    }
    // Rows one under the other, the first under the header.
    EXPECT_GT(graphe_->centreMarqueur(0).y(), graphe_->hauteurEntete());
    EXPECT_EQ(graphe_->centreMarqueur(1).y() - graphe_->centreMarqueur(0).y(), graphe_->hauteurLigne());
}

TEST_F(Bandes, MarkersAreDrawnInTheirStateColourWhereTheGeometrySays) {
    rt_bandes_definir(panel_, GRAPHE, 50,
                      {bande("rouge", 130, RT_BANDE_ROUGE), bande("jaune", -75, RT_BANDE_JAUNE),
                       bande("vert", 20, RT_BANDE_VERT), bande("loin", kInf, RT_BANDE_ROUGE),
                       bande("test", 0, RT_BANDE_ROUGE, RT_BANDE_MARQUE), bande("ok", kNaN, RT_BANDE_VERT)});
    const QImage img = image();
    ASSERT_FALSE(img.isNull());
    const double dpr = img.devicePixelRatio();
    for (int i = 0; i < 6; ++i) {
        const QPointF m = graphe_->centreMarqueur(i);
        // The marker is small; count its colour in a box around its centre.
        int trouves = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QPoint px(static_cast<int>((m.x() + dx) * dpr), static_cast<int>((m.y() + dy) * dpr));
                if (img.rect().contains(px) && etat_du_pixel(img.pixelColor(px)) == graphe_->bandes()[i].etat)
                    ++trouves;
            }
        EXPECT_GE(trouves, 8) << "row " << i;
    }
    // Nothing of a marker colour on the axis of a row that has none.
    rt_bandes_definir(panel_, GRAPHE, 50, {bande("seul", 0, RT_BANDE_VERT)});
    const QImage vide = image();
    const double y = graphe_->centreMarqueur(1).y();
    int marqueurs = 0;
    for (int x = static_cast<int>(graphe_->zoneAxe().left()); x < graphe_->zoneAxe().right(); ++x)
        marqueurs += etat_du_pixel(vide.pixelColor(QPoint(static_cast<int>(x * dpr), static_cast<int>(y * dpr)))) >= 0;
    EXPECT_EQ(marqueurs, 0);
}

TEST_F(Bandes, TheAxisFiguresCarryTheirSign) {
    SetCtrlAttribute(panel_, GRAPHE, ATTR_WIDTH, 600);
    const QChar moins(0x2212);
    rt_bandes_definir(panel_, GRAPHE, 50, {bande("a", 0, 0)});
    EXPECT_EQ(graphe_->textesAxe(), (QStringList{moins + QStringLiteral("100"), "0", "+100", moins + QStringLiteral("50"), "+50"}));
    // No band inside the limits: the limits and the nominal alone.
    rt_bandes_definir(panel_, GRAPHE, 100, {bande("a", 0, 0)});
    EXPECT_EQ(graphe_->textesAxe(), (QStringList{moins + QStringLiteral("100"), "0", "+100"}));
}

// Which of the two added marks a pixel is: the dark grey of the uncertainty
// bar's ends, the orange of the warning mark; -1 for anything else.
int marque_du_pixel(QColor c) {
    const int r = c.red(), g = c.green(), b = c.blue();
    if (r < 90 && g < 100 && b < 110 && std::abs(r - b) < 40) return 0;
    if (r > 200 && g > 90 && g < 150 && b < 60) return 1;
    return -1;
}

TEST_F(Bandes, UncertaintyBarsAndWarningMarksAreDrawnWhereTheGeometrySays) {
    SetCtrlAttribute(panel_, GRAPHE, ATTR_WIDTH, 600);
    SetCtrlAttribute(panel_, GRAPHE, ATTR_HEIGHT, 200);
    RtBande barre = bande("barre", 20, RT_BANDE_VERT);
    barre.incertitude = 40;  // from -20 to +60 percent
    RtBande alerte = bande("alerte", -30, RT_BANDE_JAUNE);
    alerte.marque_alerte = true;
    rt_bandes_definir(panel_, GRAPHE, 50, {barre, alerte, bande("rien", 20, RT_BANDE_VERT)});
    const QImage img = image();
    const double dpr = img.devicePixelRatio();
    auto compte = [&](double x0, double x1, double y, int marque) {
        int n = 0;
        for (double x = x0; x <= x1; x += 1)
            for (int dy = -3; dy <= 3; ++dy) {
                const QPoint px(static_cast<int>(x * dpr), static_cast<int>((y + dy) * dpr));
                n += img.rect().contains(px) && marque_du_pixel(img.pixelColor(px)) == marque;
            }
        return n;
    };
    // The bar's two ends, at the position minus and plus U.
    const double y0 = graphe_->centreMarqueur(0).y();
    for (double bout : {-20.0, 60.0}) {
        const double x = graphe_->xPosition(bout);
        EXPECT_GE(compte(x - 1, x + 1, y0, 0), 4) << bout;
    }
    // The same row without an uncertainty has no end there.
    const double y2 = graphe_->centreMarqueur(2).y();
    EXPECT_EQ(compte(graphe_->xPosition(60) - 1, graphe_->xPosition(60) + 1, y2, 0), 0);
    // The warning mark at the start of its row, and only of its row.
    EXPECT_GE(compte(2, 12, graphe_->centreMarqueur(1).y(), 1), 6);
    EXPECT_EQ(compte(2, 12, y0, 1), 0);
    EXPECT_EQ(compte(2, 12, y2, 1), 0);

    // A legend takes a line under the rows: fewer rows fit.
    const int sans = graphe_->lignesVisibles();
    ASSERT_EQ(rt_bandes_legende(panel_, GRAPHE, {"U (k = 2)", "TUR < 4:1", "Rule: simple acceptance"}), 0);
    EXPECT_LT(graphe_->lignesVisibles(), sans);
    EXPECT_GE(graphe_->lignesVisibles(), sans - 2);
    const QImage avec = image();
    const int bas = static_cast<int>((graphe_->height() - graphe_->hauteurLegende() / 2.0) * avec.devicePixelRatio());
    int orange = 0;
    for (int x = 0; x < avec.width(); ++x) orange += marque_du_pixel(avec.pixelColor(QPoint(x, bas))) == 1;
    EXPECT_GT(orange, 0) << "the legend shows the mark it explains";
    EXPECT_EQ(rt_bandes_legende(panel_, BOUTON, {}), -2);
}

TEST_F(Bandes, ALabelIsCutBeforeItsComplement) {
    RtBande b = bande("a very long label of a range that cannot fit in the column", 0, RT_BANDE_VERT);
    b.complement = "4.9000 30 kHz";
    rt_bandes_definir(panel_, GRAPHE, 50, {b});
    EXPECT_TRUE(graphe_->libellesCoupes());
    b.libelle = "5 VAC+DC";
    rt_bandes_definir(panel_, GRAPHE, 50, {b});
    EXPECT_FALSE(graphe_->libellesCoupes());
}

TEST_F(Bandes, RowsScrollInsideTheControlAndStartAtTheTopAgain) {
    struct Cas {
        int hauteur, lignes;
    };
    std::vector<Cas> cas = {{144, 55}, {282, 55}, {144, 3}};
    // Exactly as many rows as fit, and one more.
    for (int h : {144, 282}) {
        const int tiennent = (h - graphe_->hauteurEntete() - 2) / graphe_->hauteurLigne();
        cas.push_back({h, tiennent});
        cas.push_back({h, tiennent + 1});
    }
    for (const Cas& c : cas) {
        SetCtrlAttribute(panel_, GRAPHE, ATTR_HEIGHT, c.hauteur);
        rt_bandes_definir(panel_, GRAPHE, 50, nombreuses(c.lignes));
        QScrollBar* b = graphe_->barre();
        const int visibles = c.hauteur - graphe_->hauteurEntete() - 2;
        const bool defile = c.lignes * graphe_->hauteurLigne() > visibles;
        EXPECT_EQ(b->isVisible(), defile) << c.hauteur << " " << c.lignes;
        if (!defile) continue;
        // The last row can be brought fully into view, and no further.
        EXPECT_EQ(b->maximum(), c.lignes * graphe_->hauteurLigne() - visibles) << c.hauteur << " " << c.lignes;
        b->setValue(b->maximum());
        EXPECT_LE(graphe_->centreMarqueur(c.lignes - 1).y() + graphe_->hauteurLigne() / 2.0, c.hauteur - 1);
        EXPECT_LT(graphe_->centreMarqueur(0).y() - graphe_->hauteurLigne() / 2.0, graphe_->hauteurEntete());
        // The row under a point, for its tooltip, follows the scrolling.
        const QPoint dernier = graphe_->centreMarqueur(c.lignes - 1).toPoint();
        EXPECT_EQ(graphe_->ligneEn(dernier), c.lignes - 1);
        EXPECT_EQ(graphe_->ligneEn(dernier - QPoint(0, graphe_->hauteurLigne())), c.lignes - 2);
        EXPECT_EQ(graphe_->ligneEn(QPoint(dernier.x(), graphe_->hauteurEntete() / 2)), -1) << "the header";
    }
    EXPECT_TRUE(graphe_->barre()->isVisible()) << "one row more than fits scrolls";
    // New data: back to the first row.
    SetCtrlAttribute(panel_, GRAPHE, ATTR_HEIGHT, 144);
    rt_bandes_definir(panel_, GRAPHE, 50, nombreuses(55));
    graphe_->barre()->setValue(100);
    rt_bandes_definir(panel_, GRAPHE, 50, nombreuses(55));
    EXPECT_EQ(graphe_->barre()->value(), 0);

    // The wheel scrolls down by whole rows.
    const QPointF at(graphe_->width() / 2.0, graphe_->height() / 2.0);
    QWheelEvent roue(at, graphe_->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(graphe_, &roue);
    EXPECT_EQ(graphe_->barre()->value(), 3 * graphe_->hauteurLigne());
}

TEST_F(Bandes, UsersRightClickReachesTheControlCallbackOnThePlotAndItsScrollBar) {
    SetCtrlAttribute(panel_, GRAPHE, ATTR_HEIGHT, 144);
    rt_bandes_definir(panel_, GRAPHE, 50, nombreuses(55));
    ASSERT_TRUE(graphe_->barre()->isVisible());
    for (QWidget* w : {static_cast<QWidget*>(graphe_), static_cast<QWidget*>(graphe_->barre())}) {
        g_events.clear();
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        EXPECT_EQ(g_events, std::vector<int>{EVENT_RIGHT_CLICK}) << w->metaObject()->className();
    }
    g_events.clear();
    EXPECT_TRUE(rt_right_click(panel_, GRAPHE));
    EXPECT_EQ(g_events, std::vector<int>{EVENT_RIGHT_CLICK});
}
