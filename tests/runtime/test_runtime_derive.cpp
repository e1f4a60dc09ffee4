// The drift plot control: what it is given is what it keeps, every error
// lands on the axis whatever its value, the runs stand oldest first at even
// steps, each marker in its state's colour; and the one-line prompt, the
// dialog a reason is typed into.
#include <gtest/gtest.h>

#include "runtime/rt_derive.h"
#include "runtime/rt_ui.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

RtDeriveMesure mesure(const char* date, double ecart, int etat) {
    RtDeriveMesure m;
    m.date = date;
    m.ecart = ecart;
    m.etat = etat;
    return m;
}

RtDerive derive(std::vector<RtDeriveMesure> mesures, double seuil = 70) {
    RtDerive d;
    d.titre = "VDC 5 V  4.9 V";
    d.legende_tolerance = "tolerance";
    d.legende_seuil = "threshold";
    d.seuil = seuil;
    d.mesures = std::move(mesures);
    return d;
}

// Which state's colour a pixel is, -1 when none (the markers' full colours
// are far apart, and far from the pale zones behind them).
int etat_du_pixel(QColor c) {
    const int r = c.red(), g = c.green(), b = c.blue();
    if (r > 190 && g < 80 && b < 80) return RT_DERIVE_ROUGE;
    if (r > 200 && g > 160 && g < 220 && b < 60) return RT_DERIVE_JAUNE;
    if (g > 130 && r < 90 && b < 110) return RT_DERIVE_VERT;
    return -1;
}

class Derive : public ::testing::Test {
protected:
    void SetUp() override {
        plot_.resize(560, 280);
        plot_.show();
    }
    QxDerive plot_;
};

}  // namespace

TEST_F(Derive, EveryErrorLandsOnTheAxisWhateverItsValue) {
    plot_.definir(derive({mesure("a", 0, 0), mesure("b", 100, 1), mesure("c", -100, 1), mesure("d", 42, 0)}));
    EXPECT_EQ(plot_.echelle(), RT_DERIVE_ECHELLE_MIN) << "small errors keep the narrowest axis";
    const QRectF z = plot_.zoneTrace();
    ASSERT_GT(z.height(), 120);
    EXPECT_NEAR(plot_.yEcart(0), z.center().y(), 1e-9);
    EXPECT_NEAR(plot_.yEcart(100) - z.top(), z.height() / 2 * (1 - 100 / RT_DERIVE_ECHELLE_MIN), 1e-9);
    EXPECT_NEAR(plot_.yEcart(-100) - z.center().y(), z.center().y() - plot_.yEcart(100), 1e-9);

    // Larger errors widen the axis to show them, up to its bound; beyond, the edge.
    const struct {
        double plus_grand, echelle;
    } cas[] = {{140, 200}, {260, 300}, {450, 500}, {900, RT_DERIVE_ECHELLE_MAX}, {kInf, RT_DERIVE_ECHELLE_MIN}};
    for (const auto& c : cas) {
        plot_.definir(derive({mesure("a", 10, 0), mesure("b", -c.plus_grand, 2)}));
        EXPECT_EQ(plot_.echelle(), c.echelle) << c.plus_grand;
    }
    plot_.definir(derive({mesure("a", 900, 2), mesure("b", -kInf, 2), mesure("c", kNaN, 2), mesure("d", 50, 0)}));
    const QRectF z2 = plot_.zoneTrace();
    EXPECT_EQ(plot_.yEcart(900), z2.top());
    EXPECT_EQ(plot_.yEcart(-kInf), z2.bottom());
    EXPECT_EQ(plot_.yEcart(kNaN), z2.top()) << "an overload goes over the top";
    for (int i = 0; i < 4; ++i) {
        const QPointF m = plot_.centreMesure(i);
        EXPECT_TRUE(m.y() >= z2.top() && m.y() <= z2.bottom()) << i;
    }
}

TEST_F(Derive, RunsStandOldestFirstEachInItsStateColour) {
    const std::vector<RtDeriveMesure> donnees = {mesure("2025-01-14", -20, RT_DERIVE_VERT),
                                                 mesure("2025-04-14", 80, RT_DERIVE_JAUNE),
                                                 mesure("2025-07-14", 120, RT_DERIVE_ROUGE), mesure("x", 0, 9)};
    plot_.definir(derive(donnees, 150));
    RtDerive lu = plot_.derive();
    EXPECT_EQ(lu.seuil, 100) << "the threshold brought into 0..100";
    ASSERT_EQ(lu.mesures.size(), 4u);
    EXPECT_EQ(lu.mesures[1].date, "2025-04-14");
    EXPECT_EQ(lu.mesures[3].etat, RT_DERIVE_ROUGE) << "an unknown state must not pass for a good one";

    plot_.definir(derive({donnees[0], donnees[1], donnees[2]}));
    const QImage image = plot_.grab().toImage();
    const QRectF z = plot_.zoneTrace();
    double x_avant = z.left();
    for (int i = 0; i < 3; ++i) {
        const QPointF c = plot_.centreMesure(i);
        EXPECT_GT(c.x(), x_avant) << "oldest on the left";
        EXPECT_NEAR(c.x() - z.left(), z.width() / 3 * (i + 0.5), 1e-9) << "at even steps";
        x_avant = c.x();
        EXPECT_EQ(etat_du_pixel(image.pixelColor(c.toPoint())), donnees[static_cast<size_t>(i)].etat) << i;
        EXPECT_EQ(plot_.mesureEn(QPoint(static_cast<int>(c.x()) + 2, static_cast<int>(z.center().y()))), i);
    }
    EXPECT_EQ(plot_.mesureEn(QPoint(2, 2)), -1);
}

TEST_F(Derive, ThePanelInterfaceFindsOnlyADriftPlot) {
    const int panel = LoadPanel(0, QX_RT_TEST_UIR, 4);  // a panel with a band plot as control 2
    ASSERT_GT(panel, 0);
    RtDerive d;
    EXPECT_EQ(rt_derive_definir(panel, 2, derive({})), -2);
    EXPECT_EQ(rt_derive_lire(panel, 2, &d), -2);
    EXPECT_EQ(rt_derive_definir(panel, 99, derive({})), -1);
    EXPECT_EQ(rt_derive_definir(panel + 100, 2, derive({})), -1);
    rt_reset_ui();
}

// The prompt as Qt shows it: what is typed comes back in the program's code
// page on Enter, Escape leaves the answer as it was, the field holds no more
// than it may.
TEST(Invite, TypedTextComesBackOnEnterAndNothingOnEscape) {
    const struct {
        const char* nom;
        QString tape;
        int touche;
        int longueur;
        int rendu;
        std::string attendu;
    } cas[] = {
        {"Enter", QString::fromUtf8("\xC3\xA9talon unique"), Qt::Key_Return, 200, 1, "\xE9talon unique"},
        {"Escape", QStringLiteral("typed"), Qt::Key_Escape, 200, 0, "before"},
        {"longer than the field", QStringLiteral("abcdefgh"), Qt::Key_Return, 5, 1, "abcde"},
    };
    rt_set_popup_responder(nullptr);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        bool vu = false;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || vu) return;
            auto* champ = d->findChild<QLineEdit*>();
            if (!champ) return;
            vu = true;
            champ->setText(c.tape);
            QKeyEvent appui(QEvent::KeyPress, c.touche, Qt::NoModifier);
            QCoreApplication::sendEvent(c.touche == Qt::Key_Escape ? static_cast<QWidget*>(d) : champ, &appui);
        });
        t.start(10);
        // Whatever is left up after a while is closed, so that a fault cannot hang the test.
        QTimer garde;
        QObject::connect(&garde, &QTimer::timeout, [] {
            if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) w->reject();
        });
        garde.start(5000);
        std::string reponse = "before";
        EXPECT_EQ(rt_prompt_popup("Reason", "Why?", "OK", "Cancel", c.longueur, &reponse), c.rendu);
        EXPECT_TRUE(vu);
        EXPECT_EQ(reponse, c.attendu);
    }
}
